/*
 * Checks a typed period and deletes its rows from two databases, the month's sales log and the
 * main one. reduzir() first has lerPeriodoReducao() turn the two texts into dates, and any verdict
 * but Valido goes back to the caller before a file is touched. It then finds the month file from
 * the first day, runs both deletes under nested transactions and writes the audit record last.
 * Database errors in the deletes come back in the result instead of being thrown.
 */
#include "pos/reducao_logs.h"

#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QFileInfo>

namespace kv {

PeriodoReducao lerPeriodoReducao(const QString& inicio, const QString& fim) {
    using S = PeriodoReducao::Situacao;
    PeriodoReducao p;
    const QString digitadas[] = {inicio.trimmed(), fim.trimmed()};
    // The default situation is Vazio, so one blank cell is enough to return it, even when the
    // other holds an invalid date.
    if (digitadas[0].isEmpty() || digitadas[1].isEmpty()) return p;
    QDate dias[2];
    for (int i = 0; i < 2; ++i) {
        dias[i] = QDate::fromString(converter_data(digitadas[i]), QStringLiteral("dd/MM/yyyy"));
        if (!dias[i].isValid()) {
            p.situacao = S::DataInvalida;
            p.digitada = digitadas[i];
            return p;
        }
    }
    p.inicio = dias[0];
    p.fim = dias[1];
    // Months are compared before order, so 05/03/2024 to 01/02/2024 is MesesDiferentes, not
    // InicioDepoisFim. One shared month is what lets a single month file serve the whole period.
    if (p.inicio.month() != p.fim.month() || p.inicio.year() != p.fim.year())
        p.situacao = S::MesesDiferentes;
    else if (p.inicio > p.fim)
        p.situacao = S::InicioDepoisFim;
    else
        p.situacao = S::Valido;
    return p;
}

QString dataAuditoriaReducao(const QDate& dia) {
    return dia.toString(QStringLiteral("MM/dd/yyyy"));
}

ResultadoReducao reduzir(App& app, const QString& inicio, const QString& fim) {
    using S = ResultadoReducao::Situacao;
    ResultadoReducao r;
    const PeriodoReducao p = lerPeriodoReducao(inicio, fim);
    switch (p.situacao) {
    case PeriodoReducao::Situacao::Vazio:
        return r;
    case PeriodoReducao::Situacao::DataInvalida:
        r.situacao = S::DataInvalida;
        r.erro = p.digitada;
        return r;
    case PeriodoReducao::Situacao::MesesDiferentes:
        r.situacao = S::MesesDiferentes;
        return r;
    case PeriodoReducao::Situacao::InicioDepoisFim:
        r.situacao = S::InicioDepoisFim;
        return r;
    case PeriodoReducao::Situacao::Valido:
        break;
    }

    r.mes_ano_arquivo = mesAnoArquivo(p.inicio);
    // For March 2024 the month name is "0324" and the year part "24".
    r.ano_arquivo = r.mes_ano_arquivo.right(2);
    r.caminho_mdb_mensal = caminhoMesLogs(app.paths(), r.mes_ano_arquivo);
    if (!QFileInfo(r.caminho_mdb_mensal).isFile()) {
        r.situacao = S::SemMovimento;
        return r;
    }

    // Both deletes share these bounds: 01/03/2024 to 31/03/2024 binds 2024-03-01 and 2024-04-01,
    // the second excluded.
    const QVariantList periodo{p.inicio.toString(Qt::ISODate),
                               p.fim.addDays(1).toString(Qt::ISODate)};
    Database mes;
    if (!abrirMesLogs(mes, r.caminho_mdb_mensal, &r.erro)) {
        r.situacao = S::Erro;
        return r;
    }
    try {
        Transaction tLogs(mes);
        const int logs = mes.execCount(QString::fromLatin1(kApagarLogsPeriodo), periodo);
        Database& mercado = app.mercado();
        Transaction tSaidas(mercado);
        const int saidas = mercado.execCount(QString::fromLatin1(kApagarSaidasPeriodo), periodo);
        tSaidas.commit();
        // Set between the two commits: should the month file's commit throw, the result is Erro
        // but still carries the number of exits already deleted.
        r.saidasApagadas = saidas;
        tLogs.commit();
        r.logsApagados = logs;
    } catch (const DbError& e) {
        r.situacao = S::Erro;
        r.erro = e.message();
        return r;
    }
    // Recorded once the deletes are kept, so that a failed commit leaves no record of a
    // reduction that did not happen; a record that cannot be written is told by the audit
    // routine.
    gravar_auditoria(app, QStringLiteral("Reduziu arquivo entre ") +
                              dataAuditoriaReducao(p.inicio) + QStringLiteral(" e ") +
                              dataAuditoriaReducao(p.fim));
    r.situacao = S::Reduzido;
    return r;
}

} // namespace kv
