/*
 * Gives the demo store a purchase history by posting invoices through the same engine the program
 * uses, instead of writing the resulting rows directly. Both public functions run inside
 * comNotasDemo, which builds a temporary App with a manual clock, opens the main database, loads
 * suppliers and products and turns failures into one error text. Their callbacks pick rows by
 * index, build items and an invoice, and pass it to lancarNota. The older purchases use suppliers
 * 3 and 4 and the recent invoices suppliers 0 to 2, so the two sets never share a supplier.
 */
#include "setup/notas_demo.h"

#include "setup/dialogos_loja.h"

#include "invoices/copias_nota.h"
#include "invoices/lancamento.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "startup/app.h"

#include <QSqlQuery>
#include <memory>

namespace kv {

namespace {

struct FornecedorDaNota {
    qint64 codigo = 0;
    QString nome;
    QString cnpj;
};

struct ProdutoDaNota {
    QString codigo; // 12 digits and the check digit
    QString descricao;
    QString aliquota;
    Money custo;
    Money venda;
};

// An item of `quantidade` units at the product's cost, its sale price kept.
ItemLancado item(const ProdutoDaNota& p, double quantidade) {
    // The unit quantity and the total quantity are equal, as are all the cost fields: there is no
    // packaging factor, discount or added charge. Six units at a cost of 2.35 give a value and
    // total of 14.10.
    ItemLancado it;
    it.codigo = p.codigo;
    it.descricao = p.descricao;
    it.unidade = QStringLiteral("UN");
    it.quantidade = it.quantidade_total = quantidade;
    it.valor = it.total = p.custo.times(quantidade).rounded();
    it.preco_custo = it.preco_final = it.custo_unitario = it.custo_produto = p.custo;
    it.venda_atual = it.venda = p.venda;
    it.aliquota = p.aliquota;
    return it;
}

// The demo's suppliers and products with a cost, read once for every invoice made here.
struct DadosNotas {
    QList<FornecedorDaNota> fornecedores;
    QList<ProdutoDaNota> produtos;
};

// The ORDER BY keeps the choice of rows stable, since the callers address suppliers and products
// by position. The limits of 5 and 15 are also the minimum comNotasDemo demands.
DadosNotas lerDadosNotas(Database& db) {
    DadosNotas d;
    QSqlQuery f = db.query(
        QStringLiteral("SELECT CODIGO, FANTASIA, CGC FROM FORNECEDORES ORDER BY CODIGO LIMIT 5"));
    while (proximaLinha(f))
        d.fornecedores.push_back(
            {f.value(0).toLongLong(), f.value(1).toString(), f.value(2).toString()});
    QSqlQuery p = db.query(QStringLiteral(
        "SELECT COD_PRODUTO, DIGITO, DESCRICAO, SITUACAOTRIBUTARIA, PRECOCOMPRA, PRECOVENDA "
        "FROM PRODUTOS WHERE PRECOCOMPRA > 0 ORDER BY COD_PRODUTO LIMIT 15"));
    while (proximaLinha(p))
        d.produtos.push_back({p.value(0).toString() + p.value(1).toString(), p.value(2).toString(),
                              p.value(3).toString(), Money::fromDb(p.value(4)),
                              Money::fromDb(p.value(5))});
    return d;
}

// A typed invoice of `fornecedor` with the given items, dated `emissao`, its totals summed.
NotaLancada notaDigitada(const FornecedorDaNota& fornecedor, const QString& numero,
                         const QDate& emissao, std::vector<ItemLancado> itens) {
    NotaLancada nota;
    nota.janela = JanelaEntrada::Digitada;
    CabecalhoLancado& c = nota.cabecalho;
    c.cnpj = fornecedor.cnpj;
    c.nome = fornecedor.nome;
    c.numero = numero;
    c.serie = QStringLiteral("1");
    c.emissao = emissao.toString(QStringLiteral("dd/MM/yyyy"));
    c.fornecedor = fornecedor.codigo;
    // The items are moved first and the total is then summed from nota.itens, because the
    // parameter no longer holds them. With both taxes at zero, the net value equals the total.
    nota.itens = std::move(itens);
    for (const ItemLancado& it : nota.itens)
        c.valor_total += it.total;
    c.valor_liquido = c.valor_total;
    c.valor_icms = c.valor_ipi = Money();
    return nota;
}

// Runs `f` with an app on the demo store whose clock stands at `quando` and the demo's suppliers
// and products; false with the reason in *erro when the store lacks them or `f` fails.
template <class F>
bool comNotasDemo(const Paths& paths, const QDateTime& quando, QString* erro, F&& f) {
    QString mensagem;
    auto relogio = std::make_unique<ManualClock>(quando);
    // The clock's ownership passes to the App on the next line, so this reference is taken
    // beforehand; it stays valid while `app` lives. `mensagem` is declared before `app` and
    // therefore outlives the dialogs built with it.
    ManualClock& clock = *relogio;
    App app(paths, std::make_unique<DialogosDaLoja>(mensagem), std::move(relogio));
    auto falha = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    Database& db = app.mercado();
    if (!db.openShared(paths.data(QStringLiteral("MERCADO.mdb")))) return falha(db.lastError());
    RunState& s = app.state;
    s.codigo_operador = s.nome_operador = QStringLiteral("GERENTE");
    // The operator and the configuration are set here, not read from the store. The list has 150
    // empty entries, so indexes 0 to 149 exist.
    s.itens_configuracao = QStringList(150, QString());
    try {
        const DadosNotas dados = lerDadosNotas(db);
        // This check guards the fixed indexes in the callbacks, which go up to supplier 4 and
        // product 14.
        if (dados.fornecedores.size() < 5 || dados.produtos.size() < 15)
            return falha(QStringLiteral("A loja de demonstração não tem fornecedores e produtos "
                                        "para as notas."));
        QString motivo;
        // `f` puts its reason in `motivo`; for a refused posting that is the text left in
        // `mensagem`. A DbError thrown anywhere in the block is reported the same way instead of
        // leaving the function.
        if (!f(app, clock, dados, mensagem, motivo)) return falha(motivo);
    } catch (const DbError& e) {
        return falha(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    return true;
}

} // namespace

bool criarComprasAntigasDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    return comNotasDemo(paths, QDateTime(hoje.addDays(-40), QTime(9, 30)), erro,
                        [&](App& app, ManualClock& clock, const DadosNotas& d,
                            const QString& mensagem, QString& motivo) {
                            // The first invoice's products, bought before from two other suppliers
                            // at lower costs, and a few more.
                            for (int n = 0; n < 2; ++n) {
                                // The clock moves before each posting, so the two purchases fall
                                // on different days: 40 days back at 9:30, then 20 days back at
                                // 10:30. Each invoice is dated one day before its posting.
                                clock.set(
                                    QDateTime(hoje.addDays(n == 0 ? -40 : -20), QTime(9 + n, 30)));
                                std::vector<ItemLancado> itens;
                                for (int i = 0; i < 5; ++i) {
                                    // The first purchase takes products 0 to 4 and the second 2 to
                                    // 6, so products 2, 3 and 4 are bought from both suppliers.
                                    // The costs are 90% and 94% of the current one, the quantities
                                    // 12 and 24 units. `p` is a copy, so the shared list keeps its
                                    // costs.
                                    ProdutoDaNota p = d.produtos[i + 2 * n];
                                    p.custo = p.custo.times(0.9 + 0.04 * n).rounded();
                                    itens.push_back(item(p, 12.0 * (n + 1)));
                                }
                                const NotaLancada nota =
                                    notaDigitada(d.fornecedores[3 + n], QString::number(3901 + n),
                                                 clock.today().addDays(-1), std::move(itens));
                                if (!lancarNota(app, nota, QString()).ok) {
                                    motivo = mensagem;
                                    return false;
                                }
                            }
                            return true;
                        });
}

bool criarNotasDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    return comNotasDemo(
        paths, QDateTime(hoje.addDays(-3), QTime(10, 0)), erro,
        [&](App& app, ManualClock&, const DadosNotas& d, const QString& mensagem, QString& motivo) {
            // Invoice n takes products 5n to 5n+4, so no product repeats across the three. The
            // quantities run 6, 12, 18, 24, 30. The dates are 5, 4 and 3 days before `hoje`, none
            // later than the clock, which stands at 3 days before.
            for (int n = 0; n < 3; ++n) {
                std::vector<ItemLancado> itens;
                for (int i = 0; i < 5; ++i)
                    itens.push_back(item(d.produtos[n * 5 + i], 6.0 * (i + 1)));
                const NotaLancada nota = notaDigitada(d.fornecedores[n], QString::number(4101 + n),
                                                      hoje.addDays(-5 + n), std::move(itens));
                if (n < 2) {
                    if (!lancarNota(app, nota, QString()).ok) {
                        motivo = mensagem;
                        return false;
                    }
                    continue;
                }
                // The third is being typed: held, with the cells of the full typed window.
                const CabecalhoLancado& c = nota.cabecalho;
                QList<QStringList> linhas;
                for (const ItemLancado& it : nota.itens) {
                    // The row starts with one empty cell per grid column, and cells not set below
                    // stay empty. The positions are those of the typed window's grid, which must
                    // have at least 18 columns for index 17. A quantity of 6 is written as
                    // "6.000".
                    QStringList l(copias_nota::colunasGrade(JanelaEntrada::Digitada));
                    l[0] = it.codigo;
                    l[2] = it.descricao;
                    l[3] = QStringLiteral("1");
                    l[4] = l[5] = QString::number(it.quantidade, 'f', 3);
                    l[6] = l[12] = it.total.toString();
                    l[7] = l[11] = it.custo_unitario.toString();
                    l[13] = l[15] = it.venda.toString();
                    l[17] = it.aliquota;
                    linhas.push_back(l);
                }
                // The fields are filled by position, so their order must match the declaration of
                // CabecalhoCopia.
                const copias_nota::CabecalhoCopia cabecalho{c.cnpj,
                                                            c.nome,
                                                            c.numero,
                                                            c.serie,
                                                            c.emissao,
                                                            c.valor_total.toString(),
                                                            QStringLiteral("0.00"),
                                                            QStringLiteral("0.00"),
                                                            c.valor_total.toString()};
                // Any result other than Guardada counts as failure. The reason is a fixed text,
                // since this path does not take one from `mensagem`.
                if (copias_nota::salvar(app.mercado(), JanelaEntrada::Digitada, cabecalho,
                                        linhas) != copias_nota::Guarda::Guardada) {
                    motivo = QStringLiteral("A nota guardada de demonstração não foi gravada.");
                    return false;
                }
            }
            return true;
        });
}

} // namespace kv
