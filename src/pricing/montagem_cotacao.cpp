/*
 * Lists the products a quotation can be assembled from, and loads and saves the assembled rows of
 * a model. consultaMontagem turns the filter into SQL and listarMontagem lays each product out as
 * one fixed-width line paired with its code, the key linhaDoProdutoMontagem takes to build the
 * cells of a row. lerListagem and gravarListagem move a model's whole set of rows. A save needs
 * the set last read, because it is compared with the stored rows before they are replaced.
 */
#include "pricing/montagem_cotacao.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "pricing/cotacao.h"
#include "product/lote.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

// Used for looked-up and for stored rows alike, so a day reads the same in both; gravarListagem
// gives this text to dataDigitada to get the day back.
const QString kFormatoDataMontagem = QStringLiteral("dd/MM/yyyy");

// A money column as the list and the grid show it: "0.00", blank when the product has none.
QString precoMontagem(const QVariant& valor) {
    return valor.isNull() ? QString() : Money::fromDb(valor).toString();
}

QString quantidadeMontagem(const QVariant& valor) {
    return valor.isNull() ? QString() : textoQuantidade(valor.toDouble());
}

} // namespace

// The heads follow the order of the fields in linhaMontagem. Nothing ties the two together, so a
// change of columns there has to be made here too.
const QString kTituloListaMontagem = QStringLiteral(
    "Descrição dos produtos               Código     Qt.Atual  Qt.Mín.  Venda      Custo");

ConsultaMontagem consultaMontagem(const FiltroMontagem& filtro) {
    ConsultaMontagem c;
    c.sql = QStringLiteral("SELECT DESCRICAO, COD_PRODUTO, DIGITO, ESTOQUEATUAL, ESTOQUEMINIMO, "
                           "PRECOVENDA, PRECOCOMPRA FROM PRODUTOS");
    QStringList condicoes;
    // Groups compare regardless of case, as the stored descriptions were typed.
    if (!filtro.grupo.isEmpty()) {
        // The only condition that is given the parameter list; the other two are fixed text, so
        // they can be present or not without shifting a bound value.
        condicoes << condicaoIgual(QStringLiteral("GRUPO"), filtro.grupo, c.parametros);
    }
    // Strictly below: a stock of 5 with a minimum of 5 is not listed. In SQL a Null on either side
    // makes the comparison fail too, so such products drop out.
    if (filtro.falta) condicoes << QStringLiteral("ESTOQUEATUAL < ESTOQUEMINIMO");
    if (filtro.ignorarMinimoZero) condicoes << QStringLiteral("ESTOQUEMINIMO <> 0");
    if (!condicoes.isEmpty()) c.sql += QStringLiteral(" WHERE ") + condicoes.join(" AND ");
    return c;
}

// A line is 84 characters wide when its numbers fit. Description and code are cut to their widths,
// but the numbers are only padded: a minimum of six characters in its field of five pushes the
// rest one place right.
QString linhaMontagem(const QString& descricao, const QString& codigo, const QString& digito,
                      const QString& estoqueAtual, const QString& estoqueMinimo,
                      const QString& venda, const QString& custo) {
    const QChar b = QLatin1Char(' ');
    return descricao.left(33).leftJustified(33) + b + (codigo + digito).leftJustified(13, b, true) +
           estoqueAtual.rightJustified(10) + b + estoqueMinimo.rightJustified(5) + b +
           venda.rightJustified(8) + b + custo.rightJustified(10);
}

QList<ItemMontagem> listarMontagem(Database& mercado, const FiltroMontagem& filtro) {
    const ConsultaMontagem c = consultaMontagem(filtro);
    QList<ItemMontagem> itens;
    QSqlQuery q = mercado.stream(c.sql, c.parametros);
    while (proximaLinha(q)) {
        const QString codigo = q.value(1).toString();
        // The code travels beside the text because in the line it is joined to the digit and may
        // be cut.
        itens.push_back(
            {linhaMontagem(q.value(0).toString(), codigo, q.value(2).toString(),
                           quantidadeMontagem(q.value(3)), quantidadeMontagem(q.value(4)),
                           precoMontagem(q.value(5)), precoMontagem(q.value(6))),
             codigo});
    }
    // The list keeps its lines sorted by their text, so the query needs no order of its own.
    std::stable_sort(itens.begin(), itens.end(), [](const ItemMontagem& a, const ItemMontagem& b) {
        // The description opens the line, so this orders by its first 33 characters and then by
        // code. Lines that differ only in letter case keep the order in which they were read.
        return a.linha.compare(b.linha, Qt::CaseInsensitive) < 0;
    });
    return itens;
}

QStringList linhaDoProdutoMontagem(Database& mercado, const QString& codigo) {
    const QVariantList p = mercado.linha(
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, ULTIMANOTA, "
                       "ULTIMASERIE FROM PRODUTOS WHERE COD_PRODUTO = ? LIMIT 1"),
        {codigo});
    // An unknown code gives an empty list, distinct from the five cells of a product found.
    if (p.isEmpty()) return {};
    QString data = montagem::kSemCompra;
    // With both number and series missing the lookup is skipped: compared as empty, they would
    // match any invoice of the product stored without them. One of the two is enough to search.
    if (!p.at(4).isNull() || !p.at(5).isNull()) {
        // A missing number or series is compared as empty, as invoices without one store it.
        const QVariant emissao =
            mercado.scalar(QStringLiteral("SELECT DEMISSA FROM NFISCAL WHERE CODPRODUTO = ? "
                                          "AND COALESCE(NNOTA, '') = COALESCE(?, '') "
                                          "AND COALESCE(SERIE, '') = COALESCE(?, '') LIMIT 1"),
                           {p.at(0).toString(), p.at(4), p.at(5)});
        // Only the day part is parsed, so "2024-03-05 10:20:00" is read as 2024-03-05. No invoice,
        // or a text that is no date, leaves kSemCompra in the cell.
        const QDate d = QDate::fromString(emissao.toString().left(10), Qt::ISODate);
        if (d.isValid()) data = d.toString(kFormatoDataMontagem);
    }
    return {p.at(0).toString() + p.at(1).toString(), p.at(2).toString(), precoMontagem(p.at(3)),
            data, QString()};
}

// Gives the same five cells as linhaDoProdutoMontagem; the last one, the offered price, starts
// empty.
QList<QStringList> lerListagem(Database& mercado, const QString& modelo) {
    QList<QStringList> linhas;
    for (const LinhaCotacao& l : lerLinhasCotacao(mercado, modelo))
        linhas.push_back({l.codigo, l.produto,
                          l.ultimoPreco ? textoValorLote(*l.ultimoPreco) : QString(),
                          l.ultimaData.isValid() ? l.ultimaData.toString(kFormatoDataMontagem)
                                                 : montagem::kSemCompra,
                          QString()});
    return linhas;
}

bool gravarListagem(Database& mercado, const QString& modelo, QList<QStringList>& lidas,
                    QList<QStringList>& linhas) {
    // Works on a copy, so the caller's rows stay as they were when the save is refused or throws.
    QList<QStringList> gravadas = linhas;
    Transaction t(mercado);
    // Compared inside the transaction that rewrites the rows. A difference means the stored rows
    // changed since they were read, and the function leaves before deleting anything.
    if (lerListagem(mercado, modelo) != lidas) return false;
    mercado.exec(QStringLiteral("DELETE FROM COTACAOPROD WHERE MODELO = ?"), {modelo});
    for (int i = 0; i < gravadas.size(); ++i) {
        QStringList& l = gravadas[i];
        // The column constants count from 1, hence the "- 1" below; padding up to the last column
        // keeps each of those reads in range.
        while (l.size() < montagem::Oferecido)
            l << QString();
        // Counts skipped rows too: when the second of three has no description, the stored rows
        // are numbered 1 and 3.
        const int linha = i + 1;
        // A free description is known by its row number from its first save on.
        if (l.at(montagem::Codigo - 1).trimmed().isEmpty())
            l[montagem::Codigo - 1] = QString::number(linha);
        if (l.at(montagem::Descricao - 1).trimmed().isEmpty()) continue;
        const QString custo = l.at(montagem::UltimoPreco - 1).trimmed();
        const QString data = l.at(montagem::UltimaData - 1).trimmed();
        // Both the kSemCompra text and a date that dataDigitada cannot read are stored as Null.
        const std::optional<QDate> dia =
            data == montagem::kSemCompra ? std::nullopt : dataDigitada(data);
        mercado.exec(QStringLiteral("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO, "
                                    "ULTIMOPRECO, ULTIMADATA) VALUES (?, ?, ?, ?, ?, ?)"),
                     {modelo, linha, l.at(montagem::Codigo - 1).trimmed(),
                      l.at(montagem::Descricao - 1),
                      custo.isEmpty() ? QVariant() : Money::readNumber(custo).toDb(),
                      dia ? QVariant(dia->toString(Qt::ISODate)) : QVariant()});
    }
    // Read back before the commit, so the next comparison starts from the rows as lerListagem
    // formats them, not as they were typed, and a failed read still throws with nothing committed.
    QList<QStringList> guardadas = lerListagem(mercado, modelo);
    t.commit();
    // Handed to the caller only after the commit, now with the codes filled in and the rows
    // without a description still in place.
    linhas = gravadas;
    lidas = std::move(guardadas);
    return true;
}

} // namespace kv
