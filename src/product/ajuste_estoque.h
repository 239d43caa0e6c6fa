#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class AnexoMovimentacao;
class App;

// The record's manual stock adjustment, free of widgets: the panel reads its fields into these
// and shows what comes back.

enum class SentidoAjuste {
    Nenhum,    // neither option chosen
    Reducao,   // "Red&ução"
    Acrescimo, // "A&créscimo"
};

// "&Ok": a relative adjustment of the product on screen.
struct AjusteEstoque {
    QString cod_produto; // 12 digits
    SentidoAjuste sentido = SentidoAjuste::Nenhum;
    QString quantidade; // as typed (lerQuantidadeAjuste); empty or 0 adjusts nothing
    QString motivo;     // the reason chosen

    // Where a window records the adjustment from its own boxes rather than from the stored
    // product (the simplified register); each left empty keeps the product record's way.
    // FORNECEDOR of the cost-history row; none: the reason.
    std::optional<QString> fornecedor_historico{};
    // The exit's `origem` and the entry's supplier columns; none: reason + " POR " + operator.
    std::optional<QString> origem{};
    // The unit cost of the cost-history row and of the kitchen's exit and payable (cost x
    // quantity); none: the product's PRECOCOMPRA.
    std::optional<Money> custo{};
    // PERCENTUALLUCRO of the entry row; none: the product's.
    std::optional<double> margem{};
    // The description and unit that name the goods in the kitchen's payable, beside its value
    // from `custo`; none: the product's.
    std::optional<QString> descricao{};
    std::optional<QString> unidade{};
    // The title of a refusal; empty: the program's.
    QString titulo{};
};

// The outcome: done (or nothing to do), or the message the window shows (empty when the
// operator was already told, as by the audit routine), and the stock around the change.
struct ResultadoAjuste : ResultadoFicha {
    ResultadoAjuste() = default;
    ResultadoAjuste(ResultadoFicha r) : ResultadoFicha(std::move(r)) {}
    bool gravado = false; // the stock changed
    double anterior = 0;  // the stock around the change, as stored
    double atual = 0;
};

// The reason that turns a reduction into a paid expense of the store's kitchen, in any letter
// case.
inline constexpr char kMotivoUsoCozinha[] = "USO COZINHA";

// The quantity typed for an adjustment ("Quantidade"), by the one reader of typed numbers: the
// direction is the option chosen, so a negative is refused; empty is zero.
NumeroDigitado lerQuantidadeAjuste(const QString& texto);

// The quantity of an adjustment for the windows that take the typed sign as nothing: the typed
// number made positive and rounded; 0 for an empty text, zero or a text that is not a number.
double quantidadeAjuste(const QString& texto);

// The relative adjustment in one transaction with its journal row: a reduction (operator of
// level 2) stores a SAIDAS row and a MEDIACUSTO row of -q and takes q from the stock and, when
// it is split, from the sales floor; the kitchen reason adds the paid CPAGAR row on the account
// "USO COZINHA" (created when missing) and an audit record. An increase (any operator who may
// save products) stores a MEDIACUSTO row of +q and a NFISCAL line without invoice and puts q
// into the stock and the store-room. A quantity of 0 writes nothing and is no failure; a quantity
// lerQuantidadeAjuste refuses, a missing direction, a missing right or a failing statement writes
// nothing and says why.
ResultadoAjuste ajustarEstoque(App& app, const AjusteEstoque& a);

// The adjustment inside the caller's transaction on the main database, with the journal
// attached before that transaction began; for a writer that stores the product and its opening
// stock as one change. The audit text of the adjustment, when it has one, is appended to
// `auditoria` for the caller to write just before its commit. Refusals (no direction, no right)
// and refused quantities come back written nothing, as from ajustarEstoque; a failing statement
// throws DbError and the caller rolls back.
ResultadoAjuste ajustarEstoqueNaTransacao(App& app, AnexoMovimentacao& journal,
                                          const AjusteEstoque& a, QStringList& auditoria);

// What the operator is asked before a reduction of `quantidade` that leaves the product's stock,
// or its sales floor when the stock is split, below zero as stored now; empty when it does not.
QString avisoEstoqueNegativo(App& app, const QString& cod_produto, double quantidade);

// "Gravar esta QT": the stock becomes the typed quantity, journalled in set mode and audited;
// with the stock split, what it loses leaves the sales floor and what it gains enters the
// store-room, as a relative adjustment moves them. Lowering the stock is a reduction, for the
// operator who may reduce. The quantity is read as typed ("Quantidade atual"); an empty text, one
// that is not a number and a negative are refused. `estoque_lido` is the stock the window showed:
// when the stock is no longer that inside the transaction (another machine moved it, or removed
// the product) nothing is written and the refusal, mensagemOutraMaquina(), asks for a reload.
ResultadoAjuste gravarQuantidade(App& app, const QString& cod_produto, const QString& quantidade,
                                 double estoque_lido);

} // namespace kv
