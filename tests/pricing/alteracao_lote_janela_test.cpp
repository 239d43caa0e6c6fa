/*
 * Tests the window that edits many products at once: a filter row searches, a list shows the
 * products found, and a repeat row copies typed values over the selected rows or all of them.
 * Edits stay in the list, marked in kAlterada, until the save writes them to PRODUTOS, so the
 * tests compare gravados() before and after it. The fixture stores five products, and abrirGraos
 * lists three of them in a known order that tests address by row number. Around the save, the
 * tests also follow price histories, audit lines, undo, refusals and changes made through a second
 * connection.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/Form_ClientesEspeciais.h"
#include "pricing/alteracao_lote.h"
#include "pricing/janelas_precos.h"
#include "registers/cadastros.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

using F = Form_ClientesEspeciais;

// Prices are given as typed text and pass through dinheiro, so a row can tell an empty field
// (nullptr) from a stored zero; the searches and the cliente+ cases need both.
struct ProdutoPrecoCliente {
    const char* codigo;
    const char* digito;
    const char* descricao;
    const char* fornecedor;
    const char* grupo;
    const char* venda;
    const char* promocao; // nullptr: empty field
    int ativa;            // -1: empty field
    const char* clienteMais;
};

// Two codes of the same numeric value ("000000000007" and "7") are two products.
const ProdutoPrecoCliente kProdutosPrecoCliente[] = {
    {"000000000001", "1", "ARROZ TIO", "ACME LTDA", "GRAOS", "20", "15", 1, nullptr},
    {"000000000002", "2", "BISCOITO D'OURO", "BETA", "D'OURO", "10", nullptr, -1, "5"},
    {"000000000007", "7", "CAFE", "ACME LTDA", "GRAOS", "15", "11", 1, "0"},
    {"7", "3", "CAFE MOIDO", "GAMA", "GRAOS", "20", "0", 0, "1"},
    {"000000000009", "", "SEM DIGITO", "ACME LTDA", "GRAOS", "1", "0", 0, nullptr},
};

// A missing text becomes a null of integer type, stored as an empty field and not as 0. Other
// texts become ten-thousandths: "20" is stored as 200000.
QVariant dinheiro(const char* texto) {
    return texto ? Money::readNumber(QString::fromLatin1(texto)).toDb()
                 : QVariant(QMetaType(QMetaType::LongLong));
}

// Sets up the products, a fixed clock and a simulated product record, which notes the caller and
// the code it was opened with. Its helpers search, read the list back as text and read what is
// stored.
class AlteracaoLoteTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the inserts would run on a store that is not ready.
        if (HasFatalFailure()) return;
        int codigo = 0;
        for (const char* g : {"GRAOS", "D'OURO"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++codigo, QString::fromUtf8(g)});
        // METODO and ETIQUETAS start at 0 and IMPRESSO at 1, the opposite of what a save leaves,
        // so the save test can see all three change.
        for (const ProdutoPrecoCliente& p : kProdutosPrecoCliente)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                      "PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS, "
                      "METODO, ETIQUETAS, IMPRESSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                       QString::fromUtf8(p.descricao), QString::fromLatin1(p.fornecedor),
                       QString::fromUtf8(p.grupo), dinheiro("2"), dinheiro(p.venda),
                       dinheiro(p.promocao),
                       p.ativa < 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(p.ativa),
                       dinheiro(p.clienteMais)});
        // The price histories and the printed title carry this date and time, so it has to be
        // fixed for their texts to be compared.
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        registrarJanelasPrecos(app(), processos, etiquetas);
        app().windows().add(QStringLiteral("pproduto"), [this] {
            return new test::FichaSimulada([this] {
                fichaChamador = app().state.form_chamador;
                fichaCodigo = app().state.codigo_grade_fixo;
            });
        });
        // The list's window must stay first: tests that open it once per case unload
        // janelas.front().
        janelas = {QStringLiteral("Form_ClientesEspeciais"), QStringLiteral("pproduto")};
    }

    F* abrir() { return mostrar<F>(QStringLiteral("Form_ClientesEspeciais")); }

    // Fills the filter row and searches.
    void buscar(F* w, const QStringList& filtro) {
        // All six cells are rewritten, so nothing of the previous search remains. A cell the
        // caller leaves out gets "2", the state in which a switch does not filter.
        for (int c = 1; c <= 6; ++c)
            w->grid5->setText(1, c, c <= filtro.size() ? filtro.at(c - 1) : QStringLiteral("2"));
        w->pesquisar();
    }
    // The products of GRAOS with a check digit: ARROZ TIO, CAFE, CAFE MOIDO.
    F* abrirGraos() {
        F* w = abrir();
        // SEM DIGITO is in GRAOS too but has no check digit, so it is not listed. A window that
        // failed to open is returned as null for the test's own assertion to report.
        if (w) buscar(w, {"", "", "", "GRAOS", "2", "2"});
        return w;
    }
    // Gives one text per list row with the chosen columns in the order asked, so the expected
    // lists show both the values and the row order.
    QStringList celulas(F* w, std::initializer_list<int> colunas) {
        QStringList linhas;
        for (int r = 1; r <= w->grid4->maxRows(); ++r) {
            QStringList l;
            for (int c : colunas)
                l << w->grid4->text(r, c);
            linhas << l.join('|');
        }
        return linhas;
    }
    // Reads all five products, not only those listed, so a write to the wrong row is noticed.
    // Codes sort as text, which puts "7" after the codes padded with zeros.
    QStringList gravados() {
        return test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, DESCRICAO, FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA, "
                  "PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS, METODO, ETIQUETAS, IMPRESSO "
                  "FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    // Applies one cell of the repeat row and then resets it, so that the next repeat does not
    // apply it again. The switch goes back to "2", since "0" and "1" would both change the rows.
    // Cells filled directly by a test stay and are applied along with it.
    void repetir(F* w, int celula, const QString& texto) {
        w->grid7->setText(1, celula, texto);
        w->repetir();
        w->grid7->setText(1, celula, celula == F::kRepetirAtivada ? "2" : "");
    }

    // Both are filled by the simulated record's callback from the application state the list
    // leaves behind.
    QString fichaChamador;
    QString fichaCodigo;
};

TEST_F(AlteracaoLoteTest, OnlyThePromotionFilterShowsTheMessageAndListsNothing) {
    F* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Alteração por Lote");
    // The promotion switch does not count as a filled field, whether on or off, and neither does a
    // text made of blanks.
    for (const QStringList& filtro :
         {QStringList{"", "", "", "", "1", "2"}, QStringList{"", "", "", "", "0", "2"},
          QStringList{" ", "  ", "", "", "2", "2"}}) {
        // Messages pile up across searches, so they are cleared for the count of one to belong to
        // this case.
        store.dialogs().clear();
        buscar(w, filtro);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.front().text.toStdString(),
                  "ATENÇÃO, PRECISA PREENCHER AO MENOS UM CAMPO DA PRIMEIRA GRADE.");
        EXPECT_EQ(w->grid4->maxRows(), 0);
    }
}

TEST_F(AlteracaoLoteTest, TheFiltersFindTheirProductsWithTypedTextsBound) {
    F* w = abrir();
    ASSERT_NE(w, nullptr);
    // The drop-down lists: a blank entry, then suppliers and groups in order.
    EXPECT_EQ(w->grid5->comboItems(1, 4), (QStringList{"", "D'OURO", "GRAOS"}));
    EXPECT_EQ(w->grid7->comboItems(1, 3), (QStringList{"", "D'OURO", "GRAOS"}));
    struct Caso {
        QStringList filtro;
        QStringList codigos;
    };
    // The list shows code and check digit joined: "7" with digit 3 appears as "73". The last
    // switch separates products with a cliente+ price above zero from those where it is zero or
    // empty, so ARROZ TIO (empty) and CAFE (0) come together. "%" and the quoted text find nothing
    // because they are searched for as plain characters.
    const Caso casos[] = {
        {{"00000000000", "", "", "", "2", "2"},
         {"0000000000011", "0000000000022", "0000000000077"}},
        {{"", "d'ouro", "", "", "2", "2"}, {"0000000000022"}},
        {{"", "", "acme", "", "2", "2"}, {"0000000000011", "0000000000077"}},
        {{"", "", "", "GRAOS", "1", "2"}, {"0000000000011", "0000000000077"}},
        {{"", "", "", "GRAOS", "0", "2"}, {"73"}},
        {{"", "", "", "D'OURO", "0", "2"}, {"0000000000022"}}, // empty switch: not active
        {{"", "", "", "", "2", "1"}, {"0000000000022", "73"}},
        {{"", "", "", "", "2", "0"}, {"0000000000011", "0000000000077"}},
        {{"", "cafe", "", "", "2", "2"}, {"0000000000077", "73"}},
        {{"", "%", "", "", "2", "2"}, {}},
        {{"' OR '1'='1", "", "", "", "2", "2"}, {}},
    };
    for (const Caso& c : casos) {
        buscar(w, c.filtro);
        EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kCodigo), c.codigos)
            << c.filtro.join('/').toStdString();
        EXPECT_EQ(w->Label5->text(), QString::number(c.codigos.size()) + " Encontrados");
    }
    // A search that finds nothing is not an error: the empty results above show "0 Encontrados"
    // and no message.
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(AlteracaoLoteTest, TheSearchShowsEmptyPromotionFieldsAsZeroAndWritesNothing) {
    F* w = abrir();
    ASSERT_NE(w, nullptr);
    const QStringList antes = gravados();
    buscar(w, {"", "BISCOITO", "", "", "2", "2"});
    ASSERT_EQ(w->grid4->maxRows(), 1);
    // The last three cells are cliente+, the empty change mark and the bare product code that
    // serves as the row's key.
    EXPECT_EQ(test::linhasDaGrade(*w->grid4),
              QStringList{"|0000000000022|BISCOITO D'OURO|BETA|D'OURO|2.00|10.00|0.00|0|5.00||"
                          "000000000002"});
    // The zeros shown for the empty promotion fields exist only in the list; the stored fields
    // stay empty.
    EXPECT_EQ(gravados(), antes);
    EXPECT_EQ(w->Label2[2]->text(), "Todas as linhas estão selecionadas");
}

TEST_F(AlteracaoLoteTest, ClienteMaisFromAPriceOrAPercentage) {
    struct Caso {
        const char* digitado;
        const char* venda;
        const char* promocao;
        bool ativa;
        const char* texto;
        bool recusado;
    };
    // The percentage is taken off the promotion price when that is active and above zero,
    // otherwise off the sale price: 10% off 20 gives 18.00, but 13.50 with an active promotion of
    // 15. A typed price above an active promotion is lowered to it (12.00 becomes 11.00), and one
    // above the sale price is refused. Results round to cents: 33.333% off 10 leaves 6.67.
    const Caso casos[] = {
        {"9.50", "10", "0", false, "9.50", false},
        {"12.00", "10", "0", false, "", true},
        {"12.00", "15", "11", true, "11.00", false},
        {"12.00", "15", "11", false, "12.00", false},
        {"12,5", "15", "0", false, "12.50", false},
        {"10%", "20", "0", false, "18.00", false},
        {"10%", "20", "15", true, "13.50", false},
        {"10%", "20", "15", false, "18.00", false},
        {"10 %", "20", "0", true, "18.00", false},
        {"33.333%", "10", "0", false, "6.67", false},
        // A cut that leaves no price is refused like a price above the sale one.
        {"100%", "20", "0", false, "", true},
        {"150%", "20", "15", true, "", true},
    };
    for (const Caso& c : casos) {
        const lote::ClienteMais r =
            lote::clienteMaisRepetido(c.digitado, Money::readNumber(QString::fromLatin1(c.venda)),
                                      Money::readNumber(QString::fromLatin1(c.promocao)), c.ativa);
        EXPECT_EQ(r.texto, c.texto) << c.digitado;
        EXPECT_EQ(r.recusado, c.recusado) << c.digitado;
        // A price refused for being too high has no error text; only the flag tells the caller to
        // keep the row's own value.
        EXPECT_TRUE(r.erro.isEmpty()) << c.digitado;
    }
    struct Recusa {
        const char* digitado;
        const char* erro;
    };
    // Here the text cannot be read as an amount, so an error text comes with the refusal. It
    // quotes the number without its percent sign, and "%" alone counts as no value typed.
    const Recusa recusas[] = {
        {"abc", "Cliente +: \"abc\" não é um número."},
        {"1 5", "Cliente +: \"1 5\" não é um número."},
        {"x%", "Cliente +: \"x\" não é um número."},
        {"%", "Cliente +: digite um valor."},
        {"9999999%", "Cliente +: \"9999999\" passa do maior valor aceito (999999.00)."},
    };
    for (const Recusa& c : recusas) {
        const lote::ClienteMais r = lote::clienteMaisRepetido(QString::fromLatin1(c.digitado),
                                                              Money::fromReais(20), Money(), false);
        EXPECT_TRUE(r.recusado) << c.digitado;
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro)) << c.digitado;
    }
}

// The operator types over a price cell and a repeat, then clicks "&Gravar".
TEST_F(AlteracaoLoteTest, TypedAmountsAreStoredAsReadOrRefuseTheSave) {
    struct Caso {
        const char* venda;       // typed over the first row's "Venda"
        const char* clienteMais; // typed in the repeat row's "Cliente +" and repeated
        QStringList mensagens;
        const char* gravado; // PRECOVENDA of the first row's product; empty: nothing stored
    };
    // The comma is read as the decimal separator, so "12,5" is stored as 125000. Unreadable,
    // negative and too large amounts each give one message and stop the save.
    const Caso casos[] = {
        {"12,5", "", {}, "125000"},
        {"abc", "", {"Venda: \"abc\" não é um número."}, ""},
        {"-3", "", {"Venda: \"-3\" não pode ser negativo."}, ""},
        {"99999999999999",
         "",
         {"Venda: \"99999999999999\" passa do maior valor aceito (999999999999.99)."},
         ""},
        // The repeat refuses the cliente+ and changes no row; the typed sale price is stored.
        {"12", "abc", {"Cliente +: \"abc\" não é um número."}, "120000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.venda + std::string(" ") + c.clienteMais);
        F* w = abrirGraos();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        const QString codigo = w->grid4->text(1, F::kChave);
        // Taken again in each case, because an earlier case may have stored a new price in the
        // same store.
        const QStringList antes = gravados();
        const QString clienteAntes = w->grid4->text(1, F::kClienteMais);
        store.dialogs().clear();
        test::digitarNaCelula(w->grid4, 1, F::kVenda, QString::fromLatin1(c.venda));
        if (*c.clienteMais) {
            // The repeat row has no tick or code column, so each of its cells sits two places
            // before the same column of the list.
            test::digitarNaCelula(w->grid7, 1, F::kClienteMais - 2,
                                  QString::fromLatin1(c.clienteMais));
            w->repetir();
            // A refused repeat leaves the row's cliente+ as it was instead of clearing it.
            EXPECT_EQ(w->grid4->text(1, F::kClienteMais), clienteAntes);
        }
        QPushButton* gravar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Gravar")) gravar = b;
        ASSERT_NE(gravar, nullptr);
        gravar->click();
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
        if (*c.gravado) {
            EXPECT_EQ(test::linhasDaConsulta(
                          db(), "SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo}),
                      QStringList{QString::fromLatin1(c.gravado)});
        } else {
            EXPECT_EQ(gravados(), antes);
            EXPECT_EQ(w->grid4->text(1, F::kAlterada), "1"); // still to store
        }
        // Unloading drops the edits and marks of this case; the next one opens a new window and
        // reads the products again.
        app().windows().unload(janelas.front());
    }
}

TEST_F(AlteracaoLoteTest, TheRepeatWritesClienteMaisAndKeepsARefusedRowsOwnInRed) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    // ARROZ TIO and CAFE have active promotions of 15 and 11, so 10% off gives 13.50 and 9.90.
    // CAFE MOIDO has none, so its sale price of 20 gives 18.00.
    repetir(w, 8, "10%");
    EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kClienteMais),
              (QStringList{"13.50", "9.90", "18.00"}));
    EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kAlterada), (QStringList{"1", "1", "1"}));
    // Above an active promotion price the promotion price holds; above the sale price the
    // row keeps its own, in red.
    repetir(w, 8, "16");
    EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kClienteMais),
              (QStringList{"15.00", "11.00", "16.00"}));
    // CAFE MOIDO sells at 20 with no active promotion, so 21 is refused and its 16.00 stays, in
    // red. The other two are held at their promotion prices as before, and CAFE gets no colour.
    repetir(w, 8, "21");
    EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kClienteMais),
              (QStringList{"15.00", "11.00", "16.00"}));
    EXPECT_EQ(w->grid4->foreColor(3, F::kClienteMais), QColor(255, 0, 0));
    EXPECT_FALSE(w->grid4->foreColor(2, F::kClienteMais).isValid());
    // A sale price repeated with the percentage comes first.
    w->grid7->setText(1, 5, "30");
    repetir(w, 8, "10%");
    EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kClienteMais),
              (QStringList{"13.50", "9.90", "27.00"}));
    // A repeat that succeeds takes away the red left by the refused one; an invalid colour means
    // the cell has none of its own.
    EXPECT_FALSE(w->grid4->foreColor(3, F::kClienteMais).isValid());
}

TEST_F(AlteracaoLoteTest, AGreyAtivadaLeavesTheSwitchesButMarksTheRows) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grid7->text(1, F::kRepetirAtivada), "2");
    EXPECT_EQ(w->dicaAtivada(), "Não repete a promoção");
    struct Caso {
        const char* ativada;
        const char* dica;
        QStringList depois;
    };
    const Caso casos[] = {
        {"2", "Não repete a promoção", {"1", "1", "0"}},
        {"1", "Ativa promoção", {"1", "1", "1"}},
        {"0", "Desativa promoção", {"0", "0", "0"}},
    };
    for (const Caso& c : casos) {
        // Searching again reloads the stored switches (1, 1, 0) and clears the marks, so each case
        // starts from the same rows.
        buscar(w, {"", "", "", "GRAOS", "2", "2"});
        w->grid7->setText(1, F::kRepetirAtivada, c.ativada);
        EXPECT_EQ(w->dicaAtivada(), c.dica);
        w->repetir();
        EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kAtivada), c.depois) << c.ativada;
        // Even the grey switch marks all three rows, although it changes none of their values.
        EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kAlterada), (QStringList{"1", "1", "1"}));
    }
}

TEST_F(AlteracaoLoteTest, TheRepeatCoversTheSelectedBlockOnly) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    // Only the rows of the block matter: its columns 3 to 5 do not limit what the repeat fills,
    // and selecao() gives columns as 0.
    w->grid4->selectBlock({2, 3, 3, 5});
    EXPECT_EQ(w->Label2[2]->text(), "Linhas selecionadas de 2 até 3");
    w->grid7->setText(1, 1, "cafe gourmet");
    // Sends the click the grid would send, so the path from the "Repetir" cell to the repeat is
    // tested as well.
    emit w->grid7->cellClicked(1, F::kCelulaRepetir);
    EXPECT_EQ(celulas(w, {F::kDescricao, F::kAlterada}),
              (QStringList{"ARROZ TIO|", "cafe gourmet|1", "cafe gourmet|1"}));
    // The selection outlives the repeat, so another value can be applied to the same rows without
    // selecting them again.
    EXPECT_EQ(w->selecao(), (GridBlock{2, 0, 3, 0}));
    EXPECT_EQ(w->grid4->activeRow(), 2);
    EXPECT_EQ(w->Label2[2]->text(), "Linhas selecionadas de 2 até 3");
}

TEST_F(AlteracaoLoteTest, UndoRestoresEachRowsOwnCellsAfterASort) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(editar(w->grid4, 1, F::kVenda, "99"));
    w->grid4->setText(2, F::kEt, "1");
    repetir(w, 8, "50"); // refused on every row: red
    // Sorting by sale price moves ARROZ TIO, now at 99, from first to last. Undo must therefore
    // match rows to their original values by product and not by position.
    emit w->grid4->headingClicked(F::kVenda);
    EXPECT_EQ(celulas(w, {F::kCodigo, F::kVenda, F::kAlterada}),
              (QStringList{"0000000000077|15.00|1", "73|20.00|1", "0000000000011|99|1"}));
    EXPECT_EQ(w->grid4->property("Tag").toInt(), F::kVenda);
    w->Command1[1]->click();
    // The values return but the sorted order stays, which is why ARROZ TIO is still last with its
    // 20.00 back. The tick in kEt is undone too, and its cliente+ is empty again rather than 0.00.
    EXPECT_EQ(
        celulas(w, {F::kEt, F::kCodigo, F::kVenda, F::kClienteMais, F::kAlterada}),
        (QStringList{"|0000000000077|15.00|0.00|", "|73|20.00|1.00|", "|0000000000011|20.00||"}));
    for (int r = 1; r <= 3; ++r)
        EXPECT_FALSE(w->grid4->foreColor(r, F::kClienteMais).isValid());
    EXPECT_EQ(w->Label2[2]->text(), "Todas as linhas estão selecionadas");
}

TEST_F(AlteracaoLoteTest, SaveStoresTheChangedRowsByTheirKey) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    const QStringList antes = gravados();
    // Opening the store may have left audit lines, so only those added after this count are
    // compared.
    const qsizetype auditados = test::textosAuditoria(store).size();
    // "7" (CAFE MOIDO) shares the numeric value of CAFE's code.
    ASSERT_TRUE(editar(w->grid4, 3, F::kDescricao, "cafe moido extra"));
    EXPECT_EQ(w->grid4->text(3, F::kAlterada), "1");
    w->Command1[0]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    QStringList esperado = antes;
    // Matching "7|" with the separator picks only the product with code "7"; "000000000007" does
    // not begin that way. The description is stored in capitals, METODO and ETIQUETAS become 1 and
    // IMPRESSO 0.
    for (QString& l : esperado)
        if (l.startsWith("7|")) l = "7|CAFE MOIDO EXTRA|GAMA|GRAOS|20000|200000|0|0|10000|1|1|0";
    EXPECT_EQ(gravados(), esperado);
    EXPECT_EQ(test::textosAuditoria(store).mid(auditados),
              QStringList{"Alteração por lote Cliente especial 73"});
    EXPECT_EQ(w->grid4->text(3, F::kAlterada), "");

    // A repeat over all rows stores them all; the description is cut to its column.
    const int tamanho = tamanhoColuna("PRODUTOS", "DESCRICAO");
    ASSERT_GT(tamanho, 0);
    // Five characters more than the column holds, so the save has to cut the text and not fail.
    repetir(w, 1, QString(tamanho + 5, 'x'));
    w->Command1[0]->click();
    EXPECT_EQ(test::linhasDaConsulta(db(),
                                     "SELECT COD_PRODUTO, DESCRICAO, METODO FROM PRODUTOS "
                                     "WHERE GRUPO = 'GRAOS' AND DIGITO <> '' ORDER BY COD_PRODUTO"),
              (QStringList{"000000000001|" + QString(tamanho, 'X') + "|1",
                           "000000000007|" + QString(tamanho, 'X') + "|1",
                           "7|" + QString(tamanho, 'X') + "|1"}));
    // One line came from the first save and three from this one, one for each product stored.
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados + 4);
    // Undo comes back to what was stored.
    w->desfazer();
    EXPECT_EQ(w->grid4->text(1, F::kDescricao), QString(tamanho + 5, 'x'));
}

// "&Gravar" with no row changed says so, and how to apply a repeat row typed; Enter in the repeat
// row applies it as its "Repetir" cell does.
TEST_F(AlteracaoLoteTest, ASaveWithNothingChangedSaysSoAndEnterAppliesTheRepeat) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    const QStringList antes = gravados();
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(F::kNadaAlterado)});

    store.dialogs().clear();
    // The value is typed in the repeat row but not applied, so no list row is marked. The save
    // then gives the other message and still stores nothing.
    test::digitarNaCelula(w->grid7, 1, 5, QStringLiteral("9,99"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(F::kRepeticaoNaoAplicada)});
    EXPECT_EQ(gravados(), antes);

    store.dialogs().clear();
    // The earlier click on the button took the focus away, so the cell is clicked again to receive
    // the Enter key.
    test::clicarCelula(w->grid7, 1, 5);
    test::tecla(Qt::Key_Return);
    EXPECT_EQ(w->grid4->text(1, F::kVenda), QStringLiteral("9.99"));
    EXPECT_EQ(w->grid4->text(1, F::kAlterada), QStringLiteral("1"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    // With no block selected the repeat covers all three listed products, and 9.99 is stored as
    // 99900.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUTOS WHERE GRUPO = 'GRAOS' AND DIGITO <> '' "
                          "AND PRECOVENDA = 99900")
                  .toInt(),
              3);
}

TEST_F(AlteracaoLoteTest, ChangedPricesAreRecordedInTheHistoriesAsTheRecordDoes) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    // The edits below go by row number, so the order of the rows is confirmed first.
    ASSERT_EQ(w->grid4->text(1, F::kChave), "000000000001");
    ASSERT_EQ(w->grid4->text(2, F::kChave), "000000000007");
    ASSERT_EQ(w->grid4->text(3, F::kChave), "7");
    test::digitarNaCelula(w->grid4, 1, F::kVenda, "21");
    test::digitarNaCelula(w->grid4, 2, F::kCusto, "3");
    test::digitarNaCelula(w->grid4, 2, F::kPromocao, "12");
    test::digitarNaCelula(w->grid4, 3, F::kDescricao, "cafe moido extra"); // no price changed
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join("|").toStdString();
    // A row is written when the sale or the cost price changes, with both old and new values.
    // ARROZ TIO goes from 200000 to 210000 in sale, CAFE from 20000 to 30000 in cost with its sale
    // price repeated unchanged.
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT CODIGO, DESCRICAO, FORNECEDOR, DATA, "
                                           "PRECOVENDAANTERIOR, PRECOCUSTOANTERIOR, "
                                           "PRECOVENDAATUAL, PRECOCUSTOATUAL FROM TODOSOSPRECOS "
                                           "ORDER BY CODIGO"),
              (QStringList{"000000000001|ARROZ TIO|ACME LTDA|2026-03-10 09:30:00|200000|20000|"
                           "210000|20000",
                           "000000000007|CAFE|ACME LTDA|2026-03-10 09:30:00|150000|20000|150000|"
                           "30000"}));
    // CAFE enters with its new promotion price of 120000, since its sale price did not change.
    // CAFE MOIDO had only its description edited and appears in none of the histories.
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, PRECO, DATA FROM MEDIAVENDA "
                                           "ORDER BY COD_PRODUTO"),
              (QStringList{"000000000001|210000|2026-03-10", "000000000007|120000|2026-03-10"}));
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, PRECO FROM MEDIACUSTO"),
              QStringList{"000000000007|30000"});
}

TEST_F(AlteracaoLoteTest, ARowAnotherMachineChangedSinceTheSearchIsReadAgainNotStored) {
    // A second connection to the same database file plays the other machine.
    Database outra;
    ASSERT_TRUE(outra.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    const qsizetype auditados = test::textosAuditoria(store).size();
    // The repeat comes before the other machine's updates, so the list still holds the older
    // values when the save compares them.
    repetir(w, 5, "30");
    // After the search: CAFE's price, and a column the repeat does not touch of CAFE MOIDO.
    outra.exec("UPDATE PRODUTOS SET PRECOVENDA = 170000 WHERE COD_PRODUTO = '000000000007'");
    outra.exec("UPDATE PRODUTOS SET GRUPO = 'D''OURO' WHERE COD_PRODUTO = '7'");
    // The anchored patterns pick the two changed products as the other machine left them; the save
    // must not alter any of their columns.
    const QStringList daOutra = gravados().filter(QRegularExpression("^7\\||^000000000007\\|"));
    w->Command1[0]->click();

    EXPECT_EQ(gravados().filter(QRegularExpression("^7\\||^000000000007\\|")), daOutra);
    // The refusal is made row by row: ARROZ TIO, which nobody else touched, is stored at 30 in the
    // same save.
    EXPECT_EQ(db().scalar("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = '000000000001'")
                  .toLongLong(),
              300000);
    // Only the product stored is audited; the audit line's wording is the save test's.
    const QStringList auditoria = test::textosAuditoria(store).mid(auditados);
    ASSERT_EQ(auditoria.size(), 1);
    EXPECT_TRUE(auditoria.at(0).endsWith(" 0000000000011")) << auditoria.at(0).toStdString();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Outra máquina alterou estes produtos depois que eles foram lidos; eles "
                          "não foram gravados. Os dados foram lidos de novo.\n"
                          "0000000000077 CAFE\n73 CAFE MOIDO"});
    // The refused rows show what the other machine left, no longer marked as changed.
    EXPECT_EQ(
        celulas(w, {F::kCodigo, F::kGrupo, F::kVenda, F::kAlterada}),
        (QStringList{"0000000000011|GRAOS|30|", "0000000000077|GRAOS|17.00|", "73|D'OURO|20.00|"}));

    // Saved again, over what was read again, they are stored.
    repetir(w, 5, "31");
    w->Command1[0]->click();
    EXPECT_EQ(
        test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, GRUPO, PRECOVENDA FROM PRODUTOS "
                                     "WHERE COD_PRODUTO IN ('000000000001', "
                                     "'000000000007', '7') ORDER BY COD_PRODUTO"),
        (QStringList{"000000000001|GRAOS|310000", "000000000007|GRAOS|310000", "7|D'OURO|310000"}));
    // Still only the message of the first save; the second one gave none.
    EXPECT_EQ(store.dialogs().texts().size(), 1);
}

TEST_F(AlteracaoLoteTest, AFailingSaveLeavesEveryRowAsItWas) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    const QStringList antes = gravados();
    const qsizetype auditados = test::textosAuditoria(store).size();
    repetir(w, 5, "30");
    // The error strikes only the product with code "7", while the other two could be written. They
    // must stay unchanged all the same, so the save keeps all its rows or none.
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio", "OLD.COD_PRODUTO = '7'");
    w->Command1[0]->click();
    test::permitir(db(), "PRODUTOS");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.front().text.contains("disco cheio"));
    EXPECT_EQ(gravados(), antes);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
    // The marks stay after the failure, so the same edits can be saved again without typing them
    // anew.
    EXPECT_EQ(test::colunaDaGrade(*w->grid4, F::kAlterada), (QStringList{"1", "1", "1"}));
}

TEST_F(AlteracaoLoteTest, ALevelZeroOperatorWritesNothing) {
    // Set before the window opens, since its list and save button are already expected to be
    // locked when it appears.
    app().state.nivel_operador = 0;
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->grid4->isEditable());
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    const QStringList antes = gravados();
    const qsizetype auditados = test::textosAuditoria(store).size();
    // Calls the repeat directly, past the locked list. Whatever it does to the cells, the disabled
    // button ignores the click and nothing is stored or audited.
    repetir(w, 5, "30");
    w->Command1[0]->click();
    EXPECT_EQ(gravados(), antes);
    EXPECT_EQ(test::textosAuditoria(store).size(), auditados);
}

TEST_F(AlteracaoLoteTest, EtiquetasHandsTheTickedRowsAndADoubleClickTheRecord) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    w->grid4->setText(1, F::kEt, "1");
    w->grid4->setText(3, F::kEt, "1");
    w->Command1[3]->click();
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    const PedidoEtiqueta& p = etiquetas.pedidos.front();
    EXPECT_EQ(p.janela, PedidoEtiqueta::Janela::Form_ClientesEspeciais);
    EXPECT_EQ(p.botao, PedidoEtiqueta::Botao::Termica);
    ASSERT_EQ(p.linhas.size(), 2u);
    // The labels receive the bare product code without its check digit, in list order; row 2 was
    // not ticked and is left out.
    EXPECT_EQ(p.linhas[0].codigo, "000000000001");
    EXPECT_EQ(p.linhas[1].codigo, "7");

    // The product record opens for the active row, whatever is ticked: row 2 is CAFE, while the
    // ticks are on rows 1 and 3.
    w->grid4->setActiveCell(2, 3);
    w->alterar();
    EXPECT_EQ(fichaChamador, "Form_ClientesEspeciais");
    EXPECT_EQ(fichaCodigo, "000000000007");
}

TEST_F(AlteracaoLoteTest, PrintsTheListFromTheCodeColumn) {
    F* w = abrirGraos();
    ASSERT_NE(w, nullptr);
    // Sends the printing to a file, and must come before the click that prints, so that the text
    // can be read back.
    w->setDestinoImpressao(pdf());
    w->Command1[2]->click();
    const QString texto = test::textoDoPdf(pdf());
    // The date in the title comes from the fixed clock, and the code is printed with its check
    // digit.
    esperarTrechos(texto, {"Listagem de produtos cliente+ - 10/03/2026", "ARROZ TIO", "CAFE MOIDO",
                           "Cliente+", "0000000000011"});
}

// What the product record refuses the list refuses too, at the save, naming the product; the
// row stays marked to be stored and nothing of the save is written.
TEST_F(AlteracaoLoteTest, TheSaveRefusesWhatTheProductRecordRefuses) {
    struct Caso {
        const char* nome;
        int coluna;           // clicked (the switch) or typed into on CAFE MOIDO's row
        const char* digitado; // nullptr: a click
        const char* mensagem;
    };
    // CAFE MOIDO fits both cases: its promotion is off with a price of 0, so one click turns it on
    // without a price, and its sale price of 20 is below the 25 typed.
    const Caso casos[] = {
        {"promotion switched on without its price", F::kAtivada, nullptr,
         "7 CAFE MOIDO: Promoção ativada sem preço! Ajuste para gravar."},
        {"cliente+ above the sale price", F::kClienteMais, "25",
         "7 CAFE MOIDO: O preço do cliente+ não pode ser maior que o preço de venda"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        F* w = abrirGraos();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        ASSERT_EQ(w->grid4->text(3, F::kChave), "7");
        const QStringList antes = gravados();
        // Another row changed in the same save is not stored either.
        test::digitarNaCelula(w->grid4, 1, F::kVenda, "21");
        if (c.digitado)
            test::digitarNaCelula(w->grid4, 3, c.coluna, QString::fromLatin1(c.digitado));
        else
            test::clicarCelula(w->grid4, 3, c.coluna);
        store.dialogs().clear();
        test::clicar(w, "&Gravar");
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(gravados(), antes);
        EXPECT_EQ(w->grid4->text(3, F::kAlterada), "1");
        // The cursor moves from the first row, where the other edit was made, to the refused
        // product.
        EXPECT_EQ(w->grid4->currentRow(), 3);
        app().windows().unload(janelas.front());
    }
}

} // namespace
