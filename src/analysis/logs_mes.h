#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kv {

class Database;
class Paths;

// Where the checkouts' sales data lives, and the search over a month's LOGS.

// "MMYY" of a day: the month file's name without extension (`mes_ano_arquivo`).
QString mesAnoArquivo(const QDate& dia);
// `caminho_mdb_mensal`: "dados\" + `mes_ano_arquivo` + ".MDB" under the program folder.
QString caminhoMesLogs(const Paths& paths, const QString& mesAno);
// The yearly summary "dados\20YYS.MDB" of a year.
QString caminhoResumoAnual(const Paths& paths, int ano);
// The price-check terminals' look-ups of a day's month: "DADOS\P" + MM + YYYY + ".mdb".
QString caminhoPesquisa(const Paths& paths, const QDate& dia);
// A checkout's journal of a day: "LOG\CAIXA" + nnn + "\" + yyMMdd + "00.LOG".
QString caminhoDiario(const Paths& paths, int caixa, const QDate& dia);

// The payment modalities of "\DADOS\SETUP_M.CFG", one name per line, trimmed, in line order
// (line n is modality n and the operation code of its tender rows); nothing when the file is
// missing. Blank lines count as modalities, as the line numbers do.
std::optional<QStringList> lerModalidades(const Paths& paths);

// Opens a month file and makes the searches' indexes on it once. False, with the reason in
// *erro, when it cannot be opened.
bool abrirMesLogs(Database& mes, const QString& caminho, QString* erro = nullptr);

// The hours of a search: "HH:MM" (or "HH:MM:SS") as typed. HORA holds seconds, so a start
// takes the minute's first second and an end its last ("23:59" reaches 23:59:59). Nothing when
// the text is no hour.
std::optional<QString> horaInicial(const QString& digitada);
std::optional<QString> horaFinal(const QString& digitada);

// What the search panel chose.
struct FiltroLogs {
    QDate de, ate;                            // the period, inside one month
    QString horaDe = QStringLiteral("00:00"); // as typed, "HH:MM"
    QString horaAte = QStringLiteral("23:59");
    int maquina = 0; // one checkout; 0 for "(Todos Cx)"
    enum class Setor {
        Todos,  // "(todos os setores)": every event of the period
        Grupo,  // one group's events
        Nenhum, // no entry chosen (a text typed): item rows (operation 62) only
    };
    Setor setor = Setor::Todos;
    QString grupo;
    QStringList produtos;      // 12-digit codes; rows of these products only
    QStringList sazonalidades; // ticked seasons: rows whose OK holds one of them
    // The season list (listaSazonalidades), by which the names of OK are read whole.
    QStringList sazonalidadesConhecidas;
};

// `rs_listagem`'s statement: the search over LOGS with its bound values, in the listing's order
// (DATA, HORA, MAQUINA, ID). `condicao` is the WHERE part alone, for the statistics that group
// the same selection.
struct ConsultaLogs {
    QString sql;
    QString condicao;
    QVariantList valores;
};
// Nothing when an hour is no hour. Ticked seasons are looked for in the texts of OK that the
// month file `mes` holds (read once, by the season reader), so a search with seasons needs it.
// Throws DbError.
std::optional<ConsultaLogs> consultaListagem(const FiltroLogs& filtro, Database* mes = nullptr);

// The per-machine work databases of a search, made afresh (`ABRIRARQUIVO`): SERVLOG1 and
// SERVLOG2 with LOGS2, ESTAT1 to ESTAT4 with ESTATISTICA, under "C:\TVL" (made when missing).
// False, with the reason in *erro, when one cannot be made: the search must not go on with an
// older file's rows.
bool recriarBancosTrabalho(const Paths& paths, QString* erro = nullptr);
// The path of a work database, "SERVLOG1.MDB" or "ESTAT3.MDB", under "C:\TVL".
QString caminhoTrabalho(const Paths& paths, const QString& nome);

} // namespace kv
