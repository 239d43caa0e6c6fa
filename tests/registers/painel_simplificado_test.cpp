#include "common/recording_runner.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "product/ficha_produto.h"
#include "registers/Form_Produtos.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "support/etiquetas_registradas.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;
using test::colunaDaGrade;
using test::linhasDaGrade;

namespace {

// The invoice viewer's stand-in: records the keys it was opened with and closes at once.
class VisualizadorDeNota : public QWidget {
public:
    struct Chaves {
        QString nome, numero, serie, cnpj;
        int modo_abertura = 0;
        bool operator==(const Chaves&) const = default;
    };
    // Both references must outlive the widget; the fixture owns the list and, through its store,
    // the app.
    VisualizadorDeNota(App& app, QList<Chaves>& aberturas) : app_(app), aberturas_(aberturas) {}

protected:
    void showEvent(QShowEvent*) override {
        // The keys arrive in the shared state, not as arguments, so they are copied at show time:
        // modo_abertura is 1 here and already 2 once the double click returns.
        const RunState& s = app_.state;
        aberturas_ << Chaves{s.nome_fornecedor_nota, s.numero_nota, s.serie_nota,
                             s.cnpj_fornecedor_nota, s.modo_abertura};
        // A zero timer puts the hide off until the event loop runs again, so the widget is not
        // hidden in the middle of its own show event.
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    App& app_;
    QList<Chaves>& aberturas_;
};

// Lets gtest print the keys in a readable form when a comparison of two Chaves fails.
std::ostream& operator<<(std::ostream& o, const VisualizadorDeNota::Chaves& c) {
    return o << c.nome.toStdString() << "|" << c.numero.toStdString() << "|"
             << c.serie.toStdString() << "|" << c.cnpj.toStdString() << "|" << c.modo_abertura;
}

const QString kMuitas = QStringLiteral("000000000020");
const QString kTres = QStringLiteral("000000000003");

// The register over a new store with two products: one with 21 purchases and one with three,
// sale prices and days sold. The panel is driven through its button, the record's boxes set as
// a loaded product leaves them.
class PainelSimplificadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        app().state.nivel_operador = 2;
        // Gives the list 150 empty entries so that a test can assign one by index; the tax test
        // writes index 63.
        app().state.itens_configuracao = QStringList(150, QString());
        // The factory captures the fixture and its widget keeps references into it, so TearDown
        // unloads this name while the fixture is still alive.
        app().windows().add(QStringLiteral("LSNFENTR"),
                            [this] { return new VisualizadorDeNota(app(), aberturas); });

        // Both codes need a PRODUTOS row, since the panel shows empty histories for a code that no
        // product holds.
        for (const QString& c : {kMuitas, kTres})
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE) "
                      "VALUES (?, '0', ?, 'UN')",
                      {c, QStringLiteral("PRODUTO ") + c});
        // 21 purchases, the oldest one left out by the panel.
        for (int d = 1; d <= 21; ++d)
            compra(kMuitas, QDate(2026, 1, d), "10:00:00", "ATACADO UM", 1, 10, QVariant());
        // In text order "10/02/2026" would come before "02/03/2026".
        compra(kTres, QDate(2026, 2, 10), "08:00:00", "ATACADO DOIS", 2.5, 1.25, "377");
        // An empty invoice number here and a null one in the next row cover both forms of a
        // missing invoice. The negative quantity takes the stock from 3.75 down to 3.25.
        compra(kTres, QDate(2026, 3, 2), "07:00:00", "AJUSTE", 3.75, -0.5, QStringLiteral(""));
        compra(kTres, QDate(2026, 3, 2), "15:30:00", "ATACADO D'OESTE", 3.25, 2, QVariant());
        // Supplier and number match the purchase with invoice 377. The purchase row holds no CNPJ,
        // so the one the viewer receives has to come from here.
        db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, CODPRODUTO) "
                  "VALUES ('12345678000199', 'ATACADO DOIS', '377', '1', ?)",
                  {kTres});

        struct Preco {
            QDate dia;
            const char* agora;
            const char* preco;
        } precos[] = {{QDate(2026, 2, 10), "09:00:00", "9.50"},
                      {QDate(2026, 3, 2), "08:00:00", "10.00"},
                      {QDate(2026, 3, 2), "16:00:00", "10.50"}};
        for (const Preco& p : precos)
            db().exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) "
                      "VALUES (?, ?, ?, ?)",
                      {kTres, Money::readNumber(QString::fromLatin1(p.preco)).toDb(),
                       p.dia.toString(Qt::ISODate), QString::fromLatin1(p.agora)});
        // The days are out of order on purpose of the check: neither insertion order nor its
        // reverse gives the newest-first list the grid must show. The quantities add up to 3 + 2 +
        // 5 = 10.
        struct Vendido {
            QDate dia;
            double quantidade;
        } vendidos[] = {{QDate(2026, 2, 27), 3}, {QDate(2026, 3, 8), 2}, {QDate(2026, 3, 1), 5}};
        for (const Vendido& v : vendidos)
            db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?)",
                      {kTres, v.dia.toString(Qt::ISODate), v.quantidade});

        // Built after the settings are in place, because the window fills its lists from them
        // while loading. A test that changes such a setting must build the window again.
        janela = std::make_unique<Form_Produtos>(app(), runner, etiquetas);
    }
    void TearDown() override {
        janela.reset();
        app().windows().unload(QStringLiteral("LSNFENTR"));
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }

    void compra(const QString& codigo, const QDate& dia, const char* agora, const char* fornecedor,
                double antes, double comprada, const QVariant& nota) {
        // The price is fixed at 812 cents, shown as 8.12, and qt_atual is the stock before plus
        // the quantity bought. A default QVariant as nota stores NULL.
        db().exec(
            "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
            "QUANTIDADE, qt_COMPRADA, qt_atual, NOTAFISCAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {codigo, dia.toString(Qt::ISODate), QString::fromLatin1(agora),
             QString::fromLatin1(fornecedor), Money::fromCents(812).toDb(), antes, comprada,
             antes + comprada, nota});
    }

    // The record as a loaded product leaves it, in Record mode.
    void mostrar(const QString& codigo, const QString& unidade, const char* custo = "8",
                 const char* preco = "10", const char* promocao = "0", bool ativa = false) {
        // Only the boxes change here, with no load from the database, so an open panel keeps its
        // old rows until abrirPainel is called.
        Form_Produtos& w = *janela;
        w.Text1[0]->setText(codigo);
        // Cleared first so that repeated calls don't pile up duplicate units. A unit outside the
        // list would make findText return -1 and leave nothing selected.
        w.Combo3->clear();
        w.Combo3->addItems({"UN", "KG", "UK", "PC", "SC", "LT", "FD", "PT"});
        w.Combo3->setCurrentIndex(w.Combo3->findText(unidade));
        w.Text1[3]->setText(QString::fromLatin1(custo));
        w.Text1[5]->setText(QString::fromLatin1(preco));
        w.Text1[6]->setText(QString::fromLatin1(promocao));
        w.Check1->setChecked(ativa);
        // click() does nothing on a disabled button, so the panel could not be opened without
        // this.
        w.Command2->setEnabled(true);
    }
    // Opens the panel (closing it first when it is open).
    void abrirPainel() {
        // The button toggles, so a single click on an open panel would close it; the caption tells
        // which state it is in.
        if (janela->Command2->text() == "<<<< Menos") janela->Command2->click();
        janela->Command2->click();
    }

    test::TestStore store;
    test::RecordingRunner runner;
    EtiquetasRegistradas etiquetas;
    QList<VisualizadorDeNota::Chaves> aberturas;
    std::unique_ptr<Form_Produtos> janela;
};

TEST_F(PainelSimplificadoTest, BotaoAbreEFechaOPainel) {
    Form_Produtos& w = *janela;
    mostrar(QString(), "UN");
    w.Command2->click();
    EXPECT_TRUE(w.Frame_mais->isHidden()) << "no code, no panel";
    // Five arrows here but four after a close, so the caption also tells a refused click from a
    // panel that was opened and closed again.
    EXPECT_EQ(w.Command2->text(), "Mais >>>>>");

    mostrar(kTres, "UN");
    w.Command2->click();
    EXPECT_FALSE(w.Frame_mais->isHidden());
    EXPECT_EQ(w.Command2->text(), "<<<< Menos");
    // The open panel takes 4260 twips: 13470 wide against 9210 once closed.
    EXPECT_EQ(w.larguraTwips(), 13470);

    w.Command2->click();
    EXPECT_TRUE(w.Frame_mais->isHidden());
    EXPECT_EQ(w.Command2->text(), "Mais >>>>");
    EXPECT_EQ(w.larguraTwips(), 9210);
}

TEST_F(PainelSimplificadoTest, ComprasDoProdutoMaisRecentesPrimeiro) {
    Form_Produtos& w = *janela;
    mostrar(kMuitas, "UN");
    abrirPainel();
    // The purchases fall on 1 to 21 January and the panel keeps the 20 newest, so row 1 is the
    // 21st, row 20 is the 2nd, and the 1st is dropped.
    ASSERT_EQ(w.grid1->maxRows(), 20);
    EXPECT_EQ(w.grid1->text(1, 1), "21/01/2026");
    EXPECT_EQ(w.grid1->text(20, 1), "02/01/2026");

    // A product with three purchases after one with twenty: three rows, nothing left over.
    mostrar(kTres, "UN");
    abrirPainel();
    // Two purchases share 2 March, so the time decides: 15:30 comes above 07:00. The last three
    // columns are bought, resulting stock and invoice; null and empty invoices both show as blank.
    EXPECT_EQ(linhasDaGrade(*w.grid1),
              QStringList({"02/03/2026|ATACADO D'OESTE|8.12|3.25|2.00|5.25|",
                           "02/03/2026|AJUSTE|8.12|3.75|-0.50|3.25|",
                           "10/02/2026|ATACADO DOIS|8.12|2.50|1.25|3.75|377"}));

    mostrar(kTres, "KG");
    abrirPainel();
    // The same rows with the unit KG show quantities with three decimals, so 5.25 becomes 5.250.
    EXPECT_EQ(colunaDaGrade(*w.grid1, 5), QStringList({"2.000", "-0.500", "1.250"}));
    EXPECT_EQ(colunaDaGrade(*w.grid1, 6), QStringList({"5.250", "3.250", "3.750"}));
}

TEST_F(PainelSimplificadoTest, PrecosDeVendaEVendidosPorDia) {
    Form_Produtos& w = *janela;
    mostrar(kTres, "UN");
    abrirPainel();
    // On 2 March the 16:00 price stands above the 08:00 one, so the time orders prices within a
    // day too.
    EXPECT_EQ(linhasDaGrade(*w.grid2),
              QStringList({"02/03/2026|10.50", "02/03/2026|10.00", "10/02/2026|9.50"}));
    // The total takes the first row and the days follow, newest first; only the total's quantity
    // is expected in yellow.
    EXPECT_EQ(linhasDaGrade(*w.GRID_VENDIDOS),
              QStringList({"TOTAL:|10", "08/03/2026|2", "01/03/2026|5", "27/02/2026|3"}));
    EXPECT_EQ(w.GRID_VENDIDOS->backColor(1, 2), QColor(255, 255, 0));
    EXPECT_NE(w.GRID_VENDIDOS->backColor(2, 2), QColor(255, 255, 0));

    // A product with no history shows empty grids and a zero total.
    mostrar(kMuitas, "UN");
    abrirPainel();
    EXPECT_EQ(w.grid2->maxRows(), 0);
    EXPECT_EQ(linhasDaGrade(*w.GRID_VENDIDOS), QStringList({"TOTAL:|0"}));
}

// A code no product holds has sold nothing: neither a deleted product's code, proposed again as
// free (its daily sales stay behind it in the sales table), nor a code never registered that
// stray rows name. The panel shows empty histories and a zero total.
TEST_F(PainelSimplificadoTest, UmCodigoSemProdutoNaoMostraVendasDeOutro) {
    Form_Produtos& w = *janela;
    const QString nunca = QStringLiteral("000000000009");
    db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, '2026-03-01', 7)",
              {nunca});
    compra(nunca, QDate(2026, 3, 1), "10:00:00", "ATACADO UM", 1, 10, QVariant());
    const ResultadoFicha excluido = excluirProduto(app(), kTres);
    ASSERT_TRUE(excluido) << excluido.mensagem.toStdString();
    // Checks the premise: if the deletion had also removed the daily sales, the zero total below
    // would prove nothing.
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM DESEMPENHO WHERE COD_PRODUTO = ?", {kTres}).toInt(),
              0);
    for (const QString& codigo : {kTres, nunca}) {
        SCOPED_TRACE(codigo.toStdString());
        mostrar(codigo, "UN");
        abrirPainel();
        // The purchase inserted for nunca names this code, so an empty grid shows that the rows
        // alone are not enough; a product must hold the code.
        EXPECT_EQ(w.grid1->maxRows(), 0);
        EXPECT_EQ(w.grid2->maxRows(), 0);
        EXPECT_EQ(linhasDaGrade(*w.GRID_VENDIDOS), QStringList({"TOTAL:|0"}));
    }
}

TEST_F(PainelSimplificadoTest, LucroNaVendaOuNaPromocao) {
    Form_Produtos& w = *janela;
    // linha reads cost|price in force|profit, with profit as a percentage of the price. 8 and 10
    // give (10 - 8) / 10 = 20.00; an active promotion at 7 gives (7 - 8) / 7 = -14.29, marked red.
    // A zero price gives 0.00 instead of a division by zero.
    struct Caso {
        const char *custo, *preco, *promocao;
        bool ativa;
        const char* linha;
        bool vermelho;
    } casos[] = {{"8", "10", "7", false, "8.00|10.00|20.00", false},
                 {"8", "10", "7", true, "8.00|7.00|-14.29", true},
                 {"8", "0", "0", false, "8.00|0.00|0.00", false}};
    for (const Caso& c : casos) {
        mostrar(kTres, "UN", c.custo, c.preco, c.promocao, c.ativa);
        abrirPainel();
        EXPECT_EQ(linhasDaGrade(*w.grid3), QStringList({QString::fromLatin1(c.linha)}));
        EXPECT_EQ(w.grid3->backColor(1, 3) == QColor(255, 0, 0), c.vermelho) << c.linha;
        // On the red background the text takes the palette's base colour; otherwise it stays
        // black.
        EXPECT_EQ(w.grid3->foreColor(1, 3),
                  c.vermelho ? w.palette().color(QPalette::Base) : QColor(Qt::black));
    }
}

TEST_F(PainelSimplificadoTest, DuploCliqueNaCompraAbreANota) {
    Form_Produtos& w = *janela;
    mostrar(kTres, "UN");
    abrirPainel();
    // Set to a known value so that the check after the two ignored clicks can tell that nothing
    // touched it.
    app().state.modo_abertura = 0;

    // Rows without an invoice number (null or empty) open nothing and leave the panel open.
    for (int linha : {1, 2})
        emit w.grid1->cellDoubleClicked(linha, 1);
    EXPECT_TRUE(aberturas.isEmpty());
    EXPECT_EQ(app().state.modo_abertura, 0);
    EXPECT_FALSE(w.Frame_mais->isHidden());

    // Row 3 is the purchase with invoice 377, and the click lands on column 2 instead of 1.
    emit w.grid1->cellDoubleClicked(3, 2);
    ASSERT_EQ(aberturas.size(), 1);
    EXPECT_EQ(aberturas.first(),
              (VisualizadorDeNota::Chaves{"ATACADO DOIS", "377", "", "12345678000199", 1}));
    EXPECT_EQ(app().state.modo_abertura, 2);
    EXPECT_TRUE(w.Frame_mais->isHidden());
    EXPECT_EQ(w.Command2->text(), "Mais >>>>");
    EXPECT_EQ(w.larguraTwips(), 9210);
}

// A product found in the look-up grid shows its taxes and every special price it has, marks
// shown as 0; the label request reads the grid back with the marks the operator ticked.
TEST_F(PainelSimplificadoTest, ProdutoCarregadoMostraImpostosEPrecosEspeciais) {
    // Entry 64 counted from one. It is set before the window is rebuilt below, since the window
    // already built by SetUp loaded without it.
    app().state.itens_configuracao[64 - 1] = QStringLiteral("3");
    db().exec("UPDATE PRODUTOS SET GENERO = '60', CFOP = '5405', NCM = '19053100', "
              "CEST = '1706200', ORIGEM = '1', CST_PIS = '1', CST_COFINS = '1', CST_IPI = '99' "
              "WHERE COD_PRODUTO = ?",
              {kTres});
    // SEQUENCIA follows the number in the name, which text order would not: sorted as text, row 12
    // would be CX 9 and not CX 12.
    for (int i = 1; i <= 12; ++i)
        db().exec("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, QUANTIDADES, "
                  "SEQUENCIA) VALUES (?, ?, ?, ?, ?)",
                  {kTres, QStringLiteral("CX %1").arg(i), Money::fromCents(100 * i).toDb(), i, i});
    // The lists are filled for the regime when the window loads.
    janela = std::make_unique<Form_Produtos>(app(), runner, etiquetas);
    // Taken only after the replacement, because the assignment destroys the form that SetUp built
    // and an earlier reference would dangle.
    Form_Produtos& w = *janela;
    w.grid_pesquisa->setMaxRows(1);
    w.grid_pesquisa->setText(1, 1, kTres);
    emit w.grid_pesquisa->cellDoubleClicked(1, 1);
    ASSERT_EQ(w.Text1[0]->text(), kTres);

    EXPECT_EQ(w.Combo2->currentText(),
              "060-ICMS cobrado anteriormente por substituição tributária");
    EXPECT_EQ(w.Text1[18]->text(), "60");
    EXPECT_EQ(w.Text1[17]->text(), "5405");
    EXPECT_EQ(w.Text1[15]->text(), "19053100");
    EXPECT_EQ(w.Text1[16]->text(), "1706200");
    EXPECT_EQ(w.Text1[23]->text(), "99");
    EXPECT_EQ(w.Combo4->currentText(), "1-Estrangeira Importação direta");

    ASSERT_EQ(w.GRID_PRECOS_ESPECIAIS->maxRows(), 12);
    EXPECT_EQ(w.GRID_PRECOS_ESPECIAIS->text(12, 1), "CX 12");
    EXPECT_EQ(colunaDaGrade(*w.GRID_PRECOS_ESPECIAIS, 4), QStringList(12, "0"));
    EXPECT_EQ(w.GRID_PRECOS_ESPECIAIS->activeRow(), 1);
    EXPECT_EQ(w.GRID_PRECOS_ESPECIAIS->activeCol(), 1);

    // The panel leaves the special prices as they are on screen.
    w.GRID_PRECOS_ESPECIAIS->setText(1, 1, "FARDO");
    w.GRID_PRECOS_ESPECIAIS->setChecked(2, 4, true);
    w.Command2->click();
    // FARDO was typed on screen and never saved, so reloading the prices when the panel opens
    // would have brought back CX 1.
    EXPECT_EQ(w.GRID_PRECOS_ESPECIAIS->text(1, 1), "FARDO");

    w.Command1[5]->click();
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    // Refers into the last recorded request, so no further request may be made while lidos is in
    // use.
    const std::vector<PrecoEspecialTela>& lidos = etiquetas.pedidos.back().tela.precosEspeciais;
    ASSERT_EQ(lidos.size(), 12u);
    EXPECT_EQ(lidos.at(0).vendidoComo, "FARDO");
    EXPECT_EQ(lidos.at(11).vendidoComo, "CX 12");
    // Grid rows count from 1 and the vector from 0, so the mark ticked on row 2 is found at index
    // 1.
    for (std::size_t i = 0; i < lidos.size(); ++i)
        EXPECT_EQ(lidos.at(i).marca, i == 1 ? "1" : "0") << i;
}

} // namespace
