#include "product/ajuste_estoque.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <cmath>
#include <functional>
#include <optional>

namespace kv {

using namespace ficha;

namespace {

const QString kMotivoJournal = QStringLiteral("Ajuste estoque");
const QString kOrigem = QStringLiteral("Cadastro de produtos");
const QString kMotivoForcado = QStringLiteral("Forçou quantidade");

ResultadoFicha semPermissao() {
    return recusaFicha(QStringLiteral("Operador sem permissão para ajustar o estoque."),
                       Dialogs::Icon::Warning);
}

// What the adjustment's rows take from the product row.
struct Produto {
    QString digito;
    QString descricao;
    QString descricao_abreviada;
    QString grupo;
    QString unidade;
    Money preco_compra;
    Money preco_venda;
    Money ult_preco_venda;
    double percentual_lucro = 0;
};

std::optional<Produto> produtoDoAjuste(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT DIGITO, DESCRICAO, DESCRICAOABREVIADA, GRUPO, "
                                          "UNIDADE, PRECOCOMPRA, PRECOVENDA, ULTPRECOVENDA, "
                                          "PERCENTUALLUCRO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                           {codigo});
    if (!q.next()) return std::nullopt;
    return Produto{q.value(0).toString().trimmed(),
                   q.value(1).toString().trimmed(),
                   q.value(2).toString().trimmed(),
                   q.value(3).toString(),
                   q.value(4).toString().trimmed(),
                   Money::fromDb(q.value(5)),
                   Money::fromDb(q.value(6)),
                   Money::fromDb(q.value(7)),
                   q.value(8).toDouble()};
}

// The kitchen account of DESPESAS, added when missing: its code and description.
std::pair<QString, QString> contaCozinha(Database& db) {
    const auto procurar = [&db]() -> std::optional<std::pair<QString, QString>> {
        QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, DESCRICAO FROM DESPESAS "
                                              "WHERE DESCRICAO = ? LIMIT 1"),
                               {QString::fromUtf8(kMotivoUsoCozinha)});
        if (!q.next()) return std::nullopt;
        return std::pair{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
    };
    if (auto conta = procurar()) return *conta;
    db.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
            {QStringLiteral("10.1"), QString::fromUtf8(kMotivoUsoCozinha)});
    if (auto conta = procurar()) return *conta;
    throw DbError(QStringLiteral("a conta USO COZINHA não pôde ser criada em DESPESAS"));
}

// The paid payable of goods the kitchen took; returns the audit text.
QString lancarUsoCozinha(App& app, const QString& codigo, const Produto& p, double q) {
    Database& db = app.mercado();
    const auto [conta, descricaoConta] = contaCozinha(db);
    const QString hoje = textoData(app.clock().today());
    const QString item = textoQuantidade(q) + QLatin1Char(' ') + p.unidade +
                         QStringLiteral(" de ") + p.descricao + QStringLiteral(" (") + codigo +
                         p.digito + QLatin1Char(')');
    db.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DATAPAGAMENTO, VALOR, DOCUMENTO, "
                           "DESCRICAO, CODIGO_CONTA) VALUES (?, ?, ?, ?, ?, ?)"),
            {hoje, hoje, p.preco_compra.times(q).toDb(), conta + QLatin1Char(' ') + descricaoConta,
             item, conta});
    return QStringLiteral("Inclusão no USO COZINHA de ") + item;
}

void historicoCusto(App& app, const QString& codigo, const QString& motivo, Money custo,
                    const EstoqueMovido& m) {
    ficha::historicoCusto(app.mercado(),
                          {codigo, motivo, custo, m.anterior, m.atual - m.anterior, m.atual, {}},
                          app.clock().now());
}

// The rows of a reduction; returns the audit text, empty when there is none.
QString reduzir(App& app, AnexoMovimentacao& journal, const QString& codigo, const Produto& p,
                double q, const QString& motivo, EstoqueMovido& movido) {
    Database& db = app.mercado();
    const QString operador = app.state.nome_operador;
    movido = moverEstoque(app, journal,
                          {codigo, -q, LadoEstoque::Salao, kMotivoJournal, operador, kOrigem},
                          estoqueDividido(app.state));
    const bool cozinha = motivo.trimmed().toUpper() == QLatin1String(kMotivoUsoCozinha);
    gravarSaida(db, {codigo, p.descricao, cozinha ? p.preco_compra.times(q) : p.preco_venda,
                     p.grupo, q, app.clock().today(), motivo + QStringLiteral(" POR ") + operador});
    historicoCusto(app, codigo, motivo, p.preco_compra, movido);
    return cozinha ? lancarUsoCozinha(app, codigo, p, q) : QString();
}

void acrescentar(App& app, AnexoMovimentacao& journal, const QString& codigo, const Produto& p,
                 double q, const QString& motivo, EstoqueMovido& movido) {
    const QString operador = app.state.nome_operador;
    movido = moverEstoque(app, journal,
                          {codigo, q, LadoEstoque::Deposito, kMotivoJournal, operador, kOrigem},
                          estoqueDividido(app.state));
    historicoCusto(app, codigo, motivo, p.preco_compra, movido);

    LinhaNfiscal l;
    l.cgc_fornecedor = l.razao_social = motivo + QStringLiteral(" POR ") + operador;
    l.emissao = l.entrada = app.clock().today();
    l.cod_produto = codigo;
    l.descricao = p.descricao;
    l.unidade = p.unidade;
    l.qtd = l.quantidade = q;
    l.preco_custo = p.preco_compra;
    l.preco_final = l.preco_venda = p.preco_venda;
    l.preco_venda_anterior = p.ult_preco_venda;
    l.percentual_lucro = p.percentual_lucro;
    l.grupo = p.grupo;
    gravarLinhaNfiscal(app.mercado(), l);
}

// One adjustment of the product: its rows and its journal (through `mudar`, which gives the
// stock moved and the audit text) in one transaction, the audit appended just before the
// commit, which the audit file cannot undo.
ResultadoAjuste
ajustar(App& app, const QString& codigo,
        const std::function<EstoqueMovido(AnexoMovimentacao&, const Produto&, QString&)>& mudar) {
    Database& db = app.mercado();
    ResultadoAjuste r;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        const std::optional<Produto> p = produtoDoAjuste(db, codigo);
        if (!p) throw DbError(QStringLiteral("o produto %1 não existe").arg(codigo));
        QString auditoria;
        const EstoqueMovido movido = mudar(journal, *p, auditoria);
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            return auditoriaNaoGravadaFicha();
        t.commit();
        r.gravado = true;
        r.anterior = movido.anterior;
        r.atual = movido.atual;
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return r;
}

} // namespace

double quantidadeAjuste(const QString& texto) {
    return arredondarQuantidade(std::abs(valorNumerico(texto)));
}

ResultadoAjuste ajustarEstoque(App& app, const AjusteEstoque& a) {
    const double q = quantidadeAjuste(a.quantidade);
    if (q == 0) return {};
    if (a.sentido == SentidoAjuste::Nenhum)
        return recusaFicha(QStringLiteral("Escolha REDUÇÃO ou ACRÉSCIMO."));
    const bool reducao = a.sentido == SentidoAjuste::Reducao;
    if (reducao ? !podeExcluirFicha(app.state) : !podeGravarFicha(app.state)) return semPermissao();

    const QString codigo = a.cod_produto.trimmed();
    return ajustar(app, codigo,
                   [&](AnexoMovimentacao& journal, const Produto& p, QString& auditoria) {
                       EstoqueMovido movido;
                       if (reducao)
                           auditoria = reduzir(app, journal, codigo, p, q, a.motivo, movido);
                       else
                           acrescentar(app, journal, codigo, p, q, a.motivo, movido);
                       return movido;
                   });
}

ResultadoAjuste gravarQuantidade(App& app, const QString& cod_produto, const QString& quantidade) {
    if (!podeGravarFicha(app.state)) return semPermissao();
    if (!ehNumero(quantidade))
        return recusaFicha(
            QStringLiteral("Digite a quantidade em números, com ponto para as decimais."),
            Dialogs::Icon::Warning);
    const QString codigo = cod_produto.trimmed();
    return ajustar(app, codigo,
                   [&](AnexoMovimentacao& journal, const Produto& p, QString& auditoria) {
                       const EstoqueMovido movido =
                           definirEstoque(app, journal, codigo, valorNumerico(quantidade),
                                          kMotivoForcado, app.state.nome_operador, kOrigem);
                       auditoria = QStringLiteral("Forçou quantid. ") + p.descricao_abreviada +
                                   QStringLiteral(" de ") + textoQuantidade(movido.anterior) +
                                   QStringLiteral(" para ") + textoQuantidade(movido.atual);
                       return movido;
                   });
}

} // namespace kv
