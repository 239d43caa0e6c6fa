#include "labels/prateleiras.h"

#include "common/conflito.h"
#include "labels/etiquetas.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "product/flags.h"
#include "registers/promocoes.h"
#include "startup/app.h"

#include <functional>
#include <optional>

namespace kv {

namespace {

struct TagPedida {
    QString codigo;
    // The price at position 4, from the row or from the product read.
    std::function<QVariant(const std::optional<ProdutoEtiqueta>&)> preco;
};

// One tag per row, each product's ETIQUETAS set to 1, and the report run, all in one
// transaction: a failure leaves the flags and this machine's rows as they were.
bool imprimirPrateleiras(App& app, const std::vector<TagPedida>& tags, bool segundoModelo) {
    if (tags.empty()) return true;
    return imprimirTrabalho(app, [&](TrabalhoCreport& trabalho) {
        Database& db = app.mercado();
        for (const TagPedida& tag : tags) {
            // A product that cannot be read still takes its place on the sheet, blank.
            const std::optional<ProdutoEtiqueta> produto = lerProdutoEtiqueta(db, tag.codigo);
            if (produto) gravarContagemEtiquetas(db, tag.codigo, 1);
            trabalho.escrever(linhaPrateleira(produto, tag.preco(produto), segundoModelo));
        }
        return execucaoPrateleiras(segundoModelo);
    });
}

} // namespace

ExecucaoRelatorio execucaoPrateleiras(bool segundoModelo) {
    ExecucaoRelatorio e;
    e.destino = DestinoRelatorio::Impressora;
    if (segundoModelo) {
        e.modelo = QStringLiteral("ETIQP01.rpt");
        e.formulas = {FormulaRelatorio{}};
    } else {
        e.modelo = QStringLiteral("ETIQPRAT.rpt");
    }
    return e;
}

bool prateleirasLote(App& app, const std::vector<LinhaEtiqueta>& linhas, bool segundoModelo) {
    std::vector<TagPedida> tags;
    for (const LinhaEtiqueta& l : linhas) {
        // Every row's price is read before the run: one refused prints no tag.
        const std::optional<Money> lido = precoDaLinha(app, l);
        if (!lido) return false;
        // The first design prints the price as the row shows it.
        const QVariant preco =
            segundoModelo ? QVariant(lido->toString()) : QVariant(textoPrecoDaLinha(l));
        tags.push_back(
            {l.codigo, [preco](const std::optional<ProdutoEtiqueta>&) { return preco; }});
    }
    return imprimirPrateleiras(app, tags, segundoModelo);
}

bool prateleirasPrecalt(App& app, const std::vector<LinhaPrecalt>& linhas, bool segundoModelo) {
    std::vector<TagPedida> tags;
    for (const LinhaPrecalt& l : linhas) {
        if (!l.marcada()) continue;
        tags.push_back({codigoDaCelula(l.codigo),
                        [segundoModelo](const std::optional<ProdutoEtiqueta>& produto) {
                            if (!produto) return QVariant();
                            const Money preco = produto->preco();
                            return QVariant(segundoModelo ? preco.toString()
                                                          : preco.toPlainString());
                        }});
    }
    return imprimirPrateleiras(app, tags, segundoModelo);
}

bool liberarPrecalt(App& app, std::vector<LinhaPrecalt>& linhas, int metodo) {
    if (!app.dialogs().ask(QStringLiteral("Confirma a liberação dos produtos marcados?"),
                           QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Warning,
                           Dialogs::Answer::No))
        return false;
    Ampulheta ampulheta;
    // A product listed twice is released once, by its first marked row.
    std::vector<LinhaPrecalt> restantes = linhas;
    for (size_t i = 0; i < restantes.size(); ++i) {
        if (!restantes[i].marcada()) continue;
        const QString codigo = restantes[i].codigo;
        for (size_t j = restantes.size(); j-- > i + 1;)
            if (restantes[j].codigo == codigo)
                restantes.erase(restantes.begin() + static_cast<std::ptrdiff_t>(j));
    }
    const Alteracao alteracao = metodo == 2 ? Alteracao::Liberado : Alteracao::SemEtiquetas;
    Database& db = app.mercado();
    QStringList recusados;
    try {
        Transaction t(db);
        for (const LinhaPrecalt& l : restantes) {
            if (!l.marcada()) continue;
            const QString codigo = codigoDaCelula(l.codigo);
            if (l.venda.isEmpty()) {
                marcarAlteracao(db, codigo, alteracao);
                continue;
            }
            // The price read here and the mark made only while it is still that price: a
            // writer outside this lock cannot slip in between.
            const QVariantList atual = db.linha(
                QStringLiteral("SELECT PRECOVENDA, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                {codigo});
            const bool mesmoPreco =
                !atual.isEmpty() && Money::fromDb(atual.at(0)).toString() == l.venda &&
                db.execCount(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ? AND "
                                            "PRECOVENDA = ?")
                                 .arg(atribuicaoAlteracao(alteracao)),
                             {codigo, atual.at(0)}) > 0;
            if (!mesmoPreco)
                recusados << (atual.isEmpty()
                                  ? l.codigo
                                  : l.codigo + QLatin1Char(' ') + atual.at(1).toString().trimmed());
        }
        t.commit();
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErroRelatorio(app, e.message());
        return false;
    }
    linhas = std::move(restantes);
    if (!recusados.isEmpty()) {
        ampulheta.desligar();
        app.dialogs().warning(mensagemOutraMaquinaProdutos() + recusados.join(QLatin1Char('\n')),
                              QString::fromLatin1(kTituloPellaro));
    }
    return true;
}

} // namespace kv
