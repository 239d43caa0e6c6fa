/*
 * Drives the promotion list and the flyer import and export of the product window, from rows in
 * PRODUTOS to the grids, files, printouts and dialogs that result. Tests start promotions with
 * promover() or write a flyer with escreverEncarte(), enter the tab so that it reads them, then
 * press its buttons. Two orders matter throughout: the promotion tab has to list its rows before
 * the export can use them, and a dialog's answer is queued before the click that raises it.
 * estado() taken before and after a job shows whether it wrote anything. Some tests change rows
 * through a second connection, or make an update fail, between listing and writing.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "product/encarte.h"
#include "product/pproduto_fixture.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using namespace kv;
using kv::test::Produto;

namespace {

// Positions within SSTab1, used by irPara(). Tests that walk the window as an operator find the
// same tabs by caption instead, so moving a tab breaks only the first kind.
constexpr int kAbaPromocao = 3;
constexpr int kAbaEncarte = 4;

// Compared whole with the dialog's text, so any change of wording in the window has to be made
// here too.
const QString kPerguntaRetirar = QStringLiteral(
    "Tem certeza que deseja retornar aos preços normais dos produtos listados acima?");
const QString kPerguntaAtivar =
    QStringLiteral("Tem certeza que deseja ativar a promoções dos produtos da lista ao lado?");

// The tabs "Em promoção" and "Imp/Exp Encarte" over a demo store with no promotion running
// but the ones each test starts.
class PprodutoPromocaoTest : public test::PprodutoFixture {
protected:
    void SetUp() override {
        // Printouts go to a PDF file in place of the current printer.
        store.app().usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf()}, pdf()));
        PprodutoFixture::SetUp();
        // Clears what the demo data brings, so that later counts of promoted or flagged products
        // cover only those the test touched. METODO 2 and ETIQUETAS 0 are the baseline that the
        // tests expect to find unchanged, or changed to 1, afterwards.
        db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0, METODO = 2, ETIQUETAS = 0, "
                  "FIMPROMOCAO = NULL");
        pasta = store.programFolder() + "/ENCARTES";
        ASSERT_TRUE(QDir().mkpath(pasta));
        // The setting is a relative name, and it resolves to the folder of that name under the
        // program folder, the same one that pasta points at.
        ASSERT_TRUE(writeTextFile(store.data("arqconf.txt"), {"ENCARTES"}));
    }

    // Nothing is printed as long as this file does not exist, which is how the tests prove a print
    // button did nothing; they delete it first when an earlier step has printed.
    QString pdf() const { return store.programFolder() + "/impresso.pdf"; }

    // The product on promotion at `promocao` (cost and normal price as given).
    void promover(const Produto& p, const char* promocao, const char* custo = "10",
                  const char* venda = "15", const QString& descricao = {}) {
        // An empty descricao is bound as a typed null, so COALESCE keeps the description already
        // stored. The end date, METODO and ETIQUETAS are left alone, and the start is fixed at 1
        // March 2026, which the list shows as 01/03/2026.
        db().exec(
            "UPDATE PRODUTOS SET PROMOCAOATIVA = 1, PRECOPROMOCAO = ?, PRECOCOMPRA = ?, "
            "PRECOVENDA = ?, INICIOPROMOCAO = '2026-03-01', "
            "DESCRICAO = COALESCE(?, DESCRICAO) WHERE COD_PRODUTO = ?",
            {Money::readNumber(QString::fromLatin1(promocao)).toDb(),
             Money::readNumber(QString::fromLatin1(custo)).toDb(),
             Money::readNumber(QString::fromLatin1(venda)).toDb(),
             descricao.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(descricao),
             p.codigo});
    }

    // QTabWidget signals a change only when the index differs, so asking for the current tab again
    // would do nothing. The detour through tab 0 forces a real change. The window is opened on the
    // first call only, which lets a test prepare rows and files beforehand.
    void irPara(int aba) {
        if (!janela()->isVisible()) abrir();
        auto* abas = filho<QTabWidget>(QStringLiteral("SSTab1"));
        // Entering the tab again runs its entry steps again.
        if (abas->currentIndex() == aba) abas->setCurrentIndex(0);
        abas->setCurrentIndex(aba);
    }
    Grid* promocoes() { return grade(QStringLiteral("grid_promocao")); }
    Grid* encontrados() { return grade(QStringLiteral("GRID_PROM_PROVISORIA")); }
    Grid* naoEncontrados() { return grade(QStringLiteral("grid_nao_encontrados")); }
    QListWidget* arquivos() { return filho<QListWidget>(QStringLiteral("File1")); }
    QLineEdit* texto(int n) { return filho<QLineEdit>(QStringLiteral("Text%1").arg(n)); }
    QLabel* rotulo(const QString& nome) { return filho<QLabel>(nome); }
    // Group 10 belongs to the promotion list: index 1 ends the promotions, 2 prints them. Group 11
    // belongs to the flyer tab: 0 exports, 1 imports the selected file, 2 activates the list that
    // was read, 3 prints the products not found.
    QPushButton* comando(int grupo, int indice) {
        return botao(QStringLiteral("Command%1(%2)").arg(grupo).arg(indice));
    }

    // The folder typed into Text5, which is then left.
    void digitarPasta(const QString& pasta) {
        // Selecting the old text makes the typed keys replace it. Moving the focus to Text6 is
        // what finishes the entry: after it the setting is saved and the file list follows the new
        // folder.
        texto(5)->setFocus();
        texto(5)->selectAll();
        QTest::keyClicks(texto(5), pasta);
        texto(6)->setFocus();
    }
    // A click on a file of File1, as the operator picks it.
    void clicarArquivo(const QString& nome) {
        // A click on the item reads the file at once, without the import button. The name must
        // match exactly, in letter case too. The ASSERTs here end only this helper and not the
        // calling test, so a missing file shows up as a failure here followed by others in the
        // caller.
        QListWidget* l = arquivos();
        const auto itens = l->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << nome.toStdString();
        // The list laid out as it shows, its item in view.
        QCoreApplication::processEvents();
        l->scrollToItem(itens[0]);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(itens[0]).center());
        // Shows that the click landed on the wanted row; a wrong position would otherwise look
        // like an import that failed.
        ASSERT_EQ(l->currentItem(), itens[0]);
    }
    // A flyer file in the folder, with the header of another store.
    void escreverEncarte(const QString& nome, const QStringList& produtos) {
        ASSERT_TRUE(writeTextFile(pasta + "/" + nome,
                                  QStringList{"01/03/2026 08:00:00 Criado por: OUTRA LOJA",
                                              "Digitado por: 7<ANA>11111111"} +
                                      produtos));
    }
    // The widths add up to the 56 characters the format demands: 14 for code, hyphen and digit, a
    // space, 30 for the description, a space, 10 for the price. A long description is cut, but a
    // price over 10 characters is not, and would lengthen the line.
    static QString linhaDe(const Produto& p, const QString& preco) {
        return (p.codigo + "-" + p.digito).leftJustified(14) + " " +
               p.descricao.leftJustified(30, ' ', true) + " " + preco.rightJustified(10);
    }

    // Each row becomes one string with its cells joined by "|", hidden columns included, so a
    // whole grid compares with a QStringList.
    static QStringList linhas(Grid* g) { return test::linhasDaGrade(*g); }
    // The promotion columns and change flags of every product, to see what a job changed.
    QStringList estado() {
        return linhasDaConsulta(
                   "SELECT COD_PRODUTO, PROMOCAOATIVA, PRECOPROMOCAO, INICIOPROMOCAO, "
                   "FIMPROMOCAO, METODO, ETIQUETAS, IMPRESSO, PRECOVENDA FROM PRODUTOS "
                   "ORDER BY COD_PRODUTO")
               << QString::number(contar("SELECT COUNT(*) FROM TODOSOSPRECOS") +
                                  contar("SELECT COUNT(*) FROM MEDIAVENDA"));
    }

    // Full path of the flyer folder, set in SetUp(). The parameter of digitarPasta() hides it
    // there, and typing another folder into the window does not change it.
    QString pasta;
};

TEST_F(PprodutoPromocaoTest, ListsTheProductsOnPromotionByDescriptionWithTheirMarkups) {
    // linha holds the promotion markup, start date, normal price and normal markup. A markup is
    // (price / cost - 1) * 100: cost 10 with promotion 12 gives 20, and with normal price 15 gives
    // 50. A cost of zero would divide by zero, and both markups show 0. At 999.99 over 1000 the
    // result is -0.001, which rounds to a plain 0.
    struct Caso {
        Produto produto;
        QString descricao;
        const char* promocao;
        const char* custo;
        const char* venda;
        QString linha; // the grid row after the code
    } casos[] = {
        {produto(3), "bolacha maria", "12", "10", "15", "20|01/03/2026|15.00|50"},
        {produto(7), "AÇÚCAR CRISTAL", "4.99", "0", "6", "0|01/03/2026|6.00|0"},
        {produto(11), "Creme de leite", "6", "8", "10", "-25|01/03/2026|10.00|25"},
        {produto(15), "DOCE DE LEITE", "7", "3", "9.5", "133.33|01/03/2026|9.50|216.67"},
        // Markups rounded to two decimals, however large or near 0.
        {produto(19), "ERVILHA", "999.99", "1000", "1500", "0|01/03/2026|1500.00|50"},
        {produto(23), "FEIJAO", "150", "0.01", "200", "1499900|01/03/2026|200.00|1999900"},
    };
    for (const Caso& c : casos)
        promover(c.produto, c.promocao, c.custo, c.venda, c.descricao);
    // A fractional stock checks that the quantity is shown as 2.5, without padding zeros.
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 2.5 WHERE COD_PRODUTO = ?",
              {casos[0].produto.codigo});

    irPara(kAbaPromocao);
    Grid* g = promocoes();
    EXPECT_TRUE(g->isEnabled());
    // In description order, letter case aside.
    const int ordem[] = {1, 0, 2, 3, 4, 5};
    QStringList esperadas;
    // Entry 1, "AÇÚCAR CRISTAL", precedes entry 0, "bolacha maria". A comparison by character code
    // would put the lower-case "bolacha" after "FEIJAO", which is what this order guards against.
    for (int i : ordem) {
        const Caso& c = casos[i];
        esperadas << QStringList{c.produto.codigo + "-" + c.produto.digito, c.descricao,
                                 Money::readNumber(QString::fromLatin1(c.custo)).toString(),
                                 Money::readNumber(QString::fromLatin1(c.promocao)).toString(),
                                 c.linha,
                                 QString::number(
                                     coluna(c.produto.codigo, "ESTOQUEATUAL").toDouble(), 'g', 15),
                                 // the hidden column: the code as stored
                                 c.produto.codigo}
                         .join('|');
    }
    // The exact sequence is compared only on a database that reports ordenaPorCodigo(); on others
    // the test settles for the number of rows.
    if (db().ordenaPorCodigo()) {
        EXPECT_EQ(linhas(g), esperadas);
    } else {
        EXPECT_EQ(g->maxRows(), 6);
    }

    // The listing is read again each time the tab opens.
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0 WHERE COD_PRODUTO = ?",
              {casos[0].produto.codigo});
    irPara(kAbaPromocao);
    EXPECT_EQ(g->maxRows(), 5);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoPromocaoTest, WithoutPromotionsTheGridAndTheExportAreOff) {
    abrir();
    // Only the export goes off: "&Remont Nota" of the record stays as it was.
    const auto* remont = janela()->findChild<QPushButton*>(QStringLiteral("Command2"));
    // The button may be absent, so the pointer is tested here and again below, and its state is
    // compared with itself rather than with a fixed value.
    const bool remontLigado = remont && remont->isEnabled();
    irPara(kAbaPromocao);
    EXPECT_EQ(promocoes()->maxRows(), 0);
    EXPECT_FALSE(promocoes()->isEnabled());
    irPara(kAbaEncarte);
    EXPECT_FALSE(comando(11, 0)->isEnabled());
    if (remont) {
        EXPECT_EQ(remont->isEnabled(), remontLigado);
    }

    // The export takes the rows of "Em promoção": until that tab lists them, it stays off.
    promover(produto(2), "3");
    // The table has a promoted product by now, but the grid was filled before it was promoted and
    // is still empty. The button follows the grid, not the table.
    irPara(kAbaEncarte);
    EXPECT_FALSE(comando(11, 0)->isEnabled());
    irPara(kAbaPromocao);
    EXPECT_TRUE(promocoes()->isEnabled());
    irPara(kAbaEncarte);
    EXPECT_TRUE(comando(11, 0)->isEnabled());
}

TEST_F(PprodutoPromocaoTest, TheFlyerFileIsWrittenByteForByte) {
    // Set before the tab is entered because the file name offered in Text6 comes from this date,
    // 05_03_26, and so does the first header line, down to the seconds.
    store.clock().set(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    const Produto a = produto(4);
    const Produto b = produto(9);
    // 32 characters: the file keeps the first 30; accents as Windows-1252 bytes.
    promover(a, "1234.5", "1000", "1500", QStringLiteral("AÇÚCAR REFINADO UNIÃO 1KG PACOTE"));
    promover(b, "0.99", "0.5", "1.2", QStringLiteral("BALA"));

    irPara(kAbaPromocao);
    irPara(kAbaEncarte);
    EXPECT_EQ(texto(5)->text(), "ENCARTES");
    EXPECT_EQ(texto(6)->text(), "05_03_26.ENC");
    ASSERT_TRUE(comando(11, 0)->isEnabled());
    comando(11, 0)->click();
    ASSERT_EQ(store.dialogs().texts(), QStringList{"Pronto, gravado."});
    EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::None);

    QFile f(pasta + "/05_03_26.ENC");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split after \xDA because a hex escape swallows all hex digits that follow,
    // and the C and A of "CAR" are such digits. Of the 32 characters of the description, "PACOTE"
    // loses its last two. BALA gets 26 spaces to fill 30, and each price is set to the right in
    // 10. Lines end in CR LF.
    const QByteArray esperado = QByteArray("05/03/2026 14:07:09 Criado por: LOJA TESTE\r\n"
                                           "Digitado por: 1<GERENTE>11111111\r\n") +
                                (a.codigo + "-" + a.digito).toLatin1() +
                                " A\xC7\xDA"
                                "CAR REFINADO UNI\xC3"
                                "O 1KG PACO " +
                                "   1234.50\r\n" + (b.codigo + "-" + b.digito).toLatin1() +
                                " BALA" + QByteArray(26, ' ') + " " + "      0.99\r\n";
    EXPECT_EQ(f.readAll(), esperado);
    // Each product line is 56 characters.
    for (const QString& l : readTextFile(pasta + "/05_03_26.ENC").mid(2))
        EXPECT_EQ(l.size(), 56) << l.toStdString();
    // The new file shows in the list.
    EXPECT_EQ(arquivos()->count(), 1);
    // The export refreshed the list by itself; the tab was not entered again.
    EXPECT_EQ(arquivos()->item(0)->text(), "05_03_26.ENC");
}

TEST_F(PprodutoPromocaoTest, AnExportReadBackOnTheSameStoreFindsEveryProduct) {
    const Produto produtos[] = {produto(1), produto(5), produto(20), produto(33)};
    const char* precos[] = {"2.49", "10", "0.5", "120.9"};
    for (int i = 0; i < 4; ++i)
        promover(produtos[i], precos[i]);
    irPara(kAbaPromocao);
    // Copied before the export as the reference for what the import must bring back.
    const QStringList listados = linhas(promocoes());
    irPara(kAbaEncarte);
    // With the clock left at the fixture's 10 March 2026, 09:30, the file gets the name
    // 10_03_26.ENC used below.
    comando(11, 0)->click();
    store.dialogs().clear();

    clicarArquivo("10_03_26.ENC");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(rotulo("Label12(1)")->text(), "Digitado por: 1<GERENTE>11111111 em 10/03/2026 "
                                            "09:30:00 Criado por: LOJA TESTE");
    EXPECT_EQ(naoEncontrados()->maxRows(), 0);
    // Code, description and promotion price of each listed product, in the same order.
    QStringList esperadas;
    for (const QString& l : listados) {
        const QStringList c = l.split('|');
        // Cell 2 is the cost, which a flyer does not carry, so it is skipped. The description is
        // cut to the 30 characters of the file and trimmed, because the padding is removed when
        // the file is read.
        esperadas << QStringList{c[0], c[1].left(30).trimmed(), c[3]}.join('|');
    }
    EXPECT_EQ(linhas(encontrados()), esperadas);
    // Reading changed nothing.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PROMOCAOATIVA <> 0"), 4);
}

TEST_F(PprodutoPromocaoTest, ProductsOfAnotherStoreThatAreNotHereAreListedApartAndPrinted) {
    const Produto p = produto(6);
    Produto estranho{"789999999999", "4", "PRODUTO DE OUTRA LOJA", {}, {}};
    // The second product's code is expected to be absent from the demo store. Its price uses a
    // decimal comma, which has to come out as 7.25 in the grid.
    escreverEncarte("outra.enc", {linhaDe(p, "3.10"), linhaDe(estranho, "7,25")});
    escreverEncarte("notas.txt", {});
    irPara(kAbaEncarte);
    // The text file stays out of the list, and the lower-case .enc is accepted.
    ASSERT_EQ(arquivos()->count(), 1);

    // "Importar arquivo" with no file picked does nothing.
    comando(11, 1)->click();
    EXPECT_EQ(encontrados()->maxRows(), 0);
    // Selecting the row from code is no click, so nothing is read yet and the import button has
    // the work to do.
    arquivos()->setCurrentRow(0);
    comando(11, 1)->click();
    EXPECT_EQ(rotulo("Label12(1)")->text(),
              "Digitado por: 7<ANA>11111111 em 01/03/2026 08:00:00 Criado por: OUTRA LOJA");
    EXPECT_EQ(linhas(encontrados()), QStringList{p.codigo + "-" + p.digito + "|" +
                                                 p.descricao.left(30).trimmed() + "|3.10"});
    EXPECT_EQ(linhas(naoEncontrados()), QStringList{"789999999999-4|PRODUTO DE OUTRA LOJA|7.25"});
    EXPECT_EQ(rotulo("Label12(0)")->text(), "Produtos não encontrados");

    comando(11, 3)->click();
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    const QString impresso = test::textoDoPdf(pdf());
    for (const QString& t :
         {QStringLiteral("LOJA TESTE"), QStringLiteral("Não encontrados na importaçao do encarte"),
          QStringLiteral("789999999999-4"), QStringLiteral("PRODUTO DE OUTRA")})
        EXPECT_TRUE(impresso.contains(t)) << t.toStdString();
    // Only the products not found belong on the paper; the one that was found must not appear.
    EXPECT_FALSE(impresso.contains(p.celula().left(12)));

    // With every product found there is nothing to print.
    QFile::remove(pdf());
    // The same name is written again with the unknown product left out. It is already listed, so a
    // click is enough to read the new content.
    escreverEncarte("outra.enc", {linhaDe(p, "3.10")});
    clicarArquivo("outra.enc");
    EXPECT_EQ(naoEncontrados()->maxRows(), 0);
    comando(11, 3)->click();
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoPromocaoTest, AMalformedLineOrABadPriceRefusesTheWholeFile) {
    const Produto p = produto(2);
    const QString boa = linhaDe(p, "5.00");
    const QString formato = "a linha 5 não está no formato do encarte.";
    // Index 20 lies inside the description, which starts at index 15. The line keeps its 56
    // characters, so the control character is the only thing wrong with it.
    QString nul = boa;
    nul[20] = QChar(0);
    // The cases go from shape to price: 55 and 57 characters, a letter in the code, a control
    // character, then prices that are no number, negative, blank, zero, too finely divided or too
    // large. 0.0000499 is refused for its decimals and not rounded down to zero.
    struct Caso {
        QString linha;
        QString mensagem; // after "O arquivo ruim.ENC não foi importado: "
    } casos[] = {
        {boa.left(55), formato},
        {boa + " ", formato},
        {"78912345678X" + boa.mid(12), formato},
        {nul, "na linha 5, há um caractere de controle."},
        {linhaDe(p, "5,0,0"), "na linha 5, o preço \"5,0,0\" não é um número."},
        {linhaDe(p, "-5.00"), "na linha 5, o preço \"-5.00\" não pode ser negativo."},
        {linhaDe(p, ""), "na linha 5, o preço \"\" não é um número."},
        {linhaDe(p, "0.00"), "na linha 5, o preço \"0.00\" não pode ser zero."},
        {linhaDe(p, "0,00"), "na linha 5, o preço \"0,00\" não pode ser zero."},
        {linhaDe(p, "0.0000499"),
         "na linha 5, o preço \"0.0000499\" tem mais de 4 casas decimais."},
        {linhaDe(p, "9999999999"),
         "na linha 5, o preço \"9999999999\" passa do maior valor aceito (9999999.99)."},
        {linhaDe(p, "10000000"),
         "na linha 5, o preço \"10000000\" passa do maior valor aceito (9999999.99)."},
    };
    irPara(kAbaEncarte);
    // One snapshot serves all cases, since none of them may write to the tables.
    const QStringList antes = estado();
    for (const Caso& c : casos) {
        const std::string caso = c.linha.toStdString();
        // A good file read first fills the grids.
        escreverEncarte("boa.ENC", {boa});
        // Two header lines, a good line at 3 and a blank one at 4 put the line under test at 5,
        // the number the messages give. Blank lines are therefore counted but not refused. The
        // good lines around it must not be imported on their own.
        escreverEncarte("ruim.ENC", {boa, "", c.linha, boa});
        irPara(kAbaEncarte);
        clicarArquivo("boa.ENC");
        // The grid has to hold a row first, or finding it empty after the refusal would prove
        // nothing.
        ASSERT_EQ(encontrados()->maxRows(), 1);
        store.dialogs().clear();

        clicarArquivo("ruim.ENC");
        ASSERT_EQ(store.dialogs().messages.size(), 1) << caso;
        const Dialogs::Message& m = store.dialogs().messages.front();
        EXPECT_EQ(m.text, "O arquivo ruim.ENC não foi importado: " + c.mensagem);
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(encontrados()->maxRows(), 0) << caso;
        EXPECT_EQ(naoEncontrados()->maxRows(), 0) << caso;
        EXPECT_TRUE(rotulo("Label12(1)")->text().isEmpty());
        store.dialogs().clear();

        // Nothing is left to switch on.
        store.dialogs().answer(Dialogs::Answer::Yes);
        // A Yes is waiting, so if the button did ask, the activation would go ahead and show in
        // estado(). With an empty list it does not even ask.
        comando(11, 2)->click();
        EXPECT_TRUE(store.dialogs().messages.isEmpty()) << caso;
        EXPECT_EQ(estado(), antes) << caso;
        store.dialogs().clear();
    }
    // A file far beyond a flyer's is not read at all.
    escreverEncarte("grande.ENC", {boa});
    {
        QFile f(pasta + "/grande.ENC");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // One byte over the limit. The qint64 keeps the multiplication out of int range trouble,
        // and the enclosing block closes the file before the window touches it.
        ASSERT_TRUE(f.resize(qint64(kMegabytesEncarte) * 1024 * 1024 + 1));
    }
    irPara(kAbaEncarte);
    clicarArquivo("grande.ENC");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("O arquivo %1 passa de %2 MB e não foi lido.")
                              .arg(QDir::toNativeSeparators(pasta + "/grande.ENC"))
                              .arg(kMegabytesEncarte)});
    EXPECT_EQ(encontrados()->maxRows(), 0);
    store.dialogs().clear();

    // A file without its two header lines names the missing line.
    escreverEncarte("boa.ENC", {boa});
    ASSERT_TRUE(writeTextFile(pasta + "/curto.ENC", {"01/03/2026 Criado por: X"}));
    irPara(kAbaEncarte);
    clicarArquivo("curto.ENC");
    EXPECT_TRUE(store.dialogs().texts().join("").contains("linha 2"));
}

TEST_F(PprodutoPromocaoTest, AFileThatCannotBeReadOrWrittenIsReported) {
    promover(produto(2), "3");
    // The export button is needed further down and stays off until this tab has listed a
    // promotion.
    irPara(kAbaPromocao);
    irPara(kAbaEncarte);
    escreverEncarte("sumiu.ENC", {});
    irPara(kAbaEncarte);
    // The file must exist while the tab builds its list and be gone by the time it is clicked,
    // which is why it is removed only now.
    ASSERT_TRUE(QFile::remove(pasta + "/sumiu.ENC"));
    clicarArquivo("sumiu.ENC");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // Only the prefix is checked, as the rest of the text comes from the failed file operation.
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
    EXPECT_EQ(encontrados()->maxRows(), 0);
    store.dialogs().clear();

    // A folder that does not exist: nothing listed, the export fails and says so.
    digitarPasta("SEM_PASTA");
    EXPECT_EQ(arquivos()->count(), 0);
    // The button is still on because the promoted rows are listed; the missing folder is found out
    // only when writing.
    comando(11, 0)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
    EXPECT_FALSE(store.dialogs().shown("Pronto, gravado."));
}

TEST_F(PprodutoPromocaoTest, TheFolderSettingIsCreatedReadAndRewritten) {
    const QString arqconf = store.data("arqconf.txt");
    // Without the settings file, entering the tab creates it with a prompt as its content. The
    // same prompt shows in Text5 and, taken as a folder, lists no files.
    ASSERT_TRUE(QFile::remove(arqconf));
    irPara(kAbaEncarte);
    EXPECT_EQ(texto(5)->text(), "Digite aqui o caminho do arquivo de transporte");
    EXPECT_EQ(readTextFile(arqconf), QStringList{"Digite aqui o caminho do arquivo de transporte"});
    EXPECT_EQ(arquivos()->count(), 0);

    // A "C:\" folder lies under the drive-C root; names match in any letter case.
    const QString c = store.driveC() + "/TVL/ENCARTES";
    ASSERT_TRUE(QDir().mkpath(c));
    for (const char* nome : {"b.ENC", "a.enc", "c.txt"})
        ASSERT_TRUE(writeTextFile(c + "/" + nome, {}));
    digitarPasta("C:\\TVL\\ENCARTES");
    QFile f(arqconf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The path is saved as it was typed, not as the folder it was mapped to, in a single line
    // ending in CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("C:\\TVL\\ENCARTES\r\n"));
    QStringList nomes;
    for (int i = 0; i < arquivos()->count(); ++i)
        nomes << arquivos()->item(i)->text();
    // Created as b, a and c.txt, the files come back sorted by name, with both spellings of the
    // extension and without the text file.
    EXPECT_EQ(nomes, (QStringList{"a.enc", "b.ENC"}));

    // Read again on entering the tab.
    texto(5)->blockSignals(true);
    // With signals blocked the window does not notice this text, so the box differs from the saved
    // setting. Entering the tab must then bring back the setting and not keep the box.
    texto(5)->setText("outra coisa");
    texto(5)->blockSignals(false);
    irPara(kAbaEncarte);
    EXPECT_EQ(texto(5)->text(), "C:\\TVL\\ENCARTES");
}

// The flyer's ten characters carry up to 9999999.99; the four decimals the money columns keep
// reach the promotion as read.
TEST_F(PprodutoPromocaoTest, TheLargestFlyerPriceAndFourDecimalsAreSwitchedOnAsRead) {
    const Produto a = produto(1);
    const Produto b = produto(8);
    escreverEncarte("lista.ENC", {linhaDe(a, "1.2345"), linhaDe(b, "9999999.99")});
    irPara(kAbaEncarte);
    clicarArquivo("lista.ENC");
    EXPECT_EQ(
        linhas(encontrados()),
        (QStringList{a.codigo + "-" + a.digito + "|" + a.descricao.left(30).trimmed() + "|1.2345",
                     b.codigo + "-" + b.digito + "|" + b.descricao.left(30).trimmed() +
                         "|9999999.99"}));
    store.dialogs().answer(Dialogs::Answer::Yes);
    comando(11, 2)->click();
    EXPECT_TRUE(store.dialogs().shown("Pronto, promoções ativadas."));
    // fromUnits() counts ten-thousandths, so 12345 is 1.2345. Comparing in these units shows that
    // no decimal was rounded away between file and table.
    EXPECT_EQ(Money::fromDb(coluna(a.codigo, "PRECOPROMOCAO")), Money::fromUnits(12345));
    EXPECT_EQ(Money::fromDb(coluna(b.codigo, "PRECOPROMOCAO")), Money::fromCents(999999999));
}

TEST_F(PprodutoPromocaoTest, AFlyerProductAnotherMachineRemovedSwitchesNothingOn) {
    const Produto a = produto(2);
    const Produto b = produto(9);
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0 WHERE COD_PRODUTO IN (?, ?)",
              {a.codigo, b.codigo});
    escreverEncarte("lista.ENC", {linhaDe(a, "1.50"), linhaDe(b, "2.50")});
    irPara(kAbaEncarte);
    clicarArquivo("lista.ENC");
    ASSERT_EQ(encontrados()->maxRows(), 2);
    // Found when the flyer was read, deactivated by another machine before the activation.
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    // Deleted through a second connection once the flyer is read, so the grid still names a
    // product that the table no longer has.
    outra.app.mercado().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {b.codigo});
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    comando(11, 2)->click();
    EXPECT_FALSE(store.dialogs().shown("Pronto, promoções ativadas."));
    EXPECT_TRUE(store.dialogs().shown("Ocorreu o erro: Este produto não está cadastrado! - "
                                      "produto " +
                                      b.codigo + "-" + b.digito));
    // This product comes first in the list and exists, yet it stays off: one missing product
    // cancels the whole activation.
    EXPECT_EQ(coluna(a.codigo, "PROMOCAOATIVA").toInt(), 0);
}

// A flyer line is written only when the other store reads back the same product and price.
TEST_F(PprodutoPromocaoTest, AnExportTheOtherStoreCouldNotReadBackIsRefusedAndNothingIsWritten) {
    const Produto p = produto(4);
    const QString foraDoCampo = ": precisa ser acima de zero e caber em 10 caracteres (até "
                                "9999999.99).";
    // The price field has 10 characters. 10000000.00 takes 11, and so does 999999.1234, although
    // it is well below the limit in value. A line break in the description would split the product
    // over two lines of the file.
    struct Caso {
        const char* promocao;
        QString descricao;
        QString porque; // after "O encarte não foi gravado: o produto <code> "
    } casos[] = {
        {"0", "SEM PRECO", "tem o preço de promoção 0.00" + foraDoCampo},
        {"10000000", "CARO", "tem o preço de promoção 10000000.00" + foraDoCampo},
        {"999999.1234", "QUATRO DECIMAIS", "tem o preço de promoção 999999.1234" + foraDoCampo},
        {"3", "DUAS\nLINHAS", "tem uma quebra de linha ou um caractere de controle na descrição."},
    };
    for (const Caso& c : casos) {
        // Ends the previous case's promotion, so each export deals with this product alone and the
        // message can only be about it.
        db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0");
        promover(p, c.promocao, "10", "15", c.descricao);
        irPara(kAbaPromocao);
        irPara(kAbaEncarte);
        store.dialogs().clear();
        comando(11, 0)->click();
        EXPECT_EQ(store.dialogs().texts(), QStringList{"O encarte não foi gravado: o produto " +
                                                       p.codigo + "-" + p.digito + " " + c.porque});
        EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::Critical);
        // No file may remain, not even one with just the header.
        EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty()) << c.promocao;
    }

    // The four decimals of a promotion that fits are written and read back.
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0");
    promover(p, "1.2345", "1", "2", "QUATRO DECIMAIS");
    irPara(kAbaPromocao);
    irPara(kAbaEncarte);
    store.dialogs().clear();
    comando(11, 0)->click();
    ASSERT_EQ(store.dialogs().texts(), QStringList{"Pronto, gravado."});
    // Six characters of price after four spaces fill the field of 10.
    EXPECT_TRUE(readTextFile(pasta + "/10_03_26.ENC").last().endsWith("    1.2345"));
    clicarArquivo("10_03_26.ENC");
    EXPECT_EQ(encontrados()->text(1, 3), "1.2345");
}

TEST_F(PprodutoPromocaoTest, ActivationSetsPriceAndStartButLeavesEndAndChangeFlag) {
    const Produto a = produto(1);
    const Produto b = produto(8);
    // The first product gets an old end date and METODO 0, while the second keeps a null end and
    // METODO 2 from SetUp(). Activation must leave all four values as they are.
    db().exec("UPDATE PRODUTOS SET FIMPROMOCAO = '2026-02-28', METODO = 0 WHERE COD_PRODUTO = ?",
              {a.codigo});
    escreverEncarte("lista.ENC", {linhaDe(a, "4.35"), linhaDe(b, "12,5")});
    irPara(kAbaEncarte);
    clicarArquivo("lista.ENC");
    ASSERT_EQ(encontrados()->maxRows(), 2);
    const QStringList antes = estado();

    // No: nothing changes.
    store.dialogs().answer(Dialogs::Answer::No);
    comando(11, 2)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // This refers into the list of messages, so it is read completely before the clear() below.
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, kPerguntaAtivar);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(estado(), antes);
    store.dialogs().clear();

    // The new day tells the sources of the start date apart: 12 March can only come from the clock
    // at activation, as the flyer's header says 1 March and it was read on the 10th.
    store.clock().set(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
    store.dialogs().answer(Dialogs::Answer::Yes);
    comando(11, 2)->click();
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{kPerguntaAtivar, "Pronto, promoções ativadas."}));
    struct Caso {
        Produto p;
        Money preco;
        QString fim;
        int metodo;
    } casos[] = {{a, Money::fromCents(435), "2026-02-28", 0},
                 {b, Money::fromCents(1250), QString(), 2}};
    for (const Caso& c : casos) {
        EXPECT_EQ(coluna(c.p.codigo, "PROMOCAOATIVA").toInt(), 1);
        EXPECT_EQ(Money::fromDb(coluna(c.p.codigo, "PRECOPROMOCAO")), c.preco);
        EXPECT_EQ(coluna(c.p.codigo, "INICIOPROMOCAO").toString(), "2026-03-12");
        // For the second product the expected end is an empty string, which is what a null column
        // gives as text.
        EXPECT_EQ(coluna(c.p.codigo, "FIMPROMOCAO").toString(), c.fim);
        EXPECT_EQ(coluna(c.p.codigo, "METODO").toInt(), c.metodo);
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PROMOCAOATIVA <> 0"), 2);
    // Switching a promotion on is not recorded in the price history.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 0);

    // The activated products are now on promotion.
    irPara(kAbaPromocao);
    EXPECT_EQ(promocoes()->maxRows(), 2);
}

TEST_F(PprodutoPromocaoTest, AFailedActivationWritesNothingAndSaysWhy) {
    const Produto a = produto(1);
    const Produto b = produto(8);
    const Produto c = produto(14);
    escreverEncarte("lista.ENC", {linhaDe(a, "1"), linhaDe(b, "2"), linhaDe(c, "3")});
    irPara(kAbaEncarte);
    clicarArquivo("lista.ENC");
    const QStringList antes = estado();
    // Only the update of the third product is refused. The first two come before it in the list,
    // so their changes have to be undone for estado() to match.
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
                  QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(c.codigo));

    store.dialogs().answer(Dialogs::Answer::Yes);
    comando(11, 2)->click();
    // The question comes first and the error after it, so back() is the error.
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const Dialogs::Message& m = store.dialogs().messages.back();
    EXPECT_TRUE(m.text.startsWith("Ocorreu o erro: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("disco cheio")) << m.text.toStdString();
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(store.dialogs().shown("Pronto, promoções ativadas."));
    EXPECT_EQ(estado(), antes);
    // The list stays, so the operator can try again without reading the file anew.
    EXPECT_EQ(encontrados()->maxRows(), 3);
}

TEST_F(PprodutoPromocaoTest, EndingThePromotionsSetsTheEndAndTheChangeFlag) {
    const Produto a = produto(3);
    const Produto b = produto(12);
    promover(a, "2");
    promover(b, "5");
    // A value other than the baseline shows below that ending a promotion neither clears nor adds
    // to the labels due.
    db().exec("UPDATE PRODUTOS SET ETIQUETAS = 4 WHERE COD_PRODUTO = ?", {a.codigo});
    irPara(kAbaPromocao);
    ASSERT_EQ(promocoes()->maxRows(), 2);
    const QStringList antes = estado();

    store.dialogs().answer(Dialogs::Answer::No);
    comando(10, 1)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, kPerguntaRetirar);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(promocoes()->maxRows(), 2);

    // A failure on the second product leaves both on promotion.
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
                  QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(b.codigo));
    // The refusal covers only the second product; the first one's change must be rolled back with
    // it, and the grid must keep both rows.
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    comando(10, 1)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().messages.back().text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.back().text.contains("disco cheio"));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(promocoes()->maxRows(), 2);
    // Lifts the refusal so that the next attempt, otherwise the same, can succeed.
    test::permitir(db(), "PRODUTOS");

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    comando(10, 1)->click();
    // Success brings no message of its own here, unlike the activation; the emptied list is the
    // only sign.
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaRetirar});
    for (const Produto& p : {a, b}) {
        EXPECT_EQ(coluna(p.codigo, "PROMOCAOATIVA").toInt(), 0);
        EXPECT_EQ(coluna(p.codigo, "FIMPROMOCAO").toString(), "2026-03-10");
        // Here the flag does change, from the baseline 2 to 1, whereas activation leaves it alone.
        EXPECT_EQ(coluna(p.codigo, "METODO").toInt(), 1);
    }
    // No labels made due, no price history.
    EXPECT_EQ(coluna(a.codigo, "ETIQUETAS").toInt(), 4);
    EXPECT_EQ(coluna(b.codigo, "ETIQUETAS").toInt(), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1"), 2);
    EXPECT_EQ(promocoes()->maxRows(), 0);
}

TEST_F(PprodutoPromocaoTest, OperatorsWhoMayNotSaveProductsCannotEndOrActivatePromotions) {
    const Produto p = produto(5);
    promover(p, "2");
    const QStringList antes = estado();
    // Both combinations of level and first entry of programa_alterar must be refused.
    struct Caso {
        int nivel;
        const char* alterar1;
    } casos[] = {{0, ""}, {2, "13"}};
    for (const Caso& c : casos) {
        app().state.nivel_operador = c.nivel;
        app().state.programa_alterar[0] = QString::fromLatin1(c.alterar1);
        // The functions are called directly, past the window's disabled buttons, to show that they
        // check the permission themselves. Both calls are made while the list is built, under the
        // level just set.
        for (const ResultadoFicha& r :
             {encerrarPromocoes(app(), {p.codigo}),
              ativarPromocoes(app(), {{p.celula(), p.descricao, Money::fromReais(1)}})}) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.mensagem, "Operador sem permissão para alterar produtos.");
            EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
        }
        EXPECT_EQ(estado(), antes);
    }

    // Level 0 sees both tabs; its writing buttons stay off.
    app().state.nivel_operador = 0;
    app().state.programa_alterar[0].clear();
    irPara(kAbaPromocao);
    ASSERT_EQ(promocoes()->maxRows(), 1);
    EXPECT_FALSE(comando(10, 1)->isEnabled());
    // click() on a disabled button does nothing in Qt; the absence of a dialog and the unchanged
    // estado() confirm it.
    comando(10, 1)->click();
    escreverEncarte("lista.ENC", {linhaDe(p, "1.00")});
    irPara(kAbaEncarte);
    clicarArquivo("lista.ENC");
    // The file was read and its product found, so the button is off because of the operator's
    // level and not for want of a list.
    EXPECT_FALSE(comando(11, 2)->isEnabled());
    comando(11, 2)->click();
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(promocoes()->maxRows(), 1);
}

TEST_F(PprodutoPromocaoTest, ThePromotionListPrintsUnderItsTitle) {
    const Produto a = produto(2);
    const Produto b = produto(6);
    promover(a, "3.33");
    promover(b, "4.44");
    irPara(kAbaPromocao);
    comando(10, 2)->click();
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    const QString impresso = test::textoDoPdf(pdf());
    for (const QString& t : {QStringLiteral("LOJA TESTE"), QStringLiteral("Produtos em promoção"),
                             a.codigo + "-" + a.digito, b.codigo + "-" + b.digito,
                             QStringLiteral("3.33"), QStringLiteral("4.44")})
        EXPECT_TRUE(impresso.contains(t)) << t.toStdString();
    // The title is also left in the shared state under form_chamador.
    EXPECT_EQ(app().state.form_chamador, "Produtos em promoção");

    // An empty list asks for rows instead.
    QFile::remove(pdf());
    // The tab is entered again so that the grid follows the table; with no rows the print button
    // gives this message and no PDF.
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0");
    irPara(kAbaPromocao);
    comando(10, 2)->click();
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
}

// Another machine ends a listed promotion, removes a listed product and starts a promotion
// between the listing and "Retirar": the others end here, the two left out are named, and the
// list is read again.
TEST_F(PprodutoPromocaoTest, EndingPromotionsNamesThoseAnotherMachineEndedOrRemoved) {
    // The first stays as listed, the second is ended elsewhere, the third is deleted elsewhere,
    // and the fourth is promoted elsewhere after the list was read.
    const Produto a = produto(3), b = produto(12), c = produto(20), d = produto(25);
    for (const Produto& p : {a, b, c})
        promover(p, "2");
    irPara(kAbaPromocao);
    ASSERT_EQ(promocoes()->maxRows(), 3);
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    Database& o = outra.app.mercado();
    o.exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0, FIMPROMOCAO = '2026-03-05' WHERE "
           "COD_PRODUTO = ?",
           {b.codigo});
    o.exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {c.codigo});
    o.exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 1 WHERE COD_PRODUTO = ?", {d.codigo});

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    comando(10, 1)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const QString aviso = store.dialogs().messages.back().text;
    EXPECT_TRUE(aviso.startsWith(mensagemOutraMaquinaProdutos())) << aviso.toStdString();
    // After the fixed text come the codes, one per line and without check digit, in the order of
    // the two products left out.
    EXPECT_EQ(aviso.mid(mensagemOutraMaquinaProdutos().size()).split('\n'),
              (QStringList{b.codigo, c.codigo}));
    EXPECT_EQ(coluna(a.codigo, "PROMOCAOATIVA").toInt(), 0);
    EXPECT_EQ(coluna(a.codigo, "FIMPROMOCAO").toString(), "2026-03-10");
    // The other machine's end stays as it wrote it.
    EXPECT_EQ(coluna(b.codigo, "FIMPROMOCAO").toString(), "2026-03-05");
    // METODO still at 2 shows that the second product was skipped entirely; ending it here would
    // have set 1.
    EXPECT_EQ(coluna(b.codigo, "METODO").toInt(), 2);
    // Only listed products are ended, so the fourth is still on promotion and is the one row of
    // the refreshed list.
    ASSERT_EQ(promocoes()->maxRows(), 1);
    EXPECT_EQ(promocoes()->text(1, 1).left(12), d.codigo);
}

// Walked by keys: a product on the record while "Retirar todos…" ends its promotion in the
// promotions tab; back on the record, the promotion shows ended and a description typed there is
// saved, not refused as another machine's change.
TEST_F(PprodutoPromocaoTest, TheRecordFollowsThePromotionsTabsOwnChange) {
    const Produto p = produto(2);
    promover(p, "12");
    pproduto* w = abrir();
    ASSERT_NE(w, nullptr);
    test::digitarNaCaixa(campo(0), p.codigo, Qt::Key_Return);
    ASSERT_EQ(campo(2)->text(), p.descricao);
    // Typed but not saved, so the record holds a pending edit while the other tab changes the same
    // row.
    test::digitarNaCaixa(campo(2), QStringLiteral("ARROZ TIPO 1 NOVO"));
    test::clicarAba(w, QStringLiteral("Em promoção"));
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, QStringLiteral("Retirar todos os produtos da promoção"));
    EXPECT_EQ(
        db().scalar("SELECT PROMOCAOATIVA FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo}).toInt(),
        0);
    test::clicarAba(w, QStringLiteral("&Pesquisar/Alterar"));
    EXPECT_EQ(filho<QCheckBox>(QStringLiteral("Check2"))->isChecked(), false);
    // The record takes over the new promotion state without losing the pending description.
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ARROZ TIPO 1 NOVO"));
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(
        db().scalar("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo}).toString(),
        QStringLiteral("ARROZ TIPO 1 NOVO"));
    // The record was loaded while the promotion was on; saving it must not write that old state
    // back.
    EXPECT_EQ(
        db().scalar("SELECT PROMOCAOATIVA FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo}).toInt(),
        0);
}

// Codes shorter than 12 digits, as the new-product register leaves them until the daily pass:
// "Código" glues "-" and the check digit on, so the cell names no product by its first 12
// characters.
TEST_F(PprodutoPromocaoTest, EndingPromotionsReachesProductsWithShortCodes) {
    // The cell reads "1234-5", six characters, so its first 12 include the hyphen and digit and
    // match no code. The hidden column with the stored code is what leads to the product. The two
    // descriptions fix the order of the rows.
    for (const auto& [codigo, digito, descricao] :
         {std::tuple{"1234", "5", "AAAA CURTO X"}, std::tuple{"12345", "8", "AAAA CURTO Y"}})
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, "
                  "PRECOVENDA, PRECOPROMOCAO, INICIOPROMOCAO, PROMOCAOATIVA, METODO, ETIQUETAS) "
                  "VALUES (?, ?, ?, ?, ?, ?, '2026-03-01', 1, 2, 0)",
                  {codigo, digito, descricao, Money::fromCents(1000).toDb(),
                   Money::fromCents(1500).toDb(), Money::fromCents(1200).toDb()});
    pproduto* w = abrir();
    ASSERT_NE(w, nullptr);
    test::clicarAba(w, QStringLiteral("Em promoção"));
    ASSERT_EQ(promocoes()->maxRows(), 2);
    EXPECT_EQ(promocoes()->text(1, 1), "1234-5");
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, QStringLiteral("Retirar todos os produtos da promoção"));
    // Only the question appears; a product that could not be matched would have been reported as
    // changed by another machine.
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPerguntaRetirar});
    for (const char* codigo : {"1234", "12345"}) {
        EXPECT_EQ(coluna(QString::fromLatin1(codigo), "PROMOCAOATIVA").toInt(), 0) << codigo;
        EXPECT_EQ(coluna(QString::fromLatin1(codigo), "FIMPROMOCAO").toString(), "2026-03-10")
            << codigo;
    }
    EXPECT_EQ(promocoes()->maxRows(), 0);
}

// A file of today's name in the flyer folder (another store's flyer, say) is replaced only when
// the operator says so.
TEST_F(PprodutoPromocaoTest, AnExportOverAFileOfTheSameNameAsksBeforeReplacingIt) {
    const Produto a = produto(1);
    const Produto x = produto(7);
    promover(a, "2.49");
    abrir();
    test::abrirJanela(janela());
    test::clicarAba(janela(), "Em promoção");
    test::clicarAba(janela(), "Imp/Exp Encarte");
    // The question names the file as it stands in the folder, with a lower-case extension,
    // although the export's own name ends in .ENC. The match therefore disregards letter case.
    const QString pergunta =
        "O arquivo 10_03_26.enc já existe na pasta do encarte. Deseja substituí-lo?";
    struct Caso {
        Dialogs::Answer resposta;
        QStringList mensagens;
        bool substituido;
    };
    const Caso casos[] = {{Dialogs::Answer::No, {pergunta}, false},
                          {Dialogs::Answer::Yes, {pergunta, "Pronto, gravado."}, true}};
    for (const Caso& c : casos) {
        // Written afresh for each answer, so both passes start from the other store's content.
        escreverEncarte("10_03_26.enc", {linhaDe(x, "9.99")});
        store.dialogs().clear();
        store.dialogs().answer(c.resposta);
        test::clicar(janela(), "Exportar arquivo");
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
        ASSERT_FALSE(store.dialogs().messages.empty());
        const Dialogs::Message& m = store.dialogs().messages.front();
        EXPECT_EQ(m.icon, Dialogs::Icon::Question);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
        const QString escrito = readTextFile(pasta + "/10_03_26.enc").join('\n');
        // The two codes tell whose content the file has: after No still the other product's, after
        // Yes only the exported one's.
        EXPECT_EQ(escrito.contains(x.codigo), !c.substituido);
        EXPECT_EQ(escrito.contains(a.codigo), c.substituido);
        // The replacement keeps the existing name and leaves no second file beside it.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"10_03_26.enc"});
    }
}

// A blank folder setting names no folder: nothing is listed from, or written into, the program
// folder.
TEST_F(PprodutoPromocaoTest, ABlankFlyerFolderIsRefused) {
    promover(produto(1), "2.49");
    // A file that would show up in the list if a blank setting were taken as the program folder
    // itself.
    ASSERT_TRUE(writeTextFile(store.programFolder() + "/velho.ENC", {}));
    abrir();
    test::abrirJanela(janela());
    test::clicarAba(janela(), "Em promoção");
    test::clicarAba(janela(), "Imp/Exp Encarte");
    EXPECT_EQ(arquivos()->count(), 0);
    // One space stands for a blank entry; typed into the box, it replaces the folder set up by the
    // fixture.
    test::digitarNaCaixa(texto(5), " ");
    EXPECT_EQ(arquivos()->count(), 0);
    test::clicar(janela(), "Exportar arquivo");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"O local do arquivo do encarte está em branco: digite a pasta onde "
                          "gravar o encarte."});
    EXPECT_EQ(QDir(store.programFolder()).entryList({"*.ENC"}, QDir::Files),
              QStringList{"velho.ENC"});
}

// A flyer that lists a product twice at two prices is read with a warning, which the activation's
// question repeats; the last price is the one switched on. Repeats at one price are no matter.
TEST_F(PprodutoPromocaoTest, AProductListedTwiceAtTwoPricesIsWarnedOf) {
    const Produto a = produto(3);
    const Produto b = produto(5);
    // The first product appears at 4.00 and 5.00, the second at "3.00" and "3". The last two are
    // equal as amounts, so only the first is warned of.
    escreverEncarte("dup.ENC",
                    {linhaDe(a, "4.00"), linhaDe(b, "3.00"), linhaDe(a, "5.00"), linhaDe(b, "3")});
    abrir();
    test::abrirJanela(janela());
    test::clicarAba(janela(), "Imp/Exp Encarte");
    clicarArquivo("dup.ENC");
    const QString aviso = "O encarte traz estes produtos mais de uma vez, com preços diferentes; a "
                          "ativação usa o último preço de cada um:\n" +
                          a.codigo + ": 4.00, 5.00";
    EXPECT_EQ(store.dialogs().texts(), QStringList{aviso});
    // Repeated lines are not merged; all four rows stay in the grid.
    EXPECT_EQ(encontrados()->maxRows(), 4);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(janela(), "Ativar a lista da promoção agora");
    // The warning is put before the question in the same dialog, separated by an empty line, so
    // the operator sees it again when deciding.
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{aviso + "\n\n" + kPerguntaAtivar, "Pronto, promoções ativadas."}));
    // 5.00 comes after 4.00 in the file and wins for that reason, not for being the higher price.
    EXPECT_EQ(Money::fromDb(coluna(a.codigo, "PRECOPROMOCAO")), Money::fromCents(500));
    EXPECT_EQ(Money::fromDb(coluna(b.codigo, "PRECOPROMOCAO")), Money::fromCents(300));
}

} // namespace
