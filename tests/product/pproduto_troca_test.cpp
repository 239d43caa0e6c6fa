/*
 * Checks the list of returned and exchanged goods at three levels: the functions that read codes,
 * quantities and list entries, efetuarTrocas fed with rows built in code, and the tab worked by
 * keys and clicks. On the tab a typed code or description leads to an entry in List2, the entry to
 * a row of grid10, and the ticked rows to efetuarTrocas. From there a row reaches the stock in
 * PRODUTOS, a line in NFISCAL or SAIDAS, the journal MOVIMENTACAO and, for a return, the audit
 * file. The fixture starts both products at stock 10, sales floor 4, deposit 6 and price 3.50, and
 * the expected figures are computed from these. The grid helpers work only after a test has opened
 * the tab and set the widget pointers.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "product/pproduto_fixture.h"
#include "product/troca.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/operador.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::Produto;

namespace {

// The store's clock is set to this instant, so dates and times in stored rows can be compared as
// exact text.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(14, 5, 9));
// The same instant as kAgora in the form used inside the texts of NFISCAL, SAIDAS and the audit
// file. The two constants have to be changed together.
const QString kMomento = QStringLiteral("10/03/2026 14:05:09");

// The last digit typed is the check digit and the rest is the code, padded with zeros to 12
// digits. For "123" the code is 12 and the weighted sum 1 x 1 + 2 x 3 = 7, so the check digit must
// be 3; "124" is refused.
TEST(TrocaTest, ACodeIsReadWithItsCheckDigitLast) {
    using L = CodigoTroca::Leitura;
    // Nenhuma is expected where the text does not begin with a number above zero, as in "abc",
    // "000" or "-5". Text that does begin with one but is no complete code gives Recusada: a lone
    // digit, a wrong check digit, a letter or point inside, or 14 digits. In both cases the code
    // comes back empty.
    struct Caso {
        const char* texto;
        L leitura;
        const char* codigo;
    } casos[] = {
        {"", L::Nenhuma, ""},
        {"   ", L::Nenhuma, ""},
        {"abc", L::Nenhuma, ""},
        {"0", L::Nenhuma, ""},
        {"000", L::Nenhuma, ""},
        {"-5", L::Nenhuma, ""},
        {"5", L::Recusada, ""},
        {"4006381333931", L::Valida, "400638133393"},
        {" 4006381333931 ", L::Valida, "400638133393"},
        {"4006381333932", L::Recusada, ""},
        {"123", L::Valida, "000000000012"},
        {"124", L::Recusada, ""},
        {"12a3", L::Recusada, ""},
        {"12.3", L::Recusada, ""},
        {"40063813339310", L::Recusada, ""},
    };
    for (const Caso& c : casos) {
        const CodigoTroca r = lerCodigoTroca(QString::fromLatin1(c.texto));
        EXPECT_EQ(r.leitura, c.leitura) << c.texto;
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.codigo)) << c.texto;
    }
    // What the text begins with decides between a code search and a description search; a number
    // further on does not count.
    EXPECT_TRUE(buscaPorCodigo("12 CERVEJAS"));
    EXPECT_FALSE(buscaPorCodigo("CERVEJA 12"));
}

// A point is a decimal separator and never a thousands separator, so "1.234" is a little over one
// unit. An empty cell is zero without an error, which later lets its row be skipped instead of
// refusing the list.
TEST(TrocaTest, AQuantityTakesDecimalsWithACommaOrAPoint) {
    struct Caso {
        const char* celula;
        double quantidade;
        const char* mensagem; // the refusal, when there is one
    } casos[] = {
        {"2", 2, nullptr},
        {"1,5", 1.5, nullptr},
        {"0.25", 0.25, nullptr},
        {"1.234", 1.234, nullptr},
        {"", 0, nullptr},
        {" 0,333 ", 0.333, nullptr},
        {"abc", 0, "Quant.: \"abc\" não é um número."},
        {"-1", 0, "Quant.: \"-1\" não pode ser negativo."},
        {"3 un", 0, "Quant.: \"3 un\" não é um número."},
        {"1,2345", 0, "Quant.: \"1,2345\" tem mais de 3 casas decimais."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celula);
        const NumeroDigitado n = quantidadeTroca(QString::fromLatin1(c.celula));
        EXPECT_EQ(n.erro, c.mensagem ? QString::fromUtf8(c.mensagem) : QString());
        // The value is compared only for accepted text; the zeros beside the refusals in the table
        // are not checked.
        if (n.ok()) {
            EXPECT_DOUBLE_EQ(n.valor, c.quantidade);
        }
    }
}

// An entry is code, blank, check digit, blank, description. The split has to follow the blanks and
// not fixed positions, since a code may have fewer than 12 digits. The description is cut at 20
// characters, so "ARROZ TIPO 1 CAMIL 5KG EXTRA" ends after the 5.
TEST(TrocaTest, AnEntryOfTheListGivesTheCodeAndTheDescriptionsBeginning) {
    const QString entrada = entradaTroca({QStringLiteral("000000000123"), QStringLiteral("4"),
                                          QStringLiteral("ARROZ TIPO 1 CAMIL 5KG EXTRA")});
    EXPECT_EQ(entrada, "000000000123 4 ARROZ TIPO 1 CAMIL 5KG EXTRA");
    EXPECT_EQ(colunasTroca(entrada), (QStringList{"000000000123 4", "ARROZ TIPO 1 CAMIL 5"}));
    EXPECT_EQ(colunasTroca("000000000123 4 SAL"), (QStringList{"000000000123 4", "SAL"}));
    // A code shorter than 12 digits, and one without check digit.
    EXPECT_EQ(colunasTroca("1234 0 ZZ SHORT"), (QStringList{"1234 0", "ZZ SHORT"}));
    // An empty check digit leaves two blanks in a row. The first column then keeps its trailing
    // blank, and the description still starts at ZZ.
    EXPECT_EQ(colunasTroca("1234  ZZ SHORT"), (QStringList{"1234 ", "ZZ SHORT"}));
    EXPECT_EQ(codigoDaLinhaTroca("1234 0"), "1234");
    EXPECT_EQ(codigoDaLinhaTroca("000000000123 4"), "000000000123");
}

// The tab "&Troca" over the demo store: two products with known stock and prices, no history
// rows of their own, an empty journal and no audit file.
class PprodutoTrocaTest : public test::PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        // Set before any test action, because the moment is written into the stored rows and is
        // part of the expected texts.
        store.clock().set(kAgora);
        a = produto(3);
        b = produto(7);
        // Prices are stored in ten-thousandths, so 35000 is 3.50 and 20000 is 2.00. The old
        // NFISCAL and SAIDAS rows are deleted because the tests compare or count all rows of a
        // product.
        for (const Produto& p : {a, b}) {
            db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 4, DEPOSITO = 6, "
                      "PRECOVENDA = 35000, PRECOCOMPRA = 20000, UNIDADE = 'UN' "
                      "WHERE COD_PRODUTO = ?",
                      {p.codigo});
            db().exec("DELETE FROM NFISCAL WHERE CODPRODUTO = ?", {p.codigo});
            db().exec("DELETE FROM SAIDAS WHERE codigoproduto = ?", {p.codigo});
        }
        // The doubled quote is SQL for one apostrophe. The description thus carries an apostrophe
        // through the texts written to NFISCAL and to the audit file.
        db().exec("UPDATE PRODUTOS SET DESCRICAOABREVIADA = 'ARROZ D''OURO 5KG' "
                  "WHERE COD_PRODUTO = ?",
                  {a.codigo});
        db().exec("UPDATE PRODUTOS SET DESCRICAOABREVIADA = 'FEIJAO 1KG' WHERE COD_PRODUTO = ?",
                  {b.codigo});
        // The journal is a database of its own, opened here through a second connection beside the
        // one the application uses. A list therefore has to stay consistent across two databases.
        ASSERT_TRUE(diario.openShared(caminhoMovimentacao(app().paths())));
        diario.exec("DELETE FROM MOVIMENTACAO");
        QFile::remove(store.data(nomeArquivoAuditoria(kAgora.date())));
    }

    // Builds a row as the grid holds it: the first column is the code, a blank and the check
    // digit, and the quantity is still the typed text.
    static LinhaTroca linha(const Produto& p, const QString& q, bool entrada, bool saida) {
        return {p.codigo + QLatin1Char(' ') + p.digito, q, entrada, saida};
    }
    // ESTOQUEATUAL, SALAO and DEPOSITO.
    QList<double> estoque(const Produto& p) {
        // The three values are taken by position, so the product must be stored under p.codigo. A
        // test that changes the code in the table has to change its copy in a or b too, and the
        // test that deletes a asks for the stock of b only.
        const QVariantList l = db().linha(
            "SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo});
        return {l.at(0).toDouble(), l.at(1).toDouble(), l.at(2).toDouble()};
    }
    // Gives one text per row with the columns joined by a bar and a null shown as "nulo". The
    // order of the columns here is the order of the expected list in the test of the return line.
    QStringList nfiscal(const Produto& p) {
        return linhasDaConsulta(
            "SELECT CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, VALLIQ, VALICMS, "
            "VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, QTD, VALOR, PRECOCUSTO, "
            "ACRESCIMO, PRECOFINAL, TOTAL, PRECOVENDAANTERIOR, PERCENTUALLUCRO, "
            "PRECOVENDA, QUANTIDADE, UNIDADE, DATAENTRADA FROM NFISCAL "
            "WHERE CODPRODUTO = ?",
            {p.codigo});
    }
    QStringList saidas(const Produto& p) {
        return linhasDaConsulta(
            "SELECT codigoproduto, grupo, DESCRICAO, precovenda, quantidade, data, "
            "origem FROM SAIDAS WHERE codigoproduto = ?",
            {p.codigo});
    }
    // Sorted by product code, so the result does not depend on the order in which the rows were
    // written.
    QStringList journal() {
        return test::linhasDaConsulta(
            diario, "SELECT DATA_MOVIMENTO, COD_PRODUTO, QTD_ANTERIOR, QTD_MOVIMENTO, "
                    "QTD_FINAL, OPERADOR, MOTIVO, ORIGEM FROM MOVIMENTACAO "
                    "ORDER BY COD_PRODUTO");
    }
    QStringList auditoria() { return test::textosAuditoria(store); }
    // Nothing of a list was stored.
    void nadaGravado() {
        // Compares with the stock from SetUp, so it suits only tests in which no earlier step
        // succeeded. It also needs both products and the tables NFISCAL and SAIDAS to be there.
        for (const Produto& p : {a, b}) {
            EXPECT_EQ(estoque(p), (QList<double>{10, 4, 6})) << p.codigo.toStdString();
            EXPECT_TRUE(nfiscal(p).isEmpty()) << p.codigo.toStdString();
            EXPECT_TRUE(saidas(p).isEmpty()) << p.codigo.toStdString();
        }
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
    }

    // The tab as the operator opens it.
    void entrarNaAba() {
        // Opens the window, turns to the third tab and fetches the widgets that the helpers below
        // use. Until this has run, grid, texto and lista2 are null.
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
        grid = grade(QStringLiteral("grid10"));
        texto = filho<QLineEdit>(QStringLiteral("Text3"));
        lista2 = filho<QListWidget>(QStringLiteral("List2"));
    }
    // The index follows the captions checked in TheTabShowsItsControls: 0 searches, 1 applies the
    // list, 2 prints, 3 leaves, 4 adds the chosen entry and 5 removes a row.
    QPushButton* comando(int i) { return botao(QStringLiteral("Command8(%1)").arg(i)); }
    QRadioButton* opcao(int i) {
        return filho<QRadioButton>(QStringLiteral("Option44(%1)").arg(i));
    }
    // Types a code in code mode and leaves the field with Tab.
    void digitarCodigo(const QString& codigo) {
        // The field is not cleared here, although an accepted code stays in it. Typing after the
        // focus change is expected to replace the old text, as the cases with several codes in a
        // row show.
        texto->setFocus();
        QTest::keyClicks(texto, codigo);
        QTest::keyClick(texto, Qt::Key_Tab);
    }
    // Types the quantity into the current cell and ticks one mark, as the operator does after
    // a product was added.
    void preencher(int linha, const QString& q, int marca) {
        // Adding a product must have left the cursor on the quantity of its new row; the keys go
        // to whatever cell is current. A failed ASSERT leaves only this helper and not the test
        // that called it.
        ASSERT_EQ(grid->activeRow(), linha);
        ASSERT_EQ(grid->activeCol(), 3);
        // The first key opens the cell's editor, which takes the others.
        for (const QChar c : q)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        // Return closes the editor and so stores the quantity before the click on the mark. The
        // column marca is 4 for an entry and 5 for an exit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        clicar(linha, marca);
    }
    void clicar(int linha, int coluna) {
        // The grid counts rows and columns from 1, with the captions in row 0, while its model
        // counts from 0. The rectangle is in viewport coordinates, so the click goes to the
        // viewport and not to the grid itself.
        const QRect r = grid->visualRect(grid->cells().index(linha - 1, coluna - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    void clicarDuasVezes(int linha, int coluna) {
        duploClique(grid->viewport(),
                    grid->visualRect(grid->cells().index(linha - 1, coluna - 1)).center());
    }
    // The events of a double click, as the windowing system sends them.
    static void duploClique(QWidget* w, const QPoint& ponto) {
        QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(w, Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(w, Qt::LeftButton, {}, ponto);
    }
    QStringList codigosDaGrade() {
        // Starts at row 1 because row 0 holds the captions.
        QStringList c;
        for (int r = 1; r <= grid->maxRows(); ++r)
            c << grid->text(r, 1);
        return c;
    }
    QStringList entradas() {
        QStringList e;
        for (int i = 0; i < lista2->count(); ++i)
            e << lista2->item(i)->text();
        return e;
    }

    // Copies read at the start of SetUp, before its updates. Stock and prices in the table can
    // differ from them later; the tests rely on code, check digit, group and description.
    Produto a;
    Produto b;
    Database diario;
    // These three belong to the window, and the fixture does not delete them.
    Grid* grid = nullptr;
    QLineEdit* texto = nullptr;
    QListWidget* lista2 = nullptr;
};

// A return adds to ESTOQUEATUAL and an exchange subtracts from it. SALAO moves by the same amount
// unless item 28 is "N", an empty item counting as "S", and DEPOSITO stays. Returning 2 gives 12,
// 6, 6 with the split and 12, 4, 6 without it.
TEST_F(PprodutoTrocaTest, ReturnsAndExchangesMoveTheStockAndTheSalesFloorWhenItIsSplit) {
    struct Caso {
        bool entrada;
        const char* item28;
        QList<double> depois; // ESTOQUEATUAL, SALAO, DEPOSITO
        const char* final;    // the journal's stock after
        const char* motivo;
    } casos[] = {
        {true, "S", {12, 6, 6}, "12", "Devolução"}, {true, "", {12, 6, 6}, "12", "Devolução"},
        {true, "N", {12, 4, 6}, "12", "Devolução"}, {false, "S", {8, 2, 6}, "8", "Troca"},
        {false, "N", {8, 4, 6}, "8", "Troca"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.motivo) + " item 28 " + c.item28);
        // Stock and journal are put back for each case, because the expected results all start
        // from 10 and the journal must hold one row. NFISCAL and SAIDAS rows pile up over the
        // cases and are not looked at here.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 4, DEPOSITO = 6 "
                  "WHERE COD_PRODUTO = ?",
                  {a.codigo});
        diario.exec("DELETE FROM MOVIMENTACAO");
        item(28, QString::fromLatin1(c.item28));
        const ResultadoFicha r = efetuarTrocas(app(), {linha(a, "2", c.entrada, !c.entrada)});
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_EQ(estoque(a), c.depois);
        // The quantity moved is stored without a sign, "2" in both directions. Only the stock
        // after and the reason tell a return from an exchange.
        const QStringList esperado{"2026-03-10",
                                   a.codigo,
                                   "10",
                                   "2",
                                   QString::fromLatin1(c.final),
                                   app().state.nome_operador,
                                   QString::fromUtf8(c.motivo),
                                   "Cadastro de produtos"};
        EXPECT_EQ(journal(), QStringList{esperado.join('|')});
    }
}

// The return is stored as an invoice line without an invoice: the reason takes the place of the
// supplier, and the time of day that of the invoice number. VALOR is quantity times sale price,
// while TOTAL and the price columns hold the value of one unit.
TEST_F(PprodutoTrocaTest, AReturnWritesItsStockEntryLineAndAnAuditRecord) {
    const ResultadoFicha r = efetuarTrocas(app(), {linha(a, "2", true, false)});
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    const QString motivo = QStringLiteral("Dev.Prod.ARROZ D'OURO 5KG ") + kMomento;
    const QStringList esperada{motivo, // CGCFORNECEDOR
                               motivo + QLatin1Char(' ') + app().state.nome_operador, // RAZAOSOCIAL
                               "14:05:09",                                            // NNOTA
                               "",                                                    // SERIE
                               "2026-03-10",                                          // DEMISSA
                               "nulo",
                               "nulo",
                               "nulo",  // VALLIQ, VALICMS, VALIPI
                               "35000", // VALTOTAL
                               a.codigo,
                               "ARROZ D'OURO 5KG", // CODPRODUTO, DESCRICAO
                               "2",
                               "70000", // QTD, VALOR: 2 x 3.50
                               "20000",
                               "0",
                               "20000", // PRECOCUSTO, ACRESCIMO, FINAL
                               "35000",
                               "35000",
                               "0",
                               "35000", // TOTAL .. PRECOVENDA
                               "2",
                               "UN",
                               "2026-03-10"}; // QUANTIDADE, UNIDADE, ENTRADA
    ASSERT_EQ(nfiscal(a).size(), 1);
    EXPECT_EQ(nfiscal(a).front().split('|'), esperada);
    // Reads the stored 70000 as money as well, which ties the raw figure in the table to 7.00.
    EXPECT_EQ(
        Money::fromDb(db().scalar("SELECT VALOR FROM NFISCAL WHERE CODPRODUTO = ?", {a.codigo})),
        Money::fromCents(700));
    EXPECT_TRUE(saidas(a).isEmpty());
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Devolução ARROZ D'OURO 5KG ") + kMomento});
}

// A weighed return is worth a sum in cents: 0.333 x 3.50 is 1.17, not 1.1655.
TEST_F(PprodutoTrocaTest, AWeighedReturnIsWorthCents) {
    const ResultadoFicha r = efetuarTrocas(app(), {linha(a, "0,333", true, false)});
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // In stored units 0.333 x 35000 is 11655, which is 1.1655; the amount must read back as
    // exactly 117 cents.
    EXPECT_EQ(
        Money::fromDb(db().scalar("SELECT VALOR FROM NFISCAL WHERE CODPRODUTO = ?", {a.codigo})),
        Money::fromCents(117));
}

// An exchange is recorded in SAIDAS alone, with the price of one unit and a text in origem that
// begins with "Troca: ". Unlike a return it leaves no line in NFISCAL and no audit record.
TEST_F(PprodutoTrocaTest, AnExchangeWritesItsExitRowAndNoAudit) {
    const ResultadoFicha r = efetuarTrocas(app(), {linha(b, "1", false, true)});
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(estoque(b).front(), 9);
    const QStringList esperada{b.codigo, b.grupo,      "FEIJAO 1KG",        "35000",
                               "1",      "2026-03-10", "Troca: " + kMomento};
    EXPECT_EQ(saidas(b), QStringList{esperada.join('|')});
    EXPECT_TRUE(nfiscal(b).isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

// Separates rows that are passed over from rows that stop the list. A zero or empty quantity, both
// marks or no mark count as nothing to do, and the call still succeeds with an empty message. A
// quantity that cannot be read refuses the whole list.
TEST_F(PprodutoTrocaTest, RowsWithoutAQuantityOrWithoutExactlyOneMarkAreSkipped) {
    struct Caso {
        const char* q;
        bool entrada;
        bool saida;
    } casos[] = {
        {"0", true, false},
        {"", true, false},
        {"2", true, true},
        {"2", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.q) + (c.entrada ? " E" : "") + (c.saida ? " S" : ""));
        const ResultadoFicha r =
            efetuarTrocas(app(), {linha(a, QString::fromLatin1(c.q), c.entrada, c.saida)});
        EXPECT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.isEmpty());
        nadaGravado();
    }
    // A quantity that is none is no skipped row: the list is refused, naming the product.
    for (const char* q : {"abc", "-1"}) {
        SCOPED_TRACE(q);
        // The good row of b stands first, so nadaGravado also proves that it was not applied
        // before the bad row was found. The message is the one quantidadeTroca gives, followed by
        // the product code in brackets.
        const ResultadoFicha r = efetuarTrocas(
            app(), {linha(b, "1", true, false), linha(a, QString::fromLatin1(q), true, false)});
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, quantidadeTroca(QString::fromLatin1(q)).erro + " (" + a.codigo + ")");
        nadaGravado();
    }
    // A skipped row leaves the others to be applied; a decimal quantity is kept.
    const ResultadoFicha r =
        efetuarTrocas(app(), {linha(a, "2", true, true), linha(b, "1,5", true, false),
                              linha(a, "", false, true)});
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // Both rows of a are skipped, one for its two marks and one for its empty quantity, so its
    // stock stays. The return of 1.5 takes b from 10 and 4 to 11.5 and 5.5.
    EXPECT_EQ(estoque(a), (QList<double>{10, 4, 6}));
    EXPECT_EQ(estoque(b), (QList<double>{11.5, 5.5, 6}));
    EXPECT_EQ(nfiscal(b).size(), 1);
}

// Goods of a product that is gone cannot be booked, and the list must not pass for done.
TEST_F(PprodutoTrocaTest, AProductDeletedSinceItWasListedRefusesTheList) {
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {a.codigo});
    const ResultadoFicha r =
        efetuarTrocas(app(), {linha(b, "1", false, true), linha(a, "2", true, false)});
    EXPECT_FALSE(r);
    // The message names the product, so that the operator knows which row to take out. This
    // refusal is a warning; a database failure is shown as critical.
    EXPECT_EQ(r.mensagem, QStringLiteral("O produto %1 não foi encontrado. Retire-o da lista e "
                                         "procure-o de novo.")
                              .arg(a.codigo));
    EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
    // The exchange of b comes first in the list and must not remain. The checks are written out
    // because nadaGravado would also ask for the stock of a, whose row is gone.
    EXPECT_EQ(estoque(b), (QList<double>{10, 4, 6}));
    EXPECT_TRUE(saidas(b).isEmpty());
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(PprodutoTrocaTest, AFailureAnywhereInTheListWritesNothing) {
    // The return of a is applied first; the exchange of b fails after it.
    const std::vector<LinhaTroca> lista{linha(a, "2", true, false), linha(b, "1", false, true)};
    struct Caso {
        const char* nome;
        std::function<void()> quebrar;
        std::function<void()> consertar;
    } casos[] = {
        {"saída recusada", [&] { test::recusar(db(), "SAIDAS", "INSERT", "disco cheio"); },
         [&] { test::permitir(db(), "SAIDAS"); }},
        {"estoque de b recusado",
         [&] {
             // The condition limits the refusal to b. The stock update of a passes first, so this
             // case shows that a change already made is taken back.
             test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
                           QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(b.codigo));
         },
         [&] { test::permitir(db(), "PRODUTOS"); }},
        {"journal recusado",
         [&] { test::recusar(diario, "MOVIMENTACAO", "INSERT", "disco cheio"); },
         [&] { test::permitir(diario, "MOVIMENTACAO"); }},
        {"nota fiscal apagada", [&] { db().exec("DROP TABLE NFISCAL"); }, [] {}},
    };
    // The order matters: the last case drops NFISCAL and has nothing to repair it, so a case
    // placed after it would run without that table.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.quebrar();
        const ResultadoFicha r = efetuarTrocas(app(), lista);
        // Repaired before the checks, so that the next case meets only its own failure.
        c.consertar();
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
        EXPECT_EQ(r.icone, Dialogs::Icon::Critical);
        // Without NFISCAL the helper cannot read its rows, so for the last case only the checks
        // below remain.
        if (db().tableExists("NFISCAL")) nadaGravado();
        EXPECT_EQ(estoque(a), (QList<double>{10, 4, 6}));
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

// Level 0 is refused outright. Level 2 may save, as the test AListThatCannotBeAppliedStaysOnScreen
// shows, and is refused here because of the "13" in the first entry of programa_alterar. The check
// is in efetuarTrocas itself and so holds without the tab.
TEST_F(PprodutoTrocaTest, OperatorsWhoMayNotSaveProductsAreRefused) {
    struct Caso {
        int nivel;
        const char* alterar1;
    } casos[] = {{0, ""}, {2, "13"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nivel);
        app().state.nivel_operador = c.nivel;
        app().state.programa_alterar[0] = QString::fromLatin1(c.alterar1);
        const ResultadoFicha r = efetuarTrocas(app(), {linha(a, "2", true, false)});
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(kSemPermissaoFicha));
        nadaGravado();
    }
}

TEST_F(PprodutoTrocaTest, ACodeWithItsCheckDigitAddsTheProductReadyForItsQuantity) {
    entrarNaAba();
    EXPECT_TRUE(opcao(0)->isChecked());
    EXPECT_TRUE(texto->hasFocus());
    const QString desconhecido = QStringLiteral("999999999998");
    // A precondition of the "not found" case: the code must have a valid check digit and yet
    // belong to no product.
    ASSERT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {desconhecido}), 0);
    // Adding one and keeping the last digit gives a digit that is wrong whatever the right one is:
    // 4 becomes 5 and 9 becomes 0.
    const QString errado = QString::number((valorInteiro(a.digito) + 1) % 10);
    // The cases build on one another, so the row count runs on from 1 to 2. A refused code empties
    // the field without a message, while a valid but unknown one stays in the field and is
    // reported. The last case types the code of b without its leading zeros and must still find
    // it.
    struct Caso {
        QString digitado;
        int linhas;       // of grid10 afterwards
        QString campo;    // Text3 afterwards
        QString mensagem; // shown
    } casos[] = {
        {a.codigo + a.digito, 1, a.codigo + a.digito, {}},
        {a.codigo + errado, 1, {}, {}},
        {QStringLiteral("7"), 1, {}, {}},
        {desconhecido + digito_ean13(desconhecido), 1, desconhecido + digito_ean13(desconhecido),
         QStringLiteral("Não encontrado.")},
        {QString::number(b.codigo.toLongLong()) + b.digito,
         2,
         QString::number(b.codigo.toLongLong()) + b.digito,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        store.dialogs().clear();
        digitarCodigo(c.digitado);
        EXPECT_EQ(grid->maxRows(), c.linhas);
        EXPECT_EQ(texto->text(), c.campo);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_EQ(store.dialogs().messages.front().text, c.mensagem);
            EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::None);
            EXPECT_TRUE(lista2->count() == 0);
        }
        // After a refused code the focus is back in the field, although Tab was pressed, so the
        // code can be typed again at once.
        if (c.campo.isEmpty()) {
            EXPECT_TRUE(texto->hasFocus());
        }
    }
    EXPECT_EQ(codigosDaGrade(),
              (QStringList{a.codigo + ' ' + a.digito, b.codigo + ' ' + b.digito}));
    EXPECT_EQ(grid->text(1, 2), a.descricao.left(20));
    EXPECT_EQ(grid->text(2, 2), b.descricao.left(20));
    // The product found is the list's one entry, chosen; the row waits for its quantity.
    EXPECT_EQ(entradas(), QStringList{b.codigo + ' ' + b.digito + ' ' + b.descricao});
    EXPECT_TRUE(lista2->item(0)->isSelected());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->activeRow(), 2);
    EXPECT_EQ(grid->activeCol(), 3);
    // New cells are empty text. A mark that was ticked and cleared reads "0" instead, and both
    // count as not ticked.
    for (int r = 1; r <= 2; ++r)
        for (int col = 3; col <= 5; ++col)
            EXPECT_EQ(grid->text(r, col), "") << r << ' ' << col;
}

// In description mode the list follows each key, and an empty field empties it. A text that begins
// with a number starts no search while it is typed, since it may be a code.
TEST_F(PprodutoTrocaTest, ADescriptionIsSearchedByItsBeginningWhileTyping) {
    db().exec("UPDATE PRODUTOS SET DESCRICAO = 'AGUA D''OURO 100% 500ML' WHERE COD_PRODUTO = ?",
              {a.codigo});
    db().exec("UPDATE PRODUTOS SET DESCRICAO = 'AGUA DXOURO 100X' WHERE COD_PRODUTO = ?",
              {b.codigo});
    entrarNaAba();
    opcao(1)->click();
    EXPECT_TRUE(texto->hasFocus());

    // An apostrophe and a percent sign are plain characters, the letter case no matter.
    QTest::keyClicks(texto, "agua d'ouro 100%");
    EXPECT_EQ(entradas(), QStringList{a.codigo + ' ' + a.digito + " AGUA D'OURO 100% 500ML"});
    texto->clear();
    EXPECT_EQ(lista2->count(), 0);
    QTest::keyClicks(texto, "AgUa D");
    EXPECT_EQ(entradas(), (QStringList{a.codigo + ' ' + a.digito + " AGUA D'OURO 100% 500ML",
                                       b.codigo + ' ' + b.digito + " AGUA DXOURO 100X"}));
    // The expected order comes from the database with the same ordering by upper case, and not
    // from a sort in the test.
    const QStringList esperadas =
        db().textos("SELECT DESCRICAO FROM PRODUTOS WHERE UPPER(DESCRICAO) LIKE 'A%' ORDER BY "
                    "UPPER(DESCRICAO)");
    texto->clear();
    QTest::keyClicks(texto, "a");
    QStringList descricoes;
    // Cuts off the code of 12 digits, a blank, the check digit and another blank, 15 characters in
    // all, and leaves the description.
    for (const QString& e : entradas())
        descricoes << e.mid(15);
    // A server made with another locale orders by its own rules.
    if (db().ordenaPorCodigo()) {
        EXPECT_EQ(descricoes, esperadas);
    }

    // A number waits for "Procurar", which looks it up as a code.
    texto->clear();
    QTest::keyClicks(texto, b.codigo + b.digito);
    EXPECT_EQ(lista2->count(), 0);
    EXPECT_EQ(grid->maxRows(), 0);
    // The button reads the number as a code even though the description option is still chosen,
    // and adds the product straight to the grid.
    comando(0)->click();
    EXPECT_EQ(codigosDaGrade(), QStringList{b.codigo + ' ' + b.digito});

    // Back to code mode: the list and the field are emptied.
    opcao(0)->click();
    EXPECT_EQ(lista2->count(), 0);
    EXPECT_EQ(texto->text(), "");
    EXPECT_TRUE(texto->hasFocus());
}

TEST_F(PprodutoTrocaTest, AddingTakesTheChosenEntryAndRemovingTheActiveRow) {
    entrarNaAba();
    comando(4)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, "Precisa selecionar um item.");
    EXPECT_EQ(store.dialogs().messages.front().title, "Pellaro Sistemas");
    EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::Critical);
    EXPECT_EQ(grid->maxRows(), 0);
    store.dialogs().clear();

    opcao(1)->click();
    QTest::keyClicks(texto, a.descricao);
    // The entry is looked up because other products may begin with the same description. The
    // expression has to match the whole entry, hence the ending that accepts the rest.
    const int i = static_cast<int>(entradas().indexOf(QRegularExpression(a.codigo + " .*")));
    ASSERT_GE(i, 0) << entradas().join('\n').toStdString();
    QListWidgetItem* entrada = lista2->item(i);
    const QPoint ponto = lista2->visualItemRect(entrada).center();
    // "Adicionar a lista", a double click and Enter each add a row.
    QTest::mouseClick(lista2->viewport(), Qt::LeftButton, {}, ponto);
    comando(4)->click();
    duploClique(lista2->viewport(), ponto);
    lista2->setFocus();
    QTest::keyClick(lista2, Qt::Key_Return);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    // The same product may stand in the list several times. The first click of the double click
    // only selects, so the three ways of adding give three rows and not four.
    ASSERT_EQ(grid->maxRows(), 3);
    // All rows have the same code, so different quantities are needed to tell which one was
    // removed.
    grid->setText(1, 3, "1");
    grid->setText(2, 3, "2");
    grid->setText(3, 3, "3");

    // "Remover da lista" takes the active row, a double click the row clicked.
    clicar(2, 2);
    // The click on the description made row 2 the active one. Of the quantities 1, 2 and 3, the
    // rows with 1 and 3 must remain.
    comando(5)->click();
    EXPECT_EQ(grid->maxRows(), 2);
    EXPECT_EQ(grid->text(1, 3), "1");
    EXPECT_EQ(grid->text(2, 3), "3");
    clicarDuasVezes(1, 3);
    ASSERT_EQ(grid->maxRows(), 1);
    EXPECT_EQ(grid->text(1, 3), "3");
    EXPECT_EQ(grid->text(1, 1), a.codigo + ' ' + a.digito);
    clicarDuasVezes(1, 1);
    EXPECT_EQ(grid->maxRows(), 0);
    // Removing from an empty list does nothing and shows no message, unlike adding without a
    // chosen entry.
    comando(5)->click();
    EXPECT_EQ(grid->maxRows(), 0);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// Takes a list of three rows through the tab: a return of 2, an exchange of 1.5 and a row with
// both marks. The last one must be skipped without holding back the others.
TEST_F(PprodutoTrocaTest, TheListIsAppliedFromTheTabAndThenEmptied) {
    entrarNaAba();
    digitarCodigo(a.codigo + a.digito);
    preencher(1, "2", 4);
    // A box ticked and cleared again is no mark.
    clicar(1, 5);
    clicar(1, 5);
    digitarCodigo(b.codigo + b.digito);
    preencher(2, "1,5", 5);
    digitarCodigo(a.codigo + a.digito);
    preencher(3, "4", 4);
    clicar(3, 5);
    EXPECT_EQ(grid->text(1, 3), "2");
    // The editor took a comma, but the cell shows the quantity with a point.
    EXPECT_EQ(grid->text(2, 3), "1.5");
    EXPECT_EQ(grid->text(1, 5), "0");

    comando(2)->click(); // "&Imprimir" does nothing.
    EXPECT_EQ(grid->maxRows(), 3);
    comando(1)->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    // Only the first row of a counts: 10 + 2 is 12. Had the row of 4 with both marks been taken as
    // a return, the stock would be 16.
    EXPECT_EQ(estoque(a), (QList<double>{12, 6, 6}));
    EXPECT_EQ(estoque(b), (QList<double>{8.5, 2.5, 6}));
    EXPECT_EQ(nfiscal(a).size(), 1);
    EXPECT_EQ(saidas(b).size(), 1);
    EXPECT_EQ(journal().size(), 2);
    // The whole list is emptied after success, including the skipped row, so a second click cannot
    // book the goods again.
    EXPECT_EQ(grid->maxRows(), 0);
    EXPECT_TRUE(texto->hasFocus());

    // Opening the tab again empties the list.
    digitarCodigo(a.codigo + a.digito);
    ASSERT_EQ(grid->maxRows(), 1);
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    EXPECT_EQ(grid->maxRows(), 0);
    EXPECT_TRUE(texto->hasFocus());
}

TEST_F(PprodutoTrocaTest, AListThatCannotBeAppliedStaysOnScreen) {
    entrarNaAba();
    digitarCodigo(a.codigo + a.digito);
    preencher(1, "2", 4);
    digitarCodigo(b.codigo + b.digito);
    preencher(2, "1", 5);

    struct Caso {
        const char* nome;
        int nivel;
        QString mensagem;
    } casos[] = {
        {"nível 0", 0, QString::fromUtf8(kSemPermissaoFicha)},
        {"saída recusada", 2, QStringLiteral("Ocorreu o erro: ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        app().state.nivel_operador = c.nivel;
        // The level selects the case: with 0 the call is refused for lack of permission, and with
        // 2 it gets as far as the exit row, which the database then refuses.
        if (c.nivel > 0) test::recusar(db(), "SAIDAS", "INSERT", "disco cheio");
        comando(1)->click();
        if (c.nivel > 0) test::permitir(db(), "SAIDAS");
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().messages.front().text.startsWith(c.mensagem))
            << store.dialogs().messages.front().text.toStdString();
        // The quantities and marks must survive both failures, so that the operator can try again
        // without typing the list anew.
        nadaGravado();
        EXPECT_EQ(grid->maxRows(), 2);
        EXPECT_EQ(grid->text(2, 3), "1");
        EXPECT_TRUE(grid->isChecked(2, 5));
    }
    // Once the failure is gone, the same list is applied once.
    store.dialogs().clear();
    // The loop ended with level 2 and the refusal lifted. Stocks of 12 and 9 show that the two
    // failed attempts left nothing that would now count twice.
    comando(1)->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(estoque(a).front(), 12);
    EXPECT_EQ(estoque(b).front(), 9);
    EXPECT_EQ(grid->maxRows(), 0);
}

// A product whose code is shorter than 12 digits (the new-product register stores it so until the
// daily pass pads it) is returned under its own code; once its code has changed under the list,
// the list is refused and stays.
TEST_F(PprodutoTrocaTest, AProductWithAShortCodeIsReturned) {
    db().exec("UPDATE PRODUTOS SET COD_PRODUTO = '1234', DESCRICAO = 'ZZ CURTO' "
              "WHERE COD_PRODUTO = ?",
              {a.codigo});
    // The helpers look rows up by this copy of the code, so it follows the change in the table.
    // The check digit is left as it was, and the entry pairs 1234 with it.
    a.codigo = QStringLiteral("1234");
    entrarNaAba();
    for (int vez = 0; vez < 2; ++vez) {
        opcao(1)->click();
        QTest::keyClicks(texto, "ZZ CURTO");
        ASSERT_EQ(entradas(), QStringList{"1234 " + a.digito + " ZZ CURTO"});
        lista2->setCurrentRow(0);
        comando(4)->click();
        EXPECT_EQ(grid->text(1, 1), "1234 " + a.digito);
        EXPECT_EQ(grid->text(1, 2), "ZZ CURTO");
        preencher(1, "2", 4);
        // In the second pass the code changes after the row was added and before the list is
        // applied. The row still says 1234, which no longer exists, and the product must not be
        // found by padding it.
        if (vez == 1) {
            db().exec(
                "UPDATE PRODUTOS SET COD_PRODUTO = '000000001234' WHERE COD_PRODUTO = '1234'");
            a.codigo = QStringLiteral("000000001234");
        }
        comando(1)->click();
        if (vez == 0) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
            EXPECT_EQ(estoque(a), (QList<double>{12, 6, 6}));
            EXPECT_EQ(nfiscal(a).size(), 1);
            EXPECT_EQ(grid->maxRows(), 0);
        } else {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_EQ(store.dialogs().messages.front().text,
                      "O produto 1234 não foi encontrado. Retire-o da lista e procure-o de novo.");
            // The 12 is left from the first pass; the refused second return would have made it 14.
            EXPECT_EQ(estoque(a), (QList<double>{12, 6, 6}));
            EXPECT_EQ(grid->maxRows(), 1);
        }
    }
}

// The record tab shows the product the list returns: it takes the stock the return left.
TEST_F(PprodutoTrocaTest, TheRecordTabFollowsAReturnOfItsShortCodeProduct) {
    db().exec("UPDATE PRODUTOS SET COD_PRODUTO = '1234', DESCRICAO = 'ZZ CURTO' "
              "WHERE COD_PRODUTO = ?",
              {a.codigo});
    a.codigo = QStringLiteral("1234");
    // The window is opened and the product loaded before the tab is entered, so the widgets are
    // fetched here and not through entrarNaAba, which opens the window itself.
    abrir();
    test::digitarNaCaixa(campo(2), QStringLiteral("ZZ CURTO"), Qt::Key_Return);
    ASSERT_EQ(campo(0)->text(), "1234");
    EXPECT_EQ(campo(7)->text(), "10");

    test::clicarAba(janela(), QStringLiteral("&Troca"));
    grid = grade(QStringLiteral("grid10"));
    texto = filho<QLineEdit>(QStringLiteral("Text3"));
    lista2 = filho<QListWidget>(QStringLiteral("List2"));
    opcao(1)->click();
    test::digitarNaCaixa(texto, QStringLiteral("ZZ CURTO"), Qt::Key_unknown);
    ASSERT_EQ(entradas(), QStringList{"1234 " + a.digito + " ZZ CURTO"});
    lista2->setCurrentRow(0);
    test::clicar(janela(), QStringLiteral("Adicionar a lista"));
    // Here the mark is set before the quantity, the reverse of preencher; the order must make no
    // difference.
    clicar(1, 4);
    test::digitarNaCelula(grid, 1, 3, QStringLiteral("2"));
    test::clicar(janela(), QStringLiteral("E&fetuar operações"));
    EXPECT_EQ(estoque(a), (QList<double>{12, 6, 6}));

    test::clicarAba(janela(), QStringLiteral("&Pesquisar/Alterar"));
    // The record was loaded with stock 10 before the return. Turning back to its tab must show the
    // 12 now in the table and not the figure read earlier.
    EXPECT_EQ(campo(7)->text(), "12");
}

TEST_F(PprodutoTrocaTest, AQuantityThatIsNoQuantityIsRefusedAndNothingIsApplied) {
    entrarNaAba();
    digitarCodigo(a.codigo + a.digito);
    preencher(1, "2", 4);
    digitarCodigo(b.codigo + b.digito);
    // A blank inside a number is not ignored, so "1 5" is neither 15 nor 1.5.
    preencher(2, "1 5", 5);

    comando(1)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, "Quant.: \"1 5\" não é um número.");
    EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::Warning);
    // The first row is valid and ticked, and still must not be applied while the second cannot be
    // read.
    nadaGravado();
    // The list stays, the cursor on the quantity to correct.
    EXPECT_EQ(grid->maxRows(), 2);
    EXPECT_EQ(grid->activeRow(), 2);
    EXPECT_EQ(grid->activeCol(), 3);
    EXPECT_TRUE(grid->hasFocus());

    // Corrected, the list is applied.
    store.dialogs().clear();
    // The focused widget is asked for again at each key, because the first key opens the cell's
    // editor and moves the focus there. The typed text replaces "1 5", and Tab stores it.
    for (const char* c : {"1", ",", "5"})
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    comando(1)->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(estoque(a).front(), 12);
    // The exit mark was kept through the refusal, so the corrected row takes 1.5 from 10.
    EXPECT_EQ(estoque(b).front(), 8.5);
    EXPECT_EQ(grid->maxRows(), 0);
}

TEST_F(PprodutoTrocaTest, TheTabShowsItsControls) {
    entrarNaAba();
    EXPECT_EQ(filho<QLabel>(QStringLiteral("Label7(1)"))->text(),
              "Listagem de produtos a serem devolvidos ao estoque ou entregues ao cliente:");
    EXPECT_EQ(opcao(0)->text(), "Pes&quisar por Código ou");
    EXPECT_EQ(opcao(1)->text(), "&Descrição");
    // The position in this array is the number in the button's name, on which the calls of comando
    // in the other tests depend.
    const char* const legendas[] = {"Procurar", "E&fetuar operações", "&Imprimir",
                                    "Sair",     "Adicionar a lista",  "Remover da lista"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(comando(i)->text(), QString::fromUtf8(legendas[i])) << i;
    EXPECT_EQ(grid->maxCols(), 5);
    const char* const titulos[] = {"Código", "Descrição", "Quant.", "Entrada", "Saída"};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid->text(0, c), QString::fromUtf8(titulos[c - 1])) << c;
    // A typewriter font gives every character the same width, so the codes and descriptions line
    // up from entry to entry.
    EXPECT_EQ(lista2->font().styleHint(), QFont::TypeWriter);
}

TEST_F(PprodutoTrocaTest, SairClosesTheWindowAndShowsTheStockWindow) {
    int vezes = 0;
    // Registers a window under the name that the tab's exit button is to show. It gets the counter
    // vezes, which lets the test see that this happened once.
    app().windows().add(QStringLiteral("Estoque"),
                        [&vezes] { return new test::JanelaContada(vezes); });
    entrarNaAba();
    comando(3)->click();
    // Lets events still waiting in the queue run before the check that the product window is no
    // longer loaded.
    QCoreApplication::processEvents();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("pproduto")), nullptr);
    EXPECT_EQ(vezes, 1);
}

} // namespace
