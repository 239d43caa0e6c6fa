/*
 * Tests the helpers behind label printing: reading item 29, shaping text fields, asking for a
 * count, and making the label printer current for a run. The first two tests only compare return
 * values. The others work on the application that EtiquetasFixture provides: they set items,
 * printer names or scripted dialog answers, make the call, then read back prompts, messages and
 * the current printer. A RodadaEtiquetas object takes the label printer when it is built and gives
 * the default one back when it is destroyed, so its scope decides what a check sees.
 */
#include "labels/etiquetas.h"
#include "labels/etiquetas_fixture.h"
#include "labels/rodada_etiquetas.h"

#include <QTimer>

using namespace kv;
using namespace kv::test;

namespace {

TEST(LerItem29, TakesKindFolderAndSeparatorFromTheirPlaces) {
    struct Caso {
        const char* item;
        bool semImpressora;
        QChar tipo;
        const char* pasta;
        const char* separador;
    };
    const Caso casos[] = {
        {"C:\\ 2", false, u'2', "C:\\", "2"},
        // The last character as stored: a trailing blank selects no kind.
        {"C:\\ 2 ", false, u' ', "C:\\", "2"},
        {"C:\\1", false, u'1', "C:\\", ""},
        {"C:\\ ;1", false, u'1', "C:\\", ";1"},
        {"C:\\ 1x2", false, u'2', "C:\\", "1x2"},
        {"2", false, u'2', "2", ""},
        {"", true, QChar(), "", ""},
        {"   ", true, u' ', "   ", ""},
    };
    for (const Caso& c : casos) {
        const ConfigEtiquetas config = lerItem29(QString::fromLatin1(c.item));
        EXPECT_EQ(config.semImpressora, c.semImpressora) << c.item;
        EXPECT_EQ(config.tipo, c.tipo) << c.item;
        EXPECT_EQ(config.pasta, QString::fromLatin1(c.pasta)) << c.item;
        EXPECT_EQ(config.separador, QString::fromLatin1(c.separador)) << c.item;
    }
    // The folder already ends in its backslash, so the file name is simply joined to it.
    EXPECT_EQ(lerItem29(QStringLiteral("D:\\ 1")).arquivoAllegro(),
              QStringLiteral("D:\\ALLEGRO.TXT"));
}

TEST(CamposEtiqueta, CutPadAndFormatAsTheLabelsWantThem) {
    // Prices are right-aligned in 13 characters with a decimal point: "R$ 1234.50" has 10, so
    // three blanks go in front.
    EXPECT_EQ(campoPreco(Money::fromCents(123450)), QStringLiteral("   R$ 1234.50"));
    EXPECT_EQ(campoPreco(Money::fromCents(5)), QStringLiteral("      R$ 0.05"));
    // Longer than 13: its first 13 characters.
    EXPECT_EQ(campoPreco(Money::fromReais(123456789012LL)), QStringLiteral("R$ 1234567890"));
    // Both parts are trimmed before one blank joins them; the result still ends in a blank, 15
    // characters in all.
    EXPECT_EQ(campoCodigo(QStringLiteral(" 789100000001 "), QStringLiteral(" 3 ")),
              QStringLiteral("789100000001 3 "));
    EXPECT_EQ(campoEsquerda(QStringLiteral("ABC"), 5), QStringLiteral("ABC  "));
    EXPECT_EQ(campoEsquerda(QStringLiteral("ABCDEFG"), 5), QStringLiteral("ABCDE"));
    // Only the text before the at sign is kept: nothing when the sign comes first, the whole text
    // when there is none.
    EXPECT_EQ(antesDaArroba(QStringLiteral("ARROZ 5KG@A")), QStringLiteral("ARROZ 5KG"));
    EXPECT_EQ(antesDaArroba(QStringLiteral("@X")), QString());
    EXPECT_EQ(antesDaArroba(QStringLiteral("KG")), QStringLiteral("KG"));
    // A price box as typed: the decimal comma, and thousands grouped with points.
    EXPECT_EQ(lerPrecoDaTela(QStringLiteral("12,5"), QStringLiteral("P.Venda")).dinheiro,
              Money::fromCents(1250));
    EXPECT_EQ(lerPrecoDaTela(QStringLiteral("1.234,56"), QStringLiteral("P.Venda")).dinheiro,
              Money::fromCents(123456));
}

class QuantidadeTest : public EtiquetasFixture {};

// Item 73 makes the routine ask only when it is a capital "S"; with any other value tried here it
// prints one label without a prompt. An empty result means that nothing is to be printed.
TEST_F(QuantidadeTest, OnlyAPositiveWholeNumberPrints) {
    struct Caso {
        const char* item73;
        std::optional<const char*> resposta; // nothing: the box is cancelled
        std::optional<int> quantidade;
        bool pergunta;
    };
    const Caso casos[] = {
        {"", "9", 1, false},
        {"s", "9", 1, false},
        {"N", "9", 1, false},
        {"S", "3", 3, true},
        {"S", " 2 ", 2, true},
        {"S", "0", std::nullopt, true},
        {"S", "-1", std::nullopt, true},
        {"S", "abc", std::nullopt, true},
        {"S", "2.5", std::nullopt, true},
        {"S", "", std::nullopt, true},
        {"S", std::nullopt, std::nullopt, true},
    };
    for (const Caso& c : casos) {
        item(73, QString::fromLatin1(c.item73));
        store.dialogs().clear();
        // An answer is scripted only where a prompt is expected, so the "9" of the first three
        // cases must never turn up as a count.
        if (c.pergunta && c.resposta)
            store.dialogs().typed(QString::fromLatin1(*c.resposta));
        else if (c.pergunta)
            store.dialogs().cancelInput();
        EXPECT_EQ(quantidadeEtiquetas(app()), c.quantidade) << c.item73 << c.resposta.value_or("");
        EXPECT_EQ(store.dialogs().prompts,
                  c.pergunta ? QStringList{QString::fromLatin1(kQuantas)} : QStringList())
            << c.item73;
    }
}

// Stands in for the set-up window: does what the test says, then closes.
class TermicaFalsa : public QWidget {
public:
    explicit TermicaFalsa(std::function<void()> acao) : acao_(std::move(acao)) {}

protected:
    void showEvent(QShowEvent*) override {
        // The zero timer puts the action off until showEvent has returned and the event loop runs
        // again, so the window closes only after it has been shown.
        QTimer::singleShot(0, this, [this] {
            if (acao_) acao_();
            hide();
        });
    }

private:
    std::function<void()> acao_;
};

class RodadaTest : public EtiquetasFixture {
protected:
    // The set-up window saves `nome` (nothing when empty) and closes; counts its showings.
    void termicaSalva(const QString& nome) {
        // The name is captured by value because both lambdas run after this method has returned.
        app().windows().add(QStringLiteral("TERMICA"), [this, nome] {
            return new TermicaFalsa([this, nome] {
                ++mostrada;
                if (!nome.isEmpty()) escolherTermica(nome);
            });
        });
    }
    int mostrada = 0;
};

TEST_F(RodadaTest, TheLabelPrinterIsCurrentOnlyWhileTheRunLasts) {
    {
        RodadaEtiquetas rodada(app());
        ASSERT_TRUE(rodada.iniciada());
        EXPECT_EQ(app().impressoras().atual(), kImpressoraTermica);
        rodada.impressora().linha(QStringLiteral("X"));
        rodada.impressora().fimDocumento();
    }
    EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao);
    ASSERT_EQ(impressora->documentos.size(), 1u);
    EXPECT_EQ(impressora->documentos[0].impressora, kImpressoraTermica);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(RodadaTest, AnUnknownLabelPrinterLeavesTheDefaultOneWithoutAWord) {
    escolherTermica(QStringLiteral("Zebra removida"));
    RodadaEtiquetas rodada(app());
    EXPECT_TRUE(rodada.iniciada());
    EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// With a blank default name the destructor has nothing to switch back to. The second run starts
// from that state, so finding the default printer afterwards proves that the padded name was
// trimmed and used.
TEST_F(RodadaTest, WithNoDefaultPrinterTheLabelPrinterStaysCurrent) {
    app().state.impressora_padrao.clear();
    { RodadaEtiquetas rodada(app()); }
    EXPECT_EQ(app().impressoras().atual(), kImpressoraTermica);
    // Blanks around the default's name do not matter.
    app().state.impressora_padrao = QStringLiteral("  ") + kImpressoraPadrao + QStringLiteral(" ");
    { RodadaEtiquetas rodada(app()); }
    EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao);
}

TEST_F(RodadaTest, WithoutAChosenPrinterTheSetUpWindowComesOnceAndMayEndTheRun) {
    struct Caso {
        QString salva;
        bool iniciada;
    };
    for (const Caso& c : {Caso{kImpressoraTermica, true}, Caso{QString(), false}}) {
        // Clears the choice that the previous case may have saved; without this the set-up window
        // would not come up again.
        escolherTermica({});
        termicaSalva(c.salva);
        mostrada = 0;
        store.dialogs().clear();
        {
            RodadaEtiquetas rodada(app());
            EXPECT_EQ(rodada.iniciada(), c.iniciada) << c.salva.toStdString();
            // Checked while the run is alive: a window closed without a choice leaves the default
            // printer current and the run not started.
            EXPECT_EQ(app().impressoras().atual(),
                      c.iniciada ? kImpressoraTermica : kImpressoraPadrao);
        }
        EXPECT_EQ(mostrada, 1) << c.salva.toStdString();
        ASSERT_EQ(store.dialogs().messages.size(), 1) << c.salva.toStdString();
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_EQ(m.text, QString::fromUtf8(kPrecisaImpressoraTermica));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::None);
        EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao);
        // Drops this case's window, whose action carries this case's printer name, before the next
        // case registers its own.
        app().windows().unload(QStringLiteral("TERMICA"));
    }
}

} // namespace
