/*
 * Reads, saves, closes and prints orders. An open order is a PEDIDO row with its items in PEDIDO2;
 * closing moves both to PEDIDOARQ and PEDIDO2ARQ, lowers the stock and records the goods going
 * out. Saving an existing order, deleting and closing each touch the PEDIDO row first inside a
 * transaction, so the row found or not found there decides whether the rest runs. These three
 * report a DbError in their result, whereas the plain reads let it through to the caller.
 * Printouts are first built as text lines with common column widths, then sent by imprimirLinhas.
 */
#include "stock/pedidos_dados.h"

#include "common/conflito.h"
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/impressora_texto.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

const QString kErro = QStringLiteral("Ocorreu o erro: ");
const QString kSemItens = QStringLiteral("NÃO HÁ PEDIDOS LANÇADOS.");
// lerProdutoPedido reads these columns by position, so their order here and its indexes 0 to 4
// must change together.
const QString kColunasProdutoPedido =
    QStringLiteral("COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, ESTOQUEATUAL");
// A new number taken by another copy between the read and the insert is retried this often.
constexpr int kTentativasNumero = 20;

// An order that another copy closed or deleted since this one read it.
QString pedidoNaoAberto(int numero) {
    return QStringLiteral("O pedido %1 não está mais em aberto.").arg(numero);
}

ProdutoPedido lerProdutoPedido(const QSqlQuery& q) {
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed(), Money::fromDb(q.value(3)), q.value(4).toDouble()};
}

// Left-aligned or right-aligned in `largura`, keeping the first characters of a longer text.
QString esquerda(const QString& t, int largura) {
    return t.leftJustified(largura, QLatin1Char(' '), true);
}
QString direita(const QString& t, int largura) {
    return t.rightJustified(largura, QLatin1Char(' '), true);
}
// A figure on paper is printed whole: one wider than its column widens the column
// (LargurasPedido).
QString figura(const QString& t, int largura) {
    return t.rightJustified(largura, QLatin1Char(' '));
}

// tabela and ordem are put into the SQL text, since a bound value cannot stand for a table or a
// sort order; the callers pass literals. The figures stay texts as stored, which lets gravarPedido
// compare them exactly.
std::vector<ItemPedido> lerItens(Database& db, const QString& tabela, int numero,
                                 const QString& ordem) {
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, DESCRICAO, QUANTIDADE, PRECOUNITARIO, "
                                          "PRECOTOTAL FROM %1 WHERE NUMEROPEDIDO = ? ORDER BY %2")
                               .arg(tabela, ordem),
                           {numero});
    std::vector<ItemPedido> itens;
    while (proximaLinha(q))
        itens.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString()});
    return itens;
}

// A text column that must not be null: an empty text stays empty.
QVariant textoNaoNulo(const QString& t) {
    // Qt binds a null QString as SQL NULL, and a comparison such as CLIENTE = ? matches no row
    // against NULL.
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

// The items a save stores (down to the first without a code), as texts in one order, so that
// the grid's order and the stored one compare equal.
// The item lines a save stores, in the grid's order.
QStringList linhasDosItens(const std::vector<ItemPedido>& itens) {
    QStringList linhas;
    for (const ItemPedido& i : itens) {
        // The first item without a code ends the list, even if later ones have a code: codes A,
        // blank, B give only A. The insert loop in gravarPedido stops at the same place, and the
        // two must agree.
        if (i.codigo.trimmed().isEmpty()) break;
        // The separator keeps neighbouring fields apart: without it "1" and "23" would compare
        // equal to "12" and "3".
        linhas << QStringList{i.codigo, i.descricao, i.quantidade, i.preco_unitario, i.preco_total}
                      .join(QChar(0x1f));
    }
    return linhas;
}

// Sorting makes the comparison independent of order, which it must be because abrirPedido reads
// the items by description and gravarPedido reads them again by SEQUENCIA. Repeated lines are
// kept, so two equal items still differ from one.
QStringList itensGravados(const std::vector<ItemPedido>& itens) {
    QStringList linhas = linhasDosItens(itens);
    linhas.sort();
    return linhas;
}

// recarregar marks an order that is still open but no longer as the caller read it.
ResultadoPedido pedidoAlterado() {
    ResultadoPedido r{false, 0, mensagemOutraMaquina()};
    r.recarregar = true;
    return r;
}

// naoAberto marks an order that no longer has a PEDIDO row, as opposed to one that merely changed.
ResultadoPedido pedidoEncerrado(const QString& mensagem) {
    ResultadoPedido r{false, 0, mensagem};
    r.naoAberto = true;
    return r;
}

} // namespace

// --- products --------------------------------------------------------------------------------

CodigoDigitado produtoDoCodigoDigitado(Database& db, const QString& celula) {
    using S = CodigoDigitado::Situacao;
    // Accepts a code with its check digit and without its leading zeros. "17" is filled up to
    // "0000000000017", split into the code "000000000001" and the digit "7", and 7 is the EAN-13
    // digit of that code, so the product is looked up. An empty cell gives the default result, and
    // a text over 13 characters or a wrong digit gives Incorreto, all without a query.
    const QString t = celula.trimmed();
    if (t.isEmpty()) return {};
    if (t.size() > 13) return {S::Incorreto, std::nullopt};
    const QString cheio = t.rightJustified(13, QLatin1Char('0'));
    const QString codigo = cheio.left(12);
    if (digito_ean13(codigo) != cheio.right(1)) return {S::Incorreto, std::nullopt};
    std::optional<ProdutoPedido> p = produtoDoPedido(db, codigo);
    return {p ? S::Encontrado : S::NaoEncontrado, p};
}

// Expects the code without its check digit, as COD_PRODUTO holds it.
std::optional<ProdutoPedido> produtoDoPedido(Database& db, const QString& cod_produto) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(kColunasProdutoPedido),
        {cod_produto});
    if (!proximaLinha(q)) return std::nullopt;
    return lerProdutoPedido(q);
}

// A blank start returns an empty list without a query rather than matching the whole table.
// COD_PRODUTO as second sort key gives products with equal descriptions a fixed order.
std::vector<ProdutoPedido> produtosDoPedidoPorDescricao(Database& db, const QString& inicio) {
    std::vector<ProdutoPedido> lista;
    const QString t = inicio.trimmed();
    if (t.isEmpty()) return lista;
    QVariantList valores;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE %2 ORDER BY %3, COD_PRODUTO")
                     .arg(kColunasProdutoPedido,
                          condicaoSemAcento(QStringLiteral("DESCRICAO"), t, true, valores),
                          ordemTexto(QStringLiteral("DESCRICAO"))),
                 valores);
    while (proximaLinha(q))
        lista.push_back(lerProdutoPedido(q));
    return lista;
}

// Each part is padded or cut to its width, so a line has 30 + 1 + 10 + 1 + 13 + 1 + 8 = 64
// characters and the columns line up in a fixed-pitch font.
QString linhaListaProdutos(const ProdutoPedido& p) {
    return esquerda(p.descricao, 30) + QLatin1Char(' ') + direita(p.precovenda.toString(), 10) +
           QLatin1Char(' ') + esquerda(p.codigoComDigito(), 13) + QLatin1Char(' ') +
           direita(textoQuantidade(p.estoque), 8);
}

// --- arithmetic ------------------------------------------------------------------------------

QString totalDaLinha(const QString& quantidade, const QString& unitario) {
    return Money::readNumber(unitario).times(valorNumerico(quantidade)).toString();
}

// The unit prices are added as they stand, not multiplied by the quantities, and the line totals
// are taken from their texts, not worked out again. Lines of 2 at 3 and 1 at 4, with totals 6 and
// 4, give unitarios 7, total 10 and quantidade 3.
TotaisPedido somarPedido(const std::vector<ItemPedido>& itens) {
    TotaisPedido t;
    for (const ItemPedido& i : itens) {
        t.unitarios += Money::readNumber(i.preco_unitario);
        t.total += Money::readNumber(i.preco_total);
        t.quantidade += valorNumerico(i.quantidade);
    }
    // The quantities are doubles, so the sum is rounded once at the end to remove the drift of the
    // additions.
    t.quantidade = arredondarQuantidade(t.quantidade);
    return t;
}

// --- numbers ---------------------------------------------------------------------------------

int proximoNumeroPedido(Database& db) {
    // Both tables count, so that a closed order's number is not given out again: with 7 as the
    // highest open and 12 as the highest closed number the result is 13. With both tables empty
    // MAX is null and the result is 1. Nothing is reserved here; the insert in gravarPedido
    // decides who gets the number.
    const QVariant maior = db.scalar(
        QStringLiteral("SELECT MAX(n) FROM (SELECT MAX(NUMEROPEDIDO) AS n FROM PEDIDO "
                       "UNION ALL SELECT MAX(NUMEROPEDIDO) AS n FROM PEDIDOARQ) numeros"));
    return (maior.isNull() ? 0 : maior.toInt()) + 1;
}

// Pads to five digits where numeroPedidoAberto pads to four: 42 becomes "00042" here and "0042"
// there. Neither cuts a longer number.
QString numeroPedidoNovo(int numero) {
    return QString::number(numero).rightJustified(5, QLatin1Char('0'));
}

QString numeroPedidoAberto(int numero) {
    return QString::number(numero).rightJustified(4, QLatin1Char('0'));
}

// --- open orders -----------------------------------------------------------------------------

ResultadoPedido gravarPedido(Database& db, const Pedido& p, const Pedido& lido) {
    // A numero of 0 asks for a new order; otherwise lido is the order as the caller read it, and
    // the save goes ahead only if the stored header and items still match it. Header and items
    // share one transaction, which is committed only on the two paths that return success.
    ResultadoPedido r;
    // A blank customer returns the default result before the database is touched.
    if (p.cliente.trimmed().isEmpty()) return r;
    // This text must have the form of the first ten characters of DATA, because the UPDATE below
    // compares the two.
    const QString data = ficha::textoData(p.data);
    try {
        Transaction t(db);
        int numero = p.numero;
        if (numero == 0) {
            for (int tentativa = 0; numero == 0; ++tentativa) {
                // Reached after 20 refused inserts, attempts 0 to 19, so the loop cannot run
                // forever.
                if (tentativa == kTentativasNumero)
                    return {false, 0, kErro + QStringLiteral("não há número livre para o pedido.")};
                const int proposto = proximoNumeroPedido(db);
                // With DO NOTHING a number already taken gives a count of 0 instead of a DbError,
                // which would leave the loop through the catch. The next round then reads a fresh
                // maximum.
                if (db.execCount(QStringLiteral("INSERT INTO PEDIDO (NUMEROPEDIDO, CLIENTE, DATA) "
                                                "VALUES (?, ?, ?) ON CONFLICT (NUMEROPEDIDO) "
                                                "DO NOTHING"),
                                 {proposto, p.cliente, data}) == 1)
                    numero = proposto;
            }
        } else {
            // The header as read, compared by the UPDATE, which also holds the row against
            // another copy's save of this order until the commit; then the items.
            // A date left as read keeps the time stored with it.
            if (db.execCount(QStringLiteral("UPDATE PEDIDO SET CLIENTE = ?, DATA = CASE WHEN "
                                            "SUBSTR(DATA, 1, 10) = ? THEN DATA ELSE ? END "
                                            "WHERE NUMEROPEDIDO = ? AND CLIENTE = ? "
                                            "AND SUBSTR(DATA, 1, 10) = ?"),
                             {p.cliente, data, data, numero, textoNaoNulo(lido.cliente),
                              ficha::textoData(lido.data)}) == 0) {
                // No row updated has two possible causes: the order is there but its customer or
                // day differs from lido, or it is gone. This query tells them apart.
                if (db.scalar(QStringLiteral("SELECT 1 FROM PEDIDO WHERE NUMEROPEDIDO = ?"),
                              {numero})
                        .isValid())
                    return pedidoAlterado();
                // Closed or deleted meanwhile by another copy: neither is brought back.
                return pedidoEncerrado(pedidoNaoMaisAberto(db, numero).value_or(QString()));
            }
            // Compared after the UPDATE, while the transaction already holds the header row, so
            // another save of this order that also starts with its header cannot slip in between.
            if (itensGravados(lerItens(db, QStringLiteral("PEDIDO2"), numero,
                                       QStringLiteral("SEQUENCIA"))) != itensGravados(lido.itens))
                return pedidoAlterado();
            // Items saved as they were read stay the stored rows.
            if (linhasDosItens(p.itens) == linhasDosItens(lido.itens)) {
                // The header UPDATE may have changed the customer or the date, so it has to be
                // committed although the items are left alone. The comparison above is unsorted,
                // which means that items in a new order are written again.
                t.commit();
                return {true, numero, {}};
            }
        }
        // Changed items are replaced as a whole instead of being matched row by row. SEQUENCIA is
        // not among the inserted columns, so its values come from the table's own definition.
        db.exec(QStringLiteral("DELETE FROM PEDIDO2 WHERE NUMEROPEDIDO = ?"), {numero});
        QSqlQuery inserir = db.prepare(
            QStringLiteral("INSERT INTO PEDIDO2 (NUMEROPEDIDO, CODIGO, DESCRICAO, QUANTIDADE, "
                           "PRECOUNITARIO, PRECOTOTAL) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const ItemPedido& i : p.itens) {
            if (i.codigo.trimmed().isEmpty()) break;
            const QVariantList valores{numero,
                                       textoNaoNulo(i.codigo),
                                       textoNaoNulo(i.descricao),
                                       textoNaoNulo(i.quantidade),
                                       textoNaoNulo(i.preco_unitario),
                                       textoNaoNulo(i.preco_total)};
            // The statement is prepared once and run per item, so all six values are bound anew by
            // position, in the order of the column list.
            for (int v = 0; v < valores.size(); ++v)
                inserir.bindValue(v, valores.at(v));
            runPrepared(inserir);
        }
        inserir.finish();
        t.commit();
        return {true, numero, {}};
    } catch (const DbError& e) {
        return {false, 0, kErro + e.message()};
    }
}

// The header goes first because its row count shows whether the order was still open; the items
// are removed only if it was.
ResultadoPedido apagarPedido(Database& db, int numero) {
    try {
        Transaction t(db);
        // Closed or deleted by another copy since it was opened: nothing to delete.
        if (db.execCount(QStringLiteral("DELETE FROM PEDIDO WHERE NUMEROPEDIDO = ?"), {numero}) ==
            0)
            return pedidoEncerrado(pedidoNaoAberto(numero));
        db.exec(QStringLiteral("DELETE FROM PEDIDO2 WHERE NUMEROPEDIDO = ?"), {numero});
        t.commit();
        return {true, numero, {}};
    } catch (const DbError& e) {
        return {false, 0, kErro + e.message()};
    }
}

// Each line has 40 characters of customer, " - ", 19 of date, a blank and 10 of number, 73 in all.
// numeroDaLinhaPedido depends on the number filling the last ten places, so a change to that
// column must be made in both.
QStringList listaPedidosAbertos(Database& db) {
    QSqlQuery q = db.query(QStringLiteral("SELECT CLIENTE, DATA, NUMEROPEDIDO FROM PEDIDO"));
    QStringList linhas;
    while (proximaLinha(q)) {
        const QString dia = q.value(1).toString();
        linhas << esquerda(q.value(0).toString(), 40) + QStringLiteral(" - ") +
                      esquerda(dataNaTela(dia, dia), 19) + QLatin1Char(' ') +
                      direita(q.value(2).toString(), 10);
    }
    std::sort(linhas.begin(), linhas.end(), antesNaOrdem);
    return linhas;
}

// The reverse of the last column of listaPedidosAbertos: eight blanks and "42" give 42. A text
// that is no number gives 0.
int numeroDaLinhaPedido(const QString& linha) {
    return linha.right(10).trimmed().toInt();
}

// nullopt means that the order is still open; a text says why it is not. A row in PEDIDOARQ
// separates a closed order from a deleted one.
std::optional<QString> pedidoNaoMaisAberto(Database& db, int numero) {
    if (db.scalar(QStringLiteral("SELECT 1 FROM PEDIDO WHERE NUMEROPEDIDO = ?"), {numero})
            .isValid())
        return std::nullopt;
    if (db.scalar(QStringLiteral("SELECT 1 FROM PEDIDOARQ WHERE NUMEROPEDIDO = ?"), {numero})
            .isValid())
        return QStringLiteral("O pedido %1 já foi fechado.").arg(numero);
    return pedidoNaoAberto(numero);
}

PedidoAberto abrirPedido(Database& db, int numero) {
    const QVariantList cabecalho = db.linha(
        QStringLiteral("SELECT CLIENTE, DATA FROM PEDIDO WHERE NUMEROPEDIDO = ?"), {numero});
    if (cabecalho.isEmpty()) return {std::nullopt, pedidoNaoAberto(numero)};
    Pedido p;
    p.numero = numero;
    p.cliente = cabecalho.at(0).toString();
    // Only the first ten characters are the day; a time stored after them is left out. A text that
    // is not an ISO date gives an invalid QDate.
    p.data = QDate::fromString(cabecalho.at(1).toString().left(10), Qt::ISODate);
    // Shown by description, with SEQUENCIA settling ties, and not in the order in which the items
    // were entered.
    p.itens =
        lerItens(db, QStringLiteral("PEDIDO2"), numero, QStringLiteral("DESCRICAO, SEQUENCIA"));
    // Opening can also write: an order without items is deleted here, and the caller gets a
    // message instead of an order.
    if (p.itens.empty()) {
        apagarPedido(db, numero);
        return {std::nullopt, kSemItens};
    }
    return {std::move(p), {}};
}

// --- closing ---------------------------------------------------------------------------------

void calcularFechamento(CamposFechamento& c, int campo) {
    // campo is the field just changed, and one call updates at most the single field derived from
    // it, so a change that affects later fields needs further calls in ascending order. With c[0]
    // = 100 and c[1] = 10, campo 1 sets c[2] to 90; with c[3] = 50, campo 3 sets c[10] to 40.
    const auto valor = [&c](int i) { return Money::readNumber(c[size_t(i)]); };
    if (campo == 1) {
        c[2] = (valor(0) - valor(1)).toString();
    } else if (campo == 3) {
        c[10] = (valor(2) - valor(3)).toString();
    } else if (campo >= 4 && campo <= 9) {
        // Fields 4 to 9 carry the remainder on: field 4 sets c[11] = c[10] - c[4], and field 9
        // sets c[16] = c[15] - c[9]. With 40 left in c[10] and 40 in field 4, c[11] becomes 0.
        c[size_t(campo + 7)] = (valor(campo + 6) - valor(campo)).toString();
    } else if (campo == 17 && valor(17) > Money()) {
        // Runs only for an amount above zero; otherwise c[18] keeps its former text.
        c[18] = (valor(17) - valor(2)).toString();
    }
}

ResultadoFechamento fecharPedido(Database& db, int numero, const PagamentosPedido& pagamentos,
                                 const QDate& hoje, bool dividido) {
    ResultadoFechamento r;
    // An empty payment becomes one blank, and the result hands back the same texts that are
    // written to PEDIDOARQ.
    for (size_t i = 0; i < pagamentos.size(); ++i)
        r.pagamentos[i] = pagamentos[i].isEmpty() ? QStringLiteral(" ") : pagamentos[i];
    try {
        Transaction t(db);
        // The order is taken out first: a second closing, on this machine or another, finds it
        // gone (on the server it waits for the first one's commit) and closes nothing.
        const QVariantList cabecalho = db.linha(
            QStringLiteral("DELETE FROM PEDIDO WHERE NUMEROPEDIDO = ? RETURNING CLIENTE, DATA"),
            {numero});
        if (cabecalho.isEmpty()) {
            r.mensagem =
                QStringLiteral("O pedido %1 não está em aberto: nada foi fechado.").arg(numero);
            return r;
        }
        // The order returned is built from the stored rows, not from what a window shows, so it
        // matches what is archived.
        r.pedido.numero = numero;
        r.pedido.cliente = cabecalho.at(0).toString();
        r.pedido.data = QDate::fromString(cabecalho.at(1).toString().left(10), Qt::ISODate);
        r.pedido.itens =
            lerItens(db, QStringLiteral("PEDIDO2"), numero, QStringLiteral("SEQUENCIA"));

        const QString origem = QStringLiteral("Pedido ") + QString::number(numero);
        for (const ItemPedido& i : r.pedido.itens) {
            // The stored code ends in its check digit.
            const QString comDigito = i.codigo.trimmed();
            // "0000000000017" becomes "000000000001", the form in which COD_PRODUTO holds the
            // code.
            const QString codigo = comDigito.left(comDigito.size() - 1);
            const double quantidade = arredondarQuantidade(valorNumerico(i.quantidade));
            // Lowered by the quantity, so that a sale written meanwhile still counts; an item
            // whose product is gone changes no stock.
            const QVariant estoque = db.scalar(
                QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) - ? "
                               "WHERE COD_PRODUTO = ? RETURNING ESTOQUEATUAL"),
                {quantidade, codigo});
            // Sums of doubles drift below the third decimal; the UPDATE above holds the row.
            if (estoque.isValid() && arredondarQuantidade(estoque.toDouble()) != estoque.toDouble())
                db.exec(
                    QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"),
                    {arredondarQuantidade(estoque.toDouble()), codigo});
            // The stock before the sale is worked back from the result: 10 less 3 returns 7, and
            // the call gets 7 + 3 = 10 as the old value and 7 as the new one.
            if (estoque.isValid())
                acompanharDivisao(db, dividido, codigo, estoque.toDouble() + quantidade,
                                  estoque.toDouble());
            // Not tied to estoque: the outgoing goods are recorded even when the product no longer
            // exists.
            gravarSaida(db, {codigo, i.descricao, Money::readNumber(i.preco_unitario), QString(),
                             quantidade, hoje, origem});
        }

        // The values follow the column list of the insert: number, customer and date, then the
        // payments from TOTAL to outros. The date goes in as it was read, so a time stored with it
        // is kept, which r.pedido.data would lose.
        QVariantList arquivo{numero, textoNaoNulo(r.pedido.cliente), cabecalho.at(1)};
        for (const QString& pagamento : r.pagamentos)
            arquivo << pagamento;
        db.exec(QStringLiteral("INSERT INTO PEDIDOARQ (NUMEROPEDIDO, CLIENTE, DATA, TOTAL, "
                               "desconto, apagar, dinheiro, CHEQUE, CHEQUEpre, cartao, ticket, "
                               "fiado, outros) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                arquivo);
        // Copied from PEDIDO2 inside the database, so this must run before the DELETE that
        // follows.
        db.exec(QStringLiteral("INSERT INTO PEDIDO2ARQ (NUMEROPEDIDO, CODIGO, DESCRICAO, "
                               "QUANTIDADE, PRECOUNITARIO, PRECOTOTAL) "
                               "SELECT NUMEROPEDIDO, CODIGO, DESCRICAO, QUANTIDADE, PRECOUNITARIO, "
                               "PRECOTOTAL FROM PEDIDO2 WHERE NUMEROPEDIDO = ? ORDER BY SEQUENCIA"),
                {numero});
        db.exec(QStringLiteral("DELETE FROM PEDIDO2 WHERE NUMEROPEDIDO = ?"), {numero});
        t.commit();
        // Set only once the commit has gone through, so a failure at any earlier step never
        // reports a closed order.
        r.fechado = true;
        return r;
    } catch (const DbError& e) {
        // The order may already be filled in when a later step fails; it is cleared so that the
        // caller does not get an order that was not closed.
        r.pedido = {};
        r.mensagem = kErro + e.message();
        return r;
    }
}

// --- printouts -------------------------------------------------------------------------------

namespace {

// The figure columns of an order's table: quantity, unit price, line total. Each is as wide as
// its heading says unless a figure printed in it is wider: a figure is never cut, and the column,
// its heading, its rules and the table's rulers widen with it, so that every line of the table
// ends where the rulers do.
struct LargurasPedido {
    int quantidade;
    int unitario;
    int total;

    // A width only grows, so the calls may come in any order: 6, 4 and 9 applied to 5, 7 and 8
    // give 6, 7 and 9.
    void caber(qsizetype q, qsizetype u, qsizetype t) {
        quantidade = std::max(quantidade, int(q));
        unitario = std::max(unitario, int(u));
        total = std::max(total, int(t));
    }
    // The table's width from its first "|" to its last.
    int tabela() const { return 59 + quantidade + unitario + total; }
};

// An odd blank left over goes to the right: "Qtd" in 6 places gets one blank before it and two
// after. A text wider than the column is not cut.
QString centro(const QString& t, int largura) {
    const int esquerda = std::max(0, (largura - int(t.size())) / 2);
    return esquerda == 0 ? t.leftJustified(largura)
                         : (QString(esquerda, QLatin1Char(' ')) + t).leftJustified(largura);
}

// The 59 in tabela() is the code and description columns, 13 + 30, plus 16 characters of bars and
// blanks. With figure widths 5, 7 and 8 the table is 79 wide, and the ruler is one blank and 77
// dashes, lying between the outer bars.
QString reguaPedido(const LargurasPedido& l) {
    return QLatin1Char(' ') + QString(l.tabela() - 2, QLatin1Char('-'));
}

// codigo must come already padded to 13 characters, since it is not fitted to its column here.
QString titulosPedido(const QString& codigo, const LargurasPedido& l) {
    return QStringLiteral("| ") + codigo + QStringLiteral(" | Descrição                      | ") +
           centro(QStringLiteral("Qtd"), l.quantidade) + QStringLiteral(" | ") +
           centro(QStringLiteral("Unit R$"), l.unitario) + QStringLiteral(" | ") +
           centro(QStringLiteral("Total R$"), l.total) + QStringLiteral(" |");
}

// Each stretch of dashes is two longer than its column, to cover the blank on either side of it.
QString divisaoPedido(const LargurasPedido& l) {
    const auto traco = [](int n) { return QString(n + 2, QLatin1Char('-')); };
    return QStringLiteral("|---------------+--------------------------------+") +
           traco(l.quantidade) + QLatin1Char('+') + traco(l.unitario) + QLatin1Char('+') +
           traco(l.total) + QLatin1Char('|');
}

// Code and description are cut to their columns, but figures are not, so the widths must come from
// largurasPedido for these same items or the bars would shift.
QString linhaItem(const ItemPedido& i, const LargurasPedido& l) {
    return QStringLiteral("| ") + esquerda(i.codigo, 13) + QStringLiteral(" | ") +
           esquerda(i.descricao, 30) + QStringLiteral(" | ") + figura(i.quantidade, l.quantidade) +
           QStringLiteral(" | ") + figura(i.preco_unitario, l.unitario) + QStringLiteral(" | ") +
           figura(i.preco_total, l.total) + QStringLiteral(" | ");
}

// The lines printed and their totals.
std::vector<ItemPedido> comDescricao(const std::vector<ItemPedido>& itens) {
    // The description decides, not the code: an item without one is left off the paper, though its
    // prices still count in the totals of totaisImpressos.
    std::vector<ItemPedido> impressos;
    for (const ItemPedido& i : itens)
        if (!i.descricao.isEmpty()) impressos.push_back(i);
    return impressos;
}

// The widths of a table whose headings take `base`, for the items printed and their totals
// line; `folgaTotal` is what the totals line's quantity cell has beyond the column.
LargurasPedido largurasPedido(LargurasPedido base, const std::vector<ItemPedido>& itens,
                              const ItemPedido& totais, int folgaTotal) {
    for (const ItemPedido& i : itens)
        base.caber(i.quantidade.size(), i.preco_unitario.size(), i.preco_total.size());
    // With a folgaTotal of 2, a quantity total of 5 characters asks for a column of only 3.
    base.caber(totais.quantidade.size() - folgaTotal, totais.preco_unitario.size(),
               totais.preco_total.size());
    return base;
}

// The totals line's figures: the quantities printed, the unit prices and totals of the whole
// grid, as the window's totals line holds them.
ItemPedido totaisImpressos(const ImpressaoPedido& p, const std::vector<ItemPedido>& impressos) {
    const TotaisPedido todos = somarPedido(p.itens);
    // Shaped as an item so that its figures can be measured, and in linhasPedido also printed,
    // like those of any other line.
    return {QString(), QStringLiteral("Total Geral"),
            textoQuantidade(somarPedido(impressos).quantidade), todos.unitarios.toString(),
            todos.total.toString()};
}

void cabecalhoImpresso(std::vector<LinhaImpressa>& l, const ImpressaoPedido& p) {
    l.push_back({QStringLiteral("Pedido número : ") + p.numero});
    l.push_back({QStringLiteral("Cliente : ") + p.cliente});
    l.push_back({});
}

} // namespace

std::vector<LinhaImpressa> linhasPedido(const ImpressaoPedido& p) {
    const std::vector<ItemPedido> itens = comDescricao(p.itens);
    const ItemPedido totais = totaisImpressos(p, itens);
    // The widths need both the items and their totals, so these two are worked out before the
    // first table line is built. With no item to print, the table still has its totals line.
    const LargurasPedido larguras = largurasPedido({5, 7, 8}, itens, totais, 0);
    std::vector<LinhaImpressa> l;
    l.push_back({p.loja});
    cabecalhoImpresso(l, p);
    l.push_back({QStringLiteral("Pedido realizado em : ") + p.data});
    l.push_back({QStringLiteral("Emitido em : ") + p.emitido});
    l.push_back({reguaPedido(larguras)});
    l.push_back({titulosPedido(QStringLiteral("Código       "), larguras)});
    l.push_back({divisaoPedido(larguras)});
    for (const ItemPedido& i : itens)
        l.push_back({linhaItem(i, larguras)});
    l.push_back({divisaoPedido(larguras)});
    l.push_back({linhaItem(totais, larguras)});
    l.push_back({reguaPedido(larguras)});
    return l;
}

// pagamentos is read by position: 0 to 2 are the total, the discount and the amount to pay, and 3
// to 9 are the forms of payment in the order of formas. It is the order in which fecharPedido
// archives them.
std::vector<LinhaImpressa> linhasRecibo(const ImpressaoPedido& p,
                                        const PagamentosPedido& pagamentos) {
    using E = LinhaImpressa::Estilo;
    const std::vector<ItemPedido> itens = comDescricao(p.itens);
    // The quantity total adds the quantities themselves, not their texts cut to the column; its
    // cell takes the blanks around the column too.
    const ItemPedido totais = totaisImpressos(p, itens);
    const LargurasPedido larguras = largurasPedido({3, 7, 8}, itens, totais, 2);
    const QString regua = reguaPedido(larguras);
    std::vector<LinhaImpressa> l;
    // imprimirLinhas asks for underlining in the Titulo style, so the added blanks carry the line
    // on past the shop's name. The last line of the receipt repeats the same length in blanks
    // alone.
    const QString titulo = p.loja + QString(50, QLatin1Char(' '));
    l.push_back({titulo, E::Titulo});
    cabecalhoImpresso(l, p);
    l.push_back({QStringLiteral("Recibo de Fechamento de Pedido.")});
    l.push_back({});
    l.push_back({QStringLiteral("Pedido realizado em : ") + p.data});
    l.push_back({QStringLiteral("Emitido em : ") + p.emitido});
    l.push_back({regua});
    l.push_back({titulosPedido(QStringLiteral("Código Barras"), larguras)});
    l.push_back({divisaoPedido(larguras)});
    for (const ItemPedido& i : itens)
        l.push_back({linhaItem(i, larguras)});
    l.push_back({divisaoPedido(larguras)});
    // linhaItem cannot be used for this line: the quantity cell takes the blanks beside its bars
    // and is two wider than the column. A column of 3 holds a total of 5 characters this way, and
    // the bars still stand under those of the items.
    l.push_back({QStringLiteral("| ") + QString(13, QLatin1Char(' ')) + QStringLiteral(" | ") +
                 esquerda(QStringLiteral("Total Geral"), 30) + QStringLiteral(" |") +
                 figura(totais.quantidade, larguras.quantidade + 2) + QStringLiteral("| ") +
                 figura(totais.preco_unitario, larguras.unitario) + QStringLiteral(" | ") +
                 figura(totais.preco_total, larguras.total) + QStringLiteral(" | ")});
    l.push_back({regua});
    const auto valor = [&pagamentos](int i) { return Money::readNumber(pagamentos[size_t(i)]); };
    l.push_back({QStringLiteral(" Total Geral   R$ ") + valor(0).toString()});
    l.push_back({QStringLiteral(" Desconto      R$ ") + valor(1).toString()});
    l.push_back({QStringLiteral(" Total a pagar R$ ") + valor(2).toString()});
    l.push_back({regua});
    l.push_back({QStringLiteral(" Forma(s) de pagamento:")});
    l.push_back({regua});
    static const char* const formas[] = {
        " Em dinheiro    R$ ", " Em cheque      R$ ", " Em cheque pré  R$ ", " Em cartão      R$ ",
        " Em Ticket      R$ ", " Fiado          R$ ", " Outros tipos   R$ "};
    // formas[0] goes with payment 3 and formas[6] with payment 9. Amounts of zero or less are not
    // printed.
    for (int i = 0; i < 7; ++i)
        if (valor(3 + i) > Money())
            l.push_back({QString::fromUtf8(formas[i]) + valor(3 + i).toString()});
    l.push_back({regua});
    l.push_back({QString(titulo.size(), QLatin1Char(' ')), E::Titulo});
    return l;
}

bool imprimirLinhas(ImpressoraTexto& impressora, const std::vector<LinhaImpressa>& linhas,
                    QString* erro) {
    TrabalhoTexto trabalho;
    for (const LinhaImpressa& l : linhas) {
        const bool titulo = l.estilo == LinhaImpressa::Estilo::Titulo;
        TrechoTexto t;
        t.texto = l.texto;
        // The tables are aligned by counting characters, so they need a fixed-pitch font such as
        // this one.
        t.fonte = titulo ? QStringLiteral("courier new") : QStringLiteral("COURIER NEW");
        t.tamanho = titulo ? 20 : 10;
        t.negrito = t.italico = t.sublinhado = titulo;
        t.fimDeLinha = true;
        trabalho.push_back(t);
    }
    // All lines go out as a single job, and the outcome and the text in erro come from
    // enviarTrabalhos.
    return enviarTrabalhos(impressora, {trabalho}, erro);
}

} // namespace kv
