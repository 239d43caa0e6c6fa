/*
 * Exercises the shelf-tag buttons of the product window's batch tab against the fixture's
 * database. A search through grid5 fills grid4, rows are marked there, and a Command16 button
 * saves the edits, requests tags for the marked rows and asks whether to release them from
 * ALTERADO. The tests read the request from etiquetas_, the question from store.dialogs() and the
 * outcome from the tables. An answer has to be queued before the click, because the question comes
 * up while the click is being handled.
 */
#include "platform/grid.h"
#include "product/etiquetas_servico.h"
#include "product/pproduto_fixture.h"

#include <QTabWidget>

namespace kv::test {
namespace {

const QString kLiberacao = QStringLiteral("Confirma a liberação deste produtos?");

// The batch tab's shelf-tag buttons "Prat.1" and "Prat.2" and their release.
class PprodutoPrateleirasTest : public PprodutoFixture {
protected:
    // The window must be open before filho() and grade() can find its widgets, so abrir() comes
    // ahead of the lookups.
    void SetUp() override {
        PprodutoFixture::SetUp();
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        grid4 = grade(QStringLiteral("grid4"));
        grid5 = grade(QStringLiteral("grid5"));
        grupo = produto(0).grupo;
    }

    // Only the given column of the criteria row is written; a value put earlier in another column
    // is not cleared here.
    void pesquisar(int coluna, const QString& valor) {
        grid5->setText(1, coluna, valor);
        botao(QStringLiteral("Command6(0)"))->click();
    }
    // The cell shows code, hyphen and check digit, so "789999999999-4" gives "789999999999". This
    // holds for 12-digit codes only.
    QString codigo(int linha) { return grid4->text(linha, 2).left(12); }
    QStringList codigosDaGrade() {
        QStringList c;
        for (int linha = 1; linha <= grid4->maxRows(); ++linha)
            c << codigo(linha);
        return c;
    }
    void alterado(const QString& codigo) {
        db().exec(QStringLiteral("INSERT INTO ALTERADO (CODIGO, DESCRICAO, ANTIGO, NOVO, GRUPO, "
                                 "DATA) VALUES (?, 'X', 100, 200, ?, '2026-03-09 10:00:00')"),
                  {codigo, grupo});
    }
    QStringList alterados() {
        return db().textos(QStringLiteral("SELECT CODIGO FROM ALTERADO ORDER BY CODIGO"));
    }
    int perguntas() { return int(store.dialogs().texts().count(kLiberacao)); }

    Grid* grid4 = nullptr;
    Grid* grid5 = nullptr;
    QString grupo;
};

TEST_F(PprodutoPrateleirasTest, TheMarksAreTakenBeforeTheSearchRebuildsTheGrid) {
    pesquisar(4, grupo);
    botao(QStringLiteral("Command17(0)"))->click();
    // Taken before the save, while every row of the search is marked; it is the list the request
    // must match, order included.
    const QStringList marcados = codigosDaGrade();
    ASSERT_GT(marcados.size(), 2);
    // Saved into another group, the first product leaves the repeated search.
    const QString movido = codigo(1);
    grid4->setText(1, 5, QStringLiteral("ZZ OUTRO GRUPO"));
    // Read before the click, since the rebuilt grid no longer has this product in row 1.
    const QString vendaMostrada = grid4->text(1, 8);
    store.dialogs().answer(Dialogs::Answer::No);
    botao(QStringLiteral("Command16(0)"))->click();

    EXPECT_FALSE(codigosDaGrade().contains(movido));
    EXPECT_EQ(grid4->maxRows(), marcados.size() - 1);
    ASSERT_EQ(etiquetas_.pedidos.size(), 1u);
    const PedidoEtiqueta& p = etiquetas_.pedidos[0];
    EXPECT_EQ(p.janela, PedidoEtiqueta::Janela::pproduto);
    EXPECT_EQ(p.botao, PedidoEtiqueta::Botao::Prateleira1);
    QStringList pedidos;
    for (const LinhaEtiqueta& l : p.linhas)
        pedidos << l.codigo;
    EXPECT_EQ(pedidos, marcados);
    EXPECT_EQ(p.linhas[0].precoVenda, vendaMostrada);
    EXPECT_EQ(coluna(movido, "GRUPO").toString().trimmed(), QStringLiteral("ZZ OUTRO GRUPO"));
    EXPECT_EQ(perguntas(), 1);
}

TEST_F(PprodutoPrateleirasTest, TheReleaseRemovesTheMarkedProductsFromTheChangedPrices) {
    pesquisar(4, grupo);
    ASSERT_GT(grid4->maxRows(), 2);
    const QStringList marcados = {codigo(1), codigo(2)};
    const QString livre = codigo(3);
    struct Caso {
        Dialogs::Answer resposta;
        QStringList ficam;
    };
    // Three products start in ALTERADO each time: No must leave all three, Yes only the unmarked
    // one.
    const Caso casos[] = {
        {Dialogs::Answer::No, QStringList{marcados[0], marcados[1], livre}},
        {Dialogs::Answer::Yes, QStringList{livre}},
    };
    for (const Caso& c : casos) {
        db().exec(QStringLiteral("DELETE FROM ALTERADO"));
        for (const QString& cod : QStringList{marcados[0], marcados[1], livre})
            alterado(cod);
        // The marks of rows 1 and 2 only, wherever the previous search left them.
        for (int linha = 1; linha <= grid4->maxRows(); ++linha)
            grid4->setText(linha, 1, marcados.contains(codigo(linha)) ? "1" : "");
        db().exec(QStringLiteral("UPDATE PRODUTOS SET METODO = 3 WHERE COD_PRODUTO IN (?, ?)"),
                  {marcados[0], marcados[1]});
        QList<Dialogs::Message> perguntasFeitas;
        QList<int> metodosNaPergunta;
        // METODO is sampled while the question is on screen, after the save and before the
        // release, which gives the value to compare with at the end. Other dialogs are skipped.
        // The lambda holds references to locals of this pass, so it is removed right after the
        // click.
        store.dialogs().aoMostrar = [&](const Dialogs::Message& m) {
            if (m.text != kLiberacao) return;
            perguntasFeitas << m;
            for (const QString& cod : marcados)
                metodosNaPergunta << coluna(cod, "METODO").toInt();
        };
        store.dialogs().answer(c.resposta);
        // Requests pile up across passes; without this the second pass would find two.
        etiquetas_.pedidos.clear();
        botao(QStringLiteral("Command16(1)"))->click();
        store.dialogs().aoMostrar = nullptr;

        ASSERT_EQ(etiquetas_.pedidos.size(), 1u);
        EXPECT_EQ(etiquetas_.pedidos[0].botao, PedidoEtiqueta::Botao::Prateleira2);
        ASSERT_EQ(perguntasFeitas.size(), 1);
        EXPECT_EQ(perguntasFeitas[0].title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(perguntasFeitas[0].icon, Dialogs::Icon::Warning);
        EXPECT_EQ(perguntasFeitas[0].buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(perguntasFeitas[0].defaultButton, Dialogs::Answer::No);
        QStringList ficam = c.ficam;
        // alterados() comes ordered by code, while the expected list is in grid order.
        ficam.sort();
        EXPECT_EQ(alterados(), ficam);
        // The release leaves METODO as the save left it.
        QList<int> metodos;
        for (const QString& cod : marcados)
            metodos << coluna(cod, "METODO").toInt();
        EXPECT_EQ(metodos, metodosNaPergunta);
    }
}

TEST_F(PprodutoPrateleirasTest, AnEmptyGridPrintsAndAsksNothing) {
    pesquisar(2, QStringLiteral("NENHUM PRODUTO TEM ESTE NOME"));
    ASSERT_EQ(grid4->maxRows(), 0);
    for (const char* b : {"Command16(0)", "Command16(1)"})
        botao(QString::fromLatin1(b))->click();
    EXPECT_TRUE(etiquetas_.pedidos.empty());
    EXPECT_EQ(perguntas(), 0);
}

} // namespace
} // namespace kv::test
