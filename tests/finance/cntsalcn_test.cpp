/*
 * Opens the account balance listing from the finance menu and checks its order, its highlighted
 * row, its printout and its two ways of closing. The accounts are inserted before the window
 * opens, since the grid is filled from them on opening. Printing goes to a PDF whose text is read
 * back, which shows which rows were left out as well as which were printed. The count of stock
 * window showings tells the exit button from the window frame.
 */
#include "finance/cntsalcn.h"

#include "financeiro_fixture.h"
#include "support/linhas_teste.h"
#include "support/pdf_texto.h"

#include <QHeaderView>
#include <QPushButton>
#include <functional>

namespace kv::test {
namespace {

// The balance listing opened from the finance window's menu.
class CntsalcnJanela : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // The accounts go in out of order, with a missing balance and a code that is no number.
        // Balances are held at ten thousand to the unit, so -255000 shows as -25.50 and 1234567 is
        // rounded to 123.46.
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO) VALUES "
                       "('10', 'COFRE', -255000), ('3', 'BANCO', NULL), "
                       "('01', 'CAIXA', 1234567), ('X', 'SEM NUMERO', 10000)");
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("cntsalcn"));
        FinanceiroFixture::TearDown();
    }
    cntsalcn* abrir() {
        menuFinanceiro(QStringLiteral("Lista&gens|&Saldo de Contas"));
        return janela<cntsalcn>(QStringLiteral("cntsalcn"));
    }
    bool fechada() { return app().windows().loaded(QStringLiteral("cntsalcn")) == nullptr; }
};

TEST_F(CntsalcnJanela, SaldosEmOrdemNumericaDoCodigo) {
    cntsalcn* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listagem de Saldos"));
    // Codes are compared as numbers and shown with five digits, so 3 comes before 10, and X counts
    // as 0 and comes first. A null balance shows as 0.00.
    EXPECT_EQ(linhasDaGrade(*w->GRID1), QStringList({"00000|SEM NUMERO|1.00", "00001|CAIXA|123.46",
                                                     "00003|BANCO|0.00", "00010|COFRE|-25.50"}));
    EXPECT_EQ(w->GRID1->text(0, 3), QStringLiteral("Saldo R$"));
    EXPECT_FALSE(w->GRID1->isEditable());
    EXPECT_EQ(w->Command1->text(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(w->Command2->text(), QStringLiteral("&Sair"));
}

TEST_F(CntsalcnJanela, TituloOrdenaELinhaDoCursorAmarela) {
    cntsalcn* w = abrir();
    // Header sections count from 0, so section 2 is grid column 3. Sorting by value puts -25.50
    // first and 123.46 last.
    emit w->GRID1->horizontalHeader()->sectionClicked(2); // "Saldo R$", by value
    EXPECT_EQ(w->GRID1->text(1, 2), QStringLiteral("COFRE"));
    EXPECT_EQ(w->GRID1->text(4, 2), QStringLiteral("CAIXA"));
    emit w->GRID1->horizontalHeader()->sectionClicked(1); // "Descrição"
    EXPECT_EQ(w->GRID1->text(1, 2), QStringLiteral("BANCO"));

    // Row 1 is visited first so that the later check can show its colour being taken away.
    w->GRID1->setActiveCell(1, 1);
    w->GRID1->setActiveCell(3, 1);
    EXPECT_EQ(w->GRID1->backColor(3, 2), QColor(255, 255, 0));
    EXPECT_FALSE(w->GRID1->backColor(1, 2).isValid());
}

TEST_F(CntsalcnJanela, ImprimeDaLinhaEscolhidaAteOFim) {
    const struct {
        const char* caso;
        std::function<void(Grid&)> escolher;
        QStringList impressos;
        QStringList omitidos;
    } casos[] = {
        {"linha ativa",
         [](Grid& g) { g.setActiveCell(3, 1); },
         {"BANCO", "COFRE"},
         {"CAIXA", "SEM NUMERO"}},
        {"bloco",
         [](Grid& g) {
             // The block covers row 2 alone, yet printing runs from there to the last row, so a
             // selection sets only the starting point.
             g.selectBlock({2, 1, 2, 3});
         },
         {"CAIXA", "BANCO", "COFRE"},
         {"SEM NUMERO"}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cntsalcn* w = abrir();
        // Each case prints to a file of its own, so the text read back cannot come from the case
        // before.
        const QString pdf = store.programFolder() + QStringLiteral("/saldos%1.pdf").arg(++n);
        w->setDestinoImpressao(pdf);
        c.escolher(*w->GRID1);
        w->Command1->click();
        EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
        const QString texto = textoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("MERCADO DO TESTE"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Listagem de Saldos"))) << texto.toStdString();
        for (const QString& nome : c.impressos)
            EXPECT_TRUE(texto.contains(nome)) << nome.toStdString() << "\n" << texto.toStdString();
        for (const QString& nome : c.omitidos)
            EXPECT_FALSE(texto.contains(nome)) << nome.toStdString();
        app().windows().unload(QStringLiteral("cntsalcn"));
    }
}

TEST_F(CntsalcnJanela, SairMostraOEstoqueEAMolduraSoFecha) {
    const int estoque = estoqueMostrado;
    abrir()->Command2->click();
    EXPECT_TRUE(fechada());
    EXPECT_EQ(estoqueMostrado, estoque + 1);
    abrir()->close();
    EXPECT_TRUE(fechada());
    // The count has not moved since the exit button was used, so closing by the frame does not
    // bring up the stock window.
    EXPECT_EQ(estoqueMostrado, estoque + 1);
}

TEST_F(CntsalcnJanela, SemContasGradeVaziaSemMensagem) {
    mercado().exec("DELETE FROM CONTAS");
    cntsalcn* w = abrir();
    EXPECT_EQ(w->GRID1->maxRows(), 0);
    // Printing with no rows must end quietly; no output file has been set for it here.
    w->Command1->click();
    EXPECT_TRUE(dialogos().texts().isEmpty());
}

} // namespace
} // namespace kv::test
