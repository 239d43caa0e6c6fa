#include "common/conflito.h"
#include "labels/servico_etiquetas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/PRECALT.h"
#include "pricing/janelas_precos.h"
#include "pricing/precos_alterados.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/relatorios_gravados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

struct ProdutoPrecalt {
    const char* codigo;
    const char* digito;
    const char* descricao;
    const char* grupo;
    int metodo;
    const char* custo;
    const char* venda;
    double estoque;
};

const ProdutoPrecalt kProdutosPrecalt[] = {
    {"000000000101", "1", "SUCO", "BEBIDAS", 1, "6", "10", 5},
    {"000000000102", "2", "AGUA", "BEBIDAS", 1, "1.2", "2.5", 0},
    {"000000000103", "3", "BISCOITO", "D'OURO", 1, "1", "3", 7},
    {"000000000104", "4", "ARROZ", "GRAOS", 3, "4", "5", 2},
    {"000000000105", "5", "MILHO", "GRAOS", 3, "1", "2", 1},
    {"000000000106", "6", "CAFE", "BEBIDAS", 0, "8", "12", 3},
    {"000000000107", "7", "FEIJAO", "GRAOS", 2, "5", "9", 4},
};

const QString kSucoPrecalt = "000000000101-1|SUCO||6.00|10.00|5";
const QString kAguaPrecalt = "000000000102-2|AGUA||1.20|2.50|0";
const QString kBiscoitoPrecalt = "000000000103-3|BISCOITO||1.00|3.00|7";
const QString kArrozPrecalt = "000000000104-4|ARROZ||4.00|5.00|2";
const QString kMilho = "000000000105-5|MILHO||1.00|2.00|1";

class PrecaltTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        int codigo = 0;
        for (const char* g : {"GRAOS", "D'OURO", "BEBIDAS"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++codigo, QString::fromUtf8(g)});
        for (const ProdutoPrecalt& p : kProdutosPrecalt)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, METODO, "
                      "PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL, IMPRESSO, ETIQUETAS) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                       QString::fromUtf8(p.descricao), QString::fromUtf8(p.grupo), p.metodo,
                       Money::readNumber(QString::fromLatin1(p.custo)).toDb(),
                       Money::readNumber(QString::fromLatin1(p.venda)).toDb(), p.estoque});
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        app().state.nome_maquina = QStringLiteral("CAIXA1");
        auto gravados = std::make_unique<RelatoriosGravados>();
        relatorios = gravados.get();
        app().usarRelatorios(std::move(gravados));
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("PRECALT"), QStringLiteral("pproduto")};
    }

    PRECALT* abrir() { return mostrar<PRECALT>(QStringLiteral("PRECALT")); }
    PRECALT* listar() {
        PRECALT* w = abrir();
        if (w) w->Command3->click();
        return w;
    }
    bool fechada() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return app().windows().loaded(QStringLiteral("PRECALT")) == nullptr;
    }
    // "codigo:METODO" of every product, in code order.
    QStringList metodos() {
        return test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, METODO, IMPRESSO, ETIQUETAS FROM PRODUTOS "
                  "ORDER BY COD_PRODUTO");
    }
    static void marcar(PRECALT* w, int linha) { emit w->grade()->cellClicked(linha, 3); }
    static QStringList marcas(const Grid& g) {
        QStringList m;
        for (int r = 1; r <= g.maxRows(); ++r)
            m << g.text(r, 3);
        return m;
    }
    // A product's METODO in the expected list of metodos() changed to `metodo`.
    static QStringList com(QStringList linhas, const QString& codigo, int metodo) {
        for (QString& l : linhas)
            if (l.startsWith(codigo))
                l = codigo + QLatin1Char('|') + QString::number(metodo) + l.mid(l.indexOf('|', 13));
        return linhas;
    }

    RelatoriosGravados* relatorios = nullptr;
};

const QStringList kMetodosIniciais = {
    "000000000101|1|1|0", "000000000102|1|1|0", "000000000103|1|1|0", "000000000104|3|1|0",
    "000000000105|3|1|0", "000000000106|0|1|0", "000000000107|2|1|0"};

TEST_F(PrecaltTest, ListsTheChangedProductsByDescriptionAndTheQuotationOnesAtOnce) {
    PRECALT* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem de produtos com Preços Alterados");
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i);
    EXPECT_EQ(itens, (QStringList{"(Todos)", "BEBIDAS", "D'OURO", "GRAOS"}));
    Grid* g = w->grade();
    QStringList titulos;
    for (int c = 1; c <= g->maxCols(); ++c)
        titulos << g->text(0, c);
    EXPECT_EQ(titulos, (QStringList{"Código", "Descrição", "X", "Custo", "Venda", "Quant.Atual"}));
    EXPECT_EQ(w->Command1[0]->text(), "&Imprimir ");
    EXPECT_TRUE(w->Command6->isHidden()); // no label printer configured
    EXPECT_EQ(g->maxRows(), 0);           // empty until "&Listar"

    w->Command3->click();
    EXPECT_EQ(test::linhasDaGrade(*g), (QStringList{kAguaPrecalt, kBiscoitoPrecalt, kSucoPrecalt}));
    EXPECT_EQ(w->total->text(), "0003");

    // "Alterados em cotação" lists at once, both ways.
    w->Check1->click();
    EXPECT_EQ(test::linhasDaGrade(*g), (QStringList{kArrozPrecalt, kMilho}));
    EXPECT_EQ(w->total->text(), "0002");
    w->Check1->click();
    EXPECT_EQ(test::linhasDaGrade(*g), (QStringList{kAguaPrecalt, kBiscoitoPrecalt, kSucoPrecalt}));

    // A group chosen waits for "&Listar"; its name is bound, apostrophe and all.
    w->Combo1->setCurrentIndex(2);
    emit w->Combo1->activated(2);
    EXPECT_EQ(g->maxRows(), 3);
    w->Command3->click();
    EXPECT_EQ(test::linhasDaGrade(*g), QStringList{kBiscoitoPrecalt});
    EXPECT_EQ(w->total->text(), "0001");
    w->Combo1->setCurrentIndex(3);
    w->Command3->click();
    EXPECT_EQ(g->maxRows(), 0);
    EXPECT_EQ(w->total->text(), "0000");
    EXPECT_EQ(metodos(), kMetodosIniciais);
}

TEST_F(PrecaltTest, ACellClickMarksARowAndTheTitleMarksAllThenSorts) {
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    marcar(w, 2);
    EXPECT_EQ(marcas(*g), (QStringList{"", "X", ""}));
    marcar(w, 2);
    emit g->cellClicked(1, 2); // another column marks nothing
    EXPECT_EQ(marcas(*g), (QStringList{"", "", ""}));

    marcar(w, 3);
    emit g->headingClicked(3);
    EXPECT_EQ(marcas(*g), (QStringList{"X", "X", "X"}));
    EXPECT_EQ(g->text(0, 3), "x");
    emit g->headingClicked(3);
    EXPECT_EQ(marcas(*g), (QStringList{"", "", ""}));
    EXPECT_EQ(g->text(0, 3), "X");

    // Any other title sorts ascending by its column.
    emit g->headingClicked(4);
    EXPECT_EQ(test::linhasDaGrade(*g), (QStringList{kBiscoitoPrecalt, kAguaPrecalt, kSucoPrecalt}));
    // A rebuild loses the marks.
    marcar(w, 1);
    w->Command3->click();
    EXPECT_EQ(marcas(*g), (QStringList{"", "", ""}));
}

TEST_F(PrecaltTest, PrintingThenReleasingMovesQuotationRowsToTheChangedListAndReleasesChanged) {
    PRECALT* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Check1->click();
    Grid* g = w->grade();
    ASSERT_EQ(test::linhasDaGrade(*g), (QStringList{kArrozPrecalt, kMilho}));
    marcar(w, 1);
    store.dialogs().answer(Dialogs::Answer::Yes);
    const QString texto = imprimirGradeNoPdf(w);
    esperarTrechos(
        texto, {"Listagem de produtos com Preços Alterados", "Grupo : (Todos)", "ARROZ", "MILHO"});
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, "Confirma a liberação dos produtos marcados?");
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    // ARROZ joins the changed list, labels untouched; the list is read again, marks gone.
    EXPECT_EQ(metodos(), com(kMetodosIniciais, "000000000104", 1));
    EXPECT_EQ(test::linhasDaGrade(*g), QStringList{kMilho});
    w->Check1->click();
    EXPECT_EQ(test::linhasDaGrade(*g),
              (QStringList{kAguaPrecalt, kArrozPrecalt, kBiscoitoPrecalt, kSucoPrecalt}));

    // Marked rows of the changed list are released and leave it; No writes nothing.
    marcar(w, 1);
    store.dialogs().answer(Dialogs::Answer::No);
    g->selectAll();
    w->Command1[0]->click();
    EXPECT_EQ(marcas(*g), (QStringList{"X", "", "", ""}));
    EXPECT_EQ(metodos(), com(kMetodosIniciais, "000000000104", 1));
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[0]->click();
    EXPECT_EQ(metodos(), com(com(kMetodosIniciais, "000000000104", 1), "000000000102", 2));
    EXPECT_EQ(test::linhasDaGrade(*g),
              (QStringList{kArrozPrecalt, kBiscoitoPrecalt, kSucoPrecalt}));
}

// A price another machine changed after the listing is not released as the one printed: the
// product stays due and is named.
TEST_F(PrecaltTest, AProductRepricedOnAnotherMachineAfterTheListingStaysDue) {
    PRECALT* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Check1->click();
    ASSERT_EQ(test::linhasDaGrade(*w->grade()), (QStringList{kArrozPrecalt, kMilho}));
    marcar(w, 1);
    marcar(w, 2);
    {
        Database outra;
        ASSERT_TRUE(outra.openShared(store.data("MERCADO.mdb")));
        outra.exec("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = '000000000104'",
                   {Money::fromReais(6).toDb()});
    }
    store.dialogs().answer(Dialogs::Answer::Yes);
    imprimirGradeNoPdf(w);
    EXPECT_EQ(metodos(), com(kMetodosIniciais, "000000000105", 1));
    EXPECT_TRUE(
        store.dialogs().texts().filter("ARROZ").value(0).startsWith(mensagemOutraMaquinaProdutos()))
        << store.dialogs().texts().join('|').toStdString();
}

TEST_F(PrecaltTest, AnEmptyListNeitherPrintsNorAsks) {
    PRECALT* w = abrir();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    for (QPushButton* b : {w->Command1[0], w->Command1[3]})
        b->click();
    app().state.itens_configuracao[50] = QStringLiteral("S");
    w->Command1[3]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_TRUE(processos.runs.empty());
}

// A marked row and no rows chosen to print: the message replaces the printout, and with no list
// printed nothing is offered for release.
TEST_F(PrecaltTest, WithoutASelectionTheMessageReplacesThePrintoutAndNothingIsReleased) {
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    marcar(w, 1);
    w->grade()->setActiveCell(1, 1);
    store.dialogs().answer(Dialogs::Answer::Ok).answer(Dialogs::Answer::Yes);
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_EQ(metodos(), kMetodosIniciais);
}

TEST_F(PrecaltTest, TheMatrixCopyPrintsThePricesBeforeAndAfterTheLatestChange) {
    // SUCO: two changes, the older stored under the code without its zeros; BISCOITO: created
    // with its price (nothing before); AGUA: no history.
    const char* sql = "INSERT INTO TODOSOSPRECOS (CODIGO, DATA, PRECOVENDAANTERIOR, "
                      "PRECOVENDAATUAL) VALUES (?, ?, ?, ?)";
    db().exec(sql, {"101", "2026-03-09 08:00:00", 90000, 100000});
    db().exec(sql, {"000000000101", "2026-03-01 08:00:00", 80000, 90000});
    db().exec(sql, {"000000000103", "2026-03-02 10:00:00", QVariant(), 30000});
    db().exec(sql, {"000000000102", "2026-03-03 10:00:00", 20000, 25000});
    db().exec(sql, {"000000000102", "2026-03-09 10:00:00", 25000, 24900});
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    auto linha = [](const char* codigo, const char* descricao, const char* antigo,
                    const char* novo) {
        return QByteArray(codigo).leftJustified(14) + ' ' +
               QByteArray(descricao).leftJustified(20) + ' ' + QByteArray(antigo).leftJustified(9) +
               ' ' + QByteArray(novo).leftJustified(9);
    };
    const std::string esperado =
        paginaMatricial("Listagem de produtos com Precos Alterados Grupo : (Todos)",
                        "CODIGO         DESCRICAO            P.ANTIGO  P.NOVO    ",
                        {linha("000000000102-2", "AGUA", "2.50", "2.49"),
                         linha("000000000103-3", "BISCOITO", "", "3.00"),
                         linha("000000000101-1", "SUCO", "9.00", "10.00")});
    store.dialogs().answer(Dialogs::Answer::No);
    EXPECT_EQ(imprimirGradeNaMatricial(w), esperado);
    EXPECT_EQ(processos.runs.size(), 1u);

    // The copy prints twice; a block prints its rows only.
    w->Combo1->setCurrentIndex(1);
    w->Command3->click();
    w->grade()->selectBlock({2, 1, 2, 6});
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[3]->click();
    EXPECT_EQ(processos.runs.size(), 3u);
    EXPECT_EQ(impresso().toStdString(),
              paginaMatricial("Listagem de produtos com Precos Alterados Grupo : BEBIDAS",
                              "CODIGO         DESCRICAO            P.ANTIGO  P.NOVO    ",
                              {linha("000000000101-1", "SUCO", "9.00", "10.00")}));
    EXPECT_EQ(metodos(), kMetodosIniciais);
}

TEST_F(PrecaltTest, ReleasingTheWholeListingSetsTheListedProductsAndClosesEitherWay) {
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command5->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, "Confirma a liberação de TODA a listagem?");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.defaultButton.value_or(Dialogs::Answer::Yes), Dialogs::Answer::No);
    EXPECT_TRUE(fechada());
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_EQ(metodos(), kMetodosIniciais);

    w = listar();
    ASSERT_NE(w, nullptr);
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command5->click();
    EXPECT_TRUE(fechada());
    // The products listed are released; the others, and the label flags, stay.
    EXPECT_EQ(metodos(), com(com(com(kMetodosIniciais, "000000000101", 2), "000000000102", 2),
                             "000000000103", 2));
}

// The listing was read; then another machine repriced a listed product and flagged one more.
// Releasing the whole listing releases the rest of what it shows and names both.
TEST_F(PrecaltTest, ReleasingTheWholeListingLeavesWhatAnotherMachineChangedSinceTheRead) {
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec("UPDATE PRODUTOS SET PRECOVENDA = ?, METODO = 1 "
                             "WHERE COD_PRODUTO = '000000000101'",
                             {Money::fromCents(1190).toDb()});
    outra.app.mercado().exec("UPDATE PRODUTOS SET METODO = 1 WHERE COD_PRODUTO = '000000000106'");

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command5->click();
    EXPECT_TRUE(fechada());
    EXPECT_EQ(metodos(), com(com(com(kMetodosIniciais, "000000000102", 2), "000000000103", 2),
                             "000000000106", 1));
    EXPECT_EQ(store.dialogs().texts().mid(2),
              (QStringList{mensagemOutraMaquinaProdutos() + "000000000101-1 SUCO",
                           "Estes produtos foram alterados depois da listagem e não foram "
                           "liberados:\n000000000106-6 CAFE"}));
}

TEST_F(PrecaltTest, ALevelZeroOperatorPrintsButReleasesNothing) {
    app().state.nivel_operador = 0;
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    marcar(w, 1);
    imprimirGradeNoPdf(w);
    EXPECT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    w->Command5->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Operador sem permissão para alterar produtos."});
    EXPECT_FALSE(fechada());
    EXPECT_EQ(metodos(), kMetodosIniciais);
}

TEST_F(PrecaltTest, TheThermalLabelsHandTheMarkedRowsThenReleaseAndRebuild) {
    app().state.itens_configuracao[28] = QStringLiteral("C:\\ 4");
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command6->isHidden());
    marcar(w, 1);
    marcar(w, 3);

    // The label routine stops the button: nothing asked, nothing written.
    etiquetas.segue = false;
    w->Command6->click();
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    const PedidoEtiqueta& p = etiquetas.pedidos.front();
    EXPECT_EQ(p.janela, PedidoEtiqueta::Janela::PRECALT);
    EXPECT_EQ(p.botao, PedidoEtiqueta::Botao::Termica);
    ASSERT_EQ(p.linhas.size(), 2u);
    EXPECT_EQ(p.linhas[0].codigo, "000000000102");
    EXPECT_EQ(p.linhas[1].codigo, "000000000101");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    etiquetas.segue = true;
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command6->click();
    EXPECT_EQ(etiquetas.pedidos.size(), 2u);
    EXPECT_EQ(metodos(), com(com(kMetodosIniciais, "000000000101", 2), "000000000102", 2));
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), QStringList{kBiscoitoPrecalt});
}

// A product whose code is shorter than 12 digits, as the register leaves it until the daily
// pass: its "code-digit" cell is read up to the dash, so its label is asked for and its release
// reaches it instead of no product.
TEST_F(PrecaltTest, AProductWithAShortCodeIsLabelledAndReleasedUnderItsCode) {
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, METODO, PRECOCOMPRA, "
              "PRECOVENDA, ESTOQUEATUAL, IMPRESSO, ETIQUETAS) "
              "VALUES ('77', '5', 'ABACATE', 'GRAOS', 1, 1, 2, 1, 1, 0)");
    app().state.itens_configuracao[28] = QStringLiteral("C:\\ 4");
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->grade()->text(1, 1).startsWith("77-5"));
    marcar(w, 1);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command6->click();
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    ASSERT_EQ(etiquetas.pedidos.front().linhas.size(), 1u);
    EXPECT_EQ(etiquetas.pedidos.front().linhas[0].codigo, "77");
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = '77'"),
              QStringList{"2"});
    EXPECT_TRUE(store.dialogs().texts().filter("outra máquina").isEmpty())
        << store.dialogs().texts().join('|').toStdString();
}

// The label text file (item 29 kind 1) through the real label routines: the only marked
// product was deleted by another machine since the listing, so no label is written. The labels
// waiting in the file stay, the operator is told nothing was generated, and nothing is released.
TEST_F(PrecaltTest, AThermalRunThatWritesNoLabelReleasesNothing) {
    EtiquetasKavron servico(app());
    app().windows().add(QStringLiteral("PRECALT"),
                        [&] { return new PRECALT(app(), processos, servico); });
    app().state.itens_configuracao[28] = QStringLiteral("C:\\1");
    const QString allegro = store.driveC() + QStringLiteral("/ALLEGRO.TXT");
    ASSERT_TRUE(writeTextFile(allegro, {QStringLiteral("LINHA QUE ESPERA")}));
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    ASSERT_TRUE(w->grade()->text(1, 1).startsWith("000000000102"));
    test::clicarCelula(w->grade(), 1, 3);
    ASSERT_EQ(marcas(*w->grade()).value(0), "X");
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '000000000102'");
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("&Etiq.Impr.Térmica"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"NENHUMA ETIQUETA FOI GERADA: OS PRODUTOS MARCADOS NÃO FORAM "
                          "ENCONTRADOS."});
    EXPECT_EQ(readTextFile(allegro), QStringList{"LINHA QUE ESPERA"});
    QStringList esperados = kMetodosIniciais;
    esperados.removeAt(1);
    EXPECT_EQ(metodos(), esperados);
    EXPECT_EQ(marcas(*w->grade()).value(0), "X");
    app().windows().unload(QStringLiteral("PRECALT"));
}

TEST_F(PrecaltTest, TheShelfTagsPrintTheMarkedRowsThenReleaseAndRebuild) {
    PRECALT* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Check1->click();
    marcar(w, 2);
    // A failing report releases nothing and keeps the marks.
    relatorios->falharProximo = QStringLiteral("sem impressora");
    w->Command2->click();
    EXPECT_EQ(marcas(*w->grade()), (QStringList{"", "X"}));
    EXPECT_EQ(metodos(), kMetodosIniciais);

    for (QPushButton* b : {w->Command2, w->Command4}) {
        store.dialogs().messages.clear();
        store.dialogs().answer(Dialogs::Answer::No);
        relatorios->emitidos.clear();
        b->click();
        EXPECT_EQ(relatorios->emitidos.size(), 1u);
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{"Confirma a liberação dos produtos marcados?"});
        EXPECT_EQ(marcas(*w->grade()), (QStringList{"", ""})); // rebuilt
        marcar(w, 2);
    }
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command4->click();
    EXPECT_EQ(metodos().at(4), "000000000105|1|1|1");
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), QStringList{kArrozPrecalt});

    // On the changed list the tagged products are released.
    w->Check1->click();
    marcar(w, 4); // SUCO
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2->click();
    EXPECT_EQ(metodos().at(0), "000000000101|2|1|1");
    EXPECT_FALSE(test::linhasDaGrade(*w->grade()).join("").contains("SUCO"));
}

TEST_F(PrecaltTest, ADoubleClickOpensTheRecordAndItsSaveDoesNotRebuild) {
    int retornar = -1;
    app().windows().add(QStringLiteral("pproduto"), [this, &retornar] {
        return new test::FichaSimulada([this, &retornar] {
            retornar = app().state.retornar_apos_gravar;
            db().exec("UPDATE PRODUTOS SET METODO = 2 WHERE COD_PRODUTO = '000000000103'");
        });
    });
    PRECALT* w = listar();
    ASSERT_NE(w, nullptr);
    w->grade()->setActiveCell(2, 2);
    w->alterar();
    EXPECT_EQ(app().state.codigo_grade_fixo.trimmed(), "000000000103");
    EXPECT_EQ(app().state.form_chamador, "PRECALT");
    EXPECT_EQ(retornar, 1);
    EXPECT_EQ(app().state.retornar_apos_gravar, 0);
    w->reconstruirListagem();
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              (QStringList{kAguaPrecalt, kBiscoitoPrecalt, kSucoPrecalt}));
}

TEST_F(PrecaltTest, TheListQueryBindsItsValues) {
    const ConsultaAlterados todos = consultaAlterados(1, {});
    EXPECT_EQ(todos.parametros, QVariantList{1});
    const ConsultaAlterados grupo = consultaAlterados(3, QStringLiteral("D'OURO"));
    EXPECT_EQ(grupo.parametros, (QVariantList{3, QStringLiteral("D'OURO")}));
    EXPECT_FALSE(grupo.sql.contains(QLatin1String("OURO")));
}

} // namespace
