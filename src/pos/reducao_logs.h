#pragma once

#include <QDate>
#include <QString>

namespace kv {

class App;

// The reduction of the sales statistics (`redestat`): the checkout events of a period inside one
// month go from that month's LOGS, and the stock exits of the same days from SAIDAS.

// The two deletes, on the days from the first value (ISO) up to, not including, the second (the
// day after the period's last, ISO): a value with a time of day still falls inside its day.
inline constexpr char kApagarLogsPeriodo[] = "DELETE FROM LOGS WHERE DATA >= ? AND DATA < ?";
// Only the checkouts' exits ("PDV" + checkout) go with the sales log: adjustments, deactivations,
// outgoing notes and kitchen use are in no archive and stay.
inline constexpr char kApagarSaidasPeriodo[] =
    "DELETE FROM SAIDAS WHERE data >= ? AND data < ? AND origem LIKE 'PDV%'";

// The period typed in the window's two cells, dd/mm/yyyy (or any form converter_data reads).
struct PeriodoReducao {
    enum class Situacao {
        Vazio,           // a cell is blank: nothing to do
        DataInvalida,    // `digitada` is no date
        MesesDiferentes, // the days lie in different months or years
        InicioDepoisFim, // the first day comes after the last
        Valido,
    };
    Situacao situacao = Situacao::Vazio;
    QString digitada;
    QDate inicio, fim;
};
PeriodoReducao lerPeriodoReducao(const QString& inicio, const QString& fim);

// A day as the audit record writes it, mm/dd/yyyy.
QString dataAuditoriaReducao(const QDate& dia);

struct ResultadoReducao {
    enum class Situacao {
        Vazio,
        DataInvalida, // `erro` holds the text typed
        MesesDiferentes,
        InicioDepoisFim,
        SemMovimento, // the month has no sales-log file: nothing is touched
        Reduzido,
        Erro, // `erro` holds the reason
    };
    Situacao situacao = Situacao::Vazio;
    QString erro;
    // The month file's names as the run state keeps them, set once the period is one month's.
    QString ano_arquivo;        // "YY"
    QString mes_ano_arquivo;    // "MMYY"
    QString caminho_mdb_mensal; // "dados\MMYY.MDB" under the program folder
    int logsApagados = 0;
    int saidasApagadas = 0;
};

// Deletes the period's LOGS rows from the month file and its checkouts' SAIDAS rows from
// the main database, with the audit record "Reduziu arquivo entre " + first + " e " + last.
// Each delete is one statement in its own transaction. Both run before either is committed, so a
// failing statement leaves both tables whole. The shared database commits first: it is the one
// that can fail at its commit (the server, the other copies); the month file's commit comes last
// under the write lock it already holds. Were that last commit to fail, the LOGS rows would still
// be there and a second run would finish. The audit record follows both commits; when it cannot
// be written the operator is told and the reduction stands.
ResultadoReducao reduzir(App& app, const QString& inicio, const QString& fim);

} // namespace kv
