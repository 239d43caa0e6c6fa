/*
 * Drives the window where two teams count the stock, by key strokes and button clicks, and checks
 * what reaches the tables, the dialogs, the grids and the printer. The class below opens the
 * window from the menu and types counts into it; rows set up beforehand go through the base
 * fixture's look-up and store. Dialogs are scripted: answers are queued before the click that
 * asks, and the recorded texts pile up until cleared, so most steps start from an emptied list.
 * Three tests bring in a second machine on the same store, acting while a question of this window
 * is on screen.
 */
#include "platform/grid.h"
#include "stock/menu_estoque.h"
#include "stock/turmas.h"
#include "stock/turmas_fixture.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"
#include "support/relatorios_gravados.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

const QString kMenuTurmas = QStringLiteral("&Diversos|Lançar &Balanço|Por &Equipe");
// The tests with a second machine also compare each dialog with this text to pick the moment to
// act, so it has to match the window's wording exactly.
const QString kMudar = QStringLiteral(
    "ATENÇÃO, VOCE ESTÁ PRESTES A MUDAR AS QUANTIDADES DO ARQUIVO DE DADOS. ESTA OPERAÇÃO É "
    "MUITO SÉRIA. DEVO CONTINUAR COM A ALTERAÇÃO?");
// Second question of both the adjustment and the deletion, so on its own it does not tell which of
// the two is running.
const QString kCerteza = QStringLiteral("TEM MESMO CERTEZA?");
// Asked only when the check found differing counts; with teams that agree, the question about
// uncounted products comes third instead.
const QString kDiferentes = QStringLiteral(
    "ATENÇÃO, EXISTEM PRODUTOS COM AS QUANTIDADES DIFERENTES NAS EQUIPES DE CONTAGEM. ESTES "
    "PRODUTOS NÃO TERÃO SUAS QUANTIDADES ALTERADAS. DEVO CONTINUAR COM A ALTERAÇÃO?");
const QString kApagar = QStringLiteral(
    "ATENÇÃO, VOCE ESTÁ PRESTES A APAGAR TODA A CONTAGEM DO BALANÇO. CONFIRME COM O RESPONSÁVEL. "
    "DEVO CONTINUAR COM O APAGAMENTO?");

// The window opened from the stock window's menu and walked as the counters do.
class TurmasJanelaTest : public TurmasFixture {
protected:
    // The base set-up comes first, because the menu is built on its store. The raw pointer to the
    // recorder is taken before the move: from then on the app owns the recorder, and the tests
    // only read it.
    void SetUp() override {
        TurmasFixture::SetUp();
        menu.montar(store, processos);
        auto gravados = std::make_unique<RelatoriosGravados>();
        relatorios = gravados.get();
        app().usarRelatorios(std::move(gravados));
    }
    // Some tests end with the window still open, as after a refused adjustment, and others with it
    // already unloaded; both end here.
    void TearDown() override { menu.fechar({"turmas", "aguarde"}); }

    turmas* abrir() { return menu.abrir<turmas>(kMenuTurmas, "turmas"); }

    // Replaces what the field holds and confirms with Enter. Without the selection, typing 13 over
    // a shown 12 would add to the old digits. Focus is set only when it is elsewhere, so a field
    // the window has just moved to gets no second focus change.
    static void digitar(QLineEdit* campo, const QString& texto) {
        if (!campo->hasFocus()) campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // Goes back to the team field and types the number without Enter: a valid digit alone moves
    // the cursor on to the code.
    static void equipe(turmas* w, const QString& numero) {
        w->Command2->click();
        ASSERT_TRUE(w->Text1->hasFocus());
        QTest::keyClicks(w->Text1, numero);
    }
    // A product counted: code, Enter, quantity, Enter.
    static void contarNaJanela(turmas* w, const char* codigo, const QString& quantidade) {
        // The cursor reaches the quantity only if the code was accepted. The assertion ends just
        // this helper, not the calling test, so after a refused code no quantity is typed and the
        // test's own checks follow.
        digitar(w->Text2, digitado(codigo));
        ASSERT_TRUE(w->Text3->hasFocus());
        digitar(w->Text3, quantidade);
    }

    // Not owned; it points into the app's recorder and is set anew for each test.
    RelatoriosGravados* relatorios = nullptr;
    MenuEstoque menu;
};

// One long run in which each step builds on the rows left by the one before. It ends with rice at
// 12 and 12, beans at 10 and 10.0, beer counted by team 2 alone, and oil and the soft drink by
// nobody.
TEST_F(TurmasJanelaTest, TeamsCountCompareAndApply) {
    turmas* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Lançador do Balanço Especial");
    EXPECT_TRUE(w->Text1->hasFocus());
    EXPECT_EQ(w->Text1->styleSheet(), "background-color: yellow");

    // Only 1 or 2.
    QTest::keyClicks(w->Text1, "3");
    EXPECT_EQ(store.dialogs().texts(), QStringList{"ATENÇÃO, O NÚMERO DA TURMA DEVE SER 1 OU 2!"});
    EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
    // A refused digit sets no team, yet stays in the field under the cursor.
    EXPECT_FALSE(w->equipe());
    EXPECT_EQ(w->Text1->text(), "3");
    EXPECT_TRUE(w->Text1->hasFocus());
    store.dialogs().clear();

    // The field still holds the refused 3, so the button has to make way for the new digit.
    equipe(w, "1");
    EXPECT_EQ(w->equipe(), 1);
    EXPECT_TRUE(w->Text2->hasFocus());
    EXPECT_EQ(w->Text1->styleSheet(), "");

    // 12 against team 2's "0".
    digitar(w->Text2, digitado(kArroz));
    EXPECT_EQ(w->Label2->text(), "ARROZ");
    EXPECT_TRUE(w->Text3->hasFocus());
    EXPECT_EQ(w->Text3->styleSheet(), "background-color: yellow");
    // Enter on an empty quantity stores nothing; the store stays due.
    QTest::keyClick(w->Text3, Qt::Key_Return);
    EXPECT_TRUE(turmasDe(kArroz).isEmpty());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    digitar(w->Text3, "12");
    // One store by team 1 writes two rows: its own count and a "0" that holds team 2's place until
    // that team counts.
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|12", "2|0"}));
    for (QLineEdit* t : {w->Text2, w->Text3})
        EXPECT_TRUE(t->text().isEmpty());
    EXPECT_TRUE(w->Label2->text().isEmpty());
    EXPECT_TRUE(w->Text2->hasFocus());

    // A code without its own check digit is refused, nothing stored.
    digitar(w->Text2, "1230");
    // The rice is 123 and its digit is 6: 1×3 + 2×1 + 3×3 = 14, and 6 more make 20. The 0 typed
    // here therefore fails before any product is looked for.
    EXPECT_EQ(store.dialogs().texts(), QStringList{"CÓDIGO INCORRETO!"});
    EXPECT_EQ(w->estado(), EstadoTurma::Recusado);
    EXPECT_TRUE(w->Text2->text().isEmpty());
    EXPECT_TRUE(w->Text2->hasFocus());
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|12", "2|0"}));
    store.dialogs().clear();

    // An unknown code is refused and the field emptied.
    digitar(w->Text2, "5555");
    // 5555 does pass the check digit: 5×3 + 5×1 + 5×3 = 35, and 5 more make 40. Only the look-up
    // in the catalogue can refuse it.
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kProdutoNaoConsta)});
    EXPECT_EQ(w->estado(), EstadoTurma::Recusado);
    EXPECT_TRUE(w->Text2->text().isEmpty());
    EXPECT_TRUE(w->Text2->hasFocus());
    store.dialogs().clear();

    // The check sorts the five products into three grids: equal counts, differing counts, and not
    // counted by anyone.
    w->Command3->click();
    // Team 2 has not counted it: nothing in its column.
    EXPECT_EQ(linhasDaGrade(*w->grid2), QStringList{"0000000001236|ARROZ|12||7"});
    EXPECT_EQ(w->grid1->maxRows(), 0);
    // The rice is in the grid of differences, which leaves the other four products here.
    EXPECT_EQ(w->grid3->maxRows(), 4);

    // Team 2: its "0" is replaced without a warning.
    equipe(w, "2");
    contarNaJanela(w, kArroz, "12");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|12", "2|12"}));

    // Team 1 again: the warning with the old count, which the new one replaces.
    equipe(w, "1");
    digitar(w->Text2, digitado(kArroz));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kJaLancada)});
    EXPECT_EQ(w->Text3->text(), "12");
    EXPECT_TRUE(w->Text3->hasFocus());
    // The look-up found a real count, so the window is editing it, and the next store replaces it
    // instead of adding a row.
    EXPECT_EQ(w->estado(), EstadoTurma::Edicao);
    store.dialogs().clear();
    digitar(w->Text3, "13");
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|13", "2|12"}));
    // Looked up once more to put 12 back, so that the teams agree on the rice for the adjustment
    // below. The warning comes again and is dropped unchecked.
    digitar(w->Text2, digitado(kArroz));
    store.dialogs().clear();
    digitar(w->Text3, "12");
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|12", "2|12"}));

    // Letters are refused: the cursor stays on the quantity.
    contarNaJanela(w, kFeijao, "dez");
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Quantidade: \"dez\" não é um número."});
    // A refused quantity leaves no placeholder for the other team either.
    EXPECT_TRUE(turmasDe(kFeijao).isEmpty());
    EXPECT_TRUE(w->Text3->hasFocus());
    EXPECT_EQ(w->Text3->text(), "dez");
    store.dialogs().clear();
    // The product is still the one looked up, so typing the quantity again is enough.
    digitar(w->Text3, "10");
    equipe(w, "2");
    contarNaJanela(w, kFeijao, "10.0");
    // The quantity is kept as written, 10.0 and not 10; the check further down compares the
    // numbers.
    EXPECT_EQ(turmasDe(kFeijao), (QStringList{"1|10", "2|10.0"}));
    // Team 2 finds no beer: its 0 is not team 1's placeholder.
    contarNaJanela(w, kCerveja, "0");
    // The two rows read alike here, but the grid below shows team 1's column blank and team 2's as
    // 0.
    EXPECT_EQ(turmasDe(kCerveja), (QStringList{"1|0", "2|0"}));

    // "No" at the different-counts question changes nothing.
    const QStringList antes = estoques();
    // Answers are used up in the order queued, one per question. The "No" falls on the third, so
    // the question about uncounted products is never reached.
    store.dialogs()
        .answer(Dialogs::Answer::Yes)
        .answer(Dialogs::Answer::Yes)
        .answer(Dialogs::Answer::No);
    w->Command7->click();
    EXPECT_EQ(store.dialogs().texts(), (QStringList{kMudar, kCerteza, kDiferentes}));
    for (const Dialogs::Message& m : store.dialogs().messages) {
        EXPECT_EQ(m.title, "Pellaro Sistemas");
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        // With "No" as the default, a stray Enter leaves the stock as it is.
        EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    }
    // 10 and 10.0 are one count.
    EXPECT_EQ(linhasDaGrade(*w->grid1), (QStringList{"0000000001236|ARROZ|0.00|0.00|7|12",
                                                     "7891000000014|FEIJAO|0.00|0.00|10|10"}));
    EXPECT_EQ(linhasDaGrade(*w->grid2), QStringList{"7892000000011|CERVEJA||0|24"});
    EXPECT_EQ(linhasDaGrade(*w->grid3),
              (QStringList{"7891000000020|OLEO", "7892000000020|REFRIGERANTE"}));
    EXPECT_EQ(estoques(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(w->isVisible());

    // All the way: how many products leave the catalogue is asked too.
    store.dialogs().clear();
    // One "Yes" for each question: change, certainty, differing counts, uncounted products.
    for (int i = 0; i < 4; ++i)
        store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command7->click();
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{kMudar, kCerteza, kDiferentes,
                           "ATENÇÃO, 2 PRODUTOS NÃO FORAM CONTADOS E SERÃO DESATIVADOS (RETIRADOS "
                           "DO CADASTRO). DEVO CONTINUAR?"}));
    // The beer counted by one team keeps its stock.
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|12|3|9", "789100000001|10|6|4", "789200000001|24|12|12"}));
    // One line per adjusted product, the beans included, although their count of 10 equals the
    // stock they already had.
    EXPECT_EQ(nfiscal().size(), 2);
    // Adjusted products come first, each with its pair of lines, then the deactivated ones. Codes
    // here carry no check digit, unlike those in the grids.
    EXPECT_EQ(auditoria(), (QStringList{"Ajustou as quantidades do balanço de 000000000123",
                                        "Entrada do balanço na entrada de 000000000123",
                                        "Ajustou as quantidades do balanço de 789100000001",
                                        "Entrada do balanço na entrada de 789100000001",
                                        "789100000002 Desativado por BALANÇO",
                                        "789200000002 Desativado por BALANÇO"}));
    EXPECT_EQ(inativos().size(), 2);
    // A completed adjustment unloads the window; the declined one above left it visible.
    EXPECT_EQ(app().windows().loaded("turmas"), nullptr);
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

TEST_F(TurmasJanelaTest, ACountIsReadAsTypedOrRefusedWithItsReason) {
    turmas* w = abrir();
    ASSERT_TRUE(w);
    // With a comma present, the comma is the decimal mark and the dot before it is dropped:
    // 1.234,5 becomes 1234.5. In 10.0 there is no comma, so the dot stays as the decimal mark.
    struct Caso {
        const char* digitado;
        const char* gravado; // as both teams' rows keep it; none: refused, nothing stored
    } casos[] = {
        {"1,5", "1.5"},   {"1.234,5", "1234.5"}, {"10.0", "10.0"},
        {"-3", nullptr},  {"1e20", nullptr},     {"100000000000000000000", nullptr},
        {"1 5", nullptr}, {"abc", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Without this, the counts of the previous case would bring up the warning about an
        // earlier count and show in the comparison at the end.
        db().exec("DELETE FROM TURMAS");
        // Both teams type the same count.
        for (const char* time : {"1", "2"}) {
            store.dialogs().clear();
            equipe(w, time);
            contarNaJanela(w, kArroz, c.digitado);
            if (c.gravado) {
                // Holds for team 2 as well: it finds only the placeholder left by team 1's store,
                // which raises no warning.
                EXPECT_TRUE(store.dialogs().messages.isEmpty())
                    << store.dialogs().texts().join(';').toStdString();
                // Goes on to the other team, not to the next case.
                continue;
            }
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            // Only the start is compared, because the reason that follows depends on the input.
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(
                QStringLiteral("Quantidade: \"%1\" ").arg(c.digitado)))
                << store.dialogs().messages[0].text.toStdString();
            EXPECT_TRUE(w->Text3->hasFocus());
            EXPECT_EQ(w->Text3->text(), c.digitado);
            w->Text3->clear();
        }
        // Stays empty for a refused input, so a lone placeholder row would fail the comparison
        // too.
        QStringList esperadas;
        if (c.gravado)
            esperadas << QStringLiteral("1|%1").arg(c.gravado)
                      << QStringLiteral("2|%1").arg(c.gravado);
        EXPECT_EQ(turmasDe(kArroz), esperadas);
    }
}

TEST_F(TurmasJanelaTest, DeletingTheCountAsksTwice) {
    ASSERT_TRUE(lancar(1, kArroz, "5"));
    struct Caso {
        // The number of answers is also the number of questions expected: a single "No" must end
        // the exchange after the first.
        std::vector<Dialogs::Answer> respostas;
        bool apagado;
    } casos[] = {
        {{Dialogs::Answer::No}, false},
        {{Dialogs::Answer::Yes, Dialogs::Answer::No}, false},
        {{Dialogs::Answer::Yes, Dialogs::Answer::Yes}, true},
    };
    // The case that deletes has to come last, since the count is stored just once, before the
    // loop.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respostas.size());
        store.dialogs().clear();
        // After a declined round the window is still loaded, so this asks the menu for a window
        // that is already open.
        turmas* w = abrir();
        ASSERT_TRUE(w);
        for (Dialogs::Answer a : c.respostas)
            store.dialogs().answer(a);
        w->Command8->click();
        QStringList perguntas{kApagar, kCerteza};
        EXPECT_EQ(store.dialogs().texts(), perguntas.mid(0, qsizetype(c.respostas.size())));
        EXPECT_EQ(todasTurmas().isEmpty(), c.apagado);
        EXPECT_EQ(app().windows().loaded("turmas") == nullptr, c.apagado);
    }
    // One line for all three rounds: the declined ones leave no trace in the audit.
    EXPECT_EQ(auditoria(), QStringList{"Apagou as quantidades do balanço"});
}

TEST_F(TurmasJanelaTest, BlankFormGoesToThePrinter) {
    // The description is printed only up to the "@", so the form must show ARROZ without 5KG.
    db().exec("UPDATE PRODUTOS SET DESCRICAO = 'ARROZ@5KG', UNIDADE = 'PCT' WHERE COD_PRODUTO = ?",
              {QString(kArroz)});
    turmas* w = abrir();
    ASSERT_TRUE(w);
    w->Command9->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    const RelatoriosGravados::Emitido& e = relatorios->emitidos[0];
    EXPECT_EQ(e.relatorio.nome, "BALVAZIO.rpt");
    EXPECT_EQ(e.destino, DestinoRelatorio::Impressora);
    // The column titles, then one line per product by description.
    ASSERT_EQ(e.relatorio.celulas.size(), 6u);
    EXPECT_EQ(RelatoriosGravados::textos(e.relatorio.celulas[0]),
              (QStringList{"Código", "Descrição", "Un.", "Estoque", "Contagem"}));
    EXPECT_EQ(RelatoriosGravados::textos(e.relatorio.celulas[1]),
              (QStringList{"000000000123-0", "ARROZ", "PCT", "7"}));
    // Empty cells yield no text: the beer has no unit and its count box is blank, so three texts
    // stand against five titles.
    EXPECT_EQ(RelatoriosGravados::textos(e.relatorio.celulas[2]),
              (QStringList{"789200000001-0", "CERVEJA", "24"}));
    // The box to write the count in.
    EXPECT_TRUE(e.relatorio.celulas[1].campos.back().moldura);
    // The progress window went away.
    QWidget* aguarde = app().windows().loaded("aguarde");
    // The window may be unloaded or merely hidden; either will do.
    EXPECT_TRUE(!aguarde || !aguarde->isVisible());

    // On paper.
    const QString pdf = store.data("BALVAZIO.pdf");
    QString erro;
    ASSERT_TRUE(gravarRelatorioPdf(e.relatorio, pdf, &erro)) << erro.toStdString();
    const QString texto = textoDoPdf(pdf);
    for (const char* esperado : {"Contagem", "000000000123-0", "ARROZ", "REFRIGERANTE"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_F(TurmasJanelaTest, EachGridPrintsWithItsTitle) {
    // Rice agrees at 5 and 5, beans have only team 1's count, and the other three products have
    // none, so each grid has something to print.
    ASSERT_TRUE(lancar(1, kArroz, "5"));
    ASSERT_TRUE(lancar(2, kArroz, "5"));
    ASSERT_TRUE(lancar(1, kFeijao, "5"));
    turmas* w = abrir();
    ASSERT_TRUE(w);
    w->Command3->click();
    struct Caso {
        QPushButton* botao;
        const char* titulo;
        const char* linha;
    } casos[] = {
        {w->Command4, "Produtos contados com igual quantidade", "ARROZ"},
        {w->Command5, "Produtos com quantidades diferentes", "FEIJAO"},
        {w->Command6, "Produtos em falta", "REFRIGERANTE"},
    };
    // The row holding the cursor is yellow; the row left is not.
    ASSERT_EQ(w->grid3->maxRows(), 3);
    // The cursor goes to column 1 and the colour is read in column 2, which shows that the whole
    // row is painted.
    w->grid3->setActiveCell(1, 1);
    EXPECT_EQ(w->grid3->backColor(1, 2), QColor(255, 255, 0));
    w->grid3->setActiveCell(2, 1);
    EXPECT_EQ(w->grid3->backColor(2, 2), QColor(255, 255, 0));
    EXPECT_NE(w->grid3->backColor(1, 2), QColor(255, 255, 0));

    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        // A new file for each grid, so the text of one print cannot pass for that of another.
        const QString pdf = store.data(QString("grade%1.pdf").arg(++n));
        w->setDestinoImpressao(pdf);
        c.botao->click();
        const QString texto = textoDoPdf(pdf);
        for (const char* esperado : {"MERCADO DO TESTE", c.titulo, c.linha})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << texto.toStdString();
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// A product both teams agreed on at the check and that another machine counted again before
// the adjustment was written: its stock is left alone and it is named; the others are adjusted.
TEST_F(TurmasJanelaTest, AProductCountedAgainElsewhereAfterTheCheckIsNotAdjusted) {
    for (int e : {1, 2}) {
        ASSERT_TRUE(lancar(e, kArroz, "12"));
        ASSERT_TRUE(lancar(e, kFeijao, "11"));
    }
    turmas* w = abrir();
    ASSERT_TRUE(w);
    w->Command3->click();
    ASSERT_EQ(linhasDaGrade(*w->grid1), (QStringList{"0000000001236|ARROZ|0.00|0.00|7|12",
                                                     "7891000000014|FEIJAO|0.00|0.00|10|11"}));
    // "Ajustar" checks again, then asks: while the first question is on screen, team 1 counts
    // the rice again on the other machine.
    OutraMaquina outra(store);
    // Runs when a dialog is shown, which places the other machine's store after this window's
    // check and before its writing.
    store.dialogs().aoMostrar = [&](const Dialogs::Message& m) {
        // The hook runs for the later dialogs too; without this test the rice would be counted
        // again at each of them.
        if (m.text != kMudar) return;
        // The other machine looks the rice up first, so its store carries the 12 it saw and may
        // replace it with 13.
        const ConsultaTurma vista = consultarTurma(outra.app.mercado(), 1, digitado(kArroz));
        EXPECT_TRUE(gravarTurma(outra.app, {1, digitado(kArroz), "13", vista.quantidade}));
    };
    store.dialogs().clear();
    // The teams agree on everything they counted, so the three questions are change, certainty and
    // uncounted products. The notice about the rice comes fourth, at index 3.
    for (int i = 0; i < 3; ++i)
        store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command7->click();
    // The hook refers to locals of this test, while the store belongs to the fixture and outlives
    // them.
    store.dialogs().aoMostrar = nullptr;
    EXPECT_EQ(store.dialogs().texts().value(3),
              "Estes produtos foram contados de novo depois da conferência e não foram "
              "ajustados: 000000000123");
    // Rice keeps its 7. Beans go from 10 to 11: the second figure stays at 6 and the third rises
    // from 4 to 5.
    EXPECT_EQ(estoques(), (QStringList{"000000000123|7|3|4", "789100000001|11|6|5"}));
    EXPECT_EQ(auditoria().mid(0, 2),
              (QStringList{"Ajustou as quantidades do balanço de 789100000001",
                           "Entrada do balanço na entrada de 789100000001"}));
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|13", "2|12"}));
}

// Both machines checked the same count; while this one's first question is on screen the
// other applies it. This one's adjustment is refused with nothing written again: one NFISCAL
// line and one pair of audit lines per product, the window left open.
TEST_F(TurmasJanelaTest, ACountAnotherMachineAppliedMeanwhileIsNotAppliedAgain) {
    for (int e : {1, 2}) {
        ASSERT_TRUE(lancar(e, kArroz, "12"));
        ASSERT_TRUE(lancar(e, kFeijao, "11"));
    }
    turmas* w = abrir();
    ASSERT_TRUE(w);
    w->Command3->click();
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    // Joins all that an adjustment writes, so a single comparison shows whether anything was
    // written a second time.
    const auto tudo = [this] { return nfiscal() + auditoria() + estoques() + inativos(); };
    QStringList aplicado;
    store.dialogs().aoMostrar = [&](const Dialogs::Message& m) {
        if (m.text != kMudar) return;
        // Does what the window would do: a check of its own, then equal counts passed with their
        // quantity and uncounted products by code alone. Differing counts are not passed on.
        const ConferenciaTurmas c = conferirTurmas(outra.app.mercado());
        AplicacaoTurmas a;
        for (const LinhaIgual& l : c.iguais)
            a.iguais.push_back({l.codigo, l.quantidade});
        for (const LinhaFalta& l : c.faltas)
            a.faltas << l.codigo;
        EXPECT_TRUE(aplicarTurmas(outra.app, a));
        // Taken right after the other machine's adjustment, before this window goes on.
        aplicado = tudo();
    };
    store.dialogs().clear();
    for (int i = 0; i < 3; ++i)
        store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command7->click();
    store.dialogs().aoMostrar = nullptr;
    // This window checked before the other one wrote, so it still asks about uncounted products,
    // and the refusal comes fourth.
    EXPECT_EQ(store.dialogs().texts().value(3), QString::fromUtf8(kTurmasJaAplicadas));
    EXPECT_EQ(estoques(), (QStringList{"000000000123|12|3|9", "789100000001|11|6|5"}));
    EXPECT_EQ(tudo(), aplicado);
    EXPECT_TRUE(w->isVisible());

    // Asked again on this machine (nothing is left uncounted now): refused the same way.
    store.dialogs().clear();
    // Two answers are enough: the new check no longer finds the products the other machine
    // deactivated, so the refusal moves up to index 2.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command7->click();
    EXPECT_EQ(store.dialogs().texts().value(2), QString::fromUtf8(kTurmasJaAplicadas));
    EXPECT_EQ(tudo(), aplicado);
}

// While this machine asks the second question, another one deletes the count: this deletion
// finds nothing and says so; the deletion is audited once.
TEST_F(TurmasJanelaTest, ACountAnotherMachineDeletedMeanwhileIsNotReportedDeletedAgain) {
    ASSERT_TRUE(lancar(1, kArroz, "5"));
    turmas* w = abrir();
    ASSERT_TRUE(w);
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    store.dialogs().aoMostrar = [&](const Dialogs::Message& m) {
        // The second question is the last stop before the deletion, so the other machine's falls
        // just ahead of this one's.
        if (m.text == kCerteza) {
            EXPECT_TRUE(apagarTurmas(outra.app));
        }
    };
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command8->click();
    store.dialogs().aoMostrar = nullptr;
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{kApagar, kCerteza, QString::fromUtf8(kTurmasJaApagadas)}));
    // The single line comes from the other machine.
    EXPECT_EQ(auditoria(), QStringList{"Apagou as quantidades do balanço"});
    // A deletion that found nothing leaves the window open, while a successful one unloads it.
    EXPECT_NE(app().windows().loaded("turmas"), nullptr);
}

// Here the keys go to whatever holds the focus, as at a real keyboard, so a wrong jump of the
// cursor shows up; the class's typing helper aims at a given field instead.
TEST_F(TurmasJanelaTest, EnterAfterTheTeamAsTheHelpSaysStillLooksTheProductUp) {
    turmas* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    ASSERT_EQ(foco(), w->Text1);
    // "1", Enter, the code, Enter, the quantity, Enter.
    teclar(QStringLiteral("1"));
    // The digit has already moved the cursor to the code, so this Enter lands on an empty code
    // field. It must neither raise a message nor move the cursor away.
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), w->Text2);
    teclar(digitado(kArroz));
    tecla(Qt::Key_Return);
    EXPECT_EQ(w->Label2->text(), "ARROZ");
    ASSERT_EQ(foco(), w->Text3);
    teclar(QStringLiteral("12"));
    tecla(Qt::Key_Return);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    // The placeholder row of team 2 carries the description too, not just the "0".
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT NUMERODATURMA, DESCRICAO, QUANTIDADE FROM TURMAS "
                                     "ORDER BY NUMERODATURMA"),
              (QStringList{"1|ARROZ|12", "2|ARROZ|0"}));
    EXPECT_EQ(foco(), w->Text2);
}

} // namespace
