/*
 * Checks the best-price listing of a quotation and the window that shows it, against a small store
 * filled through the fixture's helpers. Products, lines, answers, purchases and sales go into
 * their tables; melhorPreco reads them into lines, supplier columns and a list of products offered
 * above cost, and marcarAcimaDoCusto turns that list into METODO 3. Some tests call these
 * functions directly and compare the cells, while the window tests press buttons and look at grid
 * text, colours, dialogs and the PDF. Data must be stored before a listing is taken, because a
 * returned listing is a snapshot.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/cotacao.h"
#include "pricing/estcot3.h"
#include "pricing/janelas_precos.h"
#include "pricing/melhores_precos.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/outra_janela.h"
#include "support/outra_maquina.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace kv;

namespace {

const QString kNomeEstcot3 = QStringLiteral("estcot3");
// Strong yellow marks the cell of the best offer after a listing; light yellow paints the row a
// search has found.
const QColor kAmareloEstcot3(255, 255, 0);
const QColor kAmareloClaroEstcot3(255, 255, 192);

struct Oferta {
    const char* fornecedor;
    const char* preco;
};

// A store whose model in use is "Maio"; ABRIL is an older model.
class Estcot3Test : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A failed ASSERT in the base SetUp merely returns from that function, so the failure has
        // to be asked for before the store is used.
        if (HasFatalFailure()) return;
        gravarModelos(db(), {{QStringLiteral("ABRIL"), false}, {QStringLiteral("Maio"), true}});
        // The clock is fixed because the printed title carries today's date, expected as
        // 10/03/2026.
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {kNomeEstcot3};
    }

    // Turns a decimal text into the integer the money columns hold, and nullptr into a Null typed
    // as LongLong, so that a missing cost is stored as Null and not as 0.
    static QVariant dinheiro(const char* texto) {
        return texto ? Money::readNumber(QString::fromLatin1(texto)).toDb()
                     : QVariant(QMetaType(QMetaType::LongLong));
    }
    // A product; `custo` is ULTPRECOCUSTO (nullptr: Null).
    void produto(const char* codigo, const char* descricao, double estoque, double minimo,
                 const char* custo) {
        // The check digit is stored apart: COD_PRODUTO 789000000001 with DIGITO 5 is the product a
        // quotation line names as 7890000000015. METODO starts at 0, so a later 3 shows that the
        // marking ran.
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, "
                  "ESTOQUEMINIMO, ULTPRECOCUSTO, METODO) VALUES (?, '5', ?, ?, ?, ?, 0)",
                  {QString::fromLatin1(codigo), QString::fromUtf8(descricao), estoque, minimo,
                   dinheiro(custo)});
    }
    // Stores one line of a model with a fixed last price of 3.1. Without ultimaData the date is
    // Null, which the listing shows as an empty cell.
    void linha(const QString& modelo, int n, const QString& codigo, const char* descricao,
               const char* ultimaData = nullptr) {
        db().exec("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO, ULTIMOPRECO, "
                  "ULTIMADATA) VALUES (?, ?, ?, ?, ?, ?)",
                  {modelo, n, codigo, QString::fromUtf8(descricao), dinheiro("3.1"),
                   ultimaData ? QVariant(QString::fromLatin1(ultimaData))
                              : QVariant(QMetaType(QMetaType::QString))});
    }
    // Stores one supplier's answer. Its description is a fixed 'X', so a listing that took its
    // text from the answer and not from the line would fail the comparisons.
    void resposta(const QString& modelo, const QString& fornecedor, const QString& codigo,
                  const char* oferta, const char* ultimoPreco = "3.1") {
        db().exec("INSERT INTO COTACAO (MODELO, FORNECEDOR, CODIGO, DESCRICAO, ULTIMOPRECO, "
                  "PRECOOFERECIDO, DATACOTACAO) VALUES (?, ?, ?, 'X', ?, ?, '2026-03-09')",
                  {modelo, fornecedor, codigo, dinheiro(ultimoPreco), dinheiro(oferta)});
    }
    // Supplier, price and quantity are constant, as the listing's fourth cell shows the purchase
    // day and the units sold but none of these.
    void compra(const char* codigo, const char* data, const char* agora) {
        db().exec(
            "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
            "QUANTIDADE, NOTAFISCAL) VALUES (?, ?, ?, 'ATACADO', 10000, 1, '12')",
            {QString::fromLatin1(codigo), QString::fromLatin1(data), QString::fromLatin1(agora)});
    }
    void venda(const char* codigo, const char* data, double quantidade) {
        db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?)",
                  {QString::fromLatin1(codigo), QString::fromLatin1(data), quantidade});
    }
    // Reads METODO from the table itself, so the tests see what was written and not what a listing
    // holds. A Null would also come out of toInt as 0.
    int metodo(const char* codigo) {
        return db()
            .scalar("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = ?",
                    {QString::fromLatin1(codigo)})
            .toInt();
    }

    // A model of three products and a free line, answered by three suppliers: ARROZ tied
    // between "beta" and "Alfa" above its cost, FEIJAO all zero, OLEO one cent above its cost.
    void cotacaoMaio() {
        produto("789000000001", "ARROZ", 10, 5, "4");
        produto("789000000002", "FEIJAO", 2.5, 6, "7");
        produto("789000000003", "OLEO", 0, 1, "6");
        linha("Maio", 1, "7890000000015", "ARROZ 5KG", "2026-02-20");
        linha("Maio", 2, "7890000000025", "FEIJAO 1KG");
        linha("Maio", 3, "7890000000035", "OLEO 900ML");
        linha("Maio", 4, "1", "PAO DE QUEIJO");
        for (const auto& [f, arroz, feijao, oleo] :
             {std::tuple{"beta", "5", "0", "6.5"}, std::tuple{"Alfa", "5", "0", "6.01"},
              std::tuple{"GAMA", "5.2", "0", ""}}) {
            resposta("Maio", f, "7890000000015", arroz);
            resposta("Maio", f, "7890000000025", feijao);
            // An empty text stores no row, unlike "0", which stores an answer of zero: GAMA's OLEO
            // cell comes out blank while its FEIJAO cell reads 0.00.
            if (*oleo) resposta("Maio", f, "7890000000035", oleo);
            // The free line is answered at 1 by these suppliers too, yet its listed row has no
            // offer cells.
            resposta("Maio", f, "1", "1");
        }
    }

    estcot3* abrir() { return mostrar<estcot3>(kNomeEstcot3); }
    // With semCompras true the fourth cell, last purchase and units sold, stays empty; the
    // purchase test passes false to fill it.
    MelhoresPrecos listar(const QString& modelo, bool semCompras = true) {
        return melhorPreco(db(), modelo, {semCompras});
    }
    // Joining the cells lets one string comparison cover text, order and cell count. Nine fixed
    // cells come first, and a blank offer still leaves its separator, as the bar at the end of the
    // OLEO row shows.
    static QString celulas(const LinhaMelhorPreco& l) {
        return celulasMelhorPreco(l).join(QLatin1Char('|'));
    }
};

TEST_F(Estcot3Test, EachLineAgainstTheSuppliersWithTheBestOfferMarked) {
    cotacaoMaio();
    QList<int> restantes;
    const MelhoresPrecos m =
        melhorPreco(db(), "Maio", {true}, [&restantes](int n) { restantes << n; });
    ASSERT_EQ(m.situacao, MelhoresPrecos::Situacao::Listada);
    // The answers are stored as beta, Alfa, GAMA. Byte order would give Alfa, GAMA, beta, so this
    // result needs a sort that ignores case.
    EXPECT_EQ(m.fornecedores, (QStringList{"Alfa", "beta", "GAMA"}));
    QStringList linhas;
    for (const LinhaMelhorPreco& l : m.linhas)
        linhas << celulas(l);
    // The tie goes to "Alfa", first with the case ignored; the free line keeps only its code.
    EXPECT_EQ(linhas, (QStringList{
                          "7890000000015|10|5||ARROZ 5KG|3.10|20/02/2026|||5.00***|5.00|5.20",
                          "7890000000025|2.5|6||FEIJAO 1KG|3.10||||0.00|0.00|0.00",
                          "7890000000035|0|1||OLEO 900ML|3.10||||6.01***|6.50|",
                          "1||||||||",
                      }));
    // The callback gets the number of lines still to do after each one, so four lines count down
    // from 3 to 0.
    EXPECT_EQ(restantes, (QList<int>{3, 2, 1, 0}));
    // The best offer is set against ULTPRECOCUSTO: ARROZ at 5.00 over 4 and OLEO at 6.01 over 6
    // are listed, while FEIJAO has no best offer because zeros do not win. The codes come without
    // the check digit, the form in which PRODUTOS keeps them.
    EXPECT_EQ(m.acimaDoCusto,
              (QList<AcimaDoCusto>{{"789000000001", "ARROZ 5KG", Money::fromCents(500)},
                                   {"789000000003", "OLEO 900ML", Money::fromCents(601)}}));
}

// One row of the case table. The column in melhor counts from 0 in the sorted order of the
// suppliers, not in the order of ofertas: Zeta, beta, ALFA are shown as ALFA, beta, Zeta, so the
// first case expects 0.
struct CasoMelhor {
    const char* nome;
    std::vector<Oferta> ofertas;
    const char* custo; // ULTPRECOCUSTO; nullptr: Null
    int melhor;        // the marked column, -1: none
    bool acimaDoCusto; // flagged by "Alterados"
};

TEST_F(Estcot3Test, BestOfferAndCostCases) {
    // Zero stands for no price, so among 0, 3 and 2 the 2 wins. A product is flagged when its best
    // offer is strictly above a known cost: 4 against 4 is not, 4.01 is, and 9 against a Null or
    // zero cost is not. In the last case cents alone would make both offers 1.23, a tie won by
    // column 0 and equal to the cost; with three decimals 1.231 wins in column 1 and is above
    // 1.23.
    const CasoMelhor casos[] = {
        {"empate de dois", {{"Zeta", "5"}, {"beta", "4.5"}, {"ALFA", "4.5"}}, "4", 0, true},
        {"todas zero", {{"Alfa", "0"}, {"Beta", "0"}}, "1", -1, false},
        {"zero nunca vence", {{"Alfa", "0"}, {"Beta", "3"}, {"Gama", "2"}}, "9", 2, false},
        {"igual ao custo", {{"Alfa", "4"}, {"Beta", "4.5"}}, "4", 0, false},
        {"um centavo acima", {{"Alfa", "4.01"}, {"Beta", "4.5"}}, "4", 0, true},
        {"custo nulo", {{"Alfa", "9"}}, nullptr, 0, false},
        {"custo zero", {{"Alfa", "9"}}, "0", 0, false},
        // Offers of three decimals show them: the mark and the cost compare what is seen.
        {"milésimos", {{"Alfa", "1.234"}, {"Beta", "1.231"}}, "1.23", 1, true},
    };
    int n = 0;
    for (const CasoMelhor& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case has its own model and product, so rows left by earlier cases in the same
        // database do not mix in. The counter must stay a single digit: eleven fixed digits plus
        // one make the twelve of a product code, and the appended 5 makes the thirteen of a line
        // code.
        const QString modelo = QStringLiteral("CASO %1").arg(++n);
        const QByteArray codigo = QByteArray("78900000010") + QByteArray::number(n);
        produto(codigo.constData(), "PRODUTO", 1, 1, c.custo);
        linha(modelo, 1, QString::fromLatin1(codigo + "5"), "PRODUTO");
        for (const Oferta& o : c.ofertas)
            resposta(modelo, QString::fromLatin1(o.fornecedor), QString::fromLatin1(codigo + "5"),
                     o.preco);
        const MelhoresPrecos m = listar(modelo);
        // Fatal on purpose of safety for the checks below, which index the first line directly.
        ASSERT_EQ(m.linhas.size(), 1u);
        EXPECT_EQ(m.linhas[0].melhor, c.melhor);
        // The stars must be on the expected column and on no other; with melhor at -1 no index
        // matches, so no cell may carry them. Offers begin at index 9, after the fixed cells.
        for (size_t i = 0; i < m.linhas[0].ofertas.size(); ++i)
            EXPECT_EQ(celulasMelhorPreco(m.linhas[0]).at(9 + qsizetype(i)).endsWith("***"),
                      int(i) == c.melhor);
        EXPECT_EQ(m.acimaDoCusto.size(), c.acimaDoCusto ? 1 : 0);
        // Every offer shows the decimals it is compared with.
        for (size_t i = 0; i < c.ofertas.size(); ++i) {
            const QString celula = celulasMelhorPreco(m.linhas[0]).at(9 + qsizetype(i));
            // Reading the cell back as money must give the exact offer, so a cell that showed
            // 1.234 as 1.23 would fail here. The dereference relies on each supplier of the case
            // having answered the line.
            EXPECT_EQ(Money::readNumber(QString(celula).remove(QStringLiteral("***"))),
                      *m.linhas[0].ofertas[i])
                << celula.toStdString();
        }
    }
}

TEST_F(Estcot3Test, LongSupplierNameTitlesItsColumnCutToFortyAndKeepsItsOffers) {
    const QString longo = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS DO VALE DO PARAIBA LTDA");
    // The test needs a name longer than the 40 characters a column title keeps, so the length is
    // checked first.
    ASSERT_EQ(longo.size(), 50);
    produto("789000000001", "ARROZ", 1, 1, "4");
    linha("Maio", 1, "7890000000015", "ARROZ");
    resposta("Maio", longo, "7890000000015", "3.9");
    resposta("Maio", "ZUL", "7890000000015", "4.2");
    const MelhoresPrecos m = listar("Maio");
    EXPECT_EQ(m.fornecedores, (QStringList{"DISTRIBUIDORA DE ALIMENTOS DO VALE DO PA", "ZUL"}));
    // The title is cut, but the answer stored under all 50 characters still lands in that column
    // as 3.90.
    EXPECT_EQ(celulas(m.linhas.at(0)), "7890000000015|1|1||ARROZ|3.10||||3.90***|4.20");

    // Another branch alike in its first 40 characters shares the column: its offer of 0 (no
    // price given) does not hide the branch that priced the line.
    resposta("Maio", longo.left(45) + QStringLiteral(" FILIAL"), "7890000000015", "0");
    const MelhoresPrecos filial = listar("Maio");
    // The two names first differ after character 45, past the cut at 40, so no third column
    // appears.
    EXPECT_EQ(filial.fornecedores.size(), 2);
    EXPECT_EQ(celulas(filial.linhas.at(0)), "7890000000015|1|1||ARROZ|3.10||||3.90***|4.20");
}

TEST_F(Estcot3Test, MissingModelLinesAnswersAndProducts) {
    EXPECT_EQ(listar("Maio").situacao, MelhoresPrecos::Situacao::SemLinhas);
    linha("Maio", 1, "7890000000015", "ARROZ");
    // SemCotacao is the result while no answer is stored under any model. One answer under ABRIL
    // turns the next listing into Listada, so this check has to come before that insert.
    EXPECT_EQ(listar("Maio").situacao, MelhoresPrecos::Situacao::SemCotacao);

    // Lines without answers while another model has some: the lines, no supplier column. The
    // product since deleted shows only its code.
    produto("789000000001", "ARROZ", 3, 1, "4");
    linha("Maio", 2, "7890000000099", "EXCLUIDO");
    resposta("ABRIL", "Alfa", "7890000000015", "1");
    const MelhoresPrecos m = listar("Maio");
    EXPECT_EQ(m.situacao, MelhoresPrecos::Situacao::Listada);
    // Columns come from the answers of the model asked for, so ABRIL's supplier does not create
    // one.
    EXPECT_TRUE(m.fornecedores.isEmpty());
    ASSERT_EQ(m.linhas.size(), 2u);
    // The last price is blank although the line stores 3.1: it is not filled for a line that has
    // no answer under this model.
    EXPECT_EQ(celulas(m.linhas[0]), "7890000000015|3|1||ARROZ||||");
    EXPECT_EQ(celulas(m.linhas[1]), "7890000000099||||||||");
}

TEST_F(Estcot3Test, LastPurchaseIsTheLatestDayAndUnitsSoldCountFromThatDayOn) {
    produto("789000000001", "ARROZ", 1, 1, "4");
    produto("789000000002", "FEIJAO", 1, 1, "4");
    linha("Maio", 1, "7890000000015", "ARROZ");
    linha("Maio", 2, "7890000000025", "FEIJAO");
    resposta("Maio", "Alfa", "7890000000015", "1");
    compra("789000000001", "2026-02-28", "18:00:00");
    compra("789000000001", "2026-03-02", "17:30:00");
    compra("789000000001", "2026-03-02", "08:00:00");
    compra("789000000001", "2025-12-31", "23:59:59");
    compra("789000000002", "2026-03-08", "10:00:00"); // another product's
    venda("789000000001", "2026-03-01", 5);
    venda("789000000001", "2026-03-02", 2);
    venda("789000000001", "2026-03-05", 1.5);
    venda("789000000002", "2026-03-09", 40);
    const MelhoresPrecos m = listar("Maio", false);
    ASSERT_EQ(m.linhas.size(), 2u);
    // The latest DATA wins: 2 March comes after 28 February and after 31 December of the year
    // before, whose time of day is later. Sales count from that day inclusive, so 2 + 1.5 gives
    // 3.5 and the 5 sold on 1 March stay out.
    EXPECT_EQ(celulasMelhorPreco(m.linhas[0]).at(3), " 02/03/2026 -        3.5");
    EXPECT_EQ(celulasMelhorPreco(m.linhas[1]).at(3), " 08/03/2026 -         40");

    // Never bought: no day and nothing sold since.
    db().exec("DELETE FROM MEDIACUSTO WHERE COD_PRODUTO = '789000000002'");
    // The sale of 40 is still stored, but without a purchase day there is nothing to count from,
    // so the total is 0. The number is right-aligned to end eleven characters after the dash, here
    // ten spaces and one digit.
    EXPECT_EQ(celulasMelhorPreco(listar("Maio", false).linhas[1]).at(3), "  -          0");
}

TEST_F(Estcot3Test, AlteradosMarksInOneGoOnlyTheProductsAboveTheirCost) {
    cotacaoMaio();
    const MelhoresPrecos m = listar("Maio");
    // The function returns the products it left unmarked, so an empty list means that both were
    // written.
    EXPECT_EQ(marcarAcimaDoCusto(db(), m.acimaDoCusto), QList<AcimaDoCusto>());
    EXPECT_EQ(metodo("789000000001"), 3);
    EXPECT_EQ(metodo("789000000002"), 0);
    EXPECT_EQ(metodo("789000000003"), 3);
}

// Another machine changes a cost after the listing: the mark holds only where the cost is still
// below the offer; the others come back, unmarked, to be named.
TEST_F(Estcot3Test, AlteradosLeavesOutAProductWhoseCostAnotherMachineRaisedSinceTheListing) {
    cotacaoMaio();
    const MelhoresPrecos m = listar("Maio");
    // A list that is too short makes value(1) return a default entry, so the ASSERT fails without
    // reading out of range. The loop below depends on OLEO being the second entry.
    ASSERT_EQ(m.acimaDoCusto.value(1).codigo, "789000000003");
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    struct Caso {
        const char* nome;
        const char* custo; // the oil's ULTPRECOCUSTO the other machine stores (offer 6.01)
        bool marcado;
    };
    const Caso casos[] = {{"acima da oferta", "6.5", false},
                          {"igual à oferta", "6.01", false},
                          {"ainda abaixo", "5", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // ARROZ is marked in each round, so METODO goes back to 0 first; otherwise a 3 from an
        // earlier round could pass for a new one.
        db().exec("UPDATE PRODUTOS SET METODO = 0");
        outra.app.mercado().exec(
            "UPDATE PRODUTOS SET ULTPRECOCUSTO = ? WHERE COD_PRODUTO = '789000000003'",
            {dinheiro(c.custo)});
        // The listing predates the change, so the cost has to be read again when marking. At 6.5
        // and at 6.01 the offer of 6.01 is not above it and OLEO comes back; at 5 it is marked.
        const QList<AcimaDoCusto> deixados = marcarAcimaDoCusto(db(), m.acimaDoCusto);
        // mid(1) is OLEO alone. ARROZ is marked in every round, so one product left out does not
        // hold back the other.
        EXPECT_EQ(deixados, c.marcado ? QList<AcimaDoCusto>() : m.acimaDoCusto.mid(1));
        EXPECT_EQ(metodo("789000000001"), 3);
        EXPECT_EQ(metodo("789000000003"), c.marcado ? 3 : 0);
    }
}

TEST_F(Estcot3Test, HeavyStatementsReadTheirIndexes) {
    cotacaoMaio();
    struct Caso {
        const char* sql;
        QVariantList parametros;
        const char* indice;
        const char* tabela;
    };
    // Each statement is paired with the index its plan must name and the table it must not scan.
    // Product parameters are codes without the check digit.
    const Caso casos[] = {
        {kSqlFornecedoresDoModelo, {"Maio"}, "COTACAO_FORNECEDOR", "COTACAO"},
        {kSqlRespostasDoModelo, {"Maio"}, "COTACAO_CODIGO", "COTACAO"},
        {kSqlProdutoDaLinha, {"789000000001"}, "PRODUTOS_CODIGO", "PRODUTOS"},
        {kSqlUltimaCompra, {"789000000001"}, "MEDIACUSTO_CODIGO", "MEDIACUSTO"},
        {kSqlVendidosDesde, {"789000000001", "2026-03-01"}, "DESEMPENHO_PRODUTO_DIA", "DESEMPENHO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const PlanoConsulta p = db().plano(QString::fromLatin1(c.sql), c.parametros);
        // On the server either index of the model's answers, both led by MODELO, serves.
        const bool outroDoModelo = db().onServer() && QByteArray(c.tabela) == "COTACAO" &&
                                   (p.indices.contains(QLatin1String("COTACAO_CODIGO")) ||
                                    p.indices.contains(QLatin1String("COTACAO_FORNECEDOR")));
        EXPECT_TRUE(p.indices.contains(QLatin1String(c.indice)) || outroDoModelo)
            << p.texto.toStdString();
        // Checked apart from the index and with no exception for the server, since a plan can name
        // an index and still scan the same table in another step.
        EXPECT_FALSE(p.varreduras.contains(QLatin1String(c.tabela))) << p.texto.toStdString();
    }
}

TEST_F(Estcot3Test, WindowListsTheGridAndMarksTheBestCellsInYellow) {
    cotacaoMaio();
    estcot3* w = abrir();
    ASSERT_TRUE(w);
    // The title shows the model in capitals, while the application state keeps the stored
    // spelling.
    EXPECT_EQ(w->windowTitle(), "Melhores preços de Cotação - MAIO");
    EXPECT_EQ(app().state.cotacao_atual, "Maio");
    w->Check1->setChecked(true);
    w->Command2->click();
    Grid* g = w->grid1;
    // Nine fixed columns plus three suppliers. Grid columns count from 1 and row 0 holds the
    // titles, so the offer at cell index 9 sits in column 10.
    ASSERT_EQ(g->maxCols(), 12);
    EXPECT_EQ(g->text(0, 10), "Alfa");
    EXPECT_EQ(g->text(0, 12), "GAMA");
    ASSERT_EQ(g->maxRows(), 4);
    EXPECT_EQ(g->text(1, 10), "5.00***");
    EXPECT_EQ(g->backColor(1, 10), kAmareloEstcot3);
    // Neither the tied offer in the next column nor the FEIJAO row, where the offers are all zero,
    // may be painted.
    EXPECT_NE(g->backColor(1, 11), kAmareloEstcot3);
    EXPECT_NE(g->backColor(2, 10), kAmareloEstcot3);
    // Label2 ends at 0, like the last number melhorPreco reports for the same four lines.
    EXPECT_EQ(w->Label2->text(), "0");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    // Without "Alterados" nothing is written.
    EXPECT_EQ(metodo("789000000001"), 0);

    // A return to the window empties the grid.
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(g->maxRows(), 0);
}

TEST_F(Estcot3Test, AlteradosFromTheWindowAndNothingForALevelZeroOperator) {
    cotacaoMaio();
    app().state.nivel_operador = 0;
    estcot3* w = abrir();
    EXPECT_FALSE(w->Check2->isEnabled());
    // setChecked works on a disabled box too, so Command2 runs here with a tick the operator could
    // not make by clicking. The grid must still fill, and METODO must stay at 0.
    w->Check2->setChecked(true);
    w->Command2->click();
    EXPECT_EQ(w->grid1->maxRows(), 4);
    EXPECT_EQ(metodo("789000000001"), 0);
    w->sair();

    app().state.nivel_operador = 2;
    w = abrir();
    w->Check2->setChecked(true);
    w->Command2->click();
    EXPECT_EQ(metodo("789000000001"), 3);
    EXPECT_EQ(metodo("789000000002"), 0);
    EXPECT_EQ(metodo("789000000003"), 3);
}

TEST_F(Estcot3Test, WindowMessagesWithoutLinesOrAnswers) {
    estcot3* w = abrir();
    w->Command2->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text, "Monte uma cotação primeiro.");
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
    // Without lines the window closes itself and the stock window is shown once, so the test has
    // to open a new one before going on.
    EXPECT_EQ(app().windows().loaded(kNomeEstcot3), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);

    // The next check compares the whole list of messages, so the first one has to be cleared.
    store.dialogs().clear();
    linha("Maio", 1, "7890000000015", "ARROZ");
    w = abrir();
    w->Command2->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Não há cotação lançada."});
    EXPECT_EQ(w->grid1->maxRows(), 0);
    // Without answers the window stays loaded, unlike the case without lines.
    EXPECT_EQ(app().windows().loaded(kNomeEstcot3), w);
}

TEST_F(Estcot3Test, SearchByCodeThenDescriptionKeepsTheStarsAndAListingRestoresTheYellow) {
    cotacaoMaio();
    estcot3* w = abrir();
    w->Check1->setChecked(true);
    w->Command2->click();
    Grid* g = w->grid1;

    // Part of a code is enough: 0035 is found in 7890000000035, the third row.
    w->Text1->setText("0035");
    w->Text2->setText("ARROZ"); // the code box goes first
    w->Command7->click();
    EXPECT_EQ(g->activeRow(), 3);
    EXPECT_EQ(g->backColor(3, 5), kAmareloClaroEstcot3);
    // Painting the found row takes the strong yellow off the best offers; the stars are part of
    // the text and stay.
    EXPECT_NE(g->backColor(1, 10), kAmareloEstcot3);
    EXPECT_EQ(g->text(1, 10), "5.00***");
    // The code box is emptied once used, which lets the next press search by the description still
    // waiting in Text2.
    EXPECT_TRUE(w->Text1->text().isEmpty());
    EXPECT_EQ(w->Text2->text(), "ARROZ");

    // Case counts in the description.
    w->Command7->click();
    EXPECT_EQ(g->activeRow(), 1);
    w->Text2->setText("arroz");
    w->Command7->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Não encontrado"});
    EXPECT_TRUE(w->Text2->text().isEmpty());
    // A failed search leaves the last found row painted.
    EXPECT_EQ(g->backColor(1, 1), kAmareloClaroEstcot3);

    // Both boxes empty: nothing.
    w->Command7->click();
    EXPECT_EQ(store.dialogs().texts().size(), 1);

    w->Command2->click();
    EXPECT_EQ(g->backColor(1, 10), kAmareloEstcot3);
    EXPECT_NE(g->backColor(1, 1), kAmareloClaroEstcot3);
}

TEST_F(Estcot3Test, PrintTitledWithTodayEveryRowWithoutSelectionOrTheSelectedBlock) {
    cotacaoMaio();
    estcot3* w = abrir();
    w->Check1->setChecked(true);
    w->Command2->click();
    w->setDestinoImpressao(pdf());
    w->Command6[1]->click();
    const QString todas = test::textoDoPdf(pdf());
    esperarTrechos(todas, {"LOJA TESTE", "Melhores preços de Cotação - Emitido em 10/03/2026",
                           "ARROZ 5KG", "OLEO 900ML", "5.00***", "6.01***"});

    // The block is given as first row, first column, last row, last column. Rows 2 and 3 are
    // FEIJAO and OLEO, so ARROZ in row 1 must be absent from the print.
    w->grid1->selectBlock({2, 1, 3, 12});
    w->Command6[1]->click();
    const QString bloco = test::textoDoPdf(pdf());
    EXPECT_TRUE(bloco.contains("FEIJAO 1KG")) << bloco.toStdString();
    EXPECT_TRUE(bloco.contains("OLEO 900ML"));
    EXPECT_FALSE(bloco.contains("ARROZ 5KG"));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(Estcot3Test, SortByTitleClickCarriesTheMarks) {
    cotacaoMaio();
    estcot3* w = abrir();
    w->Check1->setChecked(true);
    w->Command2->click();
    Grid* g = w->grid1;
    g->sortByColumn(5);
    // The free line shows no description, so its empty text sorts first and ARROZ moves from row 1
    // to row 2. Its stars and its yellow have to move with it.
    EXPECT_EQ(test::colunaDaGrade(*g, 5),
              (QStringList{"", "ARROZ 5KG", "FEIJAO 1KG", "OLEO 900ML"}));
    EXPECT_EQ(g->text(2, 10), "5.00***");
    EXPECT_EQ(g->backColor(2, 10), kAmareloEstcot3);
}

// Walked by keys: offers of three decimals show them, so that the mark and "Alterados" compare
// what the operator sees; the best offer one tenth of a cent above the cost marks the product.
TEST_F(Estcot3Test, OffersShowTheDecimalsTheyAreComparedWith) {
    produto("789000000001", "ARROZ", 10, 5, "1.23");
    linha("Maio", 1, "7890000000015", "ARROZ 5KG");
    resposta("Maio", "ALFA", "7890000000015", "1.234");
    resposta("Maio", "BETA", "7890000000015", "1.231");
    estcot3* w = abrir();
    ASSERT_TRUE(w);
    test::abrirJanela(w);
    // The controls are found by their captions, so a changed caption makes this test fail.
    test::clicar(w, QStringLiteral("&Não mostrar Últ Compra - Vendidos (é mais rápido)"));
    test::clicar(w, QStringLiteral("Alterados"));
    test::clicar(w, QStringLiteral("&Listar"));
    Grid* g = w->grid1;
    ASSERT_EQ(g->maxRows(), 1);
    EXPECT_EQ(g->text(0, 10).toStdString(), "ALFA");
    EXPECT_EQ(g->text(1, 10).toStdString(), "1.234");
    EXPECT_EQ(g->text(1, 11).toStdString(), "1.231***");
    // 1.231 is above the cost of 1.23; compared in cents the two would be equal and METODO would
    // stay at 0.
    EXPECT_EQ(metodo("789000000001"), 3);
}

} // namespace
