/*
 * Lists an employee's fortnight from RECEITASDESPESAS, totals it with the net brought up to whole
 * reais, and saves the edited lines back in place of the stored ones. The rounding travels between
 * fortnights in FUNCIONARIOS.AJUSTE: a receipt leaves it there and a later open fortnight takes it
 * in as a debit line. The listing hands out a text snapshot of the stored rows and the carry it
 * read; the save needs both back and writes nothing when either check against the database fails.
 */
#include "finance/quinzena.h"

#include "common/periodo.h"

#include "platform/db.h"

#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

const QString kFormatoIso = QStringLiteral("yyyy-MM-dd");
const QString kFormatoTela = QStringLiteral("dd/MM/yyyy");

// Bound as ISO text, whose alphabetical order is date order; the BETWEEN conditions rely on that.
QString isoQuinzena(const QDate& d) {
    return d.toString(kFormatoIso);
}

// The fortnight's stored rows of the employee, one text each, in their order.
QStringList guardadasDaQuinzena(Database& db, qint64 numero, const Quinzena& q) {
    // Sorting by all six columns keeps the snapshot stable: rows sharing a SEQUENCIA could
    // otherwise come back in another order and look like someone else's change.
    QSqlQuery r =
        db.query(QStringLiteral(
                     "SELECT SEQUENCIA, DATA, DESCRICAO, VALORCREDITO, VALORDEBITO, REGISTRADO "
                     "FROM RECEITASDESPESAS WHERE NUMEROINTERNO = ? AND DATA BETWEEN ? AND ? "
                     "ORDER BY SEQUENCIA, DATA, DESCRICAO, VALORCREDITO, VALORDEBITO, REGISTRADO"),
                 {numero, isoQuinzena(q.inicio), isoQuinzena(q.fim)});
    QStringList linhas;
    while (proximaLinha(r)) {
        QStringList campos;
        // NULL becomes the word "nulo", so a column going from NULL to empty text still counts as
        // a change.
        for (int i = 0; i < 6; ++i)
            campos << (r.isNull(i) ? QStringLiteral("nulo") : r.value(i).toString());
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

Money ajusteCarregado(Database& db, qint64 numero) {
    return Money::fromDb(db.scalar(
        QStringLiteral("SELECT AJUSTE FROM FUNCIONARIOS WHERE NUMEROINTERNO = ?"), {numero}));
}

} // namespace

bool linhaDeAjuste(const QString& descricao) {
    return descricao.trimmed().compare(QLatin1String(kLinhaAjuste), Qt::CaseInsensitive) == 0;
}

Quinzena quinzenaDe(const QDate& dia) {
    // Day 15 still belongs to the first half and day 16 opens the second: 20/02/2024 gives 16/02
    // to 29/02, the end coming from the month's own length.
    if (dia.day() < 16)
        return {QDate(dia.year(), dia.month(), 1), QDate(dia.year(), dia.month(), 15)};
    return {QDate(dia.year(), dia.month(), 16), QDate(dia.year(), dia.month(), dia.daysInMonth())};
}

QString ordinalQuinzena(const QDate& dia) {
    return dia.day() < 16 ? QStringLiteral("1ª") : QStringLiteral("2ª");
}

ListagemQuinzena listarQuinzena(Database& db, qint64 numero, Money meioSalario,
                                const QDate& escolhida) {
    const Quinzena q = quinzenaDe(escolhida);
    // Stored rows are gathered apart because only after the last one is it known whether a new
    // salary line must go in front.
    std::vector<LinhaQuinzena> guardadas;
    QSqlQuery r = db.query(
        QStringLiteral("SELECT DESCRICAO, DATA, VALORCREDITO, VALORDEBITO, REGISTRADO "
                       "FROM RECEITASDESPESAS WHERE NUMEROINTERNO = ? AND DATA BETWEEN ? AND ? "
                       "ORDER BY SEQUENCIA, DATA"),
        {numero, isoQuinzena(q.inicio), isoQuinzena(q.fim)});
    bool temSalario = false;
    // Index among the stored rows only; the first adjustment row found wins, and the index is
    // shifted below if a salary line is put in front.
    int ajusteGuardado = -1;
    while (proximaLinha(r)) {
        LinhaQuinzena l;
        l.descricao = r.value(0).toString();
        l.data = dataNaTela(r.value(1).toString());
        l.credito = Money::fromDb(r.value(2));
        l.debito = Money::fromDb(r.value(3));
        l.registrado = r.value(4).toString().trimmed() == QLatin1String("1");
        // A row counts as the salary when its description merely contains the salary text, in the
        // same letter case, so added words do not cause a second salary line.
        temSalario = temSalario || l.descricao.contains(QString::fromUtf8(kSalarioQuinzenal));
        if (ajusteGuardado < 0 && linhaDeAjuste(l.descricao))
            ajusteGuardado = int(guardadas.size());
        guardadas.push_back(l);
    }

    ListagemQuinzena lista;
    // gravarQuinzena builds its side of the comparison with this same function, so both lists must
    // keep the same columns and order.
    lista.guardadas = guardadasDaQuinzena(db, numero, q);
    lista.ajusteLido = ajusteCarregado(db, numero);
    if (!temSalario)
        lista.linhas.push_back({QString::fromUtf8(kSalarioQuinzenal),
                                escolhida.toString(kFormatoTela), meioSalario, Money(), false,
                                true});
    // An adjustment stored as the third row (index 2) stands at 3 after a new salary line, and at
    // 2 without one.
    if (ajusteGuardado >= 0) lista.linhaAjusteGuardada = ajusteGuardado + (temSalario ? 0 : 1);
    lista.linhas.insert(lista.linhas.end(), guardadas.begin(), guardadas.end());
    // The list is never empty here, as it holds either a stored salary or the new one. A new
    // salary line is unregistered, so it alone keeps the fortnight open.
    lista.impressa = std::all_of(lista.linhas.begin(), lista.linhas.end(),
                                 [](const LinhaQuinzena& l) { return l.registrado; });

    // A printed fortnight already had its deduction; the carry waits for the next open one.
    if (lista.impressa || ajusteGuardado >= 0) return lista;
    const Money carregado = lista.ajusteLido;
    if (carregado > Money()) {
        lista.linhaAjuste = int(lista.linhas.size());
        lista.linhas.push_back({QString::fromUtf8(kLinhaAjuste), escolhida.toString(kFormatoTela),
                                Money(), carregado, false, false});
    }
    return lista;
}

TotaisQuinzena arredondarQuinzena(Money creditos, Money debitos) {
    // 123.35 splits into 123 and 0.35, so the ceiling gives 124 and carries 0.65.
    TotaisQuinzena t{creditos, debitos, Money(), (creditos - debitos).rounded(2)};
    // Rounding toward zero gives the fraction the sign of the net: -10.40 splits into -10 and
    // -0.40, which takes the else branch and leaves the net as it is.
    const Money inteiro = t.liquido.rounded(0, Rounding::TowardZero);
    const Money fracao = t.liquido - inteiro;
    if (fracao > Money()) {
        const Money::Ceiling teto = t.liquido.ceiling(0);
        t.liquido = teto.value;
        t.ajuste = teto.carried;
    } else {
        t.ajuste = fracao;
    }
    return t;
}

TotaisQuinzena totalizarQuinzena(const std::vector<LinhaQuinzena>& linhas) {
    Money creditos;
    Money debitos;
    for (const LinhaQuinzena& l : linhas) {
        // The amounts of a line with a blank description are left out too. The carried adjustment
        // does count as a debit: credits of 1000.00 less 0.65 give 999.35, rounded to 1000.00 with
        // 0.65 carried again.
        if (l.descricao.trimmed().isEmpty()) continue;
        creditos += l.credito;
        debitos += l.debito;
    }
    return arredondarQuinzena(creditos, debitos);
}

bool gravarQuinzena(Database& db, const GravacaoQuinzena& g,
                    const std::function<void()>& antesDeConfirmar) {
    for (const LinhaGravadaQuinzena& l : g.linhas) {
        // All lines are checked before the transaction begins, so a bad one throws before the
        // database is touched.
        if (!l.data.isValid())
            throw std::invalid_argument("linha " + std::to_string(l.sequencia) + " sem data");
        // Once stored, such a line would be read by the next listing as the adjustment and keep
        // the real carry from being added.
        if (!l.ajuste && linhaDeAjuste(l.descricao))
            throw std::invalid_argument("linha " + std::to_string(l.sequencia) +
                                        " descrita AJUSTE sem ser o arredondamento levado");
    }
    Transaction t(db);
    // Read inside the transaction, which holds the other writers off until it ends.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM FUNCIONARIOS WHERE NUMEROINTERNO = ?"), {g.numero})
             .isValid() ||
        guardadasDaQuinzena(db, g.numero, g.quinzena) != g.guardadas)
        return false;
    // A negative adjustment rounded nothing up: there is nothing to carry.
    if (g.comRecibo || g.consomeAjuste) {
        // Without a receipt the carry was only used up, so it goes to zero; with one, 0.65
        // replaces it, while -0.40 or 0 clears it.
        const Money carry = g.comRecibo && g.ajusteNovo > Money() ? g.ajusteNovo : Money();
        // The WHERE clause is also the check on the carry: if it differs from the value listed, no
        // row matches and the save stops. COALESCE lets a NULL carry match a listed 0.
        if (db.execCount(QStringLiteral("UPDATE FUNCIONARIOS SET AJUSTE = ? WHERE NUMEROINTERNO "
                                        "= ? AND COALESCE(AJUSTE, 0) = ?"),
                         {carry.toDb(), g.numero, g.ajusteLido.toDb()}) == 0)
            return false;
    }
    // The whole fortnight is deleted before the inserts, so a line the caller left out disappears
    // from the table.
    db.exec(QStringLiteral("DELETE FROM RECEITASDESPESAS WHERE NUMEROINTERNO = ? "
                           "AND DATA BETWEEN ? AND ?"),
            {g.numero, isoQuinzena(g.quinzena.inicio), isoQuinzena(g.quinzena.fim)});
    for (const LinhaGravadaQuinzena& l : g.linhas)
        db.exec(QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, "
                               "DESCRICAO, VALORCREDITO, VALORDEBITO, REGISTRADO) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {g.numero, l.sequencia, isoQuinzena(l.data), l.descricao, l.credito.toDb(),
                 l.debito.toDb(), l.registrado ? QStringLiteral("1") : QStringLiteral("")});
    if (antesDeConfirmar) antesDeConfirmar();
    t.commit();
    return true;
}

} // namespace kv
