/*
 * Runs the quotation-building window and the functions under it against a seeded test store. The
 * fixture inserts groups, products, invoices and two quotation models, so a test begins with known
 * rows and opens the window on the current model. From there a test usually lists products in the
 * upper list, selects some, copies them to the grid, saves the grid to COTACAOPROD and reads that
 * table back. Screen and table are checked separately because a grid row exists only on screen
 * until a save succeeds. The last tests cover a failed save, an operator without permission, the
 * printout and a list changed meanwhile by another machine.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/cotacao.h"
#include "pricing/estcot.h"
#include "pricing/janelas_precos.h"
#include "pricing/montagem_cotacao.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_janela.h"
#include "support/outra_maquina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Must match the entry flagged true in SetUp's gravarModelos call: the window opens on that model,
// and the tests read back its lines under this exact spelling, although the title shows it in
// capitals.
const QString kModeloEstcot = QStringLiteral("Mercearia semanal");

// Prices are kept as text and go through Money::readNumber, so 15.5 reaches the table as an exact
// amount and not as a binary fraction.
struct ProdutoEstcot {
    const char* codigo;
    const char* descricao;
    const char* grupo;
    double atual;
    double minimo;
    const char* venda;
    const char* custo;
    const char* nota; // ULTIMANOTA, nullptr for Null
    const char* serie;
};

// The rows differ on purpose: 103 has its group in lower case and stock equal to its minimum of 0,
// 105 is below a minimum of 0, 104 carries an apostrophe in description and group, and 102 is well
// stocked. Changing a stock or minimum changes the expected lists of several tests.
const ProdutoEstcot kProdutosEstcot[] = {
    {"000000000101", "arroz tipo 1", "MERCEARIA", 5, 10, "20", "15.5", "123", "1"},
    {"000000000102", "AÇÚCAR CRISTAL", "MERCEARIA", 50, 10, "4.99", "3.2", "50", nullptr},
    {"000000000103", "FEIJÃO PRETO", "mercearia", 0, 0, "8", "6", nullptr, nullptr},
    {"000000000104", "BISCOITO D'OURO", "D'OURO", 1, 3, "2.5", "1.75", "999", nullptr},
    {"000000000105", "DETERGENTE", "LIMPEZA", -2, 0, "1.99", "1.1", nullptr, nullptr},
};

class EstcotTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        int grupo = 0;
        // The group code is incremented before use, so the codes run from 1 to 3 in this order.
        for (const char* g : {"MERCEARIA", "D'OURO", "LIMPEZA"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++grupo, QString::fromUtf8(g)});
        // The product's last digit, codigo[11], doubles as its DIGITO. That is why 000000000101
        // appears in the grid as 0000000001011, twelve digits of code followed by the digit.
        for (const ProdutoEstcot& p : kProdutosEstcot)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
                      "ESTOQUEMINIMO, PRECOVENDA, PRECOCOMPRA, ULTIMANOTA, ULTIMASERIE) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(p.codigo), QString(QLatin1Char(p.codigo[11])),
                       QString::fromUtf8(p.descricao), QString::fromUtf8(p.grupo), p.atual,
                       p.minimo, Money::readNumber(QString::fromLatin1(p.venda)).toDb(),
                       Money::readNumber(QString::fromLatin1(p.custo)).toDb(),
                       p.nota ? QVariant(QString::fromLatin1(p.nota)) : QVariant(),
                       p.serie ? QVariant(QString::fromLatin1(p.serie)) : QVariant()});
        // The product's last invoice, another one of it, and one without a series.
        nota("123", "1", "2026-03-02", "000000000101");
        // This invoice is newer than the one product 101 names as its last. A lookup by latest
        // date would give 05/03/2026, while the tests expect 02/03/2026, the date of invoice 123.
        nota("124", "1", "2026-03-05", "000000000101");
        // The series is NULL here and in product 102. In SQL, NULL = NULL is not true, so a plain
        // comparison of the series would miss this invoice and its date, 20/01/2026.
        nota("50", nullptr, "2026-01-20", "000000000102");
        gravarModelos(db(), {{"Outro", false}, {kModeloEstcot, true}});
        // A line in the other model, there to show that saving or clearing the current model
        // leaves the rest of the table alone.
        db().exec("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO) "
                  "VALUES ('Outro', 1, '1', 'FICA')");
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("estcot")};
    }

    void nota(const char* numero, const char* serie, const char* emissao, const char* codigo) {
        db().exec("INSERT INTO NFISCAL (NNOTA, SERIE, DEMISSA, CODPRODUTO) VALUES (?, ?, ?, ?)",
                  {QString::fromLatin1(numero),
                   serie ? QVariant(QString::fromLatin1(serie)) : QVariant(),
                   QString::fromLatin1(emissao), QString::fromLatin1(codigo)});
    }

    estcot* abrir() { return mostrar<estcot>(QStringLiteral("estcot")); }

    // Lists the whole register and selects the products of `codigos` (last 3 digits).
    static void selecionar(estcot* w, std::initializer_list<const char*> codigos) {
        // Reads the register only when nothing is listed yet, so a list already on screen is kept.
        // Selections add up across calls, and a code that is not listed is skipped without an
        // error.
        if (w->itensLista().isEmpty()) w->lerprodutos();
        for (const char* c : codigos) {
            const QString codigo = QStringLiteral("000000000") + QLatin1String(c);
            for (int i = 0; i < w->itensLista().size(); ++i)
                if (w->itensLista().at(i).codigo == codigo)
                    w->List1->selectionModel()->select(w->List1->model()->index(i, 0),
                                                       QItemSelectionModel::Select);
        }
    }

    // The model's stored lines: line, code, description, cost and date.
    QStringList gravadas(const QString& modelo = kModeloEstcot) {
        // Prices come back in the stored unit, ten-thousandths: 15.50 reads as 155000. NULL reads
        // as "nulo", which keeps a missing price apart from a price of 0.
        return test::linhasDaConsulta(db(),
                                      "SELECT LINHA, CODIGO, PRODUTO, ULTIMOPRECO, ULTIMADATA "
                                      "FROM COTACAOPROD WHERE MODELO = ? ORDER BY LINHA",
                                      {modelo});
    }
    QStringList textos() { return store.dialogs().texts(); }
};

// Keeps the order of the items, so comparisons made with it test the sorting as well as the
// selection.
QStringList codigos(const QList<ItemMontagem>& itens) {
    QStringList c;
    for (const ItemMontagem& i : itens)
        c << i.codigo.right(3);
    return c;
}

// Combines the shortage switch, the group and the zero-minimum switch. Shortage means stock below
// the minimum: 101 (5 of 10), 104 (1 of 3) and 105 (-2 of 0) qualify, 103 (0 of 0) does not.
TEST_F(EstcotTest, TheEightListingsSelectByGroupMinimumAndShortage) {
    struct Caso {
        bool falta;
        const char* grupo;
        // When set, products whose minimum is 0 are left out, here 103 and 105, even though 105 is
        // short.
        bool ignorarMinimoZero;
        QStringList codigos;
    };
    // The codes stand in order of description, not of code: arroz, AÇÚCAR, BISCOITO, DETERGENTE,
    // FEIJÃO. Lower-case "arroz" coming first shows that case is ignored and that Ç sorts after R.
    const Caso casos[] = {
        {false, "", false, {"101", "102", "104", "105", "103"}},
        {false, "", true, {"101", "102", "104"}},
        // Groups compare regardless of case.
        {false, "Mercearia", false, {"101", "102", "103"}},
        {false, "MERCEARIA", true, {"101", "102"}},
        {true, "", false, {"101", "104", "105"}},
        {true, "", true, {"101", "104"}},
        {true, "MERCEARIA", false, {"101"}},
        {true, "D'OURO", true, {"104"}},
    };
    for (const Caso& c : casos) {
        FiltroMontagem f;
        f.falta = c.falta;
        f.grupo = QString::fromUtf8(c.grupo);
        f.ignorarMinimoZero = c.ignorarMinimoZero;
        EXPECT_EQ(codigos(listarMontagem(db(), f)), c.codigos)
            << c.falta << " " << c.grupo << " " << c.ignorarMinimoZero;
    }
}

// The list line is fixed-width text, so its fields must end under the words of the title. The
// widths add up as 33 for the description, 1 blank, 12 for the code, 1 for the digit, then 10, 6,
// 9 and 11 for the numbers: the sale price ends at 72 and the cost at 83.
TEST_F(EstcotTest, TheUpperListLinesFitTheirTitle) {
    const QString linha =
        linhaMontagem(QStringLiteral("arroz tipo 1"), QStringLiteral("000000000101"),
                      QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"),
                      QStringLiteral("20.00"), QStringLiteral("15.50"));
    EXPECT_EQ(linha, QStringLiteral("arroz tipo 1") + QString(21, QLatin1Char(' ')) +
                         QStringLiteral(" 0000000001011         5    10    20.00      15.50"));
    // "Venda" ends where the sale price's field ends, "Custo" where the cost's does.
    const QString& t = kTituloListaMontagem;
    EXPECT_EQ(t.indexOf(QStringLiteral("Venda")) + 5, 72);
    EXPECT_EQ(t.indexOf(QStringLiteral("Custo")) + 5, 83);
    EXPECT_EQ(linha.size(), 83);
    EXPECT_EQ(linha.mid(34, 12), QStringLiteral("000000000101"));
    // A description of 40 characters is cut to 33, so the first blank is the separator at index 33
    // and the code still starts at 34.
    const QString longa =
        linhaMontagem(QString(40, QLatin1Char('X')), QStringLiteral("000000000101"),
                      QStringLiteral("1"), QString(), QString(), QString(), QString());
    EXPECT_EQ(longa.indexOf(QLatin1Char(' ')), 33);

    auto* w = abrir();
    EXPECT_EQ(w->Label3->text(), t);
    // Group MERCEARIA has three products, and Check1 drops 103 for its minimum of 0, which leaves
    // two. The first line must equal the text built by linhaMontagem above.
    w->Combo1->setCurrentText(QStringLiteral("MERCEARIA"));
    w->Check1->setChecked(true);
    w->Command1->click();
    const QStringList lista = qobject_cast<QStringListModel*>(w->List1->model())->stringList();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0), linha);
    EXPECT_TRUE(lista.at(1).startsWith(QStringLiteral("AÇÚCAR CRISTAL")));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2"));
    EXPECT_EQ(w->List1->currentIndex().row(), 0);

    // The first entry stands for no group filter. Check1 is still ticked from the step before, so
    // the shortage listing returns 101 and 104 but not 105.
    w->Combo1->setCurrentIndex(0);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("(todos)"));
    w->Command2[0]->click();
    EXPECT_EQ(codigos(w->itensLista()), QStringList({"101", "104"}));
    // The option selects the whole list and then unchecks itself, so it works like a button and
    // can be clicked again.
    w->Option1[0]->click();
    EXPECT_EQ(w->List1->selectionModel()->selectedRows().size(), 2);
    EXPECT_FALSE(w->Option1[0]->isChecked());
    w->Option1[1]->click();
    EXPECT_TRUE(w->List1->selectionModel()->selectedRows().isEmpty());
}

// The date comes from the invoice the product names as its last. Product 103 names none and 104
// names number 999, which has no invoice row, so both show "- x -" in place of a date.
TEST_F(EstcotTest, AddingTakesTheLastInvoiceDateAndRemovingOneLinePerItem) {
    auto* w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Montagem da cotação - MERCEARIA SEMANAL"));
    EXPECT_EQ(app().state.cotacao_atual, kModeloEstcot);
    selecionar(w, {"101", "102", "103", "104"});
    w->Command2[1]->click();
    EXPECT_TRUE(w->List1->selectionModel()->selectedRows().isEmpty());
    // Adding cleared the selection, so this second round adds 101 alone. A product already in the
    // grid is accepted again and gets a row of its own.
    selecionar(w, {"101"});
    w->Command2[1]->click();
    EXPECT_EQ(test::linhasDaGrade(*w->grid1),
              QStringList({"0000000001011|arroz tipo 1|15.50|02/03/2026|",
                           "0000000001022|AÇÚCAR CRISTAL|3.20|20/01/2026|",
                           "0000000001044|BISCOITO D'OURO|1.75|- x -|",
                           "0000000001033|FEIJÃO PRETO|6.00|- x -|",
                           "0000000001011|arroz tipo 1|15.50|02/03/2026|"}));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("5"));

    // Each selected product loses one row, the first that matches. Of the two 101 rows the upper
    // one goes and the one at the bottom stays, which is why 101 ends up last.
    selecionar(w, {"101", "104"});
    w->Command2[2]->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grid1, 1),
              QStringList({"0000000001022", "0000000001033", "0000000001011"}));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("3"));
    EXPECT_TRUE(textos().isEmpty());

    // A double click takes a row off at once.
    w->excluirLinha(2);
    EXPECT_EQ(test::colunaDaGrade(*w->grid1, 1), QStringList({"0000000001022", "0000000001011"}));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("2"));
}

// Coming back to the window reads the stored list again. Row 101 was saved and survives, row 102
// was only on screen and is lost, and the count label must follow the reload.
TEST_F(EstcotTest, AReturnToTheWindowReloadsTheSavedListAndDropsUnsavedRows) {
    auto* w = abrir();
    selecionar(w, {"101"});
    w->Command2[1]->click();
    ASSERT_TRUE(w->gravarlistagem());
    selecionar(w, {"102"});
    w->Command2[1]->click();
    ASSERT_EQ(w->grid1->maxRows(), 2);
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(test::colunaDaGrade(*w->grid1, 1), QStringList{"0000000001011"});
    EXPECT_EQ(w->Label4->text(), QStringLiteral("1"));
}

TEST_F(EstcotTest, FreeDescriptionsKeepTheirRowNumberAsCode) {
    auto* w = abrir();
    selecionar(w, {"101"});
    w->Command2[1]->click();
    // The blanks around the text are trimmed, and leaving the field both adds the row and empties
    // the field. Leaving it again while empty must add nothing, or each pass through the field
    // would create a blank row.
    w->Text1->setText(QStringLiteral("  SACOLA PLASTICA  "));
    sair(w->Text1);
    EXPECT_EQ(w->Text1->text(), QString());
    sair(w->Text1); // empty: nothing added
    selecionar(w, {"104"});
    w->Command2[1]->click();
    selecionar(w, {"103"});
    w->Command2[1]->click();
    // A code whose description was typed away is not saved.
    ASSERT_TRUE(editar(w->grid1, 4, 2, QString()));
    ASSERT_EQ(w->grid1->maxRows(), 4);
    EXPECT_EQ(w->grid1->text(2, 2), QStringLiteral("SACOLA PLASTICA"));

    ASSERT_TRUE(w->gravarlistagem());
    EXPECT_TRUE(textos().isEmpty());
    // A free line has no product code, so the save gives it its row number and writes that into
    // the grid too.
    EXPECT_EQ(w->grid1->text(2, 1), QStringLiteral("2"));
    // Row 4 lost its description and is skipped. The free line has neither price nor date, and the
    // "- x -" shown for 104 is stored as NULL, not as text.
    EXPECT_EQ(gravadas(), QStringList({"1|0000000001011|arroz tipo 1|155000|2026-03-02",
                                       "2|2|SACOLA PLASTICA|nulo|nulo",
                                       "3|0000000001044|BISCOITO D'OURO|17500|nulo"}));

    // The free line moves up and keeps its code.
    w->excluirLinha(1);
    ASSERT_TRUE(w->gravarlistagem());
    EXPECT_EQ(gravadas(), QStringList({"1|2|SACOLA PLASTICA|nulo|nulo",
                                       "2|0000000001044|BISCOITO D'OURO|17500|nulo"}));
    EXPECT_EQ(gravadas(QStringLiteral("Outro")), QStringList({"1|1|FICA|nulo|nulo"}));

    // Activation reloads the saved list: the unsaved row is gone.
    w->Text1->setText(QStringLiteral("NAO GRAVADA"));
    sair(w->Text1);
    w->ativar();
    EXPECT_EQ(
        test::linhasDaGrade(*w->grid1),
        QStringList({"2|SACOLA PLASTICA||- x -|", "0000000001044|BISCOITO D'OURO|1.75|- x -|"}));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("2"));
    const QList<LinhaCotacao> linhas = lerLinhasCotacao(db(), kModeloEstcot);
    ASSERT_EQ(linhas.size(), 2);
    // A price that was never known must come back as no value; 0 would read as a free product.
    EXPECT_FALSE(linhas.at(0).ultimoPreco.has_value());
    EXPECT_EQ(*linhas.at(1).ultimoPreco, Money::readNumber(QStringLiteral("1.75")));
}

// The save is all or nothing. The third row is refused by the database after the rows before it,
// so whatever had been written must be undone for the stored list to equal the earlier one.
TEST_F(EstcotTest, ASaveThatFailsChangesNothing) {
    auto* w = abrir();
    selecionar(w, {"101"});
    w->Command2[1]->click();
    ASSERT_TRUE(w->gravarlistagem());
    const QStringList antes = gravadas();
    w->Text1->setText(QStringLiteral("SACOLA PLASTICA"));
    sair(w->Text1);
    selecionar(w, {"104"});
    w->Command2[1]->click();
    // The refusal applies only to the row with this description. The apostrophe is doubled because
    // the condition is SQL text.
    test::recusar(db(), QStringLiteral("COTACAOPROD"), QStringLiteral("INSERT"),
                  QStringLiteral("disco cheio"),
                  QStringLiteral("NEW.PRODUTO = 'BISCOITO D''OURO'"));
    EXPECT_FALSE(w->gravarlistagem());
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().at(0).startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(textos().at(0).contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(gravadas(), antes);
    // The free line still has no code in the grid: the number appears only once the save has gone
    // through.
    EXPECT_EQ(w->grid1->text(2, 1), QString());

    // "&Remover todos os produtos listados" asks first: No keeps the grid and the saved list.
    test::permitir(db(), QStringLiteral("COTACAOPROD"));
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No);
    const int listadas = w->grid1->maxRows();
    test::abrirJanela(w);
    test::clicar(w, QStringLiteral("&Remover todos os produtos listados"));
    EXPECT_EQ(textos(), QStringList({"Confirma a remoção de todos os produtos listados? A "
                                     "listagem gravada também será apagada."}));
    // No is the default button, so a hasty Enter does not erase the stored list.
    EXPECT_EQ(store.dialogs().messages.at(0).defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(gravadas(), antes);
    EXPECT_EQ(w->grid1->maxRows(), listadas);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    // With Yes the grid, the stored lines and the count all go to zero at once, with no second
    // message and no separate save. The other model keeps its line.
    test::clicar(w, QStringLiteral("&Remover todos os produtos listados"));
    EXPECT_EQ(textos().size(), 1);
    EXPECT_EQ(gravadas(), QStringList());
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->Label4->text(), QStringLiteral("0"));
    EXPECT_EQ(gravadas(QStringLiteral("Outro")), QStringList({"1|1|FICA|nulo|nulo"}));
}

// The operator may still type a free line on screen, which makes 2 rows, but saving and removing
// all are both refused with the same message. The removal is refused before its confirmation
// question is asked.
TEST_F(EstcotTest, AReadOnlyOperatorSavesNothing) {
    db().exec("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO) VALUES (?, 1, '1', 'X')",
              {kModeloEstcot});
    app().state.nivel_operador = 0;
    auto* w = abrir();
    EXPECT_FALSE(w->grid1->isEditable());
    w->Text1->setText(QStringLiteral("SACOLA PLASTICA"));
    sair(w->Text1);
    w->Command6[0]->click();
    w->Command6[1]->click();
    EXPECT_EQ(textos(),
              QStringList(2, QStringLiteral("Operador sem permissão para alterar produtos.")));
    EXPECT_EQ(gravadas(), QStringList({"1|1|X|nulo|nulo"}));
    EXPECT_EQ(w->grid1->maxRows(), 2);
}

TEST_F(EstcotTest, ThePrintCarriesTheDateAndAnEmptyOfferColumn) {
    auto* w = abrir();
    selecionar(w, {"101", "104"});
    w->Command2[1]->click();
    w->setDestinoImpressao(pdf());
    w->Command6[2]->click();
    EXPECT_TRUE(textos().isEmpty()) << textos().join("\n").toStdString();
    const QString texto = test::textoDoPdf(pdf());
    esperarTrechos(texto, {"LOJA TESTE", "Cotação - Emitido em 10/03/2026", "Código", "Ult.Preço",
                           "Data Ult.Compra", "Preço Oferecido", "arroz tipo 1", "0000000001011",
                           "BISCOITO D'OURO", "02/03/2026"});
    // The offer column is printed under its heading but stays blank in the grid.
    EXPECT_EQ(test::colunaDaGrade(*w->grid1, 5), QStringList({"", ""}));

    // Closing must unload the window, not just hide it, and show the stock window once.
    w->Command6[3]->click();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("estcot")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

// The other machine saves the model's list after this window read it: this save is refused
// with the one message and the window lists the lines as the other left them; the free line
// typed again is stored after them.
TEST_F(EstcotTest, AListAnotherMachineSavedSinceTheReadIsNotReplaced) {
    struct Caso {
        const char* nome;
        QStringList outra;    // the other machine's free lines below the stored ones, or
        bool esvaziar;        // its "remove all"
        QStringList grade;    // the window's rows after the refusal
        QStringList gravadas; // stored once "SACOLA" is typed again and saved
    };
    // In the first case OVOS takes line and code 2, so SACOLA becomes 3. In the second nothing is
    // left, so SACOLA starts again at 1.
    const Caso casos[] = {
        {"linha acrescentada",
         {"OVOS"},
         false,
         {"0000000001011|arroz tipo 1||- x -|", "2|OVOS||- x -|"},
         {"1|0000000001011|arroz tipo 1|nulo|nulo", "2|2|OVOS|nulo|nulo", "3|3|SACOLA|nulo|nulo"}},
        {"lista esvaziada", {}, true, {}, {"1|1|SACOLA|nulo|nulo"}},
    };
    // Uses real key presses, with Return ending the entry, where other tests leave the field
    // through sair.
    auto digitarLivre = [](estcot* w) {
        w->Text1->setFocus();
        QTest::keyClicks(w->Text1, QStringLiteral("SACOLA"));
        QTest::keyClick(w->Text1, Qt::Key_Return);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The stored list is put back to one line for each case, because the case before it left
        // its own lines there.
        db().exec("DELETE FROM COTACAOPROD WHERE MODELO = ?", {kModeloEstcot});
        db().exec("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO) "
                  "VALUES (?, 1, '0000000001011', 'arroz tipo 1')",
                  {kModeloEstcot});
        auto* w = abrir();
        ASSERT_NE(w, nullptr);
        const QStringList antes = gravadas();
        store.dialogs().clear();
        {
            // The other machine lives only inside this block and is gone before the window tries
            // to save.
            test::OutraMaquina outra(store);
            ASSERT_TRUE(outra.aberta);
            Database& la = outra.app.mercado();
            // The list just read is handed back to gravarListagem together with the new one. Since
            // nothing changed in between, this save is accepted; the window's later save is based
            // on an older reading.
            QList<QStringList> lidas = lerListagem(la, kModeloEstcot);
            QList<QStringList> linhas = c.esvaziar ? QList<QStringList>() : lidas;
            for (const QString& livre : c.outra)
                linhas << QStringList{QString(), livre, QString(), montagem::kSemCompra, QString()};
            ASSERT_TRUE(gravarListagem(la, kModeloEstcot, lidas, linhas));
        }
        const QStringList daOutra = gravadas();
        // Makes sure the other save did change the table; without a difference there would be
        // nothing to refuse.
        ASSERT_NE(daOutra, antes);

        digitarLivre(w);
        w->Command6[0]->click();
        EXPECT_EQ(textos(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(gravadas(), daOutra);
        EXPECT_EQ(test::linhasDaGrade(*w->grid1), c.grade);

        // The refused save reloaded the grid and dropped the typed line, so it has to be entered
        // again. The message list is not cleared here: still holding one entry afterwards shows
        // that the second save raised nothing new.
        digitarLivre(w);
        w->Command6[0]->click();
        EXPECT_EQ(textos(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(gravadas(), c.gravadas);
        // Unloaded so that the next case opens a fresh window that reads the list just reset.
        app().windows().unload(QStringLiteral("estcot"));
    }
}

} // namespace
