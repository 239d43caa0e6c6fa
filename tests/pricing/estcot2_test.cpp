/*
 * Exercises the window where a supplier's offers are typed against the lines of the model in use,
 * then saved, deleted, printed, exported to a workbook or imported from one. Choosing a supplier
 * fills the grid from its stored answers or, if it has none, from the model's lines; the tests
 * edit column 5, press a Command6 button and read COTACAO back. Others change the same database
 * from a second machine, to show that a save is refused when the answers differ from those listed.
 * Prices are stored in ten-thousandths, so 4.10 is 41000.
 */
#include "common/conflito.h"
#include "common/excel_export.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "platform/xlsx_reader.h"
#include "pricing/cotacao.h"
#include "pricing/estcot2.h"
#include "pricing/janelas_precos.h"
#include "pricing/respostas_cotacao.h"
#include "registers/loja_registros.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_janela.h"
#include "support/outra_maquina.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace kv;

namespace {

// A row of a workbook as a supplier fills it: the code in A, the description in B and the offer
// in D, written as a number when `numero`, else as a text; an empty offer leaves D empty.
struct LinhaPlanilha {
    // Empty leaves the cell in column A unwritten, which gives a row with an offer but no code.
    QString codigo;
    QString oferta;
    bool numero = true;
};

// Writes a one-sheet workbook in the layout the import reads: titles in row 1, row 2 empty, and
// one row per item from row 3 on. Title cells B1 and C1 are left out, so the imports that succeed
// here do not depend on them.
void escreverPlanilha(const QString& caminho, const QString& folha,
                      const QList<LinhaPlanilha>& linhas) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(caminho).constData());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, folha.toUtf8().constData());
    ASSERT_NE(ws, nullptr);
    worksheet_write_string(ws, 0, 0, "CODIGO", nullptr);
    worksheet_write_string(ws, 0, 3, "OFERECIDO", nullptr);
    // libxlsxwriter counts rows and columns from zero, so 2 is the sheet's row 3 and column 3 is
    // D. The first item's offer is therefore cell D3, the name the refusal messages use.
    lxw_row_t r = 2;
    for (const LinhaPlanilha& l : linhas) {
        // An unwritten cell differs from one holding an empty text, so nothing is written for an
        // empty code or offer.
        if (!l.codigo.isEmpty())
            worksheet_write_string(ws, r, 0, l.codigo.toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 1, "PRODUTO", nullptr);
        if (!l.oferta.isEmpty()) {
            if (l.numero)
                worksheet_write_number(ws, r, 3, l.oferta.toDouble(), nullptr);
            else
                worksheet_write_string(ws, r, 3, l.oferta.toUtf8().constData(), nullptr);
        }
        ++r;
    }
    // The file is written to disk by this call, which also frees the workbook; wb and ws must not
    // be used after it.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Puts raw content where a workbook is expected, for files that are not real ones. The QFile
// closes when it goes out of scope, so the bytes are on disk once the helper returns.
void escreverBytes(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QString kNomeEstcot2 = QStringLiteral("estcot2");
// The name holds the same " - " that the window title puts before it, so taking the model from the
// caption by cutting at that mark could give the wrong name.
const QString kModeloEstcot2 = QStringLiteral("MAIO - HORTI");
const QString kSol = QStringLiteral("DISTRIBUIDORA SOL");
// Written in lower case so that the supplier list has to ignore case to place it before the
// others.
const QString kLua = QStringLiteral("atacado lua");
// 56 characters: answers keep the first 50.
const QString kLongo = QStringLiteral("COMERCIAL DE ALIMENTOS E BEBIDAS DO VALE DO RIO DOCE LTDA");

// The model "MAIO - HORTI" in use with three catalogue lines and a free one, another model,
// and three suppliers.
class Estcot2Test : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        // The second model is the ticked one, so a window that simply took the first would open on
        // "ANTIGA".
        gravarModelos(db(), {{QStringLiteral("ANTIGA"), false}, {kModeloEstcot2, true}});
        linha(kModeloEstcot2, 1, "7890000000112", "TOMATE ITALIANO", "4.5", "2026-02-20");
        // The blanks around the description are deliberate: the grid keeps them, a sort puts this
        // line first because of them, and the export trims them. It also has a price but no date.
        linha(kModeloEstcot2, 2, "7890000000229", "  alface crespa ", "1.25", "");
        // The free line has a short code and neither price nor date, which covers the NULL columns
        // in the grid, the stored answers and the workbook.
        linha(kModeloEstcot2, 3, "4", "CAIXA DE OVOS (livre)", "", "");
        linha(kModeloEstcot2, 4, "7890000000335", "BATATA LAVADA", "3", "2026-03-01");
        // Shares its code with the first line of the current model, so a query that looked at the
        // code without the model would mix the two.
        linha(QStringLiteral("ANTIGA"), 1, "7890000000112", "TOMATE", "4", "");
        // Stored in an order that is not alphabetical, so the order of the list shows a sort and
        // not the order of insertion.
        fornecedor(1, kSol);
        fornecedor(2, kLua);
        fornecedor(3, kLongo);
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {kNomeEstcot2};
    }

    void linha(const QString& modelo, int n, const char* codigo, const char* produto,
               const char* preco, const char* data) {
        // An empty preco or data is bound as NULL rather than as zero or an empty text. A price
        // goes in through Money, so "4.5" is stored as 45000 and "1.25" as 12500.
        db().exec("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO, ULTIMOPRECO, "
                  "ULTIMADATA) VALUES (?, ?, ?, ?, ?, ?)",
                  {modelo, n, QString::fromLatin1(codigo), QString::fromUtf8(produto),
                   *preco ? Money::readNumber(QString::fromLatin1(preco)).toDb() : QVariant(),
                   *data ? QVariant(QString::fromLatin1(data)) : QVariant()});
    }
    void fornecedor(int codigo, const QString& fantasia) {
        db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES (?, ?, ?)",
                  {codigo, fantasia, fantasia});
    }

    estcot2* abrir() { return mostrar<estcot2>(kNomeEstcot2); }
    // Chooses the supplier in the list, as a click on its item does.
    static void escolher(estcot2* w, const QString& nome) {
        // Fails with the supplier's name if it is not in the list. The ASSERT ends this helper
        // alone, so the test goes on with the grid as it was.
        const int i = w->Combo1->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        w->Combo1->setCurrentIndex(i);
        // Setting the index from code does not count as a user's choice in Qt and does not emit
        // activated, so the listing is asked for directly.
        w->VAI();
    }
    // COTACAO as stored: model, supplier, code, description, last price, date, offer, day.
    QStringList respostas() {
        // Ordering by the key gives the rows in the order they were inserted, which for a first
        // save is the order of the grid.
        return test::linhasDaConsulta(
            db(), "SELECT MODELO, FORNECEDOR, CODIGO, DESCRICAO, ULTIMOPRECO, ULTIMADATA, "
                  "PRECOOFERECIDO, DATACOTACAO FROM COTACAO ORDER BY CHAVEPRIMARIA");
    }
    // The keys alone, in ascending order: compared before and after a save, they tell an update of
    // the same rows from a deletion followed by new inserts.
    QStringList chaves() {
        return test::linhasDaConsulta(db(), "SELECT CHAVEPRIMARIA FROM COTACAO ORDER BY 1");
    }
    // An answer of another model, which no step of this window may touch.
    void respostaDeOutroModelo() {
        // The same supplier and product code as in the current model, so the model's name is the
        // one thing that keeps this answer apart. Its offer of 40000 is 4.00.
        db().exec("INSERT INTO COTACAO (MODELO, FORNECEDOR, CODIGO, DESCRICAO, PRECOOFERECIDO, "
                  "DATACOTACAO) VALUES ('ANTIGA', ?, '7890000000112', 'TOMATE', 40000, "
                  "'2026-01-05')",
                  {kSol});
    }
    // The supplier's offers typed and stored: 4.10 on the tomato, 1,3 on the lettuce.
    void gravarOfertasDoSol(estcot2* w) {
        escolher(w, kSol);
        Grid* g = w->grade();
        // Column 5 is the offer. One is typed with a point and the other with a comma, so both
        // marks go through the reading of numbers; rows 3 and 4 stay blank and are stored as 0.
        ASSERT_TRUE(editar(g, 1, 5, "4.1"));
        ASSERT_TRUE(editar(g, 2, 5, "1,3"));
        w->Command6[0]->click();
    }
};

// The grid rows before any answer exists, with the columns joined by "|". The last three are the
// offer, the key and the quantity, empty here; a NULL date shows as "- x -" and a NULL price as
// nothing.
const QStringList kLinhasDoModelo{
    "7890000000112|TOMATE ITALIANO|4.50|20/02/2026|||",
    "7890000000229|  alface crespa |1.25|- x -|||",
    "4|CAIXA DE OVOS (livre)||- x -|||",
    "7890000000335|BATATA LAVADA|3.00|01/03/2026|||",
};

TEST_F(Estcot2Test, OpensOnTheModelInUseWithTodayAndTheSuppliersButAnEmptyGrid) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Lançamento de Cotação - MAIO - HORTI");
    EXPECT_EQ(app().state.cotacao_atual, kModeloEstcot2);
    // The date comes from the test's clock, not from the machine's, so the text is fixed.
    EXPECT_EQ(w->Text2->text(), "10/03/2026");
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i);
    EXPECT_EQ(itens, (QStringList{kLua, kLongo, kSol})) << "letter case aside";
    EXPECT_EQ(w->fornecedor(), kLua);
    // Opening selects the first supplier but lists nothing; the rows appear when the listing is
    // asked for.
    EXPECT_EQ(w->grade()->maxRows(), 0);

    const QStringList titulos{"Código",    "Descrição",     "Ult.Preço", "Ult.Compra",
                              "Oferecido", "cHAVEPRIMARIA", "Qtd."};
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(w->grade()->text(0, c), titulos.at(c - 1));
        // The purchase date, the key and the quantity are hidden, yet their cells can still be
        // read: a save finds its rows by the key in column 6.
        EXPECT_EQ(w->grade()->isColHidden(c), c == 4 || c == 6 || c == 7) << c;
    }
    const QStringList botoes{"&Gravar",
                             "&Imprimir a listagem de produtos",
                             "Apagar &ESTA cotação",
                             "&Sair",
                             "Enviar p/ E&xcel",
                             "&Importar"};
    for (int i = 0; i < 6; ++i) {
        // Each button must be reachable both by its object name, such as "Command6(0)", and
        // through the array, and both must lead to the same widget.
        EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Command6(%1)").arg(i)),
                  w->Command6[i]);
        EXPECT_EQ(w->Command6[i]->text(), botoes.at(i));
    }
    EXPECT_EQ(w->Command1->text(), "&Listar");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

// The supplier list reads as a person reads it: accents and case aside, not after Z.
TEST_F(Estcot2Test, TheSupplierListSortsAccentsAndCaseAside) {
    fornecedor(4, QStringLiteral("Águia Distribuidora"));
    fornecedor(5, QStringLiteral("ÁLVARO FRUTAS"));
    fornecedor(6, QStringLiteral("beto hortifruti"));
    estcot2* w = abrir();
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i).trimmed();
    // In a plain comparison of character codes "Á" comes after "Z", which would put the first two
    // names at the end of the list.
    EXPECT_EQ(itens,
              (QStringList{QStringLiteral("Águia Distribuidora"), QStringLiteral("ÁLVARO FRUTAS"),
                           kLua, QStringLiteral("beto hortifruti"), kLongo, kSol}));
}

TEST_F(Estcot2Test, ListingShowsTheModelsLinesUntilTheSupplierHasAnswersThenOnlyThose) {
    respostaDeOutroModelo();
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), kLinhasDoModelo)
        << "another model's answer is not this supplier's answer here";

    gravarOfertasDoSol(w);
    EXPECT_EQ(w->grade()->maxRows(), 0) << "the grid is emptied after the save";
    // A line added to the model afterwards is not among the supplier's answers.
    linha(kModeloEstcot2, 5, "7890000000441", "CEBOLA", "2", "");
    escolher(w, kSol);
    const QStringList c = chaves();
    // One answer of the other model and four of this one. The other was inserted first, so c[0] is
    // its key and c[1] to c[4] belong to the grid's rows in order.
    ASSERT_EQ(c.size(), 5);
    // The lines left blank now show 0.00 instead of nothing, because the save stored a zero offer
    // for them. Column 6 carries the key of each answer, and the CEBOLA line is missing because
    // this supplier never answered it.
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              (QStringList{"7890000000112|TOMATE ITALIANO|4.50|20/02/2026|4.10|" + c[1] + "|",
                           "7890000000229|  alface crespa |1.25|- x -|1.30|" + c[2] + "|",
                           "4|CAIXA DE OVOS (livre)||- x -|0.00|" + c[3] + "|",
                           "7890000000335|BATATA LAVADA|3.00|01/03/2026|0.00|" + c[4] + "|"}));

    // Another supplier still gets the model's lines, the new one included.
    escolher(w, kLua);
    // This supplier has no stored answers, so the grid is filled from the model's current lines,
    // five by now.
    EXPECT_EQ(
        test::colunaDaGrade(*w->grade(), 1),
        (QStringList{"7890000000112", "7890000000229", "4", "7890000000335", "7890000000441"}));
    EXPECT_EQ(w->grade()->activeRow(), 1);
}

TEST_F(Estcot2Test, TheCursorGoesToTheFirstOfferAndTheSupplierListStartsAfresh) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    Grid* g = w->grade();
    EXPECT_EQ(g->activeRow(), 1);
    EXPECT_EQ(g->activeCol(), 1);
    // Leaving the list button moves the cursor along the same row to the offer column, where
    // typing starts.
    sair(w->Command1);
    EXPECT_EQ(g->activeRow(), 1);
    EXPECT_EQ(g->activeCol(), 5);
    entrar(g);
    // The active row is painted while the grid has the focus; an invalid colour on another row
    // means that none was set there.
    EXPECT_EQ(g->backColor(1, 2), QColor(255, 255, 192));
    EXPECT_FALSE(g->backColor(2, 2).isValid());
    // Moving the cell has to paint the new row and also clear the old one, hence the second check
    // on row 1.
    g->setActiveCell(3, 5);
    EXPECT_EQ(g->backColor(3, 2), QColor(255, 255, 192));
    EXPECT_FALSE(g->backColor(1, 2).isValid());
    // Back in the supplier list, the grid waits for the next choice.
    entrar(w->Combo1);
    EXPECT_EQ(g->maxRows(), 0);
}

TEST_F(Estcot2Test, AReturnToTheWindowEmptiesTheGridAndStartsAgainAtTheFirstSupplier) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    ASSERT_GT(w->grade()->maxRows(), 0);
    // Coming back from another window drops the listing and selects the first supplier again, so
    // offers typed but not saved are gone at this point.
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_EQ(w->fornecedor(), kLua);
    EXPECT_TRUE(w->Combo1->hasFocus());
}

TEST_F(Estcot2Test, SavingStoresEveryLineUnderTheModelInUseAndASecondSaveUpdatesByKey) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    gravarOfertasDoSol(w);
    // MODELO is the model in use, though its name holds the caption's "- ".
    EXPECT_EQ(respostas(),
              (QStringList{"MAIO - HORTI|DISTRIBUIDORA SOL|7890000000112|TOMATE ITALIANO|45000|"
                           "2026-02-20|41000|2026-03-10",
                           "MAIO - HORTI|DISTRIBUIDORA SOL|7890000000229|  alface crespa |12500|"
                           "nulo|13000|2026-03-10",
                           "MAIO - HORTI|DISTRIBUIDORA SOL|4|CAIXA DE OVOS (livre)|nulo|nulo|0|"
                           "2026-03-10",
                           "MAIO - HORTI|DISTRIBUIDORA SOL|7890000000335|BATATA LAVADA|30000|"
                           "2026-03-01|0|2026-03-10"}));
    // Kept to show that the second save writes to these same rows; new inserts would bring other
    // keys or more of them.
    const QStringList antes = chaves();

    // A day later the offers change: the same rows are rewritten, found by their keys.
    store.clock().set(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    escolher(w, kSol);
    // Row 3 gets its first offer, 2.5 stored as 25000, and row 1 loses its offer, which is stored
    // as 0. Row 2 is not touched and keeps 13000, but its date still moves to the 11th because the
    // save writes each listed row.
    ASSERT_TRUE(editar(w->grade(), 3, 5, "2.5"));
    ASSERT_TRUE(editar(w->grade(), 1, 5, ""));
    w->Command6[0]->click();
    EXPECT_EQ(chaves(), antes);
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT CODIGO, PRECOOFERECIDO, DATACOTACAO FROM "
                                           "COTACAO ORDER BY CHAVEPRIMARIA"),
              (QStringList{"7890000000112|0|2026-03-11", "7890000000229|13000|2026-03-11",
                           "4|25000|2026-03-11", "7890000000335|0|2026-03-11"}));
    EXPECT_TRUE(store.dialogs().texts().isEmpty()) << "no message confirms a save";
}

// The operator types an offer in its cell and clicks "&Gravar".
TEST_F(Estcot2Test, ATypedOfferIsStoredAsReadOrRefusedWithItsCell) {
    // One typed text with the outcome expected of it: either an amount stored and no message, or
    // one message and nothing stored.
    struct Caso {
        const char* digitado;
        QStringList mensagens;
        const char* gravado; // PRECOOFERECIDO of the second line; empty: nothing stored
    };
    // The first two are accepted: "12,5" is 12.5, stored as 125000, and "0.1234" keeps all four
    // decimals as 1234. In the others the message quotes the typed text, and the whole save is
    // given up, not just that cell.
    const Caso casos[] = {
        {"12,5", {}, "125000"},
        {"0.1234", {}, "1234"},
        {"abc", {"Oferecido: \"abc\" não é um número."}, ""},
        {"1 5", {"Oferecido: \"1 5\" não é um número."}, ""},
        {"-2", {"Oferecido: \"-2\" não pode ser negativo."}, ""},
        {"99999999999999",
         {"Oferecido: \"99999999999999\" passa do maior valor aceito (999999999999.99)."},
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Removes what an accepted case stored, so that the next one lists the model's lines again
        // and an empty result means that nothing was written.
        db().exec("DELETE FROM COTACAO WHERE FORNECEDOR = 'DISTRIBUIDORA SOL'");
        estcot2* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        escolher(w, kSol);
        store.dialogs().clear();
        // The offer goes in by way of the cell editor, and the button is then found by its
        // caption, as an operator would use them.
        test::digitarNaCelula(w->grade(), 2, kRespostaOferecido, QString::fromLatin1(c.digitado));
        QPushButton* gravar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Gravar")) gravar = b;
        ASSERT_NE(gravar, nullptr);
        gravar->click();
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
        const QStringList gravado = test::linhasDaConsulta(
            db(), "SELECT PRECOOFERECIDO FROM COTACAO WHERE FORNECEDOR = 'DISTRIBUIDORA SOL' "
                  "AND CODIGO = '7890000000229'");
        // An empty gravado marks a refusal: no row may exist, and the cursor must stand on the row
        // of the refused offer.
        if (*c.gravado) {
            EXPECT_EQ(gravado, QStringList{QString::fromLatin1(c.gravado)});
        } else {
            EXPECT_TRUE(gravado.isEmpty());
            EXPECT_EQ(w->grade()->activeRow(), 2);
        }
        // Unloads the window so that the refused text left in its grid does not carry over to the
        // next case.
        app().windows().unload(kNomeEstcot2);
    }
}

TEST_F(Estcot2Test, AFailedSaveStoresNoLineAndKeepsTheOffersOnTheGrid) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    ASSERT_TRUE(editar(w->grade(), 1, 5, "4.1"));
    // A copy of the grid with the typed offer, to compare after the failure; a successful save
    // would have emptied it.
    const QStringList grade = test::linhasDaGrade(*w->grade());
    // The third line's insert fails, after two went in.
    test::recusar(db(), "COTACAO", "INSERT", "disco cheio", "NEW.CODIGO = '4'");
    w->Command6[0]->click();
    // The two rows already inserted must be undone with the third, so the table is empty and not
    // half filled.
    EXPECT_TRUE(respostas().isEmpty());
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), grade);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().texts().at(0).startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().texts().at(0).contains("disco cheio"));
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Critical);

    // With the refusal lifted, the same grid is saved without typing anything again, which shows
    // that the offers left on it are still usable.
    test::permitir(db(), "COTACAO");
    w->Command6[0]->click();
    EXPECT_EQ(respostas().size(), 4);
}

TEST_F(Estcot2Test, ASupplierNameLongerThanFiftyCharactersFindsItsAnswersAgain) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kLongo);
    ASSERT_TRUE(editar(w->grade(), 4, 5, "2.99"));
    w->Command6[0]->click();
    // The cut falls inside "DOCE", so the stored name ends in "RIO DO". The listing has to apply
    // the same cut to the chosen supplier, or it would find no answers and show the model's lines.
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT DISTINCT FORNECEDOR FROM COTACAO"),
              QStringList{kLongo.left(50).trimmed()});
    escolher(w, kLongo);
    EXPECT_EQ(w->grade()->text(4, 5), "2.99");
    EXPECT_FALSE(w->grade()->text(4, 6).isEmpty()) << "the stored answers, not the model's lines";
}

TEST_F(Estcot2Test, DeletingAsksAndTakesOnlyTheCurrentModelsAnswers) {
    respostaDeOutroModelo();
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    gravarOfertasDoSol(w);
    escolher(w, kLua);
    w->Command6[0]->click();
    // Four answers for each of the two suppliers plus the one of the other model.
    ASSERT_EQ(respostas().size(), 9);

    // "No" keeps everything but still empties the grid.
    escolher(w, kSol);
    // Answers are given before the click, since the question is asked and answered while the click
    // is being handled.
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command6[2]->click();
    EXPECT_EQ(respostas().size(), 9);
    EXPECT_EQ(w->grade()->maxRows(), 0);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // The question names the model and not the supplier, because the deletion takes the answers of
    // all the suppliers of that model.
    const Dialogs::Message pergunta = store.dialogs().messages.at(0);
    EXPECT_EQ(pergunta.text, "Tem certeza que deseja apagar a cotação MAIO - HORTI ?");
    EXPECT_EQ(pergunta.title, "Pellaro Sistemas");
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(pergunta.buttons, Dialogs::Buttons::YesNo);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command6[2]->click();
    // Eight of the nine answers go, those of both suppliers, although one supplier was listed
    // last. The other model's answer stays with its offer and date.
    EXPECT_EQ(respostas(), (QStringList{"ANTIGA|DISTRIBUIDORA SOL|7890000000112|TOMATE|nulo|nulo|"
                                        "40000|2026-01-05"}));
    // The first message is the question, the second the confirmation.
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_EQ(store.dialogs().messages.at(1).text, "Cotação MAIO - HORTI apagada.");
    EXPECT_EQ(store.dialogs().messages.at(1).icon, Dialogs::Icon::Warning);
}

TEST_F(Estcot2Test, AReadOnlyOperatorSeesTheAnswersButStoresAndDeletesNothing) {
    respostaDeOutroModelo();
    app().state.nivel_operador = 0;
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->grade()->isEditable());
    EXPECT_FALSE(w->Command6[0]->isEnabled());
    EXPECT_FALSE(w->Command6[2]->isEnabled());
    escolher(w, kSol);
    EXPECT_EQ(w->grade()->maxRows(), 4);
    // Called directly because the disabled buttons would not react to a click; the two methods
    // must check the operator's level themselves.
    w->gravar();
    // The waiting "Yes" must make no difference: the refusal comes before the question, as the two
    // equal messages below show.
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->apagar();
    // What remains is the answer of the other model, put there before the window was opened.
    EXPECT_EQ(respostas().size(), 1);
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList(2, "Operador sem permissão para alterar produtos.")));
}

TEST_F(Estcot2Test, PrintingPrintsTheSelectedRowsOrAllOfThemAndLeavesTheGridAlone) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    // Sends the printout to a PDF file, whose text can then be read back.
    w->setDestinoImpressao(pdf());
    escolher(w, kSol);
    ASSERT_TRUE(editar(w->grade(), 1, 5, "4.1"));
    const QStringList grade = test::linhasDaGrade(*w->grade());

    // Nothing is selected here, so the whole grid is printed, rows 1 to 4, and the state records
    // that range.
    w->Command6[1]->click();
    QString texto = test::textoDoPdf(pdf());
    esperarTrechos(texto,
                   {"LOJA TESTE",
                    "Preços do fornecedor: DISTRIBUIDORA SOL - Emitido em "
                    "10/03/2026",
                    "TOMATE ITALIANO", "alface crespa", "CAIXA DE OVOS", "BATATA LAVADA", "4.1"});
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), grade) << "no \".\" row is added";
    EXPECT_EQ(app().state.linha_inicial_impressao, 1);
    EXPECT_EQ(app().state.linha_final_impressao, 4);

    // The block runs from row 2, column 1 to row 3, column 7, so the tomato above it and the
    // potato below it must be missing from the new printout.
    w->grade()->selectBlock({2, 1, 3, 7});
    w->Command6[1]->click();
    texto = test::textoDoPdf(pdf());
    esperarTrechos(texto, {"alface crespa", "CAIXA DE OVOS"});
    EXPECT_FALSE(texto.contains("TOMATE ITALIANO"));
    EXPECT_FALSE(texto.contains("BATATA LAVADA"));
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), grade);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(Estcot2Test, TheExitShowsTheStockWindow) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command6[3]->click();
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_EQ(app().windows().loaded(kNomeEstcot2), nullptr);
}

TEST_F(Estcot2Test, TheHubsItemOpensTheWindow) {
    app().windows().show(QStringLiteral("COTACAO"));
    QWidget* hub = app().windows().loaded(QStringLiteral("COTACAO"));
    ASSERT_NE(hub, nullptr);
    // The action is looked up by its object name, so the test needs nothing of the hub's class.
    auto* lancar = hub->findChild<QAction*>(QStringLiteral("lancar"));
    ASSERT_NE(lancar, nullptr);
    lancar->trigger();
    auto* w = qobject_cast<estcot2*>(app().windows().loaded(kNomeEstcot2));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    janelas << QStringLiteral("COTACAO");
}

// The offer of each code on the grid, whatever the rows' order.
QStringList ofertasPorCodigo(const Grid& g) {
    QStringList l;
    for (int r = 1; r <= g.maxRows(); ++r)
        l << g.text(r, 1) + QLatin1Char('=') + g.text(r, 5);
    // Sorted as text, "4=" comes before "7890000000112=". The result is the same before and after
    // a sort of the grid, so it compares offers by code and not by position.
    l.sort();
    return l;
}

TEST_F(Estcot2Test, TheExportWritesTheSuppliersWorkbookAndKeepsEarlierOnes) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    ASSERT_TRUE(editar(w->grade(), 1, 5, "4.1"));
    // A typed zero counts as no offer in the workbook: the cell is expected to be absent, as for a
    // line left blank.
    ASSERT_TRUE(editar(w->grade(), 3, 5, "0"));
    // Two files already in the folder, one in the old format and one of another supplier on the
    // same day; neither may be removed by the export.
    const QString antiga = store.data("ANTIGA.xls");
    const QString outra = store.data("10_03_2026_LOJA TESTE PARA atacado lua.xlsx");
    escreverBytes(antiga, "xls");
    escreverBytes(outra, "xlsx");
    const QStringList grade = test::linhasDaGrade(*w->grade());

    w->Command6[4]->click();
    // The name joins the date of Text2, with the slashes turned into underscores, the shop's name
    // and the supplier's.
    const QString caminho = store.data("10_03_2026_LOJA TESTE PARA DISTRIBUIDORA SOL.xlsx");
    EXPECT_EQ(processos.opened, QStringList{caminho});
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Pronto..."});
    EXPECT_TRUE(QFileInfo::exists(antiga));
    EXPECT_TRUE(QFileInfo::exists(outra));
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), grade);

    QString erro;
    const std::optional<XlsxWorkbook> pasta = readXlsx(caminho, &erro);
    ASSERT_TRUE(pasta) << erro.toStdString();
    ASSERT_EQ(pasta->sheets.size(), 1);
    const XlsxSheet& f = pasta->sheets.at(0);
    EXPECT_EQ(f.name, "FOR->DISTRIBUIDORA SOL");
    QStringList linhas;
    // A "-" stands for a cell that the sheet does not have, which sets it apart from a cell with
    // an empty text.
    for (int r = 1; r <= f.rowCount; ++r) {
        QStringList celulas;
        for (int c = 1; c <= 4; ++c)
            celulas << (f.has(r, c) ? f.cell(r, c) : QStringLiteral("-"));
        linhas << celulas.join(QLatin1Char('|'));
    }
    // Descriptions are trimmed and put in capitals, and prices are written as numbers, so 4.50 on
    // the grid reads back as 4.5. Row 2 is empty, as in the sheets the import tests build.
    EXPECT_EQ(
        linhas,
        (QStringList{"CODIGO|DESCRIÇÃO|ÚLT.PREÇO|OFERECIDO", "-|-|-|-",
                     "7890000000112|TOMATE ITALIANO|4.5|4.1", "7890000000229|ALFACE CRESPA|1.25|-",
                     "4|CAIXA DE OVOS (LIVRE)|-|-", "7890000000335|BATATA LAVADA|3|-"}));
}

// The supplier's workbook of the day may hold the offers the supplier typed: a second export
// asks before it takes its place, and a grid emptied by a return to the supplier list sends no
// workbook of titles alone.
TEST_F(Estcot2Test, ExportingAgainAsksBeforeReplacingTheSuppliersWorkbook) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    escolher(w, kSol);
    ASSERT_TRUE(editar(w->grade(), 1, 5, "4.1"));
    w->Command6[4]->click();
    const QString caminho = store.data("10_03_2026_LOJA TESTE PARA DISTRIBUIDORA SOL.xlsx");
    ASSERT_EQ(processos.opened, QStringList{caminho});
    // Replaces the workbook by a known text, standing for offers the supplier typed, so that any
    // rewriting of the file shows.
    escreverBytes(caminho, "OFERTAS DO FORNECEDOR");
    const QString pergunta = "A planilha 10_03_2026_LOJA TESTE PARA DISTRIBUIDORA SOL.xlsx já "
                             "existe e pode ter ofertas digitadas. Deseja substituí-la?";

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No);
    test::clicar(w, QStringLiteral("Enviar p/ E&xcel"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text, pergunta);
    EXPECT_EQ(store.dialogs().messages.at(0).buttons, Dialogs::Buttons::YesNo);
    // "No" is the default button, so confirming by reflex keeps the supplier's file.
    EXPECT_EQ(store.dialogs().messages.at(0).defaultButton, Dialogs::Answer::No);
    // Still the one file opened by the first export: after a "No" nothing is opened again.
    EXPECT_EQ(processos.opened.size(), 1);
    EXPECT_EQ(test::conteudoArquivo(caminho), "OFERTAS DO FORNECEDOR");

    // Back in the supplier list the grid is empty: nothing to send, nothing asked or replaced.
    store.dialogs().clear();
    // Entering the supplier list empties the grid, which is the state the export has to refuse
    // before it comes to the question about the existing file.
    entrar(w->Combo1);
    ASSERT_EQ(w->grade()->maxRows(), 0);
    test::clicar(w, QStringLiteral("Enviar p/ E&xcel"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Liste os produtos do fornecedor antes de enviar a planilha."});
    EXPECT_EQ(test::conteudoArquivo(caminho), "OFERTAS DO FORNECEDOR");

    store.dialogs().clear();
    escolher(w, kSol);
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, QStringLiteral("Enviar p/ E&xcel"));
    EXPECT_EQ(store.dialogs().texts(), (QStringList{pergunta, "Pronto..."}));
    EXPECT_EQ(processos.opened.size(), 2);
    // The text written above is not a workbook, so a file that can be read again proves it was
    // replaced.
    EXPECT_TRUE(readXlsx(caminho).has_value());
}

// The supplier's workbook is kept for the offers it comes back with: the clean-up of a later
// export of another window (the stock position's) removes that window's earlier workbooks only,
// even where an earlier version had listed the supplier's for clean-up.
TEST_F(Estcot2Test, TheSuppliersWorkbookOutlivesTheCleanUpOfALaterExport) {
    const QString nome = "10_03_2026_LOJA TESTE PARA DISTRIBUIDORA SOL.xlsx";
    const QString lista = store.data(QString::fromLatin1(kListaExportacoesExcel));
    // The list starts out naming the supplier's workbook, so a clean-up that trusted the list
    // alone would delete it.
    ASSERT_TRUE(writeTextFile(lista, {nome}));
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    escolher(w, kSol);
    ASSERT_TRUE(editar(w->grade(), 1, 5, "4.1"));
    test::clicar(w, QStringLiteral("Enviar p/ E&xcel"));
    const QString caminho = store.data(nome);
    ASSERT_EQ(processos.opened, QStringList{caminho});

    const MembroExcel posicao = membroExcel(QStringLiteral("tbpcusto/p_excell"), app().state);
    // Two exports of the stock position on successive days: the second must remove the first one's
    // file, which shows that the clean-up does run while the supplier's workbook stays.
    for (const char* dia : {"09032026_LOJA TESTE", "10032026_LOJA TESTE"}) {
        const ResultadoExcel r = p_excell({posicao.pasta,
                                           QString::fromLatin1(dia),
                                           {},
                                           posicao.apagar_anteriores,
                                           posicao.mostrar_pronto},
                                          app().paths(), app().dialogs(), processos);
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(store.data("09032026_LOJA TESTE.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(store.data("10032026_LOJA TESTE.xlsx")));
    const std::optional<XlsxWorkbook> pasta = readXlsx(caminho);
    ASSERT_TRUE(pasta.has_value());
    // Sheet row 3, column 4 is the first product's offer, so the file is still the one that was
    // exported and not just one of the same name.
    EXPECT_EQ(pasta->sheets.value(0).cell(3, 4), "4.1");
    // The list ends with the latest stock export alone; neither the removed file nor the
    // supplier's workbook is named in it.
    EXPECT_EQ(readTextFile(lista), QStringList{"10032026_LOJA TESTE.xlsx"});
}

// Two suppliers whose names begin alike beyond the sheet name's room get sheets of their own:
// one's workbook is refused while the other is listed.
TEST_F(Estcot2Test, SuppliersWhoseNamesBeginAlikeDoNotShareASheet) {
    // Both names share their first 27 characters. With "FOR->" in front that makes 32, one more
    // than the 31 Excel allows in a sheet name, so a plain cut would give both suppliers the same
    // sheet.
    const QString norte = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS NORTE");
    const QString sul = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS SUL");
    fornecedor(4, norte);
    fornecedor(5, sul);
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    escolher(w, norte);
    ASSERT_TRUE(editar(w->grade(), 1, 5, "4.1"));
    w->Command6[4]->click();
    ASSERT_EQ(processos.opened.size(), 1);
    const QString doNorte = processos.opened.at(0);

    escolher(w, sul);
    store.dialogs().clear();
    // The file the dialog will return is set before the click, as the dialog opens while the click
    // is being handled.
    store.dialogs().file(doNorte);
    test::clicar(w, QStringLiteral("&Importar"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"A planilha selecionada não pertence ao fornecedor listado"});
    // The refusal comes before any offer is placed, so this supplier's four lines stay blank.
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kRespostaOferecido), (QStringList{"", "", "", ""}));

    escolher(w, norte);
    store.dialogs().clear();
    store.dialogs().file(doNorte);
    test::clicar(w, QStringLiteral("&Importar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Pronto..."});
    // The import writes the amount with two decimals, so the typed "4.1" comes back as "4.10".
    EXPECT_EQ(w->grade()->text(1, kRespostaOferecido), "4.10");
}

TEST_F(Estcot2Test, TheExportWantsADate) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    // Blanks alone count as no date: without one the file has no name, and neither a file nor a
    // launched program may result.
    w->Text2->setText("  ");
    w->Command6[4]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text, "Preciso da data do arquivo do excel");
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(processos.opened.isEmpty());
    EXPECT_TRUE(QDir(store.dataFolder()).entryList({"*.xlsx"}, QDir::Files).isEmpty());
}

TEST_F(Estcot2Test, AnImportPutsEachOfferOnTheLineOfItsCodeAfterASort) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    Grid* g = w->grade();
    // Two typed offers with different fates: the sheet has the tomato with an empty offer, which
    // must clear the 9, and lacks the potato, which must keep its 3.3.
    ASSERT_TRUE(editar(g, 1, 5, "9"));
    ASSERT_TRUE(editar(g, 4, 5, "3.3"));
    // After the sort the rows are no longer in the order of the sheet or of the model, so offers
    // placed by row number would land on the wrong products.
    g->sortByColumn(2);
    ASSERT_EQ(g->text(1, 1), "7890000000229") << "the blank-led description sorts first";

    // Tomato's offer emptied, lettuce with a comma, eggs as a number, potato not in the sheet.
    const QString caminho = store.programFolder() + "/resposta.xlsx";
    escreverPlanilha(caminho, "FOR->DISTRIBUIDORA SOL",
                     {{"4", "2.5"}, {"7890000000112", ""}, {"7890000000229", "1,75", false}});
    store.dialogs().file(caminho);
    w->Command6[5]->click();
    // Imported amounts read 2.50 and 1.75, while the potato still shows "3.3" as it was typed.
    EXPECT_EQ(ofertasPorCodigo(*g),
              (QStringList{"4=2.50", "7890000000112=", "7890000000229=1.75", "7890000000335=3.3"}));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text, "Pronto...");
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::None);
    EXPECT_TRUE(respostas().isEmpty()) << "stored only by a later save";

    // The save takes the imported offers like typed ones: 2.5 becomes 25000, 1.75 becomes 17500,
    // and the cleared offer is stored as 0.
    w->Command6[0]->click();
    EXPECT_EQ(
        test::linhasDaConsulta(db(), "SELECT CODIGO, PRECOOFERECIDO FROM COTACAO "
                                     "ORDER BY CODIGO"),
        (QStringList{"4|25000", "7890000000112|0", "7890000000229|17500", "7890000000335|33000"}));
}

TEST_F(Estcot2Test, TheExportedWorkbookImportsBackOntoItsLines) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    Grid* g = w->grade();
    ASSERT_TRUE(editar(g, 1, 5, "4.1"));
    ASSERT_TRUE(editar(g, 4, 5, "2.99"));
    w->Command6[4]->click();
    const QStringList ofertas = ofertasPorCodigo(*g);
    // Overwrites each offer after the export, so that any 7 left at the end would be a line the
    // import missed.
    for (int r = 1; r <= g->maxRows(); ++r)
        ASSERT_TRUE(editar(g, r, 5, "7"));
    g->sortByColumn(3);

    store.dialogs().file(processos.opened.value(0));
    w->Command6[5]->click();
    // The two products exported without an offer are blank again: their codes are in the sheet, so
    // the empty cells clear the 7. The others match by amount, 4.1 now being written as 4.10.
    EXPECT_EQ(ofertasPorCodigo(*g),
              (QStringList{"4=", "7890000000112=4.10", "7890000000229=", "7890000000335=2.99"}));
    EXPECT_EQ(ofertas,
              (QStringList{"4=", "7890000000112=4.1", "7890000000229=", "7890000000335=2.99"}));
    EXPECT_EQ(store.dialogs().texts(), (QStringList{"Pronto...", "Pronto..."}));
}

// A workbook the import refuses whole: the file it writes and what the one message says.
struct PlanilhaRecusada {
    const char* caso;
    const char* arquivo;
    // Creates the file at the path it is given; the case of the missing file writes nothing.
    std::function<void(const QString&)> escrever;
    // Pieces that must all be found in the single message, which matters where one workbook has
    // several faults.
    QStringList trechos;
};

TEST_F(Estcot2Test, AWrongWorkbookIsRefusedWholeWithEachCellNamed) {
    const QString sol = QStringLiteral("FOR->DISTRIBUIDORA SOL");
    // Returns a writer to be run later in the loop. It captures the sheet name and the rows by
    // value, because the arguments are gone by the time it is called.
    auto planilha = [](const QString& folha, const QList<LinhaPlanilha>& linhas) {
        return [folha, linhas](const QString& c) { escreverPlanilha(c, folha, linhas); };
    };
    // Rows start at sheet row 3, so the second item of a case is reported as A4 or D4. Several
    // cases begin with a valid offer of 1, which must not reach the grid either, as the workbook
    // is taken whole or not at all.
    const QList<PlanilhaRecusada> casos{
        {"another supplier's workbook",
         "lua.xlsx",
         planilha("FOR->atacado lua", {{"7890000000112", "1"}}),
         {"A planilha selecionada não pertence ao fornecedor listado"}},
        {"a text offer",
         "texto.xlsx",
         planilha(sol, {{"7890000000112", "1"}, {"7890000000229", "um real", false}}),
         {"texto.xlsx", "D4: \"um real\" - a oferta não é um número"}},
        {"a negative offer",
         "negativa.xlsx",
         planilha(sol, {{"7890000000112", "-0.01"}, {"4", "-1,5", false}}),
         {"D3: \"-0.01\" - a oferta é menor que zero", "D4: \"-1,5\" - a oferta é menor que zero"}},
        {"a thousands mark",
         "milhar.xlsx",
         planilha(sol, {{"4", "1.234,50", false}}),
         {"D3: \"1.234,50\" - a oferta não é um número"}},
        {"an offer beyond what the columns hold",
         "enorme.xlsx",
         planilha(sol, {{"7890000000112", "99999999999999999999", false},
                        {"4", "1000000000000", false},
                        {"7890000000229", "1e15", false}}),
         {"enorme.xlsx",
          "D3: \"99999999999999999999\" - a oferta passa do maior valor aceito "
          "(999999999999.99)",
          "D4: \"1000000000000\" - a oferta passa do maior valor aceito (999999999999.99)",
          "D5: \"1e15\" - a oferta passa do maior valor aceito (999999999999.99)"}},
        {"an unknown code",
         "codigo.xlsx",
         planilha(sol, {{"7890000000112", "1"}, {"7890000009999", "2"}}),
         {"A4: \"7890000009999\" - código que não está nesta cotação"}},
        {"a repeated code",
         "repetido.xlsx",
         planilha(sol, {{"7890000000112", "1"}, {"4", "2"}, {"7890000000112", "3"}}),
         {"A5: \"7890000000112\" - código repetido (já está na linha 3)"}},
        {"an offer without a code",
         "semcodigo.xlsx",
         planilha(sol, {{"", "2"}}),
         {"A3: vazia - a oferta desta linha não tem código"}},
        {"every fault at once",
         "todas.xlsx",
         planilha(sol, {{"7890000009999", "1"}, {"4", "x", false}, {"4", "-2"}}),
         {"A3: \"7890000009999\" - código que não está nesta cotação",
          "D4: \"x\" - a oferta não é um número",
          "A5: \"4\" - código repetido (já está na linha 4)",
          "D5: \"-2\" - a oferta é menor que zero"}},
        {"an old Excel file",
         "resposta.xls",
         [](const QString& c) {
             escreverBytes(c, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
         },
         {"resposta.xls", ".xlsx"}},
        {"an old Excel file named .xlsx",
         "disfarcada.xlsx",
         [](const QString& c) {
             // The same bytes as in the case above but under an .xlsx name, so the old format has
             // to be recognised by the content and not by the extension.
             escreverBytes(c, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
         },
         {"disfarcada.xlsx", "formato antigo"}},
        {"a broken zip",
         "quebrada.xlsx",
         [](const QString& c) { escreverBytes(c, "PK\x03\x04 cortado no meio"); },
         {"Não foi possível ler a planilha quebrada.xlsx"}},
        {"a missing file",
         "sumiu.xlsx",
         [](const QString&) {},
         {"Não foi possível ler a planilha sumiu.xlsx"}},
    };

    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    // An offer of 9 on the first line, so that a partial import would show by overwriting or
    // clearing it.
    ASSERT_TRUE(editar(w->grade(), 1, 5, "9"));
    const QStringList grade = test::linhasDaGrade(*w->grade());
    for (const PlanilhaRecusada& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString caminho = store.programFolder() + QLatin1Char('/') + c.arquivo;
        c.escrever(caminho);
        // Clearing comes before the file is set, and it leaves the count of messages below to this
        // case alone.
        store.dialogs().clear();
        store.dialogs().file(caminho);
        w->Command6[5]->click();
        EXPECT_EQ(test::linhasDaGrade(*w->grade()), grade);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message m = store.dialogs().messages.at(0);
        EXPECT_EQ(m.title, "Aviso");
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        for (const QString& t : c.trechos)
            EXPECT_TRUE(m.text.contains(t)) << t.toStdString() << "\n" << m.text.toStdString();
    }
}

TEST_F(Estcot2Test, GivingUpTheFileChoiceChangesNothing) {
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, kSol);
    const QStringList grade = test::linhasDaGrade(*w->grade());
    // No file was set for the dialog, which then answers as if the operator had cancelled.
    w->Command6[5]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Você desistiu de localizar a arquivo."});
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::None);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), grade);
}

// The supplier's answers stored from the model's lines with `oferta` on the tomato's line, as
// the machine that runs `db` saves them.
void gravarRespostasDoSol(Database& db, const char* oferta) {
    QList<RespostaCotacao> linhas;
    // Goes through the grid's cell texts on purpose, so the answers are made as the window makes
    // them from a freshly listed model.
    for (const LinhaCotacao& l : lerLinhasCotacao(db, kModeloEstcot2))
        linhas << respostaDasCelulas(celulasDaLinha(l));
    linhas[0].oferecido = Money::readNumber(QString::fromLatin1(oferta));
    // The empty list in fifth place says that no answers had been listed before, which holds here
    // because the supplier has none yet.
    ASSERT_TRUE(gravarRespostas(db, kModeloEstcot2, kSol, QDate(2026, 3, 10), {}, linhas));
}

TEST_F(Estcot2Test, AnAnswerAnotherMachineDeletedMeanwhileIsNotStoredAgain) {
    gravarRespostasDoSol(db(), "4.1");
    const QList<RespostaCotacao> lidas = lerRespostas(db(), kModeloEstcot2, kSol);
    ASSERT_FALSE(lidas.isEmpty());
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    // One of the listed answers disappears while the other three stay, so the list read above no
    // longer matches the table.
    outra.app.mercado().exec("DELETE FROM COTACAO WHERE CHAVEPRIMARIA = ?", {lidas[0].chave});
    const QStringList depois = respostas();

    QList<RespostaCotacao> linhas = lidas;
    // A change to a different line than the deleted one: the save must still be refused whole,
    // since writing this offer alone would leave the answers half updated.
    linhas[1].oferecido = Money::fromCents(130);
    EXPECT_FALSE(gravarRespostas(db(), kModeloEstcot2, kSol, QDate(2026, 3, 11), lidas, linhas));
    EXPECT_EQ(respostas(), depois);
    // A refused call must hand the rows back as they came, without the new key or date that a
    // successful save would have set.
    EXPECT_EQ(linhas[0].chave, lidas[0].chave);
    EXPECT_EQ(linhas[1].dataCotacao, lidas[1].dataCotacao);
}

// Both machines list the supplier; the other one saves first: this one's save is refused with
// the one message, stores nothing, and lists the answers as the other left them; typed again,
// the offer is stored over them without doubling a line.
TEST_F(Estcot2Test, TheSaveRefusesAnswersAnotherMachineChangedSinceTheListing) {
    struct Caso {
        const char* nome;
        // When false, the window lists the model's lines and the conflict lies in answers that
        // appear where there were none.
        bool respondido; // the supplier's answers stored before the listing
        std::function<void(Database&)> outra;
        QStringList grade;     // the offers the grid lists after the refusal
        QStringList guardadas; // CODIGO|PRECOOFERECIDO stored after the refusal
        QStringList gravadas;  // the same once the offer is typed again and saved
    };
    // In each case 5,00 is typed on grid row 2 and refused, then typed again on row 2 of the
    // refreshed grid. Comparing guardadas with gravadas shows that the second save changes one
    // offer, or stores the four lines if none were left.
    const Caso casos[] = {
        {"oferta alterada",
         true,
         [](Database& b) {
             b.exec("UPDATE COTACAO SET PRECOOFERECIDO = 77700 WHERE CODIGO = '7890000000112'");
         },
         {"7.77", "0.00", "0.00", "0.00"},
         {"7890000000112|77700", "7890000000229|0", "4|0", "7890000000335|0"},
         {"7890000000112|77700", "7890000000229|50000", "4|0", "7890000000335|0"}},
        {"cotação apagada",
         true,
         [](Database& b) { apagarRespostas(b, kModeloEstcot2); },
         {"", "", "", ""},
         {},
         {"7890000000112|0", "7890000000229|50000", "4|0", "7890000000335|0"}},
        // The keys of the deleted answers are given out again on a SQLite file.
        {"cotação apagada e gravada noutra ordem",
         true,
         [](Database& b) {
             // The answers come back in reverse order and may get the same keys, so a check by key
             // alone would put the lettuce's offer on another product. After the refusal grid row
             // 2 is code "4", which is why the retyped 5,00 ends there.
             apagarRespostas(b, kModeloEstcot2);
             for (const char* codigo : {"7890000000335", "4", "7890000000229", "7890000000112"})
                 b.exec("INSERT INTO COTACAO (MODELO, FORNECEDOR, CODIGO, DESCRICAO, "
                        "PRECOOFERECIDO, DATACOTACAO) VALUES (?, 'DISTRIBUIDORA SOL', ?, 'X', 0, "
                        "'2026-03-10')",
                        {kModeloEstcot2, codigo});
         },
         {"0.00", "0.00", "0.00", "0.00"},
         {"7890000000335|0", "4|0", "7890000000229|0", "7890000000112|0"},
         {"7890000000335|0", "4|50000", "7890000000229|0", "7890000000112|0"}},
        {"primeiras respostas",
         false,
         [](Database& b) { gravarRespostasDoSol(b, "3"); },
         {"3.00", "0.00", "0.00", "0.00"},
         {"7890000000112|30000", "7890000000229|0", "4|0", "7890000000335|0"},
         {"7890000000112|30000", "7890000000229|50000", "4|0", "7890000000335|0"}},
    };
    // Reads through this machine's connection in key order, so the results show the order of
    // insertion as well as the offers.
    auto guardadas = [this] {
        return test::linhasDaConsulta(db(), "SELECT CODIGO, PRECOOFERECIDO FROM COTACAO WHERE "
                                            "FORNECEDOR = 'DISTRIBUIDORA SOL' ORDER BY "
                                            "CHAVEPRIMARIA");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("DELETE FROM COTACAO");
        // The listing starts from four stored answers with a zero offer, or from none at all.
        if (c.respondido) gravarRespostasDoSol(db(), "0");
        estcot2* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        escolher(w, kSol);
        store.dialogs().clear();
        test::OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        // Runs between the listing and the save; this is the change that the save has to notice.
        c.outra(outra.app.mercado());

        test::digitarNaCelula(w->grade(), 2, kRespostaOferecido, QStringLiteral("5,00"));
        w->Command6[0]->click();
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(guardadas(), c.guardadas);
        // The offer typed before the refusal is gone from the grid, which now shows what the other
        // machine left.
        EXPECT_EQ(test::colunaDaGrade(*w->grade(), kRespostaOferecido), c.grade);

        test::digitarNaCelula(w->grade(), 2, kRespostaOferecido, QStringLiteral("5,00"));
        w->Command6[0]->click();
        // The messages were not cleared, so one text here means that the second save raised none.
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(guardadas(), c.gravadas);
        EXPECT_EQ(w->grade()->maxRows(), 0) << "emptied as after every save";
        app().windows().unload(kNomeEstcot2);
    }
}

// Both machines show the quotation; the other one deletes it first. This one's deletion finds
// nothing left and says so, rather than reporting a deletion it did not make.
TEST_F(Estcot2Test, DeletingAQuotationAnotherMachineDeletedSaysNothingWasLeft) {
    respostaDeOutroModelo();
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    gravarOfertasDoSol(w);
    escolher(w, kSol);
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec("DELETE FROM COTACAO WHERE MODELO = ?", {kModeloEstcot2});
    const QStringList depois = respostas();

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command6[2]->click();
    EXPECT_EQ(respostas(), depois);
    // Message 0 is the question, which is still asked; message 1 reports that there was nothing to
    // delete.
    EXPECT_EQ(store.dialogs().texts().value(1),
              "A cotação MAIO - HORTI não tem respostas gravadas: nada foi apagado.");
    EXPECT_EQ(w->grade()->maxRows(), 0);
}

// Walked by keys: a last price of four decimals goes from the model's line through the answer
// grid into the stored answer whole.
TEST_F(Estcot2Test, TheLastPriceKeepsItsFourDecimalsThroughTheAnswer) {
    // 12345 is a price of 1.2345; rounding to two decimals anywhere on the way would bring it back
    // as 12300.
    db().exec("UPDATE COTACAOPROD SET ULTIMOPRECO = 12345 WHERE MODELO = ? AND LINHA = 1",
              {kModeloEstcot2});
    estcot2* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::escolherNaCaixa(w->Combo1, kSol);
    Grid* g = w->grade();
    ASSERT_GE(g->maxRows(), 1);
    // The grid shows all four decimals here, while a price such as 4.5 is shown with two, as 4.50.
    EXPECT_EQ(g->text(1, 3).toStdString(), "1.2345");
    test::digitarNaCelula(g, 1, 5, QStringLiteral("4,1"));
    test::clicar(w, QStringLiteral("&Gravar"));
    // Both columns are read in one row: the last price unchanged, and "4,1" stored as 41000.
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT ULTIMOPRECO, PRECOOFERECIDO FROM COTACAO "
                                           "WHERE CODIGO = '7890000000112'")
                  .join('\n')
                  .toStdString(),
              "12345|41000");
}

} // namespace
