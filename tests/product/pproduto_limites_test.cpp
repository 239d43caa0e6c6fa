#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/limites.h"
#include "product/pproduto_fixture.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::Produto;

namespace {

// The record's tab "Qt.Limit." over a demo store.
class PprodutoLimitesTest : public test::PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        grupo = produto(0).grupo;
        db().exec("UPDATE PRODUTOS SET PRECO2 = 0, METODO = 2");
    }

    void entrarNaAba() {
        abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(8);
        grid = grade(QStringLiteral("grid_qt_limite"));
    }
    QComboBox* grupos() { return filho<QComboBox>(QStringLiteral("Combo5")); }
    QPushButton* comando(int indice) { return botao(QStringLiteral("Command40(%1)").arg(indice)); }
    void listar(const QString& g) {
        grupos()->setCurrentIndex(grupos()->findText(g));
        ASSERT_EQ(grupos()->currentText(), g);
        comando(0)->click();
    }
    // What the operator's typing leaves in a "Limitado a" cell.
    void digitar(int linha, const QString& texto) {
        GridModel& m = grid->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, 2), texto, Qt::EditRole));
    }
    void clicarTitulo(int coluna) {
        QHeaderView* h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna - 1) + 5, h->height() / 2));
    }
    QStringList codigosDaGrade() {
        QStringList c;
        for (int r = 1; r <= grid->maxRows(); ++r)
            c << grid->text(r, 1).left(12);
        return c;
    }
    QStringList codigosDoGrupo(const QString& g) {
        QStringList c = db().textos("SELECT COD_PRODUTO FROM PRODUTOS WHERE GRUPO = ?", {g});
        c.sort();
        return c;
    }
    double limite(const QString& codigo) { return coluna(codigo, "PRECO2").toDouble(); }
    // Everything of the products but their limits, to see that nothing else changes.
    QStringList semLimites() {
        return linhasDaConsulta("SELECT COD_PRODUTO, METODO, ETIQUETAS, IMPRESSO, PRECOVENDA, "
                                "PRECOPROMOCAO, PROMOCAOATIVA FROM PRODUTOS ORDER BY COD_PRODUTO")
               << QString::number(contar("SELECT COUNT(*) FROM TODOSOSPRECOS") +
                                  contar("SELECT COUNT(*) FROM MEDIAVENDA"));
    }

    Grid* grid = nullptr;
    QString grupo;
};

TEST_F(PprodutoLimitesTest, ListsEveryProductOrOneGroupInDescriptionOrder) {
    const Produto p = produto(0);
    db().exec("UPDATE PRODUTOS SET PRECO2 = 2.5 WHERE COD_PRODUTO = ?", {p.codigo});
    entrarNaAba();
    ASSERT_GT(grupos()->count(), 1);
    EXPECT_EQ(grupos()->itemText(0), QString::fromLatin1(kTodosLimites));
    EXPECT_EQ(grupos()->currentIndex(), 0);
    EXPECT_NE(grupos()->findText(grupo), -1);

    struct Caso {
        QString grupo;
        QStringList codigos;
    } casos[] = {
        {QString::fromLatin1(kTodosLimites),
         db().textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO")},
        {grupo, codigosDoGrupo(grupo)},
    };
    for (const Caso& c : casos) {
        listar(c.grupo);
        ASSERT_FALSE(c.codigos.isEmpty());
        QStringList vistos = codigosDaGrade();
        vistos.sort();
        EXPECT_EQ(vistos, c.codigos) << c.grupo.toStdString();
        QStringList descricoes;
        for (int r = 1; r <= grid->maxRows(); ++r)
            descricoes << grid->text(r, 2).toUpper();
        // A server made with another locale orders by its own rules.
        if (db().ordenaPorCodigo()) {
            EXPECT_TRUE(std::is_sorted(descricoes.begin(), descricoes.end()))
                << descricoes.join('\n').toStdString();
        }
        const int linha = static_cast<int>(codigosDaGrade().indexOf(p.codigo)) + 1;
        ASSERT_GT(linha, 0);
        EXPECT_EQ(grid->text(linha, 1), p.celula());
        EXPECT_EQ(grid->text(linha, 2), p.descricao);
        EXPECT_EQ(grid->text(linha, 3), "2.5");
    }
    EXPECT_LT(grid->maxRows(), contar("SELECT COUNT(*) FROM PRODUTOS"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoLimitesTest, GroupListingMatchesTheNameLiterallyInAnyCaseThroughItsIndex) {
    const Produto a = produto(4);
    const Produto b = produto(9);
    db().exec("UPDATE PRODUTOS SET GRUPO = 'D''OESTE 100%' WHERE COD_PRODUTO IN (?, ?)",
              {a.codigo, b.codigo});
    db().exec("UPDATE PRODUTOS SET DESCRICAO = 'AAA PRIMEIRO' WHERE COD_PRODUTO = ?", {b.codigo});
    const std::vector<LimiteProduto> l = listarLimites(db(), "  d'oeste 100%  ");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].celula(), b.celula());
    EXPECT_EQ(l[0].descricao, "AAA PRIMEIRO");
    EXPECT_EQ(l[1].celula(), a.celula());
    EXPECT_TRUE(listarLimites(db(), "D'OESTE").empty());
    EXPECT_EQ(static_cast<int>(listarLimites(db(), " ").size()),
              contar("SELECT COUNT(*) FROM PRODUTOS"));

    QVariantList params;
    const QString sql = consultaLimites(grupo, params);
    const PlanoConsulta p = db().plano(sql, params);
    EXPECT_EQ(p.indices, QStringList{"PRODUTOS_GRUPO"}) << p.texto.toStdString();
    EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
}

TEST(LimitesTest, ACellIsReadAsAQuantityAndAnythingElseIsRefused) {
    struct Caso {
        const char* celula;
        double limite;
        const char* mensagem; // the refusal, when there is one
    } casos[] = {
        {"2.5", 2.5, nullptr},
        {"2,5", 2.5, nullptr},
        {" 7 ", 7, nullptr},
        {"3", 3, nullptr},
        {".5", 0.5, nullptr},
        {"1.2345", 0, "Limitado a: \"1.2345\" tem mais de 3 casas decimais."},
        {"1.234,5", 1234.5, nullptr},
        {"", 0, nullptr},
        {"0", 0, nullptr},
        {"abc", 0, "Limitado a: \"abc\" não é um número."},
        {"2.5kg", 0, "Limitado a: \"2.5kg\" não é um número."},
        {"1 2", 0, "Limitado a: \"1 2\" não é um número."},
        {"-2", 0, "Limitado a: \"-2\" não pode ser negativo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celula);
        const NumeroDigitado n = lerLimite(QString::fromLatin1(c.celula));
        EXPECT_EQ(n.erro, c.mensagem ? QString::fromUtf8(c.mensagem) : QString());
        if (n.ok()) {
            EXPECT_DOUBLE_EQ(limiteGravado(n), c.limite);
        }
    }
}

TEST_F(PprodutoLimitesTest, TypedLimitsAreStoredAndNothingElseChanges) {
    const QStringList doGrupo = codigosDoGrupo(grupo);
    ASSERT_GE(doGrupo.size(), 3);
    const QString fora = db().scalar("SELECT COD_PRODUTO FROM PRODUTOS WHERE GRUPO <> ? "
                                     "ORDER BY COD_PRODUTO LIMIT 1",
                                     {grupo})
                             .toString();
    db().exec("UPDATE PRODUTOS SET PRECO2 = 7 WHERE COD_PRODUTO = ?", {fora});
    db().exec("UPDATE PRODUTOS SET PRECO2 = 4 WHERE COD_PRODUTO = ?", {doGrupo[2]});
    const QStringList antes = semLimites();
    entrarNaAba();
    listar(grupo);
    const QStringList codigos = codigosDaGrade();
    const int l1 = static_cast<int>(codigos.indexOf(doGrupo[0])) + 1;
    const int l2 = static_cast<int>(codigos.indexOf(doGrupo[1])) + 1;
    const int l3 = static_cast<int>(codigos.indexOf(doGrupo[2])) + 1;

    digitar(l1, "2.5");
    digitar(l2, "abc");
    // A number shows at once as it will be stored; letters stay as typed.
    EXPECT_EQ(grid->text(l1, 3), "2.5");
    EXPECT_EQ(grid->text(l2, 3), "abc");
    digitar(l2, "12,5");
    EXPECT_EQ(grid->text(l2, 3), "12.5");
    // Until saved, nothing is stored.
    EXPECT_EQ(limite(doGrupo[0]), 0);

    comando(2)->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(limite(doGrupo[0]), 2.5);
    EXPECT_DOUBLE_EQ(limite(doGrupo[1]), 12.5);
    EXPECT_DOUBLE_EQ(limite(doGrupo[2]), 4);
    EXPECT_EQ(grid->text(l3, 3), "4");
    EXPECT_DOUBLE_EQ(limite(fora), 7);
    // No change flag, no price history.
    EXPECT_EQ(semLimites(), antes);
}

TEST_F(PprodutoLimitesTest, ALimitAnotherMachineChangedIsKeptNamedAndReadAgain) {
    const QStringList doGrupo = codigosDoGrupo(grupo);
    ASSERT_GE(doGrupo.size(), 3);
    entrarNaAba();
    listar(grupo);
    const QStringList codigos = codigosDaGrade();
    const auto linha = [&](int i) { return static_cast<int>(codigos.indexOf(doGrupo[i])) + 1; };
    digitar(linha(0), "2.5");
    digitar(linha(1), "3");
    // After the listing: another machine limits the first product (which this one changes too)
    // and the third (which this one leaves as read).
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    for (const int i : {0, 2})
        outra.app.mercado().exec("UPDATE PRODUTOS SET PRECO2 = 9 WHERE COD_PRODUTO = ?",
                                 {doGrupo[i]});
    comando(2)->click();
    const QString descricao = coluna(doGrupo[0], "DESCRICAO").toString().trimmed();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{mensagemOutraMaquinaProdutos() + doGrupo[0] + " " + descricao});
    EXPECT_DOUBLE_EQ(limite(doGrupo[0]), 9);
    EXPECT_DOUBLE_EQ(limite(doGrupo[1]), 3);
    EXPECT_DOUBLE_EQ(limite(doGrupo[2]), 9);
    // Read again: the grid shows what is stored.
    EXPECT_EQ(grid->text(linha(0), 3), "9");
    EXPECT_EQ(grid->text(linha(2), 3), "9");
}

TEST_F(PprodutoLimitesTest, ALimitThatIsNoQuantityIsRefusedAndNothingIsStored) {
    const QStringList doGrupo = codigosDoGrupo(grupo);
    ASSERT_GE(doGrupo.size(), 2);
    entrarNaAba();
    listar(grupo);
    const QStringList codigos = codigosDaGrade();
    const int l1 = static_cast<int>(codigos.indexOf(doGrupo[0])) + 1;
    const int l2 = static_cast<int>(codigos.indexOf(doGrupo[1])) + 1;
    // Typed into the cell as the operator does: the first key opens its editor, Tab leaves it.
    const auto digitarNaCelula = [&](int linha, const QString& texto) {
        grid->setFocus();
        grid->setActiveCell(linha, 3);
        for (const QChar c : texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    struct Caso {
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"1 2", "Limitado a: \"1 2\" não é um número."},
        {"abc", "Limitado a: \"abc\" não é um número."},
        {"-2", "Limitado a: \"-2\" não pode ser negativo."},
        {"1000000000", "Limitado a: \"1000000000\" passa do maior valor aceito (999999999)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        digitarNaCelula(l1, "3");
        digitarNaCelula(l2, QString::fromLatin1(c.digitado));
        EXPECT_EQ(grid->text(l1, 3), "3");
        comando(2)->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.front().text, QString::fromUtf8(c.mensagem));
        // Nothing stored, not even the good row; the cursor on the refused cell.
        EXPECT_EQ(limite(doGrupo[0]), 0);
        EXPECT_EQ(limite(doGrupo[1]), 0);
        EXPECT_EQ(grid->activeRow(), l2);
        EXPECT_EQ(grid->activeCol(), 3);
    }

    store.dialogs().clear();
    digitarNaCelula(l2, "2,5");
    comando(2)->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(limite(doGrupo[0]), 3);
    EXPECT_DOUBLE_EQ(limite(doGrupo[1]), 2.5);
}

TEST_F(PprodutoLimitesTest, ZerarTodosClearsTheScreenAndOnlyASaveStoresIt) {
    const QStringList doGrupo = codigosDoGrupo(grupo);
    db().exec("UPDATE PRODUTOS SET PRECO2 = 3");
    entrarNaAba();
    listar(grupo);
    ASSERT_EQ(grid->maxRows(), doGrupo.size());

    comando(1)->click();
    for (int r = 1; r <= grid->maxRows(); ++r)
        EXPECT_EQ(grid->text(r, 3), "0") << r;
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 = 0"), 0);

    comando(2)->click();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 = 0"), doGrupo.size());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 = 0 AND GRUPO <> ?", {grupo}), 0);
}

TEST_F(PprodutoLimitesTest, AFailedSaveWritesNothingAndSaysWhy) {
    entrarNaAba();
    listar(grupo);
    ASSERT_GE(grid->maxRows(), 3);
    for (int r = 1; r <= grid->maxRows(); ++r)
        digitar(r, "5");
    // The last row fails after the others were written.
    const QString ultimo = grid->text(grid->maxRows(), 1).left(12);
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
                  QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(ultimo));

    comando(2)->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const auto& m = store.dialogs().messages.front();
    EXPECT_TRUE(m.text.startsWith("Ocorreu o erro: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("disco cheio")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(ultimo)) << m.text.toStdString();
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 <> 0"), 0);
    // What was typed stays, to be saved again.
    EXPECT_EQ(grid->text(1, 3), "5");

    test::permitir(db(), "PRODUTOS");
    store.dialogs().clear();
    comando(2)->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 = 5"), grid->maxRows());
}

TEST_F(PprodutoLimitesTest, OperatorsWhoMayNotSaveProductsCannotSaveLimits) {
    const Produto p = produto(0);
    struct Caso {
        int nivel;
        const char* alterar1;
    } casos[] = {{0, ""}, {2, "13"}};
    for (const Caso& c : casos) {
        app().state.nivel_operador = c.nivel;
        app().state.programa_alterar[0] = QString::fromLatin1(c.alterar1);
        const ResultadoFicha r = gravarLimites(app(), {{p.codigo, "9", std::nullopt}});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, "Operador sem permissão para alterar produtos.");
        EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
        EXPECT_EQ(limite(p.codigo), 0);
    }

    // Level 0 lists and clears on screen, but its save button stays off.
    app().state.nivel_operador = 0;
    app().state.programa_alterar[0].clear();
    entrarNaAba();
    listar(grupo);
    EXPECT_GT(grid->maxRows(), 0);
    EXPECT_TRUE(comando(1)->isEnabled());
    EXPECT_FALSE(comando(2)->isEnabled());
    comando(1)->click();
    comando(2)->click();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 <> 0"), 0);

    app().state.nivel_operador = 1;
    const ResultadoFicha r = gravarLimites(app(), {{p.codigo, "9", std::nullopt}});
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(limite(p.codigo), 9);
}

TEST_F(PprodutoLimitesTest, AClickOnATitleSortsTheRowsByThatColumn) {
    const QStringList doGrupo = codigosDoGrupo(grupo);
    ASSERT_GE(doGrupo.size(), 3);
    const double limites[] = {10, 0.5, 2};
    for (int i = 0; i < 3; ++i)
        db().exec("UPDATE PRODUTOS SET PRECO2 = ? WHERE COD_PRODUTO = ?", {limites[i], doGrupo[i]});
    db().exec("UPDATE PRODUTOS SET PRECO2 = 20 WHERE GRUPO = ? AND COD_PRODUTO NOT IN (?, ?, ?)",
              {grupo, doGrupo[0], doGrupo[1], doGrupo[2]});
    entrarNaAba();
    listar(grupo);

    clicarTitulo(3);
    EXPECT_EQ(grid->lastSortColumn(), 3);
    EXPECT_EQ(app().state.coluna_ordenacao, 3);
    // Numbers, not texts: 10 after 2.
    EXPECT_EQ(grid->text(1, 1).left(12), doGrupo[1]);
    EXPECT_EQ(grid->text(2, 1).left(12), doGrupo[2]);
    EXPECT_EQ(grid->text(3, 1).left(12), doGrupo[0]);
    EXPECT_EQ(grid->text(1, 3), "0.5");

    clicarTitulo(1);
    EXPECT_EQ(app().state.coluna_ordenacao, 1);
    EXPECT_EQ(codigosDaGrade(), doGrupo);

    // Saving after a sort writes each limit to its own product.
    clicarTitulo(3);
    digitar(1, "1");
    comando(2)->click();
    EXPECT_DOUBLE_EQ(limite(doGrupo[1]), 1);
    EXPECT_DOUBLE_EQ(limite(doGrupo[2]), 2);
    EXPECT_DOUBLE_EQ(limite(doGrupo[0]), 10);
}

// Codes shorter than 12 digits, as the new-product register leaves them until the daily pass:
// "Código" glues the check digit on, so X's cell reads as Y's code.
TEST_F(PprodutoLimitesTest, ShortCodesAreWrittenToTheirOwnProducts) {
    struct Curto {
        const char* codigo;
        const char* digito;
        const char* descricao;
        double limite;
    } curtos[] = {{"1234", "5", "AAAA CURTO X", 0},
                  {"12345", "8", "AAAA CURTO Y", 7},
                  {"777", "2", "AAAA CURTO Z", 0}};
    for (const Curto& c : curtos)
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECO2, UNIDADE, GRUPO, "
                  "METODO) VALUES (?, ?, ?, ?, 'UN', ?, 2)",
                  {c.codigo, c.digito, c.descricao, c.limite, grupo});
    const QStringList antes = semLimites();
    entrarNaAba();
    listar(grupo);
    const auto linhaDe = [&](const QString& descricao) {
        for (int r = 1; r <= grid->maxRows(); ++r)
            if (grid->text(r, 2) == descricao) return r;
        return 0;
    };
    ASSERT_GT(linhaDe("AAAA CURTO Z"), 0);
    EXPECT_EQ(grid->text(linhaDe("AAAA CURTO X"), 1), "12345");
    EXPECT_EQ(grid->text(linhaDe("AAAA CURTO Y"), 1), "123458");
    const auto limites = [&] {
        return QList<double>{limite("1234"), limite("12345"), limite("777")};
    };

    // Unchanged, nothing changes: X's row does not land on Y.
    test::clicar(janela(), "Gravar alterações");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(limites(), (QList<double>{0, 7, 0}));

    test::digitarNaCelula(grid, linhaDe("AAAA CURTO Z"), 3, "3");
    test::clicar(janela(), "Gravar alterações");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(limites(), (QList<double>{0, 7, 3}));

    db().exec("UPDATE PRODUTOS SET PRECO2 = 5 WHERE COD_PRODUTO IN ('1234', '777')");
    test::clicar(janela(), "Listar");
    test::clicar(janela(), "Zerar todos");
    test::clicar(janela(), "Gravar alterações");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(limites(), (QList<double>{0, 0, 0}));
    EXPECT_EQ(semLimites(), antes);
}

TEST_F(PprodutoLimitesTest, ALimitForAProductNotFoundRefusesTheSave) {
    const Produto p = produto(0);
    db().exec("UPDATE PRODUTOS SET PRECO2 = 4 WHERE COD_PRODUTO = ?", {p.codigo});
    // The check digit glued on, as the code cell shows it, is no product's code.
    for (const QString& codigo : {p.celula(), QStringLiteral("999")}) {
        SCOPED_TRACE(codigo.toStdString());
        const ResultadoFicha r =
            gravarLimites(app(), {{p.codigo, "2", std::nullopt}, {codigo, "3", std::nullopt}});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem,
                  "O produto " + codigo + " não foi encontrado; nenhum limite foi gravado.");
        EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
        EXPECT_DOUBLE_EQ(limite(p.codigo), 4);
    }
}

} // namespace
