#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace kv {

class App;

// "Restaurando o arquivo compactado (zip)": a zip archive of the month's sales data, chosen in
// a folder tree of this machine's disk and removable media, unpacked back into the data
// folder. Closing it shows the stock window again.
class restzip : public QWidget {
    Q_OBJECT
public:
    explicit restzip(App& app, QWidget* parent = nullptr);

    QComboBox* Drive1;     // the roots: drive C: and the removable media found
    QTreeView* Dir1;       // folders of the chosen root
    QListWidget* File1;    // "*.ZIP" files of the chosen folder
    QLineEdit* Text2;      // full path of the chosen archive
    QPushButton* Command3; // "&Descompactar"
    QPushButton* Command1; // "&Sair"

    // The folder shown in File1, as a click in Dir1 chooses it.
    void escolherPasta(const QString& pasta);
    QString pastaEscolhida() const { return pasta_; }
    void descompactar();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void escolherRaiz(int indice);

    App& app_;
    QFileSystemModel* pastas_;
    QString pasta_;
};

} // namespace kv
