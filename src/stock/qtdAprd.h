#pragma once

#include "common/listagem.h"
#include "stock/etiquetas_quantidade.h"
#include "stock/quantidade_atual.h"

#include <QHash>
#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// "Listagem de Quantidade Atual de Produtos em Estoque.": the products with their stock, label
// count, group, cost and price (and, on request, their last sale); description, stock and group
// corrected in place; the bulk corrections of zeroed and negative stocks; the listing, count
// sheet and workbook; and labels and posters for the rows given a count.
class qtdAprd : public Listagem {
    Q_OBJECT
public:
    qtdAprd(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The fill under the chosen filters, in the mode last asked for.
    void relendo() override;
    // "&Listar" leaves the last-sales mode; "Listar com as últimas vendas" enters it.
    void listar();
    void listarUltimasVendas();
    bool modoUltimasVendas() const { return ultimasVendas_; }

    // "Imprimir Balanço": description, stock and an empty "Contagem" column to write in.
    void imprimir_balanco();
    // "Env.p/e&xel".
    void pexcel();

    using Listagem::Label2; // the status line: "AGUARDE...", then "TOTAL: " and the rows
    QComboBox* Combo1;
    QCheckBox* Check1; // "&Qt.negativas"
    QCheckBox* Check2; // "Sem zerados"
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command1[13] = {};
    // The count sheet's copy of the listing, printed instead of the listing itself.
    Grid* grid_balanco;

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void gravarCelula(int linha, int coluna);
    void lote(AcaoLote acao, const QString& pergunta);
    void marcarTodos();
    void desmarcarTodos();
    void imprimirEtiquetas(BotaoQuantidade botao);

    bool ultimasVendas_ = false;
    bool enchendo_ = false;
    std::vector<int> promocoes_; // rows of the fill whose column 7 is a promotion price
    // Description, stock and group of each listed product as read, by code: a row is written
    // only while the product still holds them.
    QHash<QString, std::array<QString, 3>> lidos_;
};

} // namespace kv
