#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv {

class AnexoMovimentacao;
class App;
class Database;
struct RunState;

// The writers of stock changes that every window shares (manual adjustment, kits, exchanges,
// coupon cancellation, invoice posting): each runs inside the caller's transaction on the main
// database, with the journal attached to it, so that the change, its rows and its journal row
// are stored or rolled back together.

// Whether a change of stock moves SALAO or DEPOSITO as well: configuration item 28 is not
// exactly "N" (an empty item keeps the stock split).
bool estoqueDividido(const RunState& s);

// The split column that moves with ESTOQUEATUAL.
enum class LadoEstoque {
    Salao,    // sales floor: where goods leave from
    Deposito, // store-room: where goods come in
};

// A relative change of one product's stock and how the journal names it.
struct MudancaEstoque {
    QString cod_produto;
    double quantidade = 0; // signed: above 0 enters, below 0 leaves
    LadoEstoque lado = LadoEstoque::Salao;
    QString motivo;
    QString operador;
    QString origem;
};

// The stock of the product around a change, as the database computed it.
struct EstoqueMovido {
    double anterior = 0;
    double atual = 0;
    QString descricao; // DESCRICAO of the product, for the caller's own rows
};

// Adds the change to ESTOQUEATUAL (and to the split column when `dividido`) in one relative
// UPDATE, so that copies changing one product at once all count, and journals it (mode add or
// subtract by its sign; a change of 0 journals nothing). A missing stock counts as 0. Throws
// DbError, also for a product that does not exist.
EstoqueMovido moverEstoque(App& app, AnexoMovimentacao& journal, const MudancaEstoque& m,
                           bool dividido);

// Sets ESTOQUEATUAL to `quantidade` (rounded; on a split store the difference also leaves SALAO
// or enters DEPOSITO, as a movement would) and journals it in
// set mode, the stored stock as the quantity before. Throws DbError, also for a product that
// does not exist.
EstoqueMovido definirEstoque(App& app, AnexoMovimentacao& journal, const QString& cod_produto,
                             double quantidade, const QString& motivo, const QString& operador,
                             const QString& origem);

// On a split store (`dividido`), moves SALAO or DEPOSITO of the product by the change of its stock
// from `anterior` to `atual`, as a movement would: a loss leaves the sales floor, a gain enters the
// store-room. Called after the caller's UPDATE of ESTOQUEATUAL, which holds the row. Throws
// DbError.
void acompanharDivisao(Database& db, bool dividido, const QString& cod_produto, double anterior,
                       double atual);
// The same for an UPDATE of PRODUTOS that sets ESTOQUEATUAL to `novo` (an SQL expression without
// bound values, read before the row changes): ", SALAO = ..., DEPOSITO = ..." to append to its
// SET; empty on a store without the split.
QString divisaoAcompanhando(const RunState& s, const QString& novo);

// A stock exit of SAIDAS: what left, at which price, why ("reason POR operator").
struct LinhaSaida {
    QString cod_produto;
    QString descricao;
    Money preco_venda;
    QString grupo;
    double quantidade = 0;
    QDate data;
    QString origem;
};

// Appends the exit; code and description trimmed, the quantity rounded. Throws DbError.
void gravarSaida(Database& db, const LinhaSaida& s);

// One line of NFISCAL: an invoice item with its header repeated, or a stock entry without an
// invoice (no number, the reason in the supplier columns). What is absent is stored as null.
struct LinhaNfiscal {
    QString cgc_fornecedor;
    QString razao_social;
    QString nnota;
    QString serie;
    QDate emissao; // DEMISSA; null when not a date
    std::optional<Money> valliq = Money();
    std::optional<Money> valicms = Money();
    std::optional<Money> valipi = Money();
    Money valtotal;
    QString cod_produto;
    QString descricao;
    double qtd = 0;
    double quantidade = 0;
    Money valor;
    Money preco_custo;
    double acrescimo = 0;
    Money preco_final;
    Money total;
    Money preco_venda_anterior;
    double percentual_lucro = 0;
    Money preco_venda;
    QString unidade;
    QDate entrada; // DATAENTRADA
    QString observacao;
    QString grupo;
    QString operador; // nomedooperador
    // The item's taxes, as an invoice gives them; a stock entry has none.
    std::optional<QString> pis;
    std::optional<QString> cofins;
    std::optional<QString> ipi;
    std::optional<QString> cfop;
    std::optional<QString> genero; // the item's CST
    std::optional<QString> ncm;
    std::optional<Money> base_calculo_icms;
    std::optional<Money> valor_icms;
};

// Appends the line. Throws DbError.
void gravarLinhaNfiscal(Database& db, const LinhaNfiscal& l);

} // namespace kv
