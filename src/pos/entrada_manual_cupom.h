#pragma once

// The "&Manual" tab of CANCCUP and CCUPYANC: the sale's date, coupon (or hour) and checkout,
// the items typed by code and quantity into GRID1, their total, and the tab's buttons.

#include "platform/money.h"
#include "pos/cancelamento_cupom.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;

// The captions in which the two windows differ.
struct LegendasEntradaManual {
    QString data;  // Text1(0)
    QString cupom; // Text1(1): the coupon, or in CCUPYANC the sale's hour
    QString caixa; // Text1(2)
    QString sair;  // Command1(1)
};

// LegendasEntradaManual of each window.
LegendasEntradaManual legendasCanccup();
LegendasEntradaManual legendasCcupyanc();

// One row of GRID1: the product as found when it was typed and the quantity typed.
struct ItemDigitado {
    QString cod_produto; // 12 digits
    QString digito;      // the product's DIGITO
    QString descricao;   // trimmed DESCRICAO
    Money preco_venda;   // PRECOVENDA at the moment of entry
    double quantidade = 0;
    Money total; // quantidade x preco_venda
};

// The tab's controls and their events. "&Cancelar Venda" emits cancelarVenda() (the window runs
// its cancelar_cupom and LIMPAR there) and then puts the focus on the date; the exit button
// emits sair(). "&Desistir" does nothing.
class EntradaManualCupom : public QWidget {
    Q_OBJECT
public:
    EntradaManualCupom(App& app, const LegendasEntradaManual& legendas, QWidget* parent = nullptr);

    // Date, coupon (hour), checkout, code with its check digit, quantity.
    std::array<QLineEdit*, 5> Text1{};
    Grid* GRID1 = nullptr;
    QLabel* Label3 = nullptr; // the description of the product just found
    QLabel* Label2 = nullptr; // the grid's total, "0.00"
    // "&Cancelar Venda", exit, "&Desistir", "&Excluir um item".
    std::array<QPushButton*, 4> Command1{};

    // Today's date into the date field ("dd/MM/yyyy"), as each activation of the window does.
    void preencherDataDeHoje();

    // What leaving each field does (also run on Tab or Enter): the date through
    // converter_data; the code checked by its digit and looked up ("CÓDIGO INCORRETO!",
    // "Não encontrado."); the quantity adding the found product's row.
    void sairDaData();
    void sairDoCodigo();
    void sairDaQuantidade();
    // "&Excluir um item": the selected row goes and the total is recomputed.
    void excluirItem();

    // The rows of GRID1 in grid order, and their total.
    const std::vector<ItemDigitado>& itens() const { return itens_; }
    Money total() const;
    // The rows as the shared cancellation takes them.
    std::vector<ItemCancelado> itensCancelados() const;

    // Empties the grid, the total, the description, the code and the quantity (each window's
    // LIMPAR clears its own fields around it).
    void limparItens();

signals:
    void cancelarVenda();
    void sair();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarTotal();
    void recusarCodigo(const QString& mensagem);

    App& app_;
    std::vector<ItemDigitado> itens_;
    // The product found by the last code typed, until its quantity is left.
    std::optional<ItemDigitado> encontrado_;
    // A field's leave check is running.
    bool saindo_ = false;
};

} // namespace kv
