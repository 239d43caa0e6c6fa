/*
 * Searches, changes, exchanges and purges the cheques held in FORMAS_DE_PAGAMENTO, and lists and
 * edits those of the CHEQUES table. The functions that write to the database first ask
 * podeGravarFicha(), then work in one transaction that is committed only after gravar_auditoria()
 * has accepted its text. An edit brings back what was read earlier, and goes ahead only while the
 * stored row still agrees with it. The purge takes two steps: chequesAPurgar() collects ids, total
 * and cutoff day for confirmation, and APAGARCHEQUES() deletes from that set alone.
 */
#include "finance/cheques_recebidos.h"

#include "common/conflito.h"
#include "common/periodo.h"
#include "finance/lancamento.h"
#include "platform/db.h"
#include "platform/files.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace kv::cheques {

namespace {

const QString kIso = QStringLiteral("yyyy-MM-dd");
const QString kTela = QStringLiteral("dd/MM/yyyy");

// A stored ISO day as the grids show it; a text that is not one stays as it is.
QString paraTela(const QVariant& v) {
    const QString texto = v.toString();
    return dataNaTela(texto, texto);
}

// A typed day as stored; empty when the text is not a date.
QString paraIso(const QString& digitada) {
    const QDate d = QDate::fromString(converter_data(digitada.trimmed()), kTela);
    return d.isValid() ? d.toString(kIso) : QString();
}

// A blank number is stored as NULL and not as 0, and numeroOuVazio() shows that NULL as blank
// again.
QVariant inteiroOuNulo(const QString& texto) {
    if (texto.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::LongLong));
    return QVariant(qlonglong(valorInteiro(texto)));
}

QString numeroOuVazio(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The columns that show a cheque in the search grid, in the order chequeComoLido() takes them.
const QString kChequeMostrado = QStringLiteral(
    "data_entrada, DATA_VENCIMENTO, VALOR, NUM_BANCO, CONTA_CORRENTE_DV, AGENCIA_DV, NUM_CHEQUE");

// Whether the row, read from kChequeMostrado onwards at `i`, is the cheque the grid showed.
bool chequeComoLido(const QVariantList& linha, qsizetype i, const SituacaoLida& lida) {
    // Shown texts are compared, not raw values, so each cell must be formatted here just as
    // pesquisar() formats it. A change of date format or decimals on one side alone would make
    // unchanged cheques look altered.
    return paraTela(linha.value(i)) == lida.entrada &&
           paraTela(linha.value(i + 1)) == lida.vencimento &&
           Money::fromDb(linha.value(i + 2)).toString(2) == lida.valor &&
           numeroOuVazio(linha.value(i + 3)) == lida.banco &&
           linha.value(i + 4).toString() == lida.conta &&
           linha.value(i + 5).toString() == lida.agencia &&
           linha.value(i + 6).toString() == lida.numero;
}

} // namespace

SituacaoLida situacaoLida(const QStringList& c) {
    // The numbers are cell places in a row of pesquisar(): 3 is SITUACAO, 15 is OBS, 0 to 2 are
    // entry date, due date and value, and 5 to 8 are bank, account, agency and cheque number.
    // Moving a column there means changing them here.
    return {c.value(3), c.value(15), c.value(0), c.value(1), c.value(2),
            c.value(5), c.value(6),  c.value(7), c.value(8)};
}

const QStringList& situacoes() {
    // These texts are themselves the stored states, so rewording one would cut it off from the
    // rows already saved. "AGUARDANDO" is also written out in the purge and in the exchange.
    static const QStringList itens{
        QString(7, QLatin1Char(' ')), QStringLiteral("AGUARDANDO"), QStringLiteral("DEV.1ªVEZ"),
        QStringLiteral("DEV.2ªVEZ"),  QStringLiteral("SUSTADO"),    QStringLiteral("CANCELADO"),
        QStringLiteral("TROC/DINH"),  QStringLiteral("PAG.A 3º"),   QStringLiteral("COBR.JUD."),
    };
    return itens;
}

QString arquivoPurga(const App& app) {
    return resolveCaseInsensitive(app.paths().driveCRoot() + QStringLiteral("/APAGACH.DAD"));
}

std::optional<ConfiguracaoPurga> lerConfiguracaoPurga(const App& app, QString* erro) {
    const QString arquivo = arquivoPurga(app);
    // A missing file is first made with 400 days and the automatic purge on, then read back like
    // any other, so both cases take the same path. If it cannot be made, the writer's reason is
    // left in *erro.
    if (!QFileInfo::exists(arquivo) &&
        !gravarConfiguracaoPurga(app, {QStringLiteral("400"), true}, erro))
        return std::nullopt;
    bool ok = false;
    const QStringList linhas = readTextFile(arquivo, &ok);
    if (!ok) {
        if (erro) *erro = QStringLiteral("não foi possível ler ") + arquivo;
        return std::nullopt;
    }
    // The days stay as the text found in the file; diasDaPurga() decides later whether they can be
    // used. The automatic purge is on only when the second line reads as 1.
    return ConfiguracaoPurga{linhas.value(0), valorInteiro(linhas.value(1)) == 1};
}

bool gravarConfiguracaoPurga(const App& app, const ConfiguracaoPurga& c, QString* erro) {
    // The result is not tested, since without the folder the write below fails and reports it.
    QDir().mkpath(app.paths().driveCRoot());
    return writeTextFile(arquivoPurga(app),
                         {c.dias, c.automatica ? QStringLiteral("1") : QStringLiteral("0")}, erro);
}

std::optional<int> diasDaPurga(const QString& texto) {
    bool ok = false;
    const int dias = texto.trimmed().toInt(&ok);
    // Zero or a negative count is refused because it would move the cutoff to today or into the
    // future. Text such as "30x" and numbers too large for an int fail in toInt().
    if (!ok || dias < 1) return std::nullopt;
    return dias;
}

PurgaCheques chequesAPurgar(App& app, const QString& dias) {
    PurgaCheques p;
    const std::optional<int> n = diasDaPurga(dias);
    // Unusable days give an empty set, which APAGARCHEQUES() answers with 0.
    if (!n) return p;
    // With today at 10/03/2026 and 30 days, the cutoff is 2026-02-08, and a waiting cheque due on
    // that very day is included. ISO text lets the query compare days as strings.
    p.corte = app.clock().today().addDays(-*n).toString(kIso);
    // A cheque without a due date is not "days back": it stays.
    QSqlQuery q = app.mercado().query(
        QStringLiteral("SELECT ID, VALOR FROM FORMAS_DE_PAGAMENTO WHERE SITUACAO = ? "
                       "AND DATA_VENCIMENTO <= ? AND DATA_VENCIMENTO <> '' ORDER BY ID"),
        {QStringLiteral("AGUARDANDO"), p.corte});
    while (proximaLinha(q)) {
        p.ids.push_back(q.value(0).toLongLong());
        p.total += Money::fromDb(q.value(1));
    }
    return p;
}

// Returns how many cheques were really deleted, which can be fewer than were confirmed. A DbError
// goes on to the caller, unlike in the editing functions below, which turn it into a result.
int APAGARCHEQUES(App& app, const PurgaCheques& confirmada) {
    if (confirmada.ids.empty() || !podeGravarFicha(app.state)) return 0;
    Database& db = app.mercado();
    QSqlQuery ler = db.prepare(QStringLiteral(
        "SELECT NUM_BANCO, NUM_CHEQUE, CONTA_CORRENTE_DV, matricula, DATA_VENCIMENTO, VALOR "
        "FROM FORMAS_DE_PAGAMENTO WHERE ID = ?"));
    // Repeats the selection of chequesAPurgar() with the confirmed cutoff, not one worked out
    // anew, so the day changing between confirmation and deletion does not widen the purge.
    QSqlQuery apagar = db.prepare(
        QStringLiteral("DELETE FROM FORMAS_DE_PAGAMENTO WHERE ID = ? AND SITUACAO = ? AND "
                       "DATA_VENCIMENTO <= ? AND DATA_VENCIMENTO <> ''"));
    Transaction t(db);
    QStringList auditorias;
    for (const qint64 id : confirmada.ids) {
        ler.bindValue(0, id);
        runPrepared(ler);
        // A cheque already gone is passed over and the others still go.
        if (!proximaLinha(ler)) continue;
        // The audit text is put together before the DELETE, while the row can still be read.
        const QString texto =
            QStringLiteral("APAGOU CHEQUE AGUARDANDO BC:") + numeroOuVazio(ler.value(0)) +
            QStringLiteral(" CH:") + ler.value(1).toString() + QStringLiteral(" CC:") +
            ler.value(2).toString() + QStringLiteral(" M.") + numeroOuVazio(ler.value(3)) +
            QStringLiteral(" V:") + paraTela(ler.value(4)) + QLatin1Char(' ') +
            Money::fromDb(ler.value(5)).toString(2);
        // Ends this read so that the prepared query can be bound to the next id.
        ler.finish();
        apagar.bindValue(0, id);
        apagar.bindValue(1, QStringLiteral("AGUARDANDO"));
        apagar.bindValue(2, confirmada.corte);
        runPrepared(apagar);
        // Another machine may have changed it since the confirmation: then it stays.
        if (apagar.numRowsAffected() == 1) auditorias << texto;
    }
    // The audit routine tells the operator why it failed; nothing is deleted unaudited.
    if (auditorias.isEmpty() || !gravar_auditoria(app, auditorias)) return 0;
    t.commit();
    return int(auditorias.size());
}

// Search, exchange and edit all read amounts through this one function, so a typed value means the
// same in each.
NumeroDigitado lerValorCheque(const QString& texto) {
    return valorLancamento(texto, QStringLiteral("Valor"));
}

std::vector<QStringList> pesquisar(Database& db, const Criterios& c) {
    QStringList condicoes;
    QVariantList valores;
    // Adds the condition and its value together, which keeps the placeholders and the bound values
    // in the same order.
    auto condicao = [&](const char* sql, const QVariant& valor) {
        condicoes << QString::fromLatin1(sql);
        valores << valor;
    };
    const QString vencimento = paraIso(c.vencimento);
    if (!vencimento.isEmpty()) condicao("DATA_VENCIMENTO = ?", vencimento);
    const NumeroDigitado valor = lerValorCheque(c.valor);
    // An unreadable amount ends the search with no rows; dropping the condition instead would show
    // cheques the operator did not ask for.
    if (!valor.ok()) return {};
    // Zero counts as "no amount given" and adds no condition.
    if (!valor.dinheiro.isZero()) condicao("VALOR = ?", valor.dinheiro.toDb());
    if (!c.banco.trimmed().isEmpty()) condicao("NUM_BANCO = ?", qlonglong(valorInteiro(c.banco)));
    if (!c.conta.trimmed().isEmpty()) condicao("CONTA_CORRENTE_DV = ?", c.conta.trimmed());
    if (!c.agencia.trimmed().isEmpty()) condicao("AGENCIA_DV = ?", c.agencia.trimmed());
    if (!c.numero.trimmed().isEmpty()) condicao("NUM_CHEQUE = ?", c.numero.trimmed());
    // The blank first item of situacoes() trims to nothing and so filters nothing; another state
    // is compared exactly as given.
    if (!c.situacao.trimmed().isEmpty()) condicao("SITUACAO = ?", c.situacao);
    const QString operador = c.operador.trimmed();
    std::vector<QStringList> linhas;
    // With no criterion at all the answer is empty, not the whole table.
    if (condicoes.isEmpty() && operador.isEmpty()) return linhas;

    // The customer's name by the index on RGALUNO, one look-up per cheque inside the query.
    QString sql = QStringLiteral(
        "SELECT data_entrada, DATA_VENCIMENTO, VALOR, SITUACAO, MODALIDADE, NUM_BANCO, "
        "CONTA_CORRENTE_DV, AGENCIA_DV, NUM_CHEQUE, NOME_CORRENTISTA, TERCEIROS, TELEFONE, "
        "OPERADOR, matricula, (SELECT MIN(ADM.ALUNO) FROM ADM "
        "WHERE ADM.RGALUNO = FORMAS_DE_PAGAMENTO.matricula), OBS, ID FROM FORMAS_DE_PAGAMENTO");
    // When only the operator is given there is no WHERE: the whole table is read and the loop
    // below does the filtering.
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ID");
    QSqlQuery q = db.query(sql, valores);
    while (proximaLinha(q)) {
        // The operator is matched here, so that letter case counts alike on both engines, accents
        // included.
        const QString quem = q.value(12).toString();
        if (!operador.isEmpty() && !quem.contains(operador, Qt::CaseInsensitive)) continue;
        // The cells follow the SELECT, and their places are a contract with situacaoLida(). The ID
        // comes last, in cell 16. The MIN in the sub-query keeps one row per cheque even if
        // several customers share the number, and gives a blank name when there is none.
        linhas.push_back({
            paraTela(q.value(0)),
            paraTela(q.value(1)),
            Money::fromDb(q.value(2)).toString(2),
            q.value(3).toString(),
            q.value(4).toString(),
            numeroOuVazio(q.value(5)),
            q.value(6).toString(),
            q.value(7).toString(),
            q.value(8).toString(),
            q.value(9).toString(),
            q.value(10).toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0"),
            q.value(11).toString(),
            quem,
            numeroOuVazio(q.value(13)),
            q.value(14).toString(),
            q.value(15).toString(),
            QString::number(q.value(16).toLongLong()),
        });
    }
    return linhas;
}

std::optional<Cmc7> lerCmc7(const QString& texto) {
    const QString t = texto.trimmed();
    // The places below count from 0 within exactly 34 characters, so a longer or shorter reading
    // would shift every piece. The length is the one test made here.
    if (t.size() != 34) return std::nullopt;
    // The pieces are characters 1-3, 4-7, 25-30 and 13-18. The third lies further along the line
    // than the fourth, so they do not follow the order of the line.
    return Cmc7{t.mid(1, 3), t.mid(4, 4), t.mid(25, 6), t.mid(13, 6)};
}

ResultadoSituacao gravarSituacao(App& app, qint64 id, const SituacaoLida& lida,
                                 const QString& situacao, const QString& obs) {
    if (!podeGravarFicha(app.state)) return {Desfecho::SemDireito, {}};
    Database& db = app.mercado();
    try {
        Transaction t(db);
        // matricula is put in front for the audit text, which is why the shown columns are
        // compared from place 1 onwards.
        const QVariantList linha = db.linha(QStringLiteral("SELECT matricula, ") + kChequeMostrado +
                                                QStringLiteral(" FROM FORMAS_DE_PAGAMENTO WHERE "
                                                               "ID = ?"),
                                            {id});
        if (linha.isEmpty()) return {Desfecho::Falhou, QStringLiteral("cheque não encontrado")};
        // Read inside the transaction, which holds the other writers off until it ends.
        if (!chequeComoLido(linha, 1, lida)) return {Desfecho::Alterado, mensagemOutraMaquina()};
        // Only what changed is written (a NULL observation left as it was stays NULL); the
        // cheque must still be as read either way.
        const auto naoNulo = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
        QStringList atribuicoes;
        QVariantList valores;
        if (situacao != lida.situacao) {
            atribuicoes << QStringLiteral("SITUACAO = ?");
            valores << situacao;
        }
        if (naoNulo(obs) != naoNulo(lida.obs)) {
            atribuicoes << QStringLiteral("OBS = ?");
            valores << naoNulo(obs);
        }
        const QString comoLida =
            QStringLiteral("ID = ? AND COALESCE(SITUACAO, '') = ? AND COALESCE(OBS, '') = ?");
        // These follow the values of the SET part because the WHERE placeholders come last. A null
        // QString would be bound as NULL, and a comparison with NULL is never true, so an
        // unchanged cheque would be reported as altered without naoNulo().
        valores << id << naoNulo(lida.situacao) << naoNulo(lida.obs);
        // With nothing to change there is no valid UPDATE to build, so a count under the same
        // condition stands in for the rows touched. Either way 0 means that state or observation
        // is no longer as read. The audit line is written in both cases.
        const qint64 tocadas =
            atribuicoes.isEmpty()
                ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMAS_DE_PAGAMENTO WHERE ") +
                                comoLida,
                            valores)
                      .toLongLong()
                : db.execCount(QStringLiteral("UPDATE FORMAS_DE_PAGAMENTO SET %1 WHERE %2")
                                   .arg(atribuicoes.join(QStringLiteral(", ")), comoLida),
                               valores);
        if (tocadas == 0) return {Desfecho::Alterado, mensagemOutraMaquina()};
        // The audit routine tells the operator why it failed; the change is not kept unaudited.
        if (!gravar_auditoria(app, QStringLiteral("Mudou situacao cheque para ") +
                                       situacao.trimmed() + QStringLiteral(" MATR.") +
                                       numeroOuVazio(linha.at(0))))
            return {Desfecho::Nada, {}};
        t.commit();
    } catch (const DbError& e) {
        return {Desfecho::Falhou, e.message()};
    }
    return {Desfecho::Gravado, {}};
}

// Replaces one cheque by the given ones in a single transaction: compare the old row, insert the
// new ones, delete the old one, audit. gravados above zero goes back to the caller only when all
// of it was committed.
ResultadoTroca trocarCheque(App& app, qint64 id, const SituacaoLida& lida,
                            const std::vector<ChequeSubstituto>& novos) {
    ResultadoTroca r;
    if (!podeGravarFicha(app.state)) {
        r.desfecho = Desfecho::SemDireito;
        return r;
    }
    Database& db = app.mercado();
    try {
        Transaction t(db);
        // Places 0 to 7 serve the audit text and the state check; the seven shown columns start at
        // place 8. COALESCE makes a NULL state or observation equal to the blank one the grid gave
        // back.
        QSqlQuery velho = db.query(
            QStringLiteral("SELECT data_entrada, VALOR, NUM_CHEQUE, CONTA_CORRENTE_DV, NUM_BANCO, "
                           "matricula, COALESCE(SITUACAO, ''), COALESCE(OBS, ''), ") +
                kChequeMostrado + QStringLiteral(" FROM FORMAS_DE_PAGAMENTO WHERE ID = ?"),
            {id});
        if (!proximaLinha(velho)) {
            r.desfecho = Desfecho::Falhou;
            r.erro = QStringLiteral("cheque não encontrado");
            return r;
        }
        // Read inside the transaction, which holds the other writers off until it ends.
        QVariantList mostrado;
        for (int i = 8; i < 15; ++i)
            mostrado << velho.value(i);
        if (velho.value(6).toString() != lida.situacao || velho.value(7).toString() != lida.obs ||
            !chequeComoLido(mostrado, 0, lida)) {
            r.desfecho = Desfecho::Alterado;
            r.erro = mensagemOutraMaquina();
            return r;
        }
        // Kept as a QVariant so that a cheque without a customer passes NULL, and not 0, to its
        // replacements.
        const QVariant matricula = velho.value(5);
        const QString m = numeroOuVazio(matricula);
        const QString antigo =
            QStringLiteral("BC:") + numeroOuVazio(velho.value(4)) + QStringLiteral(" CH:") +
            velho.value(2).toString() + QStringLiteral(" CC:") + velho.value(3).toString() +
            QStringLiteral(" M.") + m + QStringLiteral(" V:") + paraTela(velho.value(0)) +
            QLatin1Char(' ') + Money::fromDb(velho.value(1)).toString(2) + QLatin1Char(' ');
        // The old row's values are all copied by now; velho must not be read after this.
        velho.finish();

        const QString hoje = app.clock().today().toString(kIso);
        QStringList auditorias;
        for (const ChequeSubstituto& n : novos) {
            const NumeroDigitado lido = lerValorCheque(n.valor);
            const Money valor = lido.dinheiro;
            // The first amount that is unreadable or not above zero ends the list, and later
            // entries are not looked at: with 100, 0 and 50, one cheque is inserted.
            if (!lido.ok() || valor <= Money()) break;
            const QString vencimento = paraIso(n.vencimento);
            if (vencimento.isEmpty()) {
                // Tells the caller that a due date was the reason, as distinct from there being no
                // amount at all.
                r.faltouData = true;
                break;
            }
            // Only the customer comes from the old cheque. State, entry date and operator start
            // afresh: waiting, today, and whoever is making the exchange.
            db.exec(QStringLiteral(
                        "INSERT INTO FORMAS_DE_PAGAMENTO (MODALIDADE, VALOR, NUM_BANCO, "
                        "CONTA_CORRENTE_DV, AGENCIA_DV, NUM_CHEQUE, NOME_CORRENTISTA, TERCEIROS, "
                        "TELEFONE, DATA_VENCIMENTO, OBS, SITUACAO, data_entrada, matricula, "
                        "OPERADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("CHEQUE"), valor.toDb(), inteiroOuNulo(n.banco), n.conta,
                     n.agencia, n.numero, n.correntista, qlonglong(valorInteiro(n.terceiros)),
                     n.telefone, vencimento, n.obs, QStringLiteral("AGUARDANDO"), hoje, matricula,
                     app.state.nome_operador});
            // One audit line for each new cheque, each repeating the old one, so a cheque split in
            // three leaves three lines.
            auditorias << QStringLiteral("TROCOU ") + antigo + QStringLiteral(" POR BC:") +
                              n.banco.trimmed() + QStringLiteral(" CH:") + n.numero +
                              QStringLiteral(" CC:") + n.conta + QStringLiteral(" M.") + m +
                              QStringLiteral(" V:") + dataNaTela(vencimento) + QLatin1Char(' ') +
                              valor.toString(2);
            ++r.gravados;
        }
        // A row left without its due date would lose its value with the replaced cheque: the
        // exchange is stored whole or not at all.
        if (r.gravados == 0 || r.faltouData) {
            // The rows counted so far are undone by leaving without a commit, so the count must
            // not claim them.
            r.gravados = 0;
            return r;
        }
        // No row deleted means there was nothing to exchange; the throw lands in the catch below
        // and the inserts are dropped.
        if (db.execCount(QStringLiteral("DELETE FROM FORMAS_DE_PAGAMENTO WHERE ID = ?"), {id}) == 0)
            throw DbError(QStringLiteral("cheque não encontrado"));
        // The audit routine tells the operator why it failed; the exchange is not kept unaudited.
        if (!gravar_auditoria(app, auditorias)) {
            r.gravados = 0;
            return r;
        }
        t.commit();
    } catch (const DbError& e) {
        // The transaction ended with the try block, so the partial counts and flags gathered in r
        // no longer describe anything stored and are cleared before the error is set.
        r = ResultadoTroca();
        r.desfecho = Desfecho::Falhou;
        r.erro = e.message();
        return r;
    }
    r.desfecho = Desfecho::Gravado;
    r.trocadoApagado = true;
    return r;
}

const QStringList& situacoesListagem() {
    // The digit that opens each item is also its place in the list and the number stored in
    // CHEQUES.SITUACAO, so new states can only go at the end. FORMAS_DE_PAGAMENTO stores the texts
    // of situacoes() instead.
    static const QStringList itens{
        QStringLiteral("0-Aguardando/OK"),  QStringLiteral("1-Devolvido 1vez"),
        QStringLiteral("2-Devolvido 2vez"), QStringLiteral("3-Sustado"),
        QStringLiteral("4-Roubado"),
    };
    return itens;
}

// Fills three lists in step, so one index gives the shown cells, the returned mark and the record
// as read for the same cheque.
ListagemCheques lerCheques(Database& db, const QDate& de, const QDate& ate) {
    ListagemCheques l;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT BANCO, NUM_CHEQUE, DATA_EMISSAO, VALOR, BOM_PARA, SITUACAO, ID "
                       "FROM CHEQUES WHERE BOM_PARA BETWEEN ? AND ? ORDER BY BOM_PARA, ID"),
        {de.toString(kIso), ate.toString(kIso)});
    while (proximaLinha(q)) {
        const int situacao = int(q.value(5).toLongLong());
        const Money valor = Money::fromDb(q.value(3));
        // A state number outside situacoesListagem() shows as a blank cell.
        l.linhas.push_back({q.value(0).toString(), q.value(1).toString(), paraTela(q.value(2)),
                            valor.toString(2), paraTela(q.value(4)),
                            situacoesListagem().value(situacao),
                            QString::number(q.value(6).toLongLong())});
        // The mark covers each state above 0, so a stopped or stolen cheque carries it too.
        l.devolvidos.push_back(situacao > 0);
        // Holds the due date as stored, not as shown, because alterarCheque() compares it with the
        // raw column.
        l.lidos.push_back({q.value(6).toLongLong(), valor, q.value(4).toString(), situacao,
                           q.value(0).toString(), q.value(1).toString()});
        // Only state 0 counts: a waiting cheque of 100 and a returned one of 50 leave the total at
        // 100.
        if (situacao == 0) l.aguardando += valor;
    }
    return l;
}

ResultadoAlteracao alterarCheque(App& app, const AlteracaoCheque& a) {
    if (!podeGravarFicha(app.state)) return {Desfecho::SemDireito, {}};
    const QString vencimento = paraIso(a.vencimento);
    const NumeroDigitado lido = lerValorCheque(a.valor);
    // Input is refused before a transaction is opened. The state must be a place in
    // situacoesListagem(), or the listing would have no text for it.
    if (vencimento.isEmpty() || !lido.ok() || a.situacao < 0 ||
        a.situacao >= situacoesListagem().size())
        return {Desfecho::Nada, {}};
    const Money valor = lido.dinheiro;
    Database& db = app.mercado();
    try {
        Transaction t(db);
        QSqlQuery q = db.query(QStringLiteral("SELECT NUM_CHEQUE, DATA_EMISSAO, BANCO, SITUACAO, "
                                              "VALOR, BOM_PARA FROM CHEQUES WHERE ID = ?"),
                               {a.lido.id});
        if (!proximaLinha(q)) return {Desfecho::Falhou, QStringLiteral("cheque não encontrado")};
        // Read inside the transaction, which holds the other writers off until it ends.
        if (Money::fromDb(q.value(4)) != a.lido.valor || q.value(5).toString() != a.lido.bomPara ||
            q.value(3).toLongLong() != a.lido.situacao || q.value(2).toString() != a.lido.banco ||
            q.value(0).toString() != a.lido.numero)
            return {Desfecho::Alterado, mensagemOutraMaquina()};
        // Built from the row before the update, so it names both states, with the new amount:
        // "Sit.cheque: 123 - 05/03/2026 do BANCO de 50.00 de 0 para 1".
        const QString texto = QStringLiteral("Sit.cheque: ") + q.value(0).toString().trimmed() +
                              QStringLiteral(" - ") + paraTela(q.value(1)).trimmed() +
                              QStringLiteral(" do ") + q.value(2).toString().trimmed() +
                              QStringLiteral(" de ") + valor.toString(2) + QStringLiteral(" de ") +
                              QString::number(q.value(3).toLongLong()) + QStringLiteral(" para ") +
                              QString::number(a.situacao);
        q.finish();
        // The ID alone is enough here, since the row was compared with a.lido inside this same
        // transaction.
        db.exec(
            QStringLiteral("UPDATE CHEQUES SET VALOR = ?, BOM_PARA = ?, SITUACAO = ? WHERE ID = ?"),
            {valor.toDb(), vencimento, a.situacao, a.lido.id});
        // The audit routine tells the operator why it failed; the change is not kept unaudited.
        if (!gravar_auditoria(app, texto)) return {Desfecho::Nada, {}};
        t.commit();
    } catch (const DbError& e) {
        return {Desfecho::Falhou, e.message()};
    }
    return {Desfecho::Gravado, {}};
}

} // namespace kv::cheques
