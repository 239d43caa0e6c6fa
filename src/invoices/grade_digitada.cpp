/*
 * Works out the cells of the typed invoice item grid, looks up the products and supplier links
 * behind them, checks the rows and turns them into the invoice to post. Between calls the state
 * lives in the grid's own texts and colours, so each step reads what the one before wrote. The
 * order therefore matters: total quantity, then line value and unit cost, then adjusted cost and
 * suggested price. verificarItens has to pass before notaDigitada, which relies on typed cells
 * being readable. The last functions read one supplier row and write it back only while it is
 * unchanged.
 */
#include "invoices/grade_digitada.h"

#include "invoices/leitura_nfe.h"
#include "invoices/nota_trabalho.h"
#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "registers/fornecedores.h"
#include "startup/utilities.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kv::grade_digitada {

namespace c = col_digitada;
using regras_nota::lerQuantidade;
using regras_nota::lerValor;

namespace {

// Entry col - 1 belongs to column col, so the order must follow col_digitada. The blank caption is
// that of PrecoGerado, the hidden column 17.
constexpr std::array<const char*, c::Colunas> kTitulos = {
    "CódigoDígito", "Cod.Forn.",  "Descrição", "Unid.",  "Qt.",         "Qtd.Tot.", "Valor R$",
    "P.Custo",      "Qt.Atual",   "C.Atual",   "+/- % ", "P.Unitário",  "Total R$", "P.Atual",
    "% L",          "P.Sugerido", "",          "Alíq.",  "Promoção",    "PIS",      "COFINS",
    "IPI",          "CFOP",       "CST",       "NCM",    "B.Calc.ICMS", "Calc.ICMS"};

// Row 7 and column 6 give "Item 007 ", the message, 100 blanks and "6". The message is joined
// after arg() has run, so a "%" inside it is not taken for a place marker.
QString linhaVerificacao(int linha, const QString& mensagem, int col) {
    return QStringLiteral("Item %1 ").arg(linha, 3, 10, QLatin1Char('0')) + mensagem +
           QString(100, QLatin1Char(' ')) + QString::number(col);
}

QString texto(const QVariant& v) {
    return v.toString().trimmed();
}

// Taxes travel as the product or the link keeps them; money ones as "0.00".
QString dinheiroTexto(const QVariant& v) {
    // A NULL stays empty instead of becoming "0.00", so calcularAcrescimo can tell a value that
    // was not kept from a zero that was.
    return v.isNull() ? QString() : Money::fromDb(v).toString(2);
}

} // namespace

QString titulo(int col) {
    // Grid columns count from 1 and the array from 0; a column outside the grid gets an empty
    // caption instead of an out-of-range read.
    return col >= 1 && col <= c::Colunas ? QString::fromUtf8(kTitulos[col - 1]) : QString();
}

QString legendaAliquotas(Database& db) {
    QString legenda;
    // The limit applies before rows without a description are skipped, so the legend may name
    // fewer than twelve.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT SEQUENCIA, DESCRICAO FROM ALIQUOTA ORDER BY SEQUENCIA LIMIT 12"));
    while (proximaLinha(q)) {
        const QString descricao = texto(q.value(1));
        if (!descricao.isEmpty())
            legenda += texto(q.value(0)) + QLatin1Char('-') + descricao + QLatin1Char(' ');
    }
    return legenda;
}

void preparar(GridModel& g) {
    g.clear();
    g.setMaxCols(c::Colunas);
    // Row 0 is the caption row; items start at row 1.
    for (int col = 1; col <= c::Colunas; ++col)
        g.setText(0, col, titulo(col));
    g.setMaxRows(1);
}

int adicionarLinha(GridModel& g) {
    const int linha = g.maxRows() + 1;
    // A blank row in: whatever a shorter grid kept beyond its rows moves away.
    g.insertBlankRows(linha, 1);
    // The count is raised here to the number worked out before the insert, so it grows by exactly
    // one.
    g.setMaxRows(linha);
    return linha;
}

void esvaziarLinha(GridModel& g, int linha) {
    g.setRowTexts(linha, QStringList(c::Colunas));
    g.setRowBackColor(linha, kBranco);
}

void excluirLinha(GridModel& g, int linha) {
    // A row number outside the grid is ignored, so the caption row 0 cannot be removed.
    if (linha < 1 || linha > g.maxRows()) return;
    g.removeGridRows(linha, 1);
    if (g.maxRows() > 1) {
        g.setMaxRows(g.maxRows() - 1);
        return;
    }
    // The only row: it stays, empty.
    g.insertBlankRows(1, 1);
}

// Two rows count as items even when both are empty; only a single row is judged by its code.
// linhasItens is the stricter test, as it looks at every code.
bool temItens(const GridModel& g) {
    return g.maxRows() > 1 || !g.text(1, c::Codigo).trimmed().isEmpty();
}

// "123" is padded to "0000000000123": the first twelve digits weigh 1 x 1 + 2 x 3 = 7, the check
// digit is 10 - 7 = 3, and the code passes. "124" is refused. The dash is accepted only after
// exactly twelve digits, so "12-3" is refused too.
std::optional<QString> validarCodigo(const QString& celula) {
    static const QRegularExpression comTraco(QStringLiteral("^(\\d{12})-(\\d)$"));
    QString t = celula.trimmed();
    if (const QRegularExpressionMatch m = comTraco.match(t); m.hasMatch())
        t = m.captured(1) + m.captured(2);
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,13}$"));
    // The zero test is needed on its own: twelve zeros have the check digit 0, so a code of zeros
    // would pass the comparison below.
    if (!digitos.match(t).hasMatch() || valorNumerico(t) == 0) return std::nullopt;
    t = t.rightJustified(13, QLatin1Char('0'));
    if (digito_ean13(t.left(12)) != t.right(1)) return std::nullopt;
    return t;
}

std::optional<ProdutoDigitado> lerProduto(Database& db, const QString& celula) {
    // Both "0000000000123" and "000000000012-3" give "000000000012"; the check digit is dropped,
    // not compared. Nothing is padded here, so a short code has to go through validarCodigo first
    // to match a 12-digit COD_PRODUTO.
    const QString codigo = celula.trimmed().left(12);
    if (codigo.isEmpty()) return std::nullopt;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, PRECOCOMPRA, "
                       "PRECOVENDA, PERCENTUALLUCRO, SITUACAOTRIBUTARIA, PROMOCAOATIVA, "
                       "PRECOPROMOCAO, PIS, COFINS, IPI, CFOP, GENERO, NCM, BASE_CALCULO_ICMS, "
                       "VALOR_ICMS FROM PRODUTOS WHERE COD_PRODUTO = ? LIMIT 1"),
        {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    ProdutoDigitado p;
    p.codigo = texto(q.value(0));
    p.digito = texto(q.value(1));
    p.descricao = texto(q.value(2));
    p.grupo = texto(q.value(3));
    p.estoque = arredondarQuantidade(q.value(4).toDouble());
    p.precoCompra = Money::fromDb(q.value(5));
    p.precoVenda = Money::fromDb(q.value(6));
    p.percentualLucro = q.value(7).toDouble();
    p.situacaoTributaria = texto(q.value(8));
    p.promocaoAtiva = q.value(9).toLongLong();
    p.precoPromocao = Money::fromDb(q.value(10));
    // The pointers follow the order of result columns 11 to 16. A column added to or moved in the
    // SELECT must be matched here, or the taxes land in each other's fields without any error.
    QString* const impostos[] = {&p.pis, &p.cofins, &p.ipi, &p.cfop, &p.genero, &p.ncm};
    for (int i = 0; i < 6; ++i)
        *impostos[i] = texto(q.value(11 + i));
    p.baseIcms = dinheiroTexto(q.value(17));
    p.valorIcms = dinheiroTexto(q.value(18));
    return p;
}

double percentualDoGrupo(Database& db, const QString& grupo) {
    if (grupo.trimmed().isEmpty()) return 0;
    QVariantList valores;
    // Groups are matched by description, not by number; when several share one, the lowest CODIGO
    // decides.
    return db
        .scalar(QStringLiteral("SELECT PERCENTUALLUCRO FROM GRUPOS WHERE ") +
                    condicaoIgual(QStringLiteral("DESCRICAO"), grupo.trimmed(), valores) +
                    QStringLiteral(" ORDER BY CODIGO LIMIT 1"),
                valores)
        .toDouble();
}

void preencherProduto(GridModel& g, int linha, const ProdutoDigitado& p) {
    // This "code-digit" form is one that validarCodigo and lerProduto both accept again, so the
    // cell can be re-read after the look-up has rewritten it.
    g.setText(linha, c::Codigo, p.codigo + QLatin1Char('-') + p.digito);
    g.setText(linha, c::Descricao, p.descricao);
}

std::optional<Vinculo> vinculo(Database& db, qint64 fornecedor, const QString& codigoItem) {
    const QString item = codigoDoFornecedorLimpo(codigoItem);
    if (item.isEmpty()) return std::nullopt;
    // The supplier goes in first because its placeholder comes first in the SQL; the item
    // condition's values have to follow it.
    QVariantList valores{fornecedor};
    QSqlQuery q =
        db.query(QStringLiteral("SELECT COD_PRODUTO, PIS, COFINS, IPI, CFOP, GENERO, NCM, "
                                "BASE_CALCULO_ICMS, VALOR_ICMS FROM CODIGODOFORNECEDOR "
                                "WHERE CODIGO = ? AND ") +
                     condicaoCodigoDoFornecedor(item, valores) + QStringLiteral(" LIMIT 1"),
                 valores);
    if (!proximaLinha(q)) return std::nullopt;
    Vinculo v;
    v.cod_produto = texto(q.value(0));
    // Same order as result columns 1 to 6; the SELECT and this list must change together.
    QString* const impostos[] = {&v.pis, &v.cofins, &v.ipi, &v.cfop, &v.genero, &v.ncm};
    for (int i = 0; i < 6; ++i)
        *impostos[i] = texto(q.value(1 + i));
    v.baseIcms = dinheiroTexto(q.value(7));
    v.valorIcms = dinheiroTexto(q.value(8));
    return v;
}

void preencherVinculo(GridModel& g, int linha, const Vinculo& v) {
    // GENERO feeds the CST column here, and so it does in calcularAcrescimo.
    const std::pair<int, const QString*> impostos[] = {
        {c::Pis, &v.pis},           {c::Cofins, &v.cofins},      {c::Ipi, &v.ipi},
        {c::Cfop, &v.cfop},         {c::Cst, &v.genero},         {c::Ncm, &v.ncm},
        {c::BaseIcms, &v.baseIcms}, {c::ValorIcms, &v.valorIcms}};
    // A tax that is not above 0 leaves the cell as it was; it does not empty it.
    for (const auto& [col, valor] : impostos)
        if (valorNumerico(*valor) > 0) g.setText(linha, col, *valor);
    // The link keeps code and check digit joined without leading zeros, so this cell needs
    // validarCodigo's padding before lerProduto can find the product.
    g.setText(linha, c::Codigo, v.cod_produto);
}

int contarVinculos(Database& db, qint64 fornecedor, const QString& codigoItem) {
    QVariantList valores{fornecedor};
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM CODIGODOFORNECEDOR WHERE CODIGO = ? AND ") +
                    condicaoCodigoDoFornecedor(codigoItem, valores),
                valores)
        .toInt();
}

bool apagarVinculos(Database& db, qint64 fornecedor, const QString& codigoItem, int contados) {
    Transaction t(db);
    // Under the write lock: links added or deleted on another machine since they were counted
    // were not in the question the operator answered.
    if (contarVinculos(db, fornecedor, codigoItem) != contados) return false;
    QVariantList valores{fornecedor};
    // The count is checked again on the rows really deleted. On a mismatch the function returns
    // before the commit, so a question answered for 3 links never removes 4.
    const int apagados =
        db.execCount(QStringLiteral("DELETE FROM CODIGODOFORNECEDOR WHERE CODIGO = ? AND ") +
                         condicaoCodigoDoFornecedor(codigoItem, valores),
                     valores);
    if (apagados != contados) return false;
    t.commit();
    return true;
}

// The callers here dereference the result for the typed columns without testing it. Taking one of
// those columns out of the switch would make verificarItens or notaDigitada read an empty
// optional.
std::optional<RegraNumero> regraDigitada(int col) {
    const auto regra = [&](TipoNumero tipo, bool negativo) {
        return RegraNumero{titulo(col).trimmed(), tipo, negativo, true};
    };
    switch (col) {
    case c::Unidades:
    case c::Quantidade:
        return regra(TipoNumero::Quantidade, false);
    case c::Valor:
        // The line value is posted in cents: a third decimal is refused, not dropped.
        return regra(TipoNumero::Centavos, false);
    case c::PSugerido:
    case c::BaseIcms:
    case c::ValorIcms:
        return regra(TipoNumero::Dinheiro, false);
    case c::Acrescimo:
    case c::PercLucro:
        return regra(TipoNumero::Percentual, true);
    default:
        return std::nullopt;
    }
}

QString formatoMargem(double percentual) {
    // Halves round away from zero: 24.5 gives "025" and -7.6 gives "-008". The sign is added after
    // the padding so that it does not use up one of the three digits; 1250 keeps all four.
    const long long inteiro = std::llround(percentual);
    const QString digitos =
        QString::number(std::llabs(inteiro)).rightJustified(3, QLatin1Char('0'));
    return inteiro < 0 ? QStringLiteral("-") + digitos : digitos;
}

bool calcularQuantidadeTotal(GridModel& g, int linha) {
    // Only the packages decide whether there is a total. With 12 units and 3 packages column 6
    // becomes 36; with no packages it is emptied, so no total of an earlier entry stays behind.
    if (valorNumerico(g.text(linha, c::Quantidade)) == 0) {
        g.setText(linha, c::QtdTotal, QString());
        return false;
    }
    g.setText(
        linha, c::QtdTotal,
        textoQuantidade(regras_nota::quantidadeTotal(lerQuantidade(g.text(linha, c::Unidades)),
                                                     lerQuantidade(g.text(linha, c::Quantidade)))));
    return true;
}

void calcularValor(GridModel& g, int linha, const std::optional<ProdutoDigitado>& p) {
    // The cell is read once and rewritten with two decimals. Column 6 must already be current:
    // 90.00 over 36 units puts 2.50 into the cost column.
    const Money valor = lerValor(g.text(linha, c::Valor));
    g.setText(linha, c::Valor, valor.toString(2));
    g.setText(
        linha, c::PCusto,
        regras_nota::custoUnitario(valor, lerQuantidade(g.text(linha, c::QtdTotal))).toString(2));
    if (!p) return;
    g.setText(linha, c::PAtual, p->precoVenda.toString(2));
    g.setText(linha, c::QtAtual, textoQuantidade(p->estoque));
    g.setText(linha, c::CAtual, p->precoCompra.toString(2));
    // A starting value only: calcularAcrescimo replaces it with the price raised by the profit
    // percent when that is not 0.
    g.setText(linha, c::PSugerido, p->precoVenda.toString(2));
}

void calcularAcrescimo(GridModel& g, int linha, const std::optional<ProdutoDigitado>& p,
                       double percentualGrupo, bool manterCorPromocao, bool completar) {
    // The cost comes from the cell, thus with the two decimals calcularValor wrote. A cost of 2.50
    // with +10 % gives 2.75, and 36 units a total of 99.00.
    const Money unitario = regras_nota::precoSugerido(lerValor(g.text(linha, c::PCusto)),
                                                      valorNumerico(g.text(linha, c::Acrescimo)));
    g.setText(linha, c::PUnitario, unitario.toString(2));
    g.setText(linha, c::Total,
              unitario.times(lerQuantidade(g.text(linha, c::QtdTotal))).toString(2));
    if (!p) {
        for (int col = c::PAtual; col <= c::Promocao; ++col)
            g.setText(linha, col, QString());
    } else {
        // The promotional price is written whether or not the promotion is active; the colour
        // tells the two apart. When it is inactive and manterCorPromocao is set, neither the
        // colour nor the text of the cell is touched.
        if (p->promocaoAtiva > 0) {
            g.setBackColor(linha, c::Promocao, kAmarelo);
            g.setText(linha, c::Promocao, p->precoPromocao.toString(2));
        } else if (!manterCorPromocao) {
            g.setBackColor(linha, c::Promocao, kBranco);
            g.setText(linha, c::Promocao, p->precoPromocao.toString(2));
        }
        g.setText(linha, c::Aliquota, textoQuantidade(valorNumerico(p->situacaoTributaria)));
        // A product percent of 0 means none of its own, so the group's is used. An adjusted cost
        // of 2.75 with 40 % suggests 3.85; if both percents are 0, the current sale price stays.
        const double l = p->percentualLucro != 0 ? p->percentualLucro : percentualGrupo;
        const Money sugerido = l != 0 ? regras_nota::precoSugerido(unitario, l) : p->precoVenda;
        // Adding 0.0 turns a negative zero into a plain one, so the cell cannot show "-0.000".
        g.setText(linha, c::PercLucro, QString::number(l + 0.0, 'f', 3));
        g.setText(linha, c::PSugerido, sugerido.toString(2));
        // calcularPelaMargem and calcularPeloPreco leave this copy alone, so it keeps the computed
        // price after the operator changes the visible one.
        g.setText(linha, c::PrecoGerado, sugerido.toString(2));
    }
    // recalcularLinha stops here, which keeps the taxes already in the row, such as those
    // preencherVinculo brought from the supplier link.
    if (!completar) return;
    for (int col = c::Pis; col <= c::ValorIcms; ++col)
        g.setText(linha, col, QString());
    if (!p) return;
    // The cells were emptied just above, so a tax the product lacks stays blank. Unlike in
    // preencherVinculo, a kept "0.00" is copied, and the ICMS base and value are filled as well
    // when the product has them.
    const std::pair<int, const QString*> impostos[] = {
        {c::Pis, &p->pis},           {c::Cofins, &p->cofins},      {c::Ipi, &p->ipi},
        {c::Cfop, &p->cfop},         {c::Cst, &p->genero},         {c::Ncm, &p->ncm},
        {c::BaseIcms, &p->baseIcms}, {c::ValorIcms, &p->valorIcms}};
    for (const auto& [col, valor] : impostos)
        if (!valor->isEmpty()) g.setText(linha, col, *valor);
}

bool recalcularLinha(GridModel& g, int linha, const std::optional<ProdutoDigitado>& p,
                     double percentualGrupo, bool manterCorPromocao) {
    // The quantity test runs first and has a side effect: column 6 is already rewritten or emptied
    // when this returns false for want of a value.
    if (!calcularQuantidadeTotal(g, linha) || lerValor(g.text(linha, c::Valor)).isZero())
        return false;
    // calcularValor must come first, as it writes the cost that calcularAcrescimo reads.
    calcularValor(g, linha, p);
    calcularAcrescimo(g, linha, p, percentualGrupo, manterCorPromocao, false);
    return true;
}

void recarregarLinha(GridModel& g, int linha, const ProdutoDigitado& p, double percentualGrupo,
                     bool manterCorPromocao) {
    // These are the operator's own cells. A new typed column must be listed here, or changing the
    // product's code would wipe it.
    const auto digitada = [](int col) {
        return col == c::Codigo || col == c::CodFornecedor || col == c::Unidades ||
               col == c::Quantidade || col == c::Valor || col == c::Acrescimo;
    };
    for (int col = 1; col <= c::Colunas; ++col)
        if (!digitada(col)) g.setText(linha, col, QString());
    // The whole row turns white so that the old product's promotion yellow does not stay on the
    // new one.
    g.setRowBackColor(linha, kBranco);
    preencherProduto(g, linha, p);
    if (!calcularQuantidadeTotal(g, linha) || lerValor(g.text(linha, c::Valor)).isZero()) return;
    calcularValor(g, linha, p);
    calcularAcrescimo(g, linha, p, percentualGrupo, manterCorPromocao, true);
}

void calcularPelaMargem(GridModel& g, int linha) {
    // The percent is rounded before it is used, so the price agrees with the cell: 24.6 becomes
    // "025", and a unit cost of 2.00 gives 2.50, not 2.49.
    const QString margem = formatoMargem(valorNumerico(g.text(linha, c::PercLucro)));
    g.setText(linha, c::PercLucro, margem);
    g.setText(
        linha, c::PSugerido,
        regras_nota::precoSugerido(lerValor(g.text(linha, c::PUnitario)), valorNumerico(margem))
            .toString(2));
}

void calcularPeloPreco(GridModel& g, int linha) {
    // The reverse of calcularPelaMargem: a unit cost of 2.00 and a price of 2.50 give 25.00. The
    // percent is not rounded to a whole number here, and the typed price is left as it is.
    g.setText(linha, c::PercLucro,
              regras_nota::formatarPercentual(regras_nota::percentualLucro(
                  lerValor(g.text(linha, c::PUnitario)), lerValor(g.text(linha, c::PSugerido)))));
}

Money somaValores(const GridModel& g) {
    Money soma;
    // Rows without a code are added too, so the total can differ from that of the rows linhasItens
    // counts.
    for (int linha = 1; linha <= g.maxRows(); ++linha)
        soma += lerValor(g.text(linha, c::Valor));
    return soma;
}

QString textoTotal(Money total) {
    // A text longer than 20 characters is kept whole; rightJustified does not cut by default.
    return total.toString(2).rightJustified(20);
}

int linhasItens(const GridModel& g) {
    int linha = 0;
    // Counting stops at the first gap: with codes in rows 1, 2 and 4 the result is 2.
    // verificarItens looks as far as row 4 and reports row 3, which keeps row 4 from being left
    // out of the posting unnoticed.
    while (linha < g.maxRows() && !g.text(linha + 1, c::Codigo).trimmed().isEmpty())
        ++linha;
    return linha;
}

QStringList verificarItens(Database& db, const GridModel& g) {
    // The last row with a code: the empty rows after it are no items.
    int ultima = g.maxRows();
    while (ultima > 0 && g.text(ultima, c::Codigo).trimmed().isEmpty())
        --ultima;
    QStringList linhas;
    if (ultima == 0)
        linhas << linhaVerificacao(1, QStringLiteral("Verifique o campo código de barras"),
                                   c::Codigo);
    for (int linha = 1; linha <= ultima; ++linha) {
        const auto falta = [&](const char* mensagem, int col) {
            linhas << linhaVerificacao(linha, QString::fromUtf8(mensagem), col);
        };
        const QString codigo = g.text(linha, c::Codigo);
        // The database is asked only for a code whose check digit is right; either failure gives
        // the same message.
        if (!validarCodigo(codigo) || !lerProduto(db, codigo))
            falta("Verifique o campo código de barras", c::Codigo);
        if (g.text(linha, c::Descricao).trimmed().isEmpty())
            falta("preencha o campo descrição", c::Descricao);
        if (!(lerQuantidade(g.text(linha, c::QtdTotal)) > 0))
            falta("preencha o campo quantidade total", c::QtdTotal);
        // The total units are worked out when the packages are left forward: changed and left
        // back, or not left, the row would post the units of before.
        else if (const NumeroDigitado u = regras_nota::lerCelulaDigitada(
                     g.text(linha, c::Unidades), *regraDigitada(c::Unidades)),
                 q = regras_nota::lerCelulaDigitada(g.text(linha, c::Quantidade),
                                                    *regraDigitada(c::Quantidade));
                 u.ok() && q.ok() &&
                 lerQuantidade(g.text(linha, c::QtdTotal)) !=
                     regras_nota::quantidadeTotal(u.valor, q.valor))
            falta("saia do campo quantidade para calcular a quantidade total", c::Quantidade);
        // Typed, maybe not yet rewritten; one that does not read is listed below.
        if (const NumeroDigitado v =
                regras_nota::lerCelulaDigitada(g.text(linha, c::Valor), *regraDigitada(c::Valor));
            v.ok() && !(v.dinheiro > Money()))
            falta("preencha o campo valor total", c::Valor);
        else if (v.ok() && lerQuantidade(g.text(linha, c::QtdTotal)) > 0) {
            // The costs are worked out when the line value and the cost adjustment are left: a
            // row posted before that would store a cost the grid does not show.
            const Money custo =
                regras_nota::custoUnitario(v.dinheiro, lerQuantidade(g.text(linha, c::QtdTotal)))
                    .rounded(2);
            const NumeroDigitado acrescimo = regras_nota::lerCelulaDigitada(
                g.text(linha, c::Acrescimo), *regraDigitada(c::Acrescimo));
            // Both sides have two decimals because the cells do. Without the rounding, 100.00 over
            // 36 units would never equal the cost shown. The adjusted cost below starts from the
            // rounded cost for the same reason: calcularAcrescimo reads it from the cell.
            if (lerValor(g.text(linha, c::PCusto)) != custo)
                falta("saia do campo valor total para calcular o custo", c::Valor);
            else if (acrescimo.ok() && lerValor(g.text(linha, c::PUnitario)) !=
                                           regras_nota::precoSugerido(
                                               custo, valorNumerico(g.text(linha, c::Acrescimo)))
                                               .rounded(2))
                falta("saia do campo +/- % para calcular o preço unitário", c::Acrescimo);
        }
        for (int col = 1; col <= c::Colunas; ++col) {
            const auto regra = regraDigitada(col);
            if (!regra) continue;
            // Every typed column is read, also those tested above, so an unreadable number is
            // reported once, here, with its own message and column.
            const NumeroDigitado n = regras_nota::lerCelulaDigitada(g.text(linha, col), *regra);
            if (!n.ok()) linhas << linhaVerificacao(linha, n.erro, col);
        }
    }
    return linhas;
}

NotaLancada notaDigitada(const GridModel& g, const CabecalhoLancado& cabecalho,
                         const OpcoesLancamento& opcoes) {
    NotaLancada n;
    n.janela = JanelaEntrada::Digitada;
    n.cabecalho = cabecalho;
    n.opcoes = opcoes;
    // Rows after the first one without a code are not taken.
    const int itens = linhasItens(g);
    for (int linha = 1; linha <= itens; ++linha) {
        const auto t = [&](int col) { return g.text(linha, col); };
        // Typed, maybe not yet left (so not yet rewritten): the save's check let only what
        // reads through.
        const auto digitado = [&](int col) {
            return regras_nota::lerCelulaDigitada(t(col), *regraDigitada(col));
        };
        ItemLancado i;
        // The posting gets the 13 padded digits whichever form the cell holds; a code that fails
        // the check would travel as it stands.
        i.codigo = validarCodigo(t(c::Codigo)).value_or(t(c::Codigo));
        i.cod_fornecedor = t(c::CodFornecedor);
        i.descricao = t(c::Descricao);
        i.un_embalagem = t(c::Unidades);
        i.quantidade = digitado(c::Quantidade).valor;
        i.quantidade_total = lerQuantidade(t(c::QtdTotal));
        // The mark is kept nowhere but in the background colour of the total quantity cell, so
        // recolouring that cell changes what is posted.
        i.marca = marcaDaCor(g.backColor(linha, c::QtdTotal));
        i.valor = digitado(c::Valor).dinheiro;
        i.total = lerValor(t(c::Total));
        i.preco_custo = lerValor(t(c::PCusto));
        // All three take the adjusted cost of column 12, while preco_custo above keeps the cost
        // before the adjustment.
        i.preco_final = i.custo_unitario = i.custo_produto = lerValor(t(c::PUnitario));
        i.acrescimo = digitado(c::Acrescimo).valor;
        i.venda_atual = lerValor(t(c::PAtual));
        i.percentual_lucro = digitado(c::PercLucro).valor;
        i.venda = digitado(c::PSugerido).dinheiro;
        i.aliquota = t(c::Aliquota);
        i.pis = t(c::Pis);
        i.cofins = t(c::Cofins);
        i.ipi = t(c::Ipi);
        i.cfop = t(c::Cfop);
        i.cst = t(c::Cst);
        i.ncm = t(c::Ncm);
        // The ICMS cells travel as texts the posting reads with a point: "60,50" is 60.50.
        const auto icms = [&](int col) {
            // An empty cell stays empty instead of becoming "0.0000", so no value and a typed zero
            // remain different.
            return t(col).trimmed().isEmpty() ? QString() : digitado(col).dinheiro.toString(4);
        };
        i.base_icms = icms(c::BaseIcms);
        i.valor_icms = icms(c::ValorIcms);
        n.itens.push_back(std::move(i));
    }
    return n;
}

namespace {

// The supplier tab's fourteen columns of the supplier `codigo`, as texts; none when it is gone.
std::optional<QStringList> camposFornecedorDigitado(Database& db, qint64 codigo) {
    // The order of these columns is the index used by kColunas, by the STATUS test and by the
    // register check in atualizarFornecedor; change them together.
    const QVariantList v = db.linha(
        QStringLiteral("SELECT CGC, IE, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, CEP, UF, "
                       "telefone, FAX, contato, STATUS, OBS FROM FORNECEDORES WHERE CODIGO = ?"),
        {codigo});
    if (v.isEmpty()) return std::nullopt;
    QStringList campos;
    for (const QVariant& campo : v)
        campos << campo.toString();
    return campos;
}

} // namespace

std::optional<FornecedorDigitado> lerFornecedor(Database& db, const QString& cnpj) {
    const auto f = leitura_nfe::fornecedorPorCnpj(db, cnpj);
    if (!f) return std::nullopt;
    // The CNPJ only finds the supplier's number; the fields come from a second read, which gives
    // nothing if the row has gone in between.
    const auto campos = camposFornecedorDigitado(db, f->codigo);
    if (!campos) return std::nullopt;
    return FornecedorDigitado{f->codigo, *campos};
}

FornecedorAtualizado atualizarFornecedor(Database& db, const FornecedorDigitado& lido,
                                         const QStringList& campos) {
    static const char* const kColunas[14] = {
        "CGC", "IE", "RAZAOSOC", "FANTASIA", "ENDERECO", "BAIRRO", "CIDADE",
        "CEP", "UF", "telefone", "FAX",      "contato",  "STATUS", "OBS"};
    // Only what the operator changed is written: a column left as shown keeps what it holds
    // (a NULL included).
    QStringList atribuicoes;
    QVariantList valores;
    for (int i = 0; i < 14; ++i) {
        // A field missing from a short list counts as empty, so a column that held text would be
        // cleared. Callers have to pass all fourteen.
        const QString texto = i < campos.size() ? campos.at(i).trimmed() : QString();
        if (texto == lido.campos.value(i).trimmed()) continue;
        atribuicoes << QLatin1String(kColunas[i]) + QStringLiteral(" = ?");
        // STATUS: an INTEGER column, NULL when empty.
        valores << (i == 12 ? statusGravado(texto) : QVariant(texto));
    }
    // The number goes last because its placeholder stands in the WHERE, after those of the SET.
    valores << lido.codigo;
    // Compared under the write lock: another machine's change since the read is not overwritten.
    Transaction t(db);
    // All fourteen columns are compared, also those the operator left alone, and untrimmed. A
    // deleted row gives no value and so differs as well; both cases return without a refusal.
    if (camposFornecedorDigitado(db, lido.codigo) != lido.campos) return {};
    // The supplier register's rules for the CNPJ and the names, of which the tab shows the same.
    const auto fornecedor = [&](const QStringList& c) {
        Fornecedor f;
        f.codigo = lido.codigo;
        f.cgc = c.value(0).trimmed();
        f.razaosoc = c.value(2).trimmed();
        f.fantasia = c.value(3).trimmed();
        return f;
    };
    if (auto recusa = recusaAlteracaoFornecedor(db, fornecedor(lido.campos), fornecedor(campos)))
        return {false, std::move(recusa)};
    // With nothing changed the UPDATE is skipped, since its SET would be empty, and the call still
    // ends as saved. An UPDATE that does not hit exactly one row returns before the commit.
    if (!atribuicoes.isEmpty() &&
        db.execCount(QStringLiteral("UPDATE FORNECEDORES SET %1 WHERE CODIGO = ?")
                         .arg(atribuicoes.join(QStringLiteral(", "))),
                     valores) != 1)
        return {};
    t.commit();
    return {true, std::nullopt};
}

} // namespace kv::grade_digitada
