#include "labels/etiquetas.h"
#include "labels/etiquetas_fixture.h"
#include "labels/layouts_termica.h"
#include "labels/schema.h"
#include "labels/servico_etiquetas.h"
#include "platform/files.h"
#include "platform/impressora_texto.h"
#include "platform/ini.h"
#include "product/pproduto_fixture.h"
#include "support/arquivos_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"
#include "support/relatorios_gravados.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

using Janela = PedidoEtiqueta::Janela;
using Botao = PedidoEtiqueta::Botao;

const ProdutoTeste kProduto{.codigo = QStringLiteral("789100000001"),
                            .digito = QStringLiteral("3"),
                            .descricao = QStringLiteral("CAFE TORRADO 500G"),
                            .precoVenda = Money::fromCents(1250)};

class ServicoEtiquetasTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        EtiquetasFixture::SetUp();
        inserir(kProduto);
        // Both direct printers on LPT1, a file here.
        ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("LPT1"), porta(),
                               app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
        Database termica;
        ASSERT_TRUE(abrirTermica(termica, app().paths(), nullptr));
        LayoutTermica datamax = lerLayout(termica, TabelaTermica::Datamax);
        datamax.porta = int(portasTermica(TabelaTermica::Datamax).indexOf(QStringLiteral("LPT1")));
        gravarLayout(termica, TabelaTermica::Datamax, datamax);
    }
    QString allegro() const { return store.driveC() + QStringLiteral("/ALLEGRO.TXT"); }
    QString porta() const { return store.driveC() + QStringLiteral("/lpt1.prn"); }
    // What the direct printer got: TSPL opens with "CLS", DPL with STX.
    QByteArray naPorta() const { return conteudoArquivo(porta()); }
    PedidoEtiqueta pedido(Janela janela, Botao botao) const {
        PedidoEtiqueta p;
        p.janela = janela;
        p.botao = botao;
        p.tela = {kProduto.codigo,
                  kProduto.digito,
                  kProduto.descricao,
                  kProduto.unidade,
                  QStringLiteral("12.50"),
                  {},
                  {},
                  false,
                  false,
                  {}};
        p.linhas = {{kProduto.codigo, QStringLiteral("1")}};
        return p;
    }
    EtiquetasKavron servico{app()};
};

TEST_F(ServicoEtiquetasTest, EachButtonRunsTheRoutineOfItsPrinterKind) {
    enum Saida { Nada, Arquivo, Documento, Tsc, Datamax, Folha };
    struct Caso {
        Janela janela;
        Botao botao;
        const char* item29;
        Saida saida;
        bool segue;
        bool pesquisaVisivel = false;
    };
    const Caso casos[] = {
        // The product record's "Etiq.  &M": saved afterwards whatever the kind.
        {Janela::pproduto, Botao::EtiqM, "", Nada, true},
        {Janela::pproduto, Botao::EtiqM, "C:\\1", Arquivo, true},
        {Janela::pproduto, Botao::EtiqM, "C:\\ 2", Documento, true},
        {Janela::pproduto, Botao::EtiqM, "C:\\ 3", Tsc, true},
        {Janela::pproduto, Botao::EtiqM, "C:\\ 4", Datamax, true},
        {Janela::pproduto, Botao::EtiqM, "C:\\ 2 ", Nada, true},
        // The batch tab's "Et.Térm." (saved before) searches again only after the Windows printer
        // or with no label printer.
        {Janela::pproduto, Botao::Termica, "", Nada, true},
        {Janela::pproduto, Botao::Termica, "C:\\1", Arquivo, false},
        {Janela::pproduto, Botao::Termica, "C:\\ 2", Documento, true},
        {Janela::pproduto, Botao::Termica, "C:\\ 3", Tsc, false},
        {Janela::pproduto, Botao::Termica, "C:\\ 4", Datamax, false},
        {Janela::pproduto, Botao::Termica, "C:\\ 9", Nada, true},
        // Shelf tags print on sheets.
        {Janela::pproduto, Botao::Prateleira1, "C:\\ 2", Folha, true},
        {Janela::pproduto, Botao::Prateleira2, "C:\\ 4", Folha, true},
        {Janela::GERALPRD, Botao::Termica, "C:\\1", Arquivo, true},
        {Janela::GERALPRD, Botao::Termica, "C:\\ 2", Documento, true},
        {Janela::GERALPRD, Botao::Termica, "", Nada, true},
        {Janela::GERALPRD, Botao::Termica, "C:\\ 3", Tsc, true},
        {Janela::cprodut, Botao::EtiqM, "C:\\ 4", Datamax, true},
        {Janela::PRECALT, Botao::Termica, "C:\\ 4", Datamax, true},
        {Janela::cprodut, Botao::EtiqM, "C:\\1", Arquivo, true},
        {Janela::cprodut, Botao::EtiqM, "C:\\ 2", Documento, true},
        // With no label printer the changed-price listing's click does nothing at all.
        {Janela::PRECALT, Botao::Termica, "", Nada, false},
        {Janela::PRECALT, Botao::Termica, "C:\\1", Arquivo, true},
        {Janela::PRECALT, Botao::Termica, "C:\\ 2", Documento, true},
        // These two print on the Windows label printer whatever item 29 says.
        {Janela::Form_Produtos, Botao::EtiqM, "", Documento, true},
        {Janela::Form_Produtos, Botao::EtiqM, "C:\\1", Documento, true},
        {Janela::Form_Produtos, Botao::EtiqM, "C:\\ 3", Documento, true, true},
        {Janela::Form_ClientesEspeciais, Botao::Termica, "C:\\ 4", Documento, true},
        {Janela::Form_ClientesEspeciais, Botao::Termica, "", Documento, true},
    };
    for (const Caso& c : casos) {
        const QString nome = QStringLiteral("%1/%2/'%3'")
                                 .arg(int(c.janela))
                                 .arg(int(c.botao))
                                 .arg(QString::fromLatin1(c.item29));
        item(29, QString::fromLatin1(c.item29));
        QFile::remove(allegro());
        QFile::remove(porta());
        impressora->documentos.clear();
        relatorios->emitidos.clear();
        store.dialogs().clear();
        // The new-product register asks how many Datamax labels whatever item 73 holds.
        if (c.janela == Janela::cprodut && c.saida == Datamax) store.dialogs().typed("1");
        PedidoEtiqueta p = pedido(c.janela, c.botao);
        p.pesquisaVisivel = c.pesquisaVisivel;
        EXPECT_EQ(servico.imprimir(p), c.segue) << nome.toStdString();
        EXPECT_EQ(QFile::exists(allegro()), c.saida == Arquivo) << nome.toStdString();
        EXPECT_EQ(!impressora->documentos.empty(), c.saida == Documento) << nome.toStdString();
        EXPECT_EQ(!relatorios->emitidos.empty(), c.saida == Folha) << nome.toStdString();
        const QByteArray direto = naPorta();
        EXPECT_EQ(direto.startsWith("CLS\r\n"), c.saida == Tsc) << nome.toStdString();
        EXPECT_EQ(direto.startsWith("\x02"), c.saida == Datamax) << nome.toStdString();
        EXPECT_FALSE(store.dialogs().texts().join(' ').contains("Ocorreu o erro"))
            << nome.toStdString();
        EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao) << nome.toStdString();
    }
}

TEST_F(ServicoEtiquetasTest, AChangedPriceListingsRunThatFailedDoesNotGoOnToTheRelease) {
    // Nothing can take the labels: the file's name is a folder, the port a missing folder, the
    // Windows printer refuses the document.
    ASSERT_TRUE(QDir().mkpath(allegro()));
    ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("LPT1"),
                           store.driveC() + QStringLiteral("/nao/existe/lpt1.prn"),
                           app().paths().resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"))));
    for (const char* item29 : {"C:\\1", "C:\\ 2", "C:\\ 3", "C:\\ 4"}) {
        SCOPED_TRACE(item29);
        item(29, QString::fromLatin1(item29));
        store.dialogs().clear();
        impressora->falharProximo = QStringLiteral("sem papel");
        EXPECT_FALSE(servico.imprimir(pedido(Janela::PRECALT, Botao::Termica)));
        EXPECT_TRUE(store.dialogs().texts().join(' ').contains("Ocorreu o erro"));
        impressora->falharProximo.clear();
    }
}

// Two print jobs in a row on the printer every window shares: the copy count of a label run
// does not reach the order sheet printed next, nor the turn another window left set the label
// run after it.
TEST_F(ServicoEtiquetasTest, APrintJobStartsFromOneCopyUprightWhateverTheLastOneSet) {
    item(29, QStringLiteral("C:\\ 2"));
    item(73, QStringLiteral("S"));
    const auto folha = [] {
        TrechoTexto t;
        t.texto = QStringLiteral("PEDIDO 1");
        t.fimDeLinha = true;
        return std::vector<TrabalhoTexto>{{t}};
    };
    store.dialogs().typed(QStringLiteral("3"));
    servico.imprimir(pedido(Janela::pproduto, Botao::EtiqM));
    ASSERT_EQ(impressora->documentos.size(), 1u);
    EXPECT_EQ(impressora->documentos.back().copias, 3);
    ASSERT_TRUE(enviarTrabalhos(app().impressora(), folha()));
    ASSERT_EQ(impressora->documentos.size(), 2u);
    EXPECT_EQ(impressora->documentos.back().impressora, kImpressoraPadrao);
    EXPECT_EQ(impressora->documentos.back().copias, 1);

    // A window that turned the page and printed on its own.
    app().impressora().orientacao(QPageLayout::Landscape);
    app().impressora().linha(QStringLiteral("LISTAGEM"));
    ASSERT_TRUE(app().impressora().fimDocumento());
    store.dialogs().typed(QStringLiteral("1"));
    servico.imprimir(pedido(Janela::pproduto, Botao::EtiqM));
    ASSERT_EQ(impressora->documentos.size(), 4u);
    EXPECT_EQ(impressora->documentos.back().impressora, kImpressoraTermica);
    EXPECT_EQ(impressora->documentos.back().orientacao, QPageLayout::Portrait);
    EXPECT_EQ(impressora->documentos.back().copias, 1);
}

TEST_F(ServicoEtiquetasTest, StartingLabelsEndsTheOpenDocumentOrStartsANewLabelFile) {
    // Item 29 holding a "2" anywhere: the document still open goes to the printer.
    item(29, QStringLiteral("C:\\ 2x1"));
    app().impressora().linha(QStringLiteral("pendente"));
    app().state.resposta_sim_nao = 100;
    EXPECT_TRUE(servico.imprimir(pedido(Janela::pproduto, Botao::IniciarEtiq)));
    ASSERT_EQ(impressora->documentos.size(), 1u);
    EXPECT_EQ(ImpressoraGravada::linhas(impressora->documentos[0]), QStringList{"pendente"});
    EXPECT_EQ(app().state.resposta_sim_nao, 0);

    // Otherwise the label file waiting for the outside program is removed; none is no error.
    item(29, QStringLiteral("C:\\1"));
    ASSERT_TRUE(writeTextFile(allegro(), {QStringLiteral("antiga")}));
    servico.imprimir(pedido(Janela::pproduto, Botao::IniciarEtiq));
    EXPECT_FALSE(QFile::exists(allegro()));
    servico.imprimir(pedido(Janela::pproduto, Botao::IniciarEtiq));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // A blank item 29 touches nothing and says what is missing.
    item(29, QString());
    ASSERT_TRUE(writeTextFile(allegro(), {QStringLiteral("antiga")}));
    servico.imprimir(pedido(Janela::pproduto, Botao::IniciarEtiq));
    EXPECT_TRUE(QFile::exists(allegro()));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kSemImpressoraEtiquetas)});
}

// The product record over a demo store, its label buttons on the real label service, printing
// into PDF files.
class FichaEtiquetasTest : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        app().state.impressora_padrao = kImpressoraPadrao;
        app().usarImpressoras(std::make_unique<Impressoras>(
            QStringList{kImpressoraPadrao, kImpressoraTermica}, kImpressoraPadrao));
        app().usarImpressora(std::make_unique<ImpressoraQt>(app().impressoras(), pdfs.path()));
        const QString dad = app().paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dad).absolutePath()));
        ASSERT_TRUE(writeTextFile(dad, {kImpressoraTermica}));
        registrarJanelasProduto(app(), processos_, servico);
    }
    QTemporaryDir pdfs;
    EtiquetasKavron servico{app()};
};

TEST_F(FichaEtiquetasTest, TheRecordsLabelButtonPrintsThroughTheLabelService) {
    item(29, QStringLiteral("C:\\ 2"));
    const Produto p = produto(3);
    abrir();
    digitarCodigo(p.codigo);
    filho<QCheckBox>(QStringLiteral("Check1"))->setChecked(false);
    const QString preco = campo(10)->text();
    botao(QStringLiteral("Command5(0)"))->click();
    const QString pdf = pdfs.filePath(kImpressoraTermica + QStringLiteral("-1.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(p.descricao.left(30).trimmed())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ ") + Money::readNumber(preco).toString(2)))
        << texto.toStdString();
    // The check digit falls at the 95 mm label's edge.
    EXPECT_TRUE(texto.contains(p.codigo)) << texto.toStdString();
    EXPECT_EQ(app().state.resposta_sim_nao, 100);
    EXPECT_EQ(app().impressoras().atual(), kImpressoraPadrao);

    // Kind 1: a line of the label text file.
    item(29, QStringLiteral("C:\\1"));
    botao(QStringLiteral("Command5(0)"))->click();
    const QStringList linhas = readTextFile(store.driveC() + QStringLiteral("/ALLEGRO.TXT"));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].mid(30, 15), campoCodigo(p.codigo, p.digito));
    EXPECT_EQ(linhas[0].size(), 101);
}

TEST_F(FichaEtiquetasTest, ALabelButtonWithNoLabelPrinterSaysWhatIsMissing) {
    item(29, QString());
    const Produto p = produto(3);
    abrir();
    digitarCodigo(p.codigo);
    store.dialogs().clear();
    // "Etiq. M" and "Iniciar Etiq." stay off and say why where the operator points.
    for (const char* nome : {"Command5(0)", "Command5(1)"}) {
        EXPECT_FALSE(botao(QString::fromLatin1(nome))->isEnabled()) << nome;
        EXPECT_EQ(botao(QString::fromLatin1(nome))->toolTip(),
                  QString::fromUtf8(kSemImpressoraEtiquetas))
            << nome;
    }
    // "Gravar+Etiq." saves the product, sends no label and tells the operator why.
    clicar(janela(), QStringLiteral("Gravar+Etiq."));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kSemImpressoraEtiquetas)});
    EXPECT_TRUE(QDir(pdfs.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
