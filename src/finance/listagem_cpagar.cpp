/*
 * Searches the payables of a period, turns them into grid cells, totals and a text printout, and
 * deletes one payable together with its audit entry. novapesquisa runs the listing and the
 * forecast after it, both filtered through condicoes, and keeps each listed row twice: as stored
 * values and as screen text. The stored values later go to excluirContaPagar, whose DELETE
 * compares them again, so that a payable changed in the meantime is not removed. The totals and
 * the printout work on texts they are given and never read the database.
 */
#include "finance/listagem_cpagar.h"

#include "common/periodo.h"
#include "finance/conflito_financeiro.h"
#include "finance/pagina_texto.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>
#include <exception>

namespace kv {

namespace {

// lidoCpagar reads these columns by position, so a change in their order has to be made there as
// well. The blank at the end lets a WHERE follow directly.
const QString kSelectCpagar =
    QStringLiteral("SELECT DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                   "DATAPAGAMENTO, VALORPAGO, BAIXA, CHAVEPRIMARIA FROM CPAGAR ");
const QString kCozinha = QStringLiteral("USO COZINHA");

// A blank account and the caption for all accounts mean the same: no condition on the account.
bool todasAsContasCpagar(const FiltroCpagar& f) {
    const QString c = f.conta.trimmed();
    return c.isEmpty() || c == QLatin1String(kTodasContas);
}

// The conditions after the period's: the account (by containment for the listing, by equality
// for the forecast) and the description; both blind to case, as the old engine compared texts.
void condicoes(const FiltroCpagar& f, bool contaExata, QString& sql, QVariantList& params) {
    // Each piece opens with AND, so the text passed in must already end in a condition. The values
    // join params in the order their placeholders join the text, which is what binds them
    // correctly.
    if (!todasAsContasCpagar(f)) {
        if (contaExata) {
            sql += QStringLiteral(" AND ") +
                   condicaoIgual(QStringLiteral("DOCUMENTO"), f.conta, params);
        } else {
            sql += QStringLiteral(" AND ") +
                   condicaoTexto(QStringLiteral("DOCUMENTO"), f.conta, false, params);
        }
    }
    const QString descricao = f.descricao.trimmed();
    if (!descricao.isEmpty()) {
        sql += QStringLiteral(" AND ") +
               condicaoTexto(QStringLiteral("DESCRICAO"), descricao, false, params);
    }
}

// ISO text sorts in date order, so the queries can compare due dates as plain strings.
QString isoCpagar(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// Keeps the first ten characters, dropping a time: "2024-03-05 00:00:00" gives 5 March. Unreadable
// text gives an invalid date.
QDate deIsoCpagar(const QString& texto) {
    return QDate::fromString(texto.left(10), Qt::ISODate);
}

// Sorts the dated rows and takes one from the chosen end. No row, or a date that can't be read,
// gives nothing. A filter passed in has to begin with AND, since it is added after the first
// condition.
std::optional<QDate> vencimentoNaPonta(Database& db, const QString& filtro,
                                       const QVariantList& params, bool ultimo) {
    // "> ''" leaves out rows without a date; NULLs sort at different ends on the two engines.
    const QVariant v =
        db.scalar(QStringLiteral("SELECT DATAVENCIMENTO FROM CPAGAR WHERE "
                                 "DATAVENCIMENTO > ''") +
                      filtro + QStringLiteral(" ORDER BY DATAVENCIMENTO") +
                      (ultimo ? QStringLiteral(" DESC") : QString()) + QStringLiteral(" LIMIT 1"),
                  params);
    const QDate d = deIsoCpagar(v.toString());
    if (!d.isValid()) return std::nullopt;
    return d;
}

Money numero(const QString& celula) {
    return Money::readNumber(celula.trimmed());
}

} // namespace

std::optional<QDate> primeiroVencimento(Database& db) {
    return vencimentoNaPonta(db, {}, {}, false);
}

std::optional<QDate> ultimoVencimento(Database& db) {
    return vencimentoNaPonta(db, {}, {}, true);
}

namespace {

// A row of kSelectCpagar.
CpagarLido lidoCpagar(const QSqlQuery& q) {
    CpagarLido l;
    l.vencimento = q.value(0).toString();
    l.descricao = q.value(1).toString();
    l.documento = q.value(2).toString();
    l.valor = Money::fromDb(q.value(3));
    l.pagamento = q.value(4).toString();
    l.valor_pago = Money::fromDb(q.value(5));
    l.baixa = q.value(6).toLongLong();
    l.chave = q.value(7).toLongLong();
    return l;
}

} // namespace

// Builds the twelve cells of a grid row. The key stands in the eighth and again in the twelfth,
// with three empty cells between them, and any baixa other than 0 shows as "X".
QStringList celulasCpagar(const CpagarLido& l) {
    const QString chave = QString::number(l.chave);
    return {dataNaTela(l.vencimento),
            l.descricao,
            l.documento,
            l.valor.toStringOrBlank(),
            dataNaTela(l.pagamento),
            l.valor_pago.toStringOrBlank(),
            l.baixa != 0 ? QStringLiteral("X") : QString(),
            chave,
            QString(),
            QString(),
            QString(),
            chave};
}

// Gives nothing when the key no longer exists, for instance after a deletion on another machine.
std::optional<CpagarLido> lerContaPagar(Database& db, qint64 chave) {
    QSqlQuery q = db.query(kSelectCpagar + QStringLiteral("WHERE CHAVEPRIMARIA = ?"), {chave});
    if (!proximaLinha(q)) return std::nullopt;
    return lidoCpagar(q);
}

std::optional<QStringList> linhaContaPagar(Database& db, qint64 chave) {
    const std::optional<CpagarLido> l = lerContaPagar(db, chave);
    if (!l) return std::nullopt;
    return celulasCpagar(*l);
}

PesquisaCpagar novapesquisa(Database& db, const FiltroCpagar& filtro) {
    PesquisaCpagar r;
    // Without both dates there is no period: the empty result goes back and no query runs.
    if (!filtro.de.isValid() || !filtro.ate.isValid()) return r;

    QString sql =
        kSelectCpagar + QStringLiteral("WHERE DATAVENCIMENTO >= ? AND DATAVENCIMENTO <= ?");
    QVariantList params{isoCpagar(filtro.de), isoCpagar(filtro.ate)};
    condicoes(filtro, false, sql, params);
    // The key settles ties, so payables due on the same day keep the same order from one search to
    // the next.
    sql += QStringLiteral(" ORDER BY DATAVENCIMENTO, CHAVEPRIMARIA");
    {
        // The braces end this query before the next statement runs.
        QSqlQuery q = db.stream(sql, params);
        while (proximaLinha(q)) {
            // The match is sensitive to case and skips the row for both lists. The forecast sums
            // further down have no such test.
            if (q.value(2).toString().contains(kCozinha)) continue;
            // Both lists grow together, so one index means the same payable in either.
            r.lidas.push_back(lidoCpagar(q));
            r.linhas.push_back(celulasCpagar(r.lidas.back()));
        }
    }

    // The seven days after the period in one range, summed by day here.
    const QDate primeiro = filtro.ate.addDays(1);
    // The days are filled in before the sums, so a day without payables still has its date and a
    // zero total. A period ending on 10 March gives 11 to 17 March.
    for (int i = 0; i < 7; ++i)
        r.dias[size_t(i)].dia = primeiro.addDays(i);
    QString dias = QStringLiteral("SELECT DATAVENCIMENTO, VALOR FROM CPAGAR WHERE "
                                  "DATAVENCIMENTO >= ? AND DATAVENCIMENTO <= ?");
    QVariantList paramsDias{isoCpagar(primeiro), isoCpagar(primeiro.addDays(6))};
    condicoes(filtro, true, dias, paramsDias);
    {
        QSqlQuery q = db.stream(dias, paramsDias);
        while (proximaLinha(q)) {
            // The distance from the first day is the index: with 11 March first, a payable due on
            // the 13th adds to dias[2]. The range test guards the seven-element array.
            const qint64 i = primeiro.daysTo(deIsoCpagar(q.value(0).toString()));
            if (i >= 0 && i < 7) r.dias[size_t(i)].total += Money::fromDb(q.value(1));
        }
    }

    // After the period, up to the latest due date the description filter lets through.
    r.inicioFuturo = primeiro;
    QString semConta;
    QVariantList paramsFim;
    // A filter with the description alone: the account does not limit this last date, though it
    // does limit the sum that follows.
    FiltroCpagar soDescricao;
    soDescricao.descricao = filtro.descricao;
    condicoes(soDescricao, true, semConta, paramsFim);
    if (const auto fim = vencimentoNaPonta(db, semConta, paramsFim, true)) r.fimFuturo = *fim;
    // There is no upper limit, so the seven days above are part of this sum too. SUM over no rows
    // is NULL, which COALESCE turns into 0.
    QString futuro = QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM CPAGAR WHERE "
                                    "DATAVENCIMENTO >= ?");
    QVariantList paramsFuturo{isoCpagar(primeiro)};
    condicoes(filtro, true, futuro, paramsFuturo);
    r.futuro = Money::fromDb(db.scalar(futuro, paramsFuturo));
    return r;
}

// primeira and ultima are grid rows counted from 1, both included. With an open row of 100 and a
// marked row of 50 paid with 45, both selected, geral and selecionado are 145, pago is 45 and
// a_pagar is 100: what remains is the open rows of the selection.
TotaisCpagar calcularTotais(const std::vector<ValoresLinhaCpagar>& linhas, int primeira,
                            int ultima) {
    TotaisCpagar t;
    Money pago;
    for (int r = 1; r <= int(linhas.size()); ++r) {
        const ValoresLinhaCpagar& l = linhas[size_t(r) - 1];
        const bool marcada = !l.ok.trimmed().isEmpty();
        // A marked row counts with what was paid, not with its original value.
        const Money valor = marcada ? numero(l.valor_pago) : numero(l.valor);
        t.geral += valor;
        // Rows outside the selection have already entered the general total and stop here.
        if (r < primeira || r > ultima) continue;
        t.selecionado += valor;
        if (marcada) pago += numero(l.valor_pago);
    }
    t.a_pagar = t.selecionado - pago;
    return t;
}

QString totalNoPainel(Money valor) {
    // Padded on the left to 17 characters; a longer figure is not cut.
    return valor.toString().rightJustified(17);
}

// Removes the payable only if it still holds the values in lido, and records the deletion in the
// same transaction. The result tells a payable that was changed apart from one that is already
// gone, each with its own message.
ResultadoExclusao excluirContaPagar(App& app, const CpagarLido& lido, const QString& descricao) {
    if (!podeGravarFicha(app.state)) return {false, QStringLiteral("operador sem permissão")};
    try {
        Database& db = app.mercado();
        Transaction t(db);
        // The key is bound first and the values read follow, in the order kComoLidoCpagar expects
        // them. A count of 0 means that no row matches all of them any more.
        if (db.execCount(QStringLiteral("DELETE FROM CPAGAR WHERE CHAVEPRIMARIA = ?") +
                             kComoLidoCpagar,
                         QVariantList{lido.chave} + valoresLidosCpagar(lido)) == 0) {
            // Changed since the read (or its key given to another payable), or deleted meanwhile
            // on another machine (or paid in full there): nothing to record.
            if (db.scalar(QStringLiteral("SELECT 1 FROM CPAGAR WHERE CHAVEPRIMARIA = ?"),
                          {lido.chave})
                    .isValid())
                return {false, mensagemOutraMaquina(), false, true};
            return {false, financeiro::mensagemContaPagarExcluida(), true};
        }
        if (!gravar_auditoria(app, QStringLiteral("Exclusão da Conta a Pagar ") + descricao))
            return {false, QStringLiteral("o registro de auditoria não foi gravado")};
        // Reached only with the row deleted and the audit written; the returns above leave the
        // transaction uncommitted.
        t.commit();
        return {true, {}};
    } catch (const DbError& e) {
        return {false, e.message()};
    } catch (const std::exception& e) {
        return {false, QString::fromLocal8Bit(e.what())};
    }
}

// Takes supplier and invoice number out of a description: "Forn. ABC Ref. NF 1234" gives "ABC" and
// "1234". Without "Forn. " there is no result. The length of the name is held at 0 or more because
// "Ref." may follow at once, and a length of -1 would make mid return the whole rest of the text.
std::optional<NotaParaVer> notaDaDescricao(const QString& descricao) {
    static const QString forn = QStringLiteral("Forn. ");
    const qsizetype i = descricao.indexOf(forn);
    if (i < 0) return std::nullopt;
    const qsizetype inicio = i + forn.size();
    const qsizetype ref = descricao.indexOf(QStringLiteral("Ref."), inicio);
    NotaParaVer nota;
    // With no reference, all that follows is the name and the number stays empty.
    if (ref < 0) {
        nota.nome = descricao.mid(inicio).trimmed();
        return nota;
    }
    // The name ends at the blank before "Ref."; the number follows "Ref. NF ".
    nota.nome = descricao.mid(inicio, qMax<qsizetype>(0, ref - 1 - inicio));
    nota.numero = descricao.mid(ref + 8).trimmed();
    return nota;
}

namespace {

constexpr int kLinhasPorPaginaCpagar = 36;

void cabecalhoCpagar(PaginaTexto& p, const ImpressaoCpagar& d, int pagina) {
    p.titulos(d.loja, d.titulo);
    p.linha(QStringLiteral("Período de ") + d.de + QStringLiteral(" até ") + d.ate +
            (d.bloco ? QStringLiteral(" (Apenas os ítens selecionados)") : QString()));
    p.linha(QStringLiteral("Documentos listados : ") + d.contas);
    // The titles must keep the widths impressaoCpagar pads its cells to: 10, 50, 20, 10, 10 and
    // 10.
    p.titulosColunas(d.hoje, pagina, linhaRegua(),
                     QStringLiteral("|Vencimento|Descricao                                         "
                                    "|Documento           |Valor     |Pago em   |Valor Pago|"));
}

void totais(PaginaTexto& p, const ImpressaoCpagar& d) {
    p.linha(linhaRegua());
    p.linha(QStringLiteral("Total Geral R$...") + d.total_geral +
                QStringLiteral("   Total Selecionado R$...") + d.total_selecionado,
            23);
    // Bold stays on from the amount to pay down to the last of the days, and is switched off at
    // the end so that it does not spill over.
    p.negrito(true);
    p.linha(QStringLiteral("-----------------------------------------------------------------> "
                           "Total a Pagar R$...") +
            alinharDireita(d.total_a_pagar.trimmed(), 11));
    p.linha(linhaRegua());
    p.linha(QStringLiteral("------------------------------------------------------------> "
                           "Lançamentos futuros para:") +
            d.fim_futuro);
    p.linha(QStringLiteral("-------------------------------------------------------------> "
                           "Total R$................ ") +
            d.total_futuro);
    p.linha(linhaRegua());
    for (const auto& [legenda, valor] : d.dias) {
        // A day with a blank value gets no line.
        if (valor.trimmed().isEmpty()) continue;
        p.linha(QStringLiteral("------------------------------------------------------------------"
                               ">") +
                QStringLiteral(" para ") + alinharEsquerda(legenda.right(10), 10) +
                QStringLiteral(" ---> ") + alinharDireita(valor.trimmed(), 8));
    }
    p.negrito(false);
}

} // namespace

std::vector<TrabalhoTexto> impressaoCpagar(const ImpressaoCpagar& d) {
    // One page object is shared by both lambdas and the closing lines, so what is written after
    // paginarLinhas continues below the last row.
    PaginaTexto p;
    // A block prints a job a page; the whole list turns its pages in one job.
    std::vector<TrabalhoTexto> trabalhos = paginarLinhas(
        p, d.linhas.size(), kLinhasPorPaginaCpagar, d.bloco, linhaRegua(),
        [&](qsizetype i) {
            const QStringList& l = d.linhas.at(i);
            p.linha(QLatin1Char('|') + alinharDireita(celulaImpressa(l, 1), 10) + QLatin1Char('|') +
                    alinharEsquerda(celulaImpressa(l, 2), 50) + QLatin1Char('|') +
                    alinharEsquerda(celulaImpressa(l, 3), 20) + QLatin1Char('|') +
                    alinharDireita(celulaImpressa(l, 4), 10) + QLatin1Char('|') +
                    alinharDireita(celulaImpressa(l, 5), 10) + QLatin1Char('|') +
                    alinharDireita(celulaImpressa(l, 6), 10) + QLatin1Char('|'));
        },
        [&](int pagina) { cabecalhoCpagar(p, d, pagina); });
    // A block of selected rows ends without totals.
    if (!d.bloco) totais(p, d);
    p.linha(linhaRegua());
    // The page still open becomes the last job, after those paginarLinhas returned.
    trabalhos.push_back(p.fim());
    return trabalhos;
}

} // namespace kv
