#include "registers/form_produtos_fixture.h"

#include "labels/servico_etiquetas.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "startup/utilities.h"
#include "support/impressora_gravada.h"
#include "support/operador.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>

using namespace kv;
using kv::test::FormProdutosFixture;

namespace {

const QColor kAmareloClaro(0xFF, 0xFF, 0xC0);
const QColor kVerdeClaro(0xC0, 0xFF, 0xC0);
const QColor kCiano(0x00, 0xFF, 0xFF);
const QColor kBranco(0xFF, 0xFF, 0xFF);

QStringList itens(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class FormProdutosTest : public FormProdutosFixture {};

TEST_F(FormProdutosTest, MenuEntriesOpenTheirModeOnTheFirstActivation) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(app().state.modo_novo_produto, -1);
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Novo);
    EXPECT_EQ(w->larguraTwips(), 9210);
    EXPECT_FALSE(w->Frame5->isVisible());
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(w->Command1[4]->isEnabled());
    EXPECT_TRUE(w->Command1[5]->isHidden());
    EXPECT_TRUE(w->Command1[6]->isHidden());
    EXPECT_TRUE(w->Command5->isHidden());
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_TRUE(w->grid_vazios->isVisible());
    EXPECT_EQ(w->Label_vazios->text(), QStringLiteral("Códigos vazios"));

    // The mode variable is read only on the first activation.
    app().state.modo_novo_produto = 0;
    w->hide();
    w->show();
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Novo);

    w->Command1[2]->click();
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Pesquisa);
    EXPECT_EQ(w->larguraTwips(), 13625);
    EXPECT_TRUE(w->Frame5->isVisible());
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(w->Command1[4]->isEnabled());
    EXPECT_TRUE(w->Command2->isHidden());
    EXPECT_FALSE(w->Command1[5]->isHidden());

    w->Command1[0]->click();
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Novo);
    EXPECT_EQ(w->larguraTwips(), 9210);
    EXPECT_FALSE(w->Frame5->isVisible());

    // "&Sair" unloads the window and shows the stock window.
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_Produtos")), nullptr);
    ASSERT_NE(app().windows().loaded(QStringLiteral("Estoque")), nullptr);
    EXPECT_TRUE(app().windows().loaded(QStringLiteral("Estoque"))->isVisible());

    // Loaded again from the look-up entry, it opens in Search mode.
    w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(app().state.modo_novo_produto, 0);
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Pesquisa);
    EXPECT_EQ(w->larguraTwips(), 13625);
    EXPECT_TRUE(w->Frame5->isVisible());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(FormProdutosTest, ClearingFillsTheListsAndStartsFromCleanTicks) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(itens(w->Combo3), QStringList({"UN", "KG", "UK", "PC", "SC", "LT", "FD", "PT"}));
    EXPECT_EQ(w->Combo3->currentIndex(), 0);
    EXPECT_EQ(itens(w->Combo1[0]), QStringList({" ", "Alfa Alimentos", "ZETA DIST"}));
    EXPECT_EQ(itens(w->Combo1[1]), QStringList({" ", "BEBIDAS", "MERCEARIA"}));
    EXPECT_EQ(w->Combo1[0]->currentIndex(), 1);
    EXPECT_EQ(w->Combo1[1]->currentIndex(), 1);
    EXPECT_EQ(itens(w->Combo6[0]),
              QStringList({"(Selecione o Fornecedor)", "Alfa Alimentos", "ZETA DIST"}));
    EXPECT_EQ(itens(w->Combo6[1]), QStringList({"(Selecione o Grupo)", "BEBIDAS", "MERCEARIA"}));
    EXPECT_EQ(w->Combo6[0]->currentIndex(), 0);
    EXPECT_EQ(w->Combo6[1]->currentIndex(), 0);

    // One check-box column per season, captions trimmed; the display grid has the same names.
    ASSERT_EQ(w->grid_sazon->maxCols(), 2);
    EXPECT_EQ(w->grid_sazon->maxRows(), 1);
    EXPECT_EQ(w->grid_sazon->text(0, 1), QStringLiteral("Natal"));
    EXPECT_EQ(w->grid_sazon->text(0, 2), QStringLiteral("PASCOA"));
    EXPECT_EQ(w->grid_sazon->cellType(1, 1), CellType::CheckBox);
    EXPECT_EQ(w->grid_sazon2->text(0, 2), QStringLiteral("PASCOA"));
    EXPECT_GT(w->grid_sazon->colWidth(1), w->grid_sazon2->colWidth(1));

    // The season grid opens up under the mouse and closes when it leaves.
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(w->grid_sazon, &entra);
    EXPECT_EQ(w->grid_sazon->height(), Form_Produtos::pixels(510));
    QEvent sai(QEvent::Leave);
    QCoreApplication::sendEvent(w->grid_sazon, &sai);
    EXPECT_EQ(w->grid_sazon->height(), Form_Produtos::pixels(285));

    for (int i : {1, 3, 8, 15, 28})
        w->Text1[i]->setText(QStringLiteral("9"));
    w->Label5->setText(QStringLiteral("7"));
    w->Check1->setChecked(true);
    w->Check2->setChecked(true);
    w->grid_sazon->setChecked(1, 2, true);
    w->Combo1[0]->setCurrentIndex(2);
    // A supplier registered meanwhile appears on the next clear.
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, FANTASIA) VALUES (3, 'BETA')"));
    w->Command1[0]->click();
    for (int i : {1, 3, 8})
        EXPECT_TRUE(w->Text1[i]->text().isEmpty()) << i;
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_FALSE(w->Check2->isChecked());
    EXPECT_FALSE(w->grid_sazon->isChecked(1, 2));
    EXPECT_EQ(fundo(w->Text1[6]), kBranco);
    EXPECT_EQ(itens(w->Combo1[0]), QStringList({" ", "Alfa Alimentos", "BETA", "ZETA DIST"}));
    EXPECT_EQ(w->Combo1[0]->currentIndex(), 1);
    EXPECT_EQ(w->GRID_PRECOS_ESPECIAIS->maxRows(), 10);
}

TEST_F(FormProdutosTest, ClienteMaisBoxShowsOnlyWithItem104) {
    struct Caso {
        const char* valor;
        bool visivel;
    } casos[] = {{"S", true}, {"N", false}, {"", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        item(104, QString::fromLatin1(c.valor));
        Form_Produtos* w = abrir(kCadastro);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text1[7]->isVisible(), c.visivel);
        EXPECT_EQ(w->Label_cliente_mais->isVisible(), c.visivel);
        app().windows().unload(QStringLiteral("Form_Produtos"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FormProdutosTest, KeysAcceptedByBox) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    struct Caso {
        int caixa;
        const char* digitado;
        const char* fica;
    } casos[] = {
        {0, "12a.,3", "123"},       {15, "2202-10", "220210"},
        {18, "0 60", "060"},        {27, "5x0", "50"},
        {3, "1a2,5x3", "12.53"},    {4, "1.5.0", "1.5.0"},
        {19, "7,5", "7.5"},         {9, "2,,5", "2.,5"},
        {28, "1e3", "13"},          {1, "Arroz 5kg,.", "Arroz 5kg,."},
        {2, "X-1", "X-1"},          {12, "-5.5", "-5.5"},
        {14, "30 dias", "30 dias"}, {5, "1.500,00", "1.500,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        QLineEdit* t = w->Text1[c.caixa];
        t->clear();
        QTest::keyClicks(t, QString::fromUtf8(c.digitado));
        EXPECT_EQ(t->text(), QString::fromUtf8(c.fica));
    }
    // Backspace still edits a digits-only box.
    QTest::keyClick(w->Text1[0], Qt::Key_Backspace);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("12"));

    // Enter moves on as Tab does, without typing anything.
    QApplication::setActiveWindow(w);
    w->Text1[3]->setFocus();
    QCoreApplication::processEvents();
    if (w->Text1[3]->hasFocus()) {
        QTest::keyClick(w->Text1[3], Qt::Key_Return);
        EXPECT_FALSE(w->Text1[3]->hasFocus());
    }
}

TEST_F(FormProdutosTest, LeavingTheCodeBoxWhileCreating) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    store.dialogs().clear();

    digitar(0, QStringLiteral("123"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("000000000123"));
    EXPECT_EQ(w->Label5->text(), digito_ean13(QStringLiteral("000000000123")));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // A 13-digit barcode keeps its first 12 digits; the check digit is worked out again.
    digitar(0, QStringLiteral("7891234567895"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("789123456789"));
    EXPECT_EQ(w->Label5->text(), digito_ean13(QStringLiteral("789123456789")));

    // An empty code box stays empty, with no digit.
    digitar(0, QString());
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->Label5->text(), QString());

    // Any box left while creating checks the code: a taken one is refused.
    w->Text1[0]->setText(QStringLiteral("2"));
    digitar(14, QStringLiteral("30"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.at(0);
    EXPECT_EQ(m.text, QStringLiteral("Este código já esta em uso no produto: FEIJAO PRETO"));
    EXPECT_EQ(m.title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    // A free code is proposed in its place.
    EXPECT_NE(w->Text1[0]->text(), QStringLiteral("000000000002"));
    EXPECT_NE(w->Text1[0]->text(), QStringLiteral("2"));
}

TEST_F(FormProdutosTest, LeavingTheDescriptionAndPriceBoxes) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    w->Text1[0]->setText(QStringLiteral("000000000123"));
    store.dialogs().clear();

    // The short description takes the description's first 20 characters when empty; a
    // description already in use is told, with its product's code, and may be kept.
    digitar(1, QStringLiteral("CAFE D'OURO"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("CAFE D'OURO"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(
        store.dialogs().messages.at(0).text,
        QStringLiteral("Já existe um produto com esta descrição! Com o código: 000000000004"));
    EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("CAFE D'OURO"));
    EXPECT_EQ(w->Text1[1]->cursorPosition(), 11);
    // Typed in another letter case it is the same description.
    store.dialogs().clear();
    digitar(1, QStringLiteral("cafe d'ouro"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral(
                  "Já existe um produto com esta descrição! Com o código: 000000000004")});
    w->Text1[1]->setText(QStringLiteral("CAFE D'OURO"));
    store.dialogs().clear();
    w->Text1[2]->clear();
    digitar(1, QStringLiteral("BISCOITO RECHEADO MORANGO 140G"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("BISCOITO RECHEADO MO"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    struct Caso {
        const char* nome;
        const char* custo;
        int caixa;
        const char* digitado;
        const char* margem;
        const char* preco;
    } casos[] = {
        {"margin gives the price", "10", 4, "25", "25.00", "12.50"},
        {"price gives the margin", "8", 5, "10", "25.00", "10.00"},
        {"price under the cost", "8", 5, "7", "-12.50", "7.00"},
        {"margin rounds the price", "3.33", 4, "10", "10.00", "3.66"},
        {"no cost, margin kept alone", "0", 4, "30", "30.00", "3.66"},
        {"no cost, price kept alone", "", 5, "2,5", "30.00", "2.50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->Text1[3]->setText(QString::fromUtf8(c.custo));
        digitar(c.caixa, QString::fromUtf8(c.digitado));
        EXPECT_EQ(w->Text1[4]->text(), QString::fromUtf8(c.margem));
        EXPECT_EQ(w->Text1[5]->text(), QString::fromUtf8(c.preco));
    }
    // Boxes 3 to 7 show "0.00".
    for (int i : {3, 6, 7}) {
        digitar(i, QStringLiteral("8"));
        EXPECT_EQ(w->Text1[i]->text(), QStringLiteral("8.00")) << i;
    }
    digitar(8, QStringLiteral("8"));
    EXPECT_EQ(w->Text1[8]->text(), QStringLiteral("8"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(FormProdutosTest, NegativeStockIsRefusedAndColoursFollowTheFocus) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    store.dialogs().clear();
    digitar(12, QStringLiteral("-2"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text,
              QStringLiteral("Estoque não pode ser negativo."));
    EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Warning);
    store.dialogs().clear();
    digitar(12, QStringLiteral("5"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    entrar(w->Text1[8]);
    EXPECT_EQ(fundo(w->Text1[8]), kAmareloClaro);
    sair(w->Text1[8]);
    EXPECT_EQ(fundo(w->Text1[8]), kBranco);
    entrar(w->Combo1[0]);
    EXPECT_EQ(fundo(w->Combo1[0]), kAmareloClaro);
    sair(w->Combo1[0]);
    EXPECT_EQ(fundo(w->Combo1[0]), kBranco);

    // The promotion box shows the promotion tick at once and on leaving.
    w->Check1->setChecked(true);
    EXPECT_EQ(fundo(w->Text1[6]), kCiano);
    entrar(w->Text1[6]);
    sair(w->Text1[6]);
    EXPECT_EQ(fundo(w->Text1[6]), kCiano);
    w->Check1->setChecked(false);
    EXPECT_EQ(fundo(w->Text1[6]), kBranco);
}

TEST_F(FormProdutosTest, RequiredFieldsStopTheSave) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
    struct Caso {
        const char* codigo;
        const char* descricao;
        const char* preco;
    } casos[] = {
        {"", "LEITE", "5.00"},
        {"000000000123", "", "5.00"},
        {"000000000123", "LEITE", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.descricao + "/" + c.preco);
        store.dialogs().clear();
        w->Text1[0]->setText(QString::fromUtf8(c.codigo));
        w->Text1[1]->setText(QString::fromUtf8(c.descricao));
        w->Text1[5]->setText(QString::fromUtf8(c.preco));
        w->Command1[1]->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages.at(0);
        EXPECT_EQ(m.text, QStringLiteral("Este campo não pode ficar em branco."));
        EXPECT_EQ(m.title, QStringLiteral("TorvaleQX"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        EXPECT_TRUE(w->grid_vazios->isVisible());
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), antes);
}

TEST_F(FormProdutosTest, AnOperatorWithoutRightsFindsTheWritingButtonsLocked) {
    app().state.nivel_operador = 0;
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    for (QPushButton* b : {w->Command1[1], w->Command1[4], w->Command5, w->Command4})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    w->Command1[2]->click();
    w->Command1[0]->click();
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(w->Command4->isEnabled());
}

TEST_F(FormProdutosTest, DeleteAsksFirst) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    // The product on screen, as Record mode shows it.
    w->Text1[0]->setText(QStringLiteral("000000000002"));
    w->Text1[1]->setText(QStringLiteral("FEIJAO PRETO"));
    w->Command1[4]->setEnabled(true);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[4]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.at(0);
    EXPECT_EQ(m.text, QStringLiteral("Confirma a EXCLUSÃO deste produto FEIJAO PRETO?"));
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {QStringLiteral("000000000002")}),
              1);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {QStringLiteral("000000000002")}),
              0);
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Pesquisa);
    EXPECT_TRUE(
        test::textosAuditoria(store).contains(QStringLiteral("Exclusão do Produto FEIJAO PRETO")));

    // A code of value 0 asks nothing.
    w->Text1[0]->setText(QStringLiteral("000000000000"));
    w->Command1[4]->setEnabled(true);
    store.dialogs().clear();
    w->Command1[4]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// The look-up frame covers the record, not the button row under it: the operator reaches
// "E&tiqueta", "&Excel", "&Novo" and "&Sair" with the mouse in Search mode.
TEST_F(FormProdutosTest, TheLookUpFrameLeavesTheButtonRowToTheMouse) {
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->modo(), Form_Produtos::Modo::Pesquisa);
    // The look-up lists every product: the clicks reach the label run and the export.
    w->setDestinoExcel(store.programFolder() + QStringLiteral("/pesquisa.xlsx"));
    test::clicar(w, QStringLiteral("E&tiqueta"));
    EXPECT_EQ(etiquetas.pedidos.size(), 1u);
    test::clicar(w, QStringLiteral("&Excel"));
    EXPECT_EQ(processos.opened.size(), 1);
    test::clicar(w, QStringLiteral("&Novo"));
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Novo);
    test::clicar(w, QStringLiteral("&Listar"));
    ASSERT_EQ(w->modo(), Form_Produtos::Modo::Pesquisa);
    test::clicar(w, QStringLiteral("&Sair"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_Produtos")), nullptr);
}

TEST_F(FormProdutosTest, LabelsAndExcelWorkOnTheLookUpGrid) {
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    store.dialogs().clear();
    w->grid_pesquisa->setMaxRows(0);
    w->Command1[6]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text,
              QStringLiteral("Realize uma pesquisa antes de exportar!"));
    EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Information);

    Grid* g = w->grid_pesquisa;
    g->setMaxRows(3);
    g->setRowTexts(1, {"000000000001", "ARROZ TIPO 1", "MERCEARIA", "8.00", "10.00", "0.00", "0.00",
                       "3", "1"});
    g->setRowTexts(2,
                   {"000000000002", "FEIJAO PRETO", "", "8.00", "10.00", "0.00", "0.00", "3", "0"});
    g->setRowTexts(3,
                   {"000000000004", "CAFE D'OURO", "", "8.00", "10.00", "0.00", "0.00", "3", "1"});
    const QString destino = store.programFolder() + QStringLiteral("/pesquisa.xlsx");
    w->setDestinoExcel(destino);
    store.dialogs().clear();
    w->Command1[6]->click();
    EXPECT_TRUE(QFileInfo::exists(destino));
    EXPECT_EQ(processos.opened.size(), 1);

    w->Command1[5]->click();
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    const PedidoEtiqueta& p = etiquetas.pedidos.at(0);
    EXPECT_EQ(p.janela, PedidoEtiqueta::Janela::Form_Produtos);
    EXPECT_EQ(p.botao, PedidoEtiqueta::Botao::EtiqM);
    EXPECT_TRUE(p.pesquisaVisivel);
    ASSERT_EQ(p.linhas.size(), 2u);
    EXPECT_EQ(p.linhas.at(0).codigo, QStringLiteral("000000000001"));
    EXPECT_EQ(p.linhas.at(1).codigo, QStringLiteral("000000000004"));
}

// The register on the real label service, its labels on a Windows label printer that records
// them.
class FormProdutosEtiquetaTest : public FormProdutosFixture {
protected:
    void SetUp() override {
        FormProdutosFixture::SetUp();
        registrarJanelasRegistros(app(), processos, servico);
        const QString padrao = QStringLiteral("Laser Escritorio");
        const QString termica = QStringLiteral("Argox OS-214");
        app().state.impressora_padrao = padrao;
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{padrao, termica}, padrao));
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        const QString dad = app().paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dad).absolutePath()));
        ASSERT_TRUE(writeTextFile(dad, {termica}));
    }
    QString impresso() const {
        QStringList documentos;
        for (const DocumentoTexto& d : impressora->documentos)
            documentos << ImpressoraGravada::linhas(d).join(QLatin1Char('|'));
        return documentos.join(QStringLiteral(" # "));
    }
    QString gravado(const char* coluna) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = "
                                   "'000000000001'")
                        .arg(QLatin1String(coluna)))
            .toString();
    }

    EtiquetasKavron servico{app()};
    ImpressoraGravada* impressora = nullptr;
};

// "E&tiqueta" on a record prints the product as stored: unchanged, straight away and with nothing
// written; changed, after the window's own save, ticked special prices kept over the reload; a
// save refused prints nothing.
TEST_F(FormProdutosEtiquetaTest, TheLabelPrintsTheRecordAsSaved) {
    db().exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                             "QUANTIDADES, SEQUENCIA) VALUES ('000000000001', 'FARDO', 480000, 30, "
                             "1), ('000000000001', 'PACOTE', 90000, 1, 2)"));
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicar(w, QStringLiteral("Por Código"));
    test::digitarNaCaixa(w->Text2, QStringLiteral("1"), Qt::Key_unknown);
    test::tecla(Qt::Key_Down);
    test::tecla(Qt::Key_Return);
    ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);

    store.dialogs().clear();
    const QStringList auditoria = test::textosAuditoria(store);
    test::clicar(w, QStringLiteral("E&tiqueta"));
    ASSERT_EQ(impressora->documentos.size(), 1u) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 10.00"))) << impresso().toStdString();
    EXPECT_EQ(test::textosAuditoria(store), auditoria);

    // A new price typed and the box not left: saved first, then printed at that price.
    impressora->documentos.clear();
    test::digitarNaCaixa(w->Text1[5], QStringLiteral("12,5"), Qt::Key_unknown);
    test::clicar(w, QStringLiteral("E&tiqueta"));
    EXPECT_EQ(Money::fromDb(gravado("PRECOVENDA")), Money::fromCents(1250));
    ASSERT_EQ(impressora->documentos.size(), 1u) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 12.50"))) << impresso().toStdString();
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();

    // The pack's price typed anew and its row ticked: its label alone, at the price saved, and
    // the tick stays.
    impressora->documentos.clear();
    test::clicar(w, QStringLiteral("Mais >>>>"));
    Grid* especiais = w->GRID_PRECOS_ESPECIAIS;
    ASSERT_EQ(especiais->text(2, 1), QStringLiteral("PACOTE"));
    test::digitarNaCelula(especiais, 2, 2, QStringLiteral("9,90"));
    test::clicarCelula(especiais, 2, 4);
    test::clicar(w, QStringLiteral("E&tiqueta"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PRECO FROM PRECOS_ESPECIAIS WHERE CODIGO = "
                                         "'000000000001' AND VENDIDO_COMO = 'PACOTE'"))
                  .toLongLong(),
              Money::fromCents(990).toDb().toLongLong());
    ASSERT_EQ(impressora->documentos.size(), 1u) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("(PACOTE)"))) << impresso().toStdString();
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 9.90"))) << impresso().toStdString();
    EXPECT_FALSE(impresso().contains(QStringLiteral("FARDO"))) << impresso().toStdString();
    EXPECT_TRUE(especiais->isChecked(2, 4));
    EXPECT_FALSE(especiais->isChecked(1, 4));

    // The description emptied: the save refuses it and nothing is printed.
    impressora->documentos.clear();
    test::digitarNaCaixa(w->Text1[1], QString(), Qt::Key_unknown);
    test::tecla(Qt::Key_Delete);
    ASSERT_TRUE(w->Text1[1]->text().isEmpty());
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("E&tiqueta"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Este campo não pode ficar em branco.")});
    EXPECT_TRUE(impressora->documentos.empty()) << impresso().toStdString();
    EXPECT_EQ(gravado("DESCRICAO"), QStringLiteral("ARROZ TIPO 1"));
}

// A special price named but without a price or a quantity above zero would sell and print at
// R$ 0.00: the save refuses it naming the row, writes nothing and prints nothing; the typing stays.
TEST_F(FormProdutosEtiquetaTest, ASpecialPriceNeedsItsPriceAndQuantity) {
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicar(w, QStringLiteral("Por Código"));
    test::digitarNaCaixa(w->Text2, QStringLiteral("1"), Qt::Key_unknown);
    test::tecla(Qt::Key_Down);
    test::tecla(Qt::Key_Return);
    ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    test::clicar(w, QStringLiteral("Mais >>>>"));
    Grid* especiais = w->GRID_PRECOS_ESPECIAIS;
    const QString recusa = QStringLiteral(
        "Preço especial \"caixa\" sem preço ou sem quantidade: escreva o preço e a quantidade "
        "(maiores que zero) ou apague a linha. Nada foi gravado.");
    struct Caso {
        const char* preco; // nullptr: the cell left empty
        const char* qt;
    } casos[] = {{nullptr, nullptr}, {"0", "6"}, {"5,00", "0"}};
    test::digitarNaCelula(especiais, 1, 1, QStringLiteral("caixa"));
    test::clicarCelula(especiais, 1, 4);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preco ? c.preco : "empty");
        if (c.preco) test::digitarNaCelula(especiais, 1, 2, QString::fromLatin1(c.preco));
        if (c.qt) test::digitarNaCelula(especiais, 1, 3, QString::fromLatin1(c.qt));
        store.dialogs().clear();
        impressora->documentos.clear();
        test::clicar(w, QStringLiteral("E&tiqueta"));
        EXPECT_EQ(store.dialogs().texts(), QStringList{recusa});
        EXPECT_TRUE(impressora->documentos.empty()) << impresso().toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS")).toInt(), 0);
        EXPECT_EQ(especiais->text(1, 1), QStringLiteral("caixa"));
    }

    // Whole, it is saved and printed.
    test::digitarNaCelula(especiais, 1, 3, QStringLiteral("6"));
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("E&tiqueta"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE PRECO > 0 "
                                         "AND QUANTIDADES = 6"))
                  .toInt(),
              1);
    EXPECT_TRUE(impresso().contains(QStringLiteral("R$ 5.00"))) << impresso().toStdString();
}

} // namespace
