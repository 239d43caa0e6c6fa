#pragma once

// What the three coupon-cancellation windows share: the stock that goes back, the return row of
// NFISCAL, the audit texts and the safe rewrite of a point of sale's file.

#include "platform/money.h"
#include "product/estoque_movimento.h"

#include <QByteArray>
#include <QDate>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class AnexoMovimentacao;
class App;
class Database;

// Which window and tab cancels: each writes its own return row and audit texts.
enum class FluxoCancelamento {
    TvlAutomatico,     // TVLCCUP "&Automático": a coupon of the suite's journal
    TvlManual,         // TVLCCUP "&Manual": rows of the month's LOGS
    CanccupManual,     // CANCCUP "&Manual": items typed
    CanccupAutomatico, // CANCCUP "&Automático": a coupon of the POLICAIX journal
    YancManual,        // CCUPYANC "&Manual": items typed
    YancAutomatico,    // CCUPYANC "&Automatico": a coupon of the YANCO sales files
};

// The sale being cancelled, as the window's fields give it.
struct VendaCancelada {
    FluxoCancelamento fluxo = FluxoCancelamento::TvlAutomatico;
    QString caixa; // the checkout as typed
    QDate data;    // the sale's day
    QString cupom; // the coupon number as the flow uses it
    QString hora;  // CCUPYANC manual: the typed hour; automatic: the hour of the coupon's record
    Money total;   // the coupon's (or the grid's) total, for the texts that name it
    // TVLCCUP manual: the LOGS row given back (`cupom` holds its coupon, empty when none).
    qlonglong registro = 0;
    // CCUPYANC: the coupons the sales files hold for that checkout, day and minute, still open
    // ("254") and marked cancelled ("500").
    QStringList cuponsDaHora{};
    QStringList cuponsCanceladosDaHora{};
    // CCUPYANC automatic: the operator said this coupon is not the sale given back on the manual
    // tab at its minute before the sales files held that minute's coupons.
    bool outraVendaDaHora = false;
};

// One item to give back, as the window listed it.
struct ItemCancelado {
    QString cod_produto; // 12 digits
    double quantidade = 0;
    Money preco_unitario;      // the unit price as listed
    Money total;               // the line total as listed
    QString descricao_listada; // CCUPYANC automatic: the description as listed (29 characters)
};

// The product's values the stock return and the return row read.
struct ProdutoCancelado {
    QString cod_produto;
    QString descricao;
    QString unidade;
    QString fornecedor;
    QString grupo;
    Money preco_venda;
    Money preco_compra;
    Money ult_preco_venda;
    double percentual_lucro = 0;
    double estoque_atual = 0;
};

// The product of a 12-digit code; nothing when it is not registered. Throws DbError.
std::optional<ProdutoCancelado> lerProdutoCancelado(Database& db, const QString& cod_produto);

// The flow's return row, every field from the one table of sources (`hoje` is DATAENTRADA
// where the flow dates it today).
LinhaNfiscal linhaDevolucao(const VendaCancelada& venda, const ItemCancelado& item,
                            const ProdutoCancelado& produto, const QString& nome_operador,
                            const QDate& hoje);

// The audit text written per returned item (TVLCCUP both tabs, CANCCUP automatic); empty for
// the flows that write one text per cancellation.
QString textoAuditoriaItem(const VendaCancelada& venda, const ItemCancelado& item,
                           const ProdutoCancelado& produto, const QString& nome_operador);
// The audit text written once per cancellation (CANCCUP manual, CCUPYANC both tabs); empty for
// the others.
QString textoAuditoriaCancelamento(const VendaCancelada& venda);

// Gives one item back inside the caller's transaction on the main database (the journal
// attached): ESTOQUEATUAL + q and, unless item 28 is exactly "N", SALAO + q (DEPOSITO for the
// CCUPYANC automatic flow), journalled; then the return row, or for a CCUPYANC automatic item of
// quantity 0 or less its SAIDAS row. The item's audit text, if the flow has one, is appended to
// *auditoria for the caller to write just before its commit. False, with nothing written, when
// the product is not registered. Throws DbError.
bool devolverItem(App& app, AnexoMovimentacao& journal, const VendaCancelada& venda,
                  const ItemCancelado& item, QStringList* auditoria);

// Of the coupons `cupons` of a YANCO checkout and day, each once, those not given back yet.
// Throws DbError.
QStringList cuponsYancoAbertos(Database& db, const QString& caixa, const QDate& dia,
                               const QStringList& cupons);

// A number typed or read as its value ("055" and "55" are one checkout), other texts trimmed.
QString chaveNumero(const QString& texto);

// An hour typed as "hh:mm" (also "h:m", "hh:mm:ss", "hh.mm" or "hhmm"), written "hh:mm";
// empty when it is no hour of the day ("25:99", "10h30").
QString horaDigitada(const QString& texto);

// A field of a manual tab (CANCCUP, CCUPYANC) that does not name the sale: its index in Text1
// and the message for the operator.
struct FaltaNaVenda {
    int campo = 0;
    QString mensagem;
};
// The coupon (CANCCUP) or hour (CCUPYANC) and the checkout as the manual tab gives them: each a
// number above zero, the hour an hour of the day. Nothing for the other flows.
std::optional<FaltaNaVenda> conferirVendaDigitada(FluxoCancelamento fluxo,
                                                  const QString& cupomOuHora, const QString& caixa);

// Records the sale as given back, inside the caller's transaction on the main database and
// before anything is returned, in CUPONS_CANCELADOS: the kind of checkout, the checkout, the day
// and the coupon are the key, the same for a coupon typed or found. TVLCCUP's manual tab gives
// back row by row: its key is the LOGS row, and its coupon is noted as partly given back, so
// that the automatic tab refuses that coupon and the manual tab refuses the rows of a coupon
// the automatic tab gave back (each item back once, the rest still to be given). CCUPYANC's manual
// tab knows the sale by its checkout, day and minute: when the sales files hold one coupon there
// not given back yet (venda.cuponsDaHora less those given back), it is that coupon, under the
// automatic tab's key; when they hold several, the manual tab cannot tell them apart and is
// refused, pointing to the automatic tab; when every coupon of that minute went back, it is
// refused; when they hold none, the key is the minute. The automatic tab, for a coupon of a minute
// so keyed, refuses when that coupon is the one of its minute not given back yet, and otherwise
// unless the operator said it is another sale (venda.outraVendaDaHora): a return typed for a
// minute blocks one sale of it, never the others. Numbers are keyed by value ("055" is 55), the
// hour as "hh:mm". The message refusing it, nothing written, when that sale was given back already,
// on this machine or another, or the manual tab's fields do not name it (conferirVendaDigitada).
// Throws DbError.
std::optional<QString> registrarCancelamento(App& app, const VendaCancelada& venda);

// Gives the sale back in one transaction of the main database, the stock journal attached: the
// sale recorded as given back (registrarCancelamento), each item given back (devolverItem), then
// the items' audit texts and the cancellation's, written just before the commit. CANCCUP's manual
// tab notes the items it gave back; its automatic tab, for a coupon the manual tab gave back in
// part, gives back once the items of `itens` not given back by hand. The message refusing the
// sale, nothing written, when it was given back already. Throws DbError, nothing
// written, when a statement fails or the audit file cannot be written.
std::optional<QString> devolverVenda(App& app, const VendaCancelada& venda,
                                     const std::vector<ItemCancelado>& itens);

// A point of sale's file replaced around a database commit: the new content is written to a
// temporary file of the same folder first, and renamed over the file only once the commit
// succeeded; dropped when confirmar is never reached.
class SubstituicaoArquivo {
public:
    explicit SubstituicaoArquivo(const QString& caminho);
    // Writes the temporary file. False, with the reason in *erro, when it cannot.
    bool preparar(const QByteArray& conteudo, QString* erro = nullptr);
    // Adds bytes to what preparar wrote.
    bool acrescentar(const QByteArray& bytes, QString* erro = nullptr);
    // Renames it over the file. False, with the reason in *erro, when it cannot.
    bool confirmar(QString* erro = nullptr);
    // For a file the checkouts append to, made from its content `lido`: the file is read again
    // just before the rename, and what the checkout appended since goes at the end of the new
    // content (those bytes in *acrescimo). False, nothing renamed, when the file cannot be read
    // or changed otherwise than by appending.
    bool confirmarRelendo(const QByteArray& lido, QString* erro, QByteArray* acrescimo = nullptr);

private:
    QSaveFile arquivo_;
};

} // namespace kv
