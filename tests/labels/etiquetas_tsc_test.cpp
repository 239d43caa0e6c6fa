#include "labels/etiquetas_diretas.h"

#include "labels/etiquetas_fixture.h"
#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "platform/ini.h"
#include "startup/utilities.h"
#include "support/arquivos_teste.h"
#include "support/etiquetadora.h"

#include <QApplication>
#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

using Janela = PedidoEtiqueta::Janela;

// Fields 1 to 18 of the layout the tests store; the fields the labels do not read hold 9.
LayoutTermica layoutTesteTsc() {
    // Field n is campos[n - 1]. Fields 3 to 5 give position and size of the first line, 8 to 10
    // those of the description, 13 to 15 those of the price, and 16 to 18 the barcode's position
    // and height. A 9 in a stream's numbers would betray a wrong index. Port and orientation keep
    // their defaults, which the tests expect to mean LPT1 and DIRECTION 0.
    LayoutTermica l;
    l.campos = QStringList{
        QStringLiteral("Promoção"), QStringLiteral("9"),   QStringLiteral("10"),
        QStringLiteral("5"),        QStringLiteral("1.5"), QStringLiteral("9"),
        QStringLiteral("9"),        QStringLiteral("20"),  QStringLiteral("45"),
        QStringLiteral("12"),       QStringLiteral("9"),   QStringLiteral("9"),
        QStringLiteral("20"),       QStringLiteral("110"), QStringLiteral("28"),
        QStringLiteral("530"),      QStringLiteral("100"), QStringLiteral("90"),
    };
    return l;
}

// The lines of a label with layoutTesteTsc().
const QByteArray kPrimeiraLinha = "TEXT 10,5,\"ROMAN.TTF\",0,1,1.5,\"PROMO\xC7\xC3O\"\r\n";
// Takes bytes as the port receives them: Latin-1, already upper-cased and without accents. The
// first line above differs, as it keeps its accents (C7 C3 are the Latin-1 bytes of "ÇÃ").
QByteArray descricao(const QByteArray& texto) {
    return "TEXT 20,45,\"ROMAN.TTF\",0,1,12,\"" + texto + "\"\r\n";
}
QByteArray preco(const QByteArray& texto) {
    return "TEXT 20,110,\"ROMAN.TTF\",0,1,28,\"" + texto + "\"\r\n";
}
// Wants all 13 digits, the check digit included.
QByteArray barras(const QByteArray& codigo) {
    return "BARCODE 530,100,\"EAN13\",90, 1, 0, 2, 4,\"" + codigo + "\"\r\n";
}
// Closes each label once, which is why counting this line in a port file counts the labels.
const QByteArray kImprimir = "PRINT 1,1\r\n";

// Streams compared as texts, so that a failure shows them readably.
std::string texto(const QByteArray& bytes) {
    return bytes.toStdString();
}

// The promotional price and the flag that makes it count are separate, so a product can hold a
// promotional price that must not be printed.
ProdutoTeste produtoTsc(const QString& codigo, const QString& descricao, qint64 centavos,
                        qint64 promocao = 0, int ativa = 0) {
    ProdutoTeste p;
    p.codigo = codigo;
    p.digito = digito_ean13(codigo);
    p.descricao = descricao;
    p.precoVenda = Money::fromCents(centavos);
    p.precoPromocao = Money::fromCents(promocao);
    p.promocaoAtiva = ativa;
    return p;
}

// Gives 12 digits for n from 1 to 99, for example 789100000103 for 3, and none of the codes that
// SetUp inserts.
QString codigoLote(int n) {
    return QStringLiteral("7891000001%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Gives each test a working TSC set-up: both ports caught in files, a stored layout and three
// products. Tests then change only what they are about, by storing another layout, pointing a port
// elsewhere or setting an item.
class EtiquetasTscTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        EtiquetasFixture::SetUp();
        item(29, QStringLiteral("3"));
        portaEm(QStringLiteral("LPT1"), arquivo(QStringLiteral("lpt1.prn")));
        portaEm(QStringLiteral("COM1"), arquivo(QStringLiteral("com1.prn")));
        gravar(layoutTesteTsc());
        inserir(produtoTsc(QStringLiteral("789100000001"), QStringLiteral("ARROZ 5KG"), 2290));
        // In promotion.
        inserir(produtoTsc(QStringLiteral("789100000002"), QStringLiteral("Feijão Carioca"), 850,
                           123450, 1));
        // Holds a promotional price of 4,50 with the promotion off, so its labels must show 4,99.
        inserir(
            produtoTsc(QStringLiteral("789100000003"), QStringLiteral("LEITE 1L"), 499, 450, 0));
        // No listing below asks for 7 labels, so a product still at 7 was not written to.
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = 7"));
    }

    QString arquivo(const QString& nome) const { return store.driveC() + QLatin1Char('/') + nome; }
    QString lpt1() const { return arquivo(QStringLiteral("lpt1.prn")); }
    QString com1() const { return arquivo(QStringLiteral("com1.prn")); }

    // The ASSERT macros return from the function without a value, so the helpers that use them
    // have to stay void.
    void portaEm(const QString& porta, const QString& caminho) {
        ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), porta, caminho,
                               app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
    }

    // abrirTermica makes the layout table whole before the layout is stored, so this also brings
    // the table back after a test has dropped it.
    void gravar(const LayoutTermica& l) {
        Database termica;
        QString erro;
        ASSERT_TRUE(abrirTermica(termica, app().paths(), &erro)) << erro.toStdString();
        gravarLayout(termica, TabelaTermica::TSC, l);
    }
    // Opened as it is, not made whole as the label routines open it.
    void executarNoLayout(const QString& sql) {
        Database termica;
        ASSERT_TRUE(termica.openShared(store.data(QString::fromLatin1(kArquivoTermica))))
            << termica.lastError().toStdString();
        termica.exec(sql);
    }

    static int etiquetas(const QByteArray& enviado) {
        return static_cast<int>(enviado.count(kImprimir));
    }

    // Values as an operator might leave them: stray blanks, small letters, accents, one price with
    // a point and one with a comma. The expected labels show what the routines make of them: "PAO
    // DE ACUCAR OTIMO", "R$ 5,89" and "R$ 1234,50".
    static EtiquetaTela tela() {
        EtiquetaTela t;
        t.codigo = QStringLiteral(" 789657942011 ");
        t.digito = QStringLiteral(" 9");
        t.descricao = QStringLiteral("  pão de açúcar Ótimo  ");
        t.precoVenda = QStringLiteral("5.89");
        t.precoPromocao = QStringLiteral("1234,5");
        return t;
    }

    // The one message shown: the run's error, after the hourglass is gone.
    void esperarErro() {
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages.front();
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Ocorreu o erro: "))) << m.text.toStdString();
        // The prefix is 16 characters long, so a longer text means that a reason follows it.
        EXPECT_GT(m.text.size(), 16);
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    }
    // Records at each message whether the hourglass was on.
    void vigiarAmpulheta() {
        // The list grows with each message, so a test that runs several cases has to empty it
        // between them.
        store.dialogs().aoMostrar = [this](const Dialogs::Message&) {
            ampulhetaNasMensagens << (QApplication::overrideCursor() != nullptr);
        };
    }
    QList<bool> ampulhetaNasMensagens;
};

TEST_F(EtiquetasTscTest, TheTestLabelIsTheGivenLayoutsStreamByteForByte) {
    struct Caso {
        const char* nome;
        std::function<void(LayoutTermica&)> mudar;
        QByteArray fluxo;
        bool naCom1;
    };
    // The part that the cases share: testarTSC prints a fixed sample product, so only the
    // direction, the first line and the numbers vary with the layout.
    const QByteArray dados =
        descricao("DESCRICAO DO PRODUTO") + preco("R$ 5,89") + barras("7896579420119") + kImprimir;
    const Caso casos[] = {
        {"first line, upright", [](LayoutTermica&) {},
         "CLS\r\nDIRECTION 0\r\n" + kPrimeiraLinha + dados, false},
        {"turned", [](LayoutTermica& l) { l.orientacao = 1; },
         "CLS\r\nDIRECTION 1\r\n" + kPrimeiraLinha + dados, false},
        {"blank first line: six lines",
         [](LayoutTermica& l) { l.campos[0] = QStringLiteral("   "); },
         "CLS\r\nDIRECTION 0\r\n" + dados, false},
        // Each number is the stored text's numeric value in plain form.
        {"numbers",
         [](LayoutTermica& l) {
             // Reading stops at the first character that cannot belong to the number, and blanks
             // are skipped: " 010 " gives 10, "7T" gives 7, "5 30" gives 530. A comma is no
             // decimal sign here, so "12,5" gives 12. Text without a number and an empty field
             // both give 0.
             l.campos[2] = QStringLiteral(" 010 ");
             l.campos[3] = QStringLiteral("abc");
             l.campos[4] = QStringLiteral("2.50");
             l.campos[7] = QString();
             l.campos[8] = QStringLiteral("12,5");
             l.campos[9] = QStringLiteral("-3");
             l.campos[12] = QStringLiteral("7T");
             l.campos[15] = QStringLiteral("5 30");
             l.campos[17] = QStringLiteral("0.125");
         },
         "CLS\r\nDIRECTION 0\r\nTEXT 10,0,\"ROMAN.TTF\",0,1,2.5,\"PROMO\xC7\xC3O\"\r\n"
         "TEXT 0,12,\"ROMAN.TTF\",0,1,-3,\"DESCRICAO DO PRODUTO\"\r\n"
         "TEXT 7,110,\"ROMAN.TTF\",0,1,28,\"R$ 5,89\"\r\n"
         "BARCODE 530,100,\"EAN13\",0.125, 1, 0, 2, 4,\"7896579420119\"\r\n" +
             kImprimir,
         false},
        {"port 2 is COM1", [](LayoutTermica& l) { l.porta = 2; },
         "CLS\r\nDIRECTION 0\r\n" + kPrimeiraLinha + dados, true},
    };
    // The window's unsaved layout counts, not the stored one.
    LayoutTermica guardado = layoutTesteTsc();
    // Differs from the first case on purpose: had testarTSC read the stored layout, that case
    // would show DIRECTION 1, and the last one would write to LPT1.
    guardado.orientacao = 1;
    guardado.porta = 1;
    gravar(guardado);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both files go before each case, so that a stream found afterwards is this case's and the
        // other port can be shown to be untouched.
        QFile::remove(lpt1());
        QFile::remove(com1());
        LayoutTermica l = layoutTesteTsc();
        c.mudar(l);
        testarTSC(app(), l);
        EXPECT_EQ(texto(conteudoArquivo(c.naCom1 ? com1() : lpt1())), texto(c.fluxo));
        EXPECT_FALSE(QFile::exists(c.naCom1 ? lpt1() : com1()));
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The window and the promotion flag choose the price together. In pproduto the flag switches from
// 5,89 to the promotional 1234,5, printed with two decimals; in cprodut the label shows 5,89 even
// with the flag set.
TEST_F(EtiquetasTscTest, OneProductPrintsItsScreenWithTheStoredLayout) {
    struct Caso {
        const char* nome;
        Janela janela;
        bool promocao;
        QByteArray preco;
    };
    const Caso casos[] = {
        {"product record, sale price", Janela::pproduto, false, "R$ 5,89"},
        {"product record, promotional price", Janela::pproduto, true, "R$ 1234,50"},
        {"new-product register: always the sale price", Janela::cprodut, true, "R$ 5,89"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(lpt1());
        EtiquetaTela t = tela();
        t.promocao = c.promocao;
        imprime_direto_TSC(app(), c.janela, t);
        // Trimmed, upper-cased, accents made plain; code and digit joined.
        EXPECT_EQ(texto(conteudoArquivo(lpt1())),
                  texto("CLS\r\nDIRECTION 0\r\n" + kPrimeiraLinha +
                        descricao("PAO DE ACUCAR OTIMO") + preco(c.preco) +
                        barras("7896579420119") + kImprimir));
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(EtiquetasTscTest, TheStoredOrientacaoTurnsTheLabelOnlyWhenNotZero) {
    const struct {
        const char* valor;
        const char* linha;
    } casos[] = {{"1", "DIRECTION 1"}, {"0", "DIRECTION 0"}, {"NULL", "DIRECTION 0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        QFile::remove(lpt1());
        // The value goes into the SQL without quotes, so the last case stores a real NULL rather
        // than the word.
        executarNoLayout(QStringLiteral("UPDATE TERMICA1 SET orientacao = %1")
                             .arg(QString::fromLatin1(c.valor)));
        imprime_direto_TSC(app(), Janela::pproduto, tela());
        // Including the start of the TEXT line proves that nothing comes between the direction and
        // the first line.
        EXPECT_TRUE(
            conteudoArquivo(lpt1()).startsWith(QByteArray("CLS\r\n") + c.linha + "\r\nTEXT"));
    }
}

// Two copies are two complete streams one after the other, each with its own PRINT 1,1, and not
// one stream with a higher print count.
TEST_F(EtiquetasTscTest, ACountAskedForSendsThatManyWholeStreams) {
    item(73, QStringLiteral("S"));
    store.dialogs().typed(QStringLiteral("2"));
    imprime_direto_TSC(app(), Janela::pproduto, tela());
    const QByteArray um = "CLS\r\nDIRECTION 0\r\n" + kPrimeiraLinha +
                          descricao("PAO DE ACUCAR OTIMO") + preco("R$ 5,89") +
                          barras("7896579420119") + kImprimir;
    EXPECT_EQ(texto(conteudoArquivo(lpt1())), texto(um + um));
    EXPECT_EQ(store.dialogs().prompts, QStringList{QStringLiteral("QUANTAS? ")});

    // An answer that is no positive whole number prints nothing; one that is not a count at all
    // says why. Zero, an empty answer and a cancelled box are the operator giving up.
    const std::pair<const char*, const char*> respostas[] = {
        {"0", nullptr},
        {"", nullptr},
        {"abc", "QUANTAS: \"abc\" não é um número."},
        {"1.5", "QUANTAS: \"1.5\" não é um número inteiro."},
        {"2,5", "QUANTAS: \"2,5\" não é um número inteiro."},
        {"-1", "QUANTAS: \"-1\" não pode ser negativo."},
        {"1e3", "QUANTAS: \"1e3\" não é um número."},
        {"9999999999", "QUANTAS: \"9999999999\" passa do maior valor aceito (999999999)."},
    };
    for (const auto& [resposta, mensagem] : respostas) {
        SCOPED_TRACE(resposta);
        QFile::remove(lpt1());
        store.dialogs().clear();
        store.dialogs().typed(QString::fromLatin1(resposta));
        // The first call came from pproduto and these come from cprodut, so the question is seen
        // to work for both windows.
        imprime_direto_TSC(app(), Janela::cprodut, tela());
        EXPECT_FALSE(QFile::exists(lpt1()));
        EXPECT_EQ(store.dialogs().texts(),
                  mensagem ? QStringList{QString::fromUtf8(mensagem)} : QStringList{});
        // A null message marks the answers taken as giving up, which must close without a word;
        // the others warn and also send nothing.
        if (mensagem) {
            EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
        }
    }
    store.dialogs().clear();
    store.dialogs().cancelInput();
    imprime_direto_TSC(app(), Janela::cprodut, tela());
    EXPECT_FALSE(QFile::exists(lpt1()));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// A blank code and a null digit both count as missing. Item 73 would ask for a count, but the
// check comes first, so there is no prompt.
TEST_F(EtiquetasTscTest, NoCodeAndNoDigitIsNothingToPrint) {
    item(73, QStringLiteral("S"));
    EtiquetaTela t = tela();
    t.codigo = QStringLiteral("  ");
    t.digito = QString();
    imprime_direto_TSC(app(), Janela::pproduto, t);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, QStringLiteral("Nenhum produto para imprimir"));
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(m.icon, Dialogs::Icon::None);
    EXPECT_TRUE(store.dialogs().prompts.isEmpty());
    EXPECT_FALSE(QFile::exists(lpt1()));
}

TEST_F(EtiquetasTscTest, TheChangedPriceListingPausesBeforeEachNewBatch) {
    std::vector<LinhaEtiqueta> linhas;
    for (int n = 1; n <= 25; ++n) {
        // The price follows the number: product 25 costs 2500 cents, the "R$ 25,00" looked for at
        // the end.
        inserir(produtoTsc(codigoLote(n), QStringLiteral("PRODUTO %1").arg(n), 100 * n));
        linhas.push_back({codigoLote(n), {}});
    }
    // A marked product that has gone is skipped and counts in no batch.
    linhas.insert(linhas.begin() + 3, {QStringLiteral("789100000099"), {}});

    // A pause comes before the label that would open a new batch, not after a full one. With 10
    // and 25 products it falls at 10 and 20 labels sent, and none follows the last five. Were the
    // missing fourth row counted, the first pause would come at 9. An item 36 that is not a
    // positive whole number means no pause.
    struct Caso {
        const char* item36;
        QList<int> enviadasNasPausas;
        QString mensagem;
    };
    const Caso casos[] = {
        {"10",
         {10, 20},
         QStringLiteral("Quando terminar de imprimir este lote de 10 etiquetas, "
                        "tecle ENTER.")},
        {" 12",
         {12, 24},
         QStringLiteral("Quando terminar de imprimir este lote de 12 etiquetas, "
                        "tecle ENTER.")},
        {"S", {}, {}},
        {"0", {}, {}},
        {"2.5", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item36);
        QFile::remove(lpt1());
        store.dialogs().clear();
        item(36, QString::fromLatin1(c.item36));
        QList<int> nasPausas;
        QList<bool> ampulheta;
        store.dialogs().aoMostrar = [&](const Dialogs::Message&) {
            // Reads the port while the message is up: the whole batch must have been written by
            // then, since the operator is told to wait for it to finish printing.
            nasPausas << etiquetas(conteudoArquivo(lpt1()));
            ampulheta << (QApplication::overrideCursor() != nullptr);
        };
        imprime_direto_TSC(app(), Janela::PRECALT, linhas);
        EXPECT_EQ(nasPausas, c.enviadasNasPausas);
        // The hourglass must be off at each pause, as the operator has to answer the message.
        EXPECT_EQ(ampulheta, QList<bool>(c.enviadasNasPausas.size(), false));
        for (const Dialogs::Message& m : store.dialogs().messages) {
            EXPECT_EQ(m.text, c.mensagem);
            EXPECT_EQ(m.title, QString());
            EXPECT_EQ(m.icon, Dialogs::Icon::None);
            EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
        }
        const QByteArray enviado = conteudoArquivo(lpt1());
        EXPECT_EQ(etiquetas(enviado), 25);
        EXPECT_TRUE(enviado.contains(
            descricao("PRODUTO 25") + preco("R$ 25,00") +
            barras((codigoLote(25) + digito_ean13(codigoLote(25))).toLatin1()) + kImprimir));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The hook refers to lists local to the loop body, which no longer exist here, so it must not
    // be left in place.
    store.dialogs().aoMostrar = nullptr;
}

// The rows carry no count, so each product found gives one label and the unknown code in the
// middle is passed over.
TEST_F(EtiquetasTscTest, MarkedRowsPrintOneLabelEachWithTheProductsPrice) {
    // The product record's batch tab prints as the changed-price listing, without its pause.
    item(36, QStringLiteral("1"));
    const std::vector<LinhaEtiqueta> linhas = {
        {QStringLiteral("789100000002"), {}},
        {QStringLiteral("789100000099"), {}},
        {QStringLiteral("789100000003"), {}},
    };
    for (const Janela janela : {Janela::pproduto, Janela::PRECALT}) {
        QFile::remove(lpt1());
        imprime_direto_TSC(app(), janela, linhas);
        const QByteArray cabeca = "CLS\r\nDIRECTION 0\r\n" + kPrimeiraLinha;
        // The promotional price while the promotion runs, else the sale price.
        EXPECT_EQ(texto(conteudoArquivo(lpt1())),
                  texto(cabeca + descricao("FEIJAO CARIOCA") + preco("R$ 1234,50") +
                        barras("7891000000021") + kImprimir + cabeca + descricao("LEITE 1L") +
                        preco("R$ 4,99") + barras("7891000000038") + kImprimir));
        // Item 36 at 1 pauses the listing before its second label only.
        EXPECT_EQ(store.dialogs().messages.size(), janela == Janela::PRECALT ? 1 : 0);
    }
    // Neither window stores a count; only the general listing does that.
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("789100000002")), 7);
}

TEST_F(EtiquetasTscTest, TheGeneralListingStoresEachCountAndPrintsThatMany) {
    // Only positive whole counts for known products print. Code 789100000003 is asked for with -2
    // and 1.5, so it gets no label and keeps its 7. Code 789100000002 comes twice, and its later
    // row prints one label and leaves 1 stored.
    const std::vector<LinhaEtiqueta> linhas = {
        {QStringLiteral("789100000001"), QStringLiteral("3")},
        {QStringLiteral("789100000002"), QStringLiteral("0")},
        {QStringLiteral("789100000003"), QStringLiteral("-2")},
        {QStringLiteral("789100000099"), QStringLiteral("4")},
        {QStringLiteral("789100000003"), QStringLiteral("1.5")},
        {QStringLiteral("789100000002"), QStringLiteral("1")},
    };
    imprime_direto_TSC(app(), Janela::GERALPRD, linhas);
    const QByteArray cabeca = "CLS\r\nDIRECTION 0\r\n" + kPrimeiraLinha;
    const QByteArray arroz =
        cabeca + descricao("ARROZ 5KG") + preco("R$ 22,90") + barras("7891000000014") + kImprimir;
    EXPECT_EQ(texto(conteudoArquivo(lpt1())),
              texto(arroz + arroz + arroz + cabeca + descricao("FEIJAO CARIOCA") +
                    preco("R$ 1234,50") + barras("7891000000021") + kImprimir));
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("789100000001")), 3);
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("789100000002")), 1);
    EXPECT_EQ(etiquetasGravadas(QStringLiteral("789100000003")), 7);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(EtiquetasTscTest, AStoredPortIndexChoosesTheDevice) {
    LayoutTermica l = layoutTesteTsc();
    l.porta = 2;
    gravar(l);
    imprime_direto_TSC(app(), Janela::pproduto, tela());
    EXPECT_EQ(etiquetas(conteudoArquivo(com1())), 1);
    EXPECT_FALSE(QFile::exists(lpt1()));
}

// What Qt reports while a label is sent.
QStringList avisosQt;

TEST_F(EtiquetasTscTest, ADeviceIsWrittenAsItIs) {
    portaEm(QStringLiteral("LPT1"), QStringLiteral("/dev/null"));
    avisosQt.clear();
    // The handler is a plain function pointer, so the lambda can capture nothing and the warnings
    // have to go to a variable outside the test.
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& texto) { avisosQt << texto; });
    item(73, QStringLiteral("S"));
    store.dialogs().typed(QStringLiteral("2"));
    imprime_direto_TSC(app(), Janela::pproduto, tela());
    // Put back before the checks, so that nothing reported later lands in the list.
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(avisosQt.isEmpty()) << avisosQt.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(EtiquetasTscTest, APortThatCannotBeWrittenEndsTheRunWithItsReason) {
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
    };
    // The cases fail at different stages. A missing folder stops the port from being opened, while
    // /dev/full can be opened and refuses the data, so the routine has to notice a failed write as
    // well. The other two fail over the stored layout, by its port number or by its missing
    // columns.
    const Caso casos[] = {
        {"a folder that does not exist",
         [this] { portaEm(QStringLiteral("LPT1"), arquivo(QStringLiteral("falta/lpt1.prn"))); }},
        {"a device that refuses the label",
         [this] { portaEm(QStringLiteral("LPT1"), QStringLiteral("/dev/full")); }},
        {"a port outside the list",
         [this] {
             LayoutTermica l = layoutTesteTsc();
             l.porta = 6;
             gravar(l);
         }},
        {"a layout table that cannot be read",
         [this] {
             // The new table has the right name but only its key, so the layout's columns cannot
             // be read from it.
             executarNoLayout(QStringLiteral("DROP TABLE TERMICA1"));
             executarNoLayout(QStringLiteral("CREATE TABLE TERMICA1 (ID INTEGER PRIMARY KEY)"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QFile::remove(lpt1()) || !QFile::exists(lpt1()));
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = 7"));
        store.dialogs().clear();
        c.preparar();
        vigiarAmpulheta();
        // The general listing is used because it stores counts, which lets the test see that a
        // failed run stored none. Two products are given so that going on after the first failure
        // would show as a second message.
        imprime_direto_TSC(app(), Janela::GERALPRD,
                           {{QStringLiteral("789100000001"), QStringLiteral("2")},
                            {QStringLiteral("789100000002"), QStringLiteral("3")}});
        esperarErro();
        EXPECT_EQ(ampulhetaNasMensagens, QList<bool>{false});
        ampulhetaNasMensagens.clear();
        EXPECT_FALSE(QFile::exists(lpt1()));
        // The run stopped at the first product, whose labels did not go out: no count stored.
        EXPECT_EQ(etiquetasGravadas(QStringLiteral("789100000001")), 7);
        EXPECT_EQ(etiquetasGravadas(QStringLiteral("789100000002")), 7);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Put back what the case broke.
        portaEm(QStringLiteral("LPT1"), lpt1());
        // Dropping the table first lets gravar build it anew, whatever the case left; storing the
        // test layout also undoes the port number 6.
        executarNoLayout(QStringLiteral("DROP TABLE TERMICA1"));
        gravar(layoutTesteTsc());
    }
}

// The label printer stand-in reads what the routines send as a TSC printer would.
TEST_F(EtiquetasTscTest, ThePrinterReadsEveryLabelOfARun) {
    LayoutTermica l = layoutTesteTsc();
    // Stored in small letters and expected as "OFERTA", since the first line is upper-cased when
    // it is printed.
    l.campos[0] = QStringLiteral("oferta");
    gravar(l);
    imprime_direto_TSC(app(), Janela::GERALPRD,
                       {{QStringLiteral("789100000001"), QStringLiteral("2")},
                        {QStringLiteral("789100000002"), QStringLiteral("1")}});
    const ResultadoEtiquetadora r = conferirArquivo(lpt1(), QStringLiteral("tspl"));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const QString arroz = QStringLiteral("DIRECTION 0 | TEXT 10,5 \"OFERTA\" | TEXT 20,45 "
                                         "\"ARROZ 5KG\" | TEXT 20,110 \"R$ 22,90\" | "
                                         "EAN13 7891000000014");
    EXPECT_EQ(r.etiquetas,
              QStringList({arroz, arroz,
                           QStringLiteral("DIRECTION 0 | TEXT 10,5 \"OFERTA\" | TEXT 20,45 "
                                          "\"FEIJAO CARIOCA\" | TEXT 20,110 \"R$ 1234,50\" | "
                                          "EAN13 7891000000021")}));
}

TEST_F(EtiquetasTscTest, ThePrinterOnASerialLineReadsEveryCopy) {
    EtiquetadoraSerial etiquetadora(QStringLiteral("tspl"));
    ASSERT_FALSE(etiquetadora.dispositivo().isEmpty());
    portaEm(QStringLiteral("COM1"), etiquetadora.dispositivo());
    LayoutTermica l = layoutTesteTsc();
    l.porta = 2;
    l.orientacao = 1;
    // With no first line, the summary goes straight from the direction to the description.
    l.campos[0] = QString();
    gravar(l);
    item(73, QStringLiteral("S"));
    store.dialogs().typed(QStringLiteral("2"));
    imprime_direto_TSC(app(), Janela::pproduto, tela());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    const ResultadoEtiquetadora r = etiquetadora.terminar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const QString etiqueta = QStringLiteral("DIRECTION 1 | TEXT 20,45 \"PAO DE ACUCAR OTIMO\" | "
                                            "TEXT 20,110 \"R$ 5,89\" | EAN13 7896579420119");
    EXPECT_EQ(r.etiquetas, QStringList({etiqueta, etiqueta}));
}

// A bare quote would close the string early and a line end would cut the command in two. The quote
// is therefore sent as \["], and carriage return, line feed and tab become one blank each, which
// is why "LEITE" and "INTEGRAL" end up two blanks apart.
TEST_F(EtiquetasTscTest, AQuoteOrALineEndInATextStaysInsideItsString) {
    const struct {
        const char* nome;
        QString descricao;
        QByteArray linha;
    } casos[] = {
        {"line end and tab", QStringLiteral("LEITE\r\nINTEGRAL\t1L"), "LEITE  INTEGRAL 1L"},
        {"quote", QStringLiteral("TV 29\" TELA PLANA"), "TV 29\\[\"] TELA PLANA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(lpt1());
        EtiquetaTela t = tela();
        t.descricao = c.descricao;
        imprime_direto_TSC(app(), Janela::pproduto, t);
        EXPECT_EQ(texto(conteudoArquivo(lpt1())),
                  texto("CLS\r\nDIRECTION 0\r\n" + kPrimeiraLinha + descricao(c.linha) +
                        preco("R$ 5,89") + barras("7896579420119") + kImprimir));
    }
    // The printer reads the quote as a letter of the text.
    const ResultadoEtiquetadora lido = conferirArquivo(lpt1(), QStringLiteral("tspl"));
    ASSERT_TRUE(lido.ok) << lido.erro.toStdString();
    EXPECT_TRUE(lido.etiquetas.value(0).contains(QStringLiteral("\"TV 29\" TELA PLANA\"")))
        << lido.etiquetas.join('|').toStdString();
    // The layout's first line too.
    LayoutTermica l = layoutTesteTsc();
    l.campos[0] = QStringLiteral("Oferta \"já\"");
    gravar(l);
    QFile::remove(lpt1());
    imprime_direto_TSC(app(), Janela::pproduto, tela());
    // Both quotes are escaped here too, and the accent stays: C1 is the Latin-1 byte of "Á".
    EXPECT_TRUE(conteudoArquivo(lpt1()).contains(",1.5,\"OFERTA \\[\"]J\xC1\\[\"]\"\r\n"))
        << texto(conteudoArquivo(lpt1()));
}

} // namespace
