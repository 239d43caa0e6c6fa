/*
 * Checks the window that lists, deletes, prints and exports the products customers asked for, by
 * filling its fields, clicking its buttons and reading back the grid, the recorded dialogs and the
 * notes file. The fixture writes a fixed table of notes to reclamacao.mdb and keeps the INDICE
 * given to each, so that expected rows can be built from positions in that table. A search has to
 * fill the grid before a row can be deleted, printed or exported, and the answer to a question is
 * set before the click that asks it. The last test leaves the window aside and checks the
 * generator of demonstration notes.
 */
#include "common/conflito.h"
#include "gerador/reclamacoes.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/trava_arquivo.h"
#include "platform/xlsx_reader.h"
#include "pricing/Form_ProdSugeridos.h"
#include "pricing/janelas_precos.h"
#include "pricing/reclamacao.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCalendarWidget>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kNomeProdSugeridos = QStringLiteral("Form_ProdSugeridos");

// A note as it is handed to the writer. `data` is in ISO form because escreverNotas parses it that
// way, while the window takes and shows dates as 08/02/2026.
struct Nota {
    const char* data;
    int caixa;
    const char* operador;
    const char* produto;
};

// Today is 10/03/2026: the default period runs from 08/02/2026. Two notes ask for the same
// product, and the notes are written out of date order.
const Nota kNotas[] = {
    {"2026-03-10", 2, "JOSE", "PAO SEM GLUTEN"},        {"2026-02-07", 1, "MARIA", "FORA DO MES"},
    {"2026-02-08", 1, "MARIA", "QUEIJO BRIE"},          {"2026-03-01", 3, "ANA", "PAO SEM GLUTEN"},
    {"2026-03-01", 1, "MARIA", "LEITE DE AMENDOAS 1L"}, {"2026-03-11", 2, "JOSE", "AMANHA"},
};

// SetUp registers the price windows but writes no notes: a test calls escreverNotas itself, which
// lets others begin with the notes file absent or unreadable.
class FormProdSugeridosTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be looked for here before the store is used.
        if (HasFatalFailure()) return;
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {kNomeProdSugeridos};
    }

    QString arquivo() const { return store.data(QStringLiteral("reclamacao.mdb")); }
    // Appends to `indices` in the order of kNotas, so indices.at(n) belongs to kNotas[n] only if
    // the list was empty before the call. A test that writes the notes more than once has to clear
    // the list first.
    void escreverNotas() {
        for (const Nota& n : kNotas) {
            QString erro;
            const auto indice = gerador::escreverReclamacao(
                arquivo(), QDate::fromString(QString::fromLatin1(n.data), Qt::ISODate), n.caixa,
                QString::fromLatin1(n.operador), QString::fromLatin1(n.produto), &erro);
            ASSERT_TRUE(indice) << erro.toStdString();
            indices << *indice;
        }
    }

    Form_ProdSugeridos* abrir() { return mostrar<Form_ProdSugeridos>(kNomeProdSugeridos); }
    // setText replaces whatever an earlier search left in the fields, so two empty strings ask for
    // the default period again.
    static void pesquisar(Form_ProdSugeridos* w, const QString& de, const QString& ate) {
        w->Text1[0]->setText(de);
        w->Text1[1]->setText(ate);
        w->Command2->click();
    }
    // The buttons in index order: 0 deletes, 1 prints, 2 exports to Excel and 3 leaves. {false,
    // false, false, true} is therefore the state of a window with nothing listed.
    static QList<bool> habilitados(const Form_ProdSugeridos* w) {
        QList<bool> b;
        for (QPushButton* c : w->Command1)
            b << c->isEnabled();
        return b;
    }

    QList<qint64> indices; // INDICE of each of kNotas
};

// The default period's rows in date order (INDICE order within a day), INDICE last.
QStringList linhasDoMes(const QList<qint64>& i) {
    // `nota` is a position in kNotas, not a grid row. Notes 1 (07/02) and 5 (11/03) do not appear
    // below: they fall one day before and one day after the default period.
    auto linha = [&i](const char* celulas, int nota) {
        return QString::fromLatin1(celulas) + QLatin1Char('|') + QString::number(i.at(nota));
    };
    return {linha("08/02/2026|1|MARIA|QUEIJO BRIE", 2), linha("01/03/2026|3|ANA|PAO SEM GLUTEN", 3),
            linha("01/03/2026|1|MARIA|LEITE DE AMENDOAS 1L", 4),
            linha("10/03/2026|2|JOSE|PAO SEM GLUTEN", 0)};
}

TEST_F(FormProdSugeridosTest, TheWindowOpensEmptyWithItsButtonsOff) {
    // The notes are there before the window opens, so the empty grid shows that opening alone does
    // not search.
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Produtos sugeridos pelos clientes");
    EXPECT_EQ(test::linhasDaGrade(*w->grid_prodSugeridos), QStringList{});
    EXPECT_EQ(w->grid_prodSugeridos->maxCols(), 5);
    // Row 0 holds the headings. Column 5 is hidden yet still counted and read: it carries the
    // INDICE that linhasDoMes puts last in each row.
    EXPECT_EQ(w->grid_prodSugeridos->text(0, 4), "PRODUTO");
    EXPECT_TRUE(w->grid_prodSugeridos->isColHidden(5));
    EXPECT_EQ(habilitados(w), (QList<bool>{false, false, false, true}));
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_FALSE(w->Frame3->isVisibleTo(w));
    EXPECT_EQ(w->data_1->selectedDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(FormProdSugeridosTest, BothDatesEmptyListTheLast30DaysAndLeaveThemInTheFields) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    // Thirty days back from 10/03/2026 crosses the 28 days of February and gives 08/02/2026, so
    // note 2, of that very day, is in and note 1, of 07/02, is out.
    pesquisar(w, "", "");
    EXPECT_EQ(w->Text1[0]->text(), "08/02/2026");
    EXPECT_EQ(w->Text1[1]->text(), "10/03/2026");
    EXPECT_EQ(test::linhasDaGrade(*w->grid_prodSugeridos), linhasDoMes(indices));
    EXPECT_EQ(habilitados(w), (QList<bool>{true, true, true, true}));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(FormProdSugeridosTest, AnEmptyOrWrongPeriodQueriesNothing) {
    escreverNotas();
    struct Caso {
        const char* de;
        const char* ate;
        bool mensagem; // "A data está incorreta"; otherwise silence
    };
    // A single empty field is passed over in silence; a start after the end, a day February does
    // not have, a word and an ISO date get the message. Two empty fields are not among the cases
    // because they ask for the default period.
    const Caso casos[] = {
        {"01/03/2026", "", false},          {"", "10/03/2026", false},
        {"10/03/2026", "09/03/2026", true}, {"31/02/2026", "10/03/2026", true},
        {"01/03/2026", "ontem", true},      {"2026-03-01", "10/03/2026", true},
    };
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " .. " + c.ate);
        // Each case starts from a listing known to hold two rows, the notes of ANA and MARIA of
        // 01/03/2026, so a refused period that emptied the grid would show in the count.
        pesquisar(w, "01/03/2026", "01/03/2026");
        ASSERT_EQ(w->grid_prodSugeridos->maxRows(), 2) << "equal dates are one day";
        store.dialogs().clear();
        pesquisar(w, QString::fromLatin1(c.de), QString::fromLatin1(c.ate));
        EXPECT_EQ(w->grid_prodSugeridos->maxRows(), 2) << "the list stays as it was";
        // The field keeps what was typed: 31/02/2026 is neither emptied nor turned into another
        // day.
        EXPECT_EQ(w->Text1[0]->text(), QString::fromLatin1(c.de));
        if (c.mensagem) {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            const Dialogs::Message& m = store.dialogs().messages.first();
            EXPECT_EQ(m.text, "A data está incorreta");
            EXPECT_EQ(m.title, "TorvaleQX");
            EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        } else {
            EXPECT_TRUE(store.dialogs().texts().isEmpty());
        }
    }
}

TEST_F(FormProdSugeridosTest, APeriodWithoutNotesTurnsTheButtonsOffAndALaterOneOnAgain) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    // The notes nearest to this period are of 01/03 and 10/03, each one day outside it, so a bound
    // that reached one day too far would list something.
    pesquisar(w, "02/03/2026", "09/03/2026");
    EXPECT_EQ(w->grid_prodSugeridos->maxRows(), 0);
    EXPECT_EQ(habilitados(w), (QList<bool>{false, false, false, true}));
    // Printing and exporting nothing stay silent even when called.
    w->Imprimir_sugeridos();
    // Both methods are called directly because click() does nothing on a disabled button and would
    // never reach them.
    w->Salvar_excel_sugeridos();
    EXPECT_TRUE(store.dialogs().texts().isEmpty());

    // The end lies past the store's today. A typed period is not cut at 10/03/2026, so the note of
    // 11/03 is listed too.
    pesquisar(w, "09/03/2026", "11/03/2026");
    EXPECT_EQ(test::colunaDaGrade(*w->grid_prodSugeridos, 4),
              (QStringList{"PAO SEM GLUTEN", "AMANHA"}));
    EXPECT_EQ(habilitados(w), (QList<bool>{true, true, true, true}));
}

TEST_F(FormProdSugeridosTest, DeletingAsksAndRemovesExactlyTheNoteOfTheRow) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    Grid* g = w->grid_prodSugeridos;
    // Row 4 asks for the same product as row 2.
    g->setActiveCell(4, 2);

    // The answer is No first, which is also the default button: the question alone must leave all
    // four rows in place.
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message pergunta = store.dialogs().messages.first();
    EXPECT_EQ(pergunta.text, "Tem certeza que deseja excluir o item PAO SEM GLUTEN");
    EXPECT_EQ(pergunta.title, "TorvaleQX");
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(pergunta.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(test::linhasDaGrade(*g), linhasDoMes(indices));

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    // The row is chosen again so that the second click does not depend on where the first one left
    // the active cell.
    g->setActiveCell(4, 2);
    w->Command1[0]->click();
    QStringList esperadas = linhasDoMes(indices);
    // Row 4 is note 0. Had the deletion gone by product name, row 2, which is note 3, would have
    // disappeared as well.
    esperadas.removeLast();
    EXPECT_EQ(test::linhasDaGrade(*g), esperadas);
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{"Tem certeza que deseja excluir o item PAO SEM GLUTEN", "Excluido!"}));
    EXPECT_EQ(w->Text1[0]->text(), "08/02/2026") << "listed again for the same dates";

    Database notas;
    ASSERT_TRUE(notas.open(arquivo()));
    // Six notes were written, two of them outside the listed period. Five left, with none under
    // the INDICE of note 0, means that exactly that one went.
    EXPECT_EQ(notas.scalar("SELECT COUNT(*) FROM RECLAMACAO").toInt(), 5);
    EXPECT_EQ(
        notas.scalar("SELECT COUNT(*) FROM RECLAMACAO WHERE INDICE = ?", {indices.at(0)}).toInt(),
        0);
}

// The date boxes changed after the listing, to an impossible date, another period or nothing:
// a deletion lists again the period listed, whose dates the boxes show again, so that the next
// deletion finds its note.
TEST_F(FormProdSugeridosTest, DeletingAfterTheDatesChangedListsThePeriodListedAgain) {
    const std::pair<const char*, const char*> datas[] = {
        {"31/02/2026", "10/03/2026"}, {"01/01/2026", "31/01/2026"}, {"", "10/03/2026"}};
    for (const auto& [de, ate] : datas) {
        SCOPED_TRACE(std::string(de) + " " + ate);
        // The first pass finds no file and escreverNotas makes it; the later passes empty the
        // table, or the six notes would pile up.
        if (QFile::exists(arquivo())) {
            Database notas;
            ASSERT_TRUE(notas.open(arquivo()));
            notas.exec("DELETE FROM RECLAMACAO");
        }
        // Without this the INDICE values of the earlier pass would keep the first places, and
        // linhasDoMes would build its rows from them.
        indices.clear();
        escreverNotas();
        Form_ProdSugeridos* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        pesquisar(w, "", "");
        // The boxes are changed without a search, so from here on they disagree with the period
        // the grid was filled for.
        test::digitarNaCaixa(w->Text1[0], QString::fromLatin1(de));
        test::digitarNaCaixa(w->Text1[1], QString::fromLatin1(ate));
        Grid* g = w->grid_prodSugeridos;
        QStringList esperadas = linhasDoMes(indices);
        // Two deletions in a row, each on row 1: the first takes QUEIJO BRIE, the second the note
        // of ANA that moved up. The second has a row to find only if the first listed the default
        // period again.
        for (int vez = 0; vez < 2; ++vez) {
            store.dialogs().clear();
            store.dialogs().answer(Dialogs::Answer::Yes);
            test::clicarCelula(g, 1, 2);
            test::clicar(w, QStringLiteral("E&xcluir"));
            // value(1) gives an empty string when there was no second dialog, so the check fails
            // and prints the dialogs instead of reading past the end of the list.
            EXPECT_EQ(store.dialogs().texts().value(1), "Excluido!")
                << store.dialogs().texts().join('|').toStdString();
            esperadas.removeFirst();
            EXPECT_EQ(test::linhasDaGrade(*g), esperadas);
            EXPECT_EQ(w->Text1[0]->text(), "08/02/2026");
            EXPECT_EQ(w->Text1[1]->text(), "10/03/2026");
        }
        // The next pass needs a new window. Deferred deletions normally wait for the event loop,
        // which does not run between passes, so they are delivered by hand after the unload.
        app().windows().unload(kNomeProdSugeridos);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FormProdSugeridosTest, AFailedDeleteShowsTheFailureAndNotExcluido) {
    escreverNotas();
    {
        Database notas;
        ASSERT_TRUE(notas.open(arquivo()));
        // RAISE(ABORT) makes SQLite refuse the DELETE and hand its text back as the error, which
        // the dialog is expected to contain. The trigger is stored in the file, so it also acts on
        // the window's own connection.
        notas.exec("CREATE TRIGGER protegida BEFORE DELETE ON RECLAMACAO "
                   "BEGIN SELECT RAISE(ABORT, 'nota protegida'); END");
    }
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[0]->click();
    const QStringList textos = store.dialogs().texts();
    // Two dialogs and no more: the question, then the failure. The size is asserted because at(1)
    // below needs the second one.
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos.at(1).startsWith("Ocorreu o erro: ")) << textos.at(1).toStdString();
    EXPECT_TRUE(textos.at(1).contains("nota protegida")) << textos.at(1).toStdString();
    EXPECT_FALSE(store.dialogs().shown("Excluido!"));
    EXPECT_EQ(test::linhasDaGrade(*w->grid_prodSugeridos), linhasDoMes(indices));
}

// A checkout is writing the notes file: the deletion waits for it, then says the store is busy
// and deletes nothing.
TEST_F(FormProdSugeridosTest, ADeleteWhileACheckoutWritesTheNotesSaysBusyAndKeepsTheNote) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    // The wait is shortened so that the test does not sit through the usual one. The message below
    // still speaks of 15 seconds, as its text does not follow this setting.
    definirEsperaTravaArquivo(100);
    {
        // Plays the part of the checkout. The lock lasts until the end of this block, so the click
        // has to fall inside it.
        const TravaArquivo caixa(arquivo(), 0);
        ASSERT_TRUE(caixa.obtida());
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[0]->click();
    }
    // The wait is set through a free function and not on the fixture, so it is put back for the
    // tests that run afterwards.
    definirEsperaTravaArquivo(15000);
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{"Tem certeza que deseja excluir o item QUEIJO BRIE",
                           "Ocorreu o erro: outra máquina está gravando na loja há mais de 15 "
                           "segundos; nada foi gravado. Tente de novo em instantes."}));
    EXPECT_EQ(test::linhasDaGrade(*w->grid_prodSugeridos), linhasDoMes(indices));
    Database notas;
    ASSERT_TRUE(notas.open(arquivo()));
    EXPECT_EQ(notas.scalar("SELECT COUNT(*) FROM RECLAMACAO").toInt(), 6);
}

// Another machine deleted the note after the list was read: the deletion here is not
// reported done, and the list is read again without it.
TEST_F(FormProdSugeridosTest, ANoteAnotherMachineDeletedIsNotReportedExcluido) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    // A second connection to the same file stands for the other machine. It removes note 2, QUEIJO
    // BRIE, which the grid still shows in row 1.
    Database outra;
    ASSERT_TRUE(outra.open(arquivo()));
    ASSERT_EQ(outra.execCount("DELETE FROM RECLAMACAO WHERE INDICE = ?", {indices.at(2)}), 1);

    store.dialogs().answer(Dialogs::Answer::Yes);
    w->grid_prodSugeridos->setActiveCell(1, 2);
    w->Command1[0]->click();
    EXPECT_EQ(
        store.dialogs().texts(),
        (QStringList{"Tem certeza que deseja excluir o item QUEIJO BRIE", mensagemOutraMaquina()}));
    // The row is gone although this window deleted nothing: after the conflict message the list
    // was read again.
    EXPECT_EQ(test::linhasDaGrade(*w->grid_prodSugeridos), linhasDoMes(indices).mid(1));
}

// The checkouts number a new note after the highest one left: a note deleted elsewhere may have
// given its INDICE to a new one, which a deletion from the older list must leave alone.
TEST_F(FormProdSugeridosTest, ANewNoteThatTookADeletedNotesIndiceIsKept) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    // This period ends on 11/03/2026 to bring in note 5, AMANHA, the last one written and so the
    // one with the highest INDICE.
    pesquisar(w, "01/03/2026", "11/03/2026");
    ASSERT_EQ(w->grid_prodSugeridos->maxRows(), 4);
    ASSERT_EQ(w->grid_prodSugeridos->text(4, 4), "AMANHA");
    Database outra;
    ASSERT_TRUE(outra.open(arquivo()));
    ASSERT_EQ(outra.execCount("DELETE FROM RECLAMACAO WHERE INDICE = ?", {indices.at(5)}), 1);
    QString erro;
    const auto nova =
        gerador::escreverReclamacao(arquivo(), QDate(2026, 3, 11), 4, "ANA", "CAFE SOLUVEL", &erro);
    ASSERT_TRUE(nova) << erro.toStdString();
    // The test only means something if the number was really taken over. The new note shares
    // INDICE and date with the one listed in row 4 and differs in checkout, operator and product,
    // so INDICE alone cannot tell them apart.
    ASSERT_EQ(*nova, indices.at(5));

    store.dialogs().answer(Dialogs::Answer::Yes);
    w->grid_prodSugeridos->setActiveCell(4, 2);
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(), (QStringList{"Tem certeza que deseja excluir o item AMANHA",
                                                    mensagemOutraMaquina()}));
    EXPECT_EQ(outra.scalar("SELECT PRODUTO FROM RECLAMACAO WHERE INDICE = ?", {*nova}).toString(),
              "CAFE SOLUVEL");
}

TEST_F(FormProdSugeridosTest, AnOperatorOfLevelZeroCannotDelete) {
    escreverNotas();
    // The level is set before the window opens and the listing is made. Only button 0 stays off;
    // printing and exporting remain open to this operator.
    app().state.nivel_operador = 0;
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    EXPECT_EQ(habilitados(w), (QList<bool>{false, true, true, true}));
    // Called past the disabled button: the method has to refuse by itself, with a dialog, and
    // leave all six notes.
    w->prodExcluir();
    EXPECT_FALSE(store.dialogs().texts().isEmpty());
    EXPECT_FALSE(store.dialogs().shown("Excluido!"));
    Database notas;
    ASSERT_TRUE(notas.open(arquivo()));
    EXPECT_EQ(notas.scalar("SELECT COUNT(*) FROM RECLAMACAO").toInt(), 6);
}

TEST_F(FormProdSugeridosTest, AnUnreadableNotesFileGivesAnEmptyGridAndTheReason) {
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> preparar;
    };
    // Each `preparar` receives the path after any earlier file was removed. The first does nothing
    // and leaves it absent, the second writes 4096 bytes of plain text, the third makes a real
    // database that lacks RECLAMACAO.
    const Caso casos[] = {
        {"missing", [](const QString&) {}},
        {"not a database",
         [](const QString& f) {
             QFile q(f);
             ASSERT_TRUE(q.open(QIODevice::WriteOnly));
             q.write(QByteArray(4096, 'x'));
         }},
        {"no table",
         [](const QString& f) {
             Database d;
             ASSERT_TRUE(d.open(f, Database::Open::Create));
             d.exec("CREATE TABLE OUTRA (X INTEGER)");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo());
        c.preparar(arquivo());
        // Noted before the window opens, since what is checked is that neither opening nor
        // searching creates the file when it was absent.
        const bool existia = QFileInfo::exists(arquivo());
        store.dialogs().clear();
        Form_ProdSugeridos* w = abrir();
        ASSERT_NE(w, nullptr);
        pesquisar(w, "", "");
        EXPECT_EQ(w->grid_prodSugeridos->maxRows(), 0);
        EXPECT_EQ(habilitados(w), (QList<bool>{false, false, false, true}));
        const QStringList textos = store.dialogs().texts();
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos.first().startsWith("Ocorreu o erro: ")) << textos.first().toStdString();
        EXPECT_EQ(QFileInfo::exists(arquivo()), existia) << "the window makes no file";
        app().windows().unload(kNomeProdSugeridos);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FormProdSugeridosTest, TheFileWrittenAfterTheWindowOpenedIsReadOnTheNextSearch) {
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    EXPECT_EQ(store.dialogs().texts().size(), 1);
    escreverNotas();
    store.dialogs().clear();
    // The click is repeated without typing dates: whether the fields are still empty or already
    // hold the default dates, the same month is asked for. The window was not reopened, so the
    // file must be looked for at each search.
    w->Command2->click();
    EXPECT_EQ(test::linhasDaGrade(*w->grid_prodSugeridos), linhasDoMes(indices));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(FormProdSugeridosTest, TheCalendarWritesTheDayIntoTheFieldThatOpenedIt) {
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    // Field 1 comes first and the days differ, 21 for field 1 and 20 for field 0, so a day written
    // into the wrong field, or into both, would show at the end.
    for (int campo : {1, 0}) {
        w->Command5[size_t(campo)]->click();
        EXPECT_TRUE(w->Frame3->isVisibleTo(w));
        EXPECT_EQ(w->Frame3->pos(), QPoint(campo == 0 ? 10 : 177, 146));
        // The signal is emitted directly, as a click on a day of the calendar would do, and
        // picking the day also hides the frame.
        emit w->data_1->clicked(QDate(2026, 2, 20 + campo));
        EXPECT_FALSE(w->Frame3->isVisibleTo(w));
    }
    EXPECT_EQ(w->Text1[0]->text(), "20/02/2026");
    EXPECT_EQ(w->Text1[1]->text(), "21/02/2026");
}

TEST_F(FormProdSugeridosTest, ThePrintHoldsTheFourColumnsUnderTheTitleWithTheMoment) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    // The destination has to be set before the click, so that the print goes to a PDF the test can
    // read.
    w->setDestinoImpressao(pdf());
    w->Command1[1]->click();
    const QString texto = test::textoDoPdf(pdf());
    esperarTrechos(texto,
                   {"LOJA TESTE", "Produtos sugeridos pelos clientes 10/03/2026 09:30:00",
                    "OPERADOR", "QUEIJO BRIE", "LEITE DE AMENDOAS 1L", "08/02/2026", "Página"});
    EXPECT_EQ(app().state.form_chamador, "Produtos sugeridos pelos clientes 10/03/2026 09:30:00");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.first().text, "Impressão ok");
    EXPECT_EQ(store.dialogs().messages.first().title, "TorvaleQX");
    EXPECT_EQ(store.dialogs().messages.first().icon, Dialogs::Icon::Information);
}

TEST_F(FormProdSugeridosTest, TheExcelExportHoldsTheGridFromRowThree) {
    escreverNotas();
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisar(w, "", "");
    w->Command1[2]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Pronto..."});
    const QString caminho = app().paths().resolve(
        QStringLiteral("c:\\tvl\\Excel\\relatorio_produtos_sugeridos10_03_2026_093000.xlsx"));
    ASSERT_EQ(processos.opened, QStringList{caminho});
    QString erro;
    const std::optional<XlsxWorkbook> pasta = readXlsx(caminho, &erro);
    ASSERT_TRUE(pasta) << erro.toStdString();
    ASSERT_EQ(pasta->sheets.size(), 1);
    const XlsxSheet& s = pasta->sheets.first();
    QStringList linhas;
    // Five columns are read although four are filled: the last must be blank in every row, which
    // shows that the hidden INDICE is not exported. Row 2 is blank, so the notes begin at row 3.
    for (int r = 1; r <= s.rowCount; ++r) {
        QStringList celulas;
        for (int c = 1; c <= 5; ++c)
            celulas << s.cell(r, c);
        linhas << celulas.join(QLatin1Char('|'));
    }
    EXPECT_EQ(
        linhas,
        (QStringList{"Data|Pdv|Operador|Produto|", "||||", "08/02/2026|1|MARIA|QUEIJO BRIE|",
                     "01/03/2026|3|ANA|PAO SEM GLUTEN|", "01/03/2026|1|MARIA|LEITE DE AMENDOAS 1L|",
                     "10/03/2026|2|JOSE|PAO SEM GLUTEN|"}));
}

TEST_F(FormProdSugeridosTest, SairShowsTheStockWindow) {
    Form_ProdSugeridos* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(kNomeProdSugeridos), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(FormProdSugeridosTest, TheDemoWritesAMonthOfNotesFromSeveralCheckouts) {
    const QDate hoje(2026, 3, 10);
    QString erro;
    const int escritas = gerador::gerarReclamacoesDemo(arquivo(), hoje, &erro);
    ASSERT_GT(escritas, 30) << erro.toStdString();
    Database notas;
    ASSERT_TRUE(notas.open(arquivo()));
    // addDays(-29) gives 09/02/2026, thirty days counting both ends. An equal count means that no
    // generated note falls outside them, and thirty distinct days below that none of them is
    // without a note.
    const std::vector<Reclamacao> mes = listarReclamacoes(notas, hoje.addDays(-29), hoje);
    EXPECT_EQ(int(mes.size()), escritas) << "all within the month";
    QSet<QDate> dias;
    QSet<qint64> caixas;
    QSet<QString> operadores;
    for (const Reclamacao& r : mes) {
        dias << r.data;
        caixas << r.caixa;
        operadores << r.operador;
        EXPECT_FALSE(r.produto.isEmpty());
    }
    EXPECT_EQ(dias.size(), 30);
    EXPECT_GE(caixas.size(), 3);
    EXPECT_GE(operadores.size(), 4);

    // The same day writes the same month again.
    const QString outro = store.data(QStringLiteral("outra.mdb"));
    ASSERT_EQ(gerador::gerarReclamacoesDemo(outro, hoje, &erro), escritas);
    Database copia;
    ASSERT_TRUE(copia.open(outro));
    // INDICE only orders the rows and is not compared; the dates, checkouts, operators and
    // products must be equal one by one.
    const QString sql = QStringLiteral("SELECT DATA, CAIXA, OPERADOR, PRODUTO FROM RECLAMACAO "
                                       "ORDER BY INDICE");
    EXPECT_EQ(test::linhasDaConsulta(copia, sql), test::linhasDaConsulta(notas, sql));
}

} // namespace
