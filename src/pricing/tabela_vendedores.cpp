#include "pricing/tabela_vendedores.h"

#include "platform/db.h"
#include "product/ficha_interno.h"
#include "product/flags.h"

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
    c.sql += QStringLiteral(" ORDER BY ") + coluna + QStringLiteral(", COD_PRODUTO");
    return c;
}

bool gravarEdicaoVendedores(Database& db, const EdicaoVendedores& e, const QDateTime& agora) {
    const QString codigo = e.codigo.trimmed();
    Transaction t(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT DESCRICAO, PRECOVENDA, PRECOCOMPRA, FORNECEDOR "
                                          "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                           {codigo});
    if (!q.next()) return false;
    QString descricao = q.value(0).toString();
    const Money vendaAntes = Money::fromDb(q.value(1));
    const Money custo = Money::fromDb(q.value(2));
    const QString fornecedor = q.value(3).toString();
    q.finish();

    if (e.descricao) {
        descricao = *e.descricao;
        db.exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
                {descricao, codigo});
    }
    const bool novoPreco = e.venda && *e.venda != vendaAntes;
    if (novoPreco) {
        db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
                {e.venda->toDb(), codigo});
        ficha::historicoPrecos(
            db, {codigo, descricao, fornecedor, vendaAntes, custo, *e.venda, custo}, agora);
    }
    marcarAlteracao(db, codigo,
                    novoPreco ? Alteracao::LiberadoComEtiquetas : Alteracao::SemEtiquetas);
    t.commit();
    return true;
}

} // namespace kv
