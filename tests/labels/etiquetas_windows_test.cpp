/*
 * Runs the label routines against a recording printer, scripted dialogs and a product table, then
 * compares what was captured: text pieces, copy counts, messages and the current printer. Small
 * helpers at the top write an expected label as strings, and descrever turns a captured document
 * into the same form, so the two can be compared line by line. A test sets configuration items,
 * stored products and typed replies first, because the routine uses them while it runs, then calls
 * the routine and checks the recorder. Parameterised suites take their cases from tables placed
 * near them. The last fixture replaces the recorder with a printer that writes PDF files and reads
 * their text back.
 */
#include "labels/etiquetas_windows.h"

#include "labels/etiquetas_fixture.h"
#include "labels/rodada_etiquetas.h"
#include "product/flags.h"
#include "support/pdf_texto.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

// 40 characters: the regular labels print the first 30.
const QString kDescricao = QStringLiteral("BISCOITO RECHEADO SABOR CHOCOLATE 140G X");
const QString kCodigo = QStringLiteral("000000012345");
// The code field as most layouts expect it: codigo, a blank, digito and a trailing blank, built
// from the values telaPadrao sets. The special price layouts expect it without the last blank, so
// they spell it out instead of using this constant.
const QString kCampoCodigo = QStringLiteral("000000012345 6 ");

constexpr bool FIM = true;    // the text ends its line
constexpr bool SEGUE = false; // the next text goes on on the same line

// Labels place their text by leading blanks, so an indent is part of the expected text and a
// changed count of blanks fails the comparison.
QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

// Gives exactly `largura` characters: shorter text gets blanks on the right, and longer text is
// cut, because the last argument of leftJustified is true. "PCT" at 12 gets nine blanks; the 25
// characters of kLeiteArroba at 30 get five.
QString esquerda(const QString& texto, int largura) {
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

// A piece of text as the tests compare it: size, "N" bold, "I" italic, the text, and "/" when
// it ends its line.
QString t(const QString& texto, double tamanho, const char* estilo, bool fim) {
    // The brackets make leading and trailing blanks visible in a failure, and the style is padded
    // to two characters so the columns line up. For example, "PCT" at 16, "NI", SEGUE gives `16 NI
    // [PCT]`. Text and line end go in through one two-argument call, so a "%4" inside the text
    // would stay as it is.
    return QStringLiteral("%1 %2 [%3]%4")
        .arg(tamanho)
        .arg(QString::fromLatin1(estilo), -2)
        .arg(texto, fim ? QStringLiteral(" /") : QString());
}

// Puts captured pieces into the form t() gives, so both sides of a comparison are built by the
// same code. The font name is left out here; LayoutTest checks it separately.
QStringList descrever(const DocumentoTexto& d) {
    QStringList trechos;
    for (const TrechoTexto& x : d.trechos)
        trechos << t(x.texto, x.tamanho,
                     x.negrito ? (x.italico ? "NI" : "N") : (x.italico ? "I" : ""), x.fimDeLinha);
    return trechos;
}

// An empty line still carries a size and a style, and both are compared, so a blank line printed
// at another size fails the test.
QStringList vazias(int n, double tamanho, const char* estilo) {
    QStringList linhas;
    for (int i = 0; i < n; ++i)
        linhas << t({}, tamanho, estilo, FIM);
    return linhas;
}

// A row of a listing as the product record's batch tab shows the products inserirLeite stores:
// its sale and promotional prices and its "Ativ" column.
LinhaEtiqueta linhaDaGrade(const QString& codigo, int promocao = 0) {
    // The second field, which holds the count in the general listing, stays empty here. The prices
    // equal the 549 and 499 cents inserirLeite stores, so an expected price holds whichever of the
    // two sources a routine reads.
    return {codigo, {}, QStringLiteral("5.49"), QStringLiteral("4.99"), QString::number(promocao)};
}

// The product on screen of the product record.
EtiquetaTela telaPadrao() {
    // The values exercise formatting: the regular labels are expected to show only "PCT" from the
    // unit, the part before "@", and "12.5" as "R$ 12.50". Promotion, large label, customer-plus
    // price and special prices are not set here; a test that needs one sets it on its own copy.
    EtiquetaTela tela;
    tela.codigo = kCodigo;
    tela.digito = QStringLiteral("6");
    tela.descricao = kDescricao;
    tela.unidade = QStringLiteral("PCT@CAIXA 12");
    tela.precoVenda = QStringLiteral("12.5");
    tela.precoPromocao = QStringLiteral("9.99");
    return tela;
}

// A set-up window that needs no operator: showing it is enough to make the choice and close it
// again.
class TermicaDeTeste : public QWidget {
public:
    explicit TermicaDeTeste(std::function<void()> escolher) : escolher_(std::move(escolher)) {}

protected:
    void showEvent(QShowEvent*) override {
        // The zero timer runs the choice and the close once control is back in the event loop,
        // after the show event has been handled, so the window is not closed in the middle of
        // being shown. With `this` as context, the callback is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            escolher_();
            close();
        });
    }

private:
    std::function<void()> escolher_;
};

class EtiquetasWindowsTest : public EtiquetasFixture {
protected:
    ScriptedDialogs& dialogs() { return store.dialogs(); }
    // A reference to the recorder's own list, not a copy. It grows over successive calls, so tests
    // that print more than once and count the documents clear impressora->documentos in between.
    const std::vector<DocumentoTexto>& documentos() const { return impressora->documentos; }

    // Every label went to the label printer and the default printer is current again.
    void conferirImpressoras() {
        // With no documents the loop checks nothing, so this also serves tests where nothing may
        // print; the check of the current printer still applies.
        for (const DocumentoTexto& d : documentos())
            EXPECT_EQ(d.impressora, kImpressoraTermica);
        EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao);
    }

    // One entry per document in print order, so comparing this list checks the number of documents
    // as well as their copies.
    QList<int> copias() const {
        QList<int> c;
        for (const DocumentoTexto& d : documentos())
            c << d.copias;
        return c;
    }

    // Digit, unit and both prices are fixed, so expected labels can rely on "3", "CX", 5.49 and
    // 4.99. Leaving clienteMais out stores no price at all, which the batch tests keep apart from
    // a stored price of zero.
    void inserirLeite(const QString& codigo, const QString& descricao = QStringLiteral("LEITE"),
                      int promocao = 0, std::optional<Money> clienteMais = {}) {
        inserir({codigo, QStringLiteral("3"), descricao, QStringLiteral("CX"),
                 Money::fromCents(549), Money::fromCents(499), promocao, clienteMais});
    }

    // The set-up window "TERMICA": each time it is shown it closes at once, after naming
    // `escolhe` as the label printer when that is not empty.
    void registrarTermica(const QString& escolhe) {
        // The window is built when the routine asks for it, after this method has returned, so the
        // lambda keeps its own copy of `escolhe`; a captured reference could be dangling by then.
        app().windows().add(QStringLiteral("TERMICA"), [this, escolhe] {
            return new TermicaDeTeste([this, escolhe] {
                if (!escolhe.isEmpty()) escolherTermica(escolhe);
            });
        });
    }
};

// ---- Layouts --------------------------------------------------------------------------------

const QString kDescricao30 = kDescricao.left(30);
// The description as the Windows batch labels are expected to print it. The layout cases store
// kLeiteArroba, and the batch labels show only the part before "@", while the general listing
// shows the stored text whole.
const QString kLeiteWindows = QStringLiteral("LEITE INTEGRAL 1L");
const QString kLeiteArroba = QStringLiteral("LEITE INTEGRAL 1L@MARCA X");
const QString kCampoLeite = QStringLiteral("000000000077 3 ");

// The price must come already padded: these labels right-align it in 13 characters, so "R$ 12.50"
// gets five blanks in front and "R$ 9.99" gets six. The unit does not end its line, so the first
// of the three empty pieces ends the price line and the other two are blank lines. The code piece
// leaves its line open, unlike the batch labels, which end it.
QStringList regularDoProduto(const QString& preco) {
    return QStringList{t({}, 10, "I", FIM), t(b(5) + kDescricao30, 14, "NI", FIM),
                       t(b(3) + preco, 28, "NI", SEGUE),
                       t(b(2) + esquerda("PCT", 12), 28, "I", SEGUE)}
           << vazias(3, 8, "I") << t(b(97) + kCampoCodigo, 8, "I", SEGUE);
}

// Declared ahead because the two types need each other: CasoLayout's callback takes a LayoutTest,
// and LayoutTest uses CasoLayout as its parameter type.
class LayoutTest;

// One layout case: `imprimir` sets up and prints, and `documentos` holds one list of pieces per
// expected document, in print order. `nome` becomes part of the test name, so it must be unique in
// the table and hold only letters, digits and underscores.
struct CasoLayout {
    const char* nome;
    std::function<void(LayoutTest&)> imprimir;
    std::vector<QStringList> documentos;
};

// The using declarations make app and item public, because the lambdas in kLayouts stand outside
// the class and could not reach protected members.
class LayoutTest : public EtiquetasWindowsTest, public ::testing::WithParamInterface<CasoLayout> {
public:
    using EtiquetasWindowsTest::app;
    using EtiquetasWindowsTest::item;

    // One product of the batch routines, in promotion or not.
    void imprimirLote(LoteEtiquetas origem, int promocao) {
        // The promotion flag goes into both the stored product and the listing row, so the two
        // sources agree.
        inserirLeite(QStringLiteral("000000000077"), kLeiteArroba, promocao);
        DATAMAX2_3_MAIS(app(), origem, {linhaDaGrade(QStringLiteral("000000000077"), promocao)});
    }
    // The product is in promotion, so the listing is expected to show 4.99 in its plain layout.
    // The count "2" only makes the row printable here, since LayoutTest does not check copies. The
    // vector type is spelled out because datamax2 also has an overload that takes a product on
    // screen.
    void imprimirListagem() {
        inserirLeite(QStringLiteral("000000000077"), kLeiteArroba, 1);
        datamax2(app(),
                 std::vector<LinhaEtiqueta>{{QStringLiteral("000000000077"), QStringLiteral("2")}});
    }
};

// Must stay below the constants and helpers it uses: these objects are initialised at run time in
// the order they are defined in the source, so a table placed higher would be built from strings
// that are not there yet.
const CasoLayout kLayouts[] = {
    {"Regular",
     [](LayoutTest& l) {
         l.item(63, QStringLiteral("2")); // sold-as labels only
         datamax2_mais(l.app(), telaPadrao());
     },
     {regularDoProduto(QStringLiteral("     R$ 12.50"))}},
    {"PromocionalSemItem71",
     [](LayoutTest& l) {
         // With item 71 not set, the promotion flag changes only the price: the regular layout
         // appears with 9.99 in place of 12.50.
         EtiquetaTela tela = telaPadrao();
         tela.promocao = true;
         datamax2_mais(l.app(), tela);
     },
     {regularDoProduto(QStringLiteral("      R$ 9.99"))}},
    {"Promocao",
     [](LayoutTest& l) {
         // Item 71 at "S" switches a product in promotion to its own layout, with a heading at 34
         // and the unit in front of the price.
         l.item(71, QStringLiteral("S"));
         EtiquetaTela tela = telaPadrao();
         tela.promocao = true;
         datamax2_mais(l.app(), tela);
     },
     {{t(QStringLiteral("*PROMOÇÃO* "), 34, "NI", FIM), t(b(5) + kDescricao30, 14, "NI", FIM),
       t(b(3) + QStringLiteral("PCT"), 16, "NI", SEGUE),
       t(b(6) + QStringLiteral("      R$ 9.99"), 20, "NI", SEGUE), t(b(10), 10, "NI", SEGUE),
       t(kCampoCodigo, 10, "NI", FIM)}}},
    {"ClienteMais",
     [](LayoutTest& l) {
         // With item 104 at "S" and a customer-plus price, a second document follows the regular
         // one. Its price is not padded: "7.5" becomes "R$ 7.50".
         l.item(104, QStringLiteral("S"));
         EtiquetaTela tela = telaPadrao();
         tela.clienteMais = QStringLiteral("7.5");
         datamax2_mais(l.app(), tela);
     },
     {regularDoProduto(QStringLiteral("     R$ 12.50")),
      {t({}, 4, "I", FIM), t(QStringLiteral("PREÇO CLIENTE+ "), 28, "NI", FIM),
       t(b(5) + kDescricao30, 16, "NI", FIM), t(b(3) + QStringLiteral("PCT"), 20, "NI", SEGUE),
       t(b(6) + QStringLiteral("R$ 7.50"), 20, "NI", SEGUE), t(b(10), 10, "NI", SEGUE),
       t(kCampoCodigo, 10, "NI", FIM)}}},
    {"OfertaPorQuantidade",
     [](LayoutTest& l) {
         EtiquetaTela tela = telaPadrao();
         // The fields are unit, price, quantity and mark. A quantity above one adds the price of a
         // single unit: 12.00 / 6 gives "SAI R$ 2.00". This label expects all 40 characters of the
         // description, not the first 30.
         tela.precosEspeciais = {{QStringLiteral("CAIXA"), QStringLiteral("12.00"),
                                  QStringLiteral("6"), QStringLiteral("1")}};
         datamax2_mais(l.app(), tela);
     },
     {QStringList{t({}, 10, "I", FIM), t(b(4) + kDescricao, 16, "NI", FIM),
                  t(b(51) + QStringLiteral("(CAIXA)"), 12, "NI", FIM),
                  t(b(3) + QStringLiteral("R$ 12.00"), 28, "NI", SEGUE),
                  t(QStringLiteral(" ** SAI R$ 2.00 A UNIDADE. **"), 10, "I", FIM)}
      << vazias(2, 8, "I") << t(b(90) + QStringLiteral("000000012345 6"), 8, "I", FIM)}},
    {"VendidoComoComItem63",
     [](LayoutTest& l) {
         // Item 63 at "2" puts two empty lines without style before the sold-as label. The same
         // setting leaves the regular label in the first case unchanged. A quantity of "1" gives
         // this layout, which has no unit price text.
         l.item(63, QStringLiteral("2"));
         EtiquetaTela tela = telaPadrao();
         tela.precosEspeciais = {{QStringLiteral("FARDO"), QStringLiteral("30"),
                                  QStringLiteral("1"), QStringLiteral("1")}};
         datamax2_mais(l.app(), tela);
     },
     {vazias(2, 10, "") << t({}, 10, "I", FIM) << t(b(4) + kDescricao, 16, "NI", FIM)
                        << t(b(48) + QStringLiteral("(FARDO)"), 12, "NI", FIM)
                        << t(b(5) + QStringLiteral("R$ 30.00"), 28, "NI", SEGUE)
                        << vazias(2, 8, "I")
                        << t(b(82) + QStringLiteral("000000012345 6"), 8, "I", FIM)}},
    {"CadastroDeProduto",
     [](LayoutTest& l) {
         // Item 71 and the promotion flag are both on, and the plain register layout at 12.50 is
         // still expected, unlike the "Promocao" case that goes through datamax2_mais.
         l.item(71, QStringLiteral("S"));
         EtiquetaTela tela = telaPadrao();
         tela.promocao = true; // the register prints the sale price only
         datamax2(l.app(), tela);
     },
     {QStringList{t({}, 4, "", FIM), t(b(4) + kDescricao30, 14, "", FIM),
                  t(b(3) + QStringLiteral("     R$ 12.50"), 28, "N", SEGUE),
                  t(b(2) + esquerda("PCT", 12), 28, "", SEGUE)}
      << vazias(3, 8, "") << t(b(97) + kCampoCodigo, 8, "", FIM)}},
    {"RegularDoLote",
     [](LayoutTest& l) {
         // Item 63 reaches the regular batch label too: "1" gives one empty line in front, and the
         // next case, without the item, has none. The two cases also differ in price format:
         // unpadded for pproduto, right-aligned in 13 characters for Form_Produtos.
         l.item(63, QStringLiteral("1"));
         l.imprimirLote(LoteEtiquetas::pproduto, 0);
     },
     {vazias(1, 10, "") << t({}, 10, "I", FIM)
                        << t(b(5) + esquerda(kLeiteWindows, 30), 14, "NI", FIM)
                        << t(b(3) + QStringLiteral("R$ 5.49"), 28, "NI", SEGUE)
                        << t(b(2) + esquerda("CX", 12), 28, "I", SEGUE) << vazias(3, 8, "I")
                        << t(b(97) + kCampoLeite, 8, "I", FIM)}},
    {"RegularDoLoteComPrecoAlinhado",
     [](LayoutTest& l) { l.imprimirLote(LoteEtiquetas::Form_Produtos, 0); },
     {QStringList{t({}, 10, "I", FIM), t(b(5) + esquerda(kLeiteWindows, 30), 14, "NI", FIM),
                  t(b(3) + QStringLiteral("      R$ 5.49"), 28, "NI", SEGUE),
                  t(b(2) + esquerda("CX", 12), 28, "I", SEGUE)}
      << vazias(3, 8, "I") << t(b(97) + kCampoLeite, 8, "I", FIM)}},
    {"PromocaoDoLoteComItem71",
     [](LayoutTest& l) {
         // This source expects the heading at 38 and an unpadded price. The next case, PRECALT,
         // gets a promotion layout without item 71, with the heading at 34 and a padded price.
         l.item(71, QStringLiteral("S"));
         l.imprimirLote(LoteEtiquetas::Form_ClientesEspeciais, 1);
     },
     {{t(QStringLiteral("*PROMOÇÃO* "), 38, "NI", FIM),
       t(b(5) + esquerda(kLeiteWindows, 30), 14, "NI", FIM),
       t(b(3) + QStringLiteral("CX"), 16, "NI", SEGUE),
       t(b(6) + QStringLiteral("R$ 4.99"), 20, "NI", SEGUE), t(b(10), 10, "NI", SEGUE),
       t(kCampoLeite, 10, "NI", FIM)}}},
    {"PromocaoDaListaDeAlterados",
     [](LayoutTest& l) { l.imprimirLote(LoteEtiquetas::PRECALT, 1); },
     {{t(QStringLiteral("*PROMOÇÃO* "), 34, "NI", FIM),
       t(b(5) + esquerda(kLeiteWindows, 30), 14, "NI", FIM),
       t(b(3) + QStringLiteral("CX"), 16, "NI", SEGUE),
       t(b(6) + QStringLiteral("      R$ 4.99"), 20, "NI", SEGUE), t(b(10), 10, "NI", SEGUE),
       t(kCampoLeite, 10, "NI", FIM)}}},
    {"ListagemGeral",
     [](LayoutTest& l) { l.imprimirListagem(); },
     {QStringList{t({}, 4, "", FIM), t(b(4) + esquerda(kLeiteArroba, 30), 14, "", FIM),
                  t(b(3) + QStringLiteral("      R$ 4.99"), 28, "N", SEGUE),
                  t(b(2) + esquerda("CX", 12), 28, "", SEGUE)}
      << vazias(3, 8, "") << t(b(97) + kCampoLeite, 8, "", FIM)}},
};

TEST_P(LayoutTest, PrintsTheLabelsTextsSizesAndStylesInOrder) {
    GetParam().imprimir(*this);
    // Stops the test on a wrong number of documents, because the loop below uses the same index
    // for both lists.
    ASSERT_EQ(documentos().size(), GetParam().documentos.size());
    for (size_t i = 0; i < documentos().size(); ++i) {
        EXPECT_EQ(descrever(documentos()[i]), GetParam().documentos[i]) << "document " << i;
        for (const TrechoTexto& x : documentos()[i].trechos)
            EXPECT_EQ(x.fonte, QStringLiteral("Arial"));
    }
    EXPECT_TRUE(dialogs().messages.isEmpty());
    conferirImpressoras();
}

// The last argument names each test after its case instead of its index, so a failure shows which
// row of the table broke.
INSTANTIATE_TEST_SUITE_P(Etiquetas, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- The large label ------------------------------------------------------------------------

TEST_F(EtiquetasWindowsTest, LargeLabelSplitsTheDescriptionOverFourDocuments) {
    EtiquetaTela tela = telaPadrao();
    tela.grande = true;
    // The large label cuts the description every ten characters, without regard to words: "ACUCAR
    // REF", "INADO UNIA" and "O 1KG".
    tela.descricao = QStringLiteral("ACUCAR REFINADO UNIAO 1KG"); // 25 characters
    // The large label is expected to trim the unit and put it in lower case but keep the part
    // after "@", so " KG@PCT " becomes "kg@pct".
    tela.unidade = QStringLiteral(" KG@PCT ");
    datamax2_mais(app(), tela);

    const QStringList preco{t(b(2), 10, "NI", FIM),
                            t(b(1) + QStringLiteral("R$ 12.50"), 56, "NI", SEGUE),
                            t({}, 8, "NI", FIM)};
    const QStringList fim = vazias(2, 18, "NI")
                            << t(b(47) + QStringLiteral("kg@pct"), 18, "NI", SEGUE)
                            << t({}, 10, "I", FIM) << t(b(6) + kCampoCodigo, 10, "I", FIM);
    // The first document holds a single blank line, the second the first two description lines,
    // the third the rest, and the fourth the price, unit and code.
    ASSERT_EQ(documentos().size(), 4u);
    EXPECT_EQ(descrever(documentos()[0]), QStringList{t(b(2), 42, "NI", FIM)});
    EXPECT_EQ(descrever(documentos()[1]),
              (QStringList{t(b(2) + QStringLiteral("ACUCAR REF"), 42, "NI", FIM),
                           t(b(2) + QStringLiteral("INADO UNIA"), 42, "NI", FIM)}));
    EXPECT_EQ(descrever(documentos()[2]),
              QStringList{t(b(2) + QStringLiteral("O 1KG"), 42, "NI", FIM)});
    EXPECT_EQ(descrever(documentos()[3]), preco + fim);
    EXPECT_EQ(copias(), (QList<int>{1, 1, 1, 1}));
    // The state is expected to hold 100 after a run that printed and 0 after one that did not;
    // ContagemTest and SemProdutoTest check the 0 side.
    EXPECT_EQ(app().state.resposta_sim_nao, 100);
    conferirImpressoras();
}

TEST_F(EtiquetasWindowsTest, LargeLabelOfAShortDescriptionLeavesTheThirdDocumentEmpty) {
    // Eight characters fit in one line of ten, so nothing is left for the third description
    // document. ETIQ_GRANDONA is called directly, so `grande` need not be set.
    EtiquetaTela tela = telaPadrao();
    tela.descricao = QStringLiteral("CAFE 500");
    tela.promocao = true;
    ETIQ_GRANDONA(app(), tela);

    ASSERT_EQ(documentos().size(), 3u); // the empty third document sends nothing
    // A one-line description goes on the lower line of the second document, below a blank one. As
    // the third document is not sent, the price document moves up to index 2, where its second
    // piece shows the promotional price.
    EXPECT_EQ(
        descrever(documentos()[1]),
        (QStringList{t(b(2), 42, "NI", FIM), t(b(2) + QStringLiteral("CAFE 500"), 42, "NI", FIM)}));
    EXPECT_EQ(descrever(documentos()[2])[1], t(b(1) + QStringLiteral("R$ 9.99"), 56, "NI", SEGUE));
    conferirImpressoras();
}

// ---- Special prices -------------------------------------------------------------------------

TEST_F(EtiquetasWindowsTest, MarkedSpecialPricesPrintInGridOrderInsteadOfTheRegularLabel) {
    // These settings would normally add a count prompt and a customer-plus label. Marked special
    // prices are expected to override both: two documents, one copy each, although "3" is typed
    // and the printer still holds 4 copies.
    item(73, QStringLiteral("S"));
    item(104, QStringLiteral("S"));
    dialogs().typed(QStringLiteral("3"));
    impressora->copias(4); // left by an earlier label
    EtiquetaTela tela = telaPadrao();
    tela.clienteMais = QStringLiteral("8");
    // Only the first and last rows may print. The others fail on the mark, which is "0", empty or
    // not a number, or on the missing unit name. Quantity 1 gives the sold-as label; quantity 12
    // gives the offer label, with 30 / 12 = 2.50 per unit.
    tela.precosEspeciais = {
        {QStringLiteral("UNIDADE"), QStringLiteral("2.5"), QStringLiteral("1"),
         QStringLiteral("1")},
        {QStringLiteral("PACOTE"), QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("0")},
        {QStringLiteral("SACO"), QStringLiteral("9"), QStringLiteral("3"), QString()},
        {QStringLiteral("FARDO"), QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("abc")},
        {QString(), QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("1")},
        {QStringLiteral("DUZIA"), QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("1")},
    };
    datamax2_mais(app(), tela);

    ASSERT_EQ(documentos().size(), 2u);
    // linhas joins the pieces that share a line, so the price and the unit price, two pieces in
    // the layout, are compared below as one text.
    const QStringList vendido = ImpressoraGravada::linhas(documentos()[0]);
    const QStringList oferta = ImpressoraGravada::linhas(documentos()[1]);
    EXPECT_EQ(vendido[2], b(48) + QStringLiteral("(UNIDADE)"));
    EXPECT_EQ(oferta[2], b(51) + QStringLiteral("(DUZIA)"));
    EXPECT_EQ(oferta[3], b(3) + QStringLiteral("R$ 30.00 ** SAI R$ 2.50 A UNIDADE. **"));
    // The count asked is not used, and the description is printed whole.
    EXPECT_EQ(copias(), (QList<int>{1, 1}));
    EXPECT_EQ(vendido[1], b(4) + kDescricao);
    conferirImpressoras();
}

// ---- Copy counts ----------------------------------------------------------------------------

struct CasoContagem {
    const char* nome;
    QString item73;
    std::optional<QString> resposta; // none: the operator cancels
    int copias;                      // 0: nothing printed
};

class ContagemTest : public EtiquetasWindowsTest,
                     public ::testing::WithParamInterface<CasoContagem> {
protected:
    // Prepares the reply before the routine runs, because the prompt is answered during the call.
    // Item 104 is on so that a product with a customer-plus price gives two documents. When item
    // 73 is "N", the typed "5" stays unused and one copy is expected.
    void responder() {
        item(73, GetParam().item73);
        item(104, QStringLiteral("S"));
        if (GetParam().resposta)
            dialogs().typed(*GetParam().resposta);
        else
            dialogs().cancelInput();
    }
    // The count must show up as copies on each document, not as repeated documents: for "3" with
    // two documents per label, two documents with 3 copies are expected, not six. Comparing the
    // whole prompt list also proves that the question came once, or not at all.
    void conferir(size_t documentosPorEtiqueta) {
        const CasoContagem& c = GetParam();
        EXPECT_EQ(dialogs().prompts, c.item73 == QLatin1String("S")
                                         ? QStringList{QStringLiteral("QUANTAS? ")}
                                         : QStringList{});
        EXPECT_EQ(documentos().size(), c.copias ? documentosPorEtiqueta : 0u);
        for (const DocumentoTexto& d : documentos())
            EXPECT_EQ(d.copias, c.copias);
        EXPECT_EQ(app().state.resposta_sim_nao, c.copias ? 100 : 0);
        conferirImpressoras();
    }
};

TEST_P(ContagemTest, ProductRecordPrintsTheCountAsCopiesOfOneRun) {
    responder();
    EtiquetaTela tela = telaPadrao();
    tela.clienteMais = QStringLiteral("8");
    datamax2_mais(app(), tela);
    conferir(2); // the regular and the customer-plus label, once each
}

TEST_P(ContagemTest, SimplifiedRegisterPrintsTheCountAsCopiesOfOneRun) {
    responder();
    EtiquetaTela tela = telaPadrao();
    tela.clienteMais = QStringLiteral("8");
    EtiquetaMais(app(), tela);
    conferir(2);
}

TEST_P(ContagemTest, LargeLabelPrintsItsFourDocumentsOnce) {
    responder();
    EtiquetaTela tela = telaPadrao();
    // The 40-character description fills four lines of ten, so the third document is not empty and
    // all four are sent.
    tela.grande = true;
    datamax2_mais(app(), tela);
    conferir(4);
}

TEST_P(ContagemTest, NewProductRegisterPrintsOneDocument) {
    responder();
    datamax2(app(), telaPadrao());
    conferir(1);
}

// Only a whole number above zero prints. "2.5" is not rounded, and zero, a negative number, text
// and a cancelled prompt all end with no documents.
const CasoContagem kContagens[] = {
    {"NaoPergunta", QStringLiteral("N"), QStringLiteral("5"), 1},
    {"Tres", QStringLiteral("S"), QStringLiteral("3"), 3},
    {"Zero", QStringLiteral("S"), QStringLiteral("0"), 0},
    {"Negativa", QStringLiteral("S"), QStringLiteral("-1"), 0},
    {"Texto", QStringLiteral("S"), QStringLiteral("abc"), 0},
    {"Fracao", QStringLiteral("S"), QStringLiteral("2.5"), 0},
    {"Cancelada", QStringLiteral("S"), std::nullopt, 0},
};

INSTANTIATE_TEST_SUITE_P(Etiquetas, ContagemTest, ::testing::ValuesIn(kContagens),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- The product on screen ------------------------------------------------------------------

TEST_F(EtiquetasWindowsTest, CustomerPlusLabelOnlyForAPriceAboveZero) {
    item(104, QStringLiteral("S"));
    for (const QString& clienteMais : {QStringLiteral("0"), QString()}) {
        // Both rounds use the same recorder, so the label of the first round would otherwise be
        // counted in the second.
        impressora->documentos.clear();
        EtiquetaTela tela = telaPadrao();
        tela.clienteMais = clienteMais;
        datamax2_mais(app(), tela);
        EXPECT_EQ(documentos().size(), 1u) << clienteMais.toStdString();
    }
    // A box that holds no price is said, and no label prints.
    impressora->documentos.clear();
    EtiquetaTela recusada = telaPadrao();
    // A price that cannot be read stops the regular label as well, whereas "0" and an empty box
    // only leave out the customer-plus label.
    recusada.clienteMais = QStringLiteral("abc");
    datamax2_mais(app(), recusada);
    EXPECT_TRUE(documentos().empty());
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Cliente +: \"abc\" não é um número.")));
    store.dialogs().clear();
    // The reverse case: the price is valid but item 104 is "N", so only the regular label remains.
    item(104, QStringLiteral("N"));
    impressora->documentos.clear();
    EtiquetaTela tela = telaPadrao();
    tela.clienteMais = QStringLiteral("8");
    datamax2_mais(app(), tela);
    EXPECT_EQ(documentos().size(), 1u);
}

TEST_F(EtiquetasWindowsTest, SimplifiedRegisterTrimsTheUnitAndTakesOnlyAPromotionalPriceAboveZero) {
    item(71, QStringLiteral("S"));
    EtiquetaTela tela = telaPadrao();
    // The simplified register removes the outer blanks but keeps "@X", whereas datamax2_mais
    // prints only the part before "@".
    tela.unidade = QStringLiteral("  UN@X  ");
    tela.promocao = true;
    // Promotion and item 71 are both on, yet a promotional price of zero falls back to the regular
    // layout at 12.50.
    tela.precoPromocao = QStringLiteral("0");
    EtiquetaMais(app(), tela);
    ASSERT_EQ(documentos().size(), 1u);
    EXPECT_EQ(ImpressoraGravada::linhas(documentos()[0])[2],
              b(3) + QStringLiteral("     R$ 12.50") + b(2) + esquerda("UN@X", 12));

    impressora->documentos.clear();
    // The same product with a price above zero switches to the promotion layout; the decimal comma
    // is accepted and printed as a point.
    tela.precoPromocao = QStringLiteral("9,99");
    EtiquetaMais(app(), tela);
    ASSERT_EQ(documentos().size(), 1u);
    EXPECT_EQ(documentos()[0].trechos[0].texto, QStringLiteral("*PROMOÇÃO* "));
    EXPECT_EQ(ImpressoraGravada::linhas(documentos()[0])[2], b(3) + QStringLiteral("UN@X") + b(6) +
                                                                 QStringLiteral("      R$ 9.99") +
                                                                 b(10) + kCampoCodigo);
}

struct CasoSemProduto {
    const char* nome;
    std::function<void(App&, const EtiquetaTela&)> rotina;
    QString codigo, digito;
    const char* titulo; // nullptr: there is a product and it prints
};

class SemProdutoTest : public EtiquetasWindowsTest,
                       public ::testing::WithParamInterface<CasoSemProduto> {};

TEST_P(SemProdutoTest, SaysSoOnceTheDefaultPrinterIsBack) {
    EtiquetaTela tela = telaPadrao();
    tela.codigo = GetParam().codigo;
    tela.digito = GetParam().digito;
    GetParam().rotina(app(), tela);
    // A title in the case means that the routine must refuse: no document, one message with that
    // title and no icon, and the state left at 0. A null title means that the label prints without
    // a message.
    if (GetParam().titulo) {
        EXPECT_TRUE(documentos().empty());
        ASSERT_EQ(dialogs().messages.size(), 1);
        EXPECT_EQ(dialogs().messages[0].text, QStringLiteral("Nenhum produto para imprimir"));
        EXPECT_EQ(dialogs().messages[0].title, QString::fromUtf8(GetParam().titulo));
        EXPECT_EQ(dialogs().messages[0].icon, Dialogs::Icon::None);
        EXPECT_EQ(app().state.resposta_sim_nao, 0);
    } else {
        EXPECT_FALSE(documentos().empty());
        EXPECT_TRUE(dialogs().messages.isEmpty());
    }
    conferirImpressoras();
}

// A code of only blanks counts as empty. datamax2_mais accepts a product that has only a digit,
// while EtiquetaMais refuses one and uses its own message title. The "Cadastro" case needs a
// lambda because datamax2 is overloaded, so its bare name would not say which overload is meant.
const CasoSemProduto kCasosSemProduto[] = {
    {"Produto", datamax2_mais, QStringLiteral(" "), QString(), "Pellaro Sistemas"},
    {"ProdutoSoDigito", datamax2_mais, QString(), QStringLiteral("6"), nullptr},
    {"Grande",
     [](App& a, const EtiquetaTela& tela) {
         EtiquetaTela g = tela;
         g.grande = true;
         datamax2_mais(a, g);
     },
     QString(), QString(), "Pellaro Sistemas"},
    {"Cadastro", [](App& a, const EtiquetaTela& tela) { datamax2(a, tela); }, QString(), QString(),
     "Pellaro Sistemas"},
    {"Simplificado", EtiquetaMais, QString(), QStringLiteral("6"), "TorvaleQX"},
};

INSTANTIATE_TEST_SUITE_P(Etiquetas, SemProdutoTest, ::testing::ValuesIn(kCasosSemProduto),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- Batch labels ---------------------------------------------------------------------------

struct CasoLote {
    const char* nome;
    LoteEtiquetas origem;
    QString item71;
    double cabecalho; // 0: the regular layout
    QString preco;    // as the label prints the promotional price
};

// Follows one promoted product through the batch sources to see which promotion layout, heading
// size and price format each uses, with item 71 on and off.
class LoteTest : public EtiquetasWindowsTest, public ::testing::WithParamInterface<CasoLote> {};

TEST_P(LoteTest, PromotionLayoutByItem71AndWindow) {
    item(71, GetParam().item71);
    inserirLeite(QStringLiteral("000000000077"), kLeiteWindows, 1);
    DATAMAX2_3_MAIS(app(), GetParam().origem, {linhaDaGrade(QStringLiteral("000000000077"), 1)});
    ASSERT_EQ(documentos().size(), 1u);
    const DocumentoTexto& d = documentos()[0];
    // The price sits at a different index in each layout: heading, description, unit, price in the
    // promotion layout, but blank line, description, price in the regular one.
    if (GetParam().cabecalho > 0) {
        EXPECT_EQ(d.trechos[0].texto, QStringLiteral("*PROMOÇÃO* "));
        EXPECT_EQ(d.trechos[0].tamanho, GetParam().cabecalho);
        EXPECT_EQ(d.trechos[3].texto, b(6) + GetParam().preco);
    } else {
        EXPECT_EQ(d.trechos[2].texto, b(3) + GetParam().preco);
    }
    conferirImpressoras();
}

// pproduto and Form_ClientesEspeciais use the promotion layout only with item 71 at "S", with the
// heading at 38 and an unpadded price. PRECALT and Form_Produtos use it without that item, with
// the heading at 34 and the price right-aligned in 13 characters.
const CasoLote kLotes[] = {
    {"AbaDeLote", LoteEtiquetas::pproduto, {}, 0, QStringLiteral("R$ 4.99")},
    {"AbaDeLote71", LoteEtiquetas::pproduto, QStringLiteral("S"), 38, QStringLiteral("R$ 4.99")},
    {"PrecosEspeciais", LoteEtiquetas::Form_ClientesEspeciais, QStringLiteral("N"), 0,
     QStringLiteral("R$ 4.99")},
    {"PrecosEspeciais71", LoteEtiquetas::Form_ClientesEspeciais, QStringLiteral("S"), 38,
     QStringLiteral("R$ 4.99")},
    {"Alterados", LoteEtiquetas::PRECALT, {}, 34, QStringLiteral("      R$ 4.99")},
    {"Alterados71", LoteEtiquetas::PRECALT, QStringLiteral("S"), 34,
     QStringLiteral("      R$ 4.99")},
    {"PesquisaSimplificada", LoteEtiquetas::Form_Produtos, {}, 34, QStringLiteral("      R$ 4.99")},
};

INSTANTIATE_TEST_SUITE_P(Etiquetas, LoteTest, ::testing::ValuesIn(kLotes),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EtiquetasWindowsTest, BatchPassesOverRowsWhoseProductIsGone) {
    item(104, QStringLiteral("S"));
    // Four situations in one batch: LEITE A has a customer-plus price of zero and gives one
    // document, code 72 is listed but not stored and is skipped without a message, LEITE C gives
    // two documents, and LEITE D is stored but not listed, so it must not print.
    inserirLeite(QStringLiteral("000000000071"), QStringLiteral("LEITE A"), 0, Money());
    impressora->copias(4); // left by an earlier label
    inserirLeite(QStringLiteral("000000000073"), QStringLiteral("LEITE C"), 0,
                 Money::fromCents(450));
    inserirLeite(QStringLiteral("000000000074"), QStringLiteral("LEITE D"));
    DATAMAX2_3_MAIS(app(), LoteEtiquetas::PRECALT,
                    {{QStringLiteral("000000000071"), {}},
                     {QStringLiteral("000000000072"), {}},
                     {QStringLiteral("000000000073"), {}}});

    QStringList descricoes;
    for (const DocumentoTexto& d : documentos())
        descricoes << ImpressoraGravada::linhas(d).join(QLatin1Char('|')).simplified();
    ASSERT_EQ(documentos().size(), 3u); // A, then C and its customer-plus label
    EXPECT_TRUE(descricoes[0].contains(QStringLiteral("LEITE A")));
    EXPECT_TRUE(descricoes[1].contains(QStringLiteral("LEITE C")));
    EXPECT_TRUE(descricoes[2].contains(QStringLiteral("PREÇO CLIENTE+")));
    EXPECT_TRUE(descricoes[2].contains(QStringLiteral("R$ 4.50")));
    EXPECT_EQ(copias(), (QList<int>{1, 1, 1}));
    EXPECT_TRUE(dialogs().messages.isEmpty());
    conferirImpressoras();
}

TEST_F(EtiquetasWindowsTest, BatchCustomerPlusLabelOnlyForAPriceAboveZero) {
    item(104, QStringLiteral("S"));
    const std::optional<Money> precos[] = {std::nullopt, Money(), Money::fromCents(450)};
    for (const std::optional<Money>& clienteMais : precos) {
        // Each round stores the same code again with another customer-plus price, so the earlier
        // row has to go first.
        db().exec(QStringLiteral("DELETE FROM PRODUTOS"));
        impressora->documentos.clear();
        inserirLeite(QStringLiteral("000000000071"), kLeiteWindows, 0, clienteMais);
        DATAMAX2_3_MAIS(app(), LoteEtiquetas::pproduto,
                        {linhaDaGrade(QStringLiteral("000000000071"))});
        // An empty optional compares as less than any value, so no price and a price of zero both
        // expect one document, and only 4.50 expects two.
        EXPECT_EQ(documentos().size(), clienteMais > Money() ? 2u : 1u);
    }
}

// ---- Failures -------------------------------------------------------------------------------

TEST_F(EtiquetasWindowsTest, RefusedLabelEndsABatchAndIsReportedAfterTheDefaultPrinterIsBack) {
    inserirLeite(QStringLiteral("000000000071"));
    inserirLeite(QStringLiteral("000000000073"));
    // Only the next print is refused. The second row could therefore print, and the empty document
    // list below proves that the batch ended at the first refusal.
    impressora->falharProximo = QStringLiteral("papel acabou");
    QString impressoraNaMensagem;
    // Reads the current printer at the moment the message is shown. A check after the call could
    // not tell whether the default printer came back before the message or after it.
    dialogs().aoMostrar = [&](const Dialogs::Message&) {
        impressoraNaMensagem = app().impressoras().atual();
    };
    DATAMAX2_3_MAIS(app(), LoteEtiquetas::pproduto,
                    {linhaDaGrade(QStringLiteral("000000000071")),
                     linhaDaGrade(QStringLiteral("000000000073"))});
    EXPECT_EQ(impressoraNaMensagem, kImpressoraPadrao);

    EXPECT_TRUE(documentos().empty());
    ASSERT_EQ(dialogs().messages.size(), 1);
    EXPECT_EQ(dialogs().messages[0].text, QStringLiteral("Ocorreu o erro: papel acabou"));
    EXPECT_EQ(dialogs().messages[0].icon, Dialogs::Icon::Critical);
    conferirImpressoras();
}

// The count goes with its labels: a row whose label the printer refused keeps the count it had.
TEST_F(EtiquetasWindowsTest, RefusedLabelOfTheGeneralListingLeavesItsCount) {
    inserirLeite(QStringLiteral("000000000071"));
    // Starting from 7 makes an unchanged count distinguishable from a count of 0 and from the 2
    // that this run would have stored.
    ASSERT_TRUE(gravarContagemEtiquetas(db(), QStringLiteral("000000000071"), 7));
    impressora->falharProximo = QStringLiteral("papel acabou");
    datamax2(app(),
             std::vector<LinhaEtiqueta>{{QStringLiteral("000000000071"), QStringLiteral("2")}});
    EXPECT_TRUE(documentos().empty());
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Ocorreu o erro: papel acabou")});
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("000000000071")), 7);
    conferirImpressoras();
}

TEST_F(EtiquetasWindowsTest, DatabaseErrorEndsTheGeneralListingWithItsReason) {
    inserirLeite(QStringLiteral("000000000071"));
    // Renaming the table makes the product lookup fail with a database error instead of finding no
    // row. The reason comes from the database, so only the start of the message is compared.
    db().exec(QStringLiteral("ALTER TABLE PRODUTOS RENAME TO PRODUTOS_FORA"));
    datamax2(app(),
             std::vector<LinhaEtiqueta>{{QStringLiteral("000000000071"), QStringLiteral("1")}});

    EXPECT_TRUE(documentos().empty());
    ASSERT_EQ(dialogs().messages.size(), 1); // no "NENHUM PRODUTO FOI SELECIONADO..."
    EXPECT_TRUE(dialogs().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_EQ(dialogs().messages[0].icon, Dialogs::Icon::Critical);
    conferirImpressoras();
}

TEST_F(EtiquetasWindowsTest, NewProductRegisterReportsARefusedLabel) {
    impressora->falharProximo = QStringLiteral("papel acabou");
    datamax2(app(), telaPadrao());
    ASSERT_EQ(dialogs().messages.size(), 1);
    EXPECT_EQ(dialogs().messages[0].text, QStringLiteral("Ocorreu o erro: papel acabou"));
    conferirImpressoras();
}

// Unlike the batch and the new product register, datamax2_mais goes on after a refusal and reports
// nothing: the regular label is lost and the customer-plus label still prints.
TEST_F(EtiquetasWindowsTest, ProductRecordPassesOverARefusedLabel) {
    item(104, QStringLiteral("S"));
    EtiquetaTela tela = telaPadrao();
    tela.clienteMais = QStringLiteral("8");
    impressora->falharProximo = QStringLiteral("papel acabou");
    datamax2_mais(app(), tela);
    ASSERT_EQ(documentos().size(), 1u);
    EXPECT_EQ(documentos()[0].trechos[1].texto, QStringLiteral("PREÇO CLIENTE+ "));
    EXPECT_TRUE(dialogs().messages.isEmpty());
    conferirImpressoras();
}

// ---- The label printer ----------------------------------------------------------------------

TEST_F(EtiquetasWindowsTest, NothingPrintsWhenTheOperatorLeavesTheSetUpWithoutAPrinter) {
    // No label printer is set, and the set-up window closes without naming one. Each of the three
    // calls is expected to show the notice once and print nothing, and the listing must not store
    // its count of 2.
    escolherTermica({});
    registrarTermica({});
    inserirLeite(QStringLiteral("000000000071"));
    datamax2_mais(app(), telaPadrao());
    DATAMAX2_3_MAIS(app(), LoteEtiquetas::pproduto, {linhaDaGrade(QStringLiteral("000000000071"))});
    datamax2(app(),
             std::vector<LinhaEtiqueta>{{QStringLiteral("000000000071"), QStringLiteral("2")}});

    EXPECT_TRUE(documentos().empty());
    EXPECT_EQ(dialogs().texts(), QStringList(3, QString::fromUtf8(kPrecisaImpressoraTermica)));
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("000000000071")), 0);
    conferirImpressoras();
}

TEST_F(EtiquetasWindowsTest, PrintsOnThePrinterChosenInTheSetUpWindow) {
    // The notice still appears, but the choice made in the window is used within the same call, so
    // the label prints without a second attempt.
    escolherTermica({});
    registrarTermica(kImpressoraTermica);
    datamax2_mais(app(), telaPadrao());
    EXPECT_EQ(dialogs().texts(), QStringList{QString::fromUtf8(kPrecisaImpressoraTermica)});
    EXPECT_EQ(documentos().size(), 1u);
    conferirImpressoras();
}

// ---- The general listing --------------------------------------------------------------------

struct CasoListagem {
    const char* nome;
    QString contagem;
    int copias; // 0: not printed, ETIQUETAS unchanged
};

class ListagemTest : public EtiquetasWindowsTest,
                     public ::testing::WithParamInterface<CasoListagem> {};

TEST_P(ListagemTest, PrintsOneDocumentWithTheCountAsCopiesAndStoresIt) {
    inserirLeite(QStringLiteral("000000000071"));
    // The stored 7 shows whether a rejected count leaves the column alone; an accepted count
    // replaces it.
    ASSERT_TRUE(gravarContagemEtiquetas(db(), QStringLiteral("000000000071"), 7));
    datamax2(app(),
             std::vector<LinhaEtiqueta>{{QStringLiteral("000000000071"), GetParam().contagem}});

    const int n = GetParam().copias;
    EXPECT_EQ(copias(), n ? QList<int>{n} : QList<int>{});
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("000000000071")), n ? n : 7);
    EXPECT_EQ(dialogs().texts(),
              n ? QStringList{} : QStringList{QStringLiteral("NENHUM PRODUTO FOI SELECIONADO...")});
    // When labels printed there is no message, so reading the first one is only valid in the
    // rejected cases.
    if (!n) {
        EXPECT_EQ(dialogs().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    }
    conferirImpressoras();
}

// The count follows the same rule as the typed one: a whole number above zero. Blanks around it
// are ignored, so " 4 " prints and stores 4, while "2.5" is rejected and not cut to 2.
const CasoListagem kListagens[] = {
    {"Tres", QStringLiteral("3"), 3},
    {"Zero", QStringLiteral("0"), 0},
    {"Vazia", QString(), 0},
    {"Texto", QStringLiteral("abc"), 0},
    {"Negativa", QStringLiteral("-2"), 0},
    {"Fracao", QStringLiteral("2.5"), 0},
    {"ComBrancos", QStringLiteral(" 4 "), 4},
};

INSTANTIATE_TEST_SUITE_P(Etiquetas, ListagemTest, ::testing::ValuesIn(kListagens),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EtiquetasWindowsTest, GeneralListingPrintsEachCountedRowAndPassesOverTheOthers) {
    inserirLeite(QStringLiteral("000000000071"), QStringLiteral("LEITE A"));
    inserirLeite(QStringLiteral("000000000073"), QStringLiteral("LEITE C"));
    // Code 72 has a count but no stored product, and code 74 has a count of zero. Both are passed
    // over without a message because other rows print, and the two labels follow the order of the
    // rows, not of the codes.
    datamax2(app(),
             std::vector<LinhaEtiqueta>{{QStringLiteral("000000000071"), QStringLiteral("2")},
                                        {QStringLiteral("000000000072"), QStringLiteral("5")},
                                        {QStringLiteral("000000000074"), QStringLiteral("0")},
                                        {QStringLiteral("000000000073"), QStringLiteral("1")}});
    ASSERT_EQ(documentos().size(), 2u);
    EXPECT_TRUE(ImpressoraGravada::linhas(documentos()[0])[1].contains(QStringLiteral("LEITE A")));
    EXPECT_TRUE(ImpressoraGravada::linhas(documentos()[1])[1].contains(QStringLiteral("LEITE C")));
    EXPECT_EQ(copias(), (QList<int>{2, 1}));
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("000000000071")), 2);
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("000000000073")), 1);
    EXPECT_TRUE(dialogs().messages.isEmpty());
    conferirImpressoras();
}

// ---- On paper -------------------------------------------------------------------------------

class EtiquetasPdfTest : public EtiquetasWindowsTest {
protected:
    // The base set-up runs first because it provides the app whose printer is replaced here.
    // documentos() and conferirImpressoras read the recorder, which is no longer in use, so these
    // tests look at the files and check the printer name themselves.
    void SetUp() override {
        EtiquetasWindowsTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // The regular layout runs to about 103 mm: the full print width of a 4-inch label
        // printer.
        app().usarImpressora(std::make_unique<ImpressoraQt>(
            app().impressoras(), pasta.path(), QPageSize(QSizeF(104, 30), QPageSize::Millimeter)));
    }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files, QDir::Name); }
    // Counts pages by form feeds, so it relies on the extracted text holding one for each page.
    int paginas(const QString& arquivo) const {
        return textoDoPdf(pasta.filePath(arquivo)).count(QLatin1Char('\f'));
    }
    // The folder and the PDFs in it are removed when this member is destroyed, so the files must
    // be read within the test.
    QTemporaryDir pasta;
};

TEST_F(EtiquetasPdfTest, RegularLabelShowsDescriptionPriceAndCode) {
    datamax2_mais(app(), telaPadrao());
    // Compares the whole folder content, which proves that one label gives one file and makes the
    // index 0 used below valid.
    ASSERT_EQ(arquivos(), QStringList{QStringLiteral("Argox OS-214-1.pdf")});
    const QString texto = textoDoPdf(pasta.filePath(arquivos()[0])).simplified();
    EXPECT_TRUE(texto.contains(kDescricao30.trimmed())) << texto.toStdString();
    // The full description must be absent: without this check, a label that printed all 40
    // characters would also pass the test for the first 30.
    EXPECT_FALSE(texto.contains(kDescricao)) << texto.toStdString();
    // simplified() collapses the padding between price and unit to one blank, so the expected text
    // does not depend on how the PDF spaces them.
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 12.50 PCT"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("000000012345 6"))) << texto.toStdString();
    EXPECT_EQ(paginas(arquivos()[0]), 1);
    EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao);
}

TEST_F(EtiquetasPdfTest, CopyCountGivesOnePagePerLabel) {
    item(73, QStringLiteral("S"));
    dialogs().typed(QStringLiteral("2"));
    datamax2(app(), telaPadrao());
    ASSERT_EQ(arquivos(), QStringList{QStringLiteral("Argox OS-214-1.pdf")});
    // Two copies are two pages in one file, not two files; the check above already fixes the
    // number of files at one.
    EXPECT_EQ(paginas(arquivos()[0]), 2);
}

} // namespace
