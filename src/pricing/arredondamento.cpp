/*
 * Turns a computed price's cents into the cents a rule table prescribes, and keeps that table.
 * Pricing takes the rules from carregarArredondamento once and passes the list to arredondar,
 * which touches no database. Editing works on rows from lerRegrasArredondamento: the change and
 * the delete take the row as it was read and act only while the stored pair still matches it.
 */
#include "pricing/arredondamento.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace kv {

namespace {

// The readjust looks at no more rules than the 99 cents values need, and one spare.
constexpr size_t kRegrasConsultadas = 100;

// A cell read from a NULL, or never stored, compares with the empty text the COALESCE gives.
QString centavosLidos(const QString& texto) {
    return texto.isNull() ? QStringLiteral("") : texto;
}

} // namespace

ListaArredondamento carregarArredondamento(Database& db) {
    ListaArredondamento lista;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT TEM, SERA FROM ARREDONDAMENTO ORDER BY SEQUENCIA"));
    // Trimmed here so that padded cells still match the two-digit lookup; lerRegrasArredondamento
    // leaves them raw, because its text is compared with the stored cells later.
    while (proximaLinha(q))
        lista.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return lista;
}

bool centavosValidos(const QString& texto) {
    // isDigit also accepts digits of other scripts, hence the limit to codes below 128.
    return texto.size() == 2 && texto[0].isDigit() && texto[1].isDigit() &&
           texto[0].unicode() < 128 && texto[1].unicode() < 128;
}

std::optional<Money> arredondar(const ListaArredondamento& lista, Money preco) {
    const Money cortado = preco.rounded(2, Rounding::TowardZero);
    // Units are ten-thousandths: 12.4799 is 124799, cut to 124700, then 1247 whole cents, of which
    // 47 remain.
    const qint64 centavos = (cortado.units() / 100) % 100;
    if (centavos == 0) return preco;
    const QString tem =
        QStringLiteral("%1").arg(centavos < 0 ? -centavos : centavos, 2, 10, QLatin1Char('0'));
    const RegraArredondamento* regra = nullptr;
    const size_t n = std::min(lista.size(), kRegrasConsultadas);
    // No break, so a later match replaces an earlier one; a match with an unusable SERA is passed
    // over and leaves the earlier one standing.
    for (size_t i = 0; i < n; ++i)
        if (lista[i].tem == tem && centavosValidos(lista[i].sera)) regra = &lista[i];
    if (!regra) return std::nullopt;
    const qint64 novos = regra->sera.toLongLong() * 100;
    // The remainder carries the price's sign, so this cuts toward zero: with 47 to 49, 124700
    // gives 120000 + 4900 = 12.49, and -124700 gives -120000 - 4900 = -12.49.
    const qint64 inteiro = cortado.units() - cortado.units() % Money::UnitsPerReal;
    return Money::fromUnits(preco.units() < 0 ? inteiro - novos : inteiro + novos);
}

std::vector<LinhaArredondamento> lerRegrasArredondamento(Database& db) {
    std::vector<LinhaArredondamento> linhas;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT SEQUENCIA, TEM, SERA FROM ARREDONDAMENTO ORDER BY TEM, SEQUENCIA"));
    while (proximaLinha(q))
        linhas.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return linhas;
}

qint64 acrescentarRegraArredondamento(Database& db, const QString& tem, const QString& sera) {
    Transaction t(db);
    // On an empty table the COALESCE makes the first number 1.
    const qint64 sequencia =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(SEQUENCIA), 0) + 1 FROM ARREDONDAMENTO"))
            .toLongLong();
    db.exec(QStringLiteral("INSERT INTO ARREDONDAMENTO (SEQUENCIA, TEM, SERA) VALUES (?, ?, ?)"),
            {sequencia, tem, sera});
    t.commit();
    return sequencia;
}

bool alterarRegraArredondamento(Database& db, const LinhaArredondamento& lida, bool sendo,
                                const QString& texto) {
    // A rule is its pair of cents: the other cell changed is as much a conflict as this one.
    return db.execCount(
               QStringLiteral("UPDATE ARREDONDAMENTO SET %1 = ? WHERE SEQUENCIA = ? AND "
                              "COALESCE(TEM, '') = ? AND COALESCE(SERA, '') = ?")
                   .arg(sendo ? QStringLiteral("TEM") : QStringLiteral("SERA")),
               {texto, lida.sequencia, centavosLidos(lida.tem), centavosLidos(lida.sera)}) > 0;
}

bool excluirRegraArredondamento(Database& db, const LinhaArredondamento& lida) {
    return db.execCount(QStringLiteral("DELETE FROM ARREDONDAMENTO WHERE SEQUENCIA = ? AND "
                                       "COALESCE(TEM, '') = ? AND COALESCE(SERA, '') = ?"),
                        {lida.sequencia, centavosLidos(lida.tem), centavosLidos(lida.sera)}) > 0;
}

} // namespace kv
