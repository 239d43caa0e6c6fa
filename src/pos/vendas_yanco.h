#pragma once

// The sales files the YANCO 6000P checkouts leave in DADOS: the coupon search, its items and the
// cancellation of CCUPYANC, free of widgets.

#include "platform/money.h"
#include "pos/cancelamento_cupom.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// A file of DADOS is a sales file when the numeric value of the first 8 characters of its name
// is above 0; its first six characters are the sale's day as ddmmyy.
bool arquivoVendasYanco(const QString& nome);

// The coupon number as the "254" record writes it ("7" -> "0007"); empty when its value is 0 or
// it is no number.
QString cupomYanco(const QString& digitado);

// The coupon that a search found.
struct CupomYanco {
    QString arquivo;         // the sales file that holds it
    QString cupom;           // 4 digits
    QString caixa;           // the checkout, one character
    QString ddmmyy;          // the sale's day
    QString hora;            // the hour of its "254" record, "hh:mm:ss"
    QList<QByteArray> itens; // its "062" records, as the file holds them
};

// Whether `registro` is the "254" record of that coupon, checkout and day.
bool fimDoCupomYanco(const QByteArray& registro, const QString& cupom, const QString& caixa,
                     const QString& ddmmyy);

// The first coupon of that number, checkout (trimmed) and day in the sales files of that day in
// `pastaDados`, taken in name order; nothing when none holds it or the folder cannot be read.
std::optional<CupomYanco> procurarCupomYanco(const QString& pastaDados, const QDate& dia,
                                             const QString& cupom, const QString& caixa);

// The coupons of checkout `caixa` (trimmed) on `dia` whose "254" record (`abertos`), or "500"
// once cancelled (`cancelados`), holds the minute of `hora` ("hh:mm", seconds allowed), in the
// sales files of that day in `pastaDados`; empty when the hour is none.
struct CuponsDaHoraYanco {
    QStringList abertos;
    QStringList cancelados;
};
CuponsDaHoraYanco cuponsYancoDaHora(const QString& pastaDados, const QDate& dia,
                                    const QString& caixa, const QString& hora);

// When a sale of the coupon's checkout and day `dia` was given back on the manual tab for the
// minute of the coupon's record, before the sales files held that minute's coupons, and other
// coupons of that minute are still open: the question asking the operator whether this coupon is
// that sale, naming what went back by hand. Nothing otherwise (the coupon is then that sale only
// when it is the one open, which the cancellation refuses by itself). Throws DbError.
std::optional<QString> perguntaVendaDaHoraYanco(App& app, const CupomYanco& cupom,
                                                const QDate& dia);

// The first item record of the coupon that is not as the checkout writes it (code, price and
// quantity, no more; a code of up to 12 digits; a price not a number, below zero or beyond what the
// columns hold; a quantity not a number or beyond them) or whose totals summed pass what they
// hold: the message naming the sales file and the item; nothing when every record reads. Such a
// coupon is neither listed nor cancelled.
std::optional<QString> defeitoCupomYanco(const CupomYanco& cupom);

// The coupon's items as List2 shows them: one line per registered product, then the total line.
// Unregistered codes count in the total but give no line and no item.
struct ListagemYanco {
    QStringList linhas;
    std::vector<ItemCancelado> itens; // the listed items, as the cancellation returns them
    Money total;
};
// Throws DbError.
ListagemYanco listarCupomYanco(Database& db, const CupomYanco& cupom);

// `conteudo` with the coupon's "254" record turned into "500", every other byte kept; nothing
// when the coupon is no longer there.
std::optional<QByteArray> marcarCupomYancoCancelado(const QByteArray& conteudo,
                                                    const CupomYanco& cupom);

// cancela_agora: every check first (the sales file still holding the coupon, its folder
// writable), then in one transaction the sale recorded as cancelled (refused when it was
// already) and the listed items returned with the audit text written just before the commit,
// then the sales file rewritten with the coupon marked cancelled, keeping what was appended
// since. `venda.outraVendaDaHora` is the operator's answer to perguntaVendaDaHoraYanco. False with
// the message for the operator in *erro when it did not end.
bool cancelarCupomYanco(App& app, const CupomYanco& cupom, const ListagemYanco& listagem,
                        const VendaCancelada& venda, QString* erro);

// cancelar_cupom of the manual tab: the typed items returned in one transaction with the audit
// text, once per sale: the sale is the one coupon the sales files hold for that checkout, day and
// minute, or the minute when they hold none; refused when they hold several, which only the
// automatic tab tells apart (registrarCancelamento). False with the message in *erro when nothing
// was changed.
bool cancelarVendaManualYanco(App& app, const VendaCancelada& venda,
                              const std::vector<ItemCancelado>& itens, QString* erro);

} // namespace kv
