#pragma once

#include "product/encarte.h"
#include "product/ficha_produto.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class App;
class Database;

// The promotions listing's data, free of widgets: the products whose promotion is on and the
// end of all of them at once.

// The listing's query: every product on promotion, identical rows once, by description. The
// flag counts as on when above 0, as the stock window's caption and the checkouts' load read it,
// so that the listing shows exactly what they announce and the partial index PRODUTOS_PROMOCAO
// serves it.
QString consultaPromocoes();
// A product of a row of that query.
ProdutoEmPromocao produtoEmPromocao(const QSqlQuery& registro);
// The nine cells of the listing's row: code-digit, description, cost, promotional price and its
// margin, start date (dd/mm/yyyy), normal price and its margin, stock; prices and margins "0.00",
// a margin 0 without a cost.
QStringList celulasPromocao(const ProdutoEmPromocao& p);
// Every product on promotion as the listing shows it. Throws DbError.
std::vector<ProdutoEmPromocao> listarPromocoes(Database& db);

// The product code of a listing's code cell (code, "-", check digit).
QString codigoDaCelula(const QString& celula);

// The audit text of a product whose promotion ended with the listing's bulk end.
QString textoAuditoriaRetirada(const QString& descricao);

// A promotion as the listing read it: its code cell and its stored promotional price and start.
struct PromocaoListada {
    QString celula;
    Money promocao;
    QString inicio;
};
// The promotion of a row of the listing's query.
PromocaoListada promocaoListada(const QSqlQuery& registro);

// "&Retirar todos os produtos da promoção": in one transaction, each listed product still on
// promotion at the price and start the listing read ends it today (FIMPROMOCAO, PROMOCAOATIVA 0),
// is marked for new labels and the checkouts (the promotional price leaves the shelf) and gets
// its audit record, appended just before the commit. Codes no product has any more, or whose
// promotion already ended, are passed over; a promotion another machine restarted or repriced
// since the read is left on, its description added to `alteradas`. Refused for operators who
// may not save products; on any failure nothing is written and the result says why.
ResultadoFicha retirarPromocoes(App& app, const std::vector<PromocaoListada>& listadas,
                                QStringList& alteradas);

} // namespace kv
