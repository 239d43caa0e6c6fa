#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Transportando o movimento do mês": packs a month's sales log and its year's summary into
// the day's zip archive in the backup folder, for the operator to copy to a CD. Closing it
// shows the stock window again.
class MOVCOPY : public QWidget {
    Q_OBJECT
public:
    explicit MOVCOPY(App& app, QWidget* parent = nullptr);

    QLineEdit* Text1;      // the month, mm/yyyy
    QPushButton* Command1; // "&Compactar"
    QPushButton* Command2; // "&Sair"

    void compactar();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
