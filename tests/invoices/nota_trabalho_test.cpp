/*
 * Checks NotaTrabalho, the working copy of an invoice, on a bare GridModel without a window.
 * Values reach the cells by two roads: digitar edits like the operator and sets off the
 * recalculation, while celulas.setText writes silently, so that a test then calls
 * recalcula_grid1_com_check4 or sairCelula itself. Results are read back from the cells as texts,
 * so their decimals are checked too. Grid rows and column constants count from 1, with row 0 for
 * the titles; the indexes of the model and of the text lists count from 0. Tests that type first
 * make the grid editable.
 */
#include "invoices/nota_trabalho.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid_model.h"
#include "setup/loja.h"
#include "startup/preferences.h"
#include "support/test_store.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace kv::test {
namespace {

namespace c = col_nota;

// A new store with its main database open (on the server in a run that has one) and an
// operator, and a working copy over a bare model as the window's grid would hold it.
class NotaTrabalhoTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test works on a store that
    // did not open.
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        operador(QStringLiteral("1<GERENTE>11220001"));
        // Blank items, long enough for the index 92 that ColunasEFormatos writes.
        app().state.itens_configuracao = QStringList(150, QString());
        nota = std::make_unique<NotaTrabalho>(app(), celulas);
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    void operador(const QString& nome) { app().state.nome_operador = nome; }

    // An item row from texts of columns 1 upwards.
    int item(const QStringList& textos) {
        const int linha = nota->adicionarItem();
        celulas.setRowTexts(linha, textos);
        return linha;
    }
    // The operator types into a cell.
    void digitar(int linha, int col, const QString& texto) {
        // Goes through setData with the edit role, as the editor of an item view does, so that
        // locks and recalculation apply.
        celulas.setData(celulas.index(linha - 1, col - 1), texto, Qt::EditRole);
    }
    QString t(int linha, int col) const { return celulas.text(linha, col); }
    int preferencias() {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM PADRONIZACAO")).toInt();
    }

    TestStore store;
    GridModel celulas;
    // Declared last and so destroyed first, while the grid and store it was built on still exist.
    std::unique_ptr<NotaTrabalho> nota;
};

TEST_F(NotaTrabalhoTest, RecalculaLinha) {
    struct Caso {
        const char* nome;
        QString unEmb, quant, valor, estoque, custo;
        // The quantity in units is pack size x packs, the unit price is the total value divided by
        // that quantity, and the average cost weighs the stock against the arrival.
        QString qtTotal, unitario, medio;
    };
    // Second case: 10 in stock at 1.00 and 10 arriving for 20.00 give (10 + 20) / 20 = 1.50.
    // Without stock, with negative stock or without an earlier cost the unit price stands as the
    // average. A quantity of zero gives a price of 0.00 instead of a division, and in the last
    // case the stock alone keeps the average: 4 x 2.50 / 4. Three decimals count in the quantity:
    // 10.00 / 2.468 = 4.05.
    const std::vector<Caso> casos = {
        {"embalagem 12 x 2", "12", "2", "48.00", "", "", "24.000", "2.00", "2.00"},
        {"estoque 10 a 1.00 mais 10 por 20.00", "1", "10", "20.00", "10", "1.00", "10.000", "2.00",
         "1.50"},
        {"sem estoque", "1", "10", "20.00", "0", "1.00", "10.000", "2.00", "2.00"},
        {"estoque negativo", "1", "10", "20.00", "-5", "1.00", "10.000", "2.00", "2.00"},
        {"sem custo anterior", "1", "10", "20.00", "10", "0", "10.000", "2.00", "2.00"},
        {"embalagem vazia", "", "2", "48.00", "", "", "0.000", "0.00", "0.00"},
        {"valor vazio", "6", "2", "", "", "", "12.000", "0.00", "0.00"},
        {"peso em tres casas", "1.234", "2", "10.00", "", "", "2.468", "4.05", "4.05"},
        {"brancos e virgula", " 2 ", "1,5", " 9.00", "", "", "3.000", "3.00", "3.00"},
        {"media sem unidades entrando", "", "", "0", "4", "2.50", "0.000", "0.00", "2.50"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        nota->limpar();
        QStringList linha(c::Total, QString());
        linha[c::Codigo - 1] = QStringLiteral("7891000100103");
        linha[c::UnEmbalagem - 1] = k.unEmb;
        linha[c::Quantidade - 1] = k.quant;
        linha[c::VTotal - 1] = k.valor;
        linha[c::EmEstoque - 1] = k.estoque;
        linha[c::CustoAnterior - 1] = k.custo;
        const int r = item(linha);
        nota->recalcula_grid1_com_check4(r);
        EXPECT_EQ(t(r, c::QtTotal), k.qtTotal);
        EXPECT_EQ(t(r, c::VUnitario), k.unitario);
        EXPECT_EQ(t(r, c::CustoMedio), k.medio);
        // From the point to the end are four characters, the point and three decimals: "12.000"
        // has 6 characters and its point at index 2. The inputs are rewritten this way even when
        // they came blank or with a comma.
        EXPECT_EQ(t(r, c::UnEmbalagem).size() - t(r, c::UnEmbalagem).indexOf('.'), 4);
        EXPECT_EQ(t(r, c::Quantidade).size() - t(r, c::Quantidade).indexOf('.'), 4);
    }
}

TEST_F(NotaTrabalhoTest, LinhaComNumeroDigitadoQueNaoSeLeFicaComoEstava) {
    // Each typed as the operator left it after being told: nothing is worked out of it.
    const struct {
        int coluna;
        const char* digitado;
    } casos[] = {{c::Quantidade, "abc"},  {c::Quantidade, "1.23456"}, {c::UnEmbalagem, "-2"},
                 {c::UnEmbalagem, "1 2"}, {c::VTotal, "48,0,0"},      {c::VTotal, "1e3"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.digitado);
        nota->limpar();
        QStringList linha(c::Total, QString());
        linha[c::Codigo - 1] = QStringLiteral("7891000100103");
        linha[c::UnEmbalagem - 1] = QStringLiteral("12");
        linha[c::Quantidade - 1] = QStringLiteral("2");
        linha[c::VTotal - 1] = QStringLiteral("48.00");
        // Only one of the three numbers is spoilt; the other two could be read, yet the row is not
        // worked out in part.
        linha[k.coluna - 1] = QString::fromLatin1(k.digitado);
        const int r = item(linha);
        nota->recalcula_grid1_com_check4(r);
        QStringList depois;
        for (int col = 1; col <= c::Total; ++col)
            depois << t(r, col);
        EXPECT_EQ(depois, linha);
    }
}

TEST_F(NotaTrabalhoTest, LinhaSemCodigoFicaComoEstava) {
    // A code of blanks counts as no code. The row is otherwise ready to be worked out, 12 x 2 for
    // 48, and would give 24.000 and 2.00.
    for (const QString& codigo : {QString(), QStringLiteral("   ")}) {
        nota->limpar();
        const int r = item({codigo, "", "ARROZ", "", "UN", "12", "2", "", "", "48"});
        nota->recalcula_grid1_com_check4(r);
        EXPECT_EQ(t(r, c::UnEmbalagem), "12");
        EXPECT_EQ(t(r, c::Quantidade), "2");
        EXPECT_EQ(t(r, c::QtTotal), "");
        EXPECT_EQ(t(r, c::VUnitario), "");
        EXPECT_EQ(t(r, c::CustoMedio), "");
    }
}

TEST_F(NotaTrabalhoTest, LucroEPrecoSugerido) {
    struct Caso {
        QString unitario, digitado;
        int coluna; // the column the operator types into
        QString lucro, sugerido;
    };
    // A typed price gives the percent: (3.00 - 2.00) / 2.00 = 50.00. A typed percent gives the
    // price: 2.00 x 1.25 = 2.50, or 4.00 x 0.005 = 0.02 at -99,5. Without a unit price there is
    // nothing to divide by and the percent is 0.00; an empty price counts as zero, hence -100.00.
    // The percent keeps its decimals as typed, only the comma becomes a point.
    const std::vector<Caso> casos = {
        {"2.00", "3.00", c::VSugerido, "50.00", "3.00"},
        {"2.00", "25", c::PercLucro, "25", "2.50"},
        {"10.00", "30", c::PercLucro, "30", "13.00"},
        {"0.00", "3.00", c::VSugerido, "0.00", "3.00"},
        {"", "3.00", c::VSugerido, "0.00", "3.00"},
        {"2.00", "2.00", c::VSugerido, "0.00", "2.00"},
        {"3.00", "2.00", c::VSugerido, "-33.33", "2.00"},
        {"3.00", "", c::VSugerido, "-100.00", ""},
        {"4.00", "-10", c::PercLucro, "-10", "3.60"},
        {"4.00", "12,5", c::PercLucro, "12.5", "4.50"},
        {"4.00", "-99,5", c::PercLucro, "-99.5", "0.02"},
        // No price left at -100 % or below: refused, nothing recalculated.
        {"4.00", "-100", c::PercLucro, "-100", "9.99"},
        {"4.00", "-250", c::PercLucro, "-250", "9.99"},
        // Not a number: refused, nothing recalculated.
        {"4.00", "x", c::PercLucro, "x", "9.99"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE((k.unitario + " " + k.digitado).toStdString());
        nota->limpar();
        celulas.setEditable(true);
        const int r = item({"7891000100103"});
        // Written with setText, these three start no calculation. The 7 and the 9.99 fit none of
        // the calculated results, so a price still at 9.99 afterwards shows that nothing was
        // recalculated.
        celulas.setText(r, c::VUnitario, k.unitario);
        celulas.setText(r, c::PercLucro, "7");
        celulas.setText(r, c::VSugerido, "9.99");
        digitar(r, k.coluna, k.digitado);
        EXPECT_EQ(t(r, c::PercLucro), k.lucro);
        EXPECT_EQ(t(r, c::VSugerido), k.sugerido);
    }
}

TEST_F(NotaTrabalhoTest, MudancaDoLucroNaoMexeNoCustoMedio) {
    celulas.setEditable(true);
    // The average cost is (10 x 1 + 20) / 20 = 1.50 against a unit price of 2.00, so the two can
    // be told apart; the 0.50 in column 13 takes no part in it.
    const int r =
        item({"7891000100103", "", "", "", "", "1", "10", "", "", "20", "10", "1", "0.50"});
    nota->recalcula_grid1_com_check4(r);
    ASSERT_EQ(t(r, c::CustoMedio), "1.50");
    digitar(r, c::PercLucro, "40");
    // The percent is applied to the unit price, 2.00 x 1.40 = 2.80; on the average cost it would
    // be 2.10.
    EXPECT_EQ(t(r, c::VSugerido), "2.80");
    EXPECT_EQ(t(r, c::CustoMedio), "1.50");
}

TEST_F(NotaTrabalhoTest, SairDaCelulaNaOrdem) {
    const int r1 = item({"789100010010", "", "", "", "", "12", "2", "", "", "48"});
    const int r2 = item({"7891000100202", "", "FEIJAO"});

    // Column 1 left: the look-up runs first, so Label2 and the recalculation see what it wrote.
    std::vector<int> procurados;
    const auto procurar = [&](int linha) {
        procurados.push_back(linha);
        celulas.setText(linha, c::Codigo, QStringLiteral("7891000100103"));
        celulas.setText(linha, c::Descricao, QStringLiteral("ARROZ"));
    };
    // The arguments are the cell left, the row entered and the look-up; the result is the
    // description for Label2. The row had none, so ARROZ can only come back if the look-up ran
    // before the text was read.
    EXPECT_EQ(nota->sairCelula(r1, c::Codigo, r1, procurar), "ARROZ");
    EXPECT_EQ(procurados, std::vector<int>{r1});
    EXPECT_EQ(t(r1, c::QtTotal), "24.000");
    EXPECT_EQ(t(r1, c::VUnitario), "2.00");

    // Another column: no look-up; Label2 shows the row entered.
    EXPECT_EQ(nota->sairCelula(r1, c::Quantidade, r2, procurar), "FEIJAO");
    EXPECT_EQ(procurados.size(), 1u);

    // The cell reached from the check list turns yellow when left; others keep their colour.
    nota->marcarCelulaVerificacao(r1, c::VTotal);
    EXPECT_EQ(celulas.backColor(r1, c::VTotal), NotaTrabalho::kVermelhoClaro);
    nota->sairCelula(r1, c::Unidade, r1);
    EXPECT_EQ(celulas.backColor(r1, c::VTotal), NotaTrabalho::kVermelhoClaro);
    nota->sairCelula(r1, c::VTotal, r1);
    EXPECT_EQ(celulas.backColor(r1, c::VTotal), NotaTrabalho::kAmarelo);

    // Column 17 left: the profit percent follows a price written without a notification.
    celulas.setText(r1, c::VSugerido, QStringLiteral("3.00"));
    // The percent is still blank after another column is left. Leaving column 17 works it out from
    // the unit price 2.00 of the steps above: (3.00 - 2.00) / 2.00.
    nota->sairCelula(r1, c::Descricao, r1);
    EXPECT_EQ(t(r1, c::PercLucro), "");
    nota->sairCelula(r1, c::VSugerido, r2);
    EXPECT_EQ(t(r1, c::PercLucro), "50.00");
}

TEST_F(NotaTrabalhoTest, TotaisAcompanhamAsLinhas) {
    celulas.setEditable(true);
    const int r1 = item({"7891000100103"});
    const int r2 = item({"7891000100202"});
    nota->definirTexto(r1, c::VTotal, QStringLiteral("48.00"));
    nota->definirTexto(r2, c::VTotal, QStringLiteral("10.55"));
    nota->criaTotais();
    ASSERT_TRUE(nota->temTotais());
    EXPECT_EQ(nota->linhasItens(), 2);
    const int totais = 3;
    EXPECT_EQ(celulas.maxRows(), totais);
    EXPECT_EQ(t(totais, c::VTotal), "58.55");
    for (int col = 1; col <= c::Total; ++col) {
        if (col != c::VTotal) {
            EXPECT_EQ(t(totais, col), "") << col;
        }
        EXPECT_TRUE(celulas.isLocked(totais, col)) << col;
    }

    struct Passo {
        const char* nome;
        std::function<void()> fazer;
        QString soma;
    };
    // The steps build on each other and must run in this order: 50 + 10.55 = 60.55, then 50 + 0.45
    // = 50.45, then 1.00 more in the new row for 51.45. The new item takes row 3, which the totals
    // had, and pushes them to row 4.
    const std::vector<Passo> passos = {
        {"digitado", [&] { digitar(r1, c::VTotal, "50"); }, "60.55"},
        // Not a number: refused, the totals as they were.
        {"sem numero", [&] { digitar(r2, c::VTotal, "abc"); }, "60.55"},
        {"escrito", [&] { nota->definirTexto(r2, c::VTotal, "0.45"); }, "50.45"},
        {"linha nova", [&] { EXPECT_EQ(nota->adicionarItem(), 3); }, "50.45"},
        {"na linha nova", [&] { digitar(3, c::VTotal, "1.00"); }, "51.45"},
        {"outra coluna", [&] { digitar(r1, c::Quantidade, "9"); }, "51.45"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        p.fazer();
        EXPECT_EQ(t(nota->linhasItens() + 1, c::VTotal), p.soma);
    }
    EXPECT_EQ(nota->linhasItens(), 3);
    // The totals row is no item: the operator cannot type there and nothing recalculates it.
    digitar(4, c::VTotal, "999");
    EXPECT_EQ(t(4, c::VTotal), "51.45");
    celulas.setText(4, c::VSugerido, "3");
    nota->sairCelula(4, c::VSugerido, 4);
    EXPECT_EQ(t(4, c::PercLucro), "");

    nota->limpar();
    EXPECT_EQ(celulas.maxRows(), 0);
    EXPECT_FALSE(nota->temTotais());
    EXPECT_EQ(nota->adicionarItem(), 1);
    EXPECT_FALSE(celulas.isLocked(1, c::VTotal));
}

TEST_F(NotaTrabalhoTest, ColunasEFormatos) {
    EXPECT_EQ(celulas.maxCols(), 30);
    const std::vector<std::pair<int, QString>> titulos = {
        {1, "CódigoDígito"}, {2, "Cod.Forn."}, {6, "Un. Emb"},     {8, "Qt.Total"}, {10, "V.Total"},
        {14, "Custo Médio"}, {16, "% L"},      {17, "V.Sugerido"}, {18, ""},        {19, "Alíq."},
        {29, "CEST"},        {30, "IcmsST"}};
    for (const auto& [col, titulo] : titulos) {
        EXPECT_EQ(NotaTrabalho::titulo(col), titulo) << col;
        EXPECT_EQ(celulas.text(0, col), titulo) << col;
    }
    for (int col : {6, 7, 8, 11})
        EXPECT_EQ(NotaTrabalho::formato(col), FormatoColuna::Quantidade) << col;
    for (int col : {9, 10, 12, 13, 14, 15, 16, 17, 20})
        EXPECT_EQ(NotaTrabalho::formato(col), FormatoColuna::Valor) << col;
    for (int col : {1, 2, 3, 4, 5, 18, 19, 21, 24, 30})
        EXPECT_EQ(NotaTrabalho::formato(col), FormatoColuna::Texto) << col;
    EXPECT_TRUE(celulas.colAlignment(c::CustoMedio).testFlag(Qt::AlignRight));

    const std::vector<int> ocultas = {13, 18, 21, 22, 23, 27, 28, 30};
    // com14 adds column 14 to the fixed list, since that one column depends on the configuration.
    const auto conferirOcultas = [&](bool com14) {
        for (int col = 1; col <= 30; ++col) {
            const bool oculta = std::find(ocultas.begin(), ocultas.end(), col) != ocultas.end() ||
                                (com14 && col == c::CustoMedio);
            EXPECT_EQ(nota->colunaOculta(col), oculta) << col;
        }
    };

    // Item 93 other than "S": column 14 stays shown and typeable.
    const int r = item({"7891000100103"});
    for (const QString& valor : {QString(), QStringLiteral("N")}) {
        // Index 92 is item 93; ativar is called after each change to apply it to columns and
        // locks.
        app().state.itens_configuracao[92] = valor;
        nota->ativar();
        conferirOcultas(false);
        EXPECT_FALSE(celulas.isLocked(r, c::CustoMedio));
    }
    app().state.itens_configuracao[92] = QStringLiteral("s");
    nota->ativar();
    conferirOcultas(true);
    EXPECT_TRUE(celulas.isLocked(r, c::CustoMedio));
    EXPECT_TRUE(celulas.isLocked(item({"7891000100202"}), c::CustoMedio));
    EXPECT_FALSE(celulas.isLocked(r, c::CustoAnterior));
}

TEST_F(NotaTrabalhoTest, Cores) {
    const int r = item({"123", "", "ARROZ"});
    nota->marcarProdutoNovo(r);
    for (int col : {1, 3, 30})
        EXPECT_EQ(celulas.backColor(r, col), QColor(255, 255, 0)) << col;

    nota->marcarPromocao(r, true);
    EXPECT_EQ(celulas.foreColor(r, c::VPromocao), QColor(0, 192, 0));
    // Once found, only the code stays yellow: an invalid colour means the cell has no background
    // of its own. The text colour set by marcarPromocao survives this.
    nota->marcarProdutoEncontrado(r);
    EXPECT_EQ(celulas.backColor(r, c::Codigo), QColor(255, 255, 0));
    EXPECT_FALSE(celulas.backColor(r, c::Descricao).isValid());
    EXPECT_EQ(celulas.foreColor(r, c::VPromocao), QColor(0, 192, 0));
    nota->marcarPromocao(r, false);
    EXPECT_EQ(celulas.foreColor(r, c::VPromocao), QColor(255, 128, 128));

    nota->marcarCodigoInvalido(r);
    EXPECT_EQ(t(r, c::Codigo), "");
    EXPECT_EQ(celulas.backColor(r, c::Codigo), QColor(255, 0, 0));
    EXPECT_EQ(t(r, c::Descricao), "ARROZ");
}

TEST_F(NotaTrabalhoTest, Cabecalho) {
    // Values are padded on the left to 22 characters: 17 blanks before 48.50, 15 before 1234.57.
    // Unreadable text shows as 0.00, while an empty box stays empty.
    const std::vector<std::pair<QString, QString>> valores = {
        {"48.5", QString(17, ' ') + "48.50"},
        {"1234.567", QString(15, ' ') + "1234.57"},
        {"abc", QString(18, ' ') + "0.00"},
        {"", ""},
    };
    for (const auto& [digitado, mostrado] : valores)
        EXPECT_EQ(NotaTrabalho::formatarValorCabecalho(digitado), mostrado);

    // Green stands for the 44 digits of an NF-e key; one digit fewer or more is red. The check
    // digit plays no part in the colour: after 43 threes it would have to be 6, yet 44 threes are
    // green.
    EXPECT_EQ(NotaTrabalho::corChave(QString(44, '3')), QColor(0, 255, 0));
    EXPECT_EQ(NotaTrabalho::corChave(QString(43, '3')), QColor(255, 0, 0));
    EXPECT_EQ(NotaTrabalho::corChave(QString(45, '3')), QColor(255, 0, 0));

    nota->cabecalho.cnpj = QStringLiteral("11.111.111/0001-11");
    nota->cabecalho.fornecedor = 7;
    item({"7891000100103"});
    nota->limpar();
    EXPECT_EQ(nota->cabecalho.cnpj, "");
    EXPECT_EQ(nota->cabecalho.fornecedor, 0);
    EXPECT_EQ(celulas.maxRows(), 0);
}

TEST_F(NotaTrabalhoTest, LegendaDasAliquotas) {
    db().exec(QStringLiteral("DELETE FROM ALIQUOTA"));
    // Inserted out of order and with blank descriptions. The legend goes by SEQUENCIA, trims each
    // text, skips blank ones and stops at 12: 1, 3 and 12 remain, each followed by a blank and a
    // hyphen, the last one too.
    const std::vector<std::pair<int, QString>> linhas = {
        {3, " ISENTO "}, {1, "TRIB 18%"}, {2, "  "}, {4, ""}, {13, "ALEM DAS DOZE"}};
    for (const auto& [sequencia, descricao] : linhas)
        db().exec(QStringLiteral("INSERT INTO ALIQUOTA (SEQUENCIA, DESCRICAO) VALUES (?, ?)"),
                  {sequencia, descricao});
    for (int s = 5; s <= 12; ++s)
        db().exec(QStringLiteral("INSERT INTO ALIQUOTA (SEQUENCIA, DESCRICAO) VALUES (?, ?)"),
                  {s, s == 12 ? QStringLiteral("ST") : QString()});
    EXPECT_EQ(NotaTrabalho::legendaAliquotas(db()), "TRIB 18% -ISENTO -ST -");
}

TEST_F(NotaTrabalhoTest, PreferenciasPorOperador) {
    const QString ana = QStringLiteral("2<ANA>11220001");
    const QString bia = QStringLiteral("3<BIA>11220001");
    // A new store may bring rows of its own, so the counts below are differences from this one.
    const int antes = preferencias();

    // Nothing stored: every box at its default, Check4 ticked, and nothing written.
    operador(ana);
    nota->carregarOpcoes();
    const OpcoesNota padrao;
    EXPECT_EQ(nota->opcoes().custoGravado, 0);
    EXPECT_FALSE(nota->opcoes().manterFornecedor);
    EXPECT_FALSE(nota->opcoes().todosAlterados);
    EXPECT_FALSE(nota->opcoes().imprimirAntes);
    EXPECT_FALSE(nota->opcoes().outrosValores);
    EXPECT_FALSE(nota->opcoes().converterUnidade);
    EXPECT_TRUE(nota->opcoes().custoMedio);
    EXPECT_EQ(nota->opcoes().somarIpi, padrao.somarIpi);
    EXPECT_EQ(nota->opcoes().manterCfopCst, padrao.manterCfopCst);
    EXPECT_EQ(preferencias(), antes);

    // Stored by one operator: read back for her, not for another.
    ASSERT_TRUE(nota->gravarCaixa(CaixaNota::Check2, true));
    ASSERT_TRUE(nota->gravarCaixa(CaixaNota::Check7, true));
    // The second write to Check7 replaces the first, and option 3 is refused without storing a
    // row. So Check2, Check7 and option2 make three rows.
    ASSERT_TRUE(nota->gravarCaixa(CaixaNota::Check7, false));
    ASSERT_TRUE(nota->gravarOpcaoCusto(2));
    EXPECT_FALSE(nota->gravarOpcaoCusto(3));
    EXPECT_EQ(preferencias(), antes + 3);
    EXPECT_EQ(ler_padronizacao(db(), "NFENTRAUTO/Check2", ana), "1");
    EXPECT_EQ(ler_padronizacao(db(), "NFENTRAUTO/Check7", ana), "0");
    EXPECT_EQ(ler_padronizacao(db(), "NFENTRAUTO/option2", ana), "2");

    operador(bia);
    // Written straight to the table, past gravarCaixa and gravarOpcaoCusto, so that odd values can
    // be stored: the 7 of option2 is no valid choice and is read back as 0.
    gravar_padronizacao(db(), "NFENTRAUTO/Check5", bia, "1");
    gravar_padronizacao(db(), "NFENTRAUTO/Check3", bia, "");
    gravar_padronizacao(db(), "NFENTRAUTO/option2", bia, "7");
    NotaTrabalho outra(app(), celulas);
    outra.carregarOpcoes();
    EXPECT_TRUE(outra.opcoes().manterFornecedor);
    EXPECT_FALSE(outra.opcoes().todosAlterados);
    EXPECT_FALSE(outra.opcoes().imprimirAntes);
    EXPECT_EQ(outra.opcoes().custoGravado, 0);

    operador(ana);
    NotaTrabalho dela(app(), celulas);
    dela.carregarOpcoes();
    EXPECT_TRUE(dela.opcoes().todosAlterados);
    EXPECT_FALSE(dela.opcoes().converterUnidade);
    EXPECT_FALSE(dela.opcoes().manterFornecedor);
    EXPECT_EQ(dela.opcoes().custoGravado, 2);
    EXPECT_TRUE(dela.opcoes().custoMedio);
    EXPECT_EQ(preferencias(), antes + 6);
}

TEST_F(NotaTrabalhoTest, Check8NoArquivo) {
    // Check8 is kept in a file of the program folder, not per operator in PADRONIZACAO, as the
    // unchanged row count confirms.
    const QString arquivo = store.programFolder() + QStringLiteral("/c8.txt");
    const int antes = preferencias();
    // Ticked, unticked and ticked again: the whole content is compared, so each write must replace
    // the file and not append to it. The file is opened without text mode, which leaves the line
    // end as stored.
    for (bool marcada : {true, false, true}) {
        ASSERT_TRUE(nota->gravarCheck8(marcada));
        EXPECT_EQ(nota->opcoes().comporOutros, marcada);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), marcada ? QByteArray("1\r\n") : QByteArray("0\r\n"));
    }
    EXPECT_EQ(preferencias(), antes);
}

} // namespace
} // namespace kv::test
