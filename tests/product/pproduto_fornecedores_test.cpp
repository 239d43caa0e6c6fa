/*
 * Checks the supplier tab of the product record and the queries behind it against a demo store
 * filled anew for each test. SetUp rewrites three catalogue products, empties the purchase,
 * supplier-link and invoice tables and inserts known rows, so the expected texts can be written
 * out in full. The first tests call the query functions directly, the later ones click through the
 * window and compare what its grids show. Opening an invoice shows the widget registered as
 * LSNFENTR, which copies the run state into aberturas for the test to compare. A product has to be
 * loaded on the first tab before Diversos is entered, and entrarCom keeps that order.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "product/historico_fornecedores.h"
#include "product/pproduto_fixture.h"
#include "startup/app.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::Produto;

namespace {

// The invoice viewer's stand-in: records the keys it was shown with, empties the CNPJ as the
// viewer does at the end of its activation, and closes at once.
class VisualizadorGravado : public QWidget {
public:
    // The run state at the moment of showing. The defaulted comparison covers all five fields, so
    // one EXPECT_EQ settles a whole hand-over.
    struct Chaves {
        QString nome, numero, serie, cnpj;
        int modo_abertura = 0;
        bool operator==(const Chaves&) const = default;
    };
    // Holds a reference to the fixture's list, not a copy, so the widget must be gone before the
    // fixture's members are.
    VisualizadorGravado(App& app, QList<Chaves>& aberturas) : app_(app), aberturas_(aberturas) {}

protected:
    void showEvent(QShowEvent*) override {
        RunState& s = app_.state;
        aberturas_ << Chaves{s.nome_fornecedor_nota, s.numero_nota, s.serie_nota,
                             s.cnpj_fornecedor_nota, s.modo_abertura};
        // Cleared after the copy above: the list keeps what the caller handed over, while the
        // state is left empty for whoever reads it next.
        s.cnpj_fornecedor_nota.clear();
        // Hiding waits for the next turn of the event loop, because the widget is still in the
        // middle of being shown while this handler runs.
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    App& app_;
    QList<Chaves>& aberturas_;
};

// Sits in the same namespace as the class, so gtest finds it by argument lookup and prints
// readable keys when a comparison fails.
std::ostream& operator<<(std::ostream& o, const VisualizadorGravado::Chaves& c) {
    return o << c.nome.toStdString() << "|" << c.numero.toStdString() << "|"
             << c.serie.toStdString() << "|" << c.cnpj.toStdString() << "|" << c.modo_abertura;
}

// Amounts are written as text, so a price such as 2.455 reaches Money as its decimal digits and
// not through a binary double.
Money reais(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

// The record's page "Êste produto" over a demo store: three products with purchase rows and
// supplier links of their own, suppliers with an apostrophe, a shared name and no links.
class PprodutoFornecedoresTest : public test::PprodutoFixture {
protected:
    // The base set-up runs first because it opens the store; the updates and inserts below need
    // its database.
    void SetUp() override {
        PprodutoFixture::SetUp();
        app().windows().add(QStringLiteral("LSNFENTR"),
                            [this] { return new VisualizadorGravado(app(), aberturas); });
        a = produto(5);
        b = produto(6);
        c = produto(7);
        // In code order the products are a, b, c; by description without regard to case they are
        // b, c, a. A plain byte order would put the lower-case name last, so the expected lists
        // tell the two apart.
        a.descricao = QStringLiteral("ZZ ARROZ TESTE");
        b.descricao = QStringLiteral("aa feijao teste");
        c.descricao = QStringLiteral("MM OLEO TESTE");
        // Product a has both prices and a markup of (3.99 - 2.50) / 2.50 = 59.6 %. Product b has
        // no cost and c no sale price, the two cases that must give a markup of 0.
        struct Dados {
            const Produto& p;
            const char* custo;
            const char* venda;
            double estoque;
        } dados[] = {{a, "2.50", "3.99", 10}, {b, "0", "5.00", 4}, {c, "1.00", "0", 7}};
        // The last invoice is blanked too, so a loaded product has none until a test writes one.
        for (const Dados& d : dados)
            db().exec("UPDATE PRODUTOS SET DESCRICAO = ?, UNIDADE = 'UN', PRECOCOMPRA = ?, "
                      "PRECOVENDA = ?, ESTOQUEATUAL = ?, ABC_AGORA = 'B', "
                      "DATA_ABC_AGORA = '2026-03-01', ULTIMANOTA = '', ULTIMASERIE = '' "
                      "WHERE COD_PRODUTO = ?",
                      {d.p.descricao, reais(d.custo).toDb(), reais(d.venda).toDb(), d.estoque,
                       d.p.codigo});
        db().exec("DELETE FROM MEDIACUSTO");
        db().exec("DELETE FROM DFORNEC");
        db().exec("DELETE FROM NFISCAL");

        fornecedor(101, "DISTRIBUIDORA D'OESTE", "(11) 5555-0101", "ANA");
        fornecedor(102, "ATACADO BETA", "(11) 5555-0102", "BRUNO");
        fornecedor(103, "ATACADO BETA", "(11) 9999-0103", "OUTRO");
        fornecedor(104, "SEM VINCULOS", "(11) 5555-0104", "CIDA");

        // The code of the second row is stored without its leading zeros.
        compra(a.codigo, "2026-03-08", "10:00:00", "ATACADO BETA", 12, "2.50", "4512");
        compra(semZeros(a.codigo), "2026-03-08", "08:00:00", "distribuidora d'oeste", 6, "2.455",
               "377");
        // An empty QVariant is stored as NULL by compra. This row has a NULL invoice number; the
        // next one has a NULL quantity and an empty text as its number, so both forms of a missing
        // invoice are present.
        compra(a.codigo, "2026-03-05", "09:00:00", "AJUSTE DE ESTOQUE", -2, "2.50", {});
        compra(a.codigo, "2026-02-20", "14:30:00", "ATACADO BETA", {}, "2.40", "");
        compra(b.codigo, "2026-03-01", "11:00:00", "ATACADO BETA", 3, "4.00", "4400");

        // Supplier 102 gets four links over three products, two of them to a with different days
        // and costs; 101 gets a single link. The expected lists therefore have four rows and one.
        vinculo(102, a.codigo, "2.30", "2026-01-10");
        vinculo(102, a.codigo, "2.50", "2026-03-08");
        vinculo(102, b.codigo, "0", "2026-02-01");
        vinculo(102, c.codigo, "1.00", "2026-02-15");
        vinculo(101, c.codigo, "0.95", "2026-03-02");

        // Number 4512 is filed under another name than the purchase row's ATACADO BETA. A search
        // by number alone would find this CNPJ, so the row shows whether the name is compared as
        // well.
        nota("OUTRO FORNECEDOR", "4512", "11.111.111/0001-11");
        nota("DISTRIBUIDORA D'OESTE", "377", "98.765.432/0001-10");
    }

    // The viewer refers to aberturas, so it is unloaded before the base runs the pending deferred
    // deletions, all while this object's members still exist.
    void TearDown() override {
        app().windows().unload(QStringLiteral("LSNFENTR"));
        PprodutoFixture::TearDown();
    }

    // Works on its own copy: 00123 becomes 123, and a code made up of zeros alone becomes empty.
    static QString semZeros(QString codigo) {
        while (codigo.startsWith('0'))
            codigo.remove(0, 1);
        return codigo;
    }
    // The two name columns differ by the suffix LTDA. Purchase rows carry the name without it, so
    // contacts can be found through FANTASIA but not by an exact match on RAZAOSOC.
    void fornecedor(int codigo, const QString& fantasia, const QString& telefone,
                    const QString& contato) {
        db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, telefone, contato) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {codigo, fantasia + " LTDA", fantasia, telefone, contato});
    }
    // The quantity goes into both qt_COMPRADA and qt_atual, while QUANTIDADE stays 0; a reader of
    // the wrong column would show 0. Missing values are bound as typed null variants, which the
    // database stores as NULL.
    void compra(const QString& codigo, const QString& data, const QString& agora,
                const QString& fornecedor, const QVariant& quantidade, const char* preco,
                const QVariant& nota) {
        db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
                  "QUANTIDADE, qt_COMPRADA, qt_atual, NOTAFISCAL) VALUES (?, ?, ?, ?, ?, 0, ?, "
                  "?, ?)",
                  {codigo, data, agora, fornecedor, reais(preco).toDb(),
                   quantidade.isValid() ? quantidade : QVariant(QMetaType(QMetaType::Double)),
                   quantidade.isValid() ? quantidade : QVariant(QMetaType(QMetaType::Double)),
                   nota.isValid() ? nota : QVariant(QMetaType(QMetaType::QString))});
    }
    void vinculo(int fornecedor, const QString& produto, const char* custo, const QString& data) {
        db().exec("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) VALUES (?, ?, ?, ?)",
                  {fornecedor, produto, reais(custo).toDb(), data});
    }
    // Each row gets series 1 and product a, so number and name are what tells the invoices apart.
    void nota(const QString& razao, const QString& numero, const QString& cnpj) {
        db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, CODPRODUTO) "
                  "VALUES (?, ?, ?, '1', ?)",
                  {cnpj, razao, numero, a.codigo});
    }

    // The record open with the product on screen and the tab "Diversos" entered.
    void entrarCom(const Produto& p) {
        // The window is opened just when it is not on screen, so a second call within a test loads
        // another product into the same record.
        if (!janela() || !janela()->isVisible()) abrir();
        // Returning to the first tab also makes the later switch to index 6 a real change.
        // QTabWidget sends no signal when the index stays the same, and the tab would not be
        // entered again.
        abas()->setCurrentIndex(0);
        carregar(p);
        abas()->setCurrentIndex(6);
    }
    // The code typed once the record is active again, as the desktop makes it after the
    // progress window or the viewer it showed.
    void carregar(const Produto& p) {
        janela()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela()));
        digitarCodigo(p.codigo);
        // The field must hold exactly this code, not the new one appended to the former, before a
        // test looks at the product's data.
        ASSERT_EQ(campo(0)->text(), p.codigo);
    }
    QTabWidget* abas() { return filho<QTabWidget>(QStringLiteral("SSTab1")); }
    QTabWidget* paginas() { return filho<QTabWidget>(QStringLiteral("SSTab3")); }
    Grid* fornecedores() { return grade(QStringLiteral("grid_fornecedores")); }
    Grid* produtosGrade() { return grade(QStringLiteral("GRID_PRODUTO_DO_FORNECEDOR")); }
    QComboBox* combo() { return filho<QComboBox>(QStringLiteral("Combo_fornecedor")); }

    static QStringList linhas(Grid* g) { return test::linhasDaGrade(*g); }
    // Rows and columns count from 1, as in Grid::text, while the model counts from 0: (2, 3)
    // becomes index (1, 2).
    static void clicar(Grid* g, int linha, int coluna) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(linha - 1, coluna - 1)).center());
    }
    // The view takes a double click after the press that starts it.
    static void clicarDuas(Grid* g, int linha, int coluna) {
        clicar(g, linha, coluna);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                           g->visualRect(g->model()->index(linha - 1, coluna - 1)).center());
    }
    // Clicks five pixels inside the left edge of the title. The column counts from 1 here too, so
    // 5 means header section 4.
    static void clicarTitulo(Grid* g, int coluna) {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna - 1) + 5, h->height() / 2));
    }
    // What the tab must leave alone: the product rows and the tables around them.
    QStringList dadosGuardados() {
        // Product rows are compared value by value, the other tables by their number of rows.
        QStringList l;
        QSqlQuery q = db().query("SELECT COD_PRODUTO, METODO, ETIQUETAS, IMPRESSO, PRECOCOMPRA, "
                                 "PRECOVENDA, ESTOQUEATUAL FROM PRODUTOS ORDER BY COD_PRODUTO");
        while (q.next()) {
            QStringList campos;
            // The bound of 7 has to follow the number of columns in the SELECT above.
            for (int i = 0; i < 7; ++i)
                campos << q.value(i).toString();
            l << campos.join('|');
        }
        for (const char* t :
             {"MEDIACUSTO", "MEDIAVENDA", "TODOSOSPRECOS", "DFORNEC", "NFISCAL", "FORNECEDORES"})
            l << QString::number(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)));
        return l;
    }

    Produto a, b, c;
    // Grows by one entry for each showing of the viewer; tests clear it before a step to count
    // that step's openings alone.
    QList<VisualizadorGravado::Chaves> aberturas;
};

TEST_F(PprodutoFornecedoresTest, HistoryListsThePurchasesNewestFirstWithContactsAndAverage) {
    const HistoricoFornecedores h = historicoFornecedores(db(), a.codigo);
    // Stops the test on another count, because the loop below uses the same index for the four
    // expected rows.
    ASSERT_EQ(h.compras.size(), 4u);
    // The quantity is optional so that a row without one differs from a row with 0; in the first
    // case the total has to be absent as well.
    struct Esperada {
        QDate data;
        const char* fornecedor;
        const char* telefone;
        const char* contato;
        std::optional<double> comprei;
        const char* preco;
        std::optional<Money> total;
    } esperadas[] = {
        // The name of the lowest code where two suppliers share it.
        {{2026, 3, 8}, "ATACADO BETA", "(11) 5555-0102", "BRUNO", 12, "2.50", reais("30")},
        // Stored without leading zeros, in another letter case, with an apostrophe.
        {{2026, 3, 8},
         "distribuidora d'oeste",
         "(11) 5555-0101",
         "ANA",
         6,
         "2.455",
         reais("14.73")},
        // A reason that is no supplier: no telephone or contact.
        {{2026, 3, 5}, "AJUSTE DE ESTOQUE", "", "", -2, "2.50", reais("-5")},
        // A cost change without quantity has no total.
        {{2026, 2, 20},
         "ATACADO BETA",
         "(11) 5555-0102",
         "BRUNO",
         std::nullopt,
         "2.40",
         std::nullopt},
    };
    for (std::size_t i = 0; i < h.compras.size(); ++i) {
        // Within this loop c is the purchase row and hides the fixture's product of the same name.
        const CompraDoProduto& c = h.compras[i];
        const Esperada& e = esperadas[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.data, e.data);
        EXPECT_EQ(c.fornecedor, e.fornecedor);
        EXPECT_EQ(c.telefone, e.telefone);
        EXPECT_EQ(c.contato, e.contato);
        EXPECT_EQ(c.comprei, e.comprei);
        EXPECT_EQ(c.preco, reais(e.preco));
        EXPECT_EQ(c.total(), e.total);
    }
    // (12 + 6 - 2 + 0) / 4 rows.
    ASSERT_TRUE(h.media);
    // The row without quantity adds nothing but still counts as a row; leaving it out would give
    // 16 / 3, about 5.33.
    EXPECT_DOUBLE_EQ(*h.media, 4.0);

    // The other forms of the code find the same rows; a product without purchases has none.
    EXPECT_EQ(historicoFornecedores(db(), semZeros(a.codigo)).compras.size(), 4u);
    const HistoricoFornecedores vazio = historicoFornecedores(db(), c.codigo);
    EXPECT_TRUE(vazio.compras.empty());
    // No average at all, which is not the same as an average of 0: the window shows an empty label
    // for it.
    EXPECT_FALSE(vazio.media);
    EXPECT_TRUE(historicoFornecedores(db(), QString()).compras.empty());
}

TEST_F(PprodutoFornecedoresTest, StockPositionCountsOnlyAStockAboveZero) {
    // Totals keep their decimals: 2.345 * 2.5 = 5.8625 and 3.99 * 2.5 = 9.975, leaving a profit of
    // 4.1125. A sale price below cost gives a negative profit, as in 6 - 8 = -2.
    struct Caso {
        const char* custo;
        const char* venda;
        double estoque;
        const char* total_custo;
        const char* total_venda;
        const char* lucro;
    } casos[] = {
        {"2.50", "3.99", 10, "25", "39.9", "14.9"},
        {"2.345", "3.99", 2.5, "5.8625", "9.975", "4.1125"},
        {"2.50", "3.99", 0, "0", "0", "0"},
        {"2.50", "3.99", -3, "0", "0", "0"},
        {"4.00", "3.00", 2, "8", "6", "-2"},
    };
    for (const Caso& c : casos) {
        const PosicaoEstoque p = posicaoEstoque(reais(c.custo), reais(c.venda), c.estoque);
        EXPECT_EQ(p.total_custo, reais(c.total_custo)) << c.estoque;
        EXPECT_EQ(p.total_venda, reais(c.total_venda)) << c.estoque;
        EXPECT_EQ(p.lucro(), reais(c.lucro)) << c.estoque;
    }
}

TEST_F(PprodutoFornecedoresTest, SupplierProductsListEachLinkInDescriptionOrder) {
    // Today's prices are taken in cents, as shown.
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = ? WHERE COD_PRODUTO = ?",
              {reais("2.5049").toDb(), a.codigo});
    // The name is found in spite of its lower case and the blanks around it. Two suppliers bear
    // it, but just 102 has links, so the four rows are its own.
    const std::vector<ProdutoDoFornecedor> l = produtosDoFornecedor(db(), "  atacado beta ");
    // Four decimals are printed so that a cost not cut to cents would show as 2.5049. It would
    // also move the markup from 59.600 to about 59.29.
    QStringList vistos;
    for (const ProdutoDoFornecedor& p : l)
        vistos << QStringList{p.celula(),
                              p.descricao,
                              p.data_compra.toString(Qt::ISODate),
                              QString::number(p.estoque),
                              p.custo_no_dia.toString(4),
                              p.custo_hoje.toString(4),
                              p.venda_hoje.toString(4),
                              QString::number(p.markupHoje(), 'f', 3)}
                      .join('|');
    EXPECT_EQ(
        vistos,
        (QStringList{// Without cost or without sale price the markup is 0.
                     b.celula() + "|aa feijao teste|2026-02-01|4|0.0000|0.0000|5.0000|0.000",
                     c.celula() + "|MM OLEO TESTE|2026-02-15|7|1.0000|1.0000|0.0000|0.000",
                     // Bought twice from the supplier: each link with its own day and cost.
                     a.celula() + "|ZZ ARROZ TESTE|2026-01-10|10|2.3000|2.5000|3.9900|59.600",
                     a.celula() + "|ZZ ARROZ TESTE|2026-03-08|10|2.5000|2.5000|3.9900|59.600"}));

    const std::vector<ProdutoDoFornecedor> apostrofo =
        produtosDoFornecedor(db(), "DISTRIBUIDORA D'OESTE");
    // The size is asserted before element 0 is read.
    ASSERT_EQ(apostrofo.size(), 1u);
    EXPECT_EQ(apostrofo[0].codigo, c.codigo);
    EXPECT_TRUE(produtosDoFornecedor(db(), "SEM VINCULOS").empty());
    // A name has to match in full: ATACADO is merely the start of ATACADO BETA. In the next check
    // a name of blanks alone lists nothing.
    EXPECT_TRUE(produtosDoFornecedor(db(), "ATACADO").empty());
    EXPECT_TRUE(produtosDoFornecedor(db(), " ").empty());
}

TEST_F(PprodutoFornecedoresTest, MarkupOnTodaysCost) {
    // The markup is (sale - cost) / cost * 100: 2.00 to 3.00 gives 50, and 3.00 to 2.00 gives
    // -33.3. A cost of 0 would divide by zero and a sale price of 0 would give -100; both must
    // give 0 instead.
    struct Caso {
        const char* custo;
        const char* venda;
        double markup;
    } casos[] = {
        {"2.00", "3.00", 50}, {"3.00", "2.00", -100.0 / 3}, {"0", "3.00", 0}, {"2.00", "0", 0},
        {"0", "0", 0},
    };
    for (const Caso& c : casos) {
        ProdutoDoFornecedor p;
        p.custo_hoje = reais(c.custo);
        p.venda_hoje = reais(c.venda);
        EXPECT_DOUBLE_EQ(p.markupHoje(), c.markup) << c.custo << " " << c.venda;
    }
}

TEST_F(PprodutoFornecedoresTest, InvoiceCnpjFoundByNumberAndNameInAnyCase) {
    // Number and name must fit the same row. Numbers are compared as text, so 0377 does not find
    // 377, and nullopt means that no row was found.
    struct Caso {
        const char* nome;
        const char* numero;
        std::optional<QString> cnpj;
    } casos[] = {
        {"distribuidora d'oeste", "377", QStringLiteral("98.765.432/0001-10")},
        {"DISTRIBUIDORA D'OESTE", "377", QStringLiteral("98.765.432/0001-10")},
        {"ATACADO BETA", "4512", std::nullopt},
        {"OUTRO FORNECEDOR", "4512", QStringLiteral("11.111.111/0001-11")},
        {"DISTRIBUIDORA D'OESTE", "0377", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cnpjDaNota(db(), c.nome, c.numero), c.cnpj) << c.nome << " " << c.numero;
}

TEST_F(PprodutoFornecedoresTest, StatementsReadThroughTheirIndexes) {
    // The builder returns the SQL and fills this list with the values to bind, so it has to run
    // before casos copies the list.
    QVariantList doFornecedor;
    const QString sqlProdutos =
        consultaProdutosDoFornecedor(QStringLiteral("ATACADO BETA"), doFornecedor);
    QVariantList daNota;
    const QString sqlCnpj =
        consultaCnpjDaNota(QStringLiteral("377"), QStringLiteral("DISTRIBUIDORA D'OESTE"), daNota);
    // The values must fit each statement's placeholders: the purchases take the code with and
    // without leading zeros, and consultaContatos(2) takes two names.
    struct Caso {
        QString sql;
        QVariantList params;
        QStringList indices;
    } casos[] = {
        {consultaComprasDoProduto(), {a.codigo, semZeros(a.codigo)}, {"MEDIACUSTO_CODIGO"}},
        {consultaContatos(2), {"ATACADO BETA", "DISTRIBUIDORA D'OESTE"}, {"FORNECEDORES_FANTASIA"}},
        {sqlProdutos,
         doFornecedor,
         {"FORNECEDORES_FANTASIA", "DFORNEC_FORNECEDOR", "PRODUTOS_CODIGO"}},
        {sqlCnpj, daNota, {"NFISCAL_NOTA"}},
    };
    for (const Caso& c : casos) {
        // Finding the wanted indexes is not enough, since a plan can use them and still read
        // another table row by row; varreduras must be empty too.
        const PlanoConsulta p = db().plano(c.sql, c.params);
        for (const QString& indice : c.indices)
            EXPECT_TRUE(p.indices.contains(indice)) << indice.toStdString() << "\n"
                                                    << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << c.sql.toStdString() << "\n" << p.texto.toStdString();
    }
}

TEST_F(PprodutoFornecedoresTest, EnteringDiversosShowsTheProductItsPurchasesAndItsMoney) {
    // Taken before the window opens and compared at the end, after two products were loaded and
    // one list was printed, so a changed product value or row count shows up.
    const QStringList antes = dadosGuardados();
    entrarCom(a);
    EXPECT_TRUE(fornecedores()->isVisible());
    // These two fields show ABC_AGORA and DATA_ABC_AGORA as SetUp wrote them, the date with its
    // day first.
    EXPECT_EQ(campo(29)->text(), "B");
    EXPECT_EQ(campo(30)->text(), "01/03/2026");
    EXPECT_EQ(linhas(grade(QStringLiteral("Grid_produto"))),
              QStringList{a.celula() + "|ZZ ARROZ TESTE"});
    const QString markup = filho<QLabel>(QStringLiteral("Label8"))->text();
    EXPECT_EQ(markup, "59.600 %");
    // With 10 in stock the money is 10 * 2.50 = 25.00 at cost and 10 * 3.99 = 39.90 at sale, a
    // difference of 14.90. The last cell repeats the text of Label8.
    EXPECT_EQ(linhas(grade(QStringLiteral("GRID_COPIA"))),
              QStringList{"2.50|3.99|10|25.00|39.90|14.90|" + markup});
    // The price cell is rounded to cents but the total is not worked out from it: 6 * 2.455 =
    // 14.73, where 6 * 2.46 would give 14.76.
    EXPECT_EQ(linhas(fornecedores()),
              (QStringList{"08/03/2026|ATACADO BETA|(11) 5555-0102|BRUNO|12|2.50|30.00",
                           "08/03/2026|distribuidora d'oeste|(11) 5555-0101|ANA|6|2.46|14.73",
                           "05/03/2026|AJUSTE DE ESTOQUE|||-2|2.50|-5.00",
                           "20/02/2026|ATACADO BETA|(11) 5555-0102|BRUNO||2.40|"}));
    EXPECT_EQ(filho<QLabel>(QStringLiteral("Label16"))->text(), "4.000");

    // Printed: every row under the date and the product.
    const QString pdf = store.programFolder() + "/fornecedores.pdf";
    // The printer's target is set before the click, because the file is expected as soon as the
    // click returns.
    store.dialogs().printer(pdf);
    botao(QStringLiteral("Command14"))->click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The heading carries the store's day, fixed at 10 March 2026 by the fixture, so the text does
    // not change with the machine's date.
    const QString texto = test::textoDoPdf(pdf);
    for (const QString& esperado :
         {QStringLiteral("LOJA TESTE"), QStringLiteral("10/03/2026 - Fornecedores de ZZ ARROZ"),
          QStringLiteral("distribuidora d'oeste"), QStringLiteral("AJUSTE DE ESTOQUE"),
          QStringLiteral("20/02/2026"), QStringLiteral("Telefone")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();

    // A product without purchases: an empty grid and no average.
    entrarCom(c);
    EXPECT_EQ(fornecedores()->maxRows(), 0);
    EXPECT_EQ(filho<QLabel>(QStringLiteral("Label16"))->text(), QString());
    EXPECT_EQ(linhas(grade(QStringLiteral("Grid_produto"))),
              QStringList{c.celula() + "|MM OLEO TESTE"});
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(dadosGuardados(), antes);
}

TEST_F(PprodutoFornecedoresTest, StockAtOrBelowZeroShowsNoMoneyInStock) {
    struct Caso {
        double estoque;
        const char* linha;
    } casos[] = {
        {10, "2.50|3.99|10|25.00|39.90|14.90|"},
        {0, "2.50|3.99|0|0.00|0.00|0.00|"},
        {-3, "2.50|3.99|-3|0.00|0.00|0.00|"},
    };
    for (const Caso& c : casos) {
        // The stock is written before entrarCom, which types the code again and so loads the new
        // value. The markup does not depend on stock and stays at 59.600 %.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?",
                  {c.estoque, a.codigo});
        entrarCom(a);
        EXPECT_EQ(linhas(grade(QStringLiteral("GRID_COPIA"))),
                  QStringList{QString::fromLatin1(c.linha) + "59.600 %"})
            << c.estoque;
    }
}

TEST_F(PprodutoFornecedoresTest, PickedSupplierListsItsProductsOnTheSecondPage) {
    entrarCom(a);
    Grid* g1 = grade(QStringLiteral("grid1"));
    const int comprasNaFicha = g1->maxRows();
    // With an empty grid the later comparison of row counts would prove little.
    ASSERT_GT(comprasNaFicha, 0);

    // Picked in another letter case: the list's entry is chosen all the same.
    clicar(fornecedores(), 2, 3);
    // The click fell on the telephone cell, yet the supplier of that row is the one chosen once
    // the second page is entered.
    paginas()->setCurrentIndex(1);
    EXPECT_EQ(combo()->currentText(), "DISTRIBUIDORA D'OESTE");
    EXPECT_EQ(linhas(produtosGrade()),
              QStringList{c.celula() + "|MM OLEO TESTE|02/03/2026|7|0.95|1.00|0.00|0.000"});
    // Still 0 because no title was clicked; the click further down makes it 5.
    EXPECT_EQ(app().state.coluna_ordenacao, 0);

    // The first page forgets the pick: the list is filled, its first entry chosen, and the
    // grid keeps what it showed.
    paginas()->setCurrentIndex(0);
    paginas()->setCurrentIndex(1);
    QStringList nomes;
    for (int i = 0; i < combo()->count(); ++i)
        nomes << combo()->itemText(i);
    // Compared with the query's own list and not with fixed names, because SetUp adds suppliers
    // without emptying their table.
    EXPECT_EQ(nomes, listaFornecedores(db()));
    EXPECT_EQ(combo()->currentIndex(), 0);
    EXPECT_EQ(produtosGrade()->maxRows(), 1);

    // "Pesquisar" lists the chosen supplier; one without products leaves the grid as it was.
    combo()->setCurrentIndex(combo()->findText("ATACADO BETA"));
    botao(QStringLiteral("Command15"))->click();
    const QStringList beta = linhas(produtosGrade());
    // One row for each link of supplier 102. The count is asserted because rows up to beta[3] are
    // read next.
    ASSERT_EQ(beta.size(), 4);
    EXPECT_EQ(beta[0], b.celula() + "|aa feijao teste|01/02/2026|4|0.00|0.00|5.00|0.000");
    EXPECT_EQ(beta[2], a.celula() + "|ZZ ARROZ TESTE|10/01/2026|10|2.30|2.50|3.99|59.600");
    EXPECT_EQ(beta[3], a.celula() + "|ZZ ARROZ TESTE|08/03/2026|10|2.50|2.50|3.99|59.600");
    combo()->setCurrentIndex(combo()->findText("SEM VINCULOS"));
    botao(QStringLiteral("Command15"))->click();
    EXPECT_EQ(linhas(produtosGrade()), beta);
    EXPECT_TRUE(combo()->hasFocus());
    // The record tab's purchase grid is left as the product's load filled it.
    EXPECT_EQ(g1->maxRows(), comprasNaFicha);
    EXPECT_EQ(g1->text(1, 2), "ATACADO BETA");

    // Sorted by a title click; the column is kept.
    clicarTitulo(produtosGrade(), 5);
    EXPECT_EQ(app().state.coluna_ordenacao, 5);
    // The costs on the day are 0.00, 1.00, 2.30 and 2.50, so the first and last rows show an
    // ascending order after one click.
    EXPECT_EQ(produtosGrade()->text(1, 5), "0.00");
    EXPECT_EQ(produtosGrade()->text(4, 5), "2.50");

    // A product with a single purchase row: that row can be picked too.
    paginas()->setCurrentIndex(0);
    entrarCom(b);
    ASSERT_EQ(fornecedores()->maxRows(), 1);
    clicar(fornecedores(), 1, 1);
    paginas()->setCurrentIndex(1);
    EXPECT_EQ(combo()->currentText(), "ATACADO BETA");
    // Picking a purchase row must lead to the same list as choosing the supplier in the combo and
    // pressing the button.
    EXPECT_EQ(linhas(produtosGrade()), beta);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoFornecedoresTest, TitleClickSortsThePurchases) {
    entrarCom(a);
    clicarTitulo(fornecedores(), 5);
    EXPECT_EQ(app().state.coluna_ordenacao, 5);
    QStringList comprei;
    for (int r = 1; r <= fornecedores()->maxRows(); ++r)
        comprei << fornecedores()->text(r, 5);
    // Quantities are sorted as numbers: as text, 12 would come before 6. The empty cell comes
    // first, even before -2.
    EXPECT_EQ(comprei, (QStringList{"", "-2", "6", "12"}));
    // The rows move whole.
    EXPECT_EQ(fornecedores()->text(2, 2), "AJUSTE DE ESTOQUE");
    EXPECT_EQ(fornecedores()->text(2, 7), "-5.00");
}

TEST_F(PprodutoFornecedoresTest, PurchaseRowDoubleClickOpensItsInvoice) {
    entrarCom(a);
    // The purchase grid with the invoice numbers is on the first tab, and entrarCom leaves the
    // record on Diversos.
    abas()->setCurrentIndex(0);
    Grid* g1 = grade(QStringLiteral("grid1"));
    // Rows with an empty invoice number are not listed here (configuration item 103).
    ASSERT_EQ(g1->text(1, 7), "4512");
    ASSERT_EQ(g1->text(2, 7), "377");
    ASSERT_EQ(g1->text(3, 2), "AJUSTE DE ESTOQUE");
    ASSERT_EQ(g1->text(3, 7), "");
    RunState& s = app().state;

    // A stock adjustment has no invoice.
    clicarDuas(g1, 3, 2);
    EXPECT_TRUE(aberturas.isEmpty());

    struct Caso {
        int linha;
        const char* cnpjAntes;
        VisualizadorGravado::Chaves chaves;
    } casos[] = {
        // No invoice row under this name: the CNPJ handed over stays as it was.
        {1, "00.000.000/0000-00", {"ATACADO BETA", "4512", "", "00.000.000/0000-00", 1}},
        {2, "", {"distribuidora d'oeste", "377", "", "98.765.432/0001-10", 1}},
    };
    for (const Caso& c : casos) {
        aberturas.clear();
        s.cnpj_fornecedor_nota = QString::fromLatin1(c.cnpjAntes);
        // The expected series is empty, so this 9 must be cleared before the viewer shows. The
        // invoice row's own series, 1, is not handed over either.
        s.serie_nota = QStringLiteral("9");
        clicarDuas(g1, c.linha, 2);
        // clicarDuas sends a single click before the double click, so exactly one entry also shows
        // that the single click opens nothing.
        ASSERT_EQ(aberturas.size(), 1) << c.linha;
        EXPECT_EQ(aberturas[0], c.chaves);
        // The mode is 1 while the viewer is being shown, as its keys record, and 2 by the time the
        // double click has returned.
        EXPECT_EQ(s.modo_abertura, 2);
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoFornecedoresTest, RemontNotaOpensTheLastInvoice) {
    RunState& s = app().state;
    // Without a last invoice nothing opens.
    entrarCom(a);
    abas()->setCurrentIndex(0);
    botao(QStringLiteral("Command2"))->click();
    EXPECT_TRUE(aberturas.isEmpty());

    // The series comes from the product's ULTIMASERIE here, unlike the double click on a purchase
    // row, which hands over an empty one.
    struct Caso {
        const char* nota;
        VisualizadorGravado::Chaves chaves;
    } casos[] = {
        // The supplier of the purchase row of that number; the CNPJ is not looked up.
        {"377", {"distribuidora d'oeste", "377", "2", "CNPJ ANTERIOR", 1}},
        // No purchase row of that number: the supplier handed over before stays.
        {"999", {"NOME ANTERIOR", "999", "2", "CNPJ ANTERIOR", 1}},
    };
    for (const Caso& c : casos) {
        db().exec("UPDATE PRODUTOS SET ULTIMANOTA = ?, ULTIMASERIE = '2' WHERE COD_PRODUTO = ?",
                  {QString::fromLatin1(c.nota), a.codigo});
        // Typing the code again makes the record read the last invoice just written; the check of
        // field 13 confirms it before the button is pressed.
        carregar(a);
        ASSERT_EQ(campo(13)->text(), c.nota);
        aberturas.clear();
        s.nome_fornecedor_nota = QStringLiteral("NOME ANTERIOR");
        // Invoice 377 does have a CNPJ in NFISCAL, so seeing this text in the recorded keys proves
        // that the button did not search for it.
        s.cnpj_fornecedor_nota = QStringLiteral("CNPJ ANTERIOR");
        // Starting from 0 makes sure that both the 1 in the keys and the final 2 were set by the
        // click and not left from the case before.
        s.modo_abertura = 0;
        botao(QStringLiteral("Command2"))->click();
        ASSERT_EQ(aberturas.size(), 1) << c.nota;
        EXPECT_EQ(aberturas[0], c.chaves);
        EXPECT_EQ(s.modo_abertura, 2);
    }
}

} // namespace
