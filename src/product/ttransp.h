#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class Grid;

// The window "Exportador e Importador": exports the whole product table into a transport file
// that travels between stores, or imports one: new products whole, known products only the
// columns marked in grid1 (by position, kept in "DADOS\TRANSP.PAD"). Closing shows the stock
// window again.
class ttransp : public QWidget {
    Q_OBJECT
public:
    explicit ttransp(App& app, QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> Option1{}; // "&Exportar", "&Importar"
    // "&Acionar", "&Sair", "&Marcar todos", "&Desmarcar todos", "&Local do transporte".
    std::array<QPushButton*, 5> Command1{};
    Grid* grid1;    // one row per column of PRODUTOS: mark, name
    QLabel* Label1; // "Escolha os campos"
    QLabel* Label2; // progress

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void mostrarCampos(bool importar);
    void escolherLocal();
    void acionar();
    void exportar();
    void importar();
    void marcarTodos(bool marcado);
    void gravarMarcas();
    void contar(qint64 restantes, qint64 totalMenosUm);

    App& app_;
    bool carregado_ = false;
    // The transport file chosen while the window is open.
    QString local_;
};

} // namespace kv
