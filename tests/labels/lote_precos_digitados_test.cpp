#include "common/conflito.h"
#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "labels/servico_etiquetas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/printers.h"
#include "product/pproduto_fixture.h"
#include "support/arquivos_teste.h"
#include "support/impressora_gravada.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

namespace kv::test {
namespace {

// The product record's batch tab on the real label service, its thermal labels going straight
// to a Datamax printer whose port is a file: the batch is saved first, and they print the prices
// it stored.
class LotePrecosDigitadosTest : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        registrarJanelasProduto(app(), processos_, servico);
        item(29, QStringLiteral("4"));
        item(73, QStringLiteral("N"));
        QString erro;
        ASSERT_TRUE(abrirTermica(termica, app().paths(), &erro)) << erro.toStdString();
        LayoutTermica layout;
        layout.porta = 4; // "LPT1"
        layout.campos = QStringList(18, QStringLiteral("1"));
        layout.campos[9] = QStringLiteral("300");
        gravarLayout(termica, TabelaTermica::Datamax, layout);
        ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("LPT1"), porta(),
                               app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        grid4 = grade(QStringLiteral("grid4"));
    }

    QPushButton* botaoDaLegenda(const QString& legenda) {
        for (QPushButton* b : janela()->findChildren<QPushButton*>())
            if (b->text() == legenda) return b;
        ADD_FAILURE() << legenda.toStdString();
        return nullptr;
    }
    QString porta() const { return store.driveC() + QStringLiteral("/lpt1.prn"); }
    QByteArray saida() const { return conteudoArquivo(porta()); }

    Database termica;
    EtiquetasKavron servico{app()};
    Grid* grid4 = nullptr;
};

TEST_F(LotePrecosDigitadosTest, ThermalLabelsPrintThePriceTheSaveStoredOrNothing) {
    const Produto p = produto(5);
    digitarNaCelula(grade(QStringLiteral("grid5")), 1, 1, p.codigo);
    botaoDaLegenda(QStringLiteral("Iniciar Pesquisa"))->click();
    ASSERT_GE(grid4->maxRows(), 1);
    ASSERT_EQ(grid4->text(1, 2).left(12), p.codigo);

    struct Caso {
        const char* digitado; // in "Venda"
        const char* impresso; // on the label; nullptr: refused
        const char* mensagem;
        qint64 centavos = 0; // PRECOVENDA stored
    } casos[] = {
        {"12,5", "R$ 12,50", nullptr, 1250},
        {"1.234,56", "R$ 1234,56", nullptr, 123456},
        {"abc", nullptr, "Venda: \"abc\" não é um número."},
        {"-3", nullptr, "Venda: \"-3\" não pode ser negativo."},
        {"1,23456", nullptr, "Venda: \"1,23456\" tem mais de 4 casas decimais."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        QFile::remove(porta());
        store.dialogs().clear();
        digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));  // "Et"
        digitarNaCelula(grid4, 1, 10, QStringLiteral("0")); // "Ativ": the sale price holds
        digitarNaCelula(grid4, 1, 8, QString::fromUtf8(c.digitado));
        const QVariant antes = coluna(p.codigo, QStringLiteral("PRECOVENDA"));
        botaoDaLegenda(QStringLiteral("Et.Térm."))->click();
        if (c.impresso) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
            EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
                      Money::fromCents(c.centavos));
            EXPECT_TRUE(saida().contains(QByteArray(c.impresso))) << saida().toStdString();
            continue;
        }
        // Refused by the save: nothing stored, nothing printed.
        EXPECT_EQ(coluna(p.codigo, QStringLiteral("PRECOVENDA")), antes);
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
        EXPECT_TRUE(saida().isEmpty());
    }
}

// The same batch tab with the Windows label printer: the batch is saved first and its labels
// carry what the save stored, not the price the product had before.
class LoteImpressoraWindowsTest : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        registrarJanelasProduto(app(), processos_, servico);
        item(29, QStringLiteral("2"));
        item(71, QStringLiteral("S"));
        item(73, QStringLiteral("N"));
        item(104, QStringLiteral("N"));
        const QString padrao = QStringLiteral("Laser Escritorio");
        const QString termica = QStringLiteral("Argox OS-214");
        app().state.impressora_padrao = padrao;
        app().usarImpressoras(
            std::make_unique<Impressoras>(QStringList{padrao, termica}, padrao,
                                          QStringList{QStringLiteral("ipp://escritorio/laser"),
                                                      QStringLiteral("usb://Argox/OS-214")}));
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        const QString dad = app().paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dad).absolutePath()));
        ASSERT_TRUE(writeTextFile(dad, {termica}));
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        grid4 = grade(QStringLiteral("grid4"));
    }
    QPushButton* botaoDaLegenda(const QString& legenda) {
        for (QPushButton* b : janela()->findChildren<QPushButton*>())
            if (b->text() == legenda) return b;
        ADD_FAILURE() << legenda.toStdString();
        return nullptr;
    }
    QString impresso() const {
        QStringList documentos;
        for (const DocumentoTexto& d : impressora->documentos)
            documentos << ImpressoraGravada::linhas(d).join(QLatin1Char('|'));
        return documentos.join(QStringLiteral(" # "));
    }

    EtiquetasKavron servico{app()};
    ImpressoraGravada* impressora = nullptr;
    Grid* grid4 = nullptr;
};

TEST_F(LoteImpressoraWindowsTest, TheLabelCarriesThePriceTheSaveStored) {
    const Produto p = produto(5);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ?, PRECOPROMOCAO = ?, "
                             "PROMOCAOATIVA = 0 WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1000).toDb(), Money::fromCents(800).toDb(), p.codigo});
    digitarNaCelula(grade(QStringLiteral("grid5")), 1, 1, p.codigo);
    botaoDaLegenda(QStringLiteral("Iniciar Pesquisa"))->click();
    ASSERT_GE(grid4->maxRows(), 1);
    ASSERT_EQ(grid4->text(1, 2).left(12), p.codigo);

    // The sale price changed to "12,50" and marked: a regular label at that price.
    digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
    digitarNaCelula(grid4, 1, 8, QStringLiteral("12,50"));
    store.dialogs().clear();
    botaoDaLegenda(QStringLiteral("Et.Térm."))->click();
    ASSERT_EQ(impressora->documentos.size(), 1u) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 12.50"))) << impresso().toStdString();
    EXPECT_FALSE(impresso().contains(QStringLiteral("PROMO"))) << impresso().toStdString();
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
              Money::fromCents(1250));

    // The promotion switched on in the grid ("Ativ" 1) at "7,90": the promotion label at it.
    impressora->documentos.clear();
    ASSERT_EQ(grid4->text(1, 2).left(12), p.codigo);
    digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
    digitarNaCelula(grid4, 1, 9, QStringLiteral("7,90"));
    digitarNaCelula(grid4, 1, 10, QStringLiteral("1"));
    botaoDaLegenda(QStringLiteral("Et.Térm."))->click();
    ASSERT_EQ(impressora->documentos.size(), 1u) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("*PROMOÇÃO*"))) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 7.90"))) << impresso().toStdString();
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOPROMOCAO"))),
              Money::fromCents(790));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();

    // A price that does not read prints nothing and is told; the price stays.
    impressora->documentos.clear();
    digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
    digitarNaCelula(grid4, 1, 10, QStringLiteral("0"));
    digitarNaCelula(grid4, 1, 8, QStringLiteral("abc"));
    botaoDaLegenda(QStringLiteral("Et.Térm."))->click();
    EXPECT_TRUE(impressora->documentos.empty()) << impresso().toStdString();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Venda: \"abc\" não é um número.")});
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
              Money::fromCents(1250));
}

// A label is printed only after the save: another machine's price stored meanwhile is the one on
// the label (the save leaves the row out and says so), and a promotion switched on without a price
// is refused by the save and prints nothing.
TEST_F(LoteImpressoraWindowsTest, NoLabelGoesOutWithAPriceTheSaveDidNotStore) {
    const Produto p = produto(5);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ?, PRECOPROMOCAO = 0, "
                             "PROMOCAOATIVA = 0 WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1000).toDb(), p.codigo});
    digitarNaCelula(grade(QStringLiteral("grid5")), 1, 1, p.codigo);
    botaoDaLegenda(QStringLiteral("Iniciar Pesquisa"))->click();
    ASSERT_GE(grid4->maxRows(), 1);
    ASSERT_EQ(grid4->text(1, 2).left(12), p.codigo);

    // Another machine stores 11.90 after the listing; 12,50 typed here.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1190).toDb(), p.codigo});
    digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
    digitarNaCelula(grid4, 1, 8, QStringLiteral("12,50"));
    store.dialogs().clear();
    botaoDaLegenda(QStringLiteral("Et.Térm."))->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(mensagemOutraMaquinaProdutos()))
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
              Money::fromCents(1190));
    ASSERT_EQ(impressora->documentos.size(), 1u) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 11.90"))) << impresso().toStdString();
    EXPECT_FALSE(impresso().contains(QStringLiteral("12.50"))) << impresso().toStdString();

    // The promotion switched on ("Ativ" 1) with no promotional price.
    impressora->documentos.clear();
    store.dialogs().clear();
    ASSERT_EQ(grid4->text(1, 2).left(12), p.codigo);
    digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
    digitarNaCelula(grid4, 1, 9, QStringLiteral("0"));
    digitarNaCelula(grid4, 1, 10, QStringLiteral("1"));
    botaoDaLegenda(QStringLiteral("Et.Térm."))->click();
    EXPECT_TRUE(impressora->documentos.empty()) << impresso().toStdString();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.contains(p.codigo));
    EXPECT_TRUE(store.dialogs().messages[0].text.endsWith(
        QStringLiteral("Promoção ativada sem preço! Ajuste para gravar.")))
        << store.dialogs().messages[0].text.toStdString();
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("PROMOCAOATIVA")).toInt(), 0);
}

// "Etiq.  &M" of the product on screen: the sale price typed "12,50", the count asked and
// answered "2": the record is saved, then one regular label document with 2 copies at that price;
// with "G" ticked, the large label's four documents instead, and the box is cleared.
TEST_F(LoteImpressoraWindowsTest, TheProductOnScreenPrintsTheTypedPriceAsManyCopiesAsAsked) {
    item(73, QStringLiteral("S"));
    const Produto p = produto(5);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ?, PROMOCAOATIVA = 0 "
                             "WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1000).toDb(), p.codigo});
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    digitarCodigo(p.codigo);
    ASSERT_EQ(campo(2)->text().trimmed(), p.descricao);
    digitarNaCaixa(campo(10), QStringLiteral("12,50"));
    store.dialogs().clear();
    store.dialogs().typed(QStringLiteral("2"));
    clicar(janela(), QStringLiteral("Etiq.  &M"));
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
              Money::fromCents(1250));
    ASSERT_EQ(impressora->documentos.size(), 1u)
        << impresso().toStdString() << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(impressora->documentos[0].copias, 2);
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 12.50"))) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(p.codigo + QLatin1Char(' ') + p.digito))
        << impresso().toStdString();

    impressora->documentos.clear();
    clicar(janela(), QStringLiteral("G"));
    store.dialogs().typed(QStringLiteral("1"));
    clicar(janela(), QStringLiteral("Etiq.  &M"));
    ASSERT_EQ(impressora->documentos.size(), 4u) << impresso().toStdString();
    EXPECT_FALSE(filho<QCheckBox>(QStringLiteral("Check9"))->isChecked());
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$12.50")) ||
                impresso().contains(QStringLiteral("R$ 12.50")))
        << impresso().toStdString();
}

// "Etiq.  &M" with special prices ticked by the operator (a click, Space) and one of their
// prices typed anew: the record is saved first, the ticks stay on the rows the save reloads, and
// only the ticked special prices print, at the prices stored, no regular label.
TEST_F(LoteImpressoraWindowsTest, TickedSpecialPricesPrintTheirStoredLabelsOnly) {
    const Produto p = produto(5);
    db().exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"), {p.codigo});
    db().exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                             "QUANTIDADES, SEQUENCIA) VALUES (?, 'CX12', 120000, 12, 1), "
                             "(?, 'FARDO', 300000, 30, 2), (?, 'PACOTE', 35000, 1, 3)"),
              {p.codigo, p.codigo, p.codigo});
    app().windows().unload(QStringLiteral("pproduto"));
    item(12, QStringLiteral("S"));
    abrir();
    digitarCodigo(p.codigo);
    Grid* especiais = grade(QStringLiteral("GRID_PRECOS_ESPECIAIS"));
    ASSERT_EQ(especiais->text(3, 1), QStringLiteral("PACOTE"));
    digitarNaCelula(especiais, 1, 2, QStringLiteral("13,20"));
    clicarCelula(especiais, 1, 4);
    clicarCelula(especiais, 3, 3);
    test::tecla(Qt::Key_Right);
    test::tecla(Qt::Key_Space);
    store.dialogs().clear();
    clicar(janela(), QStringLiteral("Etiq.  &M"));

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PRECO FROM PRECOS_ESPECIAIS WHERE CODIGO = ? "
                                         "AND VENDIDO_COMO = 'CX12'"),
                          {p.codigo})
                  .toLongLong(),
              Money::fromCents(1320).toDb().toLongLong());
    ASSERT_EQ(impressora->documentos.size(), 2u)
        << impresso().toStdString() << store.dialogs().texts().join('|').toStdString();
    const QString oferta = ImpressoraGravada::linhas(impressora->documentos[0]).join('|');
    EXPECT_TRUE(oferta.contains(QStringLiteral("(CX12)"))) << oferta.toStdString();
    EXPECT_TRUE(oferta.contains(QStringLiteral("R$ 13.20"))) << oferta.toStdString();
    EXPECT_TRUE(oferta.contains(QStringLiteral(" ** SAI R$ 1.10 A UNIDADE. **")))
        << oferta.toStdString();
    const QString pacote = ImpressoraGravada::linhas(impressora->documentos[1]).join('|');
    EXPECT_TRUE(pacote.contains(QStringLiteral("(PACOTE)"))) << pacote.toStdString();
    EXPECT_TRUE(pacote.contains(QStringLiteral("R$ 3.50"))) << pacote.toStdString();
    EXPECT_FALSE(impresso().contains(QStringLiteral("FARDO"))) << impresso().toStdString();
    EXPECT_TRUE(especiais->isChecked(1, 4));
    EXPECT_FALSE(especiais->isChecked(2, 4));
    EXPECT_TRUE(especiais->isChecked(3, 4));
}

} // namespace
} // namespace kv::test
