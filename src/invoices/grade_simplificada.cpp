/*
 * Turns the typed cells of an invoice entry grid into costs, prices, a list of complaints and
 * finally the record to post. The cells are the shared state: most functions read text from the
 * grid and write text back, so the order of calls matters. The product look-up fills in stock and
 * current cost, the recalculation derives units, costs and the average from them, and the price
 * rule then works on the cost that leaves. The check list and the posted record read what those
 * steps wrote, so both belong after them.
 */
#include "invoices/grade_simplificada.h"

#include "invoices/nota_trabalho.h"
#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "startup/utilities.h"

#include <QSqlQuery>

namespace kv::grade_simplificada {

namespace c = col_simples;
using regras_nota::lerQuantidade;
using regras_nota::lerValor;

namespace {

// Entry n holds the caption of column n + 1, so a change to the order in col_simples has to be
// made here too. The typed-number rules and the limit message also take their column names from
// this list.
const QString kTitulos[c::Total] = {
    QStringLiteral("Código"),      QStringLiteral("Descrição"), QStringLiteral("Und Emb."),
    QStringLiteral("QTD"),         QStringLiteral("Und Venda"), QStringLiteral("Qtd.Tot."),
    QStringLiteral("Valor Emb"),   QStringLiteral("P.Custo"),   QStringLiteral("Custo Tot."),
    QStringLiteral("Qt.Atual"),    QStringLiteral("C.Atual"),   QStringLiteral("P.Atual"),
    QStringLiteral("Custo Médio"), QStringLiteral("% L"),       QStringLiteral("P.Venda")};

const QString kLegendaTotal = QStringLiteral("Total dos Itens R$  ");

// Accepts the ASCII digits only, where QChar::isDigit would also take those of other scripts. An
// empty text gives true, as there is no character to fail.
bool soDigitos(const QString& t) {
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// The line cost of a row: packages x package price, which is total units x unit cost without
// the unit cost's rounding; nothing while the units per package are unknown.
Money custoDaLinha(const GridModel& g, int linha) {
    if (lerQuantidade(g.text(linha, c::UndEmb)) == 0) return {};
    // With 3 units per package, 2 packages at 10.00 cost 20.00 here, while 6 units at the rounded
    // cost of 3.33 would give 19.98.
    return lerValor(g.text(linha, c::ValorEmb)).times(lerQuantidade(g.text(linha, c::Qtd)));
}

} // namespace

// Columns count from 1 and the array from 0. A column outside 1 to Total gives an empty text
// instead of an index past the array.
QString titulo(int col) {
    return col >= 1 && col <= c::Total ? kTitulos[col - 1] : QString();
}

void titular(GridModel& grade) {
    for (int col = 1; col <= c::Total; ++col)
        grade.setText(0, col, titulo(col));
}

std::optional<QString> codigoCompleto(const QString& texto) {
    const QString t = texto.trimmed();
    if (valorNumerico(t) == 0 || t.size() >= 14 || !soDigitos(t)) return std::nullopt;
    // Thirteen digits bring their own check digit, which must equal the one worked out from the
    // first 12. A code completed by this function therefore passes through a second time
    // unchanged.
    if (t.size() == 13) {
        if (digito_ean13(t.left(12)) != t.right(1)) return std::nullopt;
        return t;
    }
    // Shorter codes get leading zeros, which do not alter the EAN-13 sum. "123" becomes
    // 000000000123, the sum is 1x3 + 2x1 + 3x3 = 14, the check digit is 6, and the result is
    // 0000000001236.
    const QString codigo = t.rightJustified(12, QLatin1Char('0'));
    return codigo + digito_ean13(codigo);
}

std::optional<ProdutoItem> produtoDoItem(Database& db, const QString& codigoDigito) {
    const QVariantList p = db.linha(QStringLiteral("SELECT DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA, "
                                                   "PRECOVENDA FROM PRODUTOS "
                                                   "WHERE COD_PRODUTO = ?"),
                                    {codigoDigito.left(12)});
    if (p.isEmpty()) return std::nullopt;
    // The values are taken by position, so the SELECT list and the fields of ProdutoItem must keep
    // the same order.
    return ProdutoItem{p.at(0).toString().trimmed(), arredondarQuantidade(p.at(1).toDouble()),
                       Money::fromDb(p.at(2)), Money::fromDb(p.at(3))};
}

void procurarItem(Database& db, GridModel& grade, int linha) {
    const auto codigo = codigoCompleto(grade.text(linha, c::Codigo));
    if (!codigo) {
        // With the code emptied, recalcular passes over this row and notaLancada ends the invoice
        // at it.
        grade.setText(linha, c::Codigo, QString());
        grade.setBackColor(linha, c::Codigo, kVermelho);
        return;
    }
    grade.setText(linha, c::Codigo, *codigo);
    grade.setBackColor(linha, c::Codigo, kVerdeClaro);
    const auto p = produtoDoItem(db, *codigo);
    // A well-formed code may still belong to no product. It stays in its cell, painted green, and
    // it is xValidacao that reports it, through its callback.
    if (!p) {
        for (int col : {c::Descricao, c::QtAtual, c::CAtual, c::PAtual})
            grade.setText(linha, col, QString());
        return;
    }
    grade.setText(linha, c::Descricao, p->descricao);
    grade.setText(linha, c::QtAtual, regras_nota::formatarQuantidade(p->estoque));
    grade.setText(linha, c::CAtual, p->compra.toString(2));
    grade.setText(linha, c::PAtual, p->venda.toString(2));
}

// The loops over the items take their upper bound from here. Row 0 holds the captions, so the
// count is also the index of the last item row.
int linhasItens(const GridModel& grade) {
    return grade.maxRows();
}

// Adds the line costs as written in the cells, already rounded to two decimals by recalcular, so
// the total agrees with the figures on the grid.
Money totalItens(const GridModel& grade) {
    Money total;
    for (int linha = 1; linha <= linhasItens(grade); ++linha)
        total += lerValor(grade.text(linha, c::CustoTot));
    return total;
}

QString legendaTotal(Money total) {
    return kLegendaTotal + total.toString(2);
}

// Works the cost out afresh instead of reading CustoTot, because recalcular asks before it writes
// that cell. A cost equal to the limit passes, and zero units per package give no cost and so no
// message.
QString custoAlemDoLimite(const GridModel& grade, int linha) {
    const Money limite = limiteDigitado(TipoNumero::Dinheiro);
    if (custoDaLinha(grade, linha) <= limite) return {};
    return QStringLiteral("%1: %2 x %3 passa do maior valor aceito (%4).")
        .arg(titulo(c::CustoTot), grade.text(linha, c::Qtd).trimmed(),
             grade.text(linha, c::ValorEmb).trimmed(), limite.toString(2));
}

namespace {

// One row of recalcular.
void recalcularLinha(GridModel& grade, int linha, bool custoDaNota) {
    const QString codigo = grade.text(linha, c::Codigo).trimmed();
    if (codigo.isEmpty()) return;
    // A number refused where it was typed (it does not read, or the line cost passes the
    // largest amount) is left as typed: the row is not worked out from it.
    for (int col : {c::UndEmb, c::Qtd, c::ValorEmb})
        if (!regras_nota::lerCelulaDigitada(grade.text(linha, col), *regraDigitada(col)).ok())
            return;
    if (!custoAlemDoLimite(grade, linha).isEmpty()) return;
    // The cost cell the price rule depends on is read before it is overwritten below. The
    // comparison at the end needs this old text to tell whether the cost moved.
    const int colunaBase = custoDaNota ? c::PCusto : c::CustoMedio;
    const QString baseAntes = grade.text(linha, colunaBase);
    const double quantidade = regras_nota::quantidadeTotal(
        lerQuantidade(grade.text(linha, c::UndEmb)), lerQuantidade(grade.text(linha, c::Qtd)));
    const Money linhaCusto = custoDaLinha(grade, linha);
    const Money unitario = regras_nota::custoUnitario(lerValor(grade.text(linha, c::ValorEmb)),
                                                      lerQuantidade(grade.text(linha, c::UndEmb)));
    grade.setText(linha, c::QtdTot, regras_nota::formatarQuantidade(quantidade));
    grade.setText(linha, c::PCusto, unitario.toString(2));
    grade.setText(linha, c::CustoTot, linhaCusto.toString(2));
    // The stock and cost the posting will find for this row: the product's, with the earlier
    // rows of the same product already received, each as the posting keeps its cost.
    double estoque = lerQuantidade(grade.text(linha, c::QtAtual));
    Money custo = lerValor(grade.text(linha, c::CAtual));
    for (int anterior = 1; anterior < linha; ++anterior) {
        // Rows are matched on the code text, so they must hold the full form procurarItem writes:
        // "123" and "0000000001236" would count as two products.
        if (grade.text(anterior, c::Codigo).trimmed() != codigo) continue;
        const double q = lerQuantidade(grade.text(anterior, c::QtdTot));
        // The cost is brought up to date before the stock, since the average needs the stock as it
        // was before this earlier row. Stock of 10 at 2.00 and an earlier row of 10 units for
        // 40.00 leave 20 units at 3.00 for the row being worked out. With `custoDaNota` the
        // earlier row's unit cost simply replaces the cost.
        custo = custoDaNota ? lerValor(grade.text(anterior, c::PCusto))
                            : regras_nota::custoMedio(lerValor(grade.text(anterior, c::CustoTot)),
                                                      q, estoque, custo)
                                  .rounded(2);
        estoque += q;
    }
    // Takes the line cost, not units x unit cost, so that the rounding of the unit cost does not
    // enter the average.
    const Money medio = regras_nota::custoMedio(linhaCusto, quantidade, estoque, custo);
    grade.setText(linha, c::CustoMedio, medio.toString(2));
    // The sale price typed or worked out is kept: a new cost changes the margin it gives.
    const Money base = lerValor(grade.text(linha, colunaBase));
    const NumeroDigitado venda =
        regras_nota::lerCelulaDigitada(grade.text(linha, c::PVenda), *regraDigitada(c::PVenda));
    // The texts are compared, so a cost that moves without changing its two decimals leaves a
    // typed "% L" alone. A zero cost or a zero sale price gives no margin to work out.
    if (grade.text(linha, colunaBase) != baseAntes && !base.isZero() && venda.ok() &&
        !venda.dinheiro.isZero())
        grade.setText(
            linha, c::PercLucro,
            regras_nota::formatarPercentual(regras_nota::percentualLucro(base, venda.dinheiro)));
}

} // namespace

// Goes downwards because each row reads QtdTot, PCusto and CustoTot of the rows above it, which
// must be up to date by then. Rows above `linha` read nothing from it and need no work.
void recalcular(GridModel& grade, int linha, bool custoDaNota) {
    recalcularLinha(grade, linha, custoDaNota);
    // Every later row works its average out again: a changed code moves this row from one
    // product's rows to another's, and both may have later rows.
    for (int seguinte = linha + 1; seguinte <= linhasItens(grade); ++seguinte)
        recalcularLinha(grade, seguinte, custoDaNota);
}

// Callers dereference the result without a test for the five typed columns, so these cases must go
// on returning a rule.
std::optional<RegraNumero> regraDigitada(int col) {
    switch (col) {
    case c::UndEmb:
    case c::Qtd:
        return RegraNumero{titulo(col), TipoNumero::Quantidade, false, true};
    case c::ValorEmb:
    case c::PVenda:
        return RegraNumero{titulo(col), TipoNumero::Dinheiro, false, true};
    case c::PercLucro:
        return RegraNumero{titulo(col), TipoNumero::Percentual, true, true};
    default:
        return std::nullopt;
    }
}

// The two columns drive each other: leaving "% L" rewrites the sale price, and leaving the sale
// price rewrites "% L". Other columns change nothing.
void regraPreco(GridModel& grade, int linha, int col, bool custoDaNota) {
    const Money base = lerValor(grade.text(linha, custoDaNota ? c::PCusto : c::CustoMedio));
    if (col == c::PercLucro) {
        const NumeroDigitado p =
            regras_nota::lerCelulaDigitada(grade.text(linha, col), *regraDigitada(col));
        // A percentage that does not read leaves the price as it was, and xValidacao lists it.
        if (!p.ok()) return;
        const Money preco = base.isZero() ? Money() : regras_nota::precoSugerido(base, p.valor);
        grade.setText(linha, c::PVenda, preco.toString(2));
    } else if (col == c::PVenda && !base.isZero()) {
        const double p = regras_nota::percentualLucro(base, lerValor(grade.text(linha, col)));
        grade.setText(linha, c::PercLucro, regras_nota::formatarPercentual(p));
    }
}

QStringList xValidacao(const GridModel& grade,
                       const std::function<bool(const QString& codigo)>& cadastrado) {
    QStringList linhas;
    for (int linha = 1; linha <= linhasItens(grade); ++linha) {
        const auto falta = [&](const QString& mensagem, int col) {
            // destinoDaLinha reads this text by position: the row, padded to three digits, follows
            // "Item ", and the column ends the line. The blanks ensure that the last three
            // characters hold only the column, as in "  7" or " 14". The row is put in before the
            // message is joined on, so a percent sign in the message is not taken for a
            // placeholder.
            linhas << QStringLiteral("Item %1 ").arg(linha, 3, 10, QLatin1Char('0')) + mensagem +
                          QString(100, QLatin1Char(' ')) + QString::number(col);
        };
        // A typed number as typed numbers read; one that does not read is listed below.
        const auto zero = [&](int col) {
            const auto regra = regraDigitada(col);
            // The code column has no typed-number rule, so its zero test reads the text directly.
            if (!regra) return valorNumerico(grade.text(linha, col)) == 0;
            const NumeroDigitado n = regras_nota::lerCelulaDigitada(grade.text(linha, col), *regra);
            return n.ok() && n.valor == 0;
        };
        const QString codigo = grade.text(linha, c::Codigo);
        if (zero(c::Codigo))
            falta(QStringLiteral("Verifique o campo código de barras"), c::Codigo);
        else if (!cadastrado(codigo))
            falta(QStringLiteral("Produto não cadastrado"), c::Codigo);
        if (grade.text(linha, c::Descricao).trimmed().isEmpty())
            falta(QStringLiteral("preencha o campo descrição"), c::Descricao);
        if (zero(c::UndEmb))
            falta(QStringLiteral("preencha o campo unidade da embalagem"), c::UndEmb);
        if (zero(c::Qtd)) falta(QStringLiteral("preencha o campo quantidade da embalagem"), c::Qtd);
        if (zero(c::ValorEmb))
            falta(QStringLiteral("preencha o campo valor da embalagem"), c::ValorEmb);
        if (zero(c::PercLucro)) falta(QStringLiteral("preencha o campo percentual"), c::PercLucro);
        if (zero(c::PVenda)) falta(QStringLiteral("preencha o campo preço de venda"), c::PercLucro);
        for (int col = 1; col <= c::Total; ++col) {
            const auto regra = regraDigitada(col);
            if (!regra) continue;
            const NumeroDigitado n = regras_nota::lerCelulaDigitada(grade.text(linha, col), *regra);
            if (!n.ok()) falta(n.erro, col);
        }
        // Package price and quantity may each read well and still multiply past the limit, so
        // their product has a test of its own.
        if (const QString alem = custoAlemDoLimite(grade, linha); !alem.isEmpty())
            falta(alem, c::ValorEmb);
    }
    return linhas;
}

// "Item 012 ", a message, the blanks and "7" give row 12 and column 7. A text with another
// beginning gives 0 and 0.
Destino destinoDaLinha(const QString& linha) {
    if (!linha.startsWith(QLatin1String("Item "))) return {};
    return {valorInteiro(QStringView(linha).mid(5, 3)), valorInteiro(QStringView(linha).right(3))};
}

// A difference of exactly 5.00 either way is accepted: 100.00 against 105.00 passes, against
// 105.01 it does not.
bool foraDaTolerancia(Money itens, Money digitado) {
    const Money diferenca = itens - digitado;
    return diferenca > Money::fromReais(5) || diferenca < -Money::fromReais(5);
}

QList<FornecedorListado> fornecedoresPorInicio(Database& db, const QString& inicio,
                                               bool porFantasia) {
    const QString coluna = porFantasia ? QStringLiteral("FANTASIA") : QStringLiteral("RAZAOSOC");
    QVariantList valores;
    const QString condicao = condicaoTexto(coluna, inicio.trimmed(), true, valores);
    // The column name becomes part of the SQL text, which is why it is one of two constants, while
    // `valores` carries the bound values. CODIGO settles the order of suppliers with equal names.
    QSqlQuery q = db.query(QStringLiteral("SELECT CGC, RAZAOSOC, FANTASIA FROM FORNECEDORES "
                                          "WHERE %1 ORDER BY %2, CODIGO")
                               .arg(condicao, ordemTexto(coluna)),
                           valores);
    QList<FornecedorListado> lista;
    while (proximaLinha(q))
        lista.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                      q.value(2).toString().trimmed()});
    return lista;
}

NotaLancada notaLancada(const GridModel& grade, const CabecalhoLancado& cabecalho,
                        const OpcoesLancamento& opcoes, bool custoDaNota) {
    NotaLancada nota;
    nota.janela = JanelaEntrada::Simplificada;
    nota.cabecalho = cabecalho;
    nota.opcoes = opcoes;
    for (int linha = 1; linha <= linhasItens(grade); ++linha) {
        const auto texto = [&](int col) { return grade.text(linha, col); };
        // Typed, maybe not yet left (so not yet rewritten): the save's check let only what
        // reads through.
        const auto digitado = [&](int col) {
            return regras_nota::lerCelulaDigitada(texto(col), *regraDigitada(col));
        };
        if (texto(c::Codigo).trimmed().isEmpty()) break;
        ItemLancado item;
        item.codigo = texto(c::Codigo).trimmed();
        item.descricao = texto(c::Descricao);
        item.quantidade = item.quantidade_total = lerQuantidade(texto(c::QtdTot));
        item.valor = digitado(c::ValorEmb).dinheiro;
        // Taken from the line cost, not from quantity x unit cost, which can differ by the
        // rounding: 20.00 against 6 x 3.33 = 19.98.
        item.total = lerValor(texto(c::CustoTot));
        item.preco_custo = item.preco_final = item.custo_unitario = lerValor(texto(c::PCusto));
        item.custo_produto = custoDaNota ? item.custo_unitario : lerValor(texto(c::CustoMedio));
        // Another machine may receive the product while the invoice is typed.
        if (!custoDaNota) item.base_custo = ItemLancado::Base::CustoMedio;
        item.venda_atual = lerValor(texto(c::PAtual));
        item.percentual_lucro = digitado(c::PercLucro).valor;
        item.venda = digitado(c::PVenda).dinheiro;
        nota.itens.push_back(item);
    }
    return nota;
}

} // namespace kv::grade_simplificada
