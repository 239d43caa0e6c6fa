#include "analysis/logs_mes.h"

#include "analysis/schema.h"
#include "platform/db.h"
#include "platform/files.h"
#include "product/sazonalidade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

namespace kv {

namespace {

const char* const kBancosTrabalho[] = {"SERVLOG1.MDB", "SERVLOG2.MDB", "ESTAT1.MDB",
                                       "ESTAT2.MDB",   "ESTAT3.MDB",   "ESTAT4.MDB"};

// "HH:MM" or "HH:MM:SS" as typed; nothing else is an hour.
std::optional<QTime> lerHora(const QString& digitada) {
    const QString t = digitada.trimmed();
    QTime hora = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!hora.isValid()) hora = QTime::fromString(t, QStringLiteral("HH:mm"));
    if (!hora.isValid()) hora = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!hora.isValid()) return std::nullopt;
    return hora;
}

bool temSegundos(const QString& digitada) {
    return digitada.trimmed().count(u':') == 2;
}

// Removes a SQLite file and its journal companions.
bool apagarArquivoBanco(const QString& caminho) {
    for (const char* sufixo : {"-wal", "-shm", "-journal"})
        QFile::remove(caminho + QLatin1String(sufixo));
    return !QFile::exists(caminho) || QFile::remove(caminho);
}

} // namespace

QString mesAnoArquivo(const QDate& dia) {
    return QStringLiteral("%1%2")
        .arg(dia.month(), 2, 10, QLatin1Char('0'))
        .arg(dia.year() % 100, 2, 10, QLatin1Char('0'));
}

QString caminhoMesLogs(const Paths& paths, const QString& mesAno) {
    return paths.resolve(QStringLiteral("dados\\") + mesAno + QStringLiteral(".MDB"));
}

QString caminhoResumoAnual(const Paths& paths, int ano) {
    return paths.resolve(
        QStringLiteral("dados\\20%1S.MDB").arg(ano % 100, 2, 10, QLatin1Char('0')));
}

QString caminhoPesquisa(const Paths& paths, const QDate& dia) {
    return paths.resolve(QStringLiteral("DADOS\\P%1%2.mdb")
                             .arg(dia.month(), 2, 10, QLatin1Char('0'))
                             .arg(dia.year(), 4, 10, QLatin1Char('0')));
}

QString caminhoDiario(const Paths& paths, int caixa, const QDate& dia) {
    return paths.resolve(
        QStringLiteral("LOG\\CAIXA%1\\%2")
            .arg(caixa, 3, 10, QLatin1Char('0'))
            .arg(dia.toString(QStringLiteral("yyMMdd")) + QStringLiteral("00.LOG")));
}

std::optional<QStringList> lerModalidades(const Paths& paths) {
    const QString caminho = paths.resolve(QStringLiteral("DADOS\\SETUP_M.CFG"));
    if (!QFileInfo(caminho).isFile()) return std::nullopt;
    QStringList linhas = readTextFile(caminho);
    // A last line ended by its line break is no further modality.
    while (!linhas.isEmpty() && linhas.constLast().trimmed().isEmpty())
        linhas.removeLast();
    for (QString& l : linhas)
        l = l.trimmed();
    return linhas;
}

bool abrirMesLogs(Database& mes, const QString& caminho, QString* erro) {
    if (!mes.openArquivoCompartilhado(caminho)) {
        if (erro) *erro = mes.lastError();
        return false;
    }
    try {
        if (!mes.tableExists(QStringLiteral("LOGS")))
            throw DbError(QStringLiteral("no such table: LOGS"));
        garantirIndicesLogs(mes);
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        mes.close();
        return false;
    }
    return true;
}

std::optional<QString> horaInicial(const QString& digitada) {
    const auto hora = lerHora(digitada);
    if (!hora) return std::nullopt;
    return hora->toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QString> horaFinal(const QString& digitada) {
    const auto hora = lerHora(digitada);
    if (!hora) return std::nullopt;
    return temSegundos(digitada) ? hora->toString(QStringLiteral("HH:mm:ss"))
                                 : hora->toString(QStringLiteral("HH:mm")) + QStringLiteral(":59");
}

std::optional<ConsultaLogs> consultaListagem(const FiltroLogs& filtro, Database* mes) {
    const auto de = horaInicial(filtro.horaDe);
    const auto ate = horaFinal(filtro.horaAte);
    if (!de || !ate) return std::nullopt;
    ConsultaLogs c;
    QStringList partes;
    if (filtro.maquina > 0) {
        partes << QStringLiteral("MAQUINA = ?");
        c.valores << filtro.maquina;
    }
    partes << QStringLiteral("DATA BETWEEN ? AND ?") << QStringLiteral("HORA BETWEEN ? AND ?");
    c.valores << filtro.de.toString(Qt::ISODate) << filtro.ate.toString(Qt::ISODate) << *de << *ate;
    switch (filtro.setor) {
    case FiltroLogs::Setor::Todos:
        break;
    case FiltroLogs::Setor::Grupo:
        partes << QStringLiteral("GRUPO = ?");
        c.valores << filtro.grupo;
        break;
    case FiltroLogs::Setor::Nenhum:
        partes << QStringLiteral("CODIGODAOPERACAO = 62");
        break;
    }
    if (!filtro.produtos.isEmpty()) {
        QStringList marcas;
        for (const QString& codigo : filtro.produtos) {
            marcas << QStringLiteral("?");
            c.valores << codigo;
        }
        partes << QStringLiteral("COD_PRODUTO IN (%1)").arg(marcas.join(QStringLiteral(", ")));
    }
    if (!filtro.sazonalidades.isEmpty()) {
        if (!mes) throw DbError(QStringLiteral("Sazonalidades sem o arquivo do mês."));
        partes << condicaoTemSazonalidades(*mes, QStringLiteral("LOGS"), filtro.sazonalidades,
                                           filtro.sazonalidadesConhecidas, c.valores,
                                           QStringLiteral("OK"));
    }
    c.condicao = partes.join(QStringLiteral(" AND "));
    c.sql = QStringLiteral("SELECT ID, MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, UNIDADE, "
                           "FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, "
                           "VALORRECEBIDO, CODIGODAOPERACAO, numerodocupom, OK FROM LOGS WHERE ") +
            c.condicao + QStringLiteral(" ORDER BY DATA, HORA, MAQUINA, ID");
    return c;
}

QString caminhoTrabalho(const Paths& paths, const QString& nome) {
    return paths.resolve(QStringLiteral("C:\\TVL\\") + nome);
}

bool recriarBancosTrabalho(const Paths& paths, QString* erro) {
    const QString pasta = paths.resolve(QStringLiteral("C:\\TVL"));
    if (!QDir().mkpath(pasta)) {
        if (erro) *erro = QStringLiteral("Não foi possível criar a pasta %1").arg(pasta);
        return false;
    }
    for (const char* nome : kBancosTrabalho) {
        const QString caminho = caminhoTrabalho(paths, QString::fromLatin1(nome));
        if (!apagarArquivoBanco(caminho)) {
            if (erro) *erro = QStringLiteral("Não foi possível apagar %1").arg(caminho);
            return false;
        }
        Database db;
        if (!db.open(caminho, Database::Open::Create)) {
            if (erro) *erro = db.lastError();
            return false;
        }
        try {
            if (QLatin1String(nome).startsWith(QLatin1String("SERVLOG")))
                criarTabelaLogs2(db);
            else
                criarTabelaEstatistica(db);
        } catch (const DbError& e) {
            if (erro) *erro = e.message();
            return false;
        }
    }
    return true;
}

} // namespace kv
