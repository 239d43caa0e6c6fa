/*
 * Checks two start-up repairs: one corrects the account codes of the cash-flow rows in FLUXO, the
 * other numbers the products in PRECO1. Each leaves a marker file in the data folder, SERVICO.TXT
 * or ELGIN.TXT, does nothing while its marker is there, and returns true only when it has done its
 * work. Tests either run the whole start-up through Main or call one repair on an App that has
 * only the main database open. The fixture keeps a second connection, db, to prepare rows and read
 * the results.
 */
#include "finance/schema.h"
#include "invoices/schema.h"
#include "registers/schema.h"
#include "startup/repairs.h"
#include "startup/schema.h"
#include "startup/startup.h"
#include "support/banco_teste.h"
#include "support/test_store.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

TEST(ContaFluxoCorrigida, CodeFromTheDescriptionAndAtMostTwoDecimals) {
    struct Caso {
        QString descricao;
        QString conta;
        QString esperada;
    };
    // A description with "Pg. :Forn." gives 0.1 whatever code came with it, so 5.5 is replaced.
    // Otherwise the number after "Doc." is taken, wherever "Doc." stands and with blanks dropped:
    // "Doc. 3 .25" gives 3.25. With no number there, the given code stays. Decimals past the
    // second are cut, not rounded: 10.125 gives 10.12. The match is case-sensitive, so "doc.4.4"
    // leaves 1.1 alone.
    const Caso casos[] = {
        {"Pg. :Forn. ATACADAO SA", "", "0.1"},
        {"Pg. :Forn.X", "5.5", "0.1"},
        {"Doc.DUPLICATA 123", "", "0.1"},
        {"Doc.1.1 aluguel", "", "1.1"},
        {"Pagto Doc.10.125 energia", "", "10.12"},
        {"Doc. 3 .25", "", "3.25"},
        {"Doc.0.5", "", "0.5"},
        {"Doc.abc", "2.5", "2.5"},
        {"Luz", "2.5", "2.5"},
        {"Luz", "10.125", "10.12"},
        {"Luz", " 1.234", "1.23"},
        {"Luz", "7", "7"},
        {"", "", ""},
        {"doc.4.4", "1.1", "1.1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(contaFluxoCorrigida(c.descricao, c.conta), c.esperada)
            << c.descricao.toStdString() << " / " << c.conta.toStdString();
}

class RepairsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Database cfg;
        ASSERT_TRUE(cfg.openShared(store.data("CFGTVL20.MDB"), Database::Open::Create));
        criarEsquemaConfiguracao(cfg);
        cfg.exec("INSERT INTO ACESSO (ID, OPERADOR, ESTOQUE) VALUES (1, '1<GERENTE>11111111', 2)");
        // The rows are read back by position, so the 57th inserted is item 57, the switch that
        // lets start-up number the products.
        for (int i = 1; i <= 60; ++i)
            cfg.exec("INSERT INTO CONFIGURACAO (VALOR) VALUES (?)",
                     {i == 57 ? QString("S") : QString()});
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
        criarEsquemaMercado(db);
        criarEsquemaRegistros(db);
        criarEsquemaNotas(db);
        criarEsquemaChequesPessoal(db);
        criarEsquemaFinancasAntigas(db);
        // Made with the tax columns already in place, since start-up adds them to a PRODUTOS that
        // lacks them.
        db.exec("CREATE TABLE PRODUTOS (COD_PRODUTO TEXT, PRECO1 INTEGER, ALIQ_NAC INTEGER, "
                "ALIQ_IMP INTEGER, CEST TEXT)");
        db.exec("CREATE TABLE PRODUTOS_INATIVOS (COD_PRODUTO TEXT, CEST TEXT)");
        for (const char* codigo : {"000000000030", "000000000010", "000000000020"})
            db.exec("INSERT INTO PRODUTOS (COD_PRODUTO) VALUES (?)", {codigo});
        // One row for each way to a new code: the supplier text gives 0.1, "Doc.2.345" is cut to
        // 2.34, and the code 10.125 is cut to 10.12.
        db.exec("INSERT INTO FLUXO (DESCRICAO, CODIGO_CONTA) VALUES "
                "('Pg. :Forn. CAMIL', '3'), ('Doc.2.345 aluguel', ''), ('Luz', '10.125')");
        despesas({"0.1", "2.34", "10.12"});
    }

    // The expense accounts the corrected codes may name.
    void despesas(const QStringList& codigos) {
        for (const QString& codigo : codigos)
            db.exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, 'CONTA')", {codigo});
    }

    // An App with the main database open and the configuration items given.
    App& app(const QString& item57) {
        App& a = store.newApp();
        // Items count from 1, so item 57 sits at index 56, behind 56 empty ones.
        a.state.itens_configuracao = QStringList(56, QString()) << item57;
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(a.mercado().openShared(store.data("MERCADO.mdb")));
        return a;
    }

    // A null reads as an empty text on both engines.
    QStringList coluna(const QString& sql) {
        QStringList valores;
        QSqlQuery q = db.query(sql);
        while (q.next())
            valores << (q.value(0).isNull() ? QString() : q.value(0).toString());
        return valores;
    }
    // Sorted by description, so results read Doc., Luz, Pg. :Forn., not in the order the rows were
    // inserted.
    QStringList contas() { return coluna("SELECT CODIGO_CONTA FROM FLUXO ORDER BY DESCRICAO"); }
    // Stored out of order, the products are numbered in the order of their codes.
    QStringList numeros() { return coluna("SELECT PRECO1 FROM PRODUTOS ORDER BY COD_PRODUTO"); }

    TestStore store;
    Database db;
};

TEST_F(RepairsTest, StartUpRunsBothRepairsOnce) {
    ASSERT_EQ(Main(store.newApp(), "1x", "PC"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(contas(), (QStringList{"2.34", "10.12", "0.1"}));
    EXPECT_EQ(readTextFile(store.data("SERVICO.TXT")), QStringList{"1"});
    EXPECT_EQ(numeros(), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(QFile::exists(store.data("ELGIN.TXT")));

    // With both markers present nothing runs again.
    db.exec("UPDATE FLUXO SET CODIGO_CONTA = '9.999'");
    // Both repairs would show if they ran again: the Doc. and Pg. rows would get 2.34 and 0.1
    // back, and the products 1 to 3.
    db.exec("UPDATE PRODUTOS SET PRECO1 = 0");
    ASSERT_EQ(Main(store.newApp(), "1x", "PC"), JanelaInicial::Estoque);
    EXPECT_EQ(contas(), (QStringList{"9.999", "9.999", "9.999"}));
    EXPECT_EQ(numeros(), (QStringList{"0", "0", "0"}));
}

TEST_F(RepairsTest, NumberingNeedsItem57AndRunsAgainWithoutItsMarker) {
    // Either case of the letter will do, but the item is not trimmed: " S" does not count as yes.
    const std::pair<QString, bool> casos[] = {
        {"S", true}, {"s", true}, {"N", false}, {"", false}, {" S", false}};
    for (const auto& [item, numera] : casos) {
        // Without this the marker left by the "S" case would refuse the next one, whatever its
        // item said.
        QFile::remove(store.data("ELGIN.TXT"));
        db.exec("UPDATE PRODUTOS SET PRECO1 = NULL");
        EXPECT_EQ(numerar_preco1(app(item)), numera) << item.toStdString();
        EXPECT_EQ(QFile::exists(store.data("ELGIN.TXT")), numera);
        const QStringList esperados = numera ? QStringList{"1", "2", "3"} : QStringList{"", "", ""};
        EXPECT_EQ(numeros(), esperados);
    }

    // Numbering again follows the rows as they stand, from 1.
    ASSERT_TRUE(numerar_preco1(app("S")));
    db.exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '000000000030'");
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO) VALUES ('000000000040')");
    // Refused because of the marker alone: the item is "S" and one product is still without a
    // number.
    EXPECT_FALSE(numerar_preco1(app("S")));
    QFile::remove(store.data("ELGIN.TXT"));
    EXPECT_TRUE(numerar_preco1(app("S")));
    EXPECT_EQ(numeros(), (QStringList{"1", "2", "3"}));
}

// A product without a code, and two products holding one code, get a number each: 1 to n on
// both engines, the products without a code last.
TEST_F(RepairsTest, EveryProductGetsANumberOfItsOwn) {
    // The old value 7 on both new rows must not survive. Expected are 10 as 1, the two 20s as 2
    // and 3, 30 as 4 and the row without a code as 5; a mere count of the lower codes would give
    // the twins the same number.
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, PRECO1) VALUES (NULL, 7), ('000000000020', 7)");
    ASSERT_TRUE(numerar_preco1(app("S")));
    EXPECT_EQ(coluna("SELECT PRECO1 FROM PRODUTOS ORDER BY PRECO1"),
              (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(coluna("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY PRECO1"),
              (QStringList{"000000000010", "000000000020", "000000000020", "000000000030", ""}));
}

TEST_F(RepairsTest, InterruptedCashFlowRepairLeavesNoMarkerAndRunsAgain) {
    // One row cannot be written: the repair stops there.
    kv::test::recusar(db, "FLUXO", "UPDATE", "disco cheio", "OLD.DESCRICAO = 'Luz'");
    // Item 57 governs only the numbering: the cash-flow repair runs with "N" as well.
    EXPECT_FALSE(corrigir_contas_fluxo(app("N")));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages[0].text.contains("disco cheio"));
    EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
    // Nothing half-done: the other rows are as they were and no marker was written.
    EXPECT_EQ(contas(), (QStringList{"", "10.125", "3"}));
    EXPECT_FALSE(QFile::exists(store.data("SERVICO.TXT")));

    // With the obstacle gone the next call does all the rows, which it can do only because the
    // failed one left no marker.
    kv::test::permitir(db, "FLUXO");
    EXPECT_TRUE(corrigir_contas_fluxo(app("N")));
    EXPECT_EQ(contas(), (QStringList{"2.34", "10.12", "0.1"}));
    EXPECT_TRUE(QFile::exists(store.data("SERVICO.TXT")));
    EXPECT_FALSE(corrigir_contas_fluxo(app("N")));
}

TEST_F(RepairsTest, RowsAlikeAndEmptyFieldsAreCorrectedToo) {
    db.exec("DELETE FROM FLUXO");
    // The two identical rows cannot be told apart by their values, yet both must get code 5.
    db.exec("INSERT INTO FLUXO (DESCRICAO, CODIGO_CONTA) VALUES ('Doc.5 gás', NULL), "
            "('Doc.5 gás', NULL), (NULL, '1.234'), ('Luz', '7'), ('Luz', '7.001')");
    despesas({"5", "1.23", "7.00"});
    EXPECT_TRUE(corrigir_contas_fluxo(app("N")));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // A null would make the whole joined text null, so "-" takes its place. The last row shows
    // that the cut keeps zeros: 7.001 becomes 7.00, while 7 stays 7.
    EXPECT_EQ(coluna("SELECT COALESCE(DESCRICAO, '-') || '=' || COALESCE(CODIGO_CONTA, '-') "
                     "FROM FLUXO ORDER BY 1"),
              (QStringList{"-=1.23", "Doc.5 gás=5", "Doc.5 gás=5", "Luz=7", "Luz=7.00"}));
}

// The rows this program books name their expense account (a supplier's payment reads
// "Pg. :Forn. ... Doc.3.1", account 3.1) or are money that came in: the repair corrects only
// what names no expense account, and only to one that exists.
TEST_F(RepairsTest, OnlyRowsWithoutAnExpenseAccountAreCorrectedAndOnlyToOne) {
    db.exec("DELETE FROM FLUXO");
    db.exec("DELETE FROM DESPESAS");
    // The blanks around 3.1 must not matter. If the account were not recognised, the first row
    // below would count as having none and its supplier text would turn 3.1 into 0.1.
    despesas({"0.1", "2.34", " 3.1 "});
    struct Caso {
        const char* descricao;
        QVariant conta;
        QVariant saidaEntrada;
        const char* esperada; // "-" for a null
    };
    // Code 3 names no account, so the supplier text gives 0.1; 9.99 gives way to 2.34 in the same
    // manner. Doc.4.4 and the cut 10.12 are not in the register, so those rows stay as they are.
    // The last two carry 1 in SAIDAENTRADA and are left alone although their texts would yield a
    // code; a null there does not exempt a row.
    const Caso casos[] = {
        {"Pg. :Forn. SERRA AZUL Ref. NF 3901 Doc.3.1 C/Conta: 02 em 28/11/2026", "3.1", 0, "3.1"},
        {"Pg. :Forn. CAMIL", "3", 0, "0.1"},
        {"Pg. :Forn. ATACADAO", QVariant(), QVariant(), "0.1"},
        {"Doc.2.345 aluguel", "9.99", 0, "2.34"},
        {"Doc.4.4 agua", "", 0, ""},
        {"Luz", "10.125", 0, "10.125"},
        {"Receb.da Nota:Doc.2.34 FULANO para: CAIXA DA LOJA", QVariant(), 1, "-"},
        {"Receb.da Nota:Pg. :Forn. X para: CAIXA DA LOJA", "7", 1, "7"},
    };
    // An invalid QVariant in the table stands for a null and is bound as a null of the column's
    // type.
    for (const Caso& c : casos)
        db.exec("INSERT INTO FLUXO (DESCRICAO, CODIGO_CONTA, SAIDAENTRADA) VALUES (?, ?, ?)",
                {QString(c.descricao),
                 c.conta.isValid() ? c.conta : QVariant(QMetaType(QMetaType::QString)),
                 c.saidaEntrada.isValid() ? c.saidaEntrada : QVariant(QMetaType(QMetaType::Int))});
    EXPECT_TRUE(corrigir_contas_fluxo(app("N")));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    for (const Caso& c : casos) {
        // Finds one row at a time, which holds only while no two cases share a description.
        const QVariant conta =
            db.scalar("SELECT CODIGO_CONTA FROM FLUXO WHERE DESCRICAO = ?", {QString(c.descricao)});
        EXPECT_EQ(conta.isNull() ? QString("-") : conta.toString(), QString(c.esperada))
            << c.descricao;
    }
}

TEST_F(RepairsTest, DatabaseWithoutCashFlowTableOnlyGetsItsMarker) {
    // A missing table means there is nothing to correct: no message, and the marker is written as
    // after a full run.
    db.exec("DROP TABLE FLUXO");
    EXPECT_TRUE(corrigir_contas_fluxo(app("N")));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_TRUE(QFile::exists(store.data("SERVICO.TXT")));
}

} // namespace
