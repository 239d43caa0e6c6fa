#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class App;

// "Cadastro de Grupos": every group listed by code, and a new group added with the next code,
// its description and its profit percentage.
class cgrupos : public QWidget {
    Q_OBJECT
public:
    explicit cgrupos(App& app, QWidget* parent = nullptr);

    // 0 the code proposed (read-only), 1 the description, 2 the profit percentage.
    std::array<QLineEdit*, 3> Text1{};
    QLabel* Label1;        // the list's heading
    QListWidget* List1;    // one line per group
    QPushButton* Command1; // "&Gravar"
    QPushButton* Command2; // "&Sair"

    // A line of the list: code right-justified in 3, description left-justified in 30, the
    // percentage right-justified in 5, one blank between.
    static QString linhaGrupo(qint64 codigo, const QString& descricao, const QString& percentual);

private:
    void listar();
    void gravar();
    void sair();

    App& app_;
};

} // namespace kv
