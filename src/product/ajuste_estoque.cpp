/*
 * Changes a product's stock by hand, by a relative amount or to a given figure, and writes the
 * rows that explain the change. Relative adjustments are checked and then run by
 * ajustarEstoqueNaTransacao, which branches into reduzir or acrescentar; a forced figure goes
 * through ajustar with a lambda that compares the stock first. The journal object is built before
 * the transaction, and the audit is written last before the commit. Functions that open their own
 * transaction turn DbError into a result, while ajustarEstoqueNaTransacao lets it reach the
 * caller.
 */
#include "product/ajuste_estoque.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/uso_cozinha.h"

#include <QSqlQuery>
#include <cmath>
#include <functional>
#include <optional>

namespace kv {

using namespace ficha;

namespace {

const QString kMotivoJournal = QStringLiteral("Ajuste estoque");
const QString kOrigem = QStringLiteral("Cadastro de produtos");
// The journal reason of a forced figure; relative moves pass kMotivoJournal, and both share
// kOrigem.
const QString kMotivoForcado = QStringLiteral("Forçou quantidade");

// The one rule of the adjustment's quantity; `negativo` only for the windows that ignore the sign.
NumeroDigitado lerAjuste(const QString& texto, bool negativo) {
    return lerNumeroDigitado(
        texto, {QStringLiteral("Quantidade"), TipoNumero::Quantidade, negativo, true});
}

ResultadoFicha semPermissaoAjuste() {
    return recusaFicha(QStringLiteral("Operador sem permissão para ajustar o estoque."),
                       Dialogs::Icon::Warning);
}

// What the adjustment's rows take from the product row.
struct ProdutoAjuste {
    QString digito;
    QString descricao;
    // Used only in the audit text of gravarQuantidade; the exit and entry rows take the full
    // description.
    QString descricao_abreviada;
    QString grupo;
    QString unidade;
    Money preco_compra;
    Money preco_venda;
    // Becomes the previous sale price of the entry line in acrescentar.
    Money ult_preco_venda;
    double percentual_lucro = 0;
};

std::optional<ProdutoAjuste> produtoDoAjuste(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT DIGITO, DESCRICAO, DESCRICAOABREVIADA, GRUPO, "
                                          "UNIDADE, PRECOCOMPRA, PRECOVENDA, ULTPRECOVENDA, "
                                          "PERCENTUALLUCRO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                           {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    // Filled by position, so the SELECT list and the fields of ProdutoAjuste must keep the same
    // order. GRUPO alone among the texts is not trimmed and reaches the rows as stored.
    return ProdutoAjuste{q.value(0).toString().trimmed(),
                         q.value(1).toString().trimmed(),
                         q.value(2).toString().trimmed(),
                         q.value(3).toString(),
                         q.value(4).toString().trimmed(),
                         Money::fromDb(q.value(5)),
                         Money::fromDb(q.value(6)),
                         Money::fromDb(q.value(7)),
                         q.value(8).toDouble()};
}

// How the adjustment's rows name and price it: from the stored product unless the caller's
// boxes say otherwise.
struct Registro {
    QString fornecedor; // MEDIACUSTO.FORNECEDOR
    QString origem;     // SAIDAS.origem, NFISCAL.CGCFORNECEDOR and RAZAOSOCIAL
    // Goes to the cost history and the kitchen's value; the entry line in acrescentar keeps the
    // product's own PRECOCOMPRA.
    Money custo;
    double margem = 0;
    QString descricao; // of the kitchen's payable
    QString unidade;
};

Registro registroDo(const App& app, const AjusteEstoque& a, const ProdutoAjuste& p) {
    // With the reason PERDA, the operator CAIXA and no boxes given, the supplier is "PERDA" and
    // the origin "PERDA POR CAIXA". Only an absent optional falls back: one holding an empty text
    // or a zero is used as it is.
    return {a.fornecedor_historico.value_or(a.motivo),
            a.origem.value_or(a.motivo + QStringLiteral(" POR ") + app.state.nome_operador),
            a.custo.value_or(p.preco_compra),
            a.margem.value_or(p.percentual_lucro),
            a.descricao.value_or(p.descricao).trimmed(),
            a.unidade.value_or(p.unidade).trimmed()};
}

void historicoCusto(App& app, const QString& codigo, const Registro& reg, const EstoqueMovido& m) {
    // The quantity is the difference between the two stocks, not the one typed: from 10 to 7 it
    // records -3. The ficha:: prefix names the function that writes the row, as this one has the
    // same name.
    ficha::historicoCusto(
        app.mercado(),
        {codigo, reg.fornecedor, reg.custo, m.anterior, m.atual - m.anterior, m.atual, {}},
        app.clock().now());
}

// The rows of a reduction; returns the audit text, empty when there is none.
QString reduzir(App& app, AnexoMovimentacao& journal, const QString& codigo, const ProdutoAjuste& p,
                double q, const QString& motivo, const Registro& reg, EstoqueMovido& movido) {
    Database& db = app.mercado();
    const QString operador = app.state.nome_operador;
    // Must come before historicoCusto, which needs the stock before and after the move. The
    // quantity is positive up to here and takes its sign only in this call.
    movido = moverEstoque(app, journal,
                          {codigo, -q, LadoEstoque::Salao, kMotivoJournal, operador, kOrigem},
                          estoqueDividido(app.state));
    // Trimmed and upper-cased, so " Uso cozinha " also counts as the kitchen reason.
    const bool cozinha = motivo.trimmed().toUpper() == QLatin1String(kMotivoUsoCozinha);
    // The code here carries its check digit: 000000000123 with digit 4 becomes 0000000001234. The
    // other rows take the code alone.
    const UsoCozinha uso{codigo + p.digito, reg.descricao, reg.unidade, q, reg.custo};
    gravarSaida(db, {codigo, p.descricao, cozinha ? uso.valor() : p.preco_venda, p.grupo, q,
                     app.clock().today(), reg.origem});
    historicoCusto(app, codigo, reg, movido);
    // The text is handed back rather than written, since later steps of the transaction may still
    // fail and the audit cannot be undone.
    return cozinha ? lancarUsoCozinha(app, uso) : QString();
}

void acrescentar(App& app, AnexoMovimentacao& journal, const QString& codigo,
                 const ProdutoAjuste& p, double q, const Registro& reg, EstoqueMovido& movido) {
    const QString operador = app.state.nome_operador;
    // An increase enters on the Deposito side, while a reduction leaves from Salao.
    movido = moverEstoque(app, journal,
                          {codigo, q, LadoEstoque::Deposito, kMotivoJournal, operador, kOrigem},
                          estoqueDividido(app.state));
    historicoCusto(app, codigo, reg, movido);

    LinhaNfiscal l;
    // No real supplier is involved, so both supplier columns hold the origin text.
    l.cgc_fornecedor = l.razao_social = reg.origem;
    l.emissao = l.entrada = app.clock().today();
    l.cod_produto = codigo;
    l.descricao = p.descricao;
    l.unidade = p.unidade;
    l.qtd = l.quantidade = q;
    l.preco_custo = p.preco_compra;
    l.preco_final = l.preco_venda = p.preco_venda;
    l.preco_venda_anterior = p.ult_preco_venda;
    l.percentual_lucro = reg.margem;
    l.grupo = p.grupo;
    gravarLinhaNfiscal(app.mercado(), l);
}

// What stops an adjustment before anything is written: no direction, no right.
std::optional<ResultadoAjuste> recusaDoAjuste(const App& app, const AjusteEstoque& a) {
    ResultadoFicha r;
    // Tested first because the rights check below treats whatever is not a reduction as an
    // increase, and would judge a missing direction by the right to save.
    if (a.sentido == SentidoAjuste::Nenhum)
        r = recusaFicha(QStringLiteral("Escolha REDUÇÃO ou ACRÉSCIMO."));
    else if (a.sentido == SentidoAjuste::Reducao ? !podeExcluirFicha(app.state)
                                                 : !podeGravarFicha(app.state))
        r = semPermissaoAjuste();
    else
        return std::nullopt;
    if (!a.titulo.isEmpty()) r.titulo = a.titulo;
    return ResultadoAjuste(r);
}

// A quantity the reader refuses, told as the window tells its other refusals.
std::optional<ResultadoAjuste> recusaDaQuantidade(const AjusteEstoque& a) {
    // Only the refusal is returned; callers read the text again for its value, so both readings
    // must go through lerQuantidadeAjuste.
    const NumeroDigitado n = lerQuantidadeAjuste(a.quantidade);
    if (n.ok()) return std::nullopt;
    ResultadoFicha r = recusaFicha(n.erro, Dialogs::Icon::Warning);
    if (!a.titulo.isEmpty()) r.titulo = a.titulo;
    return ResultadoAjuste(r);
}

// One adjustment of the product: its rows and its journal (through `mudar`, which gives the
// stock moved and the audit text) in one transaction, the audit appended just before the
// commit, which the audit file cannot undo.
ResultadoAjuste ajustar(
    App& app, const QString& codigo,
    const std::function<EstoqueMovido(AnexoMovimentacao&, const ProdutoAjuste&, QString&)>& mudar) {
    Database& db = app.mercado();
    ResultadoAjuste r;
    try {
        // Declared before the transaction, so it is also destroyed after it.
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        const std::optional<ProdutoAjuste> p = produtoDoAjuste(db, codigo);
        // Caught below and returned as a failed save, like a failing statement.
        if (!p) throw DbError(QStringLiteral("o produto %1 não existe").arg(codigo));
        QString auditoria;
        const EstoqueMovido movido = mudar(journal, *p, auditoria);
        // Returning here skips the commit, so a stock change whose audit could not be written is
        // not kept. An empty text means there is nothing to audit.
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            return auditoriaNaoGravadaFicha();
        t.commit();
        // Set only after the commit, so a failure never reports the stock as changed.
        r.gravado = true;
        r.anterior = movido.anterior;
        r.atual = movido.atual;
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return r;
}

} // namespace

// ajustarEstoque does not call this, so the window has to ask before it adjusts. The stock is read
// outside the adjustment's transaction and may have moved by the time the operator confirms.
QString avisoEstoqueNegativo(App& app, const QString& cod_produto, double quantidade) {
    const double q = arredondarQuantidade(std::abs(quantidade));
    QVariantList v;
    try {
        v = app.mercado().linha(QStringLiteral("SELECT ESTOQUEATUAL, SALAO, DESCRICAO FROM "
                                               "PRODUTOS WHERE COD_PRODUTO = ?"),
                                {cod_produto.trimmed()});
    } catch (const DbError&) {
        // The adjustment itself reports what cannot be read.
        return {};
    }
    // An unknown product or a quantity that rounds to zero raises no question.
    if (v.isEmpty() || q == 0) return {};
    const QString descricao = v.at(2).toString().trimmed();
    const auto aviso = [&](const QString& onde, double antes) {
        return QStringLiteral("A redução de %1 deixa %2 de %3 negativo: de %4 para %5. Confirma a "
                              "redução?")
            .arg(textoQuantidade(q), onde, descricao, textoQuantidade(antes),
                 textoQuantidade(arredondarQuantidade(antes - q)));
    };
    // Both the stock and the difference are rounded, so a tiny remainder of binary fractions is
    // not taken for a negative stock. A reduction to exactly zero asks nothing.
    const double estoque = arredondarQuantidade(v.at(0).toDouble());
    if (arredondarQuantidade(estoque - q) < 0) return aviso(QStringLiteral("o estoque"), estoque);
    const double salao = arredondarQuantidade(v.at(1).toDouble());
    // Reached only when the total stays at zero or above. With a stock of 10, 2 of them on the
    // sales floor, taking 3 leaves 7 in all but the floor at -1, so the question names the floor.
    if (estoqueDividido(app.state) && arredondarQuantidade(salao - q) < 0)
        return aviso(QStringLiteral("o salão"), salao);
    return {};
}

NumeroDigitado lerQuantidadeAjuste(const QString& texto) {
    return lerAjuste(texto, false);
}

double quantidadeAjuste(const QString& texto) {
    const NumeroDigitado n = lerAjuste(texto, true);
    // A refused text gives 0 just like an empty one, so a caller that must tell them apart needs
    // lerQuantidadeAjuste. Here "-3" gives 3; there it is refused.
    return n.ok() ? arredondarQuantidade(std::abs(n.valor)) : 0;
}

ResultadoAjuste ajustarEstoqueNaTransacao(App& app, AnexoMovimentacao& journal,
                                          const AjusteEstoque& a, QStringList& auditoria) {
    if (auto recusa = recusaDaQuantidade(a)) return *recusa;
    const double q = arredondarQuantidade(lerQuantidadeAjuste(a.quantidade).valor);
    // Comes before the direction and rights checks, so a zero quantity is no failure even with no
    // option chosen. The result keeps `gravado` false.
    if (q == 0) return {};
    if (auto recusa = recusaDoAjuste(app, a)) return *recusa;
    const QString codigo = a.cod_produto.trimmed();
    const std::optional<ProdutoAjuste> p = produtoDoAjuste(app.mercado(), codigo);
    // Thrown, unlike the refusals above, so the caller's whole transaction is abandoned.
    if (!p) throw DbError(QStringLiteral("o produto %1 não existe").arg(codigo));
    const Registro reg = registroDo(app, a, *p);
    EstoqueMovido movido;
    if (a.sentido == SentidoAjuste::Reducao) {
        const QString texto = reduzir(app, journal, codigo, *p, q, a.motivo, reg, movido);
        if (!texto.isEmpty()) auditoria << texto;
    } else {
        acrescentar(app, journal, codigo, *p, q, reg, movido);
    }
    ResultadoAjuste r;
    // Means the rows are written in the caller's transaction, not that they are committed; a
    // rollback there undoes them.
    r.gravado = true;
    r.anterior = movido.anterior;
    r.atual = movido.atual;
    return r;
}

ResultadoAjuste ajustarEstoque(App& app, const AjusteEstoque& a) {
    // The same checks run again inside ajustarEstoqueNaTransacao. Making them here first lets a
    // refusal or a zero return without opening the journal or a transaction.
    if (auto recusa = recusaDaQuantidade(a)) return *recusa;
    if (arredondarQuantidade(lerQuantidadeAjuste(a.quantidade).valor) == 0) return {};
    if (auto recusa = recusaDoAjuste(app, a)) return *recusa;
    Database& db = app.mercado();
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        QStringList auditoria;
        const ResultadoAjuste r = ajustarEstoqueNaTransacao(app, journal, a, auditoria);
        // A refusal from inside leaves without a commit and keeps its own message.
        if (!r) return r;
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria))
            return auditoriaNaoGravadaFicha();
        t.commit();
        return r;
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
}

ResultadoAjuste gravarQuantidade(App& app, const QString& cod_produto, const QString& quantidade,
                                 double estoque_lido) {
    if (!podeGravarFicha(app.state)) return semPermissaoAjuste();
    // Refused here, whereas a relative adjustment takes an empty text as zero: read that way, a
    // blank box would set the stock to zero.
    if (quantidade.trimmed().isEmpty())
        return recusaFicha(
            QStringLiteral("Digite a quantidade em números, com ponto para as decimais."),
            Dialogs::Icon::Warning);
    const NumeroDigitado n = lerNumeroDigitado(
        quantidade, {QStringLiteral("Quantidade atual"), TipoNumero::Quantidade, false, false});
    if (!n.ok()) return recusaFicha(n.erro, Dialogs::Icon::Warning);
    // Lowering the stock is a reduction, which needs the right to reduce. Compared with the stock
    // shown: one that moved since is refused in the transaction below.
    if (arredondarQuantidade(n.valor) < arredondarQuantidade(estoque_lido) &&
        !podeExcluirFicha(app.state))
        return semPermissaoAjuste();
    const QString codigo = cod_produto.trimmed();
    Database& db = app.mercado();
    // Thrown out of the transaction, which rolls back, when the stock is not the one shown.
    struct EstoqueMudouAjuste {};
    try {
        // ajustar catches only DbError, and EstoqueMudouAjuste does not derive from it, so the
        // exception passes through, ends the transaction and is caught below.
        return ajustar(app, codigo,
                       [&](AnexoMovimentacao& journal, const ProdutoAjuste& p, QString& auditoria) {
                           // The row is locked first (the write lock on SQLite, the row's on the
                           // server), so the stock compared is the one replaced.
                           db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = "
                                                  "ESTOQUEATUAL WHERE COD_PRODUTO = ?"),
                                   {codigo});
                           const double agora = arredondarQuantidade(
                               db.scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS "
                                                        "WHERE COD_PRODUTO = ?"),
                                         {codigo})
                                   .toDouble());
                           // Both sides are rounded, so only a real change of stock counts. If the
                           // window showed 10 and a sale left 8, a typed 12 is refused rather than
                           // wiping out that sale.
                           if (agora != arredondarQuantidade(estoque_lido))
                               throw EstoqueMudouAjuste{};
                           const EstoqueMovido movido =
                               definirEstoque(app, journal, codigo, n.valor, kMotivoForcado,
                                              app.state.nome_operador, kOrigem);
                           // Built from the figures definirEstoque returned, not from the typed
                           // text; ajustar writes it once this lambda returns.
                           auditoria = QStringLiteral("Forçou quantid. ") + p.descricao_abreviada +
                                       QStringLiteral(" de ") + textoQuantidade(movido.anterior) +
                                       QStringLiteral(" para ") + textoQuantidade(movido.atual);
                           return movido;
                       });
    } catch (const EstoqueMudouAjuste&) {
        ResultadoAjuste r = recusaFicha(mensagemOutraMaquina(), Dialogs::Icon::Warning);
        // Tells the window to read the product again, since `estoque_lido` is out of date and a
        // retry with it would be refused too.
        r.recarregar = true;
        return r;
    }
}

} // namespace kv
