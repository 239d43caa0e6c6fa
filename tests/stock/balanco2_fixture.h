#pragma once

#include "stock/balanco_fixture.h"
#include "stock/contagem_balcao.h"

namespace kv::test {

// The count store with real check digits, units and prices, and two more products: one with
// an accented description too long for its field and nothing else, one of a group whose name
// holds an apostrophe.
class Balanco2Fixture : public BalancoFixture {
protected:
    static constexpr char kAcucar[] = "789300000003";
    static constexpr char kAgua[] = "789400000001";

    void SetUp() override {
        BalancoFixture::SetUp();
        struct P {
            const char* codigo;
            const char* digito;
            const char* unidade;
            qint64 compra, venda;
        };
        const P produtos[] = {
            {kArroz, "6", "PCT", 25000, 39900}, {kFeijao, "4", "KG", 50000, 75000},
            {kOleo, "1", "UN", 0, 64900},       {kCerveja, "1", "LT", 20000, 30000},
            {kRefri, "8", "UN", 40000, 60000},
        };
        for (const P& p : produtos)
            db().exec("UPDATE PRODUTOS SET DIGITO = ?, UNIDADE = ?, PRECOCOMPRA = ?, "
                      "PRECOVENDA = ? WHERE COD_PRODUTO = ?",
                      {p.digito, p.unidade, p.compra, p.venda, QString::fromLatin1(p.codigo)});
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, SALAO, "
                  "DEPOSITO) VALUES (?, '2', ?, 1, 0, 1)",
                  {kAcucar, QStringLiteral("AÇÚCAR CRISTAL ESPECIAL PACOTE COM CINCO QUILOS")});
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (3, ?)",
                  {QStringLiteral("FRIOS D'ÁGUA")});
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                  "ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA) "
                  "VALUES (?, '5', ?, ?, 'UN', 2, 1, 1, 12345, 25000)",
                  {kAgua, QStringLiteral("ÁGUA DE COCO"), QStringLiteral("FRIOS D'ÁGUA")});
    }

    QString local() { return app().paths().resolve(QString::fromLatin1(kArquivoLocal)); }

    // A count row as the window writes it, for a product of the snapshot.
    void contar(const RetratoLocal& retrato, const QString& codigo, const QString& operador,
                LocalContagem lugar, double quantidade) {
        const std::optional<ProdutoLocal> p = retrato.procurar(codigo);
        ASSERT_TRUE(p) << codigo.toStdString();
        ContagemBalcao c;
        c.data = QStringLiteral("09/03/2026");
        c.codigo = p->cod_produto + p->digito;
        c.descricao = p->descricao;
        c.produto = *p;
        c.operador = operador;
        c.local = lugar;
        c.quantidade = quantidade;
        gravarContagem(app(), c);
    }

    // CONTA_ESTOQUE as stored, in the order typed.
    QStringList contagens() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                                      "PRECOCOMPRA, PRECOVENDA, SALAO, DEPOSITO, DATA, HORA, "
                                      "OPERADOR, CONCILIADA FROM CONTA_ESTOQUE "
                                      "ORDER BY SEQUENCIA");
    }
};

} // namespace kv::test
