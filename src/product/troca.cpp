#include "product/troca.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace kv {

namespace {

const QString kMotivoDevolucao = QStringLiteral("Devolução");
const QString kMotivoTroca = QStringLiteral("Troca");
const QString kOrigemJournal = QStringLiteral("Cadastro de produtos");

bool soDigitosTroca(const QString& texto) {
    return std::all_of(texto.begin(), texto.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// What the rows of a return or an exchange take from the product.
struct ProdutoTroca {
    QString codigo;
    QString descricao_abreviada;
    QString grupo;
    QString unidade;
    Money preco_venda;
    Money preco_compra;
};

std::optional<ProdutoTroca> produtoDaTroca(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT DESCRICAOABREVIADA, GRUPO, UNIDADE, PRECOVENDA, "
                                          "PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                           {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    return ProdutoTroca{codigo,
                        q.value(0).toString().trimmed(),
                        q.value(1).toString(),
                        q.value(2).toString().trimmed(),
                        Money::fromDb(q.value(3)),
                        Money::fromDb(q.value(4))};
}

// The day and time a list is applied, as its texts write them.
struct Momento {
    QDate hoje;
    QString d; // "dd/mm/yyyy"
    QString t; // "hh:mm:ss"
};

// The stock-entry line of a return, without invoice: the reason and the moment in the supplier
// columns, no invoice values.
LinhaNfiscal linhaDevolucao(const ProdutoTroca& p, double q, const Momento& m,
                            const QString& operador) {
    LinhaNfiscal l;
    l.cgc_fornecedor = QStringLiteral("Dev.Prod.") + p.descricao_abreviada + QLatin1Char(' ') +
                       m.d + QLatin1Char(' ') + m.t;
    l.razao_social = l.cgc_fornecedor + QLatin1Char(' ') + operador;
    l.nnota = m.t;
    l.emissao = l.entrada = m.hoje;
    l.valliq = l.valicms = l.valipi = std::nullopt;
    l.valtotal = l.total = l.preco_venda_anterior = l.preco_venda = p.preco_venda;
    l.cod_produto = p.codigo;
    l.descricao = p.descricao_abreviada;
    l.qtd = l.quantidade = q;
    l.valor = p.preco_venda.timesRounded(q);
    l.preco_custo = l.preco_final = p.preco_compra;
    l.percentual_lucro = 0;
    l.unidade = p.unidade;
    return l;
}

} // namespace

QString entradaTroca(const ItemLista& item) {
    return item.cod_produto.trimmed() + QLatin1Char(' ') + item.digito.trimmed() +
           QLatin1Char(' ') + item.descricao.trimmed();
}

QStringList colunasTroca(const QString& entrada) {
    // Split at the blanks rather than at fixed places: a code shorter than 12 digits moves them.
    const qsizetype aposCodigo = entrada.indexOf(QLatin1Char(' '));
    const qsizetype aposDigito =
        aposCodigo < 0 ? -1 : entrada.indexOf(QLatin1Char(' '), aposCodigo + 1);
    if (aposDigito < 0) return {entrada.trimmed(), QString()};
    return {entrada.left(aposDigito), entrada.mid(aposDigito + 1, 20)};
}

QString codigoDaLinhaTroca(const QString& celula) {
    return celula.trimmed().section(QLatin1Char(' '), 0, 0);
}

bool buscaPorCodigo(const QString& texto) {
    return valorNumerico(texto) > 0;
}

CodigoTroca lerCodigoTroca(const QString& texto) {
    if (!buscaPorCodigo(texto)) return {};
    const QString t = texto.trimmed();
    const CodigoTroca recusada{CodigoTroca::Leitura::Recusada, {}};
    if (t.size() < 2 || !soDigitosTroca(t)) return recusada;
    const QString codigo = t.left(t.size() - 1);
    if (codigo.size() > 12 || digito_ean13(codigo) != t.right(1)) return recusada;
    return {CodigoTroca::Leitura::Valida, codigo.rightJustified(12, QLatin1Char('0'))};
}

RegraNumero regraQuantidadeTroca() {
    return {QStringLiteral("Quant."), TipoNumero::Quantidade};
}

NumeroDigitado quantidadeTroca(const QString& celula) {
    return lerNumeroDigitado(celula, regraQuantidadeTroca());
}

ResultadoFicha efetuarTrocas(App& app, const std::vector<LinhaTroca>& linhas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    if (linhas.empty()) return {};
    // Every quantity is read before anything is written.
    std::vector<double> quantidades;
    quantidades.reserve(linhas.size());
    for (const LinhaTroca& l : linhas) {
        const NumeroDigitado n = quantidadeTroca(l.quantidade);
        if (!n.ok())
            return recusaFicha(n.erro + QStringLiteral(" (") + codigoDaLinhaTroca(l.codigo) +
                                   QLatin1Char(')'),
                               Dialogs::Icon::Warning);
        quantidades.push_back(arredondarQuantidade(n.valor));
    }
    Database& db = app.mercado();
    const QDateTime agora = app.clock().now();
    const Momento momento{agora.date(), agora.toString(QStringLiteral("dd/MM/yyyy")),
                          agora.toString(QStringLiteral("HH:mm:ss"))};
    const QString operador = app.state.nome_operador;
    const bool dividido = estoqueDividido(app.state);
    const LinhaTroca* atual = nullptr;
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        QStringList auditoria;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const LinhaTroca& l = linhas[i];
            const double q = quantidades[i];
            if (q <= 0 || l.entrada == l.saida) continue;
            atual = &l;
            const QString codigo = codigoDaLinhaTroca(l.codigo);
            const std::optional<ProdutoTroca> p = produtoDaTroca(db, codigo);
            // Goods of a product deleted or recoded since it was listed cannot be booked: the
            // list is refused whole, so that no row of it passes for done.
            if (!p)
                return recusaFicha(QStringLiteral("O produto %1 não foi encontrado. Retire-o da "
                                                  "lista e procure-o de novo.")
                                       .arg(codigo),
                                   Dialogs::Icon::Warning);
            // Returned goods go back on the shelf and exchanged ones leave from it.
            moverEstoque(app, journal,
                         {p->codigo, l.entrada ? q : -q, LadoEstoque::Salao,
                          l.entrada ? kMotivoDevolucao : kMotivoTroca, operador, kOrigemJournal},
                         dividido);
            if (l.entrada) {
                gravarLinhaNfiscal(db, linhaDevolucao(*p, q, momento, operador));
                auditoria << kMotivoDevolucao + QLatin1Char(' ') + p->descricao_abreviada +
                                 QLatin1Char(' ') + momento.d + QLatin1Char(' ') + momento.t;
            } else {
                gravarSaida(db,
                            {p->codigo, p->descricao_abreviada, p->preco_venda, p->grupo, q,
                             momento.hoje,
                             QStringLiteral("Troca: ") + momento.d + QLatin1Char(' ') + momento.t});
            }
        }
        atual = nullptr;
        // The audit file cannot join the transaction: it is written just before the commit,
        // and a record that cannot be written undoes the list.
        for (const QString& texto : auditoria)
            if (!gravar_auditoria(app, texto)) return {false, {}, {}, Dialogs::Icon::None};
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual ? atual->codigo : QString());
    }
    return {};
}

} // namespace kv
