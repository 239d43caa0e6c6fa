#include "common/conflito.h"
#include "platform/grid.h"
#include "platform/pesquisa_texto.h"
#include "product/etiquetas_servico.h"
#include "product/lote.h"
#include "product/pproduto_fixture.h"
#include "product/sazonalidade.h"
#include "startup/utilities.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

namespace kv::test {
namespace {

// The tab "Lote" walked as an operator does: search by group, repeat a cost, sort, undo,
// remove a row, save, and the label buttons.
class PprodutoLoteTest : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        grid4 = grade(QStringLiteral("grid4"));
        GRID6 = grade(QStringLiteral("GRID6"));
        grid5 = grade(QStringLiteral("grid5"));
        grid7 = grade(QStringLiteral("grid7"));
        grupo = produto(0).grupo;
        db().exec("UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 0, IMPRESSO = 1");
    }

    void clicar(int indice) { botao(QStringLiteral("Command6(%1)").arg(indice))->click(); }
    QString contagem() { return filho<QLabel>(QStringLiteral("Label5"))->text(); }
    QString codigo(int linha) { return grid4->text(linha, 2).left(12); }
    Money custoGravado(const QString& c) { return Money::fromDb(coluna(c, "PRECOCOMPRA")); }
    void clicarTitulo(int coluna) {
        QHeaderView* h = grid4->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna - 1) + 5, h->height() / 2));
    }
    int historicos() {
        return contar("SELECT COUNT(*) FROM TODOSOSPRECOS") +
               contar("SELECT COUNT(*) FROM MEDIACUSTO") +
               contar("SELECT COUNT(*) FROM MEDIAVENDA");
    }
    void pesquisarGrupo() {
        grid5->setText(1, 4, grupo);
        clicar(0);
    }

    Grid* grid4 = nullptr;
    Grid* GRID6 = nullptr;
    Grid* grid5 = nullptr;
    Grid* grid7 = nullptr;
    QString grupo;
};

TEST_F(PprodutoLoteTest, SearchFillsTheResultAndItsLoadedCopy) {
    clicar(0);
    EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(kSemCriterioLote)));
    EXPECT_EQ(grid4->maxRows(), 0);

    pesquisarGrupo();
    const QStringList esperados =
        db().textos("SELECT COD_PRODUTO FROM PRODUTOS WHERE UPPER(GRUPO) LIKE UPPER(?) "
                    "ORDER BY " +
                        ordemTexto("DESCRICAO") + ", COD_PRODUTO",
                    {"%" + grupo + "%"});
    ASSERT_GT(esperados.size(), 2);
    ASSERT_EQ(grid4->maxRows(), esperados.size());
    EXPECT_EQ(GRID6->maxRows(), esperados.size());
    EXPECT_EQ(contagem(), QString::number(esperados.size()));
    for (int linha = 1; linha <= grid4->maxRows(); ++linha) {
        EXPECT_EQ(codigo(linha), esperados.at(linha - 1));
        // The copy is the result shifted one column to the left.
        for (int c = 2; c <= 22; ++c)
            EXPECT_EQ(GRID6->text(linha, c - 1), grid4->text(linha, c)) << linha << " " << c;
    }
    EXPECT_EQ(Money::readNumber(grid4->text(1, 7)), custoGravado(esperados.first()));
    // Code and description show whole, the longest description too once scrolled to.
    EXPECT_TRUE(celulaInteira(grid4, 1, 2));
    for (int linha = 1; linha <= grid4->maxRows(); ++linha) {
        clicarCelula(grid4, linha, 3);
        EXPECT_TRUE(celulaInteira(grid4, linha, 3)) << grid4->text(linha, 3).toStdString();
    }

    // A new search forgets "Desativar" and "Excluir".
    grid4->setText(1, 13, QStringLiteral("1"));
    grid4->setText(2, 14, QStringLiteral("1"));
    clicar(1);
    EXPECT_EQ(grid4->text(1, 13), QString());
    EXPECT_EQ(grid4->text(2, 14), QString());
}

// Season names may hold "-", the stored separator: a ticked season finds exactly the products
// that have it whole, as the season list reads their texts, and a name inside a longer one
// ("MAES" in "DIA-DAS-MAES") finds none of the longer one's products.
TEST_F(PprodutoLoteTest, AHyphenatedSeasonFindsExactlyItsProducts) {
    app().windows().unload(QStringLiteral("pproduto"));
    db().exec("DELETE FROM SAZONALIDADE");
    int sequencia = 0;
    for (const char* nome : {"DIA", "DIA-DAS-MAES", "MAES", "PASCOA"})
        db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)",
                  {++sequencia, QString::fromLatin1(nome)});
    db().exec("UPDATE PRODUTOS SET SAZONALIDADE = ''");
    const char* const textos[] = {"DIA-DAS-MAES-", "MAES-", "DIA-PASCOA-", "PASCOA-DIA-DAS-MAES-"};
    QStringList codigos;
    for (int i = 0; i < 4; ++i) {
        codigos << produto(i).codigo;
        gravarSazonalidades(db(), codigos.last(), QString::fromLatin1(textos[i]));
    }
    abrir();
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    grid4 = grade(QStringLiteral("grid4"));
    Grid* estacoes = grade(QStringLiteral("grid_sazon2"));
    const struct {
        const char* estacao;
        QList<int> produtos;
    } casos[] = {
        {"DIA-DAS-MAES", {0, 3}},
        {"MAES", {1}},
        {"DIA", {2}},
        {"PASCOA", {2, 3}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estacao);
        int coluna = 0;
        for (int col = 1; col <= estacoes->maxCols(); ++col)
            if (estacoes->text(0, col) == QString::fromLatin1(c.estacao)) coluna = col;
        ASSERT_GT(coluna, 0);
        clicarCelula(estacoes, 1, coluna);
        ASSERT_TRUE(estacoes->isChecked(1, coluna));
        clicar(0);
        QStringList achados, esperados;
        for (int linha = 1; linha <= grid4->maxRows(); ++linha)
            achados << codigo(linha);
        for (int i : c.produtos)
            esperados << codigos.at(i);
        achados.sort();
        esperados.sort();
        EXPECT_EQ(achados, esperados);
        clicarCelula(estacoes, 1, coluna);
        ASSERT_FALSE(estacoes->isChecked(1, coluna));
    }
}

// Older texts hold names that overlap one another ("NATAL-ANO NOVO" ends where "ANO NOVO-NATAL"
// begins) and a name that begins another: a ticked season finds exactly the products whose text
// holds it as the season list reads it, and the search stores empty promotion fields as 0 on
// those products only.
TEST_F(PprodutoLoteTest, AnOverlappingSeasonFindsAndZeroesExactlyItsProducts) {
    app().windows().unload(QStringLiteral("pproduto"));
    db().exec("DELETE FROM SAZONALIDADE");
    int sequencia = 0;
    for (const char* nome :
         {"NATAL-ANO NOVO", "ANO NOVO-NATAL", "NATAL", "ANO NOVO", "FESTA", "FESTA-JUNINA"})
        db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)",
                  {++sequencia, QString::fromLatin1(nome)});
    db().exec("UPDATE PRODUTOS SET SAZONALIDADE = ''");
    const char* const textos[] = {"NATAL-ANO NOVO-NATAL-", "ANO NOVO-NATAL-", "NATAL-", "ANO NOVO-",
                                  "FESTA-JUNINA-",         "FESTA-ANO NOVO-"};
    QStringList codigos;
    for (int i = 0; i < 6; ++i) {
        codigos << produto(i).codigo;
        gravarSazonalidades(db(), codigos.last(), QString::fromLatin1(textos[i]));
    }
    abrir();
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    grid4 = grade(QStringLiteral("grid4"));
    Grid* estacoes = grade(QStringLiteral("grid_sazon2"));
    const struct {
        const char* estacao;
        QList<int> produtos;
    } casos[] = {
        {"NATAL-ANO NOVO", {0}}, {"ANO NOVO-NATAL", {1}}, {"NATAL", {0, 2}},
        {"ANO NOVO", {3, 5}},    {"FESTA", {5}},          {"FESTA-JUNINA", {4}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estacao);
        db().exec("UPDATE PRODUTOS SET PRECOPROMOCAO = NULL, PROMOCAOATIVA = NULL");
        int coluna = 0;
        for (int col = 1; col <= estacoes->maxCols(); ++col)
            if (estacoes->text(0, col) == QString::fromLatin1(c.estacao)) coluna = col;
        ASSERT_GT(coluna, 0);
        clicarCelula(estacoes, 1, coluna);
        ASSERT_TRUE(estacoes->isChecked(1, coluna));
        clicar(0);
        QStringList achados, esperados;
        for (int linha = 1; linha <= grid4->maxRows(); ++linha)
            achados << codigo(linha);
        for (int i : c.produtos)
            esperados << codigos.at(i);
        achados.sort();
        esperados.sort();
        EXPECT_EQ(achados, esperados);
        QStringList zerados = db().textos("SELECT COD_PRODUTO FROM PRODUTOS WHERE PRECOPROMOCAO "
                                          "IS NOT NULL OR PROMOCAOATIVA IS NOT NULL");
        for (QString& z : zerados)
            z = z.trimmed();
        zerados.sort();
        EXPECT_EQ(zerados, esperados);
        clicarCelula(estacoes, 1, coluna);
        ASSERT_FALSE(estacoes->isChecked(1, coluna));
    }
}

// "P/Excel" writes the workbook and opens it through the program's runner, as every window
// does, never through one of its own.
TEST_F(PprodutoLoteTest, TheWorkbookIsOpenedByTheProgramsRunner) {
    pesquisarGrupo();
    ASSERT_GT(grid4->maxRows(), 0);
    store.dialogs().clear();
    kv::test::clicar(janela(), QStringLiteral("P/Excel"));
    for (const QString& texto : store.dialogs().texts())
        EXPECT_FALSE(texto.startsWith(QStringLiteral("Ocorreu o erro"))) << texto.toStdString();
    ASSERT_EQ(processos_.opened.size(), 1);
    EXPECT_TRUE(processos_.opened.first().endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(QFileInfo::exists(processos_.opened.first()));
}

TEST_F(PprodutoLoteTest, RepeatWithAnUnknownNcmChangesNoRow) {
    pesquisarGrupo();
    const QString custo = grid4->text(1, 7);
    grid7->setText(1, 6, QStringLiteral("1.23"));
    grid7->setText(1, 11, QStringLiteral("99999999"));
    clicar(3);
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("NCM NÃO ENCONTRADO.")));
    EXPECT_EQ(grid4->text(1, 7), custo);
}

TEST_F(PprodutoLoteTest, RepeatSortUndoRemoveAndSave) {
    pesquisarGrupo();
    const int linhas = grid4->maxRows();
    std::map<QString, QString> vendas;
    std::map<QString, Money> custos;
    for (int linha = 1; linha <= linhas; ++linha) {
        vendas[codigo(linha)] = grid4->text(linha, 8);
        custos[codigo(linha)] = custoGravado(codigo(linha));
    }

    // Repeated into every row, stored by nothing yet.
    grid7->setText(1, 6, QStringLiteral("1.23"));
    clicar(3);
    for (int linha = 1; linha <= linhas; ++linha)
        EXPECT_EQ(grid4->text(linha, 7), QStringLiteral("1.23"));
    EXPECT_EQ(custoGravado(codigo(1)), custos[codigo(1)]);

    // Sorted by "Venda", then undone: every row gets its own loaded values back.
    grid4->setText(1, 8, QStringLiteral("0.01"));
    clicarTitulo(8);
    EXPECT_EQ(app().state.coluna_ordenacao, 8);
    for (int linha = 2; linha <= linhas; ++linha)
        EXPECT_LE(valorNumerico(grid4->text(linha - 1, 8)), valorNumerico(grid4->text(linha, 8)));
    clicar(4);
    for (int linha = 1; linha <= linhas; ++linha) {
        EXPECT_EQ(grid4->text(linha, 8), vendas[codigo(linha)]) << linha;
        EXPECT_EQ(Money::readNumber(grid4->text(linha, 7)), custos[codigo(linha)]) << linha;
    }

    // A row taken out of the listing is left alone by the save.
    const QString retirado = codigo(2);
    emit grid4->cellDoubleClicked(2, 0);
    EXPECT_EQ(grid4->maxRows(), linhas - 1);
    EXPECT_EQ(GRID6->maxRows(), linhas - 1);
    EXPECT_EQ(contagem(), QString::number(linhas - 1));

    clicar(3);
    clicar(2);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    for (int linha = 1; linha <= grid4->maxRows(); ++linha) {
        EXPECT_EQ(custoGravado(codigo(linha)), Money::fromCents(123)) << linha;
        EXPECT_EQ(GRID6->text(linha, 6), QStringLiteral("1.23"));
        EXPECT_EQ(coluna(codigo(linha), "METODO").toInt(), 1);
    }
    EXPECT_EQ(custoGravado(retirado), custos[retirado]);
    EXPECT_NE(coluna(retirado, "METODO").toInt(), 1);

    // Saved again: nothing changed, nothing new in the histories.
    const int antes = historicos();
    clicar(2);
    EXPECT_EQ(historicos(), antes);
}

TEST_F(PprodutoLoteTest, TypedAmountsAreReadAsTheOperatorWritesThemOrRefused) {
    pesquisarGrupo();
    ASSERT_GE(grid4->maxRows(), 2);
    // Typed into a cell as the operator does: the first key opens its editor, Tab leaves it.
    const auto digitar = [&](int linha, int coluna, const QString& texto) {
        grid4->setFocus();
        grid4->setActiveCell(linha, coluna);
        for (const QChar c : texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    struct Caso {
        int coluna;
        const char* digitado;
        const char* custo2;   // the second row's cost stored; nullptr: refused
        const char* mensagem; // the refusal
    } casos[] = {
        {7, "1 5", nullptr, "Custo: \"1 5\" não é um número."},
        {8, "abc", nullptr, "Venda: \"abc\" não é um número."},
        {7, "-2,00", nullptr, "Custo: \"-2,00\" não pode ser negativo."},
        {16, "1.000.000", nullptr,
         "Aliq.Nac.: \"1.000.000\" passa do maior valor aceito "
         "(999999.00)."},
        {7, "1.234,56", "1234.56", nullptr},
    };
    const QString primeiro = codigo(1);
    const QString segundo = codigo(2);
    const Money custo1 = custoGravado(primeiro);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        const Money custo2 = custoGravado(segundo);
        // A good change of the first row is stored only with the whole batch.
        digitar(1, 7, QStringLiteral("12,5"));
        digitar(2, c.coluna, QString::fromUtf8(c.digitado));
        clicar(2);
        if (c.custo2) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
            EXPECT_EQ(custoGravado(primeiro), Money::fromCents(1250));
            EXPECT_EQ(custoGravado(segundo).toString(), QString::fromLatin1(c.custo2));
            continue;
        }
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.front().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(custoGravado(primeiro), custo1);
        EXPECT_EQ(custoGravado(segundo), custo2);
        EXPECT_EQ(grid4->activeRow(), 2);
        EXPECT_EQ(grid4->activeCol(), c.coluna);
        // Put back as it was loaded for the next case.
        clicar(4);
    }
}

// Walked by keys: the product on the record has its promotion switched on in the batch tab and
// saved there; back on the record, the promotion shows as stored, and the record's next save is
// no other machine's change.
TEST_F(PprodutoLoteTest, TheRecordFollowsAPromotionSavedInTheBatchTab) {
    const Produto p = produto(0);
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0, PRECOPROMOCAO = 0, PRECOVENDA = ? "
              "WHERE COD_PRODUTO = ?",
              {Money::fromCents(1250).toDb(), p.codigo});
    pproduto* w = janela();
    abrirJanela(w);
    clicarAba(w, QStringLiteral("&Pesquisar/Alterar"));
    digitarNaCaixa(campo(0), p.codigo, Qt::Key_Return);
    ASSERT_EQ(campo(2)->text(), p.descricao);
    ASSERT_FALSE(filho<QCheckBox>(QStringLiteral("Check2"))->isChecked());

    clicarAba(w, QStringLiteral("Lote"));
    digitarNaCelula(grid5, 1, 1, p.codigo);
    test::clicar(w, QStringLiteral("Iniciar Pesquisa"));
    ASSERT_GE(grid4->maxRows(), 1);
    ASSERT_EQ(codigo(1), p.codigo);
    digitarNaCelula(grid4, 1, 9, QStringLiteral("11,99"));
    digitarNaCelula(grid4, 1, 10, QStringLiteral("1"));
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("Gravar alterações"));
    ASSERT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    ASSERT_EQ(coluna(p.codigo, "PROMOCAOATIVA").toInt(), 1);

    clicarAba(w, QStringLiteral("&Pesquisar/Alterar"));
    EXPECT_TRUE(filho<QCheckBox>(QStringLiteral("Check2"))->isChecked());
    EXPECT_EQ(campo(17)->text(), QStringLiteral("11.99"));
    EXPECT_EQ(campo(10)->text(), QStringLiteral("12.50"));
    digitarNaCaixa(campo(16), QStringLiteral("Gôndola 4"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(coluna(p.codigo, "APLICACAO").toString().trimmed(), QStringLiteral("Gôndola 4"));
    EXPECT_EQ(coluna(p.codigo, "PROMOCAOATIVA").toInt(), 1);
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, "PRECOPROMOCAO")), Money::fromCents(1199));
}

TEST_F(PprodutoLoteTest, AProductAnotherMachineChangedIsLeftOutNamedAndReadAgain) {
    pesquisarGrupo();
    ASSERT_GE(grid4->maxRows(), 2);
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const QString primeiro = codigo(1);
    const QString segundo = codigo(2);
    const Money custo1 = custoGravado(primeiro);
    digitarNaCelula(grid4, 1, 7, QStringLiteral("12,5"));
    digitarNaCelula(grid4, 2, 7, QStringLiteral("13,5"));
    // Another machine changes the first product's sale price after the search read it.
    const Money daOutra = Money::fromCents(4321);
    outra.app.mercado().exec(
        QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
        {daOutra.toDb(), primeiro});
    store.dialogs().clear();
    clicar(2);
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{mensagemOutraMaquinaProdutos() + primeiro +
                          coluna(primeiro, "DIGITO").toString().trimmed() + QLatin1Char(' ') +
                          coluna(primeiro, "DESCRICAO").toString().trimmed()});
    // The first product keeps the other machine's price and its own cost; the second is saved.
    EXPECT_EQ(Money::fromDb(coluna(primeiro, "PRECOVENDA")), daOutra);
    EXPECT_EQ(custoGravado(primeiro), custo1);
    EXPECT_EQ(custoGravado(segundo), Money::fromCents(1350));
    // Its row shows it as stored now, in the grid and in the loaded copy.
    EXPECT_EQ(grid4->text(1, 8), textoValorLote(daOutra));
    EXPECT_EQ(Money::readNumber(grid4->text(1, 7)), custo1);
    EXPECT_EQ(GRID6->text(1, 7), textoValorLote(daOutra));

    // Saved again from what it shows now, it goes through.
    store.dialogs().clear();
    digitarNaCelula(grid4, 1, 7, QStringLiteral("12,5"));
    clicar(2);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(custoGravado(primeiro), Money::fromCents(1250));
    EXPECT_EQ(Money::fromDb(coluna(primeiro, "PRECOVENDA")), daOutra);
}

TEST_F(PprodutoLoteTest, ThePrintoutAndTheSearchRefuseANumberTheyCannotRead) {
    pesquisarGrupo();
    ASSERT_GE(grid4->maxRows(), 2);
    const int linhas = grid4->maxRows();
    struct Caso {
        Grid* grade;
        int linha;
        int coluna;
        const char* digitado;
        int botao; // of Command6: 7 "Tudo", 0 "Iniciar Pesquisa"
        const char* mensagem;
    } casos[] = {
        {grid4, 2, 7, "1,23456", 7, "Custo: \"1,23456\" tem mais de 4 casas decimais."},
        {grid5, 1, 8, "S", 0, "Ativar: \"S\" não é um número."},
        {grid5, 1, 8, "1,5", 0, "Ativar: \"1,5\" não é um número inteiro."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        digitarNaCelula(c.grade, c.linha, c.coluna, QString::fromUtf8(c.digitado));
        clicar(c.botao);
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(c.grade->activeRow(), c.linha);
        EXPECT_EQ(c.grade->activeCol(), c.coluna);
        // The result stays as it was.
        EXPECT_EQ(grid4->maxRows(), linhas);
        EXPECT_EQ(grid4->text(2, 7), QString::fromUtf8(casos[0].digitado));
    }
}

TEST_F(PprodutoLoteTest, ThermalLabelsPrintTheMarkedRowsOnceTheBatchIsSaved) {
    pesquisarGrupo();
    botao(QStringLiteral("Command17(0)"))->click();
    grid4->setText(2, 1, QStringLiteral("0"));
    const QString editado = codigo(1);
    const Money custo = custoGravado(editado);
    grid4->setText(1, 7, (custo + Money::fromCents(100)).toString());
    // Whatever the printer, the marked rows are saved before their labels are asked for.
    etiquetas_.segue = false;
    botao(QStringLiteral("Command16(2)"))->click();
    EXPECT_EQ(custoGravado(editado), custo + Money::fromCents(100));
    ASSERT_EQ(etiquetas_.pedidos.size(), 1u);
    const PedidoEtiqueta& p = etiquetas_.pedidos[0];
    EXPECT_EQ(p.botao, PedidoEtiqueta::Botao::Termica);
    ASSERT_EQ(static_cast<int>(p.linhas.size()), grid4->maxRows() - 1);
    EXPECT_EQ(p.linhas[0].codigo, editado);
    // The codes only: the labels print the products as stored.
    EXPECT_TRUE(p.linhas[0].precoVenda.isEmpty());
    EXPECT_TRUE(p.linhas[0].precoPromocao.isEmpty());
    EXPECT_TRUE(p.linhas[0].promocao.isEmpty());

    // A row the save refuses: no label is asked for.
    digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
    digitarNaCelula(grid4, 1, 7, QStringLiteral("abc"));
    store.dialogs().clear();
    botao(QStringLiteral("Command16(2)"))->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Custo: \"abc\" não é um número.")});
    EXPECT_EQ(etiquetas_.pedidos.size(), 1u);
    EXPECT_EQ(custoGravado(editado), custo + Money::fromCents(100));
}

TEST_F(PprodutoLoteTest, LabelButtonsSaveSearchAgainAndPrintTheMarkedRows) {
    pesquisarGrupo();
    botao(QStringLiteral("Command17(0)"))->click();
    // Sorted so that the repeated search puts the products in other rows.
    clicarTitulo(7);
    grid4->setText(1, 1, QStringLiteral("0"));
    const QString semEtiqueta = codigo(1);
    const int linhas = grid4->maxRows();
    botao(QStringLiteral("Command16(1)"))->click();

    const auto& pedidos = etiquetas_.pedidos;
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].botao, PedidoEtiqueta::Botao::Prateleira2);
    ASSERT_EQ(static_cast<int>(pedidos[0].linhas.size()), linhas - 1);
    for (const LinhaEtiqueta& l : pedidos[0].linhas)
        EXPECT_NE(l.codigo, semEtiqueta);
    for (int linha = 1; linha <= grid4->maxRows(); ++linha)
        EXPECT_EQ(grid4->text(linha, 1),
                  codigo(linha) == semEtiqueta ? QStringLiteral("0") : QStringLiteral("1"));
    // The marked pass stored every marked row.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1 AND ETIQUETAS = 1 AND "
                     "IMPRESSO = 0 AND UPPER(GRUPO) = UPPER(?)",
                     {grupo}),
              linhas);
}

// The shelf tags carry the prices as stored after the save and the repeated search: a row the
// save left out because another machine re-priced its product prints that machine's price, and a
// typed price prints as it was stored.
TEST_F(PprodutoLoteTest, ShelfTagsPrintTheStoredPricesOfTheMarkedRows) {
    const std::pair<const char*, qint64> casos[] = {{"Prat.1", 4321}, {"Prat.2", 5432}};
    for (const auto& [legenda, daOutra] : casos) {
        SCOPED_TRACE(legenda);
        pproduto* w = janela();
        abrirJanela(w);
        clicarAba(w, QStringLiteral("Lote"));
        digitarNaCelula(grid5, 1, 1, produto(0).codigo.left(3));
        test::clicar(w, QStringLiteral("Iniciar Pesquisa"));
        ASSERT_GE(grid4->maxRows(), 3);
        const QString deixado = codigo(1);
        const QString gravado = codigo(2);
        digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
        digitarNaCelula(grid4, 1, 8, QStringLiteral("9,99"));
        digitarNaCelula(grid4, 2, 1, QStringLiteral("1"));
        digitarNaCelula(grid4, 2, 8, QStringLiteral("7,5"));
        digitarNaCelula(grid4, 2, 9, QStringLiteral("6,4"));
        digitarNaCelula(grid4, 2, 10, QStringLiteral("1"));
        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        outra.app.mercado().exec(
            QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
            {Money::fromCents(daOutra).toDb(), deixado});
        const size_t pedidos = etiquetas_.pedidos.size();
        store.dialogs().clear();
        test::clicar(w, QString::fromUtf8(legenda));

        ASSERT_EQ(etiquetas_.pedidos.size(), pedidos + 1);
        const PedidoEtiqueta& p = etiquetas_.pedidos.back();
        ASSERT_EQ(p.linhas.size(), 2u);
        EXPECT_EQ(p.linhas[0].codigo, deixado);
        EXPECT_EQ(p.linhas[0].precoVenda, textoValorLote(Money::fromCents(daOutra)));
        EXPECT_EQ(p.linhas[0].promocao, coluna(deixado, "PROMOCAOATIVA").toString());
        EXPECT_EQ(p.linhas[1].codigo, gravado);
        EXPECT_EQ(p.linhas[1].precoVenda, QStringLiteral("7.50"));
        EXPECT_EQ(p.linhas[1].precoPromocao, QStringLiteral("6.40"));
        EXPECT_EQ(p.linhas[1].promocao, QStringLiteral("1"));
        // What they print is what is stored.
        for (const LinhaEtiqueta& l : p.linhas) {
            EXPECT_EQ(l.precoVenda, textoValorLote(Money::fromDb(coluna(l.codigo, "PRECOVENDA"))));
            EXPECT_EQ(l.precoPromocao,
                      textoValorLote(Money::fromDb(coluna(l.codigo, "PRECOPROMOCAO"))));
        }
        EXPECT_TRUE(store.dialogs().texts().join('|').startsWith(mensagemOutraMaquinaProdutos()))
            << store.dialogs().texts().join('|').toStdString();
    }
}

// The supplier is shown, never stored: one repeated into every row shows, after the save, as
// stored again in the result and its loaded copy, and the undo keeps it.
TEST_F(PprodutoLoteTest, ASupplierRepeatedIntoTheRowsShowsAsStoredAfterTheSave) {
    pproduto* w = janela();
    abrirJanela(w);
    clicarAba(w, QStringLiteral("Lote"));
    digitarNaCelula(grid5, 1, 1, produto(0).codigo.left(3));
    test::clicar(w, QStringLiteral("Iniciar Pesquisa"));
    ASSERT_GE(grid4->maxRows(), 2);
    digitarNaCelula(grid7, 1, 3, QStringLiteral("FORNECEDOR NOVO"));
    test::clicar(w, QStringLiteral("Repetir"));
    ASSERT_EQ(grid4->text(1, 4), QStringLiteral("FORNECEDOR NOVO"));
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("Gravar alterações"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    const auto conferir = [&] {
        for (int linha = 1; linha <= grid4->maxRows(); ++linha) {
            const QString guardado = coluna(codigo(linha), "FORNECEDOR").toString().trimmed();
            EXPECT_NE(guardado, QStringLiteral("FORNECEDOR NOVO"));
            EXPECT_EQ(grid4->text(linha, 4), guardado) << linha;
            EXPECT_EQ(GRID6->text(linha, 3), guardado) << linha;
        }
    };
    conferir();
    test::clicar(w, QStringLiteral("Desfaz alterações"));
    conferir();
}

// A product another machine deleted after the search is left out of the save and named; the
// other rows are saved and the deleted one leaves the grids.
TEST_F(PprodutoLoteTest, AProductAnotherMachineDeletedIsLeftOutAndNamed) {
    pproduto* w = janela();
    abrirJanela(w);
    clicarAba(w, QStringLiteral("Lote"));
    digitarNaCelula(grid5, 1, 1, produto(0).codigo.left(3));
    test::clicar(w, QStringLiteral("Iniciar Pesquisa"));
    const int linhas = grid4->maxRows();
    ASSERT_GE(linhas, 3);
    const QString primeiro = codigo(1);
    const QString apagado = codigo(2);
    const QString nome = apagado + grid4->text(2, 2).mid(12) + QLatin1Char(' ') +
                         coluna(apagado, "DESCRICAO").toString().trimmed();
    digitarNaCelula(grid4, 1, 7, QStringLiteral("4,44"));
    digitarNaCelula(grid4, 2, 7, QStringLiteral("5,55"));
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                             {apagado});
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("Gravar alterações"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquinaProdutos() + nome});
    EXPECT_EQ(custoGravado(primeiro), Money::fromCents(444));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {apagado}), 0);
    EXPECT_EQ(grid4->maxRows(), linhas - 1);
    EXPECT_EQ(GRID6->maxRows(), linhas - 1);
    EXPECT_EQ(contagem(), QString::number(linhas - 1));
    for (int linha = 1; linha <= grid4->maxRows(); ++linha) {
        EXPECT_NE(codigo(linha), apagado);
        EXPECT_NE(GRID6->text(linha, 1).left(12), apagado);
    }
}

TEST_F(PprodutoLoteTest, SavingNeedsTheRights) {
    pesquisarGrupo();
    app().state.nivel_operador = 1;
    grid4->setText(1, 14, QStringLiteral("1"));
    const QString c = codigo(1);
    clicar(2);
    EXPECT_FALSE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {c}), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1"), 0);
}

// What the product record refuses the batch refuses at the save, whichever way it was typed:
// nothing of the save is stored and the message names the product.
TEST_F(PprodutoLoteTest, TheSaveRefusesWhatTheProductRecordRefuses) {
    item(64, QString());
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, const char*>> repetidos; // repeat-row cell, text
        int coluna; // typed into the first row instead; 0: none
        const char* digitado;
        const char* regra;
    };
    const Caso casos[] = {
        {"promotion switched on without its price",
         {{8, "0"}, {9, "1"}},
         0,
         "",
         "Promoção ativada sem preço! Ajuste para gravar."},
        {"CSOSN on a store without Simples Nacional",
         {},
         22,
         "102",
         "CST não permitido para Lucro Real, Permitidos: 00,10,20,30,40,41,50,51,60,70,90."},
        {"tax situation not a number",
         {},
         6,
         "abc",
         "Sit.Tributária \"abc\": deve estar entre 1 e 12"},
        {"CFOP not a number", {}, 21, "x", "Coluna \"CFOP\": \"x\" não é um número válido."},
        {"NCM not digits", {}, 15, "12AB", "Coluna \"NCM\": \"12AB\" não é um número válido."},
        {"PIS not a number", {}, 18, "abc", "Coluna \"PIS\": \"abc\" não é um número válido."},
        {"COFINS with two decimal marks",
         {},
         19,
         "1,6,5",
         "Coluna \"COFINS\": \"1.6.5\" não é um número válido."},
        {"IPI below zero", {}, 20, "-5", "Coluna \"IPI\": \"-5\" não é um número válido."},
    };
    pesquisarGrupo();
    ASSERT_GT(grid4->maxRows(), 2);
    const QStringList antes = db().textos(
        "SELECT COD_PRODUTO || '|' || COALESCE(PRECOPROMOCAO, -1) || '|' || "
        "COALESCE(PROMOCAOATIVA, -1) || '|' || COALESCE(GENERO, '') || '|' || "
        "COALESCE(SITUACAOTRIBUTARIA, '') || '|' || COALESCE(CFOP, '') || '|' || METODO "
        "FROM PRODUTOS ORDER BY COD_PRODUTO");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        clicar(4); // undo: the rows as loaded
        for (const auto& [celula, texto] : c.repetidos)
            digitarNaCelula(grid7, 1, celula, QString::fromUtf8(texto));
        if (!c.repetidos.empty()) test::clicar(janela(), QStringLiteral("Repetir"));
        if (c.coluna) digitarNaCelula(grid4, 1, c.coluna, QString::fromUtf8(c.digitado));
        store.dialogs().clear();
        test::clicar(janela(), QStringLiteral("Gravar alterações"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().messages.front().text.endsWith(QString::fromUtf8(c.regra)))
            << store.dialogs().messages.front().text.toStdString();
        EXPECT_EQ(db().textos("SELECT COD_PRODUTO || '|' || COALESCE(PRECOPROMOCAO, -1) || '|' "
                              "|| COALESCE(PROMOCAOATIVA, -1) || '|' || COALESCE(GENERO, '') || "
                              "'|' || COALESCE(SITUACAOTRIBUTARIA, '') || '|' || "
                              "COALESCE(CFOP, '') || '|' || METODO FROM PRODUTOS ORDER BY "
                              "COD_PRODUTO"),
                  antes);
        for (int celula = 2; celula <= 18; ++celula)
            digitarNaCelula(grid7, 1, celula, QString());
    }
}

// A tax rate typed with "," is stored with ".", as the tax-gap tab stores it, and shown so.
TEST_F(PprodutoLoteTest, TaxRatesTypedWithACommaAreStoredAsNumbers) {
    const Produto p = produto(0);
    test::abrirJanela(janela());
    test::digitarNaCelula(grid5, 1, 1, p.codigo);
    test::clicar(janela(), QStringLiteral("Iniciar Pesquisa"));
    ASSERT_EQ(grid4->maxRows(), 1);
    test::digitarNaCelula(grid4, 1, 15, QStringLiteral("19053100"));
    test::digitarNaCelula(grid4, 1, 18, QStringLiteral("1,65"));
    test::digitarNaCelula(grid4, 1, 19, QStringLiteral("7,6"));
    test::digitarNaCelula(grid4, 1, 20, QStringLiteral("0"));
    test::clicar(janela(), QStringLiteral("Gravar alterações"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(linhasDaConsulta("SELECT NCM, PIS, COFINS, IPI FROM PRODUTOS WHERE COD_PRODUTO = ?",
                               {p.codigo}),
              QStringList{QStringLiteral("19053100|1.65|7.6|0")});
    EXPECT_EQ(grid4->text(1, 18), QStringLiteral("1.65"));
    EXPECT_EQ(GRID6->text(1, 17), QStringLiteral("1.65"));
}

// Walked by keys: a promotion price typed in the batch grid and saved leaves a price-history row
// about the promotion only, its cost columns empty.
TEST_F(PprodutoLoteTest, APromotionTypedAndSavedLeavesAHistoryRowWithoutCosts) {
    const Produto p = produto(0);
    test::abrirJanela(janela());
    test::digitarNaCelula(grid5, 1, 1, p.codigo.left(12));
    test::clicar(janela(), QStringLiteral("Iniciar Pesquisa"));
    ASSERT_EQ(grid4->maxRows(), 1);
    test::digitarNaCelula(grid4, 1, 9, QStringLiteral("1,99"));
    test::clicar(janela(), QStringLiteral("Gravar alterações"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(linhasDaConsulta("SELECT PRECOVENDAATUAL, PRECOCUSTOANTERIOR, PRECOCUSTOATUAL FROM "
                               "TODOSOSPRECOS WHERE CODIGO = ?",
                               {p.codigo.left(12)})
                  .join('\n')
                  .toStdString(),
              "19900|nulo|nulo");
}

// Codes shorter than 12 digits, as the new-product register leaves them until the daily pass:
// "Código" glues the check digit on, so X's cell reads as Y's code. A price typed on X's row is
// saved on X, and its label asks for X.
TEST_F(PprodutoLoteTest, ARowOfAShortCodeIsSavedOnItsOwnProduct) {
    const struct {
        Produto p;
        const char* codigo;
        const char* digito;
        const char* descricao;
    } curtos[] = {{produto(0), "1234", "5", "AAAA CURTO X"},
                  {produto(1), "12345", "8", "AAAA CURTO Y"}};
    for (const auto& c : curtos)
        db().exec("UPDATE PRODUTOS SET COD_PRODUTO = ?, DIGITO = ?, DESCRICAO = ?, PRECOVENDA = ? "
                  "WHERE COD_PRODUTO = ?",
                  {c.codigo, c.digito, c.descricao, Money::fromCents(1000).toDb(), c.p.codigo});
    pproduto* w = janela();
    abrirJanela(w);
    clicarAba(w, QStringLiteral("Lote"));
    digitarNaCelula(grid5, 1, 2, QStringLiteral("AAAA CURTO"));
    test::clicar(w, QStringLiteral("Iniciar Pesquisa"));
    ASSERT_EQ(grid4->maxRows(), 2);
    ASSERT_EQ(grid4->text(1, 3), "AAAA CURTO X");
    EXPECT_EQ(grid4->text(1, 2), "12345");
    EXPECT_EQ(grid4->text(2, 2), "123458");
    digitarNaCelula(grid4, 1, 8, QStringLiteral("12,50"));
    store.dialogs().clear();
    test::clicar(w, QStringLiteral("Gravar alterações"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(Money::fromDb(coluna("1234", "PRECOVENDA")), Money::fromCents(1250));
    EXPECT_EQ(Money::fromDb(coluna("12345", "PRECOVENDA")), Money::fromCents(1000));
    EXPECT_EQ(coluna("12345", "DESCRICAO").toString(), "AAAA CURTO Y");
    EXPECT_EQ(grid4->text(1, 2), "12345");
    EXPECT_EQ(grid4->text(1, 3), "AAAA CURTO X");

    // Saved again unchanged, nothing is named as another machine's change.
    test::clicar(w, QStringLiteral("Gravar alterações"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();

    digitarNaCelula(grid4, 1, 1, QStringLiteral("1"));
    etiquetas_.segue = false;
    botao(QStringLiteral("Command16(2)"))->click();
    ASSERT_EQ(etiquetas_.pedidos.size(), 1u);
    ASSERT_EQ(etiquetas_.pedidos[0].linhas.size(), 1u);
    EXPECT_EQ(etiquetas_.pedidos[0].linhas[0].codigo, "1234");
}

} // namespace
} // namespace kv::test
