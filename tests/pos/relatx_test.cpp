#include "platform/files.h"
#include "platform/grid.h"
#include "pos/RELATX.h"
#include "pos/relatorio_x.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/startup.h"

#include "pos/janelas_pos.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/arquivos_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace kv::test {
namespace {

// The X report files beside this file.
QString fixtureRelatx(const QString& nome) {
    return arquivoDeTeste(QStringLiteral("pos/relatx/") + nome);
}

// Grid rows count from 1, so the loop includes maxRows(), and an empty grid gives an empty list.
// Blank rows are kept, which lets the result be compared with linhasRelatorioX row for row.
QStringList linhasGrade(const Grid& g) {
    QStringList l;
    for (int r = 1; r <= g.maxRows(); ++r)
        l << g.text(r, 1);
    return l;
}

// The path and the blank row are expected even for a missing file, so nao_existe.RLX gives two
// rows rather than an empty list. marcado.RLX gives 2 + 6 = 8 rows, the count the window tests
// wait for.
TEST(RelatorioX, BothLayoutsBecomeTheGridsRows) {
    struct Caso {
        const char* arquivo;
        QStringList linhas; // after the path and the blank row
    } casos[] = {
        // Only up to the first ">" is cut; "<c>" (trimmed) and "</corte_total>" hold no text.
        {"marcado.RLX",
         {"MERCADO DO TESTE</n>", "LEITURA X</ce>", "CAIXA 001   OPERADOR: MARIA</n>",
          "DINHEIRO                       1502.30</n>",
          "CARTÃO DÉBITO                   980.10</n>", "SEM TAG"}},
        {"brancos.RLX", {"   LEITURA X", "   CAIXA 002", "VENDA LÍQUIDA   3228.40</n>", "   FIM"}},
        // Empty runs between two LFs stay as blank lines; the text after the last LF is a row.
        {"lf.RLX",
         {"LEITURA X", "CAIXA 003", "", "TOTAIS POR FORMA DE PAGAMENTO", "CRÉDITO   646.00",
          "FIM DA LEITURA"}},
        // The first line up to its CR holds no LF.
        {"crlf.RLX", {}},
        {"nao_existe.RLX", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString caminho = fixtureRelatx(QString::fromLatin1(c.arquivo));
        EXPECT_EQ(linhasRelatorioX(caminho), QStringList({caminho, QString()}) + c.linhas);
    }
}

// The viewer as the operator reaches it from the stock window's menu, with line 84 of the setup
// file as given.
class RelatxTeste : public LojaJanelas {
protected:
    // The default "S" lets TEST_F build the fixture, which it does without arguments. Another
    // value needs a derived class that passes it here, as RelatxSemLinha84 does with "N".
    explicit RelatxTeste(const char* linha84 = "S") : linha84_(QString::fromLatin1(linha84)) {}

    void SetUp() override {
        LojaJanelas::SetUp();
        // Start-up reads the setup file before the stock window loads.
        QStringList setup(84, QStringLiteral("N"));
        setup[83] = linha84_;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a
        // half-written setup file.
        ASSERT_TRUE(writeTextFile(store.data(QStringLiteral("SETUP1.CFG")), setup));
        app().state.setup_linha84 = linha84(store.data(QStringLiteral("SETUP1.CFG")));
        registrarJanelasPos(app(), processos);
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"RELATX"}); }

    RELATX* janela() { return menu.abrir<RELATX>(QString::fromUtf8(kRelatx), "RELATX"); }

    // Looks at the first Estoque among the top-level windows. When there is none it also records a
    // failure, since false alone would let TheMenuHidesTheViewer pass.
    static bool entradaVisivel() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<Estoque*>(w))
                return e->acao(QString::fromUtf8(kRelatx))->isVisible();
        ADD_FAILURE() << "no stock window";
        return false;
    }

    static constexpr char kRelatx[] = "&Relatórios|Relatórios &X";
    MenuEstoque menu;

private:
    QString linha84_;
};

class RelatxSemLinha84 : public RelatxTeste {
protected:
    RelatxSemLinha84() : RelatxTeste("N") {}
};

TEST_F(RelatxSemLinha84, TheMenuHidesTheViewer) {
    EXPECT_FALSE(entradaVisivel());
}

TEST_F(RelatxTeste, ShowsAReportAndPrintsTheSelectedLines) {
    EXPECT_TRUE(entradaVisivel());
    RELATX* w = janela();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Relatórios X");
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->grid1->maxCols(), 1);

    // Cancelling the file dialog leaves the grid as it was.
    w->Command1[0]->click();
    EXPECT_EQ(w->grid1->maxRows(), 0);

    const QString arquivo = fixtureRelatx(QStringLiteral("marcado.RLX"));
    store.dialogs().file(arquivo);
    w->Command1[0]->click();
    // Row 1 is the path, row 2 is blank and rows 3 to 8 are the report: 4 is "LEITURA X", 5 the
    // cashier, 6 "DINHEIRO", 7 the debit card and 8 "SEM TAG". The selections below use these
    // numbers.
    ASSERT_EQ(w->grid1->maxRows(), 8);
    EXPECT_EQ(linhasGrade(*w->grid1), linhasRelatorioX(arquivo));

    // Without a selection nothing prints.
    const QString semSelecao = store.programFolder() + QStringLiteral("/x0.pdf");
    w->setDestinoImpressao(semSelecao);
    w->grid1->clearSelection();
    w->Command1[1]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFile::exists(semSelecao));
    // Drops the warning just checked, so that the isEmpty() checks below see only what printing
    // adds.
    store.dialogs().clear();

    struct Caso {
        bool tudo;
        QStringList dentro, fora;
    } casos[] = {
        {false, {"LEITURA X", "CAIXA 001"}, {"DINHEIRO", "SEM TAG"}},
        {true, {"LEITURA X", "DINHEIRO", "SEM TAG", "marcado.RLX"}, {}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        // The block is rows 4 to 5 of column 1, which leaves "DINHEIRO" in row 6 and "SEM TAG" in
        // row 8 off the paper.
        if (c.tudo)
            w->grid1->selectAll();
        else
            w->grid1->selectBlock({4, 1, 5, 1});
        const QString pdf = store.programFolder() + QStringLiteral("/x%1.pdf").arg(++n);
        w->setDestinoImpressao(pdf);
        w->Command1[1]->click();
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join(';').toStdString();
        // simplified() folds runs of spaces and line breaks into one space, so the layout of the
        // PDF doesn't matter to contains(). "MERCADO DO TESTE" is expected in both cases, though
        // the block leaves out row 3, which holds the same words.
        const QString texto = textoDoPdf(pdf).simplified();
        for (const QString& esperado : QStringList{"MERCADO DO TESTE", "Relatórios X"} + c.dentro)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
        for (const QString& ausente : c.fora)
            EXPECT_FALSE(texto.contains(ausente)) << ausente.toStdString();
    }

    // Another file replaces the rows; a CR LF file shows only its name.
    store.dialogs().file(fixtureRelatx(QStringLiteral("crlf.RLX")));
    w->Command1[0]->click();
    EXPECT_EQ(linhasGrade(*w->grid1), (QStringList{fixtureRelatx(QStringLiteral("crlf.RLX")), ""}));

    w->Command1[2]->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // Deletions posted with deleteLater() wait for the event loop, which isn't running here, so
    // they are carried out by hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("RELATX"), nullptr);
}

// Lines picked apart with Ctrl+click, together with Shift+click, or both, print exactly those
// lines, not the ones between them.
TEST_F(RelatxTeste, PrintsEveryLinePickedWithCtrlAndShift) {
    RELATX* w = janela();
    ASSERT_TRUE(w);
    abrirJanela(w);
    store.dialogs().file(fixtureRelatx(QStringLiteral("marcado.RLX")));
    clicar(w, "&Escolher arquivo");
    ASSERT_EQ(w->grid1->maxRows(), 8);
    struct Clique {
        int linha;
        Qt::KeyboardModifiers teclas;
    };
    // The rows are those of marcado.RLX. In the last case rows 4 to 7 are picked and row 6 is
    // taken out again, so 4, 5 and 7 print and "1502.30" doesn't.
    const struct Caso {
        const char* nome;
        std::vector<Clique> cliques;
        QStringList dentro, fora;
    } casos[] = {
        {"Ctrl",
         {{4, Qt::NoModifier}, {7, Qt::ControlModifier}},
         {"LEITURA X", "980.10"},
         {"OPERADOR: MARIA", "1502.30", "SEM TAG"}},
        {"Shift",
         {{5, Qt::NoModifier}, {7, Qt::ShiftModifier}},
         {"OPERADOR: MARIA", "1502.30", "980.10"},
         {"LEITURA X", "SEM TAG"}},
        {"Shift e Ctrl",
         {{4, Qt::NoModifier}, {5, Qt::ShiftModifier}, {8, Qt::ControlModifier}},
         {"LEITURA X", "OPERADOR: MARIA", "SEM TAG"},
         {"1502.30", "980.10"}},
        {"Ctrl tira uma linha do bloco",
         {{4, Qt::NoModifier}, {7, Qt::ShiftModifier}, {6, Qt::ControlModifier}},
         {"LEITURA X", "OPERADOR: MARIA", "980.10"},
         {"1502.30", "SEM TAG"}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        // The cases share one window, and each starts with a plain click that has to drop the rows
        // left by the case before. Row 4, picked in the "Ctrl" case, must be gone in the "Shift"
        // case.
        for (const Clique& k : c.cliques)
            clicarCelula(w->grid1, k.linha, 1, k.teclas);
        const QString pdf = store.programFolder() + QStringLiteral("/soltas%1.pdf").arg(++n);
        w->setDestinoImpressao(pdf);
        clicar(w, "&Imprimir");
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join(';').toStdString();
        const QString texto = textoDoPdf(pdf).simplified();
        for (const QString& esperado : c.dentro)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n"
                                                  << texto.toStdString();
        for (const QString& ausente : c.fora)
            EXPECT_FALSE(texto.contains(ausente)) << ausente.toStdString() << "\n"
                                                  << texto.toStdString();
    }
}

} // namespace
} // namespace kv::test
