/*
 * Reads and rewrites one employee's month of credits and debits, and handles the texts around it:
 * the reference month kept in a file, the payment date and the salary description. lerMes and
 * regravarMes select the month through the same filter, so what one reads is what the other
 * replaces. A save needs the rows as first read: it reads the month again inside its transaction
 * and gives up if they differ. Otherwise it deletes the month and inserts the lines anew, numbered
 * from 1.
 */
#include "finance/receitas_despesas.h"

#include "common/periodo.h"

#include "platform/db.h"
#include "platform/files.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

// The month's rows are found by the ISO text of DATA: from its first day to a 31st that any
// month's dates sort before.
QVariantList limitesDoMes(qint64 numero, const QDate& mes) {
    // February 2026 gives "2026-02-01" to "2026-02-31"; the upper bound is no real date, but it is
    // only compared as text.
    const QString inicio = mes.toString(QStringLiteral("yyyy-MM-"));
    return {numero, inicio + QStringLiteral("01"), inicio + QStringLiteral("31")};
}

// The placeholders take the three values of limitesDoMes in its order: employee, first day, last
// day.
const QString kFiltroMes = QStringLiteral(" WHERE NUMEROINTERNO = ? AND DATA >= ? AND DATA <= ?");

// A blank text is stored empty, not NULL, however the caller made it.
QString naoNulo(const QString& texto) {
    // Qt binds a null QString as SQL NULL, hence the explicit empty text.
    return texto.isNull() ? QStringLiteral("") : texto;
}

} // namespace

std::optional<QDate> mesDeReferencia(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // The pattern checks only the shape; "13/2026" passes it and is refused here, because QDate
    // accepts no month 13.
    const QDate d(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString normalizarReferencia(const QString& digitada) {
    QString t = digitada;
    // A one-digit month: "3/26" and "3/2026" alike.
    static const QRegularExpression mesDeUmDigito(QStringLiteral("^\\d/(\\d{2}|\\d{4})$"));
    // The zero goes in first so that the length test below also catches short years: "3/26"
    // becomes "03/26" and then "03/2026", while "3/2026" becomes "03/2026" and stops there.
    if (mesDeUmDigito.match(t).hasMatch()) t.prepend(QLatin1Char('0'));
    if (t.size() == 5) t = t.left(3) + QStringLiteral("20") + t.right(2);
    return t;
}

QString referenciaDe(const QDate& dia) {
    return dia.toString(QStringLiteral("MM/yyyy"));
}

QString lerReferenciaVales(App& app) {
    const QString caminho = app.paths().resolve(QString::fromLatin1(kArquivoReferenciaVales));
    // On first use the file is created with the current month, so the read that follows finds a
    // value.
    if (!QFileInfo::exists(caminho)) gravarReferenciaVales(app, referenciaDe(app.clock().today()));
    const QStringList linhas = readTextFile(caminho);
    return linhas.isEmpty() ? QString() : linhas.first();
}

bool gravarReferenciaVales(App& app, const QString& referencia, QString* erro) {
    const QString caminho = app.paths().resolve(QString::fromLatin1(kArquivoReferenciaVales));
    // The folder may not exist yet on first use, and writing a file does not create it.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    return writeTextFile(caminho, {referencia}, erro);
}

QString dataPagamento(const QDate& hoje, const QDate& mes) {
    // The day is capped at the month's length: on the 31st, a payment for April is dated 30/04.
    const QDate dia(mes.year(), mes.month(), qMin(hoje.day(), mes.daysInMonth()));
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

QString descricaoSalario(const RunState& s, const QDate& mes) {
    // The names are indexed from 0, so March reads entry 2.
    return QStringLiteral("SALÁRIO REF. ") + s.nomes_meses.value(mes.month() - 1) +
           QLatin1Char('/') + QString::number(mes.year());
}

std::vector<LancamentoMes> lerMes(Database& db, qint64 numero, const QDate& mes,
                                  bool repararNulos) {
    const QVariantList limites = limitesDoMes(numero, mes);
    // The repair writes and opens its own transaction, covering both columns together. regravarMes
    // passes false because it calls this from inside its own transaction and needs the rows as
    // they stand.
    if (repararNulos) {
        Transaction t(db);
        for (const char* coluna : {"VALORCREDITO", "VALORDEBITO"})
            db.exec(
                QStringLiteral("UPDATE RECEITASDESPESAS SET %1 = 0").arg(QLatin1String(coluna)) +
                    kFiltroMes + QStringLiteral(" AND %1 IS NULL").arg(QLatin1String(coluna)),
                limites);
        t.commit();
    }
    std::vector<LancamentoMes> linhas;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT DESCRICAO, DATA, VALORCREDITO, VALORDEBITO, PAGOEM, REGISTRADO "
                       "FROM RECEITASDESPESAS") +
            kFiltroMes + QStringLiteral(" ORDER BY SEQUENCIA"),
        limites);
    while (proximaLinha(q))
        linhas.push_back({q.value(0).toString(), dataNaTela(q.value(1).toString()),
                          Money::fromDb(q.value(2)), Money::fromDb(q.value(3)),
                          q.value(4).toString(), q.value(5).toString()});
    return linhas;
}

Money saldoDe(const std::vector<LancamentoMes>& linhas) {
    Money saldo;
    // The result is negative when debits exceed credits: 100.00 less 130.00 gives -30.00.
    for (const LancamentoMes& l : linhas)
        saldo += l.credito - l.debito;
    return saldo;
}

GravacaoMes regravarMes(App& app, qint64 numero, const QDate& mes, const QString& pagamento,
                        const std::vector<LancamentoMes>& lidas, std::vector<LancamentoMes>& linhas,
                        const std::function<void()>& antesDeConfirmar) {
    if (!podeGravarFicha(app.state)) return GravacaoMes::SemDireito;
    qsizetype fim = 0;
    // The first blank description ends the month: with "A", "B", "" and "C", `fim` is 2 and "C" is
    // neither summed nor written.
    while (fim < qsizetype(linhas.size()) && !linhas[fim].descricao.trimmed().isEmpty())
        ++fim;
    const std::vector<LancamentoMes> gravadas(linhas.begin(), linhas.begin() + fim);
    const Money saldo = saldoDe(gravadas);

    // A line without a date takes the payment date; every line stays in the month, which is
    // found by its lines' dates.
    for (qsizetype i = 0; i < fim; ++i) {
        // This is a reference into the caller's vector, so the dates filled in remain there even
        // when the save is then refused.
        LancamentoMes& l = linhas[i];
        if (l.data.trimmed().isEmpty()) l.data = pagamento;
        const QDate data =
            QDate::fromString(converter_data(l.data.trimmed()), QStringLiteral("dd/MM/yyyy"));
        // A row dated in another month would fall outside the filter, so this month's next read
        // would not show it and its next save would not replace it. A text that is no date passes
        // here and is stored under `mes` below.
        if (data.isValid() && (data.year() != mes.year() || data.month() != mes.month()))
            throw std::runtime_error(QStringLiteral("DATA FORA DO MÊS DE REFERÊNCIA NA LINHA %1")
                                         .arg(i + 1)
                                         .toStdString());
    }

    Database& db = app.mercado();
    QSqlQuery inserir = db.prepare(
        QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
                       "VALORCREDITO, VALORDEBITO, SALDO, PAGOEM, REGISTRADO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Begun after the statement is prepared, so that a rollback comes before it is freed.
    Transaction t(db);
    // Read inside the transaction, which holds the other writers off until it ends.
    if (lerMes(db, numero, mes, false) != lidas) return GravacaoMes::Alterado;
    // The month as it was read: nothing to write, nor to audit.
    if (std::equal(linhas.begin(), linhas.begin() + fim, lidas.begin(), lidas.end()))
        return GravacaoMes::Gravado;
    // Deletes by the same bounds lerMes has just compared, so only rows the caller knew of are
    // removed.
    db.exec(QStringLiteral("DELETE FROM RECEITASDESPESAS") + kFiltroMes, limitesDoMes(numero, mes));
    QStringList auditoria;
    for (qsizetype i = 0; i < fim; ++i) {
        const LancamentoMes& l = linhas[i];
        const QDate data =
            QDate::fromString(converter_data(l.data.trimmed()), QStringLiteral("dd/MM/yyyy"));
        const QDate dia = data.isValid() ? data : mes;
        // A stored line kept as read keeps its missing texts.
        const bool comoLida = i < qsizetype(lidas.size()) && l == lidas[i];
        // "As read" goes by position: a line pushed down by an insertion no longer matches its old
        // place, and its missing texts are then stored empty.
        const auto texto = [&](const QString& valor) {
            return comoLida ? QVariant(valor) : QVariant(naoNulo(valor));
        };
        inserir.bindValue(0, numero);
        // SEQUENCIA is the line's place counted from 1, and lerMes sorts by it, so the order shown
        // is the order kept.
        inserir.bindValue(1, qint64(i + 1));
        inserir.bindValue(2, dia.toString(Qt::ISODate));
        inserir.bindValue(3, texto(l.descricao));
        inserir.bindValue(4, l.credito.toDb());
        inserir.bindValue(5, l.debito.toDb());
        // Every row stores the balance of the whole month, not a running one.
        inserir.bindValue(6, saldo.toDb());
        inserir.bindValue(7, texto(l.pagoEm));
        inserir.bindValue(8, texto(l.registrado));
        runPrepared(inserir);
        auditoria << QStringLiteral("FUNC.") + QString::number(numero) + QLatin1Char(' ') +
                         l.descricao + QStringLiteral(" EM ") + l.pagoEm + QStringLiteral(" C.") +
                         l.credito.toPlainString() + QStringLiteral(" D.") +
                         l.debito.toPlainString();
    }
    // Reached only when the month was rewritten; an unchanged or refused one has already returned.
    // It runs before the commit, so throwing from it undoes the delete and the inserts.
    if (antesDeConfirmar) antesDeConfirmar();
    if (!auditoria.isEmpty()) gravar_auditoria(app, auditoria);
    t.commit();
    return GravacaoMes::Gravado;
}

} // namespace kv
