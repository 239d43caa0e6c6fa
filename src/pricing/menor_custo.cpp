/*
 * Finds, for each product, the cheapest invoiced purchase of a period and sets it against the cost
 * now stored on the product. The consulta functions fill one shared SQL text with a filter and
 * pair it with its bound values; the functions that take a Database run it and turn each row into
 * a MenorCusto through lerMenorCusto. The cell texts and the cheaper side are then worked out from
 * that struct alone, with no further query. gravarIntervalo stands apart: the queries here take
 * their period as bound values and do not read the row it writes.
 */
#include "pricing/menor_custo.h"

#include "pricing/margem.h"
#include "pricing/respostas_cotacao.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"

#include <QSqlQuery>

namespace kv {

namespace {

// The lowest-cost purchase of each product is the first of its period's purchases in cost
// order, the latest first among equal costs (a purchase without time goes last on its day).
// The purchases are reached per product through MEDIACUSTO_CODIGO.
const QString kConsulta = QStringLiteral(
    "SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, PRECO, DATA, FORNECEDOR, PRECOCOMPRA, "
    "DATAULTIMACOMPRA, PRECOVENDA FROM (SELECT p.COD_PRODUTO, p.DIGITO, p.DESCRICAO, p.GRUPO, "
    "m.PRECO, m.DATA, m.FORNECEDOR, p.PRECOCOMPRA, p.DATAULTIMACOMPRA, p.PRECOVENDA, "
    "ROW_NUMBER() OVER (PARTITION BY p.COD_PRODUTO ORDER BY m.PRECO, m.DATA DESC, "
    "COALESCE(m.AGORA, '') DESC) AS ORDEM FROM PRODUTOS p JOIN MEDIACUSTO m "
    "ON m.COD_PRODUTO = p.COD_PRODUTO WHERE m.DATA >= ? AND m.DATA <= ? AND m.PRECO > 0 "
    "AND TRIM(m.NOTAFISCAL) <> ''%1) menor WHERE ORDEM = 1 ORDER BY %2, COD_PRODUTO");

// The products as a person reads them.
const QString kOrdemMenorCusto = ordemTexto(QStringLiteral("DESCRICAO"));

// Up to this many groups, a statement each reaches their products through PRODUTOS_GRUPO.
constexpr qsizetype kGruposPorConsulta = 3;

// The first two bound values of each query, in the order of the two date marks in kConsulta. The
// filter is inserted after those marks, so its own values must be appended behind these.
QVariantList dias(const PeriodoCusto& p) {
    return {p.de.toString(Qt::ISODate), p.ate.toString(Qt::ISODate)};
}

// Keeps Null apart from zero: a product without a stored cost shows an empty cell, one stored at
// zero shows its amount.
std::optional<Money> dinheiroMenorCusto(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return Money::fromDb(v);
}

// As stored, fractions of a cent included: the marked side must differ in sight too.
QString textoMenorCusto(const std::optional<Money>& m) {
    return m ? textoOferta(*m) : QString();
}

// part x 100 / base with two decimals; empty without a base.
QString percentualMenorCusto(Money parte, const std::optional<Money>& base) {
    // The result of percentualMargem is dereferenced without a check, so a missing or zero base
    // has to leave first. A part of 2.00 on a base of 8.00 gives 25.00.
    if (!base || base->isZero()) return {};
    return percentualMargem(parte, *base)->toString();
}

} // namespace

ConsultaMenorCusto consultaMenorCustoDoGrupo(const PeriodoCusto& periodo, const QString& grupo) {
    // The upper-case comparison reaches the group through PRODUTOS_GRUPO; the range keeps the
    // match exact. A plain "p.GRUPO = ?" would not do: SQLite carries its value into UPPER(p.GRUPO)
    // and then reads the whole catalogue.
    QVariantList p = dias(periodo);
    // One value for the UPPER comparison and one for each end of the range. With both ends equal
    // only the exact text passes: for "Bebidas", a product stored under "BEBIDAS" meets the first
    // condition and fails the range.
    p << grupo << grupo << grupo;
    return {kConsulta.arg(
                QStringLiteral(" AND UPPER(p.GRUPO) = UPPER(?) AND p.GRUPO >= ? AND p.GRUPO <= ?"),
                kOrdemMenorCusto),
            p};
}

// The numbering restarts per product code, so this filter leaves at most one row with ORDEM = 1.
ConsultaMenorCusto consultaMenorCustoDoProduto(const PeriodoCusto& periodo, const QString& codigo) {
    QVariantList p = dias(periodo);
    p << codigo;
    return {kConsulta.arg(QStringLiteral(" AND p.COD_PRODUTO = ?"), kOrdemMenorCusto), p};
}

// With an empty filter the two days are the only bound values.
ConsultaMenorCusto consultaMenorCustoDeTodos(const PeriodoCusto& periodo) {
    return {kConsulta.arg(QString(), kOrdemMenorCusto), dias(periodo)};
}

// Reads by position, so the order must match the outer SELECT of kConsulta; menoresCustosDosGrupos
// also relies on the group being at position 3.
MenorCusto lerMenorCusto(const QSqlQuery& r) {
    MenorCusto m;
    m.codigo = r.value(0).toString();
    m.digito = r.value(1).toString();
    m.descricao = r.value(2).toString();
    m.grupo = r.value(3).toString();
    m.preco = Money::fromDb(r.value(4));
    m.data = r.value(5).toString();
    m.fornecedor = r.value(6).toString();
    m.precoCompra = dinheiroMenorCusto(r.value(7));
    m.dataUltimaCompra = r.value(8).toString();
    m.precoVenda = dinheiroMenorCusto(r.value(9));
    return m;
}

// Rows arrive in the statement's order, by description and then code, and are kept that way.
std::vector<MenorCusto> menoresCustosDoGrupo(Database& mercado, const PeriodoCusto& periodo,
                                             const QString& grupo) {
    const ConsultaMenorCusto c = consultaMenorCustoDoGrupo(periodo, grupo);
    std::vector<MenorCusto> linhas;
    QSqlQuery q = mercado.query(c.sql, c.parametros);
    while (proximaLinha(q))
        linhas.push_back(lerMenorCusto(q));
    return linhas;
}

std::vector<MenorCusto> menoresCustosDosGrupos(Database& mercado, const PeriodoCusto& periodo,
                                               const QStringList& grupos) {
    std::vector<MenorCusto> linhas;
    // The two paths must give the same order: groups as listed, and by description and code inside
    // each group.
    if (grupos.size() <= kGruposPorConsulta) {
        for (const QString& g : grupos) {
            std::vector<MenorCusto> doGrupo = menoresCustosDoGrupo(mercado, periodo, g);
            linhas.insert(linhas.end(), std::make_move_iterator(doGrupo.begin()),
                          std::make_move_iterator(doGrupo.end()));
        }
        return linhas;
    }
    // Each chosen group's rows keep the statement's order: description, then code.
    QHash<QString, std::vector<MenorCusto>> porGrupo;
    // An entry for each chosen group before reading makes the lookup below serve as the filter: a
    // row whose group has no entry is dropped without being converted. The key compares exactly,
    // letter case included, as the range does in the single-group query.
    for (const QString& g : grupos)
        porGrupo.insert(g, {});
    const ConsultaMenorCusto c = consultaMenorCustoDeTodos(periodo);
    QSqlQuery q = mercado.stream(c.sql, c.parametros);
    while (proximaLinha(q)) {
        const auto i = porGrupo.find(q.value(3).toString());
        if (i != porGrupo.end()) i->push_back(lerMenorCusto(q));
    }
    // Walks the caller's list because a QHash has no order of its own.
    for (const QString& g : grupos) {
        std::vector<MenorCusto>& doGrupo = porGrupo[g];
        linhas.insert(linhas.end(), std::make_move_iterator(doGrupo.begin()),
                      std::make_move_iterator(doGrupo.end()));
        // Moving the elements out leaves hollow rows in the vector; without clearing it, a group
        // listed twice would add them to the result.
        doGrupo.clear();
    }
    return linhas;
}

std::optional<MenorCusto> menorCustoDoProduto(Database& mercado, const PeriodoCusto& periodo,
                                              const QString& codigo) {
    const ConsultaMenorCusto c = consultaMenorCustoDoProduto(periodo, codigo);
    QSqlQuery q = mercado.query(c.sql, c.parametros);
    // No row means that the product has no purchase in the period with both an invoice number and
    // a cost above zero, or that the code is unknown.
    if (!proximaLinha(q)) return std::nullopt;
    return lerMenorCusto(q);
}

QHash<QString, MenorCusto> menoresCustosPorCodigo(Database& mercado, const PeriodoCusto& periodo) {
    const ConsultaMenorCusto c = consultaMenorCustoDeTodos(periodo);
    QHash<QString, MenorCusto> linhas;
    QSqlQuery q = mercado.stream(c.sql, c.parametros);
    while (proximaLinha(q)) {
        MenorCusto m = lerMenorCusto(q);
        // Copied before the struct is handed over, so the key does not refer into an object being
        // moved. Each code comes once from the query, so no insert replaces an earlier one.
        const QString codigo = m.codigo;
        linhas.insert(codigo, std::move(m));
    }
    return linhas;
}

LadoMaisBarato ladoMaisBarato(const MenorCusto& m) {
    if (!m.precoCompra || m.preco == *m.precoCompra) return LadoMaisBarato::Nenhum;
    return m.preco < *m.precoCompra ? LadoMaisBarato::Anterior : LadoMaisBarato::Atual;
}

// Both percentages are taken on the current cost. With a lowest cost of 4.50, a current cost of
// 5.00 and a sale price of 6.50, the difference is -10.00 and the profit 30.00. When the current
// cost is missing, the zero put in its place only lets the subtraction be written:
// percentualMenorCusto sees the missing base and returns an empty text.
QStringList celulasMenorCusto(const MenorCusto& m) {
    return {(m.codigo + m.digito).trimmed(),
            m.descricao,
            textoMenorCusto(m.preco),
            dataNaTela(m.data, m.data),
            m.fornecedor,
            textoMenorCusto(m.precoCompra),
            dataNaTela(m.dataUltimaCompra, m.dataUltimaCompra),
            m.fornecedor,
            percentualMenorCusto(m.preco - m.precoCompra.value_or(Money()), m.precoCompra),
            textoMenorCusto(m.precoVenda),
            percentualMenorCusto(m.precoVenda.value_or(Money()) - m.precoCompra.value_or(Money()),
                                 m.precoCompra)};
}

// The count and the write share one transaction, so the choice between adding and updating belongs
// to the same unit of work as its result. The UPDATE has no WHERE and relies on the table holding
// a single row.
void gravarIntervalo(Database& mercado, const PeriodoCusto& periodo) {
    const QVariantList p = dias(periodo);
    Transaction t(mercado);
    if (mercado.scalar(QStringLiteral("SELECT COUNT(*) FROM INTERVALO")).toLongLong() == 0)
        mercado.exec(QStringLiteral("INSERT INTO INTERVALO (DATA1, DATA2) VALUES (?, ?)"), p);
    else
        mercado.exec(QStringLiteral("UPDATE INTERVALO SET DATA1 = ?, DATA2 = ?"), p);
    t.commit();
}

} // namespace kv
