#pragma once

#include "platform/db.h"
#include "platform/money.h"
#include "startup/loja_janelas.h"
#include "startup/utilities.h"
#include "stock/pedidos_dados.h"
#include "support/linhas_teste.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kv::test {

// A store with a few products, their check digits right, and the order tables empty.
class PedidosFixture : public LojaJanelas {
protected:
    static constexpr char kArroz[] = "000000000012";   // typed as 123
    static constexpr char kFeijao[] = "000000001234";  // stored in orders as 0000000012342
    static constexpr char kDouro[] = "789100000001";   // 7891000000014
    static constexpr char kOutro[] = "078910000000";   // 0789100000003
    static constexpr char kFeijaoB[] = "789100000002"; // 7891000000021

    void SetUp() override {
        LojaJanelas::SetUp();
        struct P {
            const char* codigo;
            const char* descricao;
            qint64 venda; // cents
            double estoque, salao, deposito;
        };
        const P produtos[] = {
            {kArroz, "ARROZ TIPO 1 5KG", 2590, 10, 4, 6},
            {kFeijao, "FEIJAO CARIOCA 1KG", 899, 20, 5, 15},
            {kDouro, "FEIJAO D'OURO 1KG", 1050, 7.5, 0, 7.5},
            {kOutro, "OUTRO PRODUTO", 100, 1, 1, 0},
            {kFeijaoB, "FEIJAO BRANCO COM NOME MUITO LONGO", 123456, 3, 3, 0},
        };
        for (const P& p : produtos) {
            const QString codigo = QString::fromLatin1(p.codigo);
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, "
                      "ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {codigo, digito_ean13(codigo), QString::fromLatin1(p.descricao),
                       Money::fromCents(p.venda).toDb(), p.estoque, p.salao, p.deposito});
        }
    }

    Database& db() { return app().mercado(); }

    // An order as the grid would hold it: code, description, quantity, unit price; the line
    // total computed.
    static ItemPedido linha(const QString& codigo, const QString& descricao,
                            const QString& quantidade, const QString& unitario) {
        return {codigo, descricao, quantidade, unitario, totalDaLinha(quantidade, unitario)};
    }
    static Pedido pedido(const QString& cliente, std::vector<ItemPedido> itens,
                         QDate data = QDate(2026, 3, 9)) {
        Pedido p;
        p.cliente = cliente;
        p.data = data;
        p.itens = std::move(itens);
        return p;
    }

    QStringList tabela(const QString& sql) { return linhasDaConsulta(db(), sql); }
    // Every table an order touches, in one list, to compare before and after.
    QStringList tudo() {
        QStringList t;
        for (const char* sql :
             {"SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS ORDER BY 1",
              "SELECT * FROM PEDIDO ORDER BY NUMEROPEDIDO",
              // Item keys aside: saving an order again numbers its items afresh.
              "SELECT NUMEROPEDIDO, CODIGO, DESCRICAO, QUANTIDADE, PRECOUNITARIO, PRECOTOTAL "
              "FROM PEDIDO2 ORDER BY SEQUENCIA",
              "SELECT * FROM PEDIDOARQ",
              "SELECT NUMEROPEDIDO, CODIGO, DESCRICAO, QUANTIDADE, PRECOUNITARIO, PRECOTOTAL "
              "FROM PEDIDO2ARQ ORDER BY SEQUENCIA",
              "SELECT codigoproduto, quantidade, origem FROM SAIDAS ORDER BY 1"})
            t << tabela(QString::fromLatin1(sql)) << QStringLiteral("--");
        return t;
    }
};

} // namespace kv::test
