#include "stock/quantidade_minima.h"

#include "platform/db.h"
#include "platform/insercao_lotes.h"
#include "platform/money.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/sazonalidade.h"

#include <QVariant>
#include <cmath>
#include <optional>
#include <vector>

namespace kv {

namespace {

QString isoQuantidadeMinima(const QDate& dia) {
    return dia.toString(Qt::ISODate);
}

// num / den rounded half away from zero; den > 0. Wide enough for any delivery days times any
// stored sum.
qint64 dividirArredondando(__int128 num, __int128 den) {
    const __int128 absoluto = num < 0 ? -num : num;
    const __int128 q = (2 * absoluto + den) / (2 * den);
    return static_cast<qint64>(num < 0 ? -q : q);
}

double quantidadeMinima(qint64 somaMilesimos, int dias, bool pesado) {
    const __int128 num = __int128(somaMilesimos) * dias;
    if (pesado) return double(dividirArredondando(num, kDiasDaMedia)) / 1000.0;
    return double(dividirArredondando(num, __int128(kDiasDaMedia) * 1000));
}

// A quantity cell: blank when the field is empty.
QString textoCampo(const QVariant& v) {
    return v.isNull() ? QString() : textoQuantidade(v.toDouble());
}

} // namespace

QuantidadesMinimas quantidadesMinimas(qint64 somaMilesimos, int diasEntrega, int diasSeguranca,
                                      const QString& unidade) {
    const bool pesado = unidade.toUpper().contains(QLatin1Char('K'));
    return {quantidadeMinima(somaMilesimos, diasEntrega, pesado),
            quantidadeMinima(somaMilesimos, diasSeguranca, pesado)};
}

ConsultaQtdMprd consultaVendasDaJanela(const QString& grupo, const QDate& hoje) {
    // The product's days of the window sit together in DESEMPENHO_PRODUTO_DIA; the first
    // supplier of a trade name is the first entry of FORNECEDORES_FANTASIA.
    ConsultaQtdMprd c;
    c.sql = QStringLiteral("SELECT PRODUTOS.COD_PRODUTO, PRODUTOS.UNIDADE, "
                           "(SELECT COALESCE(FORNECEDORES.STATUS, %1) FROM FORNECEDORES "
                           "WHERE UPPER(FORNECEDORES.FANTASIA) = UPPER(PRODUTOS.FORNECEDOR) "
                           "AND TRIM(PRODUTOS.FORNECEDOR) <> '' "
                           "ORDER BY FORNECEDORES.CODIGO LIMIT 1), "
                           "SUM(DESEMPENHO.QUANTIDADE) "
                           "FROM PRODUTOS LEFT JOIN DESEMPENHO "
                           "ON DESEMPENHO.COD_PRODUTO = PRODUTOS.COD_PRODUTO "
                           "AND DESEMPENHO.DATA >= ? AND DESEMPENHO.DATA < ?")
                .arg(kEntregaSemPrazo);
    // Days are ISO texts: the window is the first day up to, not including, tomorrow.
    c.parametros << isoQuantidadeMinima(hoje.addDays(1 - kDiasDaMedia))
                 << isoQuantidadeMinima(hoje.addDays(1));
    if (grupo != kTodosQtdMprd) {
        c.sql += QStringLiteral(" WHERE ") +
                 condicaoIgual(QStringLiteral("PRODUTOS.GRUPO"), grupo, c.parametros);
    }
    c.sql +=
        QStringLiteral(" GROUP BY PRODUTOS.COD_PRODUTO, PRODUTOS.UNIDADE, PRODUTOS.FORNECEDOR");
    return c;
}

int gerar_agora(Database& db, const QString& grupo, int diasSeguranca, const QDate& hoje,
                int* semFornecedor) {
    const int seguranca = diasSeguranca > 0 ? diasSeguranca : kSegurancaPadrao;
    const ConsultaQtdMprd c = consultaVendasDaJanela(grupo, hoje);
    struct Gravacao {
        QVariant codigo;
        QuantidadesMinimas q;
    };
    std::vector<Gravacao> gravacoes;
    int deixados = 0;
    // The statements outlive the transaction, so that the server frees them after a rollback.
    QSqlQuery vendas;
    std::optional<InsercaoEmLotes> gravar;
    Transaction t(db);
    // Only the two fields the read does not use change.
    vendas = db.query(c.sql, c.parametros);
    while (proximaLinha(vendas)) {
        const QVariant entrega = vendas.value(2);
        if (entrega.isNull()) { // no supplier of that name: left as it was
            ++deixados;
            continue;
        }
        const qint64 soma = std::llround(vendas.value(3).toDouble() * 1000.0);
        gravacoes.push_back({vendas.value(0), quantidadesMinimas(soma, entrega.toInt(), seguranca,
                                                                 vendas.value(1).toString())});
    }
    // Many products to a statement: one UPDATE per product is a round trip each on the server.
    gravar.emplace(db,
                   QStringLiteral("UPDATE PRODUTOS SET ESTOQUEMINIMO = V.column2, "
                                  "ESTOQUE_DE_SEGURANCA = V.column3 FROM (VALUES "),
                   QStringLiteral("(CAST(? AS TEXT), CAST(? AS DOUBLE PRECISION), "
                                  "CAST(? AS DOUBLE PRECISION))"),
                   3, qint64(gravacoes.size()),
                   QStringLiteral(") AS V WHERE PRODUTOS.COD_PRODUTO = V.column1"));
    for (const Gravacao& g : gravacoes)
        gravar->adicionar({g.codigo, g.q.minimo, g.q.seguranca});
    t.commit();
    if (semFornecedor) *semFornecedor = deixados;
    return int(gravacoes.size());
}

ConsultaQtdMprd consultaQuantidadeMinima(Database& db, const FiltroQtdMprd& filtro) {
    const QString comparada = filtro.comparacao == ComparacaoQtdMprd::Minima
                                  ? QStringLiteral("ESTOQUEMINIMO")
                                  : QStringLiteral("ESTOQUE_DE_SEGURANCA");
    ConsultaQtdMprd c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, ESTOQUEATUAL, "
                           "ESTOQUEMINIMO, ESTOQUE_DE_SEGURANCA FROM PRODUTOS "
                           "WHERE COALESCE(ESTOQUEATUAL, 0) < COALESCE(%1, 0)")
                .arg(comparada);
    if (filtro.excluirZerados)
        c.sql += QStringLiteral(" AND ESTOQUEATUAL > 0 AND %1 > 0").arg(comparada);
    if (filtro.grupo != kTodosQtdMprd) {
        c.sql += QStringLiteral(" AND ") +
                 condicaoIgual(QStringLiteral("GRUPO"), filtro.grupo, c.parametros);
    }
    if (filtro.sazonal != kTodosQtdMprd)
        c.sql += QStringLiteral(" AND ") +
                 condicaoTemSazonalidades(db, QStringLiteral("PRODUTOS"), {filtro.sazonal},
                                          listaSazonalidades(db), c.parametros);
    c.sql += QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("DESCRICAO")) +
             QStringLiteral(", COD_PRODUTO");
    return c;
}

QStringList linhaQuantidadeMinima(const QSqlQuery& registro) {
    return {registro.value(0).toString() + QLatin1Char('-') + registro.value(1).toString(),
            registro.value(2).toString(),
            Money::fromDb(registro.value(3)).toString(2),
            textoCampo(registro.value(4)),
            textoCampo(registro.value(5)),
            textoCampo(registro.value(6))};
}

std::vector<QStringList> listarQuantidadeMinima(Database& db, const FiltroQtdMprd& filtro) {
    const ConsultaQtdMprd c = consultaQuantidadeMinima(db, filtro);
    std::vector<QStringList> linhas;
    QSqlQuery q = db.stream(c.sql, c.parametros);
    while (proximaLinha(q))
        linhas.push_back(linhaQuantidadeMinima(q));
    return linhas;
}

} // namespace kv
