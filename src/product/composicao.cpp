/*
 * Stores and reads which products make up a kit, and assembles kits by moving stock. Both saves of
 * a composition meet in gravarSobreLida, while a reservation runs the same replacement inside its
 * own wider transaction, followed by the stock moves, the counter and the audit record. An editor
 * hands back the composition it read, and the save compares it with the stored rows inside the
 * transaction before it writes. Stored rows are found by the numeric value of their master code,
 * so reading, comparing and replacing cover the same set. The listings at the end only read and
 * format.
 */
#include "product/composicao.h"
#include "product/ficha_interno.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace kv {

namespace {

// The numeric value of a code kept as text, its whole part; 0 when it holds no number.
double valorDoCodigo(const QString& codigo) {
    // Codes that differ only in padding meet here: "000000000012" and "12" both give 12. Twelve
    // digits fit a double exactly, so comparing the results with == is sound.
    return std::trunc(valorNumerico(codigo));
}

// The master codes of the kit's rows: those with the numeric value of its code, as the record
// always matched them, so that rows stored under an unpadded code count too.
QVariantList mestresDoKit(Database& db, const QString& codigoKit) {
    // The values are compared here: the server refuses to cast a text that is not a number.
    // The kits are few, so their codes are read from the index in one go.
    const double valor = valorDoCodigo(codigoKit);
    // Holds the codes as they are stored, one per spelling, because the statements that use them
    // match by text. A kit stored under both "12" and "000000000012" gives two entries. The list
    // is empty when the kit has no rows.
    QVariantList mestres;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT COD_PRODUTO_MASTER FROM COMPOSICAO "
                                          "WHERE COD_PRODUTO_MASTER IS NOT NULL"));
    while (proximaLinha(q))
        if (valorDoCodigo(q.value(0).toString()) == valor) mestres << q.value(0);
    return mestres;
}

// Three values give "?, ?, ?", one mark for each value bound in the same order. An empty list
// would leave "IN ()", so the callers test for it before building their statement.
QString marcasMestres(const QVariantList& valores) {
    return QStringList(valores.size(), QStringLiteral("?")).join(QStringLiteral(", "));
}

// A composition in code order, to compare two.
QList<LinhaComposicao> composicaoEmOrdem(QList<LinhaComposicao> linhas) {
    // List equality compares position by position, so both sides need one order. Quantity breaks
    // ties: a component entered twice, with 2 and with 1, sorts the same way whichever row was
    // read first. The list is taken by value, so the caller's order stays as it was.
    std::sort(linhas.begin(), linhas.end(), [](const LinhaComposicao& a, const LinhaComposicao& b) {
        return std::tie(a.codigo, a.quantidade) < std::tie(b.codigo, b.quantidade);
    });
    return linhas;
}

// The lines with a quantity, as they are stored.
QList<LinhaComposicao> linhasAGravar(const QList<LinhaComposicao>& linhas) {
    QList<LinhaComposicao> gravadas;
    for (const LinhaComposicao& l : linhas) {
        // Rounding comes before the test, so a quantity that rounds to 0 is dropped just as an
        // empty or negative one is.
        const double quantidade = arredondarQuantidade(l.quantidade);
        if (quantidade > 0) gravadas << LinhaComposicao{l.codigo.left(12), quantidade};
    }
    return gravadas;
}

// The old composition deleted and the lines with a quantity stored. Returns the codes stored
// with their quantities.
QList<LinhaComposicao> substituirComposicao(Database& db, const QString& codigoKit,
                                            const QList<LinhaComposicao>& linhas) {
    // Read before the delete, as it supplies the exact spellings to remove. The new rows all go in
    // under codigoKit, so a kit once spread over several spellings ends up under one.
    const QVariantList antigos = mestresDoKit(db, codigoKit);
    if (!antigos.isEmpty())
        db.exec(QStringLiteral("DELETE FROM COMPOSICAO WHERE COD_PRODUTO_MASTER IN (%1)")
                    .arg(marcasMestres(antigos)),
                antigos);
    // Inserted in the editor's order, which lerComponentes later reads back by ID. The function
    // opens no transaction: the caller must hold one, or a failed insert would leave the kit with
    // part of its composition.
    const QList<LinhaComposicao> gravadas = linhasAGravar(linhas);
    for (const LinhaComposicao& l : gravadas)
        db.exec(QStringLiteral("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, "
                               "QUANTIDADE) VALUES (?, ?, ?)"),
                {codigoKit, l.codigo, l.quantidade});
    return gravadas;
}

// Inside the save's transaction: whether the kit still holds the composition read, or already
// the one the save stores, so that the save overwrites nothing another machine stored.
bool composicaoComoLida(Database& db, const QString& codigoKit, const QList<LinhaComposicao>& lida,
                        const QList<LinhaComposicao>& linhas) {
    const QList<LinhaComposicao> agora = composicaoGravada(db, codigoKit);
    // If the editor read 2 of a component and another machine stored 3, the save passes only when
    // it would store 3 itself. The second comparison uses linhasAGravar so that rounding, cut
    // codes and dropped lines match what the table would hold. Row order plays no part, so a
    // composition that was merely reordered counts as unchanged.
    return agora == composicaoEmOrdem(lida) || agora == composicaoEmOrdem(linhasAGravar(linhas));
}

DbError kitInexistente(const QString& codigoKit) {
    return DbError(QStringLiteral("o produto %1 não existe").arg(codigoKit));
}

const QString kMotivoReserva = QStringLiteral("Reserva de composição");
const QString kOrigemReserva = QStringLiteral("Cadastro de produtos");

// One component of a reservation leaves the stock.
void baixarComponente(App& app, AnexoMovimentacao& journal, const LinhaComposicao& componente,
                      double unidades, bool dividido) {
    Database& db = app.mercado();
    QSqlQuery p = db.query(QStringLiteral("SELECT PRECOVENDA, PRECOCOMPRA, GRUPO, FORNECEDOR "
                                          "FROM PRODUTOS WHERE COD_PRODUTO = ? LIMIT 1"),
                           {componente.codigo});
    // The composition may keep a component whose product is gone, since composicaoGravada does not
    // join PRODUTOS. Throwing here leaves the reservation before its commit, so the components
    // already moved are not kept either.
    if (!proximaLinha(p))
        throw DbError(
            QStringLiteral("o produto %1 da composição não existe mais").arg(componente.codigo));
    const Money precoVenda = Money::fromDb(p.value(0));
    const Money precoCompra = Money::fromDb(p.value(1));
    const QString grupo = p.value(2).toString();
    const QString fornecedor = p.value(3).toString();
    // Three kits taking 0.5 each remove 1.5. The amount goes negative to moverEstoque but positive
    // to the sale and cost rows.
    const double quantidade = arredondarQuantidade(unidades * componente.quantidade);

    // Must run before the two rows below, which take the description and the `atual` figure from
    // its result.
    const EstoqueMovido movido =
        moverEstoque(app, journal,
                     {componente.codigo, -quantidade, LadoEstoque::Salao, kMotivoReserva,
                      app.state.nome_operador, kOrigemReserva},
                     dividido);

    const QDateTime agora = app.clock().now();
    // The history rows get the trimmed code, while the product lookup and the stock move use the
    // code as stored in the composition.
    const QString codigo = componente.codigo.trimmed();
    gravarSaida(db, {codigo, movido.descricao, precoVenda, grupo, quantidade, agora.date(),
                     QStringLiteral("REPOSIÇÃO POR ") + app.state.nome_operador});
    // The cost history holds costs: the component leaves at its cost price.
    ficha::historicoCusto(db, {codigo, fornecedor, precoCompra, quantidade, 0.0, movido.atual, {}},
                          agora);
}

// A null `lida` skips the comparison and replaces whatever is stored. The empty result returned on
// a mismatch has gravada false, and at that point nothing has been written.
GravacaoComposicao gravarSobreLida(Database& db, const QString& codigoKit,
                                   const QList<LinhaComposicao>* lida,
                                   const QList<LinhaComposicao>& linhas) {
    Transaction t(db);
    if (lida && !composicaoComoLida(db, codigoKit, *lida, linhas)) return {};
    // Saving no usable line is a valid save: the old rows go, the flag becomes 0 and gravada is
    // still true.
    const bool composto = !substituirComposicao(db, codigoKit, linhas).isEmpty();
    // A kit another machine removed meanwhile keeps no composition.
    if (db.execCount(QStringLiteral("UPDATE PRODUTOS SET USA_COMPOSICAO = ? WHERE COD_PRODUTO = ?"),
                     {composto ? 1 : 0, codigoKit}) == 0)
        throw kitInexistente(codigoKit);
    // Reached only after the flag update found the product, so rows inserted for a kit that no
    // longer exists are not committed.
    t.commit();
    return {true, composto};
}

} // namespace

QList<ComponenteKit> lerComponentes(Database& db, const QString& codigoKit) {
    // The rows a save replaces are the rows shown: an unpadded master code counts too.
    const QVariantList mestres = mestresDoKit(db, codigoKit);
    QList<ComponenteKit> componentes;
    if (mestres.isEmpty()) return componentes;
    // The inner join leaves out components without a product, so this list can be shorter than
    // composicaoGravada's for the same kit.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT c.COD_PRODUTO, p.DIGITO, p.DESCRICAO, c.QUANTIDADE, p.UNIDADE, "
                       "p.ESTOQUEATUAL, p.PRECOCOMPRA, p.PRECOVENDA, p.SITUACAOTRIBUTARIA "
                       "FROM COMPOSICAO c INNER JOIN PRODUTOS p ON c.COD_PRODUTO = p.COD_PRODUTO "
                       "WHERE c.COD_PRODUTO_MASTER IN (%1) ORDER BY c.ID")
            .arg(marcasMestres(mestres)),
        mestres);
    while (proximaLinha(q)) {
        ComponenteKit c;
        c.codigo = q.value(0).toString();
        c.digito = q.value(1).toString().trimmed();
        c.descricao = q.value(2).toString();
        c.quantidade = q.value(3).toDouble();
        c.unidade = q.value(4).toString();
        c.estoque = q.value(5).toDouble();
        c.precoCompra = Money::fromDb(q.value(6));
        c.precoVenda = Money::fromDb(q.value(7));
        c.situacaoTributaria = q.value(8).toString();
        componentes << c;
    }
    return componentes;
}

QList<LinhaComposicao> composicaoGravada(Database& db, const QString& codigoKit) {
    const QVariantList mestres = mestresDoKit(db, codigoKit);
    QList<LinhaComposicao> linhas;
    if (mestres.isEmpty()) return linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, QUANTIDADE FROM COMPOSICAO "
                                          "WHERE COD_PRODUTO_MASTER IN (%1)")
                               .arg(marcasMestres(mestres)),
                           mestres);
    // Rounded the same way as the lines about to be saved, which lets composicaoComoLida compare
    // the doubles exactly.
    while (proximaLinha(q))
        linhas << LinhaComposicao{q.value(0).toString(),
                                  arredondarQuantidade(q.value(1).toDouble())};
    return composicaoEmOrdem(linhas);
}

bool gravarComposicao(Database& db, const QString& codigoKit,
                      const QList<LinhaComposicao>& linhas) {
    // Without a composition to compare there is no refusal to report: the call either stores or
    // throws, so the flag alone is enough.
    return gravarSobreLida(db, codigoKit, nullptr, linhas).composto;
}

GravacaoComposicao gravarComposicao(Database& db, const QString& codigoKit,
                                    const QList<LinhaComposicao>& lida,
                                    const QList<LinhaComposicao>& linhas) {
    return gravarSobreLida(db, codigoKit, &lida, linhas);
}

ResultadoReserva reservarComposicao(App& app, const QString& codigoKit,
                                    const QList<LinhaComposicao>& lida,
                                    const QList<LinhaComposicao>& linhas, double unidades) {
    ResultadoReserva r;
    Database& db = app.mercado();
    // Rounded once, so the components, the kit's own stock and the counter all work from the same
    // number of units.
    const double n = arredondarQuantidade(unidades);
    const bool dividido = estoqueDividido(app.state);
    try {
        // Declared before the transaction, hence destroyed after it: on an early return or an
        // exception the transaction ends while the journal object still exists.
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        QSqlQuery kit = db.query(QStringLiteral("SELECT DESCRICAO, NA_COMPOSICAO_BAIXEI "
                                                "FROM PRODUTOS WHERE COD_PRODUTO = ? LIMIT 1"),
                                 {codigoKit});
        if (!proximaLinha(kit)) throw kitInexistente(codigoKit);
        const QString descricaoKit = kit.value(0).toString();
        // Read inside the transaction, which holds the write lock: it cannot change before the
        // write below.
        const double baixei = arredondarQuantidade(kit.value(1).toDouble() + n);
        // Tested before the first write, so leaving here changes nothing. The caller tells this
        // case from a failure by recarregar being set while falha stays empty.
        if (!composicaoComoLida(db, codigoKit, lida, linhas)) {
            r.recarregar = true;
            return r;
        }

        // The stock moves follow the list that was stored, not the one typed, so dropped lines
        // move nothing and quantities are the rounded ones.
        const QList<LinhaComposicao> gravadas = substituirComposicao(db, codigoKit, linhas);
        for (const LinhaComposicao& componente : gravadas)
            baixarComponente(app, journal, componente, n, dividido);

        // When no line was stored, the units asked for are ignored: no stock moves, the counter
        // keeps its value and no audit record is written, yet the call still ends as concluida.
        r.composto = !gravadas.isEmpty();
        if (r.composto) {
            moverEstoque(app, journal,
                         {codigoKit, n, LadoEstoque::Deposito, kMotivoReserva,
                          app.state.nome_operador, kOrigemReserva},
                         dividido);
            db.exec(QStringLiteral("UPDATE PRODUTOS SET USA_COMPOSICAO = 1, "
                                   "NA_COMPOSICAO_BAIXEI = ? WHERE COD_PRODUTO = ?"),
                    {baixei, codigoKit});
            // An assembly that cannot be audited is not made.
            if (n != 0 &&
                !gravar_auditoria(app, QStringLiteral("Reservou %1 %2 (%3) em composição")
                                           .arg(QString::number(n, 'g', 15), descricaoKit.trimmed(),
                                                codigoKit.trimmed())))
                throw DbError(QStringLiteral("falha ao gravar a auditoria"));
        } else {
            db.exec(QStringLiteral("UPDATE PRODUTOS SET USA_COMPOSICAO = 0 WHERE COD_PRODUTO = ?"),
                    {codigoKit});
        }
        t.commit();
        // Set after the commit, so a commit that throws is reported through falha instead.
        r.concluida = true;
    } catch (const DbError& e) {
        // Discards what was set before the failure: composto may already be true although its rows
        // were not kept.
        r = ResultadoReserva{};
        r.falha = e.message();
    }
    return r;
}

void zerarReserva(Database& db, const QString& codigoKit) {
    // An update that touches no row means the product is gone, which is reported as an error
    // rather than passing as a reset.
    if (db.execCount(QStringLiteral("UPDATE PRODUTOS SET USA_COMPOSICAO = 1, "
                                    "NA_COMPOSICAO_BAIXEI = 0 WHERE COD_PRODUTO = ?"),
                     {codigoKit}) == 0)
        throw kitInexistente(codigoKit);
}

QList<ProdutoComposto> listarCompostos(Database& db, const QString& grupo) {
    const bool todos = grupo.isEmpty() || grupo == QLatin1String("(todos)");
    // The kits are few: they are picked out first and then put in description order, rather
    // than the whole catalogue walked in that order.
    const QString sql = QStringLiteral(
        "WITH k AS MATERIALIZED (SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
        "WHERE USA_COMPOSICAO <> 0%1) "
        "SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM k ORDER BY %2, COD_PRODUTO");
    // Stays empty when all groups are listed, matching a statement without a group condition;
    // otherwise it carries the values bound to the condition's marks.
    QVariantList valores;
    const QString onde =
        todos ? QString()
              : QStringLiteral(" AND ") + condicaoIgual(QStringLiteral("GRUPO"), grupo, valores);
    // Both pieces go in through one arg call, which fills %1 and %2 in a single pass, so a percent
    // sign inside the first is not taken for a marker.
    QSqlQuery q = db.query(sql.arg(onde, ordemTexto(QStringLiteral("DESCRICAO"))), valores);
    QList<ProdutoComposto> lista;
    while (proximaLinha(q))
        lista << ProdutoComposto{q.value(0).toString(), q.value(1).toString().trimmed(),
                                 q.value(2).toString()};
    return lista;
}

QString entradaListaCompostos(const ProdutoComposto& p) {
    // The `true` cuts longer text as well as padding shorter, so each entry is exactly 30 + 1 + 13
    // = 44 characters and the columns line up.
    return p.descricao.leftJustified(30, QLatin1Char(' '), true) + QLatin1Char(' ') +
           (p.codigo + p.digito).leftJustified(13, QLatin1Char(' '), true);
}

QList<ComponenteEmKit> listarComponentesEmKits(Database& db, const QString& grupo) {
    const bool todos = grupo.isEmpty() || grupo == QLatin1String("(todos)");
    const QString base = QStringLiteral(
        "SELECT c.COD_PRODUTO_MASTER, c.COD_PRODUTO, k.DIGITO, p.DESCRICAO, k.DESCRICAO, "
        "k.GRUPO, p.DIGITO "
        "FROM (COMPOSICAO c INNER JOIN PRODUTOS k ON c.COD_PRODUTO_MASTER = k.COD_PRODUTO) "
        "INNER JOIN PRODUTOS p ON c.COD_PRODUTO = p.COD_PRODUTO ");
    // Grouping by every selected column works as a DISTINCT: a component entered twice in one kit
    // gives a single entry.
    const QString agrupar = QStringLiteral(
        "GROUP BY c.COD_PRODUTO_MASTER, c.COD_PRODUTO, k.DIGITO, p.DESCRICAO, k.DESCRICAO, "
        "k.GRUPO, p.DIGITO ORDER BY c.COD_PRODUTO, c.COD_PRODUTO_MASTER");
    QVariantList valores;
    // The trailing blank separates the condition from GROUP BY, which starts its own text without
    // one.
    const QString onde = todos ? QString()
                               : QStringLiteral("WHERE ") +
                                     condicaoIgual(QStringLiteral("k.GRUPO"), grupo, valores) +
                                     QLatin1Char(' ');
    QSqlQuery q = db.query(base + onde + agrupar, valores);
    QList<ComponenteEmKit> lista;
    // The query joins PRODUTOS twice: columns 1, 6 and 3 describe the component, columns 0, 2, 4
    // and 5 the kit. Changing the SELECT order means changing these numbers too.
    while (proximaLinha(q))
        lista << ComponenteEmKit{q.value(1).toString() + q.value(6).toString().trimmed(),
                                 q.value(3).toString(),
                                 q.value(0).toString() + q.value(2).toString().trimmed(),
                                 q.value(4).toString(), q.value(5).toString()};
    return lista;
}

QString entradaListaComponentes(const ComponenteEmKit& c) {
    const auto campo = [](const QString& texto, int largura) {
        return texto.leftJustified(largura, QLatin1Char(' '), true);
    };
    // Fixed width again: 13 + 1 + 30 + 5 + 13 + 1 + 30 = 93 characters, with overlong codes and
    // descriptions cut.
    return campo(c.codigoComponente, 13) + QLatin1Char(' ') + campo(c.descricaoComponente, 30) +
           QStringLiteral(" --> ") + campo(c.codigoKit, 13) + QLatin1Char(' ') +
           campo(c.descricaoKit, 30);
}

} // namespace kv
