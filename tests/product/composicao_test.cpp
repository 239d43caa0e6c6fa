/*
 * Exercises storing a kit's composition and reserving units of it against a real store database,
 * then reads the tables back to compare them with worked figures. The fixture seeds a kit, three
 * components, an old composition and a movement journal, and its helpers flatten rows into strings
 * or number lists so that a whole outcome fits one comparison. Reservations go through a helper
 * that reads the stored composition just before the call, because that reading is compared with
 * the database when the new one is stored. Loops that need untouched data call the reset helper
 * first.
 */
#include "product/composicao.h"

#include "pos/catalogo_teste.h"
#include "startup/audit.h"
#include "startup/journal.h"

#include <QSqlQuery>
#include <optional>

using namespace kv;
using namespace kv::test;

namespace {

// The stored form has twelve digits with leading zeros. The fixture's old row uses the bare '777',
// so replacing or reading that composition also proves that the two spellings are matched as one
// kit.
const QString kKitComposicao = QStringLiteral("000000000777");

class ComposicaoTest : public LojaTeste {
protected:
    // The base set-up must come first, since app() and db() are used right after it. The reset
    // helper runs this method again within one test, so each step has to work over a store and a
    // journal that already exist.
    void SetUp() override {
        LojaTeste::SetUp();
        Database journal;
        ASSERT_TRUE(journal.openShared(caminhoMovimentacao(app().paths()), Database::Open::Create));
        criarEsquemaMovimentacao(journal);

        inserirProduto(db(), {kKitComposicao,
                              "3",
                              "CESTA",
                              "UN",
                              "1",
                              300000,
                              10.0,
                              "KITS",
                              {},
                              0,
                              0,
                              0,
                              {},
                              {},
                              1});
        inserirProduto(db(), {"100000000001",
                              "1",
                              "ARROZ",
                              "UN",
                              "1",
                              80000,
                              20.0,
                              "MERCEARIA",
                              "DISTRIB",
                              50000,
                              0,
                              0,
                              {},
                              {},
                              0});
        inserirProduto(db(), {"200000000002",
                              "2",
                              "FEIJAO",
                              "UN",
                              "1",
                              95000,
                              10.0,
                              "MERCEARIA",
                              "GRAOS SA",
                              70000,
                              0,
                              0,
                              {},
                              {},
                              0});
        // This product appears only in the old composition. A test that still finds it there knows
        // the old rows were kept, and one that finds ARROZ or FEIJAO knows they were replaced.
        inserirProduto(db(), {"300000000003",
                              "3",
                              "OLEO",
                              "UN",
                              "1",
                              60000,
                              5.0,
                              "MERCEARIA",
                              {},
                              40000,
                              0,
                              0,
                              {},
                              {},
                              0});
        // The counter starts at 1 rather than 0 so that a reservation is seen to add to it:
        // reserving 3 must give 4, where an overwrite would give 3.
        db().exec("UPDATE PRODUTOS SET NA_COMPOSICAO_BAIXEI = 1, SALAO = 0, DEPOSITO = 0 "
                  "WHERE COD_PRODUTO = ?",
                  {kKitComposicao});
        // The two places add up to the product's stock, 8 + 12 = 20, and for the next product 10 +
        // 0 = 10. A reservation of 6 therefore fits in SALAO and leaves DEPOSITO alone.
        db().exec(
            "UPDATE PRODUTOS SET SALAO = 8, DEPOSITO = 12 WHERE COD_PRODUTO = '100000000001'");
        db().exec(
            "UPDATE PRODUTOS SET SALAO = 10, DEPOSITO = 0 WHERE COD_PRODUTO = '200000000002'");
        // The old composition was stored under the kit's code as once typed, without zeros.
        db().exec("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, QUANTIDADE) "
                  "VALUES ('777', '300000000003', 1)");
    }

    // The fixture afresh: every row and the audit file of the previous case gone.
    void recomecar() {
        // The journal is a database of its own, so clearing the store's tables does not reach it.
        // It is opened without Create because the first set-up already made it.
        Database j;
        ASSERT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        j.exec("DELETE FROM MOVIMENTACAO");
        QFile::remove(store.data(nomeArquivoAuditoria(QDate(2026, 3, 10))));
        // The rows must go before SetUp inserts the same products again, or the earlier case's
        // products, exits and cost history would mix with the new ones.
        for (const char* tabela : {"PRODUTOS", "COMPOSICAO", "SAIDAS", "MEDIACUSTO"})
            db().exec(QStringLiteral("DELETE FROM ") + tabela);
        SetUp();
    }

    // Rows come back in the order they were stored, as master|component|quantity. Going through
    // double gives one spelling for a quantity, such as 2 or 1.5, however the database formats it.
    QStringList composicao() {
        QSqlQuery q = db().query("SELECT COD_PRODUTO_MASTER, COD_PRODUTO, QUANTIDADE "
                                 "FROM COMPOSICAO ORDER BY ID");
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                          QString::number(q.value(2).toDouble());
        return linhas;
    }
    // ESTOQUEATUAL, SALAO, DEPOSITO and NA_COMPOSICAO_BAIXEI of a product.
    QList<double> estoque(const QString& codigo) {
        QSqlQuery q = db().query("SELECT ESTOQUEATUAL, SALAO, DEPOSITO, NA_COMPOSICAO_BAIXEI "
                                 "FROM PRODUTOS WHERE COD_PRODUTO = ?",
                                 {codigo});
        q.next();
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                q.value(3).toDouble()};
    }
    // The journal rows by product code.
    QStringList journal() {
        // The journal is opened anew on each call, so the helper sees what was really written
        // there. EXPECT is used because the method returns a value, and gtest's ASSERT macros only
        // work in functions returning void.
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        QSqlQuery q = j.query("SELECT COD_PRODUTO, QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, "
                              "OPERADOR, ORIGEM FROM MOVIMENTACAO ORDER BY COD_PRODUTO");
        QStringList linhas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < 6; ++i)
                campos << q.value(i).toString();
            linhas << campos.join('|');
        }
        return linhas;
    }
    // "Reservar já" from an editor opened just now.
    ResultadoReserva reservar(const QList<LinhaComposicao>& linhas, double unidades) {
        // The composition is read in the argument list, right before the reservation, so the
        // comparison with the stored one succeeds. Tests of a stale reading must call
        // reservarComposicao themselves with a list read earlier.
        return reservarComposicao(app(), kKitComposicao, composicaoGravada(db(), kKitComposicao),
                                  linhas, unidades);
    }
    int usaComposicao() {
        return inteiro("SELECT USA_COMPOSICAO FROM PRODUTOS WHERE COD_PRODUTO = ?",
                       {kKitComposicao});
    }

    // Each code is the twelve stored digits followed by the product's DIGITO: 100000000001 and 1
    // give 1000000000011. For 3 kits these lines take 2 x 3 = 6 ARROZ and 1 x 3 = 3 FEIJAO.
    const QList<LinhaComposicao> doisArrozUmFeijao{{"1000000000011", 2}, {"2000000000022", 1}};
};

TEST_F(ComposicaoTest, SavingReplacesTheCompositionWhole) {
    // Another kit's composition, under a code that is no number, stays.
    db().exec("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, QUANTIDADE) "
              "VALUES ('KIT A', '300000000003', 4)");
    // Code cells carry the check digit, which the stored code leaves out; empty, zero and
    // negative quantities are not stored.
    EXPECT_TRUE(gravarComposicao(db(), kKitComposicao,
                                 {{"1000000000011", 2},
                                  {"2000000000022", 0},
                                  {"3000000000033", -1},
                                  {"2000000000022", 1.5}}));
    // Four lines went in and two remain, in the order given. The fixture's '777' row is gone
    // although it was spelled without zeros, while the master that is no number did not get caught
    // by that match.
    EXPECT_EQ(composicao(), (QStringList{"KIT A|300000000003|4", "000000000777|100000000001|2",
                                         "000000000777|200000000002|1.5"}));
    EXPECT_EQ(usaComposicao(), 1);

    // A list with no positive quantity still replaces what was stored: the result is false, the
    // kit's rows are deleted and its flag is cleared, with the other kit untouched.
    EXPECT_FALSE(gravarComposicao(db(), kKitComposicao, {{"1000000000011", 0}}));
    EXPECT_EQ(composicao(), QStringList{"KIT A|300000000003|4"});
    EXPECT_EQ(usaComposicao(), 0);
}

TEST_F(ComposicaoTest, ReservingMovesTheStockWithItsHistoryAndJournal) {
    struct Caso {
        const char* item28;
        bool dividido;
    };
    // Setting 28 decides whether SALAO and DEPOSITO move along with the total stock. Only the
    // capital N turns that off; the empty value and the small n both leave it on, so the
    // comparison is case-sensitive.
    for (const Caso& caso : {Caso{"", true}, Caso{"n", true}, Caso{"N", false}}) {
        SCOPED_TRACE(caso.item28);
        recomecar();
        item(28, QString::fromLatin1(caso.item28));
        const ResultadoReserva r = reservar(doisArrozUmFeijao, 3);
        ASSERT_TRUE(r.concluida) << r.falha.toStdString();
        EXPECT_TRUE(r.composto);

        EXPECT_EQ(composicao(),
                  (QStringList{"000000000777|100000000001|2", "000000000777|200000000002|1"}));
        // Components lose stock and the kit gains it. ARROZ goes from 20 to 20 - 6 = 14 and, when
        // the places are kept, SALAO from 8 to 2; FEIJAO goes from 10 to 7 in both. The kit rises
        // from 10 to 13, its 3 new units land in DEPOSITO, and its counter goes from 1 to 4.
        EXPECT_EQ(estoque("100000000001"), (QList<double>{14, caso.dividido ? 2.0 : 8.0, 12, 0}));
        EXPECT_EQ(estoque("200000000002"), (QList<double>{7, caso.dividido ? 7.0 : 10.0, 0, 0}));
        EXPECT_EQ(estoque(kKitComposicao), (QList<double>{13, 0, caso.dividido ? 3.0 : 0.0, 4}));
        EXPECT_EQ(usaComposicao(), 1);

        QSqlQuery s = db().query("SELECT codigoproduto, DESCRICAO, precovenda, grupo, "
                                 "quantidade, data, origem FROM SAIDAS ORDER BY codigoproduto");
        QStringList saidas;
        while (s.next()) {
            QStringList campos;
            for (int i = 0; i < 7; ++i)
                campos << s.value(i).toString();
            saidas << campos.join('|');
        }
        // There is one exit per component and none for the kit. The quantity is per-kit quantity
        // times units, and the price here is the sale price, unlike in the cost history below.
        EXPECT_EQ(saidas, (QStringList{"100000000001|ARROZ|80000|MERCEARIA|6|2026-03-10|"
                                       "REPOSIÇÃO POR 1<MARIA>00020000",
                                       "200000000002|FEIJAO|95000|MERCEARIA|3|2026-03-10|"
                                       "REPOSIÇÃO POR 1<MARIA>00020000"}));

        // The cost history holds the component's cost price, not its sale price.
        QSqlQuery m =
            db().query("SELECT COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, QUANTIDADE, "
                       "qt_COMPRADA, qt_atual, NOTAFISCAL FROM MEDIACUSTO ORDER BY COD_PRODUTO");
        QStringList custos;
        while (m.next()) {
            QStringList campos;
            for (int i = 0; i < 9; ++i)
                campos << m.value(i).toString();
            custos << campos.join('|');
        }
        // The quantity after the price is what left, and qt_atual is the stock after the move: 6
        // taken from 20 leaves 14. Date and time come from the test's fixed clock, so they can be
        // compared exactly.
        EXPECT_EQ(custos, (QStringList{"100000000001|2026-03-10|09:30:00|DISTRIB|50000|6|0|14|",
                                       "200000000002|2026-03-10|09:30:00|GRAOS SA|70000|3|0|7|"}));

        // The kit and both components each get a row. The moved quantity is written without a
        // sign, so the direction shows only in the figures around it: 10|3|13 is an entry and
        // 20|6|14 an exit.
        EXPECT_EQ(journal(),
                  (QStringList{"000000000777|10|3|13|1<MARIA>00020000|Cadastro de produtos",
                               "100000000001|20|6|14|1<MARIA>00020000|Cadastro de produtos",
                               "200000000002|10|3|7|1<MARIA>00020000|Cadastro de produtos"}));
        // The audit file is compared as raw bytes, so the expected accented text has to be
        // converted to code page 1252 first; a UTF-8 literal would not match.
        const QByteArray auditoria = ler(store.data(nomeArquivoAuditoria(QDate(2026, 3, 10))));
        EXPECT_TRUE(auditoria.contains(
            toCp1252(QStringLiteral("Reservou 3 CESTA (000000000777) em composição"))));
    }
}

TEST_F(ComposicaoTest, AFailedReservationStoresNothing) {
    struct Caso {
        const char* nome;
        QList<LinhaComposicao> linhas;
        std::function<void()> quebrar;
        const char* falha;
        bool comJournal;
    };
    // The journal's database gone: its file, or its schema on the server.
    const auto apagarJournal = [&] {
        const QString caminho = caminhoMovimentacao(app().paths());
        if (db().onServer())
            db().exec(QStringLiteral("DROP SCHEMA %1 CASCADE")
                          .arg(quoteIdentifier(esquemaDoArquivo(caminho))));
        else
            QFile::remove(caminho);
    };
    // The order matters, because the fixture is not reset between cases: the first must leave
    // everything as it was, and the one that destroys the journal must come last. In the first
    // case a valid component precedes the missing one, so a half-done reservation would show in
    // ARROZ.
    const Caso casos[] = {
        {"componente apagado",
         {{"1000000000011", 2}, {"999999999999", 1}},
         [] {},
         "999999999999",
         true},
        {"journal ausente", doisArrozUmFeijao, apagarJournal, "", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.quebrar();
        const ResultadoReserva r = reservar(caso.linhas, 3);
        EXPECT_FALSE(r.concluida);
        EXPECT_FALSE(r.falha.isEmpty());
        // An empty expected text is contained in any string, so for the missing journal the check
        // above, that some message exists, is the one that counts.
        EXPECT_TRUE(r.falha.contains(QString::fromLatin1(caso.falha))) << r.falha.toStdString();

        // The old row is still there under its unpadded code, so the new composition was not kept
        // even though storing it is part of the same operation as the stock changes.
        EXPECT_EQ(composicao(), QStringList{"777|300000000003|1"});
        EXPECT_EQ(estoque("100000000001"), (QList<double>{20, 8, 12, 0}));
        EXPECT_EQ(estoque(kKitComposicao), (QList<double>{10, 0, 0, 1}));
        EXPECT_EQ(inteiro("SELECT count(*) FROM SAIDAS"), 0);
        EXPECT_EQ(inteiro("SELECT count(*) FROM MEDIACUSTO"), 0);
        // The helper opens the journal and expects that to succeed, so it cannot be called once
        // the journal has been removed.
        if (caso.comJournal) {
            EXPECT_TRUE(journal().isEmpty());
        }
        EXPECT_FALSE(QFile::exists(store.data(nomeArquivoAuditoria(QDate(2026, 3, 10)))));
    }
}

TEST_F(ComposicaoTest, ReservingNoUnitsOrNoComponentsMovesNoStock) {
    // An empty "Reservar" field stores the composition with exits of quantity 0.
    ResultadoReserva r = reservar(doisArrozUmFeijao, 0);
    ASSERT_TRUE(r.concluida);
    EXPECT_TRUE(r.composto);
    EXPECT_EQ(composicao().size(), 2);
    QSqlQuery saidas = db().query("SELECT quantidade FROM SAIDAS ORDER BY codigoproduto");
    QStringList quantidades;
    while (saidas.next())
        quantidades << (saidas.value(0).isNull() ? QStringLiteral("nula")
                                                 : QString::number(saidas.value(0).toDouble()));
    EXPECT_EQ(quantidades, (QStringList{"0", "0"}));
    EXPECT_EQ(estoque("100000000001"), (QList<double>{20, 8, 12, 0}));
    EXPECT_EQ(estoque(kKitComposicao), (QList<double>{10, 0, 0, 1}));
    EXPECT_TRUE(journal().isEmpty());

    // Here 5 units are asked for but no line has a positive quantity. The call still completes,
    // reports that the kit is not composed and empties its composition, while the kit's stock
    // stays at 10 instead of rising to 15.
    r = reservar({{"1000000000011", 0}}, 5);
    ASSERT_TRUE(r.concluida);
    EXPECT_FALSE(r.composto);
    EXPECT_TRUE(composicao().isEmpty());
    EXPECT_EQ(usaComposicao(), 0);
    EXPECT_EQ(estoque(kKitComposicao), (QList<double>{10, 0, 0, 1}));

    // The reset clears the counter, which was still 1, and sets the composition flag to 1 even
    // though the save just above had cleared it and no component rows are left.
    zerarReserva(db(), kKitComposicao);
    EXPECT_EQ(estoque(kKitComposicao)[3], 0);
    EXPECT_EQ(usaComposicao(), 1);
}

TEST_F(ComposicaoTest, AKitAnotherMachineRemovedGetsNoCompositionAndNoReset) {
    Database outra;
    // A second connection to the same store plays the other machine, so the kit vanishes without
    // db() having made the change.
    ASSERT_TRUE(outra.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    outra.exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {kKitComposicao});
    const QStringList antes = composicao();
    const std::vector<std::pair<const char*, std::function<void()>>> acoes{
        {"Gravar e sair",
         [this] { gravarComposicao(db(), kKitComposicao, {{"1000000000011", 2}}); }},
        {"Zerar", [this] { zerarReserva(db(), kKitComposicao); }},
    };
    // Both actions must throw. Without the ADD_FAILURE after the call, an action that silently
    // changed no row would pass, because the catch block would not be entered.
    for (const auto& [nome, acao] : acoes) {
        try {
            acao();
            ADD_FAILURE() << nome << " reported done";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("o produto %1 não existe").arg(kKitComposicao))
                << nome;
        }
        EXPECT_EQ(composicao(), antes) << nome;
    }
}

TEST_F(ComposicaoTest, ComponentsAndListsShowWhatStillExists) {
    // The middle line names a product that does not exist. The save accepts it, but reading the
    // components drops it, which is why three lines give two components, still in stored order
    // with FEIJAO first.
    gravarComposicao(db(), kKitComposicao,
                     {{"2000000000022", 1.5}, {"9999999999990", 1}, {"1000000000011", 2}});
    const QList<ComponenteKit> c = lerComponentes(db(), kKitComposicao);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].codigoComDigito(), "2000000000022");
    EXPECT_EQ(c[0].descricao, "FEIJAO");
    EXPECT_EQ(c[0].quantidade, 1.5);
    EXPECT_EQ(c[0].estoque, 10);
    EXPECT_EQ(c[0].precoCompra, Money::fromUnits(70000));
    EXPECT_EQ(c[1].codigoComDigito(), "1000000000011");

    inserirProduto(
        db(),
        {"400000000004", "4", "AMENDOIM KIT", "UN", "1", 0, 0.0, "DOCES", {}, 0, 0, 0, {}, {}, 1});
    gravarComposicao(db(), "400000000004", {{"1000000000011", 1}});

    QStringList compostos;
    for (const ProdutoComposto& p : listarCompostos(db(), "(todos)"))
        compostos << entradaListaCompostos(p);
    // The list does not follow the codes: AMENDOIM KIT comes first although its code is the higher
    // one. Descriptions are padded so that the codes line up, and the spaces in these literals are
    // part of what is checked.
    EXPECT_EQ(compostos, (QStringList{"AMENDOIM KIT                   4000000000044",
                                      "CESTA                          0000000007773"}));
    ASSERT_EQ(listarCompostos(db(), "DOCES").size(), 1);

    QStringList pares;
    // The group filter looks at the kit, not at the component: ARROZ and FEIJAO belong to
    // MERCEARIA yet appear under KITS, and the pair of the DOCES kit is left out.
    for (const ComponenteEmKit& p : listarComponentesEmKits(db(), "KITS"))
        pares << entradaListaComponentes(p);
    EXPECT_EQ(pares, (QStringList{"1000000000011 ARROZ                          --> 0000000007773 "
                                  "CESTA                         ",
                                  "2000000000022 FEIJAO                         --> 0000000007773 "
                                  "CESTA                         "}));
    // CESTA gives two pairs and AMENDOIM KIT one. The product that does not exist adds none,
    // though its row is stored.
    EXPECT_EQ(listarComponentesEmKits(db(), "(todos)").size(), 3);
}

TEST_F(ComposicaoTest, ASaveOverACompositionAnotherMachineChangedStoresNothing) {
    const QList<LinhaComposicao> desta{{"1000000000011", 2}};
    struct Caso {
        const char* nome;
        // No value means the other machine saved nothing, while an empty list means it saved an
        // empty composition. The two must stay distinct, since the first lets this save through
        // and the second blocks it.
        std::optional<QList<LinhaComposicao>> daOutra; // stored by the other machine after the read
        bool gravada;
    };
    const Caso casos[] = {
        {"nothing changed", std::nullopt, true},
        {"another composition", QList<LinhaComposicao>{{"2000000000022", 4}}, false},
        {"the composition emptied", QList<LinhaComposicao>{}, false},
        // Nothing the other machine stored is lost.
        {"the very composition this one stores", desta, true},
    };
    // Four cases run through both routes, plain saving and reserving, as both take the earlier
    // reading and must refuse in the same situations. Each run starts from a reset store.
    for (const bool reserva : {false, true}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.nome) + (reserva ? ", reserving" : ", saving"));
            recomecar();
            // Under the unpadded code as well.
            const QList<LinhaComposicao> lida = composicaoGravada(db(), kKitComposicao);
            ASSERT_EQ(lida, (QList<LinhaComposicao>{{"300000000003", 1}}));
            if (caso.daOutra) {
                Database outra;
                ASSERT_TRUE(outra.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
                gravarComposicao(outra, kKitComposicao, *caso.daOutra);
            }
            // Taken after the other machine's save, so on a refusal the comparison below demands
            // that machine's rows, not the fixture's.
            const QStringList antes = composicao();
            const QList<double> arrozAntes = estoque("100000000001");
            if (reserva) {
                const ResultadoReserva r =
                    reservarComposicao(app(), kKitComposicao, lida, desta, 3);
                EXPECT_EQ(r.concluida, caso.gravada) << r.falha.toStdString();
                EXPECT_EQ(r.recarregar, !caso.gravada);
                // A conflict is not reported as a failure: the reservation is not completed and
                // recarregar is set, but the message stays empty.
                EXPECT_TRUE(r.falha.isEmpty());
            } else {
                const GravacaoComposicao g = gravarComposicao(db(), kKitComposicao, lida, desta);
                EXPECT_EQ(g.gravada, caso.gravada);
                EXPECT_EQ(g.composto, caso.gravada);
            }
            if (caso.gravada) {
                // A single row also covers the case where the other machine had already stored the
                // same line: it is replaced, not doubled.
                EXPECT_EQ(composicao(), QStringList{"000000000777|100000000001|2"});
                EXPECT_EQ(usaComposicao(), 1);
                continue;
            }
            EXPECT_EQ(composicao(), antes);
            EXPECT_EQ(estoque("100000000001"), arrozAntes);
            EXPECT_EQ(inteiro("SELECT count(*) FROM SAIDAS"), 0);
            EXPECT_TRUE(journal().isEmpty());
        }
    }
}

} // namespace
