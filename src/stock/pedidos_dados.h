#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kv {

class Database;
class ImpressoraTexto;

// Customer orders, free of widgets: open orders live in PEDIDO and PEDIDO2 until the closing
// lowers the stock, writes the exits and moves them with their payments into PEDIDOARQ and
// PEDIDO2ARQ. Item values travel as the grid shows them and are read as numbers where
// arithmetic needs them.

// The item grid's columns.
namespace coluna_pedido {
inline constexpr int Codigo = 1;
inline constexpr int Descricao = 2;
inline constexpr int Quantidade = 3;
inline constexpr int Unitario = 4;
inline constexpr int Total = 5;
} // namespace coluna_pedido

// One item line as the grid shows it: code with its check digit, description, quantity, unit
// price and line total ("0.00").
struct ItemPedido {
    QString codigo;
    QString descricao;
    QString quantidade;
    QString preco_unitario;
    QString preco_total;
    bool operator==(const ItemPedido&) const = default;
};

struct Pedido {
    int numero = 0; // 0: a new order, numbered when it is first saved
    QString cliente;
    QDate data;
    std::vector<ItemPedido> itens;
};

// --- products --------------------------------------------------------------------------------

struct ProdutoPedido {
    QString cod_produto; // 12 digits
    QString digito;
    QString descricao;
    Money precovenda;
    double estoque = 0;
    QString codigoComDigito() const { return cod_produto + digito; }
};

// A typed code cell: padded with zeros on the left to 13 characters, the first 12 are the
// product code and the last must be its check digit, so that a code typed without its digit is
// refused instead of being taken for another product.
struct CodigoDigitado {
    enum class Situacao { Vazio, Incorreto, NaoEncontrado, Encontrado };
    Situacao situacao = Situacao::Vazio;
    std::optional<ProdutoPedido> produto;
};
CodigoDigitado produtoDoCodigoDigitado(Database& db, const QString& celula);
// The product under its 12-digit code. Throws DbError.
std::optional<ProdutoPedido> produtoDoPedido(Database& db, const QString& cod_produto);
// The products whose description begins with the text, in any letter case, in description
// order. Throws DbError.
std::vector<ProdutoPedido> produtosDoPedidoPorDescricao(Database& db, const QString& inicio);
// A pick-list line: description in 30, price in 10, code with digit in 13, stock in 8.
QString linhaListaProdutos(const ProdutoPedido& p);

// --- arithmetic ------------------------------------------------------------------------------

// Quantity times unit price, "0.00".
QString totalDaLinha(const QString& quantidade, const QString& unitario);

struct TotaisPedido {
    Money unitarios; // the sum of the unit prices
    Money total;     // the sum of the line totals
    double quantidade = 0;
};
TotaisPedido somarPedido(const std::vector<ItemPedido>& itens);

// --- numbers ---------------------------------------------------------------------------------

// The number a new order would get now: the highest of the open and the closed orders plus 1.
// Throws DbError.
int proximoNumeroPedido(Database& db);
// "00000" for a new order, "0000" for one opened from the search.
QString numeroPedidoNovo(int numero);
QString numeroPedidoAberto(int numero);

// --- open orders -----------------------------------------------------------------------------

struct ResultadoPedido {
    bool ok = false;
    int numero = 0;
    QString mensagem; // shown when not empty
    // Another copy changed the stored order since it was read: the window reads it again.
    bool recarregar = false;
    // The order is no longer open (another copy closed or deleted it): the window lets it go.
    bool naoAberto = false;
    explicit operator bool() const { return ok; }
};

// Saves the order in one transaction: a new one takes its number here, under the unique key of
// PEDIDO, taking the next one when another copy took it first; a stored one gets its name and
// date rewritten. Its items are replaced by the lines from the first down to the first without
// a code. An empty name saves nothing and says nothing; a number already closed or deleted is
// refused with `naoAberto`; a failure rolls back and says "Ocorreu o erro: ". A stored order is
// rewritten only while it holds what `lido` (the order as the window read or last saved it) holds:
// name, date and items in any order; otherwise mensagemOutraMaquina() with `recarregar`.
ResultadoPedido gravarPedido(Database& db, const Pedido& p, const Pedido& lido = {});

// Deletes the order and its items in one transaction; an order no longer open (closed or
// deleted by another copy) is refused with `naoAberto`.
ResultadoPedido apagarPedido(Database& db, int numero);

// The search list: customer in 40, " - ", date in 19, blank, number in 10. Throws DbError.
QStringList listaPedidosAbertos(Database& db);
// The number at the end of a search-list line.
int numeroDaLinhaPedido(const QString& linha);

// Opens a stored order, items by description. An order without items is deleted and refused
// with "NÃO HÁ PEDIDOS LANÇADOS."; one that is no longer open is refused too.
struct PedidoAberto {
    std::optional<Pedido> pedido;
    QString mensagem;
};
PedidoAberto abrirPedido(Database& db, int numero);
// Why the stored order `numero` is open no longer: "O pedido N já foi fechado." or "O pedido N
// não está mais em aberto." (deleted); nothing while it is open. Throws DbError.
std::optional<QString> pedidoNaoMaisAberto(Database& db, int numero);

// --- closing ---------------------------------------------------------------------------------

// The closing window's fields 0 to 18: total, discount, amount due, the seven payments, the
// seven remainders, amount received and change.
using CamposFechamento = std::array<QString, 19>;
// The arithmetic run when the cursor leaves field `campo`.
void calcularFechamento(CamposFechamento& campos, int campo);

// The payment columns of PEDIDOARQ, from total to other, as the fields hold them.
using PagamentosPedido = std::array<QString, 10>;

struct ResultadoFechamento {
    bool fechado = false;
    QString mensagem;
    Pedido pedido; // the stored order that was closed
    PagamentosPedido pagamentos;
    explicit operator bool() const { return fechado; }
};

// Closes the stored order in one transaction: per item ESTOQUEATUAL goes down by the quantity,
// and SALAO with it on a split store (`dividido`; an item whose product is gone changes no stock)
// and a SAIDAS row "Pedido " + number is added on `hoje`; the order and its items move into
// PEDIDOARQ and PEDIDO2ARQ with the payments (an empty one stored as " "). An order that is not
// open is refused; a failure rolls back with "Ocorreu o erro: ".
ResultadoFechamento fecharPedido(Database& db, int numero, const PagamentosPedido& pagamentos,
                                 const QDate& hoje, bool dividido = false);

// --- printouts -------------------------------------------------------------------------------

struct LinhaImpressa {
    enum class Estilo {
        Corpo, // "COURIER NEW" 10
        Titulo // "courier new" 20, bold, italic, underlined
    };
    QString texto;
    Estilo estilo = Estilo::Corpo;
    bool operator==(const LinhaImpressa&) const = default;
};

struct ImpressaoPedido {
    QString loja;
    QString numero; // as the window shows it
    QString cliente;
    QString data;    // "dd/mm/yyyy"
    QString emitido; // today, "dd/mm/yyyy"
    std::vector<ItemPedido> itens;
};
// The order sheet: the lines whose description is not empty, and the totals.
std::vector<LinhaImpressa> linhasPedido(const ImpressaoPedido& p);
// The closing receipt of the order with its payments.
std::vector<LinhaImpressa> linhasRecibo(const ImpressaoPedido& p,
                                        const PagamentosPedido& pagamentos);
// Prints the lines as one job; false with the printer's reason in *erro.
bool imprimirLinhas(ImpressoraTexto& impressora, const std::vector<LinhaImpressa>& linhas,
                    QString* erro);

} // namespace kv
