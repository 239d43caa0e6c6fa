#include "registers/consulta_produtos.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"

#include <QSqlQuery>
#include <QVariant>

namespace kv {

namespace {

// The description's key first: the position in description order comes with the row.
const QString kColunasConsultaProdutos =
    chaveTexto(QStringLiteral("DESCRICAO")) +
    QStringLiteral(
        ", COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, "
        "SITUACAOTRIBUTARIA, ESTOQUEATUAL, ESTOQUEMINIMO, PRECOCOMPRA, PRECOVENDA, "
        "DESCRICAOABREVIADA, PERCENTUALLUCRO, ULTIMANOTA, ULTIMASERIE, AUTORIZACAO, APLICACAO, "
        "SALAO, DEPOSITO, VALIDADE");

QString textoConsultado(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

QString quantidade(const QVariant& v) {
    return v.isNull() ? QString() : textoQuantidade(v.toDouble());
}

QString dinheiroConsultado(const QVariant& v) {
    return v.isNull() ? QString() : Money::fromDb(v).toString(2);
}

std::optional<ProdutoConsultado> lerPorCodigo(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?")
                               .arg(kColunasConsultaProdutos),
                           {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    ProdutoConsultado p;
    p.posicao = {textoConsultado(q.value(0)), textoConsultado(q.value(3)),
                 textoConsultado(q.value(1))};
    for (int c = 1; c <= 12; ++c) {
        const int posicao = c - 1;
        if (posicao == 7 || posicao == 8)
            p.colunas << quantidade(q.value(c));
        else if (posicao == 9 || posicao == 10)
            p.colunas << dinheiroConsultado(q.value(c));
        else
            p.colunas << textoConsultado(q.value(c));
    }
    p.percentualLucro = quantidade(q.value(13));
    p.ultimaNota = textoConsultado(q.value(14));
    p.ultimaSerie = textoConsultado(q.value(15));
    p.autorizacao = textoConsultado(q.value(16));
    p.aplicacao = textoConsultado(q.value(17));
    p.salao = quantidade(q.value(18));
    p.deposito = quantidade(q.value(19));
    p.validade = textoConsultado(q.value(20));
    return p;
}

} // namespace

QString codigoDozeDigitos(const QString& texto) {
    if (texto.isEmpty() || texto.size() >= 12) return texto;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return texto;
    return texto.rightJustified(12, QLatin1Char('0'));
}

std::optional<ProdutoConsultado> consultarPorCodigo(Database& db, const QString& texto) {
    if (auto p = lerPorCodigo(db, texto)) return p;
    const QString doze = codigoDozeDigitos(texto);
    if (doze == texto) return std::nullopt;
    return lerPorCodigo(db, doze);
}

QString sqlConsultaDescricao(bool comPosicao, SentidoConsulta sentido) {
    const bool adiante = sentido == SentidoConsulta::Adiante;
    // The index PRODUTOS_DESCRICAO holds the three columns in this order: it is read alone,
    // without a sort, and a step starts inside it with the row-value comparison.
    const QString chave = chaveTexto(QStringLiteral("DESCRICAO"));
    QString sql = QStringLiteral("SELECT DESCRICAO, COD_PRODUTO FROM PRODUTOS "
                                 "WHERE DESCRICAO IS NOT NULL");
    if (comPosicao)
        sql += QStringLiteral(" AND (%1, DESCRICAO, COD_PRODUTO) %2 (?, ?, ?)")
                   .arg(chave, adiante ? QStringLiteral(">") : QStringLiteral("<"));
    sql += adiante
               ? QStringLiteral(" ORDER BY %1, DESCRICAO, COD_PRODUTO").arg(chave)
               : QStringLiteral(" ORDER BY %1 DESC, DESCRICAO DESC, COD_PRODUTO DESC").arg(chave);
    return sql;
}

std::optional<ProdutoConsultado> consultarPorDescricao(Database& db, const QString& texto,
                                                       const std::optional<PosicaoDescricao>& desde,
                                                       SentidoConsulta sentido) {
    QVariantList valores;
    if (desde) valores = {desde->maiuscula, desde->descricao, desde->codigo};
    const QString procurado = chaveDoTexto(texto);
    QString achado;
    bool encontrou = false;
    {
        QSqlQuery q = db.stream(sqlConsultaDescricao(desde.has_value(), sentido), valores);
        while (proximaLinha(q)) {
            // The comparison is made here, accents and case aside: the typed text never enters
            // the statement.
            if (procurado.isEmpty() || chaveDoTexto(q.value(0).toString()).contains(procurado)) {
                achado = q.value(1).toString();
                encontrou = true;
                break;
            }
        }
        q.finish();
    }
    if (!encontrou) return std::nullopt;
    return lerPorCodigo(db, achado);
}

QString dicaSituacoesTributarias(Database& db) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT SEQUENCIA, DESCRICAO FROM ALIQUOTA ORDER BY SEQUENCIA LIMIT 12"));
    QString dica;
    bool algum = false;
    while (proximaLinha(q)) {
        algum = true;
        const QString descricao = q.value(1).toString().trimmed();
        if (descricao.isEmpty()) continue;
        dica += q.value(0).toString().trimmed() + QLatin1Char('=') + descricao + QLatin1Char(' ');
    }
    return algum ? dica : QStringLiteral("Nº DE 1 A 12");
}

} // namespace kv
