/*
 * Builds the product list of the sellers' table and stores one edited cell back into PRODUTOS. The
 * save folds comparison and write into a single UPDATE whose WHERE repeats the value listed, then
 * adds the price history and the change mark in the same transaction. Leaving before the commit
 * keeps none of it.
 */
#include "pricing/tabela_vendedores.h"

#include "platform/db.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/regras_produto.h"

#include <QSqlQuery>

namespace kv {

ConsultaVendedores consultaTabelaVendedores(const QString& grupo, const QString& ordem) {
    // The order is one of two column names, never a typed text.
    const QString coluna = ordem.compare(QLatin1String("DESCRICAO"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("DESCRICAO")
                               : QStringLiteral("COD_PRODUTO");
    ConsultaVendedores c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, PRECOVENDA, "
                           "PRECOCOMPRA, ESTOQUEATUAL FROM PRODUTOS");
    if (!grupo.isEmpty()) {
        c.sql += QStringLiteral(" WHERE GRUPO = ?");
        c.parametros << grupo;
    }
    // The code breaks ties, so products with equal descriptions list in a fixed order.
    c.sql += QStringLiteral(" ORDER BY ") + coluna + QStringLiteral(", COD_PRODUTO");
    return c;
}

GravacaoVendedores gravarEdicaoVendedores(Database& db, const EdicaoVendedores& e,
                                          const QDateTime& agora) {
    const QString codigo = e.codigo.trimmed();
    // Column names from this fixed list only; each changed column must still hold what was
    // listed, checked by the UPDATE itself, which waits for another machine's save of the row.
    QStringList sets;
    QString condicao;
    // Kept apart from `lidos` because the code's placeholder stands between them: a description
    // edit binds the new text, the code, then the text listed.
    QVariantList valores;
    QVariantList lidos;
    if (e.descricao) {
        sets << QStringLiteral("DESCRICAO = ?");
        valores << *e.descricao;
        condicao += QStringLiteral(" AND COALESCE(DESCRICAO, '') = ?");
        lidos << e.descricaoLida;
    }
    if (e.venda) {
        sets << QStringLiteral("PRECOVENDA = ?");
        valores << e.venda->toDb();
        // A NULL price counts as zero here; a plain comparison with NULL would never match.
        condicao += QStringLiteral(" AND COALESCE(PRECOVENDA, 0) = ?");
        lidos << e.vendaLida.toDb();
    }
    Transaction t(db);
    ConferenciaProdutos conferencia(db, {codigo});
    const QVariantList v =
        db.linha(QStringLiteral("UPDATE PRODUTOS SET ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" WHERE COD_PRODUTO = ?") + condicao +
                     QStringLiteral(" RETURNING DESCRICAO, PRECOCOMPRA, FORNECEDOR"),
                 valores + QVariantList{codigo} + lidos);
    // No row came back either because the code is gone or because the cell changed; the second
    // query tells which.
    if (v.isEmpty())
        return db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
                       .isValid()
                   ? GravacaoVendedores::Alterada
                   : GravacaoVendedores::Ausente;
    const QString descricao = v.at(0).toString();
    const Money custo = Money::fromDb(v.at(1));
    const QString fornecedor = v.at(2).toString();

    // The price replaced is the one listed: the UPDATE found it there.
    const bool novoPreco = e.venda && *e.venda != e.vendaLida;
    // Listed 10.00 and typed 12.00 adds a history row; typing 10.00 again adds none. The cost goes
    // in twice because this save leaves it alone.
    if (novoPreco)
        ficha::historicoPrecos(
            db, {codigo, descricao, fornecedor, e.vendaLida, custo, *e.venda, custo}, agora);
    marcarAlteracao(db, codigo,
                    novoPreco ? Alteracao::LiberadoComEtiquetas : Alteracao::SemEtiquetas);
    conferencia.conferir();
    t.commit();
    return GravacaoVendedores::Gravada;
}

} // namespace kv
