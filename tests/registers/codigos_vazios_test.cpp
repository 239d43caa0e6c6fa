#include "common/recording_runner.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/schema.h"
#include "registers/Form_Produtos.h"
#include "registers/pesquisa_produtos.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "support/etiquetas_registradas.h"
#include "support/test_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace kv;

namespace {

std::vector<qint64> faixa(qint64 de, qint64 ate) {
    std::vector<qint64> v;
    for (qint64 n = de; n <= ate; ++n)
        v.push_back(n);
    return v;
}

std::vector<qint64> juntar(std::vector<qint64> a, const std::vector<qint64>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CodigosVaziosTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.abrirMercadoVazio({criarEsquemaProdutos})); }

    Database& db() { return store.app().mercado(); }

    void produtos(const QStringList& codigos) {
        Transaction t(db());
        for (const QString& c : codigos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO) VALUES (?, 'X')", {c});
        t.commit();
    }
    void desativados(const QStringList& codigos) {
        for (const QString& c : codigos)
            db().exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DESCRICAO) VALUES (?, 'X')",
                      {c});
    }

    test::TestStore store;
};

QStringList internos(const std::vector<qint64>& numeros) {
    QStringList c;
    for (qint64 n : numeros)
        c << codigoInterno(n);
    return c;
}

QStringList barras(int quantos) {
    QStringList c;
    for (int i = 0; i < quantos; ++i)
        c << QStringLiteral("789%1").arg(1000000000LL + 7 * i, 10, 10, QLatin1Char('0'));
    return c;
}

TEST_F(CodigosVaziosTest, TheWalkOffersOnlyFreeCodesUpToItsBound) {
    struct Caso {
        const char* nome;
        QStringList produtos;
        QStringList desativados;
        int limite;
        const char* proposta; // "" when none
        std::vector<qint64> lista;
    };
    const QStringList gaps = internos({1, 2, 3, 5, 6}) + barras(200);
    QStringList corridos = internos(faixa(1, 1000));
    QStringList furado = corridos;
    furado.removeAll(codigoInterno(537));
    const Caso casos[] = {
        {"1,2,3,5,6 e códigos de barras",
         gaps,
         {},
         100,
         "000000000004",
         juntar({4}, faixa(7, 106))},
        {"o mesmo com 4 desativado", gaps, internos({4}), 100, "000000000007", faixa(7, 106)},
        {"1,2,3", internos({1, 2, 3}), {}, 100, "000000000004", {4}},
        {"catálogo vazio", {}, {}, 100, "000000000001", {}},
        {"contagem 0", gaps, {}, 0, "000000000004", {4}},
        {"contagem negativa", gaps, {}, -5, "000000000004", {4}},
        // A code after a gap is never offered: the walk used to propose 4 here.
        {"1,2,4", internos({1, 2, 4}), {}, 100, "000000000003", {3, 5}},
        {"1,2,3 com 4 desativado", internos({1, 2, 3}), internos({4}), 100, "000000000005", {5}},
        // The bound of the proposal is the count, not one deactivated candidate.
        {"desativados seguidos",
         internos({1, 2, 3}),
         internos({4, 5, 6}),
         100,
         "000000000007",
         {7}},
        {"todos desativados até o limite", internos({1}), internos(faixa(2, 5)), 3, "", {}},
        {"1 a 1000", corridos, {}, 100, "000000001001", {1001}},
        {"1 a 1000 sem 537", furado, {}, 100, "000000000537", {537, 1001}},
        // A code kept without its zeros holds its number (and, sorting after the others,
        // keeps the list going to its bound).
        {"4 sem zeros", internos({1, 2, 3}) << "4", {}, 2, "000000000005", {5, 6, 7}},
        {"desativado sem zeros", internos({1, 2, 3}), {"4"}, 100, "000000000005", {5}},
        // Codes of other forms sort among the numbers but hold none of them.
        {"códigos estranhos",
         internos({1, 2}) << "00000000003A"
                          << "ABC",
         {},
         2,
         "000000000003",
         {3, 4, 5}},
        // A 13-digit code sorts inside the run 1 to 7: it fills no number.
        {"1,2,3,6,7 e 0000000000031",
         internos({1, 2, 3, 6, 7}) << "0000000000031",
         {},
         100,
         "000000000004",
         {4, 5, 8}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("DELETE FROM PRODUTOS");
        db().exec("DELETE FROM PRODUTOS_INATIVOS");
        produtos(c.produtos);
        desativados(c.desativados);
        EXPECT_EQ(primeiroCodigoLivre(db(), c.limite).value_or(QString()),
                  QString::fromLatin1(c.proposta));
        EXPECT_EQ(codigosLivres(db(), c.limite), c.lista);
    }
}

TEST_F(CodigosVaziosTest, AnEmptyCatalogueSkipsADeactivatedFirstCode) {
    desativados(internos({1}));
    EXPECT_TRUE(catalogoVazio(db()));
    EXPECT_EQ(primeiroCodigoLivre(db(), 100), QStringLiteral("000000000002"));
    EXPECT_TRUE(codigosLivres(db(), 100).empty());
}

} // namespace

namespace {

// The register over a new store whose catalogue holds 1, 2, 3, 5 and 6, opened in New mode.
class CodigosVaziosJanelaTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        for (qint64 n : {1, 2, 3, 5, 6})
            app().mercado().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO) VALUES (?, ?)",
                                 {codigoInterno(n), QString("PRODUTO %1").arg(n)});
        store.entrarComoGerente(QStringLiteral("11220001"));
        app().state.modo_novo_produto = -1;
        janela = std::make_unique<Form_Produtos>(app(), processos, etiquetas);
    }
    void TearDown() override { janela.reset(); }

    App& app() { return store.app(); }

    test::TestStore store;
    test::RecordingRunner processos;
    EtiquetasRegistradas etiquetas;
    std::unique_ptr<Form_Produtos> janela;
};

TEST_F(CodigosVaziosJanelaTest, ListsProposesAndTakesAFreeCode) {
    Form_Produtos& w = *janela;
    // Filled on loading: the gap and the number after the last product.
    EXPECT_EQ(w.grid_vazios->maxRows(), 1);
    ASSERT_EQ(w.grid_vazios->maxCols(), 2);
    EXPECT_EQ(w.grid_vazios->text(1, 1), "4");
    EXPECT_EQ(w.grid_vazios->text(1, 2), "7");
    EXPECT_GT(w.grid_vazios->colWidth(1), 0);

    w.show();
    EXPECT_EQ(w.modo(), Form_Produtos::Modo::Novo);
    EXPECT_EQ(w.Text1[0]->text(), "000000000004");
    EXPECT_EQ(w.Label5->text(), digito_ean13("000000000004"));

    emit w.grid_vazios->cellDoubleClicked(1, 2);
    EXPECT_EQ(w.Text1[0]->text(), "000000000007");
    EXPECT_EQ(w.Label5->text(), digito_ean13("000000000007"));
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join(" | ").toStdString();
}

// The operator types how many codes to examine beside "Códigos vazios" and clicks "&Novo": a
// count bounds the codes listed and proposed; any other text is refused with its message, the
// operator is sent back to the box and nothing is listed or proposed.
TEST_F(CodigosVaziosJanelaTest, TheTypedLimitIsACountOrIsRefused) {
    Form_Produtos& w = *janela;
    w.show();
    const struct {
        const char* digitado;
        const char* mensagem; // empty: accepted
        const char* livres;   // the codes listed
        const char* proposto; // the code box
    } casos[] = {
        {"1", "", "4|7", "000000000004"},
        {"abc", "Códigos vazios: \"abc\" não é um número.", "", ""},
        {"2,5", "Códigos vazios: \"2,5\" não é um número inteiro.", "", ""},
        {"-1", "Códigos vazios: \"-1\" não pode ser negativo.", "", ""},
        {" 100 ", "", "4|7", "000000000004"},
    };
    QPushButton* novo = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Novo")) novo = b;
    ASSERT_NE(novo, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        w.Text4->selectAll();
        QTest::keyClick(w.Text4, Qt::Key_Delete);
        QTest::keyClicks(w.Text4, QString::fromUtf8(c.digitado));
        novo->click();
        QStringList livres;
        for (int col = 1; col <= w.grid_vazios->maxCols(); ++col)
            livres << w.grid_vazios->text(1, col);
        EXPECT_EQ(livres.join('|'), QString::fromLatin1(c.livres));
        EXPECT_EQ(w.Text1[0]->text(), QString::fromLatin1(c.proposto));
        const QString mensagem = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(store.dialogs().texts(),
                  mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }
}

} // namespace
