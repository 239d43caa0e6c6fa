#include "analysis/resumo_anual.h"

#include "analysis/logs_mes.h"
#include "analysis/schema.h"
#include "platform/db.h"
#include "platform/quantity.h"

#include <QFileInfo>

namespace kv {

namespace {

// The period's items as the six views sum them, with the sector of INTERVALO's first row. An
// item taken back (the cancelling row's negative total, the suite's negative quantity) counts
// with both amounts negative, so a cancelled sale nets to nothing; the items of a coupon
// cancelled whole (its "CUPOM CANCELADO" row: same checkout, day and coupon number) sold
// nothing.
const char* const kItensIntervalo =
    "CREATE VIEW ITENS_INTERVALO AS "
    "SELECT TRIM(COALESCE(L.GRUPO, '')) AS GRUPO, L.COD_PRODUTO AS COD_PRODUTO, "
    "L.DESCRICAO AS DESCRICAO, "
    "CASE WHEN L.TOTAL < 0 OR L.QUANTIDADE < 0 THEN -ABS(L.QUANTIDADE) ELSE L.QUANTIDADE END "
    "AS QUANTIDADE, "
    "CASE WHEN L.TOTAL < 0 OR L.QUANTIDADE < 0 THEN -ABS(L.TOTAL) ELSE L.TOTAL END AS TOTAL, "
    "I.SETOR AS SETOR "
    "FROM (SELECT DATA1, DATA2, TRIM(COALESCE(GRUPO, '')) AS SETOR FROM INTERVALO "
    "ORDER BY ID LIMIT 1) AS I "
    "JOIN LOGS AS L ON L.DATA BETWEEN I.DATA1 AND I.DATA2 AND L.CODIGODAOPERACAO = 62 "
    "WHERE NOT EXISTS (SELECT 1 FROM LOGS AS C WHERE C.CODIGODAOPERACAO = 70 "
    "AND C.DATA = L.DATA AND C.MAQUINA = L.MAQUINA AND C.numerodocupom = L.numerodocupom "
    "AND C.numerodocupom > 0 AND C.DESCRICAO = 'CUPOM CANCELADO')";

const QString kGrupos =
    QStringLiteral("SELECT GRUPO, SUM(TOTAL) AS SOMADETOTAL FROM ITENS_INTERVALO %1 GROUP BY GRUPO "
                   "ORDER BY SUM(TOTAL) DESC, GRUPO");
const QString kPorValor = QStringLiteral(
    "SELECT COD_PRODUTO, MAX(DESCRICAO) AS descricao, SUM(QUANTIDADE) AS SomaDeQUANTIDADE, "
    "SUM(TOTAL) AS SomaDeTOTAL FROM ITENS_INTERVALO %1 GROUP BY COD_PRODUTO "
    "ORDER BY SUM(TOTAL) DESC, SUM(QUANTIDADE) DESC, COD_PRODUTO");
const QString kPorQuantidade = QStringLiteral(
    "SELECT COD_PRODUTO, MAX(DESCRICAO) AS descricao, SUM(QUANTIDADE) AS SomaDeQUANTIDADE, "
    "SUM(TOTAL) AS SomaDeTOTAL FROM ITENS_INTERVALO %1 GROUP BY COD_PRODUTO "
    "ORDER BY SUM(QUANTIDADE) DESC, SUM(TOTAL) DESC, COD_PRODUTO");
const QString kDoSetor = QStringLiteral("WHERE GRUPO = SETOR");

QList<ProdutoSintetico> lerProdutos(Database& anual, const QString& view) {
    QList<ProdutoSintetico> produtos;
    if (!anual.viewExists(view)) return produtos;
    QSqlQuery q = anual.query(QStringLiteral("SELECT * FROM ") + view);
    while (proximaLinha(q)) {
        ProdutoSintetico p;
        p.codigo = q.value(QStringLiteral("COD_PRODUTO")).toString();
        p.descricao = q.value(QStringLiteral("descricao")).toString();
        p.quantidade = arredondarQuantidade(q.value(QStringLiteral("SomaDeQUANTIDADE")).toDouble());
        p.total = Money::fromDb(q.value(QStringLiteral("SomaDeTOTAL")));
        produtos << p;
    }
    return produtos;
}

QString parte(Money valor, Money todo) {
    return QString::number(valor.toDoubleForRatio() / todo.toDoubleForRatio() * 100.0, 'f', 2);
}

} // namespace

void criarResumoAnual(Database& anual) {
    criarTabelaLogs(anual);
    // The item and cancellation rows by operation, then date, holding every column the views sum
    // and the checkout, day and coupon a cancellation of the whole coupon names: the views read
    // the period's items, and seek each one's coupon, from it alone, never the table.
    anual.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS LOGS_RESUMO ON LOGS (CODIGODAOPERACAO, DATA, MAQUINA, "
        "numerodocupom, COD_PRODUTO, DESCRICAO, QUANTIDADE, TOTAL, GRUPO) "
        "WHERE CODIGODAOPERACAO = 62 OR CODIGODAOPERACAO = 70"));
    anual.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS INTERVALO (ID INTEGER PRIMARY KEY, "
                              "DATA1 TEXT, DATA2 TEXT, GRUPO TEXT)"));
    // Made again, so that a summary made with an older rule counts as this one does; the six
    // views read it by name.
    anual.exec(QStringLiteral("DROP VIEW IF EXISTS ITENS_INTERVALO"));
    anual.exec(QString::fromLatin1(kItensIntervalo));
    const std::pair<const char*, QString> views[] = {
        {"GRUPOS", kGrupos.arg(QString())},
        {"GRUPOS_COM_GRUPO", kGrupos.arg(kDoSetor)},
        {"SOMATORIO_POR_VALOR", kPorValor.arg(QString())},
        {"SOMATORIO_POR_VALOR_COM_GRUPO", kPorValor.arg(kDoSetor)},
        {"SOMATORIO_POR_QUANTIDADE", kPorQuantidade.arg(QString())},
        {"SOMATORIO_POR_QUANTIDADE_COM_GRUPO", kPorQuantidade.arg(kDoSetor)},
    };
    for (const auto& [nome, sql] : views)
        anual.exec(
            QStringLiteral("CREATE VIEW IF NOT EXISTS %1 AS %2").arg(QLatin1String(nome), sql));
}

ResultadoSintetico pesquisarResumoAnual(Database& anual, const PedidoSintetico& pedido) {
    // Every sector is an empty text, never null: the views compare it.
    const QString grupo =
        pedido.grupo.trimmed().isEmpty() ? QStringLiteral("") : pedido.grupo.trimmed();
    const QString sufixo = grupo.isEmpty() ? QString() : QStringLiteral("_COM_GRUPO");
    const QVariantList valores{pedido.de.toString(Qt::ISODate), pedido.ate.toString(Qt::ISODate),
                               grupo};
    ResultadoSintetico r;
    Transaction t(anual);
    const QVariant primeira = anual.scalar(QStringLiteral("SELECT MIN(ID) FROM INTERVALO"));
    if (primeira.isNull())
        anual.exec(QStringLiteral("INSERT INTO INTERVALO (DATA1, DATA2, GRUPO) VALUES (?, ?, ?)"),
                   valores);
    else
        anual.exec(QStringLiteral("UPDATE INTERVALO SET DATA1 = ?, DATA2 = ?, GRUPO = ? "
                                  "WHERE ID = ?"),
                   valores + QVariantList{primeira});
    if (pedido.grupos && anual.viewExists(QStringLiteral("GRUPOS") + sufixo)) {
        QSqlQuery q = anual.query(QStringLiteral("SELECT * FROM GRUPOS") + sufixo);
        r.grupos.emplace();
        while (proximaLinha(q))
            *r.grupos << GrupoSintetico{q.value(0).toString().trimmed(),
                                        Money::fromDb(q.value(QStringLiteral("SOMADETOTAL")))};
    }
    if (pedido.produtos) {
        r.porValor = lerProdutos(anual, QStringLiteral("SOMATORIO_POR_VALOR") + sufixo);
        r.porQuantidade = lerProdutos(anual, QStringLiteral("SOMATORIO_POR_QUANTIDADE") + sufixo);
    }
    t.commit();
    return r;
}

std::optional<ResultadoSintetico> pesquisarResumoAnual(const Paths& paths,
                                                       const PedidoSintetico& pedido) {
    const QString caminho = caminhoResumoAnual(paths, pedido.de.year());
    // Open would make an empty summary of a missing file.
    if (!QFileInfo(caminho).isFile()) return std::nullopt;
    Database anual;
    if (!anual.openArquivoCompartilhado(caminho)) throw DbError(anual.lastError());
    return pesquisarResumoAnual(anual, pedido);
}

QList<QStringList> linhasGruposSinteticos(const QList<GrupoSintetico>& grupos) {
    QList<QStringList> linhas;
    QList<Money> valores;
    Money soma, semCodigo;
    for (const GrupoSintetico& g : grupos) {
        if (g.grupo.trimmed().isEmpty()) {
            semCodigo += g.total;
            continue;
        }
        linhas << QStringList{g.grupo.trimmed(), g.total.toString()};
        valores << g.total;
        soma += g.total;
    }
    const Money total = soma + semCodigo;
    linhas << QStringList{QStringLiteral("Sem Código"), semCodigo.toString()}
           << QStringList{QStringLiteral("Total"), total.toString()};
    valores << semCodigo << total;
    if (total > Money())
        for (int i = 0; i < linhas.size(); ++i)
            linhas[i] << parte(valores.at(i), total);
    return linhas;
}

QList<QStringList> linhasProdutosSinteticos(const QList<ProdutoSintetico>& produtos,
                                            MedidaSintetica medida) {
    Money somaValor;
    double somaQuantidade = 0;
    for (const ProdutoSintetico& p : produtos) {
        somaValor += p.total;
        somaQuantidade += p.quantidade;
    }
    somaQuantidade = arredondarQuantidade(somaQuantidade);
    QList<QStringList> linhas;
    for (const ProdutoSintetico& p : produtos) {
        QString share;
        if (medida == MedidaSintetica::Valor && somaValor != Money())
            share = parte(p.total, somaValor);
        else if (medida == MedidaSintetica::Quantidade && somaQuantidade != 0)
            share = QString::number(p.quantidade / somaQuantidade * 100.0, 'f', 2);
        linhas << QStringList{p.codigo, p.descricao, textoQuantidade(p.quantidade),
                              p.total.toString(), share};
    }
    return linhas;
}

} // namespace kv
