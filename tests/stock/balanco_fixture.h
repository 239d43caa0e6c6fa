/*
 * Gives the stock-count tests a small store with known quantities, then reads back what a save
 * left behind. Set-up runs before each test and fills the two tables; the readers return the
 * product table and the movement journal as lines of text, so that a test can compare whole tables
 * at once. A test of a refused save reads the quantities first, tries the save, and hands the
 * earlier reading back for comparison.
 */
#pragma once

#include "platform/db.h"
#include "startup/journal.h"
#include "startup/loja_janelas.h"
#include "support/linhas_teste.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kv::test {

// A new store with two groups and five products, and an operator who may save products.
class BalancoFixture : public LojaJanelas {
protected:
    static constexpr char kArroz[] = "000000000123";
    static constexpr char kFeijao[] = "789100000001";
    static constexpr char kOleo[] = "789100000002";
    static constexpr char kCerveja[] = "789200000001";
    static constexpr char kRefri[] = "789200000002";

    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nivel_operador = 2;
        // Codes out of alphabetical order: the group list keeps the table's.
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), "
                  "(2, 'BEBIDAS')");
        struct P {
            const char* codigo;
            const char* descricao;
            const char* grupo;
            double estoque, salao, deposito;
        };
        // In each row SALAO and DEPOSITO add up to the stock, as 3 + 4 = 7 for the rice. FEIJAO
        // spells its group in mixed case, so a group match that minds case would lose it.
        const P produtos[] = {
            {kArroz, "ARROZ", "MERCEARIA", 7, 3, 4},
            {kFeijao, "FEIJAO", "Mercearia", 10, 6, 4},
            {kOleo, "OLEO", "MERCEARIA", 0, 0, 0},
            {kCerveja, "CERVEJA", "BEBIDAS", 24, 12, 12},
            {kRefri, "REFRIGERANTE", "BEBIDAS", 5, 2, 3},
        };
        // The short description gets " AB" so that a test can tell which of the two texts was
        // used.
        for (const P& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, DESCRICAOABREVIADA, "
                      "GRUPO, ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, '0', ?, ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.descricao),
                       QString::fromLatin1(p.descricao) + " AB", QString::fromLatin1(p.grupo),
                       p.estoque, p.salao, p.deposito});
    }

    Database& db() { return app().mercado(); }

    // ESTOQUEATUAL|SALAO|DEPOSITO of every product, in code order.
    QStringList estoques() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO "
                                      "FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    // Reads through a connection of its own. The order is by code, not by time of writing, so
    // tests that expect several rows list them by code.
    QStringList journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return linhasDaConsulta(j, "SELECT DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, QTD_ANTERIOR, "
                                   "QTD_MOVIMENTO, QTD_FINAL, OPERADOR, MOTIVO, ORIGEM "
                                   "FROM MOVIMENTACAO ORDER BY COD_PRODUTO");
    }
    // The store as it was made: what a refused or failed save must leave.
    void nadaGravado(const QStringList& antes) {
        // Needs a reading taken before the save, and a test in which nothing has been saved yet,
        // since the journal and the audit must be empty.
        EXPECT_EQ(estoques(), antes);
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
    }
};

} // namespace kv::test
