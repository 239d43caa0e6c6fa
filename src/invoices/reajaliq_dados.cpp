#include "invoices/reajaliq_dados.h"

#include "invoices/aliquotas.h"
#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <cmath>

namespace kv {

namespace {

QString codigoProduto(const LinhaMudanca& l) {
    return l.codigo.left(12);
}

QString textoGravado(const QString& nova) {
    return QString::number(static_cast<int>(situacaoPedida(nova)));
}

} // namespace

QStringList gruposDaLista(Database& db) {
    return db.textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                     ordemTexto(QStringLiteral("DESCRICAO")));
}

QString entradaSituacao(int sequencia, const QString& descricao) {
    return QString(10, QLatin1Char(' ')) +
           QString::number(sequencia).rightJustified(4, QLatin1Char(' ')) +
           QString(3, QLatin1Char(' ')) + descricao.leftJustified(20, QLatin1Char(' '), true);
}

QString situacaoDaEntrada(const QString& entrada) {
    return entrada.left(16).trimmed();
}

QStringList entradasSituacoes(Database& db) {
    QStringList entradas{QString::fromLatin1(kDiversas)};
    for (const Aliquota& a : lerAliquotas(db))
        entradas << entradaSituacao(a.sequencia, a.descricao);
    return entradas;
}

std::vector<ProdutoAliquota> listarProdutosAliquota(Database& db, const QString& descricao,
                                                    const QString& grupo) {
    QString sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, PRECOCOMPRA, "
                                 "PRECOVENDA, SITUACAOTRIBUTARIA FROM PRODUTOS WHERE 1 = 1");
    QVariantList params;
    if (!descricao.isEmpty()) {
        sql += QStringLiteral(" AND ") +
               condicaoSemAcento(QStringLiteral("DESCRICAO"), descricao, false, params);
    }
    if (grupo != QLatin1String(kTodosGrupos)) {
        sql += QStringLiteral(" AND GRUPO = ?");
        params << grupo;
    }
    sql += QStringLiteral(" ORDER BY COD_PRODUTO");
    std::vector<ProdutoAliquota> produtos;
    QSqlQuery q = db.stream(sql, params);
    while (proximaLinha(q))
        produtos.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), Money::fromDb(q.value(4)),
                            Money::fromDb(q.value(5)), q.value(6).toString()});
    return produtos;
}

namespace {

NumeroDigitado lerNovaReajaliq(const QString& nova) {
    return lerNumeroDigitado(nova, {QStringLiteral("Nova"), TipoNumero::Contagem, false, true});
}

} // namespace

double situacaoPedida(const QString& nova) {
    return lerNovaReajaliq(nova).valor;
}

std::optional<size_t> linhaIncorreta(const std::vector<LinhaMudanca>& linhas) {
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (!lerNovaReajaliq(linhas[i].nova).ok()) return i;
        const double v = situacaoPedida(linhas[i].nova);
        if (v != 0 && (v < 1 || v > kSituacoes || v != std::floor(v))) return i;
    }
    return std::nullopt;
}

bool todasComSituacao(const std::vector<LinhaMudanca>& linhas) {
    if (linhas.empty()) return false;
    for (const LinhaMudanca& l : linhas)
        if (situacaoPedida(l.nova) == 0) return false;
    return true;
}

namespace {

// The situation of the row's product, when it still holds the "Antiga" listed; false when
// another machine changed it or took the product away since.
bool gravarSituacaoReajaliq(Database& db, const LinhaMudanca& l, const QString& nova,
                            const QString& operador) {
    return db.execCount(QStringLiteral("UPDATE PRODUTOS SET SITUACAOTRIBUTARIA = ?, "
                                       "AUTORIZACAO = ? WHERE COD_PRODUTO = ? AND "
                                       "TRIM(COALESCE(SITUACAOTRIBUTARIA, '')) = ?"),
                        {nova, operador, codigoProduto(l), l.antiga.trimmed()}) > 0;
}

QString recusadoReajaliq(const LinhaMudanca& l) {
    return l.codigo.trimmed() + QLatin1Char(' ') + l.descricao.trimmed();
}

} // namespace

GravacaoReajaliq gravarConjunto(App& app, const std::vector<LinhaMudanca>& linhas,
                                const QString& descricao, const QString& grupo,
                                const QString& situacao) {
    Database& db = app.mercado();
    const QString operador = app.state.nome_operador;
    Transaction t(db);
    GravacaoReajaliq g;
    for (const LinhaMudanca& l : linhas) {
        if (gravarSituacaoReajaliq(db, l, textoGravado(l.nova), operador))
            ++g.alterados;
        else
            g.recusados << recusadoReajaliq(l);
    }
    if (g.alterados == 0) return g;
    QString texto;
    const bool todosGrupos = grupo == QLatin1String(kTodosGrupos);
    const QString doGrupo = QStringLiteral("GRUPO = '") + grupo.trimmed() + QLatin1Char('\'');
    const QString quantos = g.alterados == 1 ? QStringLiteral("1 produto")
                                             : QStringLiteral("%1 produtos").arg(g.alterados);
    if (situacao == QLatin1String(kDiversas))
        texto = QStringLiteral("Alteração de diversas aliquotas.");
    else if (!descricao.isEmpty())
        // A listing by description reached only some products: the record names them.
        texto = QStringLiteral("Alteração da aliquota de %1 com descrição '%2'%3 para %4")
                    .arg(quantos, descricao,
                         todosGrupos ? QString() : QStringLiteral(" do ") + doGrupo, situacao);
    else if (!g.recusados.isEmpty())
        // Products another machine changed since the listing kept theirs: not all were changed.
        texto =
            QStringLiteral("Alteração da aliquota de %1%2 para %3")
                .arg(quantos, todosGrupos ? QString() : QStringLiteral(" do ") + doGrupo, situacao);
    else if (todosGrupos)
        texto = QStringLiteral("Alteração da aliquota de TODOS os produtos para ") + situacao;
    else
        texto = QStringLiteral("Alteração da aliquota do ") + doGrupo + QStringLiteral(" para ") +
                situacao;
    // The audit file cannot join the transaction: it is written just before the commit.
    gravar_auditoria(app, texto);
    t.commit();
    return g;
}

GravacaoReajaliq gravarPorProduto(App& app, const std::vector<LinhaMudanca>& linhas) {
    Database& db = app.mercado();
    const QString operador = app.state.nome_operador;
    Transaction t(db);
    QStringList auditoria;
    GravacaoReajaliq g;
    for (const LinhaMudanca& l : linhas) {
        if (situacaoPedida(l.nova) <= 0) continue;
        const QString nova = textoGravado(l.nova);
        if (nova == l.antiga.trimmed()) continue;
        if (!gravarSituacaoReajaliq(db, l, nova, operador)) {
            g.recusados << recusadoReajaliq(l);
            continue;
        }
        marcarAlteracao(db, codigoProduto(l), Alteracao::SemEtiquetas);
        auditoria << QStringLiteral("Alteração da aliquota de ") + l.codigo +
                         QStringLiteral(" para ") + nova;
        ++g.alterados;
    }
    for (const QString& texto : auditoria)
        gravar_auditoria(app, texto);
    t.commit();
    return g;
}

} // namespace kv
