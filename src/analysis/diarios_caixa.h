#pragma once

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <stdexcept>

namespace kv {

class Paths;

// The cash per checkout of one day read from the checkouts' text journals
// "LOG\CAIXAnnn\yyMMdd00.LOG" (`GRID_TORVALE`). The journals are read in place, never copied or
// changed.

// A journal amount beyond what the money columns hold (`limiteDigitado(TipoNumero::Dinheiro)`),
// or one that brings a total past it: the day is refused whole. `mensagem` names the journal
// (`arquivo`, as the readers are given it) and the 1-based line.
class DiarioRecusado : public std::runtime_error {
public:
    explicit DiarioRecusado(const QString& texto)
        : std::runtime_error(texto.toStdString()), mensagem(texto) {}
    QString mensagem;
};

// Older layout (`LISTAR_TORVALE`): one row per checkout 1 to 100 that has a journal for the day.
// A cancelled coupon takes the journal's last cash, card, ticket, cheque or others payment off
// once (nothing after a change line or a cancellation) and one customer.
struct CaixaAntigo {
    int pdv = 0;
    Money cartao, ticket, cheque, outros, dinheiro, troco;
    int gaveta = 0;   // "ABRIU GAVETA AUTORIZADO" lines
    int clientes = 0; // never below 0
    Money total() const { return cartao + ticket + cheque + outros + dinheiro; }
};
// The lines of one journal, the day's date as "DD/MM/YYYY" in `dia`.
// Both readers throw DiarioRecusado.
CaixaAntigo lerDiarioAntigo(const QStringList& linhas, const QDate& dia,
                            const QString& arquivo = {});
QList<CaixaAntigo> lerDiariosAntigos(const Paths& paths, const QDate& dia);

// Newer layout (`LISTAR_TORVALE_NOVO`): one row per checkout 1 to 99 that has a journal for the
// day; `modalidades` are the grid's modality headers (SETUP_M.CFG's lines), "DINHEIRO" after
// them; a blank name matches no line. A cancelled payment ("MPCANCELADO") takes one customer off
// and its amount goes to no column.
struct CaixaNovo {
    int cx = 0;
    QList<Money> modalidades; // one per modality
    Money dinheiro;
    int gaveta = 0;
    Money suprimento, sangria;
    int clientes = 0; // never below 0
    Money total;      // the coupons' totals ("TOTAL_CUPOM")
};
CaixaNovo lerDiarioNovo(const QStringList& linhas, const QDate& dia, const QStringList& modalidades,
                        const QString& arquivo = {});
QList<CaixaNovo> lerDiariosNovos(const Paths& paths, const QDate& dia,
                                 const QStringList& modalidades);

} // namespace kv
