#pragma once

#include "invoices/lancamento.h"
#include "platform/db.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <QString>

namespace kv::test {

// A code of 12 digits followed by its check digit.
inline QString comDigito(const QString& codigo12) {
    return codigo12 + digito_ean13(codigo12);
}

// A large XML invoice of `itens` registered products (codes 1 to itens, made by
// produtosDeCarga) from supplier 7 with the access key `chave`.
inline NotaLancada notaDeCarga(int itens, const QString& chave) {
    NotaLancada n;
    n.janela = JanelaEntrada::Xml;
    n.cabecalho.cnpj = QStringLiteral("12.345.678/0001-95");
    n.cabecalho.nome = QStringLiteral("FORNECEDOR DE CARGA");
    n.cabecalho.numero = QStringLiteral("9001");
    n.cabecalho.serie = QStringLiteral("1");
    n.cabecalho.emissao = QStringLiteral("01/03/2026");
    n.cabecalho.valor_total = Money::fromReais(itens);
    n.cabecalho.fornecedor = 7;
    n.cabecalho.chave = chave;
    for (int i = 1; i <= itens; ++i) {
        ItemLancado it;
        it.codigo = comDigito(QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')));
        it.cod_fornecedor = QString::number(i);
        it.descricao = QStringLiteral("ITEM %1").arg(i);
        it.grupo = QStringLiteral("MERCEARIA");
        it.unidade = QStringLiteral("UN");
        it.quantidade = 1;
        it.quantidade_total = 2;
        it.valor = it.total = Money::fromReais(2);
        it.preco_custo = it.custo_unitario = it.custo_produto = Money::fromReais(1);
        it.venda_atual = Money::fromReais(2);
        it.venda = Money::fromReais(3);
        it.percentual_lucro = 200;
        it.cst = QStringLiteral("00");
        it.cfop = QStringLiteral("1102");
        it.ncm = QStringLiteral("10063021");
        n.itens.push_back(it);
    }
    return n;
}

// The supplier and products notaDeCarga posts: products at stock 0, cost 1.00, sale 2.00.
inline void produtosDeCarga(Database& db, int itens) {
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                           "(7, 'FORNECEDOR DE CARGA LTDA', 'FORNECEDOR DE CARGA', ?)"),
            {QStringLiteral("12.345.678/0001-95")});
    QSqlQuery q = db.prepare(QStringLiteral(
        "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, ESTOQUEATUAL, "
        "SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, METODO, ETIQUETAS, IMPRESSO, PROMOCAOATIVA) "
        "VALUES (?, ?, ?, 'MERCEARIA', 'UN', 0, 0, 0, 10000, 20000, 0, 0, 0, 0)"));
    for (int i = 1; i <= itens; ++i) {
        const QString c = QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'));
        q.addBindValue(c);
        q.addBindValue(digito_ean13(c));
        q.addBindValue(QStringLiteral("ITEM %1").arg(i));
        runPrepared(q);
    }
    t.commit();
}

} // namespace kv::test
