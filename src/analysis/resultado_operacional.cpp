#include "analysis/resultado_operacional.h"

#include "platform/db.h"
#include "platform/numero_digitado.h"

#include <QSet>
#include <QSqlQuery>

namespace kv {

namespace {

// Sums each account's amounts from a query that returns CODIGO_CONTA and its sum, keeping the
// sub-accounts only.
Money somarContas(QSqlQuery q, const QSet<QString>& contas) {
    Money soma;
    while (proximaLinha(q))
        if (contas.contains(q.value(0).toString().trimmed())) soma += Money::fromDb(q.value(1));
    return soma;
}

} // namespace

bool contaOperacional(const QString& codigo) {
    const QString t = codigo.trimmed();
    int i = 0;
    if (i < t.size() && t[i] == QLatin1Char('+')) ++i;
    const int inicioInteiro = i;
    qint64 inteiro = 0;
    while (i < t.size() && t[i].isDigit() && inteiro < 1000000000)
        inteiro = inteiro * 10 + t[i++].digitValue();
    const bool temInteiro = i > inicioInteiro;
    bool fracao = false;
    if (i < t.size() && t[i] == QLatin1Char('.'))
        for (++i; i < t.size() && t[i].isDigit(); ++i)
            fracao = fracao || t[i] != QLatin1Char('0');
    // Not whole and above 1: a whole part of at least 1 with a fraction that is not zero.
    return temInteiro && inteiro >= 1 && fracao;
}

DespesasOperacionais despesasOperacionais(Database& mercado, const QDate& de, const QDate& ate) {
    QSet<QString> contas;
    for (const QString& codigo : mercado.textos(QStringLiteral("SELECT CODIGO FROM DESPESAS")))
        if (contaOperacional(codigo)) contas.insert(codigo);
    DespesasOperacionais d;
    if (contas.isEmpty()) return d;
    // Dates are ISO texts, some with a time: the period runs to the start of the next day.
    const QVariantList periodo{de.toString(Qt::ISODate), ate.addDays(1).toString(Qt::ISODate)};
    d.pagas = somarContas(mercado.query(QString::fromLatin1(kSomaFluxoPorConta), periodo), contas);
    d.aPagar =
        somarContas(mercado.query(QString::fromLatin1(kSomaCpagarPorConta), periodo), contas);
    return d;
}

ColunaResultado lerColunaResultado(const QStringList& valores, const QString& campo) {
    ColunaResultado r;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const NumeroDigitado n =
            lerNumeroDigitado(valores[i], {campo, TipoNumero::Dinheiro, false, true});
        if (!n.ok()) return {{}, {}, n.erro, int(i) + 1};
        // Each amount within its limit; the sum of a hundred of them still fits the money.
        (i == 0 ? r.vendas : r.despesas) += n.dinheiro;
    }
    return r;
}

QString percentualTotal(Money despesas, Money vendas) {
    if (vendas.isZero()) return QString();
    const double pct = despesas.toDoubleForRatio() / vendas.toDoubleForRatio() * 100.0;
    return QString::number(pct + 0.0, 'f', 2);
}

} // namespace kv
