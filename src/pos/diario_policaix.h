#pragma once

// The POLICAIX point of sale's journal: one Windows-1252 text file per checkout and day, CR LF
// lines, the record type in the first two characters. "07" opens a coupon (number in 3-8, time
// hhmm in 25-28), "09" is an item sold, "11" the coupon's total in cents (41-50) and "17" an
// item of a cancelled coupon.

#include "platform/money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Paths;

// Checkouts searched for a coupon, in this order.
inline constexpr int kPrimeiroCaixaPolicaix = 1;
inline constexpr int kUltimoCaixaPolicaix = 100;

// The journal of a checkout and day: the root is item 42 cut just after the backslash that
// begins its first "\DADOS\"; without one, "nnn\yyMMdd00.LOG" under the program folder.
QString caminhoDiarioPolicaix(const Paths& paths, const QString& item42, int caixa,
                              const QDate& data);

// A coupon found in a journal: its "07" opened it and its "11" closed it.
struct CupomPolicaix {
    QString caminho;
    Money valor;   // the "11" value
    QString hora;  // "hh:mm"
    int caixa = 0; // the checkout whose journal it is
};

// The coupons numbered `cupom` (compared by value) in one journal's content.
std::vector<CupomPolicaix> cuponsNoDiario(const QByteArray& conteudo, const QString& caminho,
                                          qint64 cupom);

// The first record of the coupon numbered `cupom` in the journal `caminho` that is not as the
// checkout writes it (an item shorter than its 91 characters, its product code not digits to
// position 44, its quantity not six digits, its weighed flag neither blank nor "1"; a total not
// ten digits): the message naming the journal and the line; nothing when every record reads.
// Such a coupon is neither listed nor cancelled.
std::optional<QString> defeitoCupomPolicaix(const QByteArray& conteudo, const QString& caminho,
                                            qint64 cupom);
// The line of List1 for a coupon found.
QString linhaListaCupom(const CupomPolicaix& cupom);

// An item ("09") of a coupon.
struct ItemPolicaix {
    QString codigo_listado; // positions 32-44
    QString cod_produto;    // the 12-digit code derived from positions 29-44
    double quantidade = 0;  // thousandths when position 91 is "1"
    bool pesado = false;
};

// The items of the coupon numbered `cupom` in a journal's content.
std::vector<ItemPolicaix> itensNoDiario(const QByteArray& conteudo, qint64 cupom);
// The line of List2 for an item; `descricao` empty when the product is not registered.
QString linhaListaItem(const ItemPolicaix& item, const QString& descricao);

// The records of the coupon numbered `cupom` ("07", "09", "11" and "17"), in journal order: what
// a cancellation reads of the journal, whatever else the checkout writes there.
QList<QByteArray> registrosDoCupom(const QByteArray& conteudo, qint64 cupom);

// The content with every "09" record of the coupon turned into "17"; every other byte kept.
QByteArray cancelarCupomNoDiario(const QByteArray& conteudo, qint64 cupom);

} // namespace kv
