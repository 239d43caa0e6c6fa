#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace kv {

class Database;

// A fortnight: days 1 to 15 of a month, or 16 to its last day.
struct Quinzena {
    QDate inicio;
    QDate fim;
    bool primeira() const { return inicio.day() == 1; }
    bool operator==(const Quinzena&) const = default;
};

// The fortnight the day belongs to.
Quinzena quinzenaDe(const QDate& dia);
// "1ª" or "2ª", as the receipt and the window's caption name it.
QString ordinalQuinzena(const QDate& dia);

inline constexpr char kSalarioQuinzenal[] = "SALÁRIO QUINZENAL";
inline constexpr char kLinhaAjuste[] = "AJUSTE";
// The carried adjustment's line is the one described "AJUSTE" exactly (blanks and letter case
// aside). No line an operator types may be described so, so that a "REAJUSTE SALARIAL" is never
// taken for it.
bool linhaDeAjuste(const QString& descricao);

// One line of a fortnight as the window shows and the receipt prints it.
struct LinhaQuinzena {
    QString descricao;
    QString data; // "dd/mm/yyyy"
    Money credito;
    Money debito;
    bool registrado = false; // printed on a receipt
    bool contada = true;     // false for the adjustment carried from an earlier fortnight
};

struct ListagemQuinzena {
    std::vector<LinhaQuinzena> linhas;
    // Every counted line printed: the fortnight only gets second copies.
    bool impressa = false;
    // Where the carried adjustment stands in `linhas`, -1 when none was added; where the one
    // stored in the fortnight stands, -1 when there is none.
    int linhaAjuste = -1;
    int linhaAjusteGuardada = -1;
    // What a save compares with the stored values, to find another machine's save in between:
    // the fortnight's stored rows and FUNCIONARIOS.AJUSTE, as read.
    QStringList guardadas;
    Money ajusteLido;
};

// One employee's fortnight around `escolhida`, read without writing anything: every stored row
// in SEQUENCIA order, after a new salary line of `meioSalario` dated `escolhida` when no row is
// the fortnight's salary. An open fortnight with no stored adjustment row gets the carried
// FUNCIONARIOS.AJUSTE, when above 0, as a last debit line "AJUSTE" dated `escolhida`, so that it
// stays in the fortnight once stored.
ListagemQuinzena listarQuinzena(Database& db, qint64 numero, Money meioSalario,
                                const QDate& escolhida);

// The net rounded up to whole reais and the adjustment carried to the next fortnight: 123.35
// gives 124.00 and 0.65. A whole net gives an adjustment of 0; a negative net with cents keeps
// its value and the adjustment is its (negative) fraction: -10.40 gives -10.40 and -0.40.
struct TotaisQuinzena {
    Money creditos;
    Money debitos;
    Money ajuste;
    Money liquido;
};
TotaisQuinzena arredondarQuinzena(Money creditos, Money debitos);
// The sums of every line with a description, rounded as above.
TotaisQuinzena totalizarQuinzena(const std::vector<LinhaQuinzena>& linhas);

struct LinhaGravadaQuinzena {
    int sequencia = 0;
    QString descricao;
    QDate data;
    Money credito;
    Money debito;
    bool registrado = false;
    bool ajuste = false; // the carried adjustment's line, added now or stored before
};

struct GravacaoQuinzena {
    qint64 numero = 0;
    Quinzena quinzena; // the fortnight whose rows are replaced
    std::vector<LinhaGravadaQuinzena> linhas;
    // The carried adjustment is among the lines: it is stored now, so the carry is used up.
    bool consomeAjuste = false;
    // Saved with a receipt: the new adjustment becomes the carry when above 0, else the carry
    // is cleared (a negative net was not rounded, so nothing is owed to the next fortnight).
    bool comRecibo = false;
    Money ajusteNovo;
    // ListagemQuinzena::guardadas and ::ajusteLido of the listing the lines came from.
    QStringList guardadas;
    Money ajusteLido;
};

// Replaces the fortnight's rows of the employee by the lines and updates the carried
// adjustment, in one transaction; `antesDeConfirmar` runs inside it, after the writes (the
// receipt and the audit record), and undoes everything by throwing. False, nothing written, when
// the stored rows or the carry (the carry only when it is written) are no longer what the listing
// read, or the employee is gone: another machine changed them. Throws std::invalid_argument for
// a line without a date or described "AJUSTE" without being the adjustment's, DbError or what
// `antesDeConfirmar` threw; nothing is then written.
bool gravarQuinzena(Database& db, const GravacaoQuinzena& g,
                    const std::function<void()>& antesDeConfirmar = {});

} // namespace kv
