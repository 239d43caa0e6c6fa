/*
 * Values the stock per group from two sources and returns the results as sums or as grid-ready
 * text rows. The valuation pass reads the current product table once, sums cost and sale per group
 * and, when the operator may write, appends the sums to INVENTARIO; the recalculation does the
 * same for one group, out of its listing. The capital listings read one day's rows from a snapshot
 * database instead and close with an empty row and a totals row. Of the calls that touch a
 * database, only passeValorizacao turns a DbError into text; the others let it through.
 */
#include "stock/capital_estoque.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kTotais = QStringLiteral("TOTAIS APURADOS");

QString isoCapital(const QDate& dia) {
    return dia.toString(Qt::ISODate);
}

// The width has to match the listing's columns, because the totals rows are filled by index into a
// row made here.
QStringList linhaVaziaCapital(int colunas) {
    return QStringList(colunas, QString());
}

// Quantity × price per row, rounded to a ten-thousandth, so that the sums stay whole money.
QString valorLinha(const char* preco) {
    // A quantity of 1.333 at 12345 units gives 16455.885, stored as 16456. A null quantity or
    // price makes the whole value null, which SUM leaves out.
    return QStringLiteral("CAST(ROUND(ESTOQUEATUAL * %1) AS INTEGER)").arg(QLatin1String(preco));
}

} // namespace

int percentualInventario(Money custo, Money venda) {
    if (custo.isZero()) return 0;
    // Exact floor of (venda − custo) × 100 ÷ custo, on whole ten-thousandths.
    __int128 n = static_cast<__int128>(venda.units() - custo.units()) * 100;
    __int128 d = custo.units();
    // C++ division cuts toward zero. With the divisor made positive, a negative numerator alone
    // tells that the quotient was cut upwards and needs the correction below.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    // Cost 100 and sale 97.5 give n = -2,500,000 and d = 1,000,000: the quotient is -2 with a
    // remainder, so the floor is -3.
    if (n % d != 0 && n < 0) --q;
    return static_cast<int>(q);
}

QString textoPercentualInventario(int percentual) {
    // The sign is added apart so that it takes no place of the three digits: 7 gives "007", -3
    // gives "-003", and 1000 keeps its four digits.
    const QString digitos = QStringLiteral("%1").arg(qAbs(percentual), 3, 10, QLatin1Char('0'));
    return percentual < 0 ? QLatin1Char('-') + digitos : digitos;
}

PasseValorizacao valorizarEstoque(Database& db) {
    PasseValorizacao passe;
    passe.grupos = db.textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                             ordemTexto(QStringLiteral("DESCRICAO")));
    // Each listed group starts from zero sums. A name listed twice shares one entry here, so no
    // product is summed twice into it.
    QHash<QString, ValorGrupo> somas;
    for (const QString& grupo : std::as_const(passe.grupos))
        somas.insert(grupo, ValorGrupo{grupo, {}, {}});

    // One read of the catalogue instead of a query per group, summed without the row texts.
    QSet<QString> comProdutos;
    {
        QSqlQuery produtos = db.stream(QStringLiteral(
            "SELECT GRUPO, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO FROM PRODUTOS"));
        ProdutoPosicao p;
        while (proximaLinha(produtos)) {
            // The product's group is trimmed and then matched exactly, case included. A product
            // whose group is not in the list enters no sum.
            const auto soma = somas.find(produtos.value(0).toString().trimmed());
            if (soma == somas.end()) continue;
            const QVariant estoque = produtos.value(1);
            // A null quantity is passed on as absent, not as 0, and valoresPosicao decides what it
            // is worth.
            p.estoque = estoque.isNull() ? std::nullopt : std::optional(estoque.toDouble());
            p.precoCompra = Money::fromDb(produtos.value(2));
            p.precoVenda = Money::fromDb(produtos.value(3));
            p.precoPromocao = Money::fromDb(produtos.value(4));
            // The same listing mode that listarGrupoPasse asks for, so the sums and the listing
            // left in the grid follow one rule.
            const ValoresPosicao v = valoresPosicao(p, ListagemPosicao::PasseValor, false);
            soma->custo += v.custo;
            soma->venda += v.venda;
            // Marked whatever the value: a group whose products are all worth zero still gets its
            // entry.
            comProdutos.insert(soma.key());
        }
    }
    // A group listed twice is logged twice, as each entry of the list is valued.
    for (const QString& grupo : std::as_const(passe.grupos))
        if (comProdutos.contains(grupo)) passe.valores.push_back(somas.value(grupo));
    // The listing left at the end is the last group's with products.
    if (!passe.valores.empty())
        passe.linhasUltimo = listarGrupoPasse(db, passe.valores.back().grupo);
    return passe;
}

void gravarInventario(Database& db, const std::vector<ValorGrupo>& valores, const QDate& dia,
                      const QTime& hora) {
    Transaction t(db);
    QSqlQuery inserir = db.prepare(
        QStringLiteral("INSERT INTO INVENTARIO (GRUPO, TOTAL_DO_CUSTO, TOTAL_DA_VENDA, SALDO, "
                       "PERCENTUAL_DE_LUCRO, DATA, HORA) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Day and time become text once, before the loop, so that all rows of one pass carry the same
    // stamp.
    const QString data = isoCapital(dia);
    const QString horaTexto = hora.toString(QStringLiteral("HH:mm:ss"));
    for (const ValorGrupo& v : valores) {
        inserir.bindValue(0, v.grupo);
        inserir.bindValue(1, v.custo.toDb());
        inserir.bindValue(2, v.venda.toDb());
        // Balance and percentage are worked out from the very cost and sale bound above, so the
        // figures of a row agree with each other.
        inserir.bindValue(3, v.saldo().toDb());
        inserir.bindValue(4, v.percentual());
        inserir.bindValue(5, data);
        inserir.bindValue(6, horaTexto);
        runPrepared(inserir);
    }
    t.commit();
}

ResultadoPasse passeValorizacao(App& app, const QTime& hora) {
    ResultadoPasse r;
    try {
        // Stored in the result before the write is tried: when only the write fails, the caller
        // still gets the valuation, with `erro` filled and `gravou` false.
        r.passe = valorizarEstoque(app.mercado());
        if (podeGravarFicha(app.state) && !r.passe.valores.empty()) {
            gravarInventario(app.mercado(), r.passe.valores, app.clock().today(), hora);
            r.gravou = true;
        }
    } catch (const DbError& e) {
        r.erro = e.message();
    }
    return r;
}

std::vector<LinhaPosicao> listarGrupoPasse(Database& db, const QString& grupo) {
    // The pass lists a group whole: no filter box applies.
    return listarGrupoPosicao(db, OrigemPosicao{}, grupo, ListagemPosicao::PasseValor,
                              FiltrosPosicao{false, false, false})
        .linhas;
}

// Adds the row totals as the listing holds them and prices nothing again. An empty listing gives
// zero sums.
ValorGrupo somarGrupo(const QString& grupo, const std::vector<LinhaPosicao>& linhas) {
    ValorGrupo v{grupo, {}, {}};
    for (const LinhaPosicao& l : linhas) {
        v.custo += l.totalCusto;
        v.venda += l.totalVenda;
    }
    return v;
}

std::optional<ValorGrupo> recalcularInventario(App& app, const QString& grupo, const QTime& hora) {
    // The escaped literal is two backslashes, the way a network path begins. Both refusals come
    // before any product is read.
    if (app.state.item(46).startsWith(QLatin1String("\\\\")) || !podeGravarFicha(app.state))
        return std::nullopt;
    const std::vector<LinhaPosicao> linhas = listarGrupoPasse(app.mercado(), grupo);
    if (linhas.empty()) return std::nullopt;
    const ValorGrupo v = somarGrupo(grupo, linhas);
    gravarInventario(app.mercado(), {v}, app.clock().today(), hora);
    return v;
}

QString sqlCapitalPorGrupos() {
    // The day in the WHERE, so that only that day's rows are read, through the day's index.
    return QStringLiteral("SELECT GRUPO, SUM(%1), SUM(%2) FROM ESTOQUE WHERE DATA_DA_COLETA = ? "
                          "GROUP BY GRUPO ORDER BY %3")
        .arg(valorLinha("PRECOCOMPRA"), valorLinha("PRECOVENDA"),
             ordemTexto(QStringLiteral("GRUPO")));
}

// capitalDoGrupo reads these columns by position: 8, 9 and 10 are the row's value at the purchase,
// sale and promotional price. Reordering the SELECT means changing the indices there.
QString sqlCapitalDoGrupo() {
    return QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA, "
                          "PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, %1, %2, %3 FROM ESTOQUE "
                          "WHERE DATA_DA_COLETA = ? AND GRUPO = ? ORDER BY %4")
        .arg(valorLinha("PRECOCOMPRA"), valorLinha("PRECOVENDA"), valorLinha("PRECOPROMOCAO"),
             ordemTexto(QStringLiteral("DESCRICAO")));
}

std::vector<QStringList> capitalPorGrupos(Database& foto, const QDate& dia) {
    std::vector<QStringList> linhas;
    Money somaCusto, somaVenda;
    QSqlQuery q = foto.query(sqlCapitalPorGrupos(), {isoCapital(dia)});
    while (proximaLinha(q)) {
        const Money custo = Money::fromDb(q.value(1));
        const Money venda = Money::fromDb(q.value(2));
        somaCusto += custo;
        somaVenda += venda;
        // The percentage is worked out only for a cost above zero; a zero or negative cost shows
        // "0.00".
        linhas.push_back(
            {q.value(0).toString(), custo.toString(2), venda.toString(2),
             (venda - custo).toString(2),
             custo > Money() ? percentualSobreCusto(custo, venda) : QStringLiteral("0.00")});
    }
    linhas.push_back(linhaVaziaCapital(5));
    // The last cell stays empty: this listing gives no percentage for the totals.
    linhas.push_back({kTotais, somaCusto.toString(2), somaVenda.toString(2),
                      (somaVenda - somaCusto).toString(2), QString()});
    return linhas;
}

std::vector<QStringList> capitalDoGrupo(Database& foto, const QDate& dia,
                                        const FiltroCapitalGrupo& filtro) {
    std::vector<QStringList> linhas;
    Money somaCusto, somaVenda;
    QSqlQuery q = foto.query(sqlCapitalDoGrupo(), {isoCapital(dia), filtro.grupo});
    while (proximaLinha(q)) {
        const QVariant quantidade = q.value(3);
        // Skipped before the sums, so the totals cover just the rows shown. The quantity is
        // rounded first, so a residue such as 0.0001 counts as zero, while a null quantity keeps
        // its row.
        if (filtro.semZerados && !quantidade.isNull() &&
            arredondarQuantidade(quantidade.toDouble()) == 0)
            continue;
        const qint64 ativa = q.value(7).toLongLong();
        const bool promocao = ativa != 0 && !filtro.semPromocao;
        const Money totalCusto = Money::fromDb(q.value(8));
        // With quantity 2, sale price 5.00 and promotional price 4.00, an active promotion gives
        // 8.00; with `semPromocao` set the same row gives 10.00.
        const Money totalVenda = Money::fromDb(q.value(promocao ? 10 : 9));
        somaCusto += totalCusto;
        somaVenda += totalVenda;
        // The promotional price is shown even when promotions are disregarded; then only the
        // active flag turns to 0 and the total uses the sale price.
        linhas.push_back({q.value(0).toString().trimmed() + q.value(1).toString().trimmed(),
                          q.value(2).toString(),
                          quantidade.isNull() ? QString() : textoQuantidade(quantidade.toDouble()),
                          Money::fromDb(q.value(4)).toString(2), totalCusto.toString(2),
                          Money::fromDb(q.value(5)).toString(2),
                          Money::fromDb(q.value(6)).toString(2),
                          QString::number(filtro.semPromocao ? 0 : ativa), totalVenda.toString(2),
                          (totalVenda - totalCusto).toString(2),
                          totalCusto > Money() ? percentualSobreCusto(totalCusto, totalVenda)
                                               : QStringLiteral("0.00")});
    }
    linhas.push_back(linhaVaziaCapital(11));
    QStringList totais = linhaVaziaCapital(11);
    totais[0] = kTotais;
    // The indices follow the cells pushed above: 4 is the total cost, 8 the total sale, 9 the
    // balance and 10 the percentage.
    totais[4] = somaCusto.toString(2);
    totais[8] = somaVenda.toString(2);
    totais[9] = (somaVenda - somaCusto).toString(2);
    // With a zero total cost the cell stays empty, where a product row shows "0.00".
    if (!somaCusto.isZero()) totais[10] = percentualSobreCusto(somaCusto, somaVenda);
    linhas.push_back(totais);
    return linhas;
}

std::vector<QStringList> fechamentoPorGrupos() {
    return {linhaVaziaCapital(5),
            {kTotais, QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
             QString()}};
}

std::vector<QStringList> fechamentoDoGrupo() {
    QStringList totais = linhaVaziaCapital(11);
    totais[0] = kTotais;
    // The same cells that capitalDoGrupo fills in its totals row, with the percentage left empty
    // as it is there for a zero cost.
    totais[4] = totais[8] = totais[9] = QStringLiteral("0.00");
    return {linhaVaziaCapital(11), totais};
}

std::vector<QStringList> listarCapitalPorGrupos(const App& app, const QDate& dia) {
    // The database lives only for this call; the rows returned are plain text and do not depend on
    // it.
    Database foto;
    if (!abrirFotoEstoque(app, dia, foto)) return fechamentoPorGrupos();
    return capitalPorGrupos(foto, dia);
}

std::vector<QStringList> listarCapitalDoGrupo(const App& app, const QDate& dia,
                                              const FiltroCapitalGrupo& filtro) {
    Database foto;
    if (!abrirFotoEstoque(app, dia, foto)) return fechamentoDoGrupo();
    return capitalDoGrupo(foto, dia, filtro);
}

} // namespace kv
