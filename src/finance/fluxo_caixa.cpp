/*
 * Reads the cash-flow entries of one direction and period from FLUXO, adds them up and lays the
 * result out for print. consultaFluxo builds the statement and its parameters together, and
 * relendo runs it and collects the rows. The printout works only from the texts given to it in
 * ImpressaoFluxo and reads no table, so it shows the rows and totals as the window had them.
 */
#include "finance/fluxo_caixa.h"

#include "finance/pagina_texto.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"

#include <QSqlQuery>

namespace kv {

namespace {

// Reads n digits from position de, or gives -1 at the first character that is not a digit. The
// text must reach de + n; deIsoFluxo checks the length first.
int digitos(const QString& t, int de, int n) {
    int v = 0;
    for (int i = de; i < de + n; ++i) {
        const QChar c = t.at(i);
        if (!c.isDigit()) return -1;
        v = v * 10 + c.digitValue();
    }
    return v;
}

// "YYYY-MM-DD" (a time after it ignored) without the cost of a format parse: the listing
// reads every row.
QDate deIsoFluxo(const QString& t) {
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-')) return {};
    const int a = digitos(t, 0, 4), m = digitos(t, 5, 2), d = digitos(t, 8, 2);
    if (a < 0 || m < 0 || d < 0) return {};
    // A day that does not exist, such as 2023-02-30, gives an invalid QDate here, the same as a
    // malformed text.
    return QDate(a, m, d);
}

std::optional<QDate> dataNaPonta(Database& db, const QString& sql) {
    // With no dated entry the text is empty, too short for deIsoFluxo, and the result is nullopt.
    const QDate d = deIsoFluxo(db.scalar(sql).toString());
    if (!d.isValid()) return std::nullopt;
    return d;
}

} // namespace

ConsultaFluxo consultaFluxo(const FiltroFluxo& f) {
    ConsultaFluxo c;
    // The end as "before the next day": a stored time of day stays inside its day.
    c.sql = QStringLiteral("SELECT DATA, DESCRICAO, VALOR FROM FLUXO WHERE DATA >= ? AND "
                           "DATA < ? AND ") +
            (f.credito ? QStringLiteral("SAIDAENTRADA <> 0") : QStringLiteral("SAIDAENTRADA = 0"));
    // For an end of 2024-01-31 the second bound is 2024-02-01, so an entry stored as 2024-01-31
    // 18:00 is still listed. condicaoTexto gets the list with both dates in it, and its values
    // must follow them as its placeholders do.
    c.params << f.de.toString(Qt::ISODate) << f.ate.addDays(1).toString(Qt::ISODate);
    const QString texto = f.descricao.trimmed();
    if (!texto.isEmpty()) {
        c.sql += QStringLiteral(" AND ") +
                 condicaoTexto(QStringLiteral("DESCRICAO"), texto, false, c.params);
    }
    // Entries of one day in the order they were written, the same on both engines.
    c.sql += QStringLiteral(" ORDER BY DATA, ID");
    return c;
}

ListaFluxo relendo(Database& db, const FiltroFluxo& f) {
    ListaFluxo lista;
    if (!f.de.isValid() || !f.ate.isValid()) return lista;
    const ConsultaFluxo c = consultaFluxo(f);
    QSqlQuery q = db.stream(c.sql, c.params);
    Money soma;
    while (proximaLinha(q)) {
        LinhaFluxo l;
        l.data = deIsoFluxo(q.value(0).toString());
        l.descricao = q.value(1).toString();
        const QVariant valor = q.value(2);
        if (!valor.isNull()) {
            l.valor = Money::fromDb(valor);
            soma += *l.valor;
        }
        lista.linhas.push_back(std::move(l));
    }
    (f.credito ? lista.entradas : lista.saidas) = soma;
    // The statement covers one direction, so the other total stays zero: with 150.00 paid out,
    // saldo() gives -150.00.
    return lista;
}

QString consultaPrimeiraData() {
    // "> ''" leaves the dateless entries out; NULLs sort at different ends on the two engines.
    return QStringLiteral("SELECT DATA FROM FLUXO WHERE DATA > '' ORDER BY DATA LIMIT 1");
}

QString consultaUltimaData() {
    return QStringLiteral("SELECT DATA FROM FLUXO WHERE DATA > '' ORDER BY DATA DESC LIMIT 1");
}

std::optional<QDate> primeiraDataFluxo(Database& db) {
    return dataNaPonta(db, consultaPrimeiraData());
}

std::optional<QDate> ultimaDataFluxo(Database& db) {
    return dataNaPonta(db, consultaUltimaData());
}

QString totalFluxo(Money valor) {
    return valor.toString().rightJustified(18);
}

QString valorFluxo(const std::optional<Money>& valor) {
    return valor ? valor->toString() : QString();
}

QString descricaoImpressa(const QString& descricao) {
    static const QString pagamento = QStringLiteral("Pagamento da Conta :");
    static const QString atraves = QStringLiteral("através da Conta:");
    if (!descricao.startsWith(pagamento)) return descricao;
    // "Pagamento da Conta : Luz através da Conta: Banco" becomes "Pgt. Luz  c/ Banco", which
    // leaves more of the 65-character description column for the rest.
    QString t = QStringLiteral("Pgt.") + descricao.mid(pagamento.size());
    const qsizetype i = t.indexOf(atraves);
    if (i >= 0) t.replace(i, atraves.size(), QStringLiteral(" c/"));
    return t;
}

QString reguaFluxo() {
    return QString(90, QChar(0x00AF));
}

namespace {

constexpr int kLinhasPorPaginaFluxo = 55;

// `cabecalho_pagina`.
void cabecalhoFluxo(PaginaTexto& p, const ImpressaoFluxo& d, int pagina) {
    p.titulos(d.loja, d.titulo);
    p.linha(QStringLiteral("Período de ") + d.de + QStringLiteral(" até ") + d.ate +
            (d.bloco ? QStringLiteral(" (Apenas os ítens selecionados) >>> ")
                     : QStringLiteral(" >>> ")) +
            d.descricao + QStringLiteral(" <<<"));
    p.titulosColunas(d.hoje, pagina, reguaFluxo(),
                     QStringLiteral("|Data      |Descricao                                        "
                                    "                |Valor     |"));
}

} // namespace

TrabalhoTexto impressaoFluxo(const ImpressaoFluxo& d) {
    PaginaTexto p;
    // One job: its pages turn.
    paginarLinhas(
        p, d.linhas.size(), kLinhasPorPaginaFluxo, false, reguaFluxo(),
        [&](qsizetype i) {
            const QStringList& l = d.linhas.at(i);
            // The row is 1 + 10 + 1 + 65 + 1 + 10 + 1 = 89 characters wide; a change of width here
            // must be made in the column titles of cabecalhoFluxo too.
            p.linha(QLatin1Char('|') + alinharDireita(celulaImpressa(l, 1), 10) + QLatin1Char('|') +
                    alinharEsquerda(descricaoImpressa(celulaImpressa(l, 2)), 65) +
                    QLatin1Char('|') + alinharDireita(celulaImpressa(l, 3), 10) + QLatin1Char('|'));
        },
        [&](int pagina) { cabecalhoFluxo(p, d, pagina); });
    p.linha(reguaFluxo());
    if (!d.bloco) {
        p.negrito(true);
        // Each label has 20 characters and totalFluxo pads to 18, so the amounts end in the same
        // column.
        p.linha(QStringLiteral("Total de Entrada R$ ") + d.entradas, 39);
        p.linha(QStringLiteral("Total de Saidas  R$ ") + d.saidas, 39);
        p.linha(QStringLiteral("--------------------------------------"), 39);
        p.linha(QStringLiteral("Tot.Geral (Saldo)R$ ") + d.saldo, 39);
        p.negrito(false);
    }
    return p.fim();
}

} // namespace kv
