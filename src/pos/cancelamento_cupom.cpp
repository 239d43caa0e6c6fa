/*
 * Gives the items of a cancelled sale back to stock and records the sale so that it goes back
 * once. devolverVenda() does this in one transaction: registrarCancelamento() claims the sale's
 * key in CUPONS_CANCELADOS, devolverItem() moves the stock and writes a row for each item, the
 * audit texts are saved, and only then comes the commit. The flow in VendaCancelada decides the
 * key, the row's contents and the audit wording throughout. SubstituicaoArquivo stands apart from
 * the database work: it prepares a new version of a file beside the old one and swaps it in on
 * confirmation.
 */
#include "pos/cancelamento_cupom.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>

namespace kv {

namespace {

// Where a money field of the return row takes its value from.
enum class Valor {
    Nada,          // a blank or an unset field: stored as 0
    PrecoListado,  // the unit price as the window listed it
    TotalListado,  // the line total as the window listed it
    PrecoVenda,    // PRECOVENDA
    PrecoCompra,   // PRECOCOMPRA
    UltPrecoVenda, // ULTPRECOVENDA
    VendaVezesQ,   // PRECOVENDA × q
    CompraVezesQ,  // q × PRECOCOMPRA, in cents as the text "0.00" keeps it
};

// The money fields of each flow's return row; the texts follow in linhaDevolucao.
struct FontesValores {
    // fontes() fills this struct by position, so a change in the order of the fields here must be
    // made in each of its rows too.
    Valor valtotal, valor, preco_final, total, preco_venda_anterior, preco_venda;
    bool percentual_do_produto; // PERCENTUALLUCRO, else 0
    bool entrada_na_venda;      // DATAENTRADA the sale date, else today
};

// One row per flow, with the two CANCCUP flows sharing theirs. YancAutomatico leaves the switch
// and takes the row at the end, which also gives the function a return on every path.
FontesValores fontes(FluxoCancelamento f) {
    using enum Valor;
    switch (f) {
    case FluxoCancelamento::TvlAutomatico:
        return {Nada, Nada, PrecoListado, Nada, PrecoListado, PrecoListado, true, true};
    case FluxoCancelamento::TvlManual:
        // VALTOTAL holds the line total, as it does in every flow that lists one.
        return {TotalListado,  PrecoListado, PrecoListado, TotalListado,
                UltPrecoVenda, PrecoListado, true,         false};
    case FluxoCancelamento::CanccupManual:
    case FluxoCancelamento::CanccupAutomatico:
        return {VendaVezesQ, Nada, PrecoVenda, Nada, UltPrecoVenda, PrecoVenda, true, false};
    case FluxoCancelamento::YancManual:
        return {TotalListado, TotalListado, PrecoCompra, TotalListado,
                PrecoVenda,   PrecoListado, false,       false};
    case FluxoCancelamento::YancAutomatico:
        break;
    }
    return {Nada, CompraVezesQ, PrecoCompra, Nada, PrecoVenda, PrecoVenda, false, false};
}

// Nada leaves the switch and yields a default Money. The two products are computed differently:
// the sale price goes through times(), the purchase price through timesRounded().
Money valor(Valor v, const ItemCancelado& item, const ProdutoCancelado& p) {
    switch (v) {
    case Valor::Nada:
        break;
    case Valor::PrecoListado:
        return item.preco_unitario;
    case Valor::TotalListado:
        return item.total;
    case Valor::PrecoVenda:
        return p.preco_venda;
    case Valor::PrecoCompra:
        return p.preco_compra;
    case Valor::UltPrecoVenda:
        return p.ult_preco_venda;
    case Valor::VendaVezesQ:
        return p.preco_venda.times(item.quantidade);
    case Valor::CompraVezesQ:
        return p.preco_compra.timesRounded(item.quantidade);
    }
    return {};
}

bool fluxoYanc(FluxoCancelamento f) {
    return f == FluxoCancelamento::YancManual || f == FluxoCancelamento::YancAutomatico;
}

// The checkout written with three digits, as the suite names its files and exits.
QString caixaTresDigitos(const QString& caixa) {
    // "7" becomes "007". Text that is not a number becomes "000", as toInt() gives 0 for it, and a
    // number of four digits is not cut.
    return QStringLiteral("%1").arg(caixa.trimmed().toInt(), 3, 10, QLatin1Char('0'));
}

} // namespace

// Reads the columns by position, so the SELECT list and the indexes below must change together.
// Nothing is returned for a code that PRODUTOS does not hold, and devolverItem() then writes
// nothing for that item.
std::optional<ProdutoCancelado> lerProdutoCancelado(Database& db, const QString& cod_produto) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT COD_PRODUTO, DESCRICAO, UNIDADE, FORNECEDOR, GRUPO, PRECOVENDA, "
                       "PRECOCOMPRA, ULTPRECOVENDA, PERCENTUALLUCRO, ESTOQUEATUAL FROM PRODUTOS "
                       "WHERE COD_PRODUTO = ?"),
        {cod_produto});
    if (!proximaLinha(q)) return std::nullopt;
    ProdutoCancelado p;
    p.cod_produto = q.value(0).toString();
    p.descricao = q.value(1).toString();
    p.unidade = q.value(2).toString();
    p.fornecedor = q.value(3).toString();
    p.grupo = q.value(4).toString();
    p.preco_venda = Money::fromDb(q.value(5));
    p.preco_compra = Money::fromDb(q.value(6));
    p.ult_preco_venda = Money::fromDb(q.value(7));
    p.percentual_lucro = q.value(8).toDouble();
    p.estoque_atual = q.value(9).toDouble();
    return p;
}

// Only builds the row; devolverItem() stores it. The switch sets the texts that identify the
// cancellation, and the money fields come afterwards from the sources fontes() gives for the flow.
LinhaNfiscal linhaDevolucao(const VendaCancelada& venda, const ItemCancelado& item,
                            const ProdutoCancelado& produto, const QString& nome_operador,
                            const QDate& hoje) {
    const FluxoCancelamento f = venda.fluxo;
    const FontesValores v = fontes(f);
    const QString q = textoQuantidade(item.quantidade);
    const QString dia = dataNaTela(venda.data);
    LinhaNfiscal l;
    switch (f) {
    case FluxoCancelamento::TvlAutomatico:
        // The supplier fields carry the cancellation's text here, as the goods come back from a
        // sale and not from a supplier.
        l.cgc_fornecedor = QStringLiteral("DEV.P/CANC.VENDA CUPOM - ") + nome_operador;
        l.razao_social = l.cgc_fornecedor;
        l.nnota = venda.cupom;
        l.serie = QStringLiteral("PDV") + caixaTresDigitos(venda.caixa);
        break;
    case FluxoCancelamento::TvlManual:
        l.cgc_fornecedor = QStringLiteral("Cancelou -") + nome_operador;
        l.razao_social = QStringLiteral("Cancelou ") + q + QLatin1Char(' ') +
                         produto.descricao.trimmed() + QStringLiteral(" em ") + dia +
                         QLatin1Char('-') + nome_operador;
        l.nnota = QStringLiteral("PDV ") + venda.caixa;
        break;
    case FluxoCancelamento::CanccupManual:
    case FluxoCancelamento::CanccupAutomatico:
        l.cgc_fornecedor = QStringLiteral("Cancelou cupom: ") + venda.cupom +
                           QStringLiteral(" POR ") + nome_operador;
        l.razao_social = l.cgc_fornecedor;
        l.nnota = venda.cupom;
        break;
    case FluxoCancelamento::YancManual:
        l.cgc_fornecedor = QStringLiteral("Canc.maq.") + venda.caixa + QLatin1Char(' ') + dia +
                           QLatin1Char(' ') + venda.hora;
        l.razao_social = l.cgc_fornecedor + QLatin1Char(' ') + nome_operador;
        l.nnota = venda.hora;
        break;
    case FluxoCancelamento::YancAutomatico:
        l.cgc_fornecedor = QStringLiteral("Canc.maq.") + venda.caixa + QLatin1Char(' ') + dia +
                           QLatin1Char(' ') + venda.cupom;
        l.razao_social = l.cgc_fornecedor + QStringLiteral(" R$ ") + venda.total.toString() +
                         QStringLiteral(" POR ") + nome_operador;
        l.nnota = venda.cupom;
        break;
    }
    l.emissao = venda.data;
    // Unset rather than zero, unlike the money fields whose source is Nada.
    l.valliq = l.valicms = l.valipi = std::nullopt;
    l.valtotal = valor(v.valtotal, item, produto);
    l.cod_produto = produto.cod_produto;
    // The automatic YANC flow keeps the description the window listed; the manual one trims the
    // product's, and the others copy it unchanged.
    l.descricao = f == FluxoCancelamento::YancManual       ? produto.descricao.trimmed()
                  : f == FluxoCancelamento::YancAutomatico ? item.descricao_listada
                                                           : produto.descricao;
    l.qtd = l.quantidade = item.quantidade;
    l.valor = valor(v.valor, item, produto);
    l.preco_custo = produto.preco_compra;
    l.preco_final = valor(v.preco_final, item, produto);
    l.total = valor(v.total, item, produto);
    l.preco_venda_anterior = valor(v.preco_venda_anterior, item, produto);
    l.percentual_lucro = v.percentual_do_produto ? produto.percentual_lucro : 0;
    l.preco_venda = valor(v.preco_venda, item, produto);
    // Outside the YANC flows an empty unit is stored as one blank; those two flows keep it empty.
    l.unidade = !fluxoYanc(f) && produto.unidade.isEmpty() ? QStringLiteral(" ") : produto.unidade;
    // A sale of the 3rd cancelled on the 5th enters on the 3rd by the automatic TVL flow and on
    // the 5th by the others; the issue date is the sale's in each case.
    l.entrada = v.entrada_na_venda ? venda.data : hoje;
    return l;
}

// Complements textoAuditoriaCancelamento(): a flow has its text in one of the two and gets an
// empty one from the other, so no cancellation is audited both by item and by sale.
QString textoAuditoriaItem(const VendaCancelada& venda, const ItemCancelado& item,
                           const ProdutoCancelado& produto, const QString& nome_operador) {
    const QString q = textoQuantidade(item.quantidade);
    const QString descricao = produto.descricao.trimmed();
    switch (venda.fluxo) {
    case FluxoCancelamento::TvlAutomatico:
        return QStringLiteral("Devolução ") + q + QLatin1Char(' ') + descricao +
               QStringLiteral(" cupom ") + venda.cupom + QLatin1Char('-') + nome_operador;
    case FluxoCancelamento::TvlManual:
        return QStringLiteral("Cancelou ") + q + QLatin1Char(' ') + descricao +
               QStringLiteral(" de ") + dataNaTela(venda.data) + QLatin1Char('-') + nome_operador;
    case FluxoCancelamento::CanccupAutomatico:
        return QStringLiteral("Cancelou nota: ") + venda.cupom + QStringLiteral(" do dia ") +
               dataNaTela(venda.data) + QStringLiteral(" de R$") + venda.total.toString();
    case FluxoCancelamento::CanccupManual:
    case FluxoCancelamento::YancManual:
    case FluxoCancelamento::YancAutomatico:
        break;
    }
    return {};
}

// The sale's single audit text, for the three flows that textoAuditoriaItem() leaves empty. The
// manual YANC flow names the sale by its hour and the automatic one by its coupon.
QString textoAuditoriaCancelamento(const VendaCancelada& venda) {
    const QString dia = dataNaTela(venda.data);
    switch (venda.fluxo) {
    case FluxoCancelamento::CanccupManual:
        return QStringLiteral("Cancelou nota: ") + venda.cupom + QStringLiteral(" do dia ") + dia +
               QStringLiteral(" do PDV ") + venda.caixa + QStringLiteral(" de R$") +
               venda.total.toString();
    case FluxoCancelamento::YancManual:
    case FluxoCancelamento::YancAutomatico:
        return QStringLiteral("Cancelou venda: maq.") + venda.caixa + QStringLiteral(" do dia ") +
               dia + QStringLiteral(" hora: ") +
               (venda.fluxo == FluxoCancelamento::YancManual ? venda.hora : venda.cupom) +
               QStringLiteral(" de R$") + venda.total.toString();
    case FluxoCancelamento::TvlAutomatico:
    case FluxoCancelamento::TvlManual:
    case FluxoCancelamento::CanccupAutomatico:
        break;
    }
    return {};
}

// Moves the stock and writes the matching row for one item. It opens no transaction of its own, so
// it must run inside the caller's; otherwise a failure between the two writes could leave stock
// moved without its row. False means the product is not in PRODUTOS and nothing was written.
bool devolverItem(App& app, AnexoMovimentacao& journal, const VendaCancelada& venda,
                  const ItemCancelado& item, QStringList* auditoria) {
    Database& db = app.mercado();
    std::optional<ProdutoCancelado> p = lerProdutoCancelado(db, item.cod_produto);
    if (!p) return false;
    const FluxoCancelamento f = venda.fluxo;
    const QString& operador = app.state.nome_operador;
    // The quantity goes in with its own sign, the same one the row below stores. Only the
    // automatic YANC flow moves the LadoEstoque::Deposito side.
    moverEstoque(
        app, journal,
        {p->cod_produto, item.quantidade,
         f == FluxoCancelamento::YancAutomatico ? LadoEstoque::Deposito : LadoEstoque::Salao,
         QStringLiteral("Cancelamento de cupom"), operador, QStringLiteral("PDV")},
        estoqueDividido(app.state));
    const QDate hoje = app.clock().today();
    // A zero or negative quantity in the automatic YANC flow is written as an outgoing row instead
    // of a return row. The other flows write a return row whatever the sign.
    if (f == FluxoCancelamento::YancAutomatico && item.quantidade <= 0) {
        LinhaSaida s;
        s.cod_produto = p->cod_produto;
        s.descricao = item.descricao_listada;
        s.preco_venda = p->preco_venda;
        s.grupo = p->grupo;
        s.quantidade = item.quantidade;
        s.data = hoje;
        s.origem = QStringLiteral("Canc.Maq.") + venda.caixa + QLatin1Char(' ') +
                   dataNaTela(venda.data) + QLatin1Char(' ') + venda.cupom;
        gravarSaida(db, s);
    } else {
        gravarLinhaNfiscal(db, linhaDevolucao(venda, item, *p, operador, hoje));
    }
    const QString texto = textoAuditoriaItem(venda, item, *p, operador);
    // `auditoria` may be null when the caller wants no texts; the flows audited by sale add
    // nothing here.
    if (auditoria && !texto.isEmpty()) *auditoria << texto;
    return true;
}

namespace {

// TVLCCUP: a coupon some of whose rows the manual tab gave back.
constexpr char kTvlParcial[] = "TVL PARCIAL";

// A whole number typed or read, as its value; nothing when it is none.
std::optional<qint64> numeroInteiro(const QString& texto) {
    const NumeroDigitado lido =
        lerNumeroDigitado(texto, {QString(), TipoNumero::Contagem, false, false});
    if (!lido.ok()) return std::nullopt;
    return lido.inteiro();
}

} // namespace

// The form in which numbers enter the cancellation keys. A number is written again from its value,
// so leading zeros do not make a second key for the same coupon; other text is only trimmed.
// Lookups and inserts must both go through it, or a recorded sale would not be found.
QString chaveNumero(const QString& texto) {
    const std::optional<qint64> n = numeroInteiro(texto);
    return n ? QString::number(*n) : texto.trimmed();
}

// Gives the one form in which a typed hour is used as a key: "9:5", "09.05" and "0905" all become
// "09:05". Seconds are accepted and must be valid, but are dropped. An empty result means the text
// is no hour: "905" fits neither pattern, and "2460" fits the second but is no valid time.
QString horaDigitada(const QString& texto) {
    static const QRegularExpression comSeparador(
        QStringLiteral("^([0-9]{1,2})[:.]([0-9]{1,2})(?:[:.]([0-9]{1,2}))?$"));
    static const QRegularExpression semSeparador(QStringLiteral("^([0-9]{2})([0-9]{2})$"));
    const QString t = texto.trimmed();
    QRegularExpressionMatch m = comSeparador.match(t);
    if (!m.hasMatch()) m = semSeparador.match(t);
    if (!m.hasMatch()) return {};
    // The form without separators has no third group; captured(3) is then empty and the seconds
    // are 0.
    const QTime hora(m.captured(1).toInt(), m.captured(2).toInt(),
                     m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return hora.isValid() ? hora.toString(QStringLiteral("hh:mm")) : QString();
}

// Checks only the two manual flows that identify a sale by what the operator types; the other
// flows pass at once. The number in the result tells which entry is at fault: 1 for the coupon or
// hour, 2 for the checkout.
std::optional<FaltaNaVenda>
conferirVendaDigitada(FluxoCancelamento fluxo, const QString& cupomOuHora, const QString& caixa) {
    const bool yanco = fluxo == FluxoCancelamento::YancManual;
    if (!yanco && fluxo != FluxoCancelamento::CanccupManual) return std::nullopt;
    // A blank or another form would be a key of its own: the same sale twice, or a different
    // sale refused.
    if (yanco && horaDigitada(cupomOuHora).isEmpty())
        return FaltaNaVenda{1, QStringLiteral("Digite a hora da venda no formato hh:mm.")};
    // value_or(0) lets one test refuse text that is no number together with zero and negative
    // numbers.
    if (!yanco && numeroInteiro(cupomOuHora).value_or(0) <= 0)
        return FaltaNaVenda{1, QStringLiteral("Preciso do número do cupom desta venda.")};
    if (numeroInteiro(caixa).value_or(0) <= 0)
        return FaltaNaVenda{2, yanco ? QStringLiteral("Preciso do número do caixa desta venda.")
                                     : QStringLiteral("Preciso do número do PDV desta venda.")};
    return std::nullopt;
}

// Keeps the coupons with no 'YANCO' row for that checkout and day, in the order given and without
// repeats. The key is built as registrarCancelamento() builds it, so a coupon cancelled by either
// tab under its number is no longer open.
QStringList cuponsYancoAbertos(Database& db, const QString& caixa, const QDate& dia,
                               const QStringList& cupons) {
    QStringList abertos;
    for (const QString& c : cupons)
        if (!abertos.contains(c) &&
            !db.scalar(QStringLiteral("SELECT 1 FROM CUPONS_CANCELADOS WHERE PDV = 'YANCO' AND "
                                      "CAIXA = ? AND DATA = ? AND CUPOM = ?"),
                       {chaveNumero(caixa), ficha::textoData(dia), chaveNumero(c)})
                 .isValid())
            abertos << c;
    return abertos;
}

// Claims the sale, or returns the message that refuses it; nothing is returned when the claim is
// made. Refusals come before this function has inserted anything. Each flow first chooses its own
// key, then the keys under which the other tab may have recorded the same sale. Those are looked
// up, and the insert itself finds out whether the own key is taken.
std::optional<QString> registrarCancelamento(App& app, const VendaCancelada& venda) {
    if (const auto falta = conferirVendaDigitada(
            venda.fluxo, venda.fluxo == FluxoCancelamento::YancManual ? venda.hora : venda.cupom,
            venda.caixa))
        return falta->mensagem;
    // The kind of checkout and what names the sale there.
    const char* pdv = "POLICAIX";
    const char* nome = "cupom";
    QString cupom = chaveNumero(venda.cupom);
    // CCUPYANC: the other tab's keys of the same sale.
    const char* pdvOutraAba = nullptr;
    const char* nomeOutraAba = nullptr;
    // While this stays empty no lookup is made; a flow that fills it must also set pdvOutraAba and
    // nomeOutraAba.
    QStringList outraAba;
    switch (venda.fluxo) {
    // Both CANCCUP flows keep the defaults and so meet on the same key. A coupon returned by hand
    // makes the automatic claim fail, and devolverVenda() then looks for what is left of it.
    case FluxoCancelamento::CanccupManual:
    case FluxoCancelamento::CanccupAutomatico:
        break;
    case FluxoCancelamento::TvlAutomatico:
        // The whole coupon is claimed under "TVL", but not if the manual tab has already given
        // back rows of it.
        pdv = "TVL";
        pdvOutraAba = kTvlParcial;
        nomeOutraAba = "cupom";
        outraAba << cupom;
        break;
    case FluxoCancelamento::TvlManual:
        pdv = "TVL LOGS";
        // The key is the row's own number, so rows of one coupon can be cancelled one after the
        // other. The coupon only serves to find out whether the automatic tab has already returned
        // it whole.
        cupom = QString::number(venda.registro);
        nome = "registro";
        if (!venda.cupom.trimmed().isEmpty()) {
            // Refused under the coupon's number, as the operator knows the sale.
            nome = "cupom";
            pdvOutraAba = "TVL";
            nomeOutraAba = "cupom";
            outraAba << chaveNumero(venda.cupom);
        }
        break;
    case FluxoCancelamento::YancAutomatico:
        pdv = "YANCO";
        // The hour as the manual tab types it, with or without the seconds. A return typed for
        // that minute is this coupon's sale when no other coupon of the minute is still open,
        // and otherwise when the operator did not say it is another sale.
        pdvOutraAba = "YANCO HORA";
        nomeOutraAba = "hora";
        // The typed hour is left out only when the sale has no hour, or when the operator said it
        // is another sale and at least two coupons of the minute are open. With "14:05:30" the
        // keys looked up are "14:05" and "14:05:30".
        if (!venda.hora.isEmpty() &&
            (!venda.outraVendaDaHora ||
             cuponsYancoAbertos(app.mercado(), venda.caixa, venda.data, venda.cuponsDaHora).size() <
                 2))
            outraAba = QStringList{venda.hora.left(5), venda.hora};
        break;
    case FluxoCancelamento::YancManual: {
        const QStringList abertos =
            cuponsYancoAbertos(app.mercado(), venda.caixa, venda.data, venda.cuponsDaHora);
        // An hour cannot tell two open coupons apart, so the operator is sent to the tab that
        // knows the number.
        if (abertos.size() > 1)
            return QStringLiteral("Há %1 vendas do caixa %2 às %3 do dia %4 nos arquivos de "
                                  "vendas (cupons %5): cancele esta pela aba Automatico, pelo "
                                  "número do cupom. Nada foi cancelado.")
                .arg(QString::number(abertos.size()), venda.caixa.trimmed(),
                     horaDigitada(venda.hora), dataNaTela(venda.data),
                     abertos.join(QStringLiteral(", ")));
        if (abertos.size() == 1) {
            // The one coupon of that minute still open is this sale, known as the automatic tab
            // knows it; a return of that minute typed before the sales file held it is the same
            // sale.
            pdv = "YANCO";
            cupom = chaveNumero(abertos.first());
            pdvOutraAba = "YANCO HORA";
            nomeOutraAba = "hora";
            outraAba << horaDigitada(venda.hora);
        } else if (venda.cuponsDaHora.size() + venda.cuponsCanceladosDaHora.size() > 0) {
            // Every sale of that minute went back already.
            QStringList cupons = venda.cuponsDaHora + venda.cuponsCanceladosDaHora;
            // The two lists may name the same coupon; the message shows it once.
            cupons.removeDuplicates();
            cupons.sort();
            for (QString& c : cupons)
                c = chaveNumero(c);
            return QStringLiteral("Esta venda (caixa %1, dia %2, cupom %3) já foi cancelada. "
                                  "Nada foi cancelado.")
                .arg(venda.caixa.trimmed(), dataNaTela(venda.data),
                     cupons.join(QStringLiteral(", ")));
        } else {
            // No coupon of that minute is known yet, so the hour itself becomes the key. When the
            // coupon turns up later, the automatic flow looks for this row under "YANCO HORA".
            pdv = "YANCO HORA";
            nome = "hora";
            cupom = horaDigitada(venda.hora);
        }
        break;
    }
    }
    // The manual TVL key is a row number the operator does not know, so a refusal that speaks of a
    // coupon shows the coupon's number instead.
    const auto recusa = [&](const char* qual, QString chave) {
        if (venda.fluxo == FluxoCancelamento::TvlManual && qstrcmp(qual, "cupom") == 0)
            chave = chaveNumero(venda.cupom);
        return QStringLiteral("Esta venda (caixa %1, dia %2, %3 %4) já foi cancelada. "
                              "Nada foi cancelado.")
            .arg(venda.caixa.trimmed(), dataNaTela(venda.data), QString::fromLatin1(qual), chave);
    };
    Database& db = app.mercado();
    const QString caixa = chaveNumero(venda.caixa);
    const QString dia = ficha::textoData(venda.data);
    // Read under the caller's transaction, which holds the database's write lock: no other
    // machine records a cancellation between this look and the insert below.
    for (const QString& chave : outraAba)
        if (db.scalar(QStringLiteral("SELECT 1 FROM CUPONS_CANCELADOS WHERE PDV = ? AND "
                                     "CAIXA = ? AND DATA = ? AND CUPOM = ?"),
                      {QString::fromLatin1(pdvOutraAba), caixa, dia, chave})
                .isValid()) {
            // Part of the coupon went back by hand, so returning it whole would put those items in
            // stock twice; the message points to the Manual tab for the rest.
            if (venda.fluxo == FluxoCancelamento::TvlAutomatico)
                return QStringLiteral("Itens desta venda (caixa %1, dia %2, cupom %3) já foram "
                                      "devolvidos pela aba Manual; devolva os outros por ela. "
                                      "Nada foi cancelado.")
                    .arg(venda.caixa.trimmed(), dataNaTela(venda.data), chave);
            return recusa(nomeOutraAba, chave);
        }
    const QDateTime agora = app.clock().now();
    // ON CONFLICT turns a key that already exists into zero inserted rows instead of an error, so
    // the count tells a new cancellation from a repeated one.
    const int gravadas = db.execCount(
        QStringLiteral("INSERT INTO CUPONS_CANCELADOS (PDV, CAIXA, DATA, CUPOM, OPERADOR, AGORA) "
                       "VALUES (?, COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), ?, ?) "
                       // A blank is a key like any other; NULL would never conflict.
                       "ON CONFLICT DO NOTHING"),
        {QString::fromLatin1(pdv), caixa, dia, cupom, app.state.nome_operador,
         agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    if (gravadas != 1) return recusa(nome, cupom);
    // Marks the coupon as returned in part, which makes the automatic TVL flow refuse it from now
    // on. The second row cancelled from the same coupon finds the mark in place, so a conflict
    // here is normal and its count is not looked at.
    if (venda.fluxo == FluxoCancelamento::TvlManual && !outraAba.isEmpty())
        db.exec(QStringLiteral("INSERT INTO CUPONS_CANCELADOS (PDV, CAIXA, DATA, CUPOM, OPERADOR, "
                               "AGORA) VALUES (?, COALESCE(?, ''), COALESCE(?, ''), ?, ?, ?) "
                               "ON CONFLICT DO NOTHING"),
                {QString::fromLatin1(kTvlParcial), caixa, dia, outraAba.first(),
                 app.state.nome_operador, agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return std::nullopt;
}

namespace {

// CANCCUP: the items the manual tab gave back of a sale, kept with its key so that the
// automatic tab can give back the rest.
void anotarItensDigitados(Database& db, const VendaCancelada& venda,
                          const std::vector<ItemCancelado>& itens) {
    // Runs after the sale's key was claimed, so a sale's items are noted once. The quantities are
    // rounded as restoDaVendaDigitada() rounds its differences.
    for (const ItemCancelado& item : itens)
        db.exec(QStringLiteral("INSERT INTO CUPONS_CANCELADOS_ITENS (PDV, CAIXA, DATA, CUPOM, "
                               "COD_PRODUTO, QUANTIDADE) VALUES ('POLICAIX', ?, ?, ?, ?, ?)"),
                {chaveNumero(venda.caixa), ficha::textoData(venda.data), chaveNumero(venda.cupom),
                 item.cod_produto, arredondarQuantidade(item.quantidade)});
}

// CANCCUP automatic: for a coupon the manual tab gave back in part, *itens less what went back
// by hand, claimed once; false when the manual tab left nothing of it, noted no items (a return
// typed before they were noted) or the rest was given back already.
bool restoDaVendaDigitada(Database& db, const VendaCancelada& venda,
                          std::vector<ItemCancelado>* itens) {
    // Used for both the lookup and the claim below, so the two always speak of the same coupon.
    const QVariantList chave{chaveNumero(venda.caixa), ficha::textoData(venda.data),
                             chaveNumero(venda.cupom)};
    QSqlQuery q = db.query(
        QStringLiteral("SELECT COD_PRODUTO, SUM(QUANTIDADE) FROM CUPONS_CANCELADOS_ITENS WHERE "
                       "PDV = 'POLICAIX' AND CAIXA = ? AND DATA = ? AND CUPOM = ? "
                       "GROUP BY COD_PRODUTO"),
        chave);
    QHash<QString, double> digitado;
    while (proximaLinha(q))
        digitado[q.value(0).toString()] = q.value(1).toDouble();
    // Also the way out when the automatic tab itself returned the coupon before: it notes no
    // items, so a second attempt finds none and is refused.
    if (digitado.isEmpty()) return false;
    std::vector<ItemCancelado> resto;
    for (ItemCancelado item : *itens) {
        // A product the manual tab did not return is added here with 0, and its line goes back in
        // full.
        double& jaDevolvido = digitado[item.cod_produto];
        const double devolve = arredondarQuantidade(item.quantidade - jaDevolvido);
        // What was returned by hand is used up line by line, as a product may be listed more than
        // once. With 3 returned and two lines of 2, the first line gives nothing back and leaves
        // 1, and the second gives back 1.
        jaDevolvido = std::max(0.0, arredondarQuantidade(jaDevolvido - item.quantidade));
        if (devolve <= 0) continue;
        item.quantidade = devolve;
        resto.push_back(item);
    }
    if (resto.empty()) return false;
    // Claimed under a key of its own, as the coupon's "POLICAIX" key is already taken by the
    // manual return. `*itens` is replaced only once this claim succeeds.
    if (db.execCount(QStringLiteral("INSERT INTO CUPONS_CANCELADOS (PDV, CAIXA, DATA, CUPOM) "
                                    "VALUES ('POLICAIX RESTO', ?, ?, ?) ON CONFLICT DO NOTHING"),
                     chave) != 1)
        return false;
    *itens = std::move(resto);
    return true;
}

} // namespace

// The entry point for a whole cancellation. A refusal comes back as a message for the operator,
// while a failed audit is thrown as DbError; both leave before the commit. The transaction must be
// open before registrarCancelamento() is called, as its lookups and its insert rely on the write
// lock.
std::optional<QString> devolverVenda(App& app, const VendaCancelada& venda,
                                     const std::vector<ItemCancelado>& itens) {
    // Declared before the transaction, so it is destroyed after it on every way out.
    AnexoMovimentacao journal(app.mercado(), caminhoMovimentacao(app.paths()));
    Transaction t(app.mercado());
    // A copy, because restoDaVendaDigitada() may cut it down to what the manual tab left.
    std::vector<ItemCancelado> devolver = itens;
    // A sale given back already, here or on another machine, goes back to stock once; what the
    // manual tab left of a coupon goes back once by the automatic tab.
    if (std::optional<QString> recusa = registrarCancelamento(app, venda))
        if (venda.fluxo != FluxoCancelamento::CanccupAutomatico ||
            !restoDaVendaDigitada(app.mercado(), venda, &devolver))
            return recusa;
    // Noted in the same transaction as the key, so a manual return is not committed without the
    // items the automatic tab will subtract.
    if (venda.fluxo == FluxoCancelamento::CanccupManual)
        anotarItensDigitados(app.mercado(), venda, itens);
    QStringList auditoria;
    // The result is not looked at: an item whose product is not in PRODUTOS is passed over and the
    // others still go back.
    for (const ItemCancelado& item : devolver)
        devolverItem(app, journal, venda, item, &auditoria);
    if (const QString texto = textoAuditoriaCancelamento(venda); !texto.isEmpty())
        auditoria << texto;
    // Thrown before the commit, so stock is not given back without its audit texts.
    if (!gravar_auditoria(app, auditoria))
        throw DbError(QStringLiteral("a auditoria não foi gravada"));
    t.commit();
    return std::nullopt;
}

// Without the fallback, QSaveFile refuses to open where it cannot create its temporary file,
// instead of writing straight over the original, where an interrupted write would leave it cut
// short.
SubstituicaoArquivo::SubstituicaoArquivo(const QString& caminho) : arquivo_(caminho) {
    arquivo_.setDirectWriteFallback(false);
}

// Writes the new content to the temporary file; the original stays as it is until confirmar(). The
// error text is read before cancelWriting(), which sets an error of its own.
bool SubstituicaoArquivo::preparar(const QByteArray& conteudo, QString* erro) {
    if (arquivo_.open(QIODevice::WriteOnly) && arquivo_.write(conteudo) == conteudo.size())
        return true;
    if (erro) *erro = arquivo_.errorString();
    arquivo_.cancelWriting();
    return false;
}

// Adds to the content that preparar() wrote, so it must come after it. A failed write is
// remembered by QSaveFile, and a later commit() fails too.
bool SubstituicaoArquivo::acrescentar(const QByteArray& bytes, QString* erro) {
    if (arquivo_.write(bytes) == bytes.size()) return true;
    if (erro) *erro = arquivo_.errorString();
    return false;
}

// Confirms only if the file on disk still begins with `lido`, the bytes the new content was made
// from. What another program appended meanwhile is carried over: with 100 bytes read and 130 there
// now, the last 30 go to the end of the new file. `acrescimo` receives them even if the
// confirmation then fails.
bool SubstituicaoArquivo::confirmarRelendo(const QByteArray& lido, QString* erro,
                                           QByteArray* acrescimo) {
    QFile atual(arquivo_.fileName());
    if (!atual.open(QIODevice::ReadOnly)) {
        if (erro) *erro = atual.errorString();
        arquivo_.cancelWriting();
        return false;
    }
    const QByteArray agora = atual.readAll();
    // Closed before the swap, as Windows may refuse to replace a file that is still open.
    atual.close();
    // A file that became shorter fails this test too, as it can no longer begin with all of
    // `lido`.
    if (!agora.startsWith(lido)) {
        if (erro) *erro = QStringLiteral("o arquivo foi alterado por outro programa");
        arquivo_.cancelWriting();
        return false;
    }
    const QByteArray novos = agora.mid(lido.size());
    if (acrescimo) *acrescimo = novos;
    return acrescentar(novos, erro) && confirmar(erro);
}

// commit() puts the temporary file in the original's place; when it fails, the original keeps its
// old content.
bool SubstituicaoArquivo::confirmar(QString* erro) {
    if (arquivo_.commit()) return true;
    if (erro) *erro = arquivo_.errorString();
    return false;
}

} // namespace kv
