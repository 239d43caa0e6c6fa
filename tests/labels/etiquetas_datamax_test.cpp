#include "labels/etiquetas_diretas.h"
#include "labels/etiquetas_fixture.h"
#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "platform/ini.h"
#include "support/arquivos_teste.h"
#include "support/etiquetadora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

using Janela = PedidoEtiqueta::Janela;

// Field 0 = 4: "LPT1". Positions of one, two and four digits and one with blanks around it.
LayoutTermica layoutTesteDatamax() {
    LayoutTermica l;
    l.porta = 4;
    // After its text, the first line takes three one-digit fields and two positions; the
    // description and the price take the same five, the bar code two positions alone. Positions
    // are padded to three digits and a longer one stays whole: 2, 1, 1, 25 and 1250 come out as
    // 1211, then the fixed 04000, then 025 and 1250.
    l.campos = QStringList{
        QStringLiteral("PROMOCAO"), QStringLiteral("2"),  QStringLiteral("1"),
        QStringLiteral("1"),        QStringLiteral("25"),
        QStringLiteral("1250"), // first line
        QStringLiteral("3"),        QStringLiteral("1"),  QStringLiteral("1"),
        QStringLiteral("300"),
        QStringLiteral("20"), // description
        QStringLiteral("4"),        QStringLiteral("2"),  QStringLiteral("2"),
        QStringLiteral(" 80 "),
        QStringLiteral("5"), // price
        QStringLiteral("100"),
        QStringLiteral("240"), // barcode
    };
    return l;
}

// The literal is cut after \x02 because a hex escape takes in every hex digit that follows it:
// written in one piece, \x02f295 would be a single escape and not the byte 2 followed by "f295".
const QByteArray kInicio = QByteArray("\x02"
                                      "f295\r\x02"
                                      "0220\r\x02"
                                      "L\r");
const QByteArray kPrimeira = "1211040000251250PROMOCAO\r";

// One copy with layoutTesteDatamax(): description line 1 at 300, line 2 (when given) at 100.
QByteArray etiqueta(const QByteArray& descricao1, const QByteArray& descricao2,
                    const QByteArray& preco, const QByteArray& codigo,
                    const QByteArray& primeira = kPrimeira) {
    // The digits before each text are built from the layout by hand: 1311, 04000, 300 and 020 for
    // the description. Its second line sits 200 lower, so 300 gives 100.
    QByteArray b = kInicio + "H30\rD11\r" + primeira + "131104000300020" + descricao1 + '\r';
    // An empty second line drops the whole record; the printer is not sent a record without text.
    if (!descricao2.isEmpty()) b += "131104000100020" + descricao2 + '\r';
    // The price position " 80 " and "5" become 080 and 005, blanks removed. The closing E has no
    // CR after it, so in a run of copies the next label's \x02 follows it directly.
    return b + "142204000080005" + preco + "\r1F6203900100240" + codigo + "\rE";
}

// Prices are given in cents, so 2290 stands for R$ 22,90. With ativa left at 0 the promotional
// price is stored but must not be the one printed from the stored product.
ProdutoTeste produtoDatamax(const char* codigo, const char* digito, const QString& descricao,
                            qint64 centavos, qint64 promocao = 0, int ativa = 0) {
    ProdutoTeste p;
    p.codigo = QString::fromLatin1(codigo);
    p.digito = QString::fromLatin1(digito);
    p.descricao = descricao;
    p.precoVenda = Money::fromCents(centavos);
    p.precoPromocao = Money::fromCents(promocao);
    p.promocaoAtiva = ativa;
    return p;
}

// Exactly 24 characters, the most that fits on the first description line, so no second line is
// expected.
const ProdutoTeste kArrozDatamax =
    produtoDatamax("789100000001", "4", QStringLiteral("ARROZ AGULHINHA TIPO 1 5"), 2290, 1990);
// In promotion, 30 characters with accents.
const ProdutoTeste kFeijaoDatamax = produtoDatamax(
    "789100000002", "1", QStringLiteral("Feijão carioca tipo 1 pacote 1"), 850, 799, 1);
// The blanks around the description are stored as they are; the batch test expects them gone from
// the label.
const ProdutoTeste kLeiteDatamax =
    produtoDatamax("789100000003", "8", QStringLiteral(" LEITE INTEGRAL 1L  "), 499);
const ProdutoTeste kOleoDatamax =
    produtoDatamax("789100000004", "5", QStringLiteral("OLEO DE SOJA"), 750);
const ProdutoTeste kCafeDatamax =
    produtoDatamax("789100000005", "2", QStringLiteral("CAFE 500G"), 1590);
// SetUp() does not insert this code, so the listings meet a row whose product does not exist.
const QString kSemProdutoDatamax = QStringLiteral("789100000099");

// The bar code is the 12-digit code followed by the check digit: 789100000001 and 4 give
// 7891000000014.
const QByteArray kArrozVenda =
    etiqueta("ARROZ AGULHINHA TIPO 1 5", {}, "R$ 22,90", "7891000000014");
const QByteArray kFeijaoPromocao =
    etiqueta("FEIJAO CARIOCA TIPO 1 PA", "COTE 1", "R$ 7,99", "7891000000021");
const QByteArray kCafeVenda = etiqueta("CAFE 500G", {}, "R$ 15,90", "7891000000052");

// A pseudo-terminal standing for a printer on a serial line: the routine opens the slave, the
// test reads what reached the master.
class PseudoTerminal {
public:
    // The slave can be opened only after grantpt and unlockpt have succeeded on the master. If a
    // step fails, escravo() stays empty, and the test asserts on that before it maps the port.
    PseudoTerminal() {
        mestre_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (mestre_ < 0 || grantpt(mestre_) != 0 || unlockpt(mestre_) != 0) return;
        if (const char* nome = ptsname(mestre_)) escravo_ = QString::fromLocal8Bit(nome);
    }
    ~PseudoTerminal() {
        if (mestre_ >= 0) close(mestre_);
    }
    // The object owns the master descriptor; a copy would close the same number a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    QString escravo() const { return escravo_; }
    // Everything written so far.
    QByteArray lido() {
        QByteArray dados;
        pollfd espera{mestre_, POLLIN, 0};
        // Reading ends after 200 ms without new data, so this is called once the routine has
        // returned and its bytes are already waiting.
        while (poll(&espera, 1, 200) > 0) {
            char bloco[4096];
            const ssize_t n = read(mestre_, bloco, sizeof bloco);
            // On Linux, reading the master fails once the slave is closed and its data has been
            // taken, so an error here also means the end of the output.
            if (n <= 0) break;
            dados.append(bloco, n);
        }
        return dados;
    }

private:
    int mestre_ = -1;
    QString escravo_;
};

class DatamaxTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        // The base has to run first: it opens the store that db() and app() reach, and pads the
        // configuration list that item() indexes.
        EtiquetasFixture::SetUp();
        item(29, QStringLiteral("4"));
        item(73, QStringLiteral("N"));
        for (const ProdutoTeste& p :
             {kArrozDatamax, kFeijaoDatamax, kLeiteDatamax, kOleoDatamax, kCafeDatamax})
            inserir(p);
        // A count already stored, so that one written or left alone shows.
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = 7"));
        QString erro;
        ASSERT_TRUE(abrirTermica(termica, app().paths(), &erro)) << erro.toStdString();
        // The stored layout has port 4, which is LPT1, so unless a test changes the port or its
        // mapping the labels land in lpt1.prn.
        gravarLayout(termica, TabelaTermica::Datamax, layoutTesteDatamax());
        mapear(QStringLiteral("LPT1"), arquivo());
    }

    // The device of a port, in "C:\TVL\PORTAS.INI".
    void mapear(const QString& porta, const QString& dispositivo) {
        // The routines find a port's device through this entry, so a test can redirect a port
        // between two runs just by writing it again.
        ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), porta, dispositivo,
                               app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
    }

    QString arquivo(const QString& nome = QStringLiteral("lpt1.prn")) const {
        return store.driveC() + QLatin1Char('/') + nome;
    }
    QByteArray saida(const QString& nome = QStringLiteral("lpt1.prn")) const {
        return conteudoArquivo(arquivo(nome));
    }
    // Output to a file is added after what it already holds, as ParallelPortFileReadsAsLabels
    // relies on. Without removing it, a case would also see the labels of the case before.
    void limpar() {
        QFile::remove(arquivo());
        store.dialogs().clear();
    }

    void gravar(const LayoutTermica& layout) {
        gravarLayout(termica, TabelaTermica::Datamax, layout);
    }

    // Prices are passed as the text typed in the window, with a comma or a point as decimal
    // separator, and not as Money.
    static EtiquetaTela tela(const QString& codigo, const QString& digito, const QString& descricao,
                             const QString& venda, const QString& promocional = {},
                             bool promocao = false) {
        EtiquetaTela t;
        t.codigo = codigo;
        t.digito = digito;
        t.descricao = descricao;
        t.precoVenda = venda;
        t.precoPromocao = promocional;
        t.promocao = promocao;
        return t;
    }

    // Stays open for the whole test, so that the layout can be replaced between runs and read back
    // after one.
    Database termica;
};

TEST_F(DatamaxTest, ProductOnScreenMakesOneStreamByteForByte) {
    struct Caso {
        const char* nome;
        EtiquetaTela tela;
        QByteArray esperado;
    };
    // The code is padded with zeros on the left to 13 digits: 12345678 and 4 give 0000123456784,
    // and the digit 7 alone gives twelve zeros and a 7. An empty price prints as R$ 0,00. A CR
    // inside a description would end its record early, so control characters are expected to turn
    // into blanks or vanish at the end.
    const Caso casos[] = {
        {"24 caracteres numa linha",
         tela(QStringLiteral("789100000001"), QStringLiteral("4"), kArrozDatamax.descricao,
              QStringLiteral("22,9")),
         kArrozVenda},
        {"30 caracteres: os 6 ultimos na linha 2, maiusculas sem acentos",
         tela(QStringLiteral("789100000002"), QStringLiteral("1"), kFeijaoDatamax.descricao,
              QStringLiteral("8.50")),
         etiqueta("FEIJAO CARIOCA TIPO 1 PA", "COTE 1", "R$ 8,50", "7891000000021")},
        {"promocao marcada: o preco promocional",
         tela(QStringLiteral("789100000002"), QStringLiteral("1"), kFeijaoDatamax.descricao,
              QStringLiteral("8.50"), QStringLiteral("7,99"), true),
         kFeijaoPromocao},
        {"preco 1.5, codigo de 8 digitos com brancos",
         tela(QStringLiteral(" 12345678 "), QStringLiteral(" 4 "), QStringLiteral("Pão doce"),
              QStringLiteral("1,5"), QStringLiteral("1"), false),
         etiqueta("PAO DOCE", {}, "R$ 1,50", "0000123456784")},
        {"linha 2 so de brancos nao vai",
         tela(QStringLiteral("789100000001"), QStringLiteral("4"),
              kArrozDatamax.descricao + QStringLiteral("    "), QStringLiteral("22.90")),
         etiqueta("ARROZ AGULHINHA TIPO 1 5", {}, "R$ 22,90", "7891000000014")},
        {"so o digito", tela({}, QStringLiteral("7"), QStringLiteral("AVULSO"), {}),
         etiqueta("AVULSO", {}, "R$ 0,00", "0000000000007")},
        {"CR e STX na descricao nao cortam o registro",
         tela(QStringLiteral("789100000001"), QStringLiteral("4"),
              QStringLiteral("LEITE\rINTEGRAL\x02") + QStringLiteral("1L"), QStringLiteral("22,9")),
         etiqueta("LEITE INTEGRAL 1L", {}, "R$ 22,90", "7891000000014")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpar();
        imprime_direto_datamax(app(), Janela::pproduto, c.tela);
        EXPECT_EQ(saida(), c.esperado);
        // With item 73 at "N", as SetUp() leaves it, the product record prints one label without
        // asking for a count.
        EXPECT_TRUE(store.dialogs().prompts.isEmpty());
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
    }
    // Printing from the screen does not store a count, so the 7 from SetUp() is still there.
    EXPECT_EQ(etiquetasGravadas(kArrozDatamax.codigo), 7);
}

TEST_F(DatamaxTest, LayoutEdgesBlankFirstLineAndSecondLineBelowZero) {
    LayoutTermica l = layoutTesteDatamax();
    // An empty first line keeps its record, with the position and no text, unlike an empty second
    // description line, which is left out.
    l.campos[0].clear();
    // Field 10 below 200 (stored before the set-up window refused it): line 2 at 000, not -050.
    l.campos[9] = QStringLiteral("150");
    gravar(l);

    imprime_direto_datamax(app(), Janela::pproduto,
                           tela(kFeijaoDatamax.codigo, kFeijaoDatamax.digito,
                                kFeijaoDatamax.descricao, QStringLiteral("8,5")));

    EXPECT_EQ(saida(), kInicio + "H30\rD11\r"
                                 "1211040000251250\r"
                                 "131104000150020FEIJAO CARIOCA TIPO 1 PA\r"
                                 "131104000000020COTE 1\r"
                                 "142204000080005R$ 8,50\r"
                                 "1F62039001002407891000000021\r"
                                 "E");
}

TEST_F(DatamaxTest, CountQuestionOfEachWindow) {
    struct Caso {
        Janela janela;
        const char* item73;
        std::optional<const char*> resposta; // nothing: not asked or cancelled
        bool pergunta;
        int copias;
    };
    // The new-product register always asks "QUANTAS ETIQUETAS? ", the product record only when
    // item 73 is "S"; only a positive whole number prints.
    const Caso casos[] = {
        {Janela::cprodut, "N", "2", true, 2},
        {Janela::cprodut, "", "1", true, 1},
        {Janela::cprodut, "S", "0", true, 0},
        {Janela::cprodut, "S", "abc", true, 0},
        {Janela::cprodut, "N", "-1", true, 0},
        {Janela::cprodut, "N", "1.5", true, 0},
        {Janela::cprodut, "N", std::nullopt, true, 0},
        {Janela::pproduto, "S", "3", true, 3},
        {Janela::pproduto, "N", std::nullopt, false, 1},
    };
    // The register prints the sale price even with the promotion box ticked.
    const EtiquetaTela t = tela(kArrozDatamax.codigo, kArrozDatamax.digito, kArrozDatamax.descricao,
                                QStringLiteral("22,90"), QStringLiteral("19,90"), true);
    for (const Caso& c : casos) {
        const bool cadastro = c.janela == Janela::cprodut;
        SCOPED_TRACE(std::string(cadastro ? "cprodut " : "pproduto ") + c.item73 + " " +
                     c.resposta.value_or("-"));
        limpar();
        item(73, QString::fromLatin1(c.item73));
        // The answer is queued before the call because the routine asks while it runs. A case
        // without an answer cancels the box instead.
        if (c.pergunta && c.resposta)
            store.dialogs().typed(QString::fromLatin1(*c.resposta));
        else if (c.pergunta)
            store.dialogs().cancelInput();

        imprime_direto_datamax(app(), c.janela, t);

        const QString pergunta =
            cadastro ? QStringLiteral("QUANTAS ETIQUETAS? ") : QStringLiteral("QUANTAS? ");
        // Compares the whole list of prompts, so a question asked twice, or asked when item 73 is
        // "N" on the product record, fails as well.
        EXPECT_EQ(store.dialogs().prompts, c.pergunta ? QStringList{pergunta} : QStringList());
        // The screen is the same for both windows, with the promotion ticked: the register must
        // print R$ 22,90 and the product record R$ 19,90.
        const QByteArray uma =
            cadastro ? kArrozVenda
                     : etiqueta("ARROZ AGULHINHA TIPO 1 5", {}, "R$ 19,90", "7891000000014");
        // Zero copies make an empty array, which is also what saida() has to give when nothing was
        // printed.
        EXPECT_EQ(saida(), uma.repeated(c.copias));
        // An answer that is no count is told, naming the question; zero and a cancelled box
        // are giving up.
        const bool recusada =
            c.resposta && QStringList{"abc", "-1", "1.5"}.contains(QString(*c.resposta));
        ASSERT_EQ(store.dialogs().messages.size(), recusada ? 1 : 0);
        if (recusada) {
            // The message repeats the question without its last blank and question mark, then the
            // answer in quotes: QUANTAS ETIQUETAS: "abc" and a blank.
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(pergunta.trimmed().chopped(1) +
                                                                    ": \"" + *c.resposta + "\" "))
                << store.dialogs().messages[0].text.toStdString();
        }
    }
}

TEST_F(DatamaxTest, NoProductOnScreenIsSaidAndNothingAsked) {
    for (const Janela janela : {Janela::pproduto, Janela::cprodut}) {
        limpar();
        // Item 73 at "S" would make the product record ask for a count too, so the empty prompt
        // list shows that the missing product is noticed before the question in both windows.
        item(73, QStringLiteral("S"));
        imprime_direto_datamax(
            app(), janela,
            tela(QStringLiteral("   "), {}, QStringLiteral("ARROZ"), QStringLiteral("1")));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages.front();
        EXPECT_EQ(m.text, QStringLiteral("Nenhum produto para imprimir"));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::None);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
        EXPECT_TRUE(store.dialogs().prompts.isEmpty());
        // The port must not even be opened, since opening it would have created the file.
        EXPECT_FALSE(QFile::exists(arquivo()));
    }
}

// The batch tab prints after its save: each label carries the product as stored, whatever its
// grid row shows.
TEST_F(DatamaxTest, BatchTabPrintsTheStoredProducts) {
    // The rows carry prices that differ from the stored ones, such as 23,5 against 22,90, and one
    // that is no number. The unknown product is passed over without a message, and the rows after
    // it still print.
    imprime_direto_datamax(
        app(), Janela::pproduto,
        {{kArrozDatamax.codigo,
          {},
          QStringLiteral("23,5"),
          QStringLiteral("19.90"),
          QStringLiteral("0")},
         {kSemProdutoDatamax, {}, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
         {kFeijaoDatamax.codigo, {}},
         {kLeiteDatamax.codigo, {}, QStringLiteral("abc"), QStringLiteral("3.99"), {}}});

    // The stored description without surrounding blanks.
    EXPECT_EQ(saida(), kArrozVenda + kFeijaoPromocao +
                           etiqueta("LEITE INTEGRAL 1L", {}, "R$ 4,99", "7891000000038"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // The batch tab leaves the stored count alone, unlike the general listing.
    EXPECT_EQ(etiquetasGravadas(kArrozDatamax.codigo), 7);
}

// Labels follow the order of the rows, one for each product found, and the promotion flag of the
// stored product picks its price.
TEST_F(DatamaxTest, ChangedPriceListingPrintsTheProductsPrice) {
    imprime_direto_datamax(
        app(), Janela::PRECALT,
        {{kFeijaoDatamax.codigo, {}}, {kSemProdutoDatamax, {}}, {kArrozDatamax.codigo, {}}});

    EXPECT_EQ(saida(), kFeijaoPromocao + kArrozVenda);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(etiquetasGravadas(kFeijaoDatamax.codigo), 7);
}

TEST_F(DatamaxTest, GeneralListingPrintsEachRowsCountAndStoresIt) {
    struct Caso {
        QString codigo;
        const char* contagem;
        int etiquetas; // PRODUTOS.ETIQUETAS afterwards
    };
    // A count that is not a positive whole number selects nothing and is not stored.
    const Caso casos[] = {
        {kFeijaoDatamax.codigo, "2", 2}, {kArrozDatamax.codigo, "0", 7},
        {kLeiteDatamax.codigo, "-1", 7}, {kOleoDatamax.codigo, "1.5", 7},
        {kSemProdutoDatamax, "3", -1},   {kCafeDatamax.codigo, " 1 ", 1},
    };
    std::vector<LinhaEtiqueta> linhas;
    for (const Caso& c : casos)
        linhas.push_back({c.codigo, QString::fromLatin1(c.contagem)});

    imprime_direto_datamax(app(), Janela::GERALPRD, linhas);

    // Two labels for the count of 2 and one for " 1 ", in row order; the other four rows add
    // nothing.
    EXPECT_EQ(saida(), kFeijaoPromocao + kFeijaoPromocao + kCafeVenda);
    for (const Caso& c : casos)
        EXPECT_EQ(etiquetasGravadas(c.codigo), c.etiquetas) << c.contagem;
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// A printer that takes the labels slowly: another machine's save goes through while they go
// out, instead of waiting for them (and timing out) behind this machine's write lock.
TEST_F(DatamaxTest, AnotherMachineSavesWhileTheListingsLabelsGoOut) {
    const QString fila = arquivo(QStringLiteral("lpt1.fila"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    mapear(QStringLiteral("LPT1"), fila);
    // The reading end is opened before the run because opening a pipe for writing waits until it
    // has a reader. O_NONBLOCK lets this open return at once and makes later reads return when the
    // pipe is empty.
    const int leitor = ::open(QFile::encodeName(fila).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    // A small pipe: the run's labels fill it and wait for the printer.
    ASSERT_GT(fcntl(leitor, F_SETPIPE_SZ, 4096), 0);
    constexpr int kCopias = 60;
    // One label is 142 bytes, so 60 copies make 8520, well over the 4096 the pipe is set to hold.
    // The routine is therefore still writing while the other machine saves.
    ASSERT_GT(kArrozVenda.size() * kCopias, 4096 * 3 / 2);

    std::atomic<bool> acabou = false;
    // The thread fills these three and the test reads them only after join(), so they need no
    // lock; acabou alone is shared while both sides run.
    QByteArray recebido;
    QString erroDaOutra;
    qint64 esperaDaOutra = -1;
    // The printer takes nothing until the other machine has saved, then everything.
    std::thread impressora([&] {
        // The second connection is opened inside the thread because Qt ties a database connection
        // to the thread that created it.
        Database outra;
        if (!outra.openShared(store.data(QStringLiteral("MERCADO.mdb")))) {
            erroDaOutra = outra.lastError();
        } else {
            pollfd espera{leitor, POLLIN, 0};
            // Waits up to 20 seconds for the first bytes, so that the save starts when the labels
            // are already going out.
            poll(&espera, 1, 20000);
            QElapsedTimer relogio;
            relogio.start();
            try {
                Transaction t(outra);
                outra.exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = 'CAFE 1KG' WHERE "
                                          "COD_PRODUTO = ?"),
                           {kCafeDatamax.codigo});
                t.commit();
            } catch (const DbError& e) {
                erroDaOutra = e.message();
            }
            // Covers the whole transaction including its commit, so time spent waiting for a lock
            // is counted.
            esperaDaOutra = relogio.elapsed();
        }
        for (;;) {
            // The flag is read before the pipe. Read afterwards, it could turn true just after an
            // empty read, and the last bytes written in between would be lost.
            const bool fim = acabou;
            char bloco[4096];
            const ssize_t n = ::read(leitor, bloco, sizeof bloco);
            if (n > 0) {
                recebido.append(bloco, n);
            } else if (fim) {
                break;
            } else {
                // An empty read does not end the loop by itself: the routine may be between two
                // writes, or not have opened the pipe yet.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    imprime_direto_datamax(app(), Janela::GERALPRD,
                           {{kArrozDatamax.codigo, QString::number(kCopias)}});
    // Set only after the routine has returned, when nothing more will be written, so the thread
    // can drain the pipe and leave.
    acabou = true;
    impressora.join();
    ::close(leitor);

    EXPECT_TRUE(erroDaOutra.isEmpty()) << erroDaOutra.toStdString();
    EXPECT_LT(esperaDaOutra, 3000);
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join(QLatin1Char('\n')).toStdString();
    // Compared inside EXPECT_TRUE so that a failure prints the size and not thousands of bytes.
    EXPECT_TRUE(recebido == kArrozVenda.repeated(kCopias)) << recebido.size() << " bytes";
    EXPECT_EQ(etiquetasGravadas(kArrozDatamax.codigo), kCopias);
}

TEST_F(DatamaxTest, PortIsTheLayoutsEntryInTheSetUpList) {
    // A real terminal device is needed here, because a COM port mapped to a plain file is refused
    // as not being a serial port.
    PseudoTerminal com2;
    ASSERT_FALSE(com2.escravo().isEmpty());
    mapear(QStringLiteral("COM1"), arquivo(QStringLiteral("com1.prn")));
    mapear(QStringLiteral("COM2"), com2.escravo());
    mapear(QStringLiteral("LPT2"), arquivo(QStringLiteral("lpt2.prn")));
    const std::vector<LinhaEtiqueta> linhas{{kArrozDatamax.codigo, QStringLiteral("2")}};

    // Field 0 = 1: COM2 on its serial line, one block per copy.
    LayoutTermica l = layoutTesteDatamax();
    l.porta = 1;
    gravar(l);
    imprime_direto_datamax(app(), Janela::GERALPRD, linhas);
    // Port 1 is the second entry of the list, counted from zero, and the general listing takes the
    // row's count of 2.
    EXPECT_EQ(com2.lido(), kArrozVenda + kArrozVenda);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // Field 0 = 5: LPT2, written as a file.
    l.porta = 5;
    gravar(l);
    // The same rows with a count of 2 give a single label here, since the listing of changed
    // prices does not use the count.
    imprime_direto_datamax(app(), Janela::PRECALT, linhas);
    EXPECT_EQ(saida(QStringLiteral("lpt2.prn")), kArrozVenda);

    // COM1 and LPT1 are mapped as well, so a port number off by some entries would leave a file
    // behind.
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("com1.prn"))));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(DatamaxTest, SetUpWindowsTestLabelUsesTheLayoutAsShown) {
    mapear(QStringLiteral("LPT2"), arquivo(QStringLiteral("lpt2.prn")));
    // Not saved: the window's grid as it stands.
    LayoutTermica l = layoutTesteDatamax();
    // The saved layout still says port 4, so a label in lpt2.prn proves that the layout passed in
    // was used.
    l.porta = 5;
    l.campos[0] = QStringLiteral("teste");
    l.campos[9] = QStringLiteral("260");

    testarDatamax(app(), l);

    // Hotter, the first line as typed, the second line always, at field 10 minus 200.
    EXPECT_EQ(saida(QStringLiteral("lpt2.prn")), kInicio +
                                                     "H60\rD11\r"
                                                     "1211040000251250teste\r"
                                                     "131104000260020DESODORANTE AEROSOL 150\r"
                                                     "131104000060020ODOR DE ROSAS ESPECIAL\r"
                                                     "142204000080005R$ 1,50\r"
                                                     "1F62039001002407898149182540\r"
                                                     "E");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // Testing a layout must not save it: the stored one is still as SetUp() left it.
    EXPECT_EQ(lerLayout(termica, TabelaTermica::Datamax), layoutTesteDatamax());
}

TEST_F(DatamaxTest, PortThatCannotTakeTheLabelStopsTheRunAndIsReported) {
    const QString semPasta = store.driveC() + QStringLiteral("/nao/existe");
    struct Porta {
        const char* nome;
        int indice;
        QString dispositivo; // mapped to the layout's port
        const char* motivo;  // how the message ends, where the program words it itself
    };
    // The five cases fail at different points: /dev/full can be opened but refuses the data, while
    // the plain file exists but is no terminal. Where motivo is null, the test checks only that
    // some reason follows the prefix.
    const Porta portas[] = {
        {"LPT1 numa pasta que nao existe", 4, semPasta, nullptr},
        {"LPT1 cheio", 4, QStringLiteral("/dev/full"), nullptr},
        {"COM1 que nao existe", 0, semPasta, ": dispositivo não encontrado"},
        {"COM1 que nao e serial", 0, arquivo(QStringLiteral("com1.prn")),
         ": o dispositivo não é uma porta serial"},
        {"fora da lista", 7, {}, nullptr},
    };
    {
        // The block closes the file at once; it only has to exist, empty, before COM1 is mapped to
        // it.
        QFile comum(arquivo(QStringLiteral("com1.prn")));
        ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    }
    const std::vector<LinhaEtiqueta> linhas{{kFeijaoDatamax.codigo, QStringLiteral("2")},
                                            {kArrozDatamax.codigo, QStringLiteral("1")}};
    const std::pair<const char*, std::function<void()>> rotinas[] = {
        {"produto",
         [&] {
             imprime_direto_datamax(app(), Janela::pproduto,
                                    tela(kArrozDatamax.codigo, kArrozDatamax.digito,
                                         kArrozDatamax.descricao, QStringLiteral("1")));
         }},
        {"listagem", [&] { imprime_direto_datamax(app(), Janela::GERALPRD, linhas); }},
        {"alterados", [&] { imprime_direto_datamax(app(), Janela::PRECALT, linhas); }},
        {"teste", [&] { testarDatamax(app(), lerLayout(termica, TabelaTermica::Datamax)); }},
    };
    // Starts true so that the check fails if the hook has not run by the first message. The hook
    // looks at the cursor at the moment the message is shown, when the wait cursor must already be
    // gone.
    bool ampulhetaNaMensagem = true;
    store.dialogs().aoMostrar = [&](const Dialogs::Message&) {
        ampulhetaNaMensagem = QApplication::overrideCursor() != nullptr;
    };
    for (const Porta& p : portas) {
        LayoutTermica l = layoutTesteDatamax();
        l.porta = p.indice;
        gravar(l);
        // The port outside the list has no device to map, so the mapping of the case before stays
        // as it was.
        if (!p.dispositivo.isEmpty())
            mapear(p.indice == 0 ? QStringLiteral("COM1") : QStringLiteral("LPT1"), p.dispositivo);
        for (const auto& [nome, rotina] : rotinas) {
            SCOPED_TRACE(std::string(p.nome) + " / " + nome);
            store.dialogs().clear();
            rotina();
            // The listing asks for three labels, and a single message shows that the run stopped
            // at the first failure and did not report one for each label.
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            const Dialogs::Message& m = store.dialogs().messages.front();
            EXPECT_TRUE(m.text.startsWith(QStringLiteral("Ocorreu o erro: ")));
            EXPECT_GT(m.text.size(), QStringLiteral("Ocorreu o erro: ").size());
            if (p.motivo) {
                EXPECT_TRUE(m.text.endsWith(QString::fromUtf8(p.motivo))) << m.text.toStdString();
            }
            EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
            EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
            EXPECT_FALSE(ampulhetaNaMensagem);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    }
    // The count goes with the labels it was stored for.
    EXPECT_EQ(etiquetasGravadas(kFeijaoDatamax.codigo), 7);
    EXPECT_EQ(etiquetasGravadas(kArrozDatamax.codigo), 7);
    // The plain file was refused before anything was written to it.
    EXPECT_EQ(saida(QStringLiteral("com1.prn")), QByteArray());
}

// The printer stand-in reads what the routines send as a Datamax would.
class DatamaxEtiquetadoraTest : public DatamaxTest {
protected:
    void SetUp() override {
        DatamaxTest::SetUp();
        // Starts from the factory layout, so these tests check its positions and not those of
        // layoutTesteDatamax().
        layout = layoutDeFabrica(TabelaTermica::Datamax);
        layout.campos[0] = QStringLiteral("OFERTA");
    }
    LayoutTermica layout;
};

// Positions read as row and column. The second description line is again 200 below the first, 750
// giving 550.
const QString kFeijaoNaEtiquetadora =
    QStringLiteral("H30 | TEXT 950,020 \"OFERTA\" | TEXT 750,020 \"FEIJAO CARIOCA TIPO 1 PA\" | "
                   "TEXT 550,020 \"COTE 1\" | TEXT 150,020 \"R$ 7,99\" | EAN13 7891000000021");

TEST_F(DatamaxEtiquetadoraTest, SerialLineCarriesOneLabelPerCopy) {
    EtiquetadoraSerial etiquetadora(QStringLiteral("dpl"));
    ASSERT_FALSE(etiquetadora.dispositivo().isEmpty());
    mapear(QStringLiteral("COM1"), etiquetadora.dispositivo());
    layout.porta = 0;
    gravar(layout);

    imprime_direto_datamax(app(), Janela::GERALPRD, {{kFeijaoDatamax.codigo, QStringLiteral("2")}});

    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    const ResultadoEtiquetadora r = etiquetadora.terminar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.etiquetas, QStringList({kFeijaoNaEtiquetadora, kFeijaoNaEtiquetadora}));
}

// Two routines print one after the other to the same file, and both labels are expected in it, in
// that order. The second is the test label, recognised by H60 and its fixed product.
TEST_F(DatamaxEtiquetadoraTest, ParallelPortFileReadsAsLabels) {
    layout.porta = 4;
    gravar(layout);
    imprime_direto_datamax(app(), Janela::PRECALT, {{kFeijaoDatamax.codigo, {}}});
    testarDatamax(app(), layout);

    const ResultadoEtiquetadora r = conferirArquivo(arquivo(), QStringLiteral("dpl"));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.etiquetas,
              QStringList({kFeijaoNaEtiquetadora,
                           QStringLiteral("H60 | TEXT 950,020 \"OFERTA\" | TEXT 750,020 "
                                          "\"DESODORANTE AEROSOL 150\" | TEXT 550,020 \"ODOR DE "
                                          "ROSAS ESPECIAL\" | TEXT 150,020 \"R$ 1,50\" | EAN13 "
                                          "7898149182540")}));
}

} // namespace
