/*
 * Prepares a store with known stock and an empty audit, and reads back what a transfer did to it
 * as lines of text joined by bars. Tests take estoques() before a save and compare afterwards,
 * either with expected rows or through nadaGravado. The second fixture puts the stock menu and a
 * recording printer on top, for tests that go through the windows.
 */
#pragma once

#include "platform/db.h"
#include "platform/money.h"
#include "platform/printers.h"
#include "startup/audit.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// A new store with four products split between the store-room and the sales floor, and an
// operator whose name carries blanks.
class TransferenciaFixture : public LojaJanelas {
protected:
    // Codes are twelve digits without the check digit, which the products table keeps in its own
    // column.
    static constexpr char kArroz[] = "000000000123";
    static constexpr char kFeijao[] = "789100000001";
    static constexpr char kSuco[] = "789100000002";
    static constexpr char kSuco1000[] = "789200000001";

    // The base has to come first, as it provides the application and store used here. The
    // operator's name is padded with blanks that the saved rows must not show. Today's audit file
    // is removed at the end, so auditoria() starts out empty.
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nome_operador = QStringLiteral("  MARIA  ");
        app().state.nivel_operador = 1; // one who may move stock
        struct P {
            const char* codigo;
            const char* digito;
            const char* descricao;
            qint64 venda, compra; // cents
            double estoque, salao, deposito;
        };
        // In each row the total equals floor plus store-room, such as 32 = 2 + 30. A transfer
        // changes only the last two, so keep that sum when adding products; tests also list all
        // four rows in full.
        const P produtos[] = {
            {kArroz, "5", "ARROZ TIPO 1 5KG", 2590, 1800, 32, 2, 30},
            {kFeijao, "4", "FEIJAO D'OURO 1KG", 899, 600, 10, 6, 4},
            {kSuco, "1", "SUCO 100% UVA", 1249, 800, 5, 5, 0},
            {kSuco1000, "8", "SUCO 1000 ML LARANJA", 999, 700, 3, 0, 3},
        };
        for (const P& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, "
                      "PRECOCOMPRA, ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                       QString::fromLatin1(p.descricao), Money::fromCents(p.venda).toDb(),
                       Money::fromCents(p.compra).toDb(), p.estoque, p.salao, p.deposito});
        // Only what the transfers audit.
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    }

    Database& db() { return app().mercado(); }

    // ESTOQUEATUAL|SALAO|DEPOSITO of every product, in code order.
    QStringList estoques() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO "
                                      "FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    QStringList transferencias() {
        return linhasDaConsulta(db(), "SELECT data, cod_produto, DIGITO, DESCRICAO, precovenda, "
                                      "precoCOMPRA, quantidade, QUEMPEDIU, QUEMTRANSPORTOU, "
                                      "OPERADOR FROM DEPOSITOSALAO ORDER BY SEQUENCIA");
    }
    // What a refused or failed save must leave as it found.
    void nadaGravado(const QStringList& antes) {
        EXPECT_EQ(estoques(), antes);
        EXPECT_TRUE(transferencias().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
    }
};

// The same store behind the stock window's menu, printing into a recorder.
class MenuTransferenciaFixture : public TransferenciaFixture {
protected:
    void SetUp() override {
        TransferenciaFixture::SetUp();
        // The printer list goes in first, because the recorder is built on the one the application
        // holds.
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("Laser")},
                                                            QStringLiteral("Laser")));
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        // The pointer is taken before the move, which hands the recorder to the application. The
        // tests only look through it and must not delete it.
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"DEPLOJA", "LSDEPSAL"}); }

    ImpressoraGravada* impressora = nullptr;
    MenuEstoque menu;
};

} // namespace kv::test
