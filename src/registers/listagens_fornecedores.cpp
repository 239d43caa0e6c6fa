#include "registers/listagens_fornecedores.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "registers/fornecedores.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <utility>

namespace kv {

QString consultaGeralFornecedores() {
    return QStringLiteral("SELECT CODIGO, RAZAOSOC, FANTASIA, CGC, TELEFONE FROM FORNECEDORES "
                          "ORDER BY ") +
           ordemTexto(QStringLiteral("RAZAOSOC")) + QStringLiteral(", CODIGO");
}

int normalizarCnpjsFornecedores(Database& db) {
    // Read first and compared here: the mask is not something both engines can compute.
    std::vector<std::pair<qint64, QString>> lidos;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, CGC FROM FORNECEDORES WHERE CGC IS "
                                              "NOT NULL ORDER BY CODIGO"));
        while (proximaLinha(q))
            lidos.emplace_back(q.value(0).toLongLong(), q.value(1).toString());
    }
    std::vector<std::pair<qint64, QString>> mudar;
    for (const auto& [codigo, cgc] : lidos) {
        if (semSeparadoresCnpj(cgc).size() != 14) continue;
        if (mascaraCnpj(cgc) != cgc) mudar.emplace_back(codigo, cgc);
    }
    if (mudar.empty()) return 0;
    int escritos = 0;
    Transaction t(db);
    for (const auto& [codigo, cgc] : mudar)
        // A row another copy changed meanwhile is left to that copy.
        escritos += db.execCount(
            QStringLiteral("UPDATE FORNECEDORES SET CGC = ? WHERE CODIGO = ? AND CGC = ?"),
            {mascaraCnpj(cgc), codigo, cgc});
    t.commit();
    return escritos;
}

GravacaoFornecedor alterarLinhaGeralFornecedores(App& app, const LinhaGeralFornecedor& lida,
                                                 const LinhaGeralFornecedor& l,
                                                 RecusaFornecedor* recusa) {
    if (l.razaosoc == lida.razaosoc && l.fantasia == lida.fantasia && l.cgc == lida.cgc &&
        l.telefone == lida.telefone)
        return GravacaoFornecedor::Gravada;
    const auto comoFornecedor = [](const LinhaGeralFornecedor& linha) {
        Fornecedor f;
        f.codigo = linha.codigo;
        f.razaosoc = linha.razaosoc;
        f.fantasia = linha.fantasia;
        f.cgc = linha.cgc;
        f.telefone = linha.telefone;
        return f;
    };
    Database& db = app.mercado();
    Transaction t(db);
    const GravacaoFornecedor desfecho = alterarFornecedor(
        db, comoFornecedor(lida), comoFornecedor(l), ColunasFornecedor::Geral, recusa);
    if (desfecho != GravacaoFornecedor::Gravada) return desfecho;
    // The audit file cannot join the transaction: written just before the commit, and a failure
    // undoes the change.
    if (!gravar_auditoria(app, QStringLiteral("Alteração do Fornecedor ") +
                                   QString::number(l.codigo) + QLatin1Char(' ') + l.razaosoc))
        throw DbError(QStringLiteral("auditoria não gravada"));
    t.commit();
    return desfecho;
}

std::vector<FornecedorCodigos> fornecedoresPorFantasia(Database& db) {
    std::vector<FornecedorCodigos> lista;
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, FANTASIA FROM FORNECEDORES ORDER BY ") +
                           ordemTexto(QStringLiteral("FANTASIA")) + QStringLiteral(", CODIGO"));
    while (proximaLinha(q))
        lista.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return lista;
}

QString entradaFornecedorCodigos(const FornecedorCodigos& f) {
    return f.fantasia.leftJustified(50, QLatin1Char(' '), true) + QString::number(f.codigo);
}

qint64 codigoDaEntradaFornecedor(const QString& entrada) {
    return valorInteiro(QStringView(entrada).mid(qMin<qsizetype>(50, entrada.size())));
}

QString consultaCodigosEspeciais() {
    // The stored product code carries its check digit at the end (the CASE keeps an empty code
    // from asking the server for a negative length), and the invoice entry writes it without
    // leading zeros: a product stored with its 12 digits is found padded back.
    return QStringLiteral(
        "SELECT DISTINCT c.CODIGOESPECIAL, c.COD_PRODUTO, p.DESCRICAO FROM "
        "(SELECT CODIGOESPECIAL, COD_PRODUTO, SUBSTR(COD_PRODUTO, 1, CASE WHEN "
        "LENGTH(COD_PRODUTO) > 0 THEN LENGTH(COD_PRODUTO) - 1 ELSE 0 END) AS PRODUTO "
        "FROM CODIGODOFORNECEDOR WHERE CODIGO = ?) c "
        "LEFT JOIN PRODUTOS p ON p.COD_PRODUTO IN (c.PRODUTO, CASE WHEN LENGTH(c.PRODUTO) < 12 "
        "THEN SUBSTR('000000000000' || c.PRODUTO, LENGTH(c.PRODUTO) + 1) ELSE c.PRODUTO END) "
        "ORDER BY c.CODIGOESPECIAL, c.COD_PRODUTO");
}

ExclusaoCodigos excluirCodigosDeItens(Database& db, qint64 fornecedor,
                                      const std::vector<CodigoDeItem>& codigos) {
    QSqlQuery excluir = db.prepare(
        QStringLiteral("DELETE FROM CODIGODOFORNECEDOR WHERE CODIGO = ? AND CODIGOESPECIAL = ? AND "
                       "COALESCE(COD_PRODUTO, '') = ?"));
    QSqlQuery resta = db.prepare(
        QStringLiteral("SELECT 1 FROM CODIGODOFORNECEDOR WHERE CODIGO = ? AND CODIGOESPECIAL = ?"));
    ExclusaoCodigos r;
    Transaction t(db);
    for (const CodigoDeItem& c : codigos) {
        excluir.bindValue(0, fornecedor);
        excluir.bindValue(1, c.codigo);
        excluir.bindValue(2, c.produto.isNull() ? QStringLiteral("") : c.produto);
        runPrepared(excluir);
        if (excluir.numRowsAffected() > 0) {
            r.excluidos += excluir.numRowsAffected();
            continue;
        }
        resta.bindValue(0, fornecedor);
        resta.bindValue(1, c.codigo);
        runPrepared(resta);
        if (proximaLinha(resta)) ++r.alterados;
        resta.finish();
    }
    t.commit();
    return r;
}

} // namespace kv
