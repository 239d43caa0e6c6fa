#include "common/handover.h"
#include "common/listagem.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/process.h"
#include "product/janelas_produto.h"
#include "product/pproduto.h"
#include "product/pproduto_fixture.h"
#include "setup/loja.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/preferences.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/paginas_abertas.h"
#include "support/pdf_texto.h"
#include "support/test_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::Produto;

namespace {

// A listing that counts its rebuilds.
class ListagemContada : public Listagem {
public:
    ListagemContada(App& app, ProcessRunner& processos, const QString& nome)
        : Listagem(app, processos, nome) {}
    void relendo() override {
        ++reconstrucoes;
        Listagem::relendo();
    }
    int reconstrucoes = 0;

protected:
    Consulta consulta() override {
        return {QStringLiteral("SELECT COD_PRODUTO || DIGITO, DESCRICAO FROM PRODUTOS "
                               "ORDER BY DESCRICAO"),
                {}};
    }
};

class PprodutoTest : public test::PprodutoFixture {
protected:
    void procurarDescricao(const QString& texto) {
        entrar(campo(0));
        campo(2)->setFocus();
        campo(2)->setText(texto);
        campo(16)->setFocus();
    }

    // Every column of the product's row, to see that nothing was written.
    QVariantList linha(const QString& codigo) {
        QSqlQuery q =
            db().query(QStringLiteral("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo});
        QVariantList v;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i);
        return v;
    }
    int historicos(const QString& codigo) {
        int n = 0;
        for (const char* t : {"TODOSOSPRECOS WHERE CODIGO", "MEDIACUSTO WHERE COD_PRODUTO",
                              "MEDIAVENDA WHERE COD_PRODUTO", "PRECOS_ESPECIAIS WHERE CODIGO"})
            n += contar(QStringLiteral("SELECT COUNT(*) FROM %1 = ?").arg(QLatin1String(t)),
                        {codigo});
        return n;
    }
    QString arquivoAuditoria() { return store.data(nomeArquivoAuditoria(app().clock().today())); }
    EtiquetasRegistradas& etiquetas() { return etiquetas_; }
};

TEST_F(PprodutoTest, OpensFromTheMenuWithItsTabsAndChoiceLists) {
    pproduto* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ficha do produto"));
    auto* abas = filho<QTabWidget>(QStringLiteral("SSTab1"));
    const QStringList esperadas = {"&Pesquisar/Alterar", "Lote",    "&Troca",   "Em promoção",
                                   "Imp/Exp Encarte",    "Coletor", "Diversos", "Prod.Comp.",
                                   "Qt.Limit.",          "NCM"};
    ASSERT_EQ(abas->count(), esperadas.size());
    for (int i = 0; i < abas->count(); ++i)
        EXPECT_EQ(abas->tabText(i), esperadas.at(i));
    EXPECT_EQ(QApplication::focusWidget(), campo(0));
    EXPECT_EQ(filho<QComboBox>(QStringLiteral("Combo1(0)"))->count(),
              contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDORES")));
    // One blank entry, then the groups.
    EXPECT_EQ(filho<QComboBox>(QStringLiteral("Combo1(1)"))->count(),
              contar(QStringLiteral("SELECT COUNT(*) FROM GRUPOS")) + 1);
    EXPECT_EQ(app().state.modo_pesquisa, 0);

    // Closing from the menu shows the stock window again.
    w->close();
    EXPECT_TRUE(app().windows().loaded(QStringLiteral("Estoque"))->isVisible());
}

TEST_F(PprodutoTest, CestButtonOpensThePublicCestTable) {
    abrir();
    test::PaginasAbertas paginas;
    botao(QStringLiteral("Command30"))->click();
    ASSERT_EQ(paginas.abertas.size(), 1);
    EXPECT_EQ(paginas.abertas[0].toString(), QString::fromLatin1(kEnderecoTabelaCest));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoTest, LoadingPreparesPostersPreferencesAndSwitches) {
    // The without-prices flag file holds 1; the store keeps stock apart in two places.
    const QString semPrecos = app().paths().resolve(QStringLiteral("C:\\TVL\\NQUERO.DAD"));
    QDir().mkpath(QFileInfo(semPrecos).absolutePath());
    writeTextFile(semPrecos, {QStringLiteral("1")});
    item(28, QStringLiteral("S"));
    item(104, QString());
    db().exec(QStringLiteral("DELETE FROM CARTAZ"));
    abrir();

    // The poster settings row is made from the grid's defaults.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CARTAZ")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TITULO || '/' || COMCODIGOCARTAZ2 FROM CARTAZ"))
                  .toString(),
              QStringLiteral("PROMOÇÃO/N"));
    // Counts of the panels at their defaults, stored for the operator.
    EXPECT_EQ(filho<QLineEdit>(QStringLiteral("Text13"))->text(), QStringLiteral("20"));
    EXPECT_EQ(filho<QLineEdit>(QStringLiteral("Text14"))->text(), QStringLiteral("11"));
    const auto preferencia = [&](const char* rotina) {
        return db()
            .scalar(QStringLiteral("SELECT PADRAO FROM PADRONIZACAO WHERE ROTINA = ?"),
                    {QString::fromLatin1(rotina)})
            .toString();
    };
    EXPECT_EQ(preferencia("GRID_VENDIDOS"), QStringLiteral("20"));
    EXPECT_EQ(preferencia("GRID1"), QStringLiteral("11"));
    // Without prices: the price grids hidden and the choice stored.
    EXPECT_TRUE(filho<QCheckBox>(QStringLiteral("Check4"))->isChecked());
    EXPECT_EQ(preferencia("pproduto/Check4"), QStringLiteral("1"));
    EXPECT_FALSE(grade(QStringLiteral("grid1"))->isVisible());
    // The tax situations as the field's tip, the split stock shown, no customer-plus price.
    EXPECT_TRUE(campo(6)->toolTip().startsWith(QStringLiteral("1-")))
        << campo(6)->toolTip().toStdString();
    EXPECT_TRUE(campo(22)->isVisible());
    EXPECT_TRUE(campo(23)->isVisible());
    EXPECT_FALSE(campo(27)->isVisible());
    janela()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A row whose last setting is missing gets "N"; the label buttons follow item 29.
    db().exec(QStringLiteral("UPDATE CARTAZ SET COMCODIGOCARTAZ2 = NULL, TITULO = 'OFERTA'"));
    struct Caso {
        const char* item29;
        bool etiqM;
        bool segundoVisivel;
        const char* segundo;
    };
    const Caso casos[] = {{"", false, true, "Iniciar Etiq."},
                          {"2", true, false, "Imprimir agora"},
                          {"1", true, true, "Iniciar Etiq."},
                          {"4", true, false, "Iniciar Etiq."}};
    for (const Caso& c : casos) {
        item(29, QString::fromLatin1(c.item29));
        abrir();
        EXPECT_EQ(grade(QStringLiteral("GRID_CARTAZ"))->text(5, 2), QStringLiteral("OFERTA"));
        EXPECT_EQ(grade(QStringLiteral("GRID_CARTAZ"))->text(27, 2), QStringLiteral("N"));
        EXPECT_EQ(botao(QStringLiteral("Command5(0)"))->isEnabled(), c.etiqM) << c.item29;
        EXPECT_EQ(botao(QStringLiteral("Command5(1)"))->isEnabled(), c.etiqM) << c.item29;
        EXPECT_EQ(botao(QStringLiteral("Command5(1)"))->isVisible(), c.segundoVisivel) << c.item29;
        EXPECT_EQ(botao(QStringLiteral("Command5(1)"))->text(), QString::fromUtf8(c.segundo))
            << c.item29;
        janela()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COMCODIGOCARTAZ2 FROM CARTAZ")).toString(),
              QStringLiteral("N"));
}

TEST_F(PprodutoTest, FindsAProductByItsTypedOrScannedCode) {
    abrir();
    const Produto p = produto(3);
    struct Caso {
        const char* nome;
        QString item23;
        QString digitado;
    };
    const Caso casos[] = {
        {"scanned EAN-13", QString(), p.codigo + p.digito},
        {"12 digits, item 23 = 13", QStringLiteral("13"), p.codigo},
    };
    for (const Caso& c : casos) {
        item(23, c.item23);
        digitarCodigo(c.digitado);
        EXPECT_EQ(campo(0)->text(), p.codigo) << c.nome;
        EXPECT_EQ(campo(1)->text(), p.digito) << c.nome;
        EXPECT_EQ(campo(2)->text(), p.descricao) << c.nome;
        ASSERT_EQ(lista()->count(), 1) << c.nome;
        EXPECT_TRUE(lista()->item(0)->text().endsWith(p.codigo + p.digito)) << c.nome;
        EXPECT_EQ(app().state.modo_pesquisa, -1) << c.nome;
        EXPECT_EQ(filho<QComboBox>(QStringLiteral("Combo1(0)"))->currentText(), p.fornecedor);
        EXPECT_FALSE(botao(QStringLiteral("OUTRO(1)"))->isEnabled());
    }
}

TEST_F(PprodutoTest, UnknownCodeOffersTheRegisterWhichCreatesTheProduct) {
    abrir();
    const QString codigo = QStringLiteral("789555000017");
    const QString digito = digito_ean13(codigo);

    // No: nothing is registered and the record is empty in search mode.
    store.dialogs().answer(Dialogs::Answer::No);
    digitarCodigo(codigo + digito);
    EXPECT_TRUE(store.dialogs().shown(
        QStringLiteral("Este produto não está cadastrado! Deseja incluí-lo agora?")));
    EXPECT_EQ(store.dialogs().messages.last().defaultButton, Dialogs::Answer::No);
    EXPECT_TRUE(campo(0)->text().isEmpty());
    EXPECT_EQ(app().state.modo_pesquisa, 0);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("cprodut")), nullptr);

    // Yes: the register opens on the code and creates the product.
    QString codigoNaJanela;
    QTimer::singleShot(0, [&] {
        QWidget* c = app().windows().loaded(QStringLiteral("cprodut"));
        ASSERT_NE(c, nullptr);
        codigoNaJanela = c->findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->text();
        c->findChild<QLineEdit*>(QStringLiteral("Text1(2)"))
            ->setText(QStringLiteral("SUCO D'UVA 1L"));
        c->findChild<QLineEdit*>(QStringLiteral("Text1(5)"))->setText(QStringLiteral("UN"));
        c->findChild<QLineEdit*>(QStringLiteral("Text1(6)"))->setText(QStringLiteral("1"));
        c->findChild<QLineEdit*>(QStringLiteral("Text1(10)"))->setText(QStringLiteral("7.49"));
        // Leaving the lists takes the supplier and group chosen and enables the save.
        for (const char* lista : {"Combo1(0)", "Combo1(1)"}) {
            QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(c->findChild<QComboBox*>(QString::fromLatin1(lista)),
                                        &saida);
        }
        c->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
    });
    store.dialogs().answer(Dialogs::Answer::Yes);
    digitarCodigo(codigo + digito);
    EXPECT_EQ(codigoNaJanela, codigo);
    EXPECT_EQ(coluna(codigo, QStringLiteral("DESCRICAO")).toString(),
              QStringLiteral("SUCO D'UVA 1L"));
    EXPECT_EQ(coluna(codigo, QStringLiteral("DIGITO")).toString(), digito);
    EXPECT_EQ(Money::fromDb(coluna(codigo, QStringLiteral("PRECOVENDA"))), Money::fromCents(749));
    EXPECT_EQ(coluna(codigo, QStringLiteral("METODO")).toInt(), 1);
    EXPECT_EQ(coluna(codigo, QStringLiteral("IMPRESSO")).toInt(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = ? AND "
                                    "PRECOVENDAANTERIOR = 0 AND PRECOVENDAATUAL = ?"),
                     {codigo, Money::fromCents(749).toDb()}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = ? AND "
                                    "PRECO = ?"),
                     {codigo, Money::fromCents(749).toDb()}),
              1);
    EXPECT_EQ(app().state.cadastro_pelo_produto, 0);
    // The record does not load the new product; looking it up does.
    EXPECT_TRUE(campo(0)->text().isEmpty());
    janela()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela()));
    digitarCodigo(codigo);
    EXPECT_EQ(campo(2)->text(), QStringLiteral("SUCO D'UVA 1L"));
}

TEST_F(PprodutoTest, TheRegisterFromTheMenuTakesATypedCode) {
    const QString codigo = QStringLiteral("789555000024");
    QTimer::singleShot(0, [&] {
        QWidget* c = app().windows().loaded(QStringLiteral("cprodut"));
        ASSERT_NE(c, nullptr);
        auto sair = [](QWidget* w) {
            QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w, &saida);
        };
        // A scanned code with its check digit.
        auto* caixa = c->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
        caixa->setText(codigo + digito_ean13(codigo));
        sair(caixa);
        c->findChild<QLineEdit*>(QStringLiteral("Text1(2)"))->setText(QStringLiteral("AGUA 500ML"));
        c->findChild<QLineEdit*>(QStringLiteral("Text1(5)"))->setText(QStringLiteral("UN"));
        c->findChild<QLineEdit*>(QStringLiteral("Text1(6)"))->setText(QStringLiteral("1"));
        sair(c->findChild<QComboBox*>(QStringLiteral("Combo1(0)")));
        sair(c->findChild<QComboBox*>(QStringLiteral("Combo1(1)")));
        c->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        // From the menu the register stays open for the next product.
        c->findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    });
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    app().windows().showModal(QStringLiteral("cprodut"));
    EXPECT_EQ(coluna(codigo, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("AGUA 500ML"));
    EXPECT_EQ(coluna(codigo, QStringLiteral("DIGITO")).toString(), digito_ean13(codigo));
    EXPECT_EQ(coluna(codigo, QStringLiteral("UNIDADE")).toString(), QStringLiteral("UN"));
}

TEST_F(PprodutoTest, DescriptionSearchTakesApostrophesLiterally) {
    const Produto p = produto(5);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
              {QStringLiteral("BISCOITO D'AGUA 200G"), p.codigo});
    abrir();
    procurarDescricao(QStringLiteral("D'AGUA"));
    ASSERT_EQ(lista()->count(), 1);
    EXPECT_EQ(campo(0)->text(), p.codigo);
    EXPECT_EQ(filho<QLabel>(QStringLiteral("Label17"))->text(), QStringLiteral("1 ENCONTRADO"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    procurarDescricao(QStringLiteral("'; DROP TABLE PRODUTOS; --"));
    ASSERT_TRUE(store.dialogs().shown(QStringLiteral("NÃO ENCONTRADO...")));
    EXPECT_EQ(store.dialogs().messages.last().title, QStringLiteral("Torvale 2000"));
    EXPECT_EQ(store.dialogs().messages.last().icon, Dialogs::Icon::Critical);
    EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
}

// The operator types a description into the search and presses Enter: the products come.
TEST_F(PprodutoTest, EnterInTheDescriptionSearches) {
    const Produto p = produto(7);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
              {QStringLiteral("ZZFEIJAO CARIOCA 1KG"), p.codigo});
    abrir();
    entrar(campo(0));
    QTest::keyClick(campo(0), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), campo(2));
    QTest::keyClicks(campo(2), QStringLiteral("ZZFEIJ"));
    QTest::keyClick(campo(2), Qt::Key_Return);
    ASSERT_EQ(lista()->count(), 1);
    EXPECT_EQ(campo(0)->text(), p.codigo);
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZFEIJAO CARIOCA 1KG"));
}

// Catalogues hold both spellings and clerks type either: the search finds the product whatever
// the accents and the letter case, typed or stored.
TEST_F(PprodutoTest, TheDescriptionSearchSetsAccentsAndCaseAside) {
    const struct {
        const char* guardada;
        const char* digitada;
    } casos[] = {
        {"ZZPAO FRANCES KG", "zzpão"},
        {"ZZPÃO DE QUEIJO", "ZZPAO DE"},
        {"zzPão caseiro", "ZZPAO CAS"},
        {"ZZÁGUA SANITÁRIA 1L", "zzagua sanit"},
    };
    const Produto p = produto(7);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitada);
        const QString guardada = QString::fromUtf8(c.guardada);
        db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
                  {guardada, p.codigo});
        abrir();
        entrar(campo(0));
        QTest::keyClick(campo(0), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), campo(2));
        // Typed key by key, accented letters too, into the box that has the focus.
        test::teclar(QString::fromUtf8(c.digitada));
        QTest::keyClick(campo(2), Qt::Key_Return);
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('\n').toStdString();
        ASSERT_EQ(lista()->count(), 1);
        EXPECT_EQ(campo(0)->text(), p.codigo);
        EXPECT_EQ(campo(2)->text(), guardada);
        app().windows().unload(QStringLiteral("pproduto"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PprodutoTest, PreviousAndNextStepThroughTheResultList) {
    for (int i = 0; i < 3; ++i)
        db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
                  {QStringLiteral("ZZTESTE %1").arg(i), produto(10 + i).codigo});
    abrir();
    procurarDescricao(QStringLiteral("ZZTESTE"));
    ASSERT_EQ(lista()->count(), 3);
    QPushButton* anterior = botao(QStringLiteral("OUTRO(0)"));
    QPushButton* proximo = botao(QStringLiteral("OUTRO(1)"));
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZTESTE 0"));
    EXPECT_FALSE(anterior->isEnabled());
    proximo->click();
    proximo->click();
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZTESTE 2"));
    EXPECT_FALSE(proximo->isEnabled());
    EXPECT_TRUE(anterior->isEnabled());
    anterior->click();
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZTESTE 1"));

    // A click on an entry loads its product.
    lista()->setCurrentRow(0);
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZTESTE 0"));
}

TEST_F(PprodutoTest, ListsTheProductsOfAGroupAndOfASupplier) {
    const Produto p = produto(7);
    abrir();
    auto* grupos = filho<QComboBox>(QStringLiteral("Combo1(1)"));
    grupos->setCurrentIndex(grupos->findText(p.grupo));
    botao(QStringLiteral("Command23"))->click();
    const int doGrupo =
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE GRUPO = ?"), {p.grupo});
    ASSERT_GT(doGrupo, 1);
    EXPECT_EQ(lista()->count(), doGrupo);
    EXPECT_EQ(campo(4)->text(), p.grupo);

    auto* fornecedores = filho<QComboBox>(QStringLiteral("Combo1(0)"));
    fornecedores->setCurrentIndex(fornecedores->findText(p.fornecedor));
    botao(QStringLiteral("Command21"))->click();
    const int doFornecedor = contar(
        QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE FORNECEDOR = ?"), {p.fornecedor});
    ASSERT_GT(doFornecedor, 0);
    EXPECT_EQ(lista()->count(), doFornecedor);
    EXPECT_EQ(campo(3)->text(), p.fornecedor);
}

TEST_F(PprodutoTest, ShowsTheHistoriesAndTheDailySalesOfAWeighedProduct) {
    const Produto p = produto(17);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET UNIDADE = 'kg', ESTOQUEATUAL = 2.5, "
                             "PIS = NULL, PRECOCOMPRA = ?, PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1000).toDb(), Money::fromCents(800).toDb(), p.codigo});
    for (const char* t : {"MEDIACUSTO", "MEDIAVENDA", "DESEMPENHO"})
        db().exec(QStringLiteral("DELETE FROM %1 WHERE COD_PRODUTO = ?").arg(QLatin1String(t)),
                  {p.codigo});
    for (int i = 1; i <= 3; ++i) {
        const QString dia = QDate(2026, 3, i).toString(Qt::ISODate);
        db().exec(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, "
                                 "PRECO, QUANTIDADE, qt_COMPRADA, NOTAFISCAL) "
                                 "VALUES (?, ?, '10:00:00', 'ALVORADA', ?, 1, 0.5, NULL)"),
                  {p.codigo, dia, Money::fromCents(900 + i).toDb()});
        db().exec(QStringLiteral("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) "
                                 "VALUES (?, ?, ?, '10:00:00')"),
                  {p.codigo, Money::fromCents(1200 + i).toDb(), dia});
        db().exec(QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                                 "VALUES (?, ?, ?)"),
                  {p.codigo, QDate(2026, 3, 7 + i).toString(Qt::ISODate), i});
    }
    abrir();
    digitarCodigo(p.codigo);
    EXPECT_EQ(campo(7)->text(), QStringLiteral("2.500"));
    EXPECT_EQ(grade(QStringLiteral("GRID_IMPOSTO"))->text(1, 2), QStringLiteral("0"));
    EXPECT_EQ(grade(QStringLiteral("GRID_IMPOSTO"))->text(5, 3), QString());

    Grid* compras = grade(QStringLiteral("grid1"));
    EXPECT_EQ(compras->text(1, 1), QStringLiteral("03/03/2026"));
    EXPECT_EQ(compras->text(1, 3), QStringLiteral("9.03"));
    EXPECT_EQ(compras->text(1, 4), QStringLiteral("1.000"));
    EXPECT_EQ(compras->text(1, 6), QStringLiteral("1.500"));
    EXPECT_EQ(compras->text(3, 1), QStringLiteral("01/03/2026"));
    EXPECT_EQ(grade(QStringLiteral("grid2"))->text(1, 2), QStringLiteral("12.03"));
    // A price below cost: negative margin and markup.
    EXPECT_EQ(grade(QStringLiteral("grid3"))->text(1, 3), QStringLiteral("-25.00"));
    EXPECT_EQ(filho<QLabel>(QStringLiteral("Label8"))->text(), QStringLiteral("-20.000 %"));

    Grid* vendas = grade(QStringLiteral("GRID_VENDIDOS"));
    ASSERT_EQ(vendas->maxRows(), 4);
    EXPECT_EQ(vendas->text(1, 1), QStringLiteral("TOTAL:"));
    EXPECT_EQ(vendas->text(1, 2), QStringLiteral("6.000"));
    EXPECT_EQ(vendas->text(2, 1), QStringLiteral("10/03/2026"));
    // The last 20 days, today first, a day without sales at 0.
    QTest::mouseClick(filho<QRadioButton>(QStringLiteral("UltDias")), Qt::LeftButton);
    ASSERT_EQ(vendas->maxRows(), 21);
    EXPECT_EQ(vendas->text(2, 2), QStringLiteral("3.000"));
    EXPECT_EQ(vendas->text(5, 1), QStringLiteral("07/03/2026"));
    EXPECT_EQ(vendas->text(5, 2), QStringLiteral("0.000"));
    // Back on the record's tab from another one: "Últ.Vendas" again, with its rows.
    auto* abas = filho<QTabWidget>(QStringLiteral("SSTab1"));
    abas->setCurrentIndex(1);
    abas->setCurrentIndex(0);
    EXPECT_TRUE(filho<QRadioButton>(QStringLiteral("UltVendas"))->isChecked());
    EXPECT_EQ(vendas->maxRows(), 4);

    // "Sem preços (+rápido)" hides the price grids and stores the operator's choice.
    QTest::mouseClick(filho<QCheckBox>(QStringLiteral("Check4")), Qt::LeftButton);
    EXPECT_FALSE(compras->isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PADRAO FROM PADRONIZACAO WHERE ROTINA = ?"),
                          {QStringLiteral("pproduto/Check4")})
                  .toString(),
              QStringLiteral("1"));
}

TEST_F(PprodutoTest, FieldRulesRefuseBadUnitsAndTaxSituations) {
    abrir();
    digitarCodigo(produto(2).codigo);
    struct Caso {
        int campo;
        QString texto;
        QString mensagem;
    };
    const Caso casos[] = {
        {5, QString(), QStringLiteral("Preciso da UNIDADE.")},
        {5, QStringLiteral("kg"), QStringLiteral("A UNIDADE está INCORRETA.")},
        {6, QStringLiteral("13"), QStringLiteral("Deve estar entre 1 e 12")},
        {6, QStringLiteral("0"), QStringLiteral("Deve estar entre 1 e 12")},
    };
    for (const Caso& c : casos) {
        store.dialogs().clear();
        campo(c.campo)->setFocus();
        campo(c.campo)->setText(c.texto);
        campo(16)->setFocus();
        EXPECT_EQ(store.dialogs().texts(), QStringList{c.mensagem}) << c.texto.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), campo(c.campo)) << c.texto.toStdString();
        campo(c.campo)->setText(c.campo == 5 ? QStringLiteral("UN") : QStringLiteral("1"));
    }
    store.dialogs().clear();
    campo(16)->setFocus();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // The calculators derive a price or a cost from the percentage.
    campo(9)->setText(QStringLiteral("10.00"));
    campo(12)->setText(QStringLiteral("30"));
    botao(QStringLiteral("Command7(0)"))->click();
    EXPECT_EQ(campo(10)->text(), QStringLiteral("13.00"));
    campo(10)->setText(QStringLiteral("10.00"));
    botao(QStringLiteral("Command7(1)"))->click();
    EXPECT_EQ(campo(9)->text(), QStringLiteral("7.00"));
}

TEST_F(PprodutoTest, SupplierAndGroupFieldsTakeRegisteredNamesOnly) {
    abrir();
    digitarCodigo(produto(2).codigo);
    struct Caso {
        int campo;
        QString digitado;
        QString mostrado; // the field's text after leaving it
        QString mensagem; // empty: none
    };
    const Caso casos[] = {
        // A supplier's code shows its legal name; a part of a name the first that holds it.
        {3, QStringLiteral("3"), QStringLiteral("GELAR BEBIDAS E REFRIGERANTES LTDA"), {}},
        {3, QStringLiteral("SAFRA"), QStringLiteral("BOA SAFRA COMERCIO ATACADISTA LTDA"), {}},
        {3, QStringLiteral("ZZNINGUEM"), QString(),
         QStringLiteral("Este fornecedor não está cadastrado!")},
        {4, QStringLiteral("ZZNENHUM"), QString(),
         QStringLiteral("Este grupo não está cadastrado!")},
    };
    for (const Caso& c : casos) {
        store.dialogs().clear();
        campo(c.campo)->setFocus();
        // The first key replaces the name shown.
        QTest::keyClicks(campo(c.campo), c.digitado);
        EXPECT_EQ(campo(c.campo)->text(), c.digitado);
        campo(16)->setFocus();
        EXPECT_EQ(campo(c.campo)->text(), c.mostrado) << c.digitado.toStdString();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty()) << c.digitado.toStdString();
            continue;
        }
        ASSERT_EQ(store.dialogs().texts(), QStringList{c.mensagem});
        EXPECT_EQ(store.dialogs().messages.last().icon, Dialogs::Icon::Warning);
        EXPECT_EQ(store.dialogs().messages.last().title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(QApplication::focusWidget(), campo(c.campo));
    }
}

TEST_F(PprodutoTest, CodeFieldKeysStartTheRightLookUp) {
    abrir();
    // A letter typed into the code field starts a description search with it.
    entrar(campo(0));
    QTest::keyClick(campo(0), Qt::Key_A);
    EXPECT_EQ(campo(2)->text(), QStringLiteral("A"));
    EXPECT_TRUE(campo(0)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), campo(2));
    campo(2)->clear();

    // Twelve digits show their check digit at once; Backspace empties code and digit.
    const Produto p = produto(3);
    entrar(campo(0));
    QTest::keyClicks(campo(0), p.codigo);
    EXPECT_EQ(campo(1)->text(), p.digito);
    tecla(campo(0), Qt::Key_Backspace);
    EXPECT_TRUE(campo(0)->text().isEmpty());
    EXPECT_TRUE(campo(1)->text().isEmpty());

    // Short codes (item 111): 123 is the product 000000000123.
    const QString curto = QStringLiteral("000000000123");
    db().exec(QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = ?, DIGITO = ? "
                             "WHERE COD_PRODUTO = ?"),
              {curto, digito_ean13(curto), p.codigo});
    item(111, QStringLiteral("S"));
    digitarCodigo(QStringLiteral("123"));
    EXPECT_EQ(campo(0)->text(), curto);
    EXPECT_EQ(campo(2)->text(), p.descricao);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoTest, SavesAPriceAndAPromotionWithTheAuthorisation) {
    item(30, QStringLiteral("S"));
    const Produto p = produto(4);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PROMOCAOATIVA = 0 WHERE COD_PRODUTO = ?"),
              {p.codigo});
    const int vendas =
        contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = ?"), {p.codigo});
    abrir();
    digitarCodigo(p.codigo);
    campo(10)->setText(QStringLiteral("9.99"));
    store.dialogs().typed(QString()).typed(QStringLiteral("JOAO"));
    botao(QStringLiteral("Command1(0)"))->click();
    // Asked until answered.
    EXPECT_EQ(store.dialogs().prompts,
              QStringList(2, QStringLiteral("Quem autorizou alteração do preco de venda ?")));
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))), Money::fromCents(999));
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("AUTORIZACAO")).toString(), QStringLiteral("JOAO"));
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("METODO")).toInt(), 1);
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("ETIQUETAS")).toInt(), 1);
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("IMPRESSO")).toInt(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = ? AND "
                                    "PRECOVENDAATUAL = ? AND DATA LIKE '2026-03-10 %'"),
                     {p.codigo, Money::fromCents(999).toDb()}),
              1);

    // The promotion switched on with its price: one question for the save, which two
    // occasions sign with the operator.
    store.dialogs().clear();
    QTest::mouseClick(filho<QCheckBox>(QStringLiteral("Check2")), Qt::LeftButton);
    EXPECT_TRUE(campo(17)->isEnabled());
    campo(17)->setText(QStringLiteral("8.49"));
    store.dialogs().typed(QStringLiteral("MARIA"));
    botao(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(store.dialogs().prompts.size(), 1);
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("PROMOCAOATIVA")).toInt(), 1);
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOPROMOCAO"))),
              Money::fromCents(849));
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("AUTORIZACAO")).toString(),
              app().state.nome_operador);
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("INICIOPROMOCAO")).toString(),
              QStringLiteral("2026-03-10"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = ? AND "
                                    "PRECO = ?"),
                     {p.codigo, Money::fromCents(849).toDb()}),
              1);
    EXPECT_GT(
        contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = ?"), {p.codigo}),
        vendas);
    // The record shows the product as stored.
    EXPECT_EQ(campo(10)->text(), QStringLiteral("9.99"));
    EXPECT_EQ(filho<QCheckBox>(QStringLiteral("Check2"))->text(), QStringLiteral("Prom. Ativada"));
}

TEST_F(PprodutoTest, ACancelledAuthorisationSavesNothing) {
    item(30, QStringLiteral("S"));
    const Produto p = produto(23);
    abrir();
    digitarCodigo(p.codigo);
    const QVariantList antes = linha(p.codigo);
    const int historicosAntes = historicos(p.codigo);
    campo(10)->setText(QStringLiteral("11.11"));
    store.dialogs().cancelInput();
    botao(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(store.dialogs().prompts.size(), 1);
    EXPECT_EQ(linha(p.codigo), antes);
    EXPECT_EQ(historicos(p.codigo), historicosAntes);
    EXPECT_FALSE(QFileInfo::exists(arquivoAuditoria()));
    EXPECT_EQ(campo(10)->text(), QStringLiteral("11.11"));
}

TEST_F(PprodutoTest, LoadingAProductOnPromotionIsNoChangeOfThePromotion) {
    item(30, QStringLiteral("S"));
    const Produto p = produto(6);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PROMOCAOATIVA = 1, PRECOPROMOCAO = ?, "
                             "INICIOPROMOCAO = '2026-01-05', METODO = 2 WHERE COD_PRODUTO = ?"),
              {Money::fromCents(150).toDb(), p.codigo});
    const int vendas = contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA"));
    abrir();
    // A product without promotion first, so that the box changes when the next one loads.
    digitarCodigo(produto(1).codigo);
    digitarCodigo(p.codigo);
    EXPECT_TRUE(filho<QCheckBox>(QStringLiteral("Check2"))->isChecked());
    botao(QStringLiteral("Command1(0)"))->click();
    EXPECT_TRUE(store.dialogs().prompts.isEmpty());
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("INICIOPROMOCAO")).toString(),
              QStringLiteral("2026-01-05"));
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("METODO")).toInt(), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA")), vendas);
}

TEST_F(PprodutoTest, ARefusedTaxCodeWritesNothingAndPrintsNoLabels) {
    item(64, QStringLiteral("1"));
    item(29, QStringLiteral("1"));
    const Produto p = produto(8);
    abrir();
    digitarCodigo(p.codigo);
    const QVariantList antes = linha(p.codigo);
    const int historicosAntes = historicos(p.codigo);
    campo(10)->setText(QStringLiteral("99.99"));
    grade(QStringLiteral("GRID_IMPOSTO"))->setText(5, 2, QStringLiteral("60"));
    for (const char* nome : {"Command1(0)", "Command1(4)", "Command5(0)"}) {
        store.dialogs().clear();
        botao(QString::fromLatin1(nome))->click();
        EXPECT_EQ(
            store.dialogs().texts(),
            QStringList{QStringLiteral("CSOSN não permitido para Simples Nacional, Permitidos: "
                                       "101,102,103,201,202,203,300,400,500,900.")})
            << nome;
        EXPECT_EQ(linha(p.codigo), antes) << nome;
        EXPECT_EQ(historicos(p.codigo), historicosAntes) << nome;
        EXPECT_TRUE(etiquetas().pedidos.empty()) << nome;
    }
    EXPECT_FALSE(QFileInfo::exists(arquivoAuditoria()));

    // With an allowed CSOSN the save and the labels go through.
    grade(QStringLiteral("GRID_IMPOSTO"))->setText(5, 2, QStringLiteral("102"));
    botao(QStringLiteral("Command1(4)"))->click();
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
              Money::fromCents(9999));
    ASSERT_EQ(etiquetas().pedidos.size(), 1u);
    EXPECT_EQ(etiquetas().pedidos[0].tela.codigo, p.codigo);
    EXPECT_EQ(etiquetas().pedidos[0].botao, PedidoEtiqueta::Botao::EtiqM);
}

TEST_F(PprodutoTest, ASupplierOnlyMatchedWhenLoadingIsNoChange) {
    const Produto p = produto(18);
    // Stored shorter than the register's name: the choice shows "SERRA AZUL".
    db().exec(QStringLiteral("UPDATE PRODUTOS SET FORNECEDOR = 'SERRA' WHERE COD_PRODUTO = ?"),
              {p.codigo});
    const int notas = contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL"));
    const int vinculos = contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC"));
    abrir();
    digitarCodigo(p.codigo);
    auto* fornecedores = filho<QComboBox>(QStringLiteral("Combo1(0)"));
    EXPECT_EQ(fornecedores->currentText(), QStringLiteral("SERRA AZUL"));
    botao(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("SERRA"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), notas);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC")), vinculos);

    // The operator's own choice is a change of the supplier.
    fornecedores->setCurrentIndex(fornecedores->findText(QStringLiteral("GELAR")));
    botao(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("GELAR"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE CODPRODUTO = ? AND "
                                    "RAZAOSOCIAL = 'GELAR'"),
                     {p.codigo}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 3 AND "
                                    "PRODUTO = ?"),
                     {p.codigo}),
              1);
}

TEST_F(PprodutoTest, ADatabaseFailureMidSaveShowsTheErrorAndKeepsEverything) {
    const Produto p = produto(19);
    abrir();
    digitarCodigo(p.codigo);
    const QVariantList antes = linha(p.codigo);
    const int historicosAntes = historicos(p.codigo);
    const int vinculos = contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC"));
    test::recusar(db(), "MEDIAVENDA", "INSERT", "falha simulada");
    campo(9)->setText(QStringLiteral("3.21"));
    campo(10)->setText(QStringLiteral("7.65"));
    filho<QComboBox>(QStringLiteral("Combo1(1)"))->setCurrentIndex(1);
    store.dialogs().clear();
    botao(QStringLiteral("Command1(0)"))->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(
        store.dialogs().messages.last().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(store.dialogs().messages.last().text.contains(QStringLiteral("falha simulada")));
    EXPECT_EQ(store.dialogs().messages.last().icon, Dialogs::Icon::Critical);
    EXPECT_EQ(linha(p.codigo), antes);
    EXPECT_EQ(historicos(p.codigo), historicosAntes);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC")), vinculos);
    EXPECT_FALSE(QFileInfo::exists(arquivoAuditoria()));
    // The operator's typing is still on screen to save again.
    EXPECT_EQ(campo(10)->text(), QStringLiteral("7.65"));
    test::permitir(db(), "MEDIAVENDA");
    botao(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))), Money::fromCents(765));
}

TEST_F(PprodutoTest, OnlyTheProductOnScreenIsSavedDeletedOrDeactivated) {
    const Produto p = produto(22);
    const int total = contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
    abrir();
    // Codes typed into the cleared record and not looked up yet (the button's key leaves the
    // focus in the field): a registered one, then an unregistered one.
    for (const QString& codigo : {p.codigo, QStringLiteral("789555000031")}) {
        entrar(campo(0));
        QTest::keyClicks(campo(0), codigo);
        ASSERT_EQ(QApplication::focusWidget(), campo(0));
        store.dialogs().clear();
        for (const char* nome : {"Command1(0)", "Command1(1)", "Command3", "Command1(4)"}) {
            // Were the deletion or the deactivation asked for, it would be confirmed.
            const bool confirma =
                QByteArray(nome) == "Command1(1)" || QByteArray(nome) == "Command3";
            if (codigo == p.codigo && confirma) store.dialogs().answer(Dialogs::Answer::Yes);
            botao(QString::fromLatin1(nome))->click();
        }
        EXPECT_TRUE(store.dialogs().messages.isEmpty()) << codigo.toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), total);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_INATIVOS")), 0);
        EXPECT_TRUE(etiquetas().pedidos.empty());
    }
    EXPECT_FALSE(QFileInfo::exists(arquivoAuditoria()));
    campo(0)->clear();
}

TEST_F(PprodutoTest, KeepsEverySpecialPriceOnSave) {
    item(12, QStringLiteral("S"));
    const Produto p = produto(9);
    for (int i = 1; i <= 12; ++i)
        db().exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                                 "QUANTIDADES, SEQUENCIA) VALUES (?, ?, ?, ?, ?)"),
                  {p.codigo, QStringLiteral("CX %1").arg(i), Money::fromReais(i).toDb(), i, i});
    abrir();
    digitarCodigo(p.codigo);
    Grid* precos = grade(QStringLiteral("GRID_PRECOS_ESPECIAIS"));
    EXPECT_GE(precos->maxRows(), 12);
    precos->setText(13, 1, QStringLiteral("FARDO"));
    precos->setText(13, 2, QStringLiteral("50.00"));
    precos->setText(13, 3, QStringLiteral("24"));
    botao(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"),
                     {p.codigo}),
              13);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT VENDIDO_COMO FROM PRECOS_ESPECIAIS WHERE CODIGO = ? "
                                   "AND SEQUENCIA = 13"),
                    {p.codigo})
            .toString(),
        QStringLiteral("FARDO"));
}

TEST_F(PprodutoTest, TypedNumbersAreReadAsTheOperatorWritesThemOrRefused) {
    item(12, QStringLiteral("S"));
    const Produto p = produto(10);
    abrir();
    digitarCodigo(p.codigo);
    Grid* precos = grade(QStringLiteral("GRID_PRECOS_ESPECIAIS"));
    // Typed into a cell as the operator does: the first key opens its editor, Tab leaves it.
    const auto digitarNaCelula = [&](int coluna, const QString& texto) {
        precos->setFocus();
        precos->setActiveCell(1, coluna);
        for (const QChar c : texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    const auto especiais = [&] {
        return linhasDaConsulta(QStringLiteral("SELECT VENDIDO_COMO, PRECO, QUANTIDADES FROM "
                                               "PRECOS_ESPECIAIS WHERE CODIGO = ?"),
                                {p.codigo});
    };
    struct Caso {
        const char* minima;   // "Qt.Mínima"
        const char* preco;    // "Preço" of the special price
        const char* qt;       // its "Qt."
        const char* gravado;  // the special price stored; nullptr: refused
        const char* mensagem; // the refusal
    } casos[] = {
        {"2,5", "12,50", "6", "CAIXA|125000|6", nullptr},
        {"3", "1.234,56", "1,5", "CAIXA|12345600|1.5", nullptr},
        {"4", "abc", "6", nullptr, "Preço: \"abc\" não é um número."},
        {"4", "-5", "6", nullptr, "Preço: \"-5\" não pode ser negativo."},
        {"4", "12,50", "1 5", nullptr, "Qt.: \"1 5\" não é um número."},
        {"1 5", "12,50", "6", nullptr, "Qt.Mínima: \"1 5\" não é um número."},
        {"4", "9999999999999", "6", nullptr,
         "Preço: \"9999999999999\" passa do maior valor aceito (999999999999.99)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preco);
        store.dialogs().clear();
        const QStringList antes = especiais();
        const QVariant minimaAntes = coluna(p.codigo, QStringLiteral("ESTOQUEMINIMO"));
        entrar(campo(8));
        campo(8)->selectAll();
        QTest::keyClicks(campo(8), QString::fromLatin1(c.minima));
        digitarNaCelula(1, QStringLiteral("CAIXA"));
        digitarNaCelula(2, QString::fromLatin1(c.preco));
        digitarNaCelula(3, QString::fromLatin1(c.qt));
        botao(QStringLiteral("Command1(0)"))->click();
        if (c.gravado) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
            EXPECT_EQ(especiais(), QStringList{QString::fromLatin1(c.gravado)});
            EXPECT_DOUBLE_EQ(coluna(p.codigo, QStringLiteral("ESTOQUEMINIMO")).toDouble(),
                             QString::fromLatin1(c.minima).replace(',', '.').toDouble());
            continue;
        }
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
        // Nothing of the save is stored.
        EXPECT_EQ(especiais(), antes);
        EXPECT_EQ(coluna(p.codigo, QStringLiteral("ESTOQUEMINIMO")), minimaAntes);
    }
}

// A special price named but without a price or a quantity above zero would sell at R$ 0.00: the
// save refuses it naming the row and writes nothing; the typing stays for the operator to mend.
TEST_F(PprodutoTest, ASpecialPriceNeedsItsPriceAndQuantity) {
    item(12, QStringLiteral("S"));
    abrir();
    Grid* precos = grade(QStringLiteral("GRID_PRECOS_ESPECIAIS"));
    const auto digitarNaCelula = [&](int coluna, const QString& texto) {
        precos->setFocus();
        precos->setActiveCell(1, coluna);
        for (const QChar c : texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    struct Caso {
        const char* preco; // empty: the cell left empty
        const char* qt;
    } casos[] = {{"", ""}, {"12,50", ""}, {"", "6"}, {"0", "6"}, {"12,50", "0"}};
    int n = 30;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.preco) + "/" + c.qt);
        const Produto p = produto(++n);
        digitarCodigo(p.codigo);
        digitarNaCelula(1, QStringLiteral("caixa"));
        digitarNaCelula(2, QString::fromLatin1(c.preco));
        digitarNaCelula(3, QString::fromLatin1(c.qt));
        store.dialogs().clear();
        botao(QStringLiteral("Command1(0)"))->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages[0].text,
                  QStringLiteral("Preço especial \"caixa\" sem preço ou sem quantidade: escreva o "
                                 "preço e a quantidade (maiores que zero) ou apague a linha. "
                                 "Nada foi gravado."));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"),
                         {p.codigo}),
                  0);
        EXPECT_EQ(precos->text(1, 1), QStringLiteral("caixa"));
    }
}

TEST_F(PprodutoTest, TheCountOfPurchasesShownIsACountOrRefused) {
    abrir();
    auto* compras = filho<QLineEdit>(QStringLiteral("Text14"));
    const auto padrao = [&] {
        return db()
            .scalar(QStringLiteral("SELECT PADRAO FROM PADRONIZACAO WHERE ROTINA = 'GRID1'"))
            .toString();
    };
    struct Caso {
        const char* digitado;
        const char* gravado;  // the operator's standard stored; nullptr: refused
        const char* mensagem; // the refusal
    } casos[] = {
        {"1 5", nullptr, "Compras: \"1 5\" não é um número."},
        {"2,5", nullptr, "Compras: \"2,5\" não é um número inteiro."},
        {"-3", nullptr, "Compras: \"-3\" não pode ser negativo."},
        // The box holds four digits, and its grid would take as many rows as typed.
        {"99999999", nullptr, "Compras: \"99999999\" passa do maior valor aceito (9999)."},
        {"15", "15", nullptr},
        {"9999", "9999", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        const QString antes = padrao();
        // After a refusal the operator is still in the box.
        if (!compras->hasFocus()) entrar(compras);
        compras->selectAll();
        QTest::keyClicks(compras, QString::fromLatin1(c.digitado));
        entrar(campo(16));
        if (c.gravado) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
            EXPECT_EQ(padrao(), QString::fromLatin1(c.gravado));
            continue;
        }
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(padrao(), antes);
        EXPECT_TRUE(compras->hasFocus());
    }
}

// Counts stored beyond what the panels can show (an older version took any number) give way to
// the defaults, which are stored, so that loading a product stays quick.
TEST_F(PprodutoTest, StoredCountsBeyondThePanelsOpenWithTheDefaults) {
    for (const char* rotina : {"GRID1", "GRID_VENDIDOS"})
        gravar_padronizacao(db(), QString::fromLatin1(rotina), app().state.nome_operador,
                            QStringLiteral("999999999"));
    abrir();
    ASSERT_EQ(filho<QLineEdit>(QStringLiteral("Text14"))->text(), QStringLiteral("11"));
    ASSERT_EQ(filho<QLineEdit>(QStringLiteral("Text13"))->text(), QStringLiteral("20"));
    EXPECT_EQ(ler_padronizacao(db(), QStringLiteral("GRID1"), app().state.nome_operador),
              QStringLiteral("11"));
    EXPECT_EQ(ler_padronizacao(db(), QStringLiteral("GRID_VENDIDOS"), app().state.nome_operador),
              QStringLiteral("20"));
    digitarCodigo(produto(3).codigo);
    EXPECT_EQ(campo(2)->text(), produto(3).descricao);
    EXPECT_EQ(grade(QStringLiteral("grid1"))->maxRows(), 11);
}

TEST_F(PprodutoTest, AnOperatorWhoMayNotSaveWritesByNoButton) {
    item(29, QStringLiteral("1"));
    const Produto p = produto(11);
    struct Caso {
        const char* nome;
        int nivel;
        QString alterar1;
    };
    const Caso casos[] = {{"read-only profile", 2, QStringLiteral("13")},
                          {"level 0", 0, QString()}};
    for (const Caso& c : casos) {
        app().state.nivel_operador = c.nivel;
        app().state.programa_alterar[0] = c.alterar1;
        abrir();
        digitarCodigo(p.codigo);
        ASSERT_EQ(campo(0)->text(), p.codigo) << c.nome;
        const QVariantList antes = linha(p.codigo);
        campo(10)->setText(QStringLiteral("1.23"));
        for (const char* nome :
             {"Command1(0)", "Command1(1)", "Command1(4)", "Command3", "Command5(0)"}) {
            QPushButton* b = botao(QString::fromLatin1(nome));
            EXPECT_FALSE(b->isEnabled()) << c.nome << " " << nome;
            // Even a button switched on by mistake writes nothing.
            b->setEnabled(true);
            store.dialogs().answer(Dialogs::Answer::Yes);
            b->click();
            EXPECT_EQ(linha(p.codigo), antes) << c.nome << " " << nome;
        }
        EXPECT_TRUE(etiquetas().pedidos.empty()) << c.nome;
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_INATIVOS")), 0) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(arquivoAuditoria())) << c.nome;
        if (c.alterar1 == QLatin1String("13")) {
            auto* abas = filho<QTabWidget>(QStringLiteral("SSTab1"));
            abas->setCurrentIndex(1);
            EXPECT_EQ(abas->currentIndex(), 0);
        }
        janela()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PprodutoTest, DeletingFromAListingRebuildsItOnce) {
    SystemProcessRunner processos;
    app().windows().add(QStringLiteral("qtdMprd"), [&] {
        return new ListagemContada(app(), processos, QStringLiteral("qtdMprd"));
    });
    app().windows().show(QStringLiteral("qtdMprd"));
    auto* listagem =
        dynamic_cast<ListagemContada*>(app().windows().window(QStringLiteral("qtdMprd")));
    ASSERT_NE(listagem, nullptr);
    listagem->reconstrucoes = 0;
    const Produto p = produto(12);
    const int total = contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
    for (const char* t : {"TODOSOSPRECOS (CODIGO", "MEDIACUSTO (COD_PRODUTO",
                          "MEDIAVENDA (COD_PRODUTO", "DFORNEC (PRODUTO"})
        db().exec(QStringLiteral("INSERT INTO %1) VALUES (?)").arg(QLatin1String(t)), {p.codigo});

    QString mostrado;
    QTimer::singleShot(0, [&] {
        mostrado = campo(2)->text();
        store.dialogs().answer(Dialogs::Answer::Yes);
        botao(QStringLiteral("Command1(1)"))->click();
    });
    abrir_ficha_produto(app(), QStringLiteral("qtdMprd"), p.codigo + p.digito);

    EXPECT_EQ(mostrado, p.descricao);
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Confirma a EXCLUSÃO deste produto ?")));
    EXPECT_FALSE(coluna(p.codigo, QStringLiteral("COD_PRODUTO")).isValid());
    // Its histories went with it.
    EXPECT_EQ(historicos(p.codigo),
              contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"),
                     {p.codigo}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC WHERE PRODUTO = ?"), {p.codigo}),
              0);
    EXPECT_EQ(listagem->reconstrucoes, 1);
    EXPECT_EQ(listagem->grade()->maxRows(), total - 1);
    EXPECT_TRUE(listagem->isVisible());
    EXPECT_EQ(app().state.retorno_cadastro, 0);
    EXPECT_EQ(app().state.modo_abertura, 0);
}

TEST_F(PprodutoTest, DeletingTheOnlyProductListedLeavesAnEmptyRecord) {
    const Produto p = produto(24);
    abrir();
    digitarCodigo(p.codigo);
    ASSERT_EQ(lista()->count(), 1);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(QStringLiteral("Command1(1)"))->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(store.dialogs().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(store.dialogs().messages[0].defaultButton, Dialogs::Answer::No);
    EXPECT_FALSE(coluna(p.codigo, QStringLiteral("COD_PRODUTO")).isValid());
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_TRUE(campo(0)->text().isEmpty());
    EXPECT_TRUE(campo(2)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), campo(0));
    EXPECT_EQ(app().state.modo_pesquisa, 0);
}

TEST_F(PprodutoTest, AListingHandsItsProductToTheOpenRecord) {
    const Produto p = produto(16);
    abrir();
    // The operator is in the listing, the record stays open behind it.
    app().windows().show(QStringLiteral("Estoque"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(app().windows().loaded(QStringLiteral("Estoque"))));
    QString mostrado;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela()));
        mostrado = campo(2)->text();
        janela()->close();
    });
    abrir_ficha_produto(app(), QStringLiteral("LSTPROM"), p.codigo + p.digito);
    EXPECT_EQ(mostrado, p.descricao);
    EXPECT_EQ(app().state.modo_abertura, 0);
    EXPECT_EQ(app().state.retorno_cadastro, 0);
}

TEST_F(PprodutoTest, SavingFromTheGeneralListingClosesWithoutRebuildingIt) {
    SystemProcessRunner processos;
    app().windows().add(QStringLiteral("GERALPRD"), [&] {
        return new ListagemContada(app(), processos, QStringLiteral("GERALPRD"));
    });
    app().windows().show(QStringLiteral("GERALPRD"));
    auto* listagem =
        dynamic_cast<ListagemContada*>(app().windows().window(QStringLiteral("GERALPRD")));
    listagem->reconstrucoes = 0;
    const Produto p = produto(13);

    QTimer::singleShot(0, [&] {
        campo(10)->setText(QStringLiteral("4.56"));
        botao(QStringLiteral("Command1(0)"))->click();
    });
    abrir_ficha_produto(app(), QStringLiteral("GERALPRD"), p.codigo + p.digito);

    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))), Money::fromCents(456));
    EXPECT_EQ(listagem->reconstrucoes, 0);
    EXPECT_TRUE(app().windows().loaded(QStringLiteral("Estoque"))->isVisible());
    EXPECT_EQ(app().state.retornar_apos_gravar, 0);
}

TEST_F(PprodutoTest, AsTheInvoiceProductSearchItSearchesAtOnceAndGoesBackToTheInvoice) {
    const Produto p = produto(14);
    app().state.descricao_pesquisa = p.descricao;
    app().state.origem_pesquisa = QStringLiteral("NFENTRAUTO");
    app().windows().window(QStringLiteral("pproduto"));
    janela()->setTag(QStringLiteral("1"));
    app().windows().show(QStringLiteral("pproduto"));
    EXPECT_GE(lista()->count(), 1);
    EXPECT_EQ(campo(2)->text(), p.descricao);
    EXPECT_TRUE(app().state.descricao_pesquisa.isEmpty());
    EXPECT_TRUE(app().state.origem_pesquisa.isEmpty());
    janela()->close();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Estoque")), nullptr);
}

TEST_F(PprodutoTest, DeactivatingMovesTheRowAndTheListOn) {
    for (int i = 0; i < 2; ++i)
        db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
                  {QStringLiteral("YYDESATIVA %1").arg(i), produto(20 + i).codigo});
    const Produto primeiro = produto(20);
    const Produto segundo = produto(21);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 4 WHERE COD_PRODUTO = ?"),
              {primeiro.codigo});
    abrir();
    procurarDescricao(QStringLiteral("YYDESATIVA"));
    ASSERT_EQ(campo(0)->text(), primeiro.codigo);
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(
        store.dialogs().shown(QStringLiteral("Tem certeza que deseja DESATIVAR este produto? ")));
    EXPECT_FALSE(coluna(primeiro.codigo, QStringLiteral("COD_PRODUTO")).isValid());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = ?"),
                     {primeiro.codigo}),
              1);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM SAIDAS WHERE codigoproduto = ? AND "
                              "quantidade = 4 AND origem = ?"),
               {primeiro.codigo, QStringLiteral("DESATIVADO POR ") + app().state.nome_operador}),
        1);
    Database diario;
    ASSERT_TRUE(diario.openShared(caminhoMovimentacao(app().paths())));
    EXPECT_EQ(diario
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTACAO WHERE COD_PRODUTO = ? "
                                         "AND QTD_ANTERIOR = 4 AND QTD_FINAL = 0"),
                          {primeiro.codigo})
                  .toInt(),
              1);
    ASSERT_EQ(lista()->count(), 1);
    EXPECT_EQ(campo(0)->text(), segundo.codigo);

    // No: nothing happens.
    store.dialogs().answer(Dialogs::Answer::No);
    botao(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(coluna(segundo.codigo, QStringLiteral("COD_PRODUTO")).isValid());
}

TEST_F(PprodutoTest, PrintsTheProductSheetToPdf) {
    const Produto p = produto(15);
    abrir();
    store.dialogs().clear();
    botao(QStringLiteral("Command1(3)"))->click();
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Nenhum produto para imprimir")));

    digitarCodigo(p.codigo);
    const QString pdf = store.programFolder() + QStringLiteral("/ficha.pdf");
    store.dialogs().printer(pdf);
    botao(QStringLiteral("Command1(3)"))->click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString conteudo = test::textoDoPdf(pdf);
    for (const QString& esperado :
         {QStringLiteral("LOJA TESTE"), QStringLiteral("Ficha do produto"),
          QStringLiteral("Descrição"), p.descricao, QStringLiteral("P.Venda"), campo(10)->text(),
          QStringLiteral("Fornecedor"), p.fornecedor, QStringLiteral("Datas Últimas Vendas")})
        EXPECT_TRUE(conteudo.contains(esperado)) << esperado.toStdString();
}

} // namespace
