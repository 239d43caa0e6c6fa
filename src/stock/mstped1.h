#pragma once

#include "platform/numero_digitado.h"
#include "stock/pedidos_dados.h"

#include <QWidget>
#include <array>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class App;
class Grid;

// "Pedidos": one customer order at a time, typed in an item grid with its totals line; saved,
// deleted, printed, opened again through the search `pedexist` and handed to the closing
// `fechaped`. Leaving it shows the stock window again.
class mstped1 : public QWidget {
    Q_OBJECT
public:
    explicit mstped1(App& app, QWidget* parent = nullptr);

    // "Nº Pedido...", "Nome........", "Data/Hora...".
    std::array<QLineEdit*, 3> Text1{};
    Grid* grid1 = nullptr;
    Grid* GRID2 = nullptr; // the totals line
    QListWidget* List1 = nullptr;
    // "Pesquisar pedido &existente", "&Gravar", "&Apagar pedido", "&Fechar pedido",
    // "&Imprimir", "&Novo pedido".
    std::array<QPushButton*, 6> Command1{};

    void LIMPAR();
    void CALCULAR();
    // Fills the row with the product: code with its digit, description, unit price.
    void CARREGAR(int linha, const ProdutoPedido& p);
    void VERIFICAR();
    // Saves the order as the window holds it; false when nothing was saved.
    bool gravar();
    void apagar();
    void imprimir();
    void FECHAR();
    void PESQUISAREXISTENTE();

    // The cursor left cell (linha, coluna) of the item grid.
    void grid1_LeaveCell(int linha, int coluna);
    // The Delete key in the item grid.
    void excluirItem();
    // An order opened by the search, shown for editing.
    void mostrarPedido(const Pedido& p);
    // The stored order's number; 0 while the order has never been saved.
    int numeroPedido() const { return numero_; }
    // The item grid's rows, top down.
    std::vector<ItemPedido> itens() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void novoPedido();
    // The buttons that need a total above 0.
    bool temTotal();
    void habilitar();
    void irPara(int linha, int coluna);
    void calcularLinha(int linha);
    // The row's "Qtd" and "Unit R$" read as typed numbers are and written back with "." for
    // decimals, so that the stored order reads them right; false, once the operator was told
    // why and the cursor put on the cell, when one is refused.
    bool lerLinha(int linha);
    // The row's "Qtd" and "Unit R$" as read, with why they cannot be (empty when they can) and
    // the column to put the cursor on.
    struct NumerosDaLinha {
        NumeroDigitado quantidade;
        NumeroDigitado unitario;
        QString erro;
        int coluna = 0;
    };
    NumerosDaLinha numerosDaLinha(int linha) const;
    // The row's total as its cells read now (empty when one is no number), then the totals.
    void totalDigitado(int linha);
    // lerLinha over every row, stopping at the first refused.
    bool lerLinhas();
    void esconderLista(bool esvaziar);
    void proximaCelula();
    void erroBanco(const QString& mensagem);
    // The stored order read again after another copy changed it.
    void recarregar();
    // The order on screen is no longer open (another copy closed or deleted it): the operator
    // is told why and gets a new order, as nothing can be done with that one any more.
    void largarPedido(const QString& mensagem);

    App& app_;
    int numero_ = 0;
    // The stored order as this window read or last saved it: a save rewrites it only while the
    // order still holds this.
    Pedido lido_;
    bool movendo_ = false;
    int linhaBusca_ = 0; // the row whose description filled the pick list
};

} // namespace kv
