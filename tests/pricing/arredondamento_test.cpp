/*
 * Checks the replacement of a price's cents by a rule, first in the pure function arredondar and
 * then in the reg_arre window that edits those rules. The function tests pass rule lists in memory
 * and need no database. The window tests drive the grid and its buttons, then compare the grid's
 * rows with the stored ones, which regras() reads through a connection of its own. Both sides are
 * written as cells joined by a bar, the stored ones with SEQUENCIA in front.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "pricing/arredondamento.h"
#include "pricing/janelas_precos.h"
#include "pricing/reg_arre.h"
#include "pricing/schema.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

Money dinheiroArredondamento(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

struct CasoArredondar {
    const char* preco;
    const char* esperado; // nullptr: no rule holds the cents
};

class ArredondarTest : public testing::TestWithParam<CasoArredondar> {};

// The one-digit "5" is there to match nothing. If it matched 05, being the later rule it would
// turn 2.05 into 2.00 instead of 2.09, and if it matched 50, 12.50 would get a result.
const ListaArredondamento kRegras = {{"47", "49"}, {"99", "90"}, {"05", "09"}, {"5", "00"}};

TEST_P(ArredondarTest, ReplacesTheCutCentsByTheirRule) {
    const CasoArredondar& c = GetParam();
    const std::optional<Money> r = arredondar(kRegras, dinheiroArredondamento(c.preco));
    if (!c.esperado) {
        // The message dereferences r only when the expectation fails, which is just when r holds a
        // value.
        EXPECT_FALSE(r.has_value()) << *r;
        return;
    }
    // Stops the case here, because the next line dereferences r.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, dinheiroArredondamento(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Precos, ArredondarTest,
    testing::Values(CasoArredondar{"12.47", "12.49"}, CasoArredondar{"12.4799", "12.49"},
                    CasoArredondar{"3.99", "3.90"}, CasoArredondar{"-1.47", "-1.49"},
                    CasoArredondar{"0.47", "0.49"}, CasoArredondar{"7", "7"},
                    CasoArredondar{"7.0001", "7.0001"}, CasoArredondar{"12.50", nullptr},
                    CasoArredondar{"12.5", nullptr}, CasoArredondar{"2.05", "2.09"},
                    CasoArredondar{"4.917", nullptr}));

TEST(Arredondar, TheLaterOfTwoRulesWinsAndOnlyTheFirstHundredApply) {
    ListaArredondamento regras = {{"47", "49"}, {"47", "45"}};
    EXPECT_EQ(arredondar(regras, dinheiroArredondamento("1.47")), dinheiroArredondamento("1.45"));
    // A hundred equal rules fill the limit. The 101st would turn 1.10 into 1.19 and the 102nd
    // would give 1.20 a result, so both outcomes below show that neither is applied.
    regras.assign(100, {"10", "11"});
    regras.push_back({"10", "19"});
    regras.push_back({"20", "29"});
    EXPECT_EQ(arredondar(regras, dinheiroArredondamento("1.10")), dinheiroArredondamento("1.11"));
    EXPECT_FALSE(arredondar(regras, dinheiroArredondamento("1.20")).has_value());
    // A rule whose new cents are not two digits is no rule.
    EXPECT_FALSE(arredondar({{"30", ""}}, dinheiroArredondamento("1.30")).has_value());
}

class RegArreTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before its members are used.
        if (HasFatalFailure()) return;
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("reg_arre")};
    }

    reg_arre* abrir() { return mostrar<reg_arre>(QStringLiteral("reg_arre")); }

    // Reads the table rather than the grid, so a change shown on screen but never written makes
    // the comparison fail.
    QStringList regras() {
        Database banco;
        QString erro;
        EXPECT_TRUE(abrirArredonda(banco, app().paths(), &erro)) << erro.toStdString();
        return test::linhasDaConsulta(
            banco, "SELECT SEQUENCIA, TEM, SERA FROM ARREDONDAMENTO ORDER BY SEQUENCIA");
    }
};

TEST_F(RegArreTest, MakesTheDatabaseWhenMissingAndKeepsAnExistingOne) {
    const QString arquivo = store.data(QString::fromLatin1(kArquivoArredonda));
    QFile::remove(arquivo);
    reg_arre* w = abrir();
    ASSERT_NE(w, nullptr);
    // With a server the rules are not kept in this local file, so its presence is checked only
    // without one.
    if (!app().mercado().onServer()) {
        EXPECT_TRUE(QFile::exists(arquivo));
    }
    EXPECT_EQ(w->vaSpread1->maxRows(), 0);
    EXPECT_EQ(w->vaSpread1->text(0, 1), "Sendo");
    EXPECT_EQ(w->vaSpread1->text(0, 2), "Mudar para");

    // The table is empty, so the new rule gets number 1. Closing and reopening the window then
    // shows that both cells were stored.
    w->incluir();
    EXPECT_TRUE(editar(w->vaSpread1, 1, 1, "91"));
    EXPECT_TRUE(editar(w->vaSpread1, 1, 2, "99"));
    w->close();
    reg_arre* outra = abrir();
    ASSERT_NE(outra, nullptr);
    EXPECT_EQ(test::linhasDaGrade(*outra->vaSpread1), QStringList{"91|99"});
    EXPECT_EQ(regras(), QStringList{"1|91|99"});
}

TEST_F(RegArreTest, AddsAfterTheHighestListsByCentsAndRefusesOneDigit) {
    {
        Database banco;
        ASSERT_TRUE(abrirArredonda(banco, app().paths(), nullptr));
        banco.exec("INSERT INTO ARREDONDAMENTO (SEQUENCIA, TEM, SERA) VALUES (7, '99', '90')");
        banco.exec("INSERT INTO ARREDONDAMENTO (SEQUENCIA, TEM, SERA) VALUES (3, '47', '49')");
    }
    reg_arre* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::linhasDaGrade(*w->vaSpread1), (QStringList{"47|49", "99|90"}));

    // One digit would never match a price's cents: refused, the cell put back, nothing stored.
    EXPECT_TRUE(editar(w->vaSpread1, 1, 1, "5"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Digite os centavos com dois algarismos, de 01 a 99."});
    EXPECT_EQ(w->vaSpread1->text(1, 1), "47");
    EXPECT_TRUE(editar(w->vaSpread1, 2, 2, "9"));
    EXPECT_EQ(w->vaSpread1->text(2, 2), "90");
    // 00 is refused although it has two digits: a price without cents is returned unchanged, so
    // such a rule would never be used.
    EXPECT_TRUE(editar(w->vaSpread1, 1, 1, "00"));
    EXPECT_EQ(w->vaSpread1->text(1, 1), "47");
    EXPECT_EQ(regras(), (QStringList{"3|47|49", "7|99|90"}));

    EXPECT_TRUE(editar(w->vaSpread1, 1, 2, "45"));
    w->incluir();
    // The new row is filled from right to left, and the rule is still stored whole. Its number is
    // 8, one above the highest, 7, and not the free 1 or 4.
    EXPECT_TRUE(editar(w->vaSpread1, 3, 2, "09"));
    EXPECT_TRUE(editar(w->vaSpread1, 3, 1, "05"));
    EXPECT_EQ(regras(), (QStringList{"3|47|45", "7|99|90", "8|05|09"}));

    // Excluir deletes the rule of the active row, here 99|90, stored as number 7. The new 05|09
    // stays last in the grid afterwards, where a list sorted by cents would put it first.
    w->vaSpread1->setActiveCell(2, 1);
    w->Excluir->click();
    EXPECT_EQ(test::linhasDaGrade(*w->vaSpread1), (QStringList{"47|45", "05|09"}));
    EXPECT_EQ(regras(), (QStringList{"3|47|45", "8|05|09"}));
}

TEST_F(RegArreTest, ALevelZeroOperatorOnlyLooks) {
    // Set before the window opens, which then shows its grid and button already locked.
    app().state.nivel_operador = 0;
    reg_arre* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->vaSpread1->isEditable());
    EXPECT_FALSE(w->Incluir->isEnabled());
    // Called directly, since a disabled button passes on no click; the method itself must refuse
    // to add a row.
    w->incluir();
    EXPECT_EQ(w->vaSpread1->maxRows(), 0);
}

// Another machine changes or deletes a rule after the window read it: the operator's change or
// deletion of it is refused with the one message, nothing written, and the rules read again.
TEST_F(RegArreTest, ARuleAnotherMachineChangedSinceTheReadIsNotOverwrittenNorDeleted) {
    struct Caso {
        const char* nome;
        const char* outra;  // the other machine's statement on rule 3 (47 -> 49)
        bool excluir;       // the operator deletes the rule instead of typing 45 over 49
        QStringList grade;  // the rows after the refusal
        QStringList regras; // stored after it
    };
    // The operator types only in the second column, yet the first case changes TEM and is refused
    // too: a change to either column since the read counts as a conflict. Where the rule was
    // deleted, its row leaves the grid and is not stored again.
    const Caso casos[] = {
        {"sendo alterado",
         "UPDATE ARREDONDAMENTO SET TEM = '48' WHERE SEQUENCIA = 3",
         false,
         {"48|49", "99|90"},
         {"3|48|49", "7|99|90"}},
        {"mudar para alterado",
         "UPDATE ARREDONDAMENTO SET SERA = '50' WHERE SEQUENCIA = 3",
         false,
         {"47|50", "99|90"},
         {"3|47|50", "7|99|90"}},
        {"excluída, ao digitar",
         "DELETE FROM ARREDONDAMENTO WHERE SEQUENCIA = 3",
         false,
         {"99|90"},
         {"7|99|90"}},
        {"alterada, ao excluir",
         "UPDATE ARREDONDAMENTO SET SERA = '50' WHERE SEQUENCIA = 3",
         true,
         {"47|50", "99|90"},
         {"3|47|50", "7|99|90"}},
        {"excluída, ao excluir",
         "DELETE FROM ARREDONDAMENTO WHERE SEQUENCIA = 3",
         true,
         {"99|90"},
         {"7|99|90"}},
    };
    // Stands for the other machine and stays open through all the cases, beside the window's own
    // access.
    Database outra;
    ASSERT_TRUE(abrirArredonda(outra, app().paths(), nullptr));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        outra.exec("DELETE FROM ARREDONDAMENTO");
        outra.exec("INSERT INTO ARREDONDAMENTO (SEQUENCIA, TEM, SERA) VALUES (3, '47', '49')");
        outra.exec("INSERT INTO ARREDONDAMENTO (SEQUENCIA, TEM, SERA) VALUES (7, '99', '90')");
        reg_arre* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        // Proves that the window has read 47|49 before the other machine's statement runs;
        // otherwise there would be no stale row to refuse.
        ASSERT_EQ(test::linhasDaGrade(*w->vaSpread1), (QStringList{"47|49", "99|90"}));
        // Drops earlier messages, so the comparison below finds exactly one, from this case's
        // refusal.
        store.dialogs().clear();
        outra.exec(QString::fromLatin1(c.outra));

        if (c.excluir) {
            w->vaSpread1->setActiveCell(1, 1);
            w->Excluir->click();
            // Lets events still queued after the click run before the grid is compared.
            QCoreApplication::processEvents();
        } else {
            test::digitarNaCelula(w->vaSpread1, 1, 2, QStringLiteral("45"));
        }
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(test::linhasDaGrade(*w->vaSpread1), c.grade);
        EXPECT_EQ(regras(), c.regras);
        // Unloads the window so that the next case opens it again and reads the two restored
        // rules.
        app().windows().unload(QStringLiteral("reg_arre"));
    }
}

} // namespace
