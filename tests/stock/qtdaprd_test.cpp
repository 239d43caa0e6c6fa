/*
 * Drives the window that lists current stock, over a store of six products, and checks the grid,
 * the product table, the stock journal, the audit texts and the dialogs. SetUp registers the
 * window, abrir() shows it empty and listar() also fills its grid. Edits and bulk buttons then
 * write to the database, and the tests compare its rows before and after. Some tests call
 * gravarLinhaQuantidade and aplicarLote directly, to check access rights and stale rows apart from
 * the window. An answer to a confirmation has to be set in store.dialogs() before the click that
 * asks for it.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/xlsx_reader.h"
#include "registers/loja_registros.h"
#include "startup/journal.h"
#include "stock/qtdAprd.h"
#include "stock/quantidade_atual.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using namespace kv;
using namespace kv::quantidade;

namespace {

// One product as SetUp stores it. Prices are already in ten-thousandths, so 50'000 is listed as
// 5.00. An invalid estoque is stored as a null, the case of a product whose stock was never filled
// in.
struct ProdutoQtdAprd {
    const char* codigo;
    const char* digito;
    const char* descricao;
    const char* grupo;
    QVariant estoque;
    qint64 custo;
    qint64 venda;
    qint64 promocao;
};

// Codes are twelve digits long; the check digit is stored apart and joined only in the grid, as in
// 789000000011-4.
const char* const kArrozQtdAprd = "789000000011";
const char* const kFeijaoQtdAprd = "789000000022";
const char* const kAguaQtdAprd = "789000000033";
const char* const kSucoQtdAprd = "789000000044";
const char* const kCafeQtdAprd = "789000000055";
const char* const kOleoQtdAprd = "789000000066";

// Stocks whole, weighed, zero, negative and empty; one promotion price stored.
const ProdutoQtdAprd kProdutos[] = {
    {kArrozQtdAprd, "4", "ARROZ", "MERCEARIA", 12.0, 50'000, 90'000, 0},
    {kFeijaoQtdAprd, "1", "FEIJAO", "MERCEARIA", 1.5, 40'000, 70'000, 0},
    {kAguaQtdAprd, "8", "AGUA", "BEBIDAS", 0.0, 10'000, 20'000, 49'900},
    {kSucoQtdAprd, "5", "SUCO", "BEBIDAS", -3.0, 30'000, 55'000, 0},
    {kCafeQtdAprd, "2", "CAFE", "MERCEARIA", QVariant(), 60'000, 120'000, 0},
    {kOleoQtdAprd, "9", "OLEO", "MERCEARIA", -2.0, 45'000, 80'000, 0},
};

class QtdAprdTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec("DELETE FROM GRUPOS");
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), "
                  "(2, 'BEBIDAS')");
        // Each product starts with METODO 0, SALAO 2 and DEPOSITO 5 whatever its ESTOQUEATUAL.
        // Later tests read these columns to see how a write divides the stock, so changing the
        // start values changes their expected rows.
        for (const ProdutoQtdAprd& p : kProdutos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
                      "SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, "
                      "METODO, ETIQUETAS, UNIDADE) VALUES (?, ?, ?, ?, ?, 2, 5, ?, ?, ?, 0, 0, 0, "
                      "'UN')",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                       QString::fromLatin1(p.descricao), QString::fromLatin1(p.grupo),
                       p.estoque.isValid() ? p.estoque : QVariant(QMetaType(QMetaType::Double)),
                       p.custo, p.venda, p.promocao});
        // ARROZ has two sale days, FEIJAO one and the other products none, so the listing has to
        // pick the newest day and leave blanks.
        for (const auto& [codigo, dia] :
             {std::pair{kArrozQtdAprd, "2026-03-01"}, std::pair{kArrozQtdAprd, "2026-03-08"},
              std::pair{kFeijaoQtdAprd, "2026-02-10"}})
            db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, 1)",
                      {QString::fromLatin1(codigo), QString::fromLatin1(dia)});
        // The window is made by name through this factory, so it has to be registered before
        // abrir() asks for it.
        app().windows().add(QStringLiteral("qtdAprd"),
                            [this] { return new qtdAprd(app(), processos); });
        janelas = {QStringLiteral("qtdAprd")};
    }

    qtdAprd* abrir() { return mostrar<qtdAprd>(QStringLiteral("qtdAprd")); }
    // Returns null when the window did not open, so callers assert on it before touching the grid.
    // Command3 is the "&Listar" button.
    qtdAprd* listar() {
        qtdAprd* w = abrir();
        if (w) w->Command3->click();
        return w;
    }
    // Rows come in code order, and the tests rely on the position: while all six products exist, 0
    // is ARROZ, 1 FEIJAO, 3 SUCO and 5 OLEO.
    QStringList produtos() {
        return test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, GRUPO, "
                                            "METODO, SALAO, DEPOSITO FROM PRODUTOS "
                                            "ORDER BY COD_PRODUTO");
    }
    // The journal is a separate database from the products, so it is opened anew for each call. A
    // row reads code, stock before, quantity moved, stock after, reason and origin.
    QStringList movimentos() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return test::linhasDaConsulta(j, "SELECT COD_PRODUTO, QTD_ANTERIOR, QTD_MOVIMENTO, "
                                         "QTD_FINAL, MOTIVO, ORIGEM FROM MOVIMENTACAO "
                                         "ORDER BY COD_PRODUTO");
    }
    // Grid rows start at 1, so 0 means the product is not listed. The match is by prefix on the
    // "code-digit" cell; a short code needs its dash in the search text, or "1234" would also
    // match 12345.
    static int linhaDe(qtdAprd* w, const char* codigo) {
        for (int r = 1; r <= w->grade()->maxRows(); ++r)
            if (w->grade()->text(r, kCodigo).startsWith(QLatin1String(codigo))) return r;
        return 0;
    }
};

// Buttons 1, 9, 10 and 11 are the ones that change many products at once. Level one loses them but
// may still edit single rows in the grid.
TEST_F(QtdAprdTest, OpensEmptyWithItsGroupsAndTheCorrectionsForLevelTwoOnly) {
    qtdAprd* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem de Quantidade Atual de Produtos em Estoque.");
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_EQ(w->Combo1->currentText(), "(Todos)");
    ASSERT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo1->itemText(1), "BEBIDAS");
    const std::pair<int, const char*> botoes[] = {{0, "&Imprimir"},
                                                  {1, "E&xcluir os Zerados"},
                                                  {2, "&Reconstruir Listagem"},
                                                  {3, "Cartaz &1"},
                                                  {4, "C.&Barras"},
                                                  {5, "&Prat.1"},
                                                  {6, "Marcar &todos"},
                                                  {7, "&Desmarcar todos"},
                                                  {8, "Cartaz &2"},
                                                  {9, "&Zerar qt. negativas"},
                                                  {10, "In&verter qt. negativas"},
                                                  {11, "De&sativar os Zerados"},
                                                  {12, "Env.p/e&xel"}};
    for (const auto& [i, texto] : botoes) {
        ASSERT_NE(w->Command1[i], nullptr) << i;
        EXPECT_EQ(w->Command1[i]->text(), QString::fromUtf8(texto));
        EXPECT_EQ(w->Command1[i]->objectName(), QStringLiteral("Command1(%1)").arg(i));
    }
    for (int i : {1, 9, 10, 11})
        EXPECT_TRUE(w->Command1[i]->isEnabled()) << i;
    // Unloading makes the next abrir() build a new window, this time under the lowered level.
    app().windows().unload(QStringLiteral("qtdAprd"));

    app().state.nivel_operador = 1;
    w = abrir();
    for (int i : {1, 9, 10, 11})
        EXPECT_FALSE(w->Command1[i]->isEnabled()) << i;
    EXPECT_TRUE(w->grade()->isEditable());
}

TEST_F(QtdAprdTest, ListsEveryProductWithItsStockLabelsAndPrice) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              (QStringList{"789000000011-4|ARROZ|12|0|MERCEARIA|5.00|9.00|",
                           "789000000022-1|FEIJAO|1.500|0|MERCEARIA|4.00|7.00|",
                           "789000000033-8|AGUA|0|0|BEBIDAS|1.00|4.99|",
                           "789000000044-5|SUCO|-3|0|BEBIDAS|3.00|5.50|",
                           "789000000055-2|CAFE|0|0|MERCEARIA|6.00|12.00|",
                           "789000000066-9|OLEO|-2|0|MERCEARIA|4.50|8.00|"}));
    // Row 3 is AGUA; the yellow price cell marks a price taken from the promotion.
    EXPECT_EQ(w->grade()->backColor(3, kVenda), QColor(255, 255, 0));
    EXPECT_NE(w->grade()->backColor(1, kVenda), QColor(255, 255, 0));
    EXPECT_EQ(w->Label2->text(), "TOTAL: 6");
    EXPECT_TRUE(w->grade()->isColHidden(kUltimaVenda));
}

TEST_F(QtdAprdTest, FiltersLeaveOutWhatTheyShould) {
    struct Caso {
        bool semZerados;
        bool negativas;
        int grupo; // index in the group list
        QStringList codigos;
    };
    // The filters combine. Leaving out the zeroed products also leaves out negative and empty
    // stocks, so the first case keeps only ARROZ and FEIJAO. BEBIDAS holds just a 0 and a -3,
    // which is why the last case lists nothing.
    const Caso casos[] = {
        {true, false, 0, {kArrozQtdAprd, kFeijaoQtdAprd}},
        {false, true, 0, {kSucoQtdAprd, kOleoQtdAprd}},
        {false, false, 1, {kAguaQtdAprd, kSucoQtdAprd}},
        {false, true, 2, {kOleoQtdAprd}},
        {true, false, 1, {}},
    };
    qtdAprd* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        w->Check2->setChecked(c.semZerados);
        w->Check1->setChecked(c.negativas);
        w->Combo1->setCurrentIndex(c.grupo);
        w->Command3->click();
        QStringList codigos;
        // The cell holds the code, a dash and the check digit; its first twelve characters are the
        // product code.
        for (const QString& celula : test::colunaDaGrade(*w->grade(), kCodigo))
            codigos << celula.left(12);
        EXPECT_EQ(codigos, c.codigos) << c.semZerados << c.negativas << c.grupo;
        EXPECT_EQ(w->Label2->text(), QStringLiteral("TOTAL: %1").arg(c.codigos.size()));
    }
    // Choosing a group or ticking the negatives lists at once.
    w->Check2->setChecked(false);
    w->Check1->setChecked(false);
    // The last case left group 1 chosen, so going back to 0 is a real change of the combo and
    // fills the grid without "&Listar".
    w->Combo1->setCurrentIndex(0);
    EXPECT_EQ(w->grade()->maxRows(), 6);
    w->Check1->click();
    EXPECT_EQ(w->grade()->maxRows(), 2);
}

TEST_F(QtdAprdTest, TheLastSalesModeShowsEachProductsNewestDayUntilListarLeavesIt) {
    qtdAprd* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command2->click();
    EXPECT_TRUE(w->modoUltimasVendas());
    EXPECT_FALSE(w->grade()->isColHidden(kUltimaVenda));
    // ARROZ sold on 1 and 8 March and shows only the later day; products with no sales keep their
    // row with an empty cell.
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kUltimaVenda),
              (QStringList{"08/03/2026", "10/02/2026", "", "", "", ""}));
    // Other triggers keep the mode; "&Listar" leaves it.
    w->Check1->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kUltimaVenda), (QStringList{"", ""}));
    // The negatives box is cleared first, so that "&Listar" covers all six products again and the
    // six blanks below come from leaving the mode.
    w->Check1->click();
    w->Command3->click();
    EXPECT_FALSE(w->modoUltimasVendas());
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kUltimaVenda), QStringList(6, QString()));
    // No shared work table is made.
    EXPECT_FALSE(db().tables().contains("desempenho_rapido", Qt::CaseInsensitive));
}

// The sales index may appear only in the last-sales mode: the plain listing must not pay for
// reading DESEMPENHO. Neither form may scan a table in full.
TEST_F(QtdAprdTest, TheListingsReadOnIndexes) {
    for (bool ultimas : {false, true}) {
        FiltroQuantidade f;
        f.ultimasVendas = ultimas;
        const ConsultaQuantidade c = consultaQuantidadeAtual(f);
        const PlanoConsulta p = db().plano(c.sql, c.parametros);
        EXPECT_TRUE(p.indices.contains("PRODUTOS_CODIGO")) << p.texto.toStdString();
        EXPECT_EQ(p.indices.contains("DESEMPENHO_PRODUTO_DIA"), ultimas) << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
    }
}

// The journal records a typed stock as a value that was set: its movement is the new 4, not the
// difference of 2.5 from the old 1.5.
TEST_F(QtdAprdTest, EditingTheDescriptionRewritesStockAndGroupMarksAndAudits) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    const int r = linhaDe(w, kFeijaoQtdAprd);
    // setText changes the cell without ending an edit on it. The later edit of the description
    // saves the whole row, so this stock goes to the database with it.
    w->grade()->setText(r, kEstoque, "4");
    EXPECT_TRUE(editar(w->grade(), r, kDescricao, "FEIJAO PRETO"));
    // The store-room takes the whole difference, 5 + (4 - 1.5) = 7.5, while SALAO stays at 2.
    // METODO goes from 0 to 1 with the save.
    EXPECT_EQ(produtos().at(1), "789000000022|FEIJAO PRETO|4|MERCEARIA|1|2|7.5");
    EXPECT_EQ(test::textosAuditoria(store), QStringList{"Alteração do Produto MERCEARIA"});
    // The stock typed in is journalled as set from the listing.
    EXPECT_EQ(movimentos(), QStringList{"789000000022|1.5|4|4|ALTERACAO NA LISTAGEM|"
                                        "LISTAGEM DO ESTOQUE"});
    // An unchanged stock goes to no journal.
    EXPECT_TRUE(editar(w->grade(), r, kDescricao, "FEIJAO"));
    EXPECT_EQ(movimentos().size(), 1);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

// The correction's main path by the keys: listed with a click, a weighed stock typed with a
// decimal comma and a description typed, each left with Tab.
TEST_F(QtdAprdTest, AnOperatorCorrectsAStockAndADescriptionByTheKeys) {
    qtdAprd* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicar(w, "&Listar");
    const int r = linhaDe(w, kFeijaoQtdAprd);
    ASSERT_GT(r, 0);
    test::digitarNaCelula(w->grade(), r, kEstoque, "2,5");
    test::digitarNaCelula(w->grade(), r, kDescricao, "FEIJAO PRETO");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    // The comma is read as a decimal point, and the store-room becomes 5 + (2.5 - 1.5) = 6. The
    // cell is then shown again with three decimals, like any fractional stock.
    EXPECT_EQ(produtos().at(1), "789000000022|FEIJAO PRETO|2.5|MERCEARIA|1|2|6");
    EXPECT_EQ(w->grade()->text(r, kEstoque), "2.500");
    EXPECT_EQ(w->grade()->text(r, kDescricao), "FEIJAO PRETO");
}

TEST_F(QtdAprdTest, AnUnregisteredGroupNeverReachesTheProduct) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    const QStringList antes = produtos();
    const int r = linhaDe(w, kArrozQtdAprd);
    EXPECT_TRUE(editar(w->grade(), r, kGrupo, "PADARIA"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Este grupo não está cadastrado."});
    EXPECT_EQ(store.dialogs().messages.front().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(produtos(), antes);
    EXPECT_TRUE(test::textosAuditoria(store).isEmpty());
    // After the refusal the cell goes back to the stored group and stays the active one, so the
    // operator can type another value at once.
    EXPECT_EQ(w->grade()->text(r, kGrupo), "MERCEARIA");
    EXPECT_EQ(w->grade()->activeRow(), r);
    EXPECT_EQ(w->grade()->activeCol(), kGrupo);

    // A registered group typed in any case is stored as registered.
    EXPECT_TRUE(editar(w->grade(), r, kGrupo, "bebidas"));
    // The stock did not change, so SALAO and DEPOSITO keep 2 and 5; only the group and METODO
    // differ from the start.
    EXPECT_EQ(produtos().at(0), "789000000011|ARROZ|12|BEBIDAS|1|2|5");
    EXPECT_EQ(w->grade()->text(r, kGrupo), "BEBIDAS");
}

TEST_F(QtdAprdTest, AStockThatIsNotANumberIsRefused) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    const QStringList antes = produtos();
    const int r = linhaDe(w, kFeijaoQtdAprd);
    // The text ends in the letter O, not in a zero. It has to be refused whole, because reading
    // its leading digit would store a stock of 1.
    EXPECT_TRUE(editar(w->grade(), r, kEstoque, "1O"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Quantidade: \"1O\" não é um número."});
    EXPECT_EQ(produtos(), antes);
    EXPECT_EQ(w->grade()->text(r, kEstoque), "1.500");
    // A group stored before the groups were registered does not block other changes.
    db().exec("UPDATE PRODUTOS SET GRUPO = 'ANTIGO' WHERE COD_PRODUTO = ?", {kFeijaoQtdAprd});
    // The rebuild brings ANTIGO into the row. Without it the row would still carry MERCEARIA, and
    // the save would be refused as a product changed since the listing.
    w->botaoReconstruir()->click();
    EXPECT_TRUE(editar(w->grade(), r, kEstoque, "2"));
    // The store-room follows the stock, 5 + (2 - 1.5) = 5.5, and the unregistered group is kept as
    // it was.
    EXPECT_EQ(produtos().at(1), "789000000022|FEIJAO|2|ANTIGO|1|2|5.5");
}

TEST_F(QtdAprdTest, AReadOnlyOperatorCannotEditAndNothingIsWritten) {
    app().state.nivel_operador = 0;
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->grade()->isEditable());
    const QStringList antes = produtos();
    // Called directly, past the grid that is already read-only, because the save has to check the
    // operator's level itself. After the code come the new description, stock and group, then the
    // same three as they were listed.
    const ResultadoEdicao r = gravarLinhaQuantidade(
        app(), {kArrozQtdAprd, "X", "1", "MERCEARIA", "ARROZ", "12", "MERCEARIA"});
    EXPECT_EQ(r.desfecho, DesfechoEdicao::SemDireito);
    EXPECT_EQ(produtos(), antes);
}

TEST_F(QtdAprdTest, AFailedEditIsShownAndLeavesTheProduct) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    const QStringList antes = produtos();
    // Updates of PRODUTOS fail with this message until permitir, so the edit below meets a
    // database error halfway through its save.
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio");
    editar(w->grade(), 1, kEstoque, "30");
    test::permitir(db(), "PRODUTOS");
    EXPECT_EQ(produtos(), antes);
    // The journal must stay empty along with the product, or it would report a stock change that
    // did not happen.
    EXPECT_TRUE(movimentos().isEmpty());
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
}

TEST_F(QtdAprdTest, NegativeStocksAreZeroedOrInvertedAndJournalled) {
    struct Caso {
        int botao;
        const char* suco; // the product afterwards
        const char* movimento;
        const char* celula; // its stock as listed again
    };
    // Both actions also set METODO, SALAO and DEPOSITO to 0, so an inverted stock of 3 is left
    // undivided. The journal keeps the -3 as the stock before, then the new value both as movement
    // and as final stock.
    const Caso casos[] = {
        {9, "789000000044|SUCO|0|BEBIDAS|0|0|0",
         "789000000044|-3|0|0|ZERAR NEGATIVOS|LISTAGEM DO ESTOQUE", "0"},
        {10, "789000000044|SUCO|3|BEBIDAS|0|0|0",
         "789000000044|-3|3|3|INVERTE NEGATIVOS|LISTAGEM DO ESTOQUE", "3"},
    };
    for (const Caso& c : casos) {
        // Each case needs the same start, since the one before changed this product and wrote to
        // the journal.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = -3, SALAO = 2, DEPOSITO = 5 "
                  "WHERE COD_PRODUTO = ?",
                  {kSucoQtdAprd});
        {
            // The block ends this connection to the journal before the window writes its own
            // entries.
            Database j;
            ASSERT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
            j.exec("DELETE FROM MOVIMENTACAO");
        }
        qtdAprd* w = abrir();
        ASSERT_NE(w, nullptr);
        // Only the listed group: the negative stock of the other stays.
        w->Combo1->setCurrentIndex(1);
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[c.botao]->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages.front();
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(m.title, "Pellaro Sistemas");
        // No is the default button, so pressing Enter without reading the question changes
        // nothing.
        EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
        EXPECT_EQ(produtos().at(3), c.suco);
        EXPECT_EQ(produtos().at(5), "789000000066|OLEO|-2|MERCEARIA|0|2|5");
        EXPECT_EQ(movimentos(), QStringList{c.movimento});
        EXPECT_EQ(w->grade()->text(linhaDe(w, kSucoQtdAprd), kEstoque), c.celula);
        store.dialogs().clear();
        // The next case opens a new window instead of going on with this one's group and rows.
        app().windows().unload(QStringLiteral("qtdAprd"));
    }
}

TEST_F(QtdAprdTest, ZeroedProductsAreDeletedOrDeactivatedWholeAndAudited) {
    // Every column of the table is compared, so a deactivation that lost or swapped a column while
    // moving the product to PRODUTOS_INATIVOS would be noticed.
    const QStringList colunas = db().columns("PRODUTOS");
    const QString todas = colunas.join(", ");
    const QStringList agua = test::linhasDaConsulta(
        db(), QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(todas),
        {kAguaQtdAprd});

    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[11]->click();
    // AGUA with 0 and CAFE with no stock both count as zeroed, so two of the six products leave
    // the listing.
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kCodigo).size(), 4);
    EXPECT_EQ(test::linhasDaConsulta(db(),
                                     QStringLiteral("SELECT %1 FROM PRODUTOS_INATIVOS "
                                                    "WHERE COD_PRODUTO = ?")
                                         .arg(todas),
                                     {kAguaQtdAprd}),
              agua);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO IN (?, ?)",
                     {kAguaQtdAprd, kCafeQtdAprd}),
              0);
    EXPECT_EQ(test::textosAuditoria(store),
              (QStringList{"789000000033 DESATIVADO", "789000000055 DESATIVADO"}));

    // After the deactivation no zeroed product is left, so OLEO is set to 0 to give the deletion
    // something to work on. The listing is then read again, because a bulk action skips a row
    // whose stock differs from what was listed.
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 0 WHERE COD_PRODUTO = ?", {kOleoQtdAprd});
    w->Command3->click();
    // No keeps everything.
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[1]->click();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 4);
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[1]->click();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 3);
    // Deletion keeps no copy: the inactive table still holds only the two products deactivated
    // earlier.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS"), 2);
    EXPECT_EQ(test::textosAuditoria(store).last(), "Exclusão do Produto 789000000066 OLEO");
}

// aplicarLote receives each code with the stock text that was listed and acts only where the
// product still holds that stock. AGUA was listed at 0 and now holds 7, so it goes to mudados and
// is left as it is, while CAFE is still deleted: one stale row does not stop the others. An empty
// text stands for a product with no stored stock.
TEST_F(QtdAprdTest, ARowWhoseStockChangedSinceTheListingIsLeftAlone) {
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 7 WHERE COD_PRODUTO = ?", {kAguaQtdAprd});
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 1 WHERE COD_PRODUTO = ?", {kSucoQtdAprd});
    ResultadoLoteQuantidade r =
        aplicarLote(app(), AcaoLote::ExcluirZerados, {{kAguaQtdAprd, "0"}, {kCafeQtdAprd, ""}});
    EXPECT_EQ(r.feitos, 1);
    EXPECT_EQ(r.mudados, QStringList{kAguaQtdAprd});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO IN (?, ?)",
                     {kAguaQtdAprd, kCafeQtdAprd}),
              1);
    r = aplicarLote(app(), AcaoLote::InverterNegativos,
                    {{kSucoQtdAprd, "-3"}, {kOleoQtdAprd, "-2"}});
    EXPECT_EQ(r.feitos, 1);
    EXPECT_EQ(r.mudados, QStringList{kSucoQtdAprd});
    EXPECT_EQ(produtos().at(3), "789000000044|SUCO|1|BEBIDAS|0|2|5");
    // The single entry is OLEO's inversion; neither the deleted CAFE nor the skipped rows add one.
    EXPECT_EQ(movimentos().size(), 1);
}

TEST_F(QtdAprdTest, ABulkActionIsAllOrNothing) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    const QStringList antes = produtos();
    // Only the update of OLEO fails. SUCO, the other negative, is listed before it, so finding
    // SUCO unchanged too shows that one failure undoes the whole action.
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio", "OLD.COD_PRODUTO = '789000000066'");
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[10]->click();
    test::permitir(db(), "PRODUTOS");
    EXPECT_EQ(produtos(), antes);
    EXPECT_TRUE(movimentos().isEmpty());
    // The first message is the question that was answered with Yes, the second the error.
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().messages.at(1).text.startsWith("Ocorreu o erro: "));
}

TEST_F(QtdAprdTest, OnlyLevelTwoRunsTheBulkActions) {
    app().state.nivel_operador = 1;
    const QStringList antes = produtos();
    for (AcaoLote acao : {AcaoLote::ExcluirZerados, AcaoLote::DesativarZerados,
                          AcaoLote::ZerarNegativos, AcaoLote::InverterNegativos}) {
        // One product is zeroed and the other negative, so each of the four actions would find
        // something to change if the level were not checked here as well as on the buttons.
        const ResultadoLoteQuantidade r =
            aplicarLote(app(), acao, {{kAguaQtdAprd, "0"}, {kSucoQtdAprd, "-3"}});
        EXPECT_TRUE(r.semDireito);
    }
    EXPECT_EQ(produtos(), antes);
}

TEST_F(QtdAprdTest, PrintsTheListingAndTheCountSheet) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    w->Combo1->setCurrentIndex(1);
    const QString listagem = imprimirGradeNoPdf(w);
    esperarTrechos(listagem, {"Listagem de Quantidade Atual de Produtos em Estoque.",
                              "789000000033-8", "AGUA", "4.99", "SUCO"});

    // The count sheet is built from the same listing but leaves out codes and prices; descriptions
    // and stocks stay.
    w->Command4->click();
    const QString balanco = test::textoDoPdf(pdf());
    esperarTrechos(balanco, {"Contagem", "AGUA", "SUCO", "-3"});
    EXPECT_FALSE(balanco.contains("789000000033")) << balanco.toStdString();
    EXPECT_FALSE(balanco.contains("4.99")) << balanco.toStdString();
    // The listing keeps its own columns.
    EXPECT_EQ(w->grade()->maxCols(), kColunas);
    EXPECT_FALSE(w->grade()->isColHidden(kCodigo));
}

TEST_F(QtdAprdTest, TheMatrixPrintHasItsSevenColumns) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    w->Combo1->setCurrentIndex(1);
    // The whole page is compared as text, so a column that moves by one space or a number aligned
    // differently makes the test fail.
    EXPECT_EQ(imprimirGradeNaMatricial(w),
              paginaMatricial(
                  "Listagem de Quantidade Atual de Produtos em Estoque.",
                  "CODIGO         DESCRICAO            QT.   ETQ  GRUPO   CUSTO   VENDA   ",
                  {"789000000033-8 AGUA                     0    0 BEBIDAS    1.00    4.99",
                   "789000000044-5 SUCO                    -3    0 BEBIDAS    3.00    5.50"}));
}

TEST_F(QtdAprdTest, ExportsTheListingToAWorkbook) {
    qtdAprd* w = abrir();
    ASSERT_NE(w, nullptr);
    // Index 2 is MERCEARIA, which also gives the workbook its name. The last-sales mode is entered
    // next so that the date column has something to export.
    w->Combo1->setCurrentIndex(2);
    w->Command2->click();
    w->Command1[12]->click();
    ASSERT_EQ(processos.opened.size(), 1);
    const QString caminho = processos.opened.first();
    // The name is the group followed by the date and time of the application's clock.
    EXPECT_EQ(QFileInfo(caminho).fileName(), "MERCEARIA_10_03_2026_09_30_00.xlsx");
    const std::optional<XlsxWorkbook> wb = readXlsx(caminho);
    ASSERT_TRUE(wb);
    const XlsxSheet& s = wb->sheets.first();
    const QStringList titulos{"CODIGO",  "DESCRIÇÃO", "QUANT.",   "GRUPO",
                              "P.CUSTO", "P.VENDA",   "ÚLT.VENDA"};
    // Row 1 holds the headings. The first product, ARROZ, is at row 3 and FEIJAO at row 4, so a
    // product's sheet row is its grid row plus 2.
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(s.cell(1, c), titulos.at(c - 1));
    const QStringList arroz{"789000000011-4", "ARROZ", "12",        "MERCEARIA",
                            "5.00",           "9.00",  "08/03/2026"};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(s.cell(3, c), arroz.at(c - 1)) << c;
    EXPECT_EQ(s.cell(4, 3), "1.500");
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Pronto..."});
}

TEST_F(QtdAprdTest, ADoubleClickOpensTheRecordAndItsReturnRebuilds) {
    QString codigoVisto;
    app().windows().add(QStringLiteral("pproduto"), [this, &codigoVisto] {
        // The callback notes the shared state while the record window is being used, because
        // retornar_apos_gravar is already false again once alterar() returns.
        return new test::FichaSimulada([this, &codigoVisto] {
            codigoVisto = app().state.codigo_para_ficha;
            EXPECT_TRUE(app().state.retornar_apos_gravar);
        });
    });
    janelas.prepend(QStringLiteral("pproduto"));
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    const int r = linhaDe(w, kSucoQtdAprd);
    w->grade()->setActiveCell(r, 2);
    w->alterar();
    // The record is asked for by the full code: the twelve digits of SUCO followed by its check
    // digit 5, without the dash shown in the grid.
    EXPECT_EQ(codigoVisto, "7890000000445");
    EXPECT_EQ(app().state.form_chamador, "qtdAprd");
    EXPECT_FALSE(app().state.retornar_apos_gravar);
    // The record saved a change and returns: the listing is read again.
    db().exec("UPDATE PRODUTOS SET DESCRICAO = 'SUCO UVA' WHERE COD_PRODUTO = ?", {kSucoQtdAprd});
    retorno(app(), QStringLiteral("pproduto"));
    EXPECT_EQ(w->grade()->text(linhaDe(w, kSucoQtdAprd), kDescricao), "SUCO UVA");
}

TEST_F(QtdAprdTest, ClosingShowsTheStockWindow) {
    qtdAprd* w = abrir();
    ASSERT_NE(w, nullptr);
    w->close();
    // A deferred delete runs only when events are processed, and no event loop is running here, so
    // the pending deletion is carried out by hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("qtdAprd")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

// A stock typed into a row whose product another machine changed since the listing: refused,
// the row shows what the product holds now, and typing again saves over that; a product deleted
// there is named.
TEST_F(QtdAprdTest, ARowAnotherMachineChangedSinceTheListingIsReadAgain) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    const int r = linhaDe(w, kArrozQtdAprd);
    ASSERT_GT(r, 0);
    w->activateWindow();
    // Typed keys go through the focus widget, which exists only while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // F2 on the stock cell, its text replaced key by key, left with Tab.
    const auto digitar = [w](int linha, const char* texto) {
        w->grade()->setFocus();
        w->grade()->setActiveCell(linha, kEstoque);
        QTest::keyClick(w->grade(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        // If the focus were still on the grid, no cell editor would have opened and the keys below
        // would go to the wrong widget.
        ASSERT_NE(editor, w->grade());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    const auto linhaNaGrade = [w, r] {
        return QStringList{w->grade()->text(r, kDescricao), w->grade()->text(r, kEstoque),
                           w->grade()->text(r, kGrupo)}
            .join('|');
    };
    test::OutraMaquina outra(store);
    // The cases build on each other, each starting from what the one before left, so their order
    // matters. The other machine's stock change adds 20 - 12 = 8 to the store-room, 5 + 8 = 13,
    // and the later group change leaves that alone.
    const struct {
        const char* nome;
        EdicaoQuantidade daOutra;
        const char* depois;  // description|stock|group, in the database and on the row
        const char* divisao; // METODO|SALAO|DEPOSITO: the store-room takes what was added
    } casos[] = {
        {"descricao",
         {kArrozQtdAprd, "ARROZ T1", "12", "MERCEARIA", "ARROZ", "12", "MERCEARIA"},
         "ARROZ T1|12|MERCEARIA",
         "1|2|5"},
        {"estoque",
         {kArrozQtdAprd, "ARROZ T1", "20", "MERCEARIA", "ARROZ T1", "12", "MERCEARIA"},
         "ARROZ T1|20|MERCEARIA",
         "1|2|13"},
        {"grupo",
         {kArrozQtdAprd, "ARROZ T1", "20", "BEBIDAS", "ARROZ T1", "20", "MERCEARIA"},
         "ARROZ T1|20|BEBIDAS",
         "1|2|13"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(gravarLinhaQuantidade(outra.app, c.daOutra).desfecho, DesfechoEdicao::Gravado);
        // The journal and the audit are read after the other machine's save, so any row added
        // later could only come from the edit that should be refused.
        const QStringList diario = movimentos();
        const QStringList auditado = test::textosAuditoria(store);
        store.dialogs().clear();
        digitar(r, "30");
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(produtos().at(0),
                  kArrozQtdAprd + QStringLiteral("|") + c.depois + "|" + c.divisao);
        EXPECT_EQ(linhaNaGrade(), c.depois);
        EXPECT_EQ(movimentos(), diario);
        EXPECT_EQ(test::textosAuditoria(store), auditado);
    }

    store.dialogs().clear();
    // The last refusal refreshed the row to 20 and BEBIDAS, so the same typing now matches the
    // database and is saved. The store-room becomes 13 + (30 - 20) = 23.
    digitar(r, "30");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(produtos().at(0), kArrozQtdAprd + QStringLiteral("|ARROZ T1|30|BEBIDAS|1|2|23"));

    // The row stays on the grid after the product is gone, so the next edit has to find that out
    // when it saves.
    outra.app.mercado().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozQtdAprd});
    digitar(r, "31");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"O produto 789000000011 foi excluído do cadastro. Nada foi gravado."});
}

// Codes shorter than 12 digits, as the new-product register leaves them until the daily pass:
// the code cell "1234-5" is product 1234, whose first 12 characters name no product.
TEST_F(QtdAprdTest, AProductWithAShortCodeIsCorrectedByTheKeysAndByTheBulkActions) {
    // One code is the beginning of the other, so a match by prefix or by a fixed length would
    // touch the wrong product.
    for (const auto& [codigo, digito, estoque] :
         {std::tuple{"1234", "5", 4.0}, std::tuple{"12345", "8", 3.0}})
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
                  "SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, "
                  "METODO, ETIQUETAS, UNIDADE) VALUES (?, ?, 'CURTO', 'MERCEARIA', ?, 0, 0, 0, "
                  "0, 0, 0, 0, 0, 'UN')",
                  {codigo, digito, estoque});
    const auto estoques = [this] {
        return test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS "
                                            "WHERE DESCRICAO = 'CURTO' ORDER BY COD_PRODUTO");
    };
    qtdAprd* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicar(w, "&Listar");
    const int r = linhaDe(w, "1234-");
    ASSERT_GT(r, 0);
    EXPECT_EQ(w->grade()->text(r, kCodigo), "1234-5");
    // A negative stock can be typed in. It also gives the bulk action below a short-coded product
    // to correct.
    test::digitarNaCelula(w->grade(), r, kEstoque, "-2");
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(estoques(), (QStringList{"1234|-2", "12345|3"}));

    store.dialogs().answer(Dialogs::Answer::Yes);
    test::clicar(w, "&Zerar qt. negativas");
    // Only 1234 goes to zero; 12345 keeps its 3 because it was not negative. The other negative
    // products are zeroed as well, but the query reads only the two named CURTO.
    EXPECT_EQ(estoques(), (QStringList{"1234|0", "12345|3"}));
}

} // namespace
