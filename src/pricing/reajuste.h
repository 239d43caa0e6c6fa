#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "pricing/arredondamento.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class App;

// The percent readjust of sale prices or costs: the list of products, the new price of one row
// and the store of the whole list.

struct FiltroReajuste {
    QString descricao;    // any part of the description, case ignored; empty: every product
    QString grupo;        // empty: every group
    bool zerados = false; // only prices of the mode at zero or below
    bool custo = false;   // the mode: cost, else sale price
};

struct ConsultaReajuste {
    QString sql;
    QVariantList parametros;
};
// COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, PRECOCOMPRA, PRECOVENDA, CLIENTE_MAIS, ESTOQUEATUAL
// of the products, by description.
ConsultaReajuste consultaReajuste(const FiltroReajuste& f);
// The ten cells of a listed row: code-digit, description, unit, cost, sale, new (0), profit %,
// cliente+, cliente+ profit % (empty without a cliente+ price), stock.
QStringList linhaReajuste(const QSqlQuery& q);

// "12.34%": the profit of `preco` over `custo`; "0.00%" when either is zero.
QString percentualLucro(Money preco, Money custo);

// The typed "Percentual desejado": "," or "." as the decimal mark, empty reading as zero;
// anything else, a negative or a percentage beyond the reader's limit is refused with a message.
NumeroDigitado lerPercentual(const QString& texto);

// What "&Reajustar preços usando -->" computed with; the store uses the same.
struct ParametrosReajuste {
    Money percentual;
    bool paraMais = true;
    bool custo = false;       // the cost is readjusted, else the sale price
    bool clienteMais = false; // cliente+ gets the sale price from before (sale mode only)
    bool promocao = false;    // the new price goes into the active promotion instead
};

// Whether `base` changed by `percentual` per cent (raised, or cut when not `paraMais`) stays
// within the largest price accepted; checked before any arithmetic on Money, which a stored
// price near that limit raised by a large percentage would overflow.
bool reajusteCabe(Money base, Money percentual, bool paraMais);

struct CalculoReajuste {
    // The readjust would leave a price at zero or below (a price already at zero that stays so
    // is not refused), or beyond the largest price accepted: the product keeps its price.
    bool recusado = false;
    Money novo;                       // rounded to cents, as shown and stored
    QString lucro;                    // column 7
    std::optional<Money> clienteMais; // with the cliente+ option in sale mode
    QString lucroClienteMais;
};
// The new price of one product: the base of the mode changed by the percentage, its cents
// replaced by the rounding rule for them, else rounded to cents.
CalculoReajuste calcularReajuste(const ParametrosReajuste& p, const ListaArredondamento& regras,
                                 Money custo, Money venda);

struct ItemReajuste {
    QString codigo;    // COD_PRODUTO as stored
    QString rotulo;    // the grid's code cell, for the audit
    QString descricao; // as listed, to name the product when it is refused
    // As listed, exactly as stored: the product is stored only while its row still holds the
    // price the new one was computed from (and the cliente+ it replaces).
    Money custo;
    Money venda;
    Money clienteMaisLido;
    Money novo;
    double percentualLucro = 0;
    Money clienteMais;
};

struct ResultadoReajuste {
    bool ok = false;
    int gravados = 0;
    int ausentes = 0; // products gone since listing, skipped
    // "code-digit description" of the products another machine changed since listing: nothing
    // stored or marked for them.
    QStringList alterados;
    QString erro; // the reason of a failure; empty when the audit failed (already shown)
};
// Stores every item in one transaction: the price (or the promotion), MEDIAVENDA in sale mode,
// TODOSOSPRECOS, PERCENTUALLUCRO, AUTORIZACAO, cliente+, METODO 1, and the audit records just
// before the commit. A product whose row no longer holds the listed base price of the mode (or,
// with cliente+, the listed cliente+) is left out. Any failure leaves everything as it was.
ResultadoReajuste gravarReajuste(App& app, const ParametrosReajuste& p, const QString& autorizacao,
                                 const std::vector<ItemReajuste>& itens);

} // namespace kv
