#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/composicao.h"
#include "product/janelas_produto.h"
#include "product/pproduto.h"
#include "product/pproduto_fixture.h"
#include "setup/loja.h"
#include "startup/journal.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"
#include "support/test_store.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::Produto;
using kv::test::textoDoPdf;

namespace {

// The product record over a demo store, for its composite products.
class PprodutoKitsTest : public test::PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        kit = produto(3);
        a = produto(10);
        b = produto(25);
        c = produto(40);
    }

    // The same with the product on screen.
    pproduto* abrirCom(const Produto& p) {
        pproduto* w = abrir();
        carregar(p);
        return w;
    }
    void carregar(const Produto& p) {
        digitarCodigo(p.codigo);
        EXPECT_EQ(campo(0)->text(), p.codigo);
    }
    QWidget* editor() { return filho<QWidget>(QStringLiteral("Frame5")); }
    Grid* compor() { return grade(QStringLiteral("grid_compor")); }

    // A button pressed with the mouse: it takes the focus first.
    static void clicar(QPushButton* b) {
        b->setFocus(Qt::MouseFocusReason);
        b->click();
    }
    QVariant coluna(const Produto& p, const QString& nome) {
        return PprodutoFixture::coluna(p.codigo, nome);
    }
    double estoque(const Produto& p) {
        return coluna(p, QStringLiteral("ESTOQUEATUAL")).toDouble();
    }
    QStringList composicao() {
        QSqlQuery q = db().query(QStringLiteral("SELECT COD_PRODUTO_MASTER, COD_PRODUTO, "
                                                "QUANTIDADE FROM COMPOSICAO ORDER BY ID"));
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                          QString::number(q.value(2).toDouble());
        return linhas;
    }
    // The row of the editor's grid holding this product.
    int linhaDe(const Produto& p) {
        for (int r = 1; r <= compor()->maxRows(); ++r)
            if (compor()->text(r, 1) == p.celula()) return r;
        ADD_FAILURE() << p.codigo.toStdString() << " not in grid_compor";
        return 0;
    }
    // The editor opened on the product on screen with these quantities typed.
    void comporCom(const QList<std::pair<Produto, QString>>& quantidades) {
        clicar(botao(QStringLiteral("Command18")));
        ASSERT_TRUE(editor()->isVisible());
        for (const auto& [p, quantidade] : quantidades)
            compor()->setText(linhaDe(p), 3, quantidade);
    }
    QString pdf(const QString& nome) { return store.programFolder() + "/" + nome + ".pdf"; }

    Produto kit, a, b, c;
};

TEST_F(PprodutoKitsTest, ComposesAKitInTheEditorAndStoresItWhole) {
    abrir();
    QPushButton* command18 = botao(QStringLiteral("Command18"));
    clicar(command18);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_EQ(m.text,
              QStringLiteral("Impossível cria composição sem selecionar um produto antes."));
    EXPECT_EQ(m.title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    EXPECT_FALSE(editor()->isVisible());

    carregar(kit);
    EXPECT_EQ(command18->text(), QStringLiteral("Fazer composição"));
    clicar(command18);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_FALSE(filho<QTabWidget>(QStringLiteral("SSTab1"))->isVisible());
    EXPECT_EQ(filho<QLabel>(QStringLiteral("Label23"))->text(),
              kit.codigo + kit.digito + " - " + kit.descricao);

    // A kit without components offers every other product, in code order, with no separator.
    Grid* g = compor();
    QStringList esperadas;
    QSqlQuery q = db().query(QStringLiteral("SELECT COD_PRODUTO || DIGITO FROM PRODUTOS "
                                            "WHERE COD_PRODUTO <> ? ORDER BY COD_PRODUTO"),
                             {kit.codigo});
    while (q.next())
        esperadas << q.value(0).toString();
    QStringList celulas;
    for (int r = 1; r <= g->maxRows(); ++r)
        celulas << g->text(r, 1);
    EXPECT_EQ(celulas, esperadas);
    EXPECT_EQ(QApplication::focusWidget(), g);

    // The search row finds the first row beginning with the text, letter case and all.
    Grid* busca = grade(QStringLiteral("GRID5000"));
    busca->setFocus();
    busca->setActiveCell(1, 2);
    QTest::keyClick(busca, Qt::Key_X); // a key typed opens the search cell
    auto* digitado = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(digitado, nullptr);
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS "
                                         "WHERE UPPER(DESCRICAO) LIKE UPPER(?)"),
                          {a.descricao + "%"})
                  .toInt(),
              1);
    const auto amarelas = [g] {
        QList<int> linhas;
        for (int r = 1; r <= g->maxRows(); ++r)
            if (g->backColor(r, 2) == QColor(255, 255, 0)) linhas << r;
        return linhas;
    };
    for (const QString& texto : {a.descricao.toLower(), a.descricao}) {
        digitado->selectAll();
        QTest::keyClicks(digitado, texto);
        const QList<int> achadas = amarelas();
        if (texto == a.descricao) {
            EXPECT_EQ(achadas, QList<int>{linhaDe(a)});
            EXPECT_EQ(g->activeRow(), linhaDe(a));
        } else {
            EXPECT_TRUE(achadas.isEmpty()) << texto.toStdString();
        }
    }
    // Enter jumps into the quantity of the row found; Enter there goes back to the search.
    tecla(digitado, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->activeRow(), linhaDe(a));
    EXPECT_EQ(g->activeCol(), 3);
    QTest::keyClick(g, Qt::Key_2);
    tecla(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(g->text(linhaDe(a), 3), "2");
    EXPECT_EQ(QApplication::focusWidget(), busca);
    EXPECT_EQ(busca->activeCol(), 2);
    // The down arrow in the open search cell jumps into the quantity too.
    QTest::keyClick(busca, Qt::Key_X);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    tecla(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->activeCol(), 3);

    // A negative quantity is refused by name, the editor staying open on it.
    g->setText(linhaDe(b), 3, "1.5");
    g->setText(linhaDe(c), 3, "-1");
    store.dialogs().clear();
    clicar(botao(QStringLiteral("Command33(0)")));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.front().text, "Quant.: \"-1\" não pode ser negativo.");
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(g->activeRow(), linhaDe(c));
    EXPECT_TRUE(composicao().isEmpty());

    // Empty and zero quantities are no components.
    g->setText(linhaDe(c), 3, "0");
    store.dialogs().clear();
    clicar(botao(QStringLiteral("Command33(0)")));
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(filho<QTabWidget>(QStringLiteral("SSTab1"))->isVisible());
    EXPECT_EQ(composicao(), (QStringList{kit.codigo + "|" + a.codigo + "|2",
                                         kit.codigo + "|" + b.codigo + "|1.5"}));
    EXPECT_EQ(coluna(kit, QStringLiteral("USA_COMPOSICAO")).toInt(), 1);

    // The record's own save keeps the flag the editor set.
    clicar(botao(QStringLiteral("Command1(0)")));
    EXPECT_EQ(coluna(kit, QStringLiteral("USA_COMPOSICAO")).toInt(), 1);
    EXPECT_EQ(command18->text(), QStringLiteral("Produto composto"));

    // Opened again: the components by description, an empty row, then the others.
    clicar(command18);
    ASSERT_TRUE(editor()->isVisible());
    const bool aPrimeiro = a.descricao.compare(b.descricao, Qt::CaseInsensitive) < 0;
    EXPECT_EQ(linhaDe(a), aPrimeiro ? 1 : 2);
    EXPECT_EQ(linhaDe(b), aPrimeiro ? 2 : 1);
    EXPECT_EQ(g->text(linhaDe(a), 3), "2");
    EXPECT_EQ(g->text(linhaDe(b), 3), "1.5");
    EXPECT_TRUE(g->text(3, 1).isEmpty());
    EXPECT_EQ(g->maxRows(), esperadas.size() + 1);
    for (int r = 4; r < g->maxRows(); ++r)
        EXPECT_LE(g->text(r, 2).compare(g->text(r + 1, 2), Qt::CaseInsensitive), 0) << r;

    // Nothing with a quantity left: no composition at all.
    g->setText(linhaDe(a), 3, QString());
    g->setText(linhaDe(b), 3, "0");
    clicar(botao(QStringLiteral("Command33(0)")));
    EXPECT_TRUE(composicao().isEmpty());
    EXPECT_EQ(coluna(kit, QStringLiteral("USA_COMPOSICAO")).toInt(), 0);
}

TEST_F(PprodutoKitsTest, ReservingAssemblesKitsAndZeroingForgetsThem) {
    const double estoqueA = estoque(a);
    const double estoqueB = estoque(b);
    const double estoqueKit = estoque(kit);
    abrirCom(kit);
    comporCom({{a, "2"}, {b, "1"}});
    filho<QLineEdit>(QStringLiteral("Text10"))->setText("3");
    clicar(botao(QStringLiteral("Command33(3)")));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_FALSE(editor()->isVisible());

    EXPECT_EQ(composicao(), (QStringList{kit.codigo + "|" + a.codigo + "|2",
                                         kit.codigo + "|" + b.codigo + "|1"}));
    EXPECT_DOUBLE_EQ(estoque(a), estoqueA - 6);
    EXPECT_DOUBLE_EQ(estoque(b), estoqueB - 3);
    EXPECT_DOUBLE_EQ(estoque(kit), estoqueKit + 3);
    EXPECT_DOUBLE_EQ(coluna(kit, QStringLiteral("NA_COMPOSICAO_BAIXEI")).toDouble(), 3);
    EXPECT_EQ(coluna(kit, QStringLiteral("USA_COMPOSICAO")).toInt(), 1);
    QSqlQuery saidas = db().query(QStringLiteral("SELECT codigoproduto, quantidade, origem "
                                                 "FROM SAIDAS ORDER BY codigoproduto"));
    QStringList linhas;
    while (saidas.next())
        linhas << saidas.value(0).toString() + "|" + QString::number(saidas.value(1).toDouble()) +
                      "|" + saidas.value(2).toString();
    EXPECT_EQ(linhas, (QStringList{a.codigo + "|6|REPOSIÇÃO POR 1<GERENTE>11111111",
                                   b.codigo + "|3|REPOSIÇÃO POR 1<GERENTE>11111111"}));
    {
        Database journal;
        ASSERT_TRUE(journal.openShared(caminhoMovimentacao(app().paths())));
        QSqlQuery m = journal.query(QStringLiteral("SELECT COD_PRODUTO, QTD_MOVIMENTO "
                                                   "FROM MOVIMENTACAO ORDER BY COD_PRODUTO"));
        QStringList movimentos;
        while (m.next())
            movimentos << m.value(0).toString() + "|" + QString::number(m.value(1).toDouble());
        // By code: the kit comes before its components in the demo catalogue.
        EXPECT_EQ(movimentos, (QStringList{kit.codigo + "|3", a.codigo + "|6", b.codigo + "|3"}));
    }

    // Loaded again, the button tells how many assembled kits remain.
    carregar(kit);
    QPushButton* command18 = botao(QStringLiteral("Command18"));
    EXPECT_EQ(command18->text(), QStringLiteral("Produto composto e restam 3 unidades"));

    // "Zerar" forgets them without moving stock back, and the editor stays open.
    clicar(command18);
    auto* text10 = filho<QLineEdit>(QStringLiteral("Text10"));
    text10->setText("4");
    clicar(botao(QStringLiteral("Command33(4)")));
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_TRUE(text10->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), text10);
    EXPECT_DOUBLE_EQ(coluna(kit, QStringLiteral("NA_COMPOSICAO_BAIXEI")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(estoque(kit), estoqueKit + 3);
    EXPECT_DOUBLE_EQ(estoque(a), estoqueA - 6);

    // A reservation that fails says why and leaves the editor open.
    db().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"), {b.codigo});
    compor()->setText(1, 3, "1");
    compor()->setText(2, 3, "1");
    text10->setText("1");
    clicar(botao(QStringLiteral("Command33(3)")));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_DOUBLE_EQ(estoque(kit), estoqueKit + 3);
}

TEST_F(PprodutoKitsTest, AnOperatorWhoMayNotSaveNeitherComposesNorReserves) {
    struct Caso {
        const char* nome;
        int nivel;
        QString alterar1;
    };
    const Caso casos[] = {{"read-only profile", 2, QStringLiteral("13")},
                          {"level 0", 0, QString()}};
    const double estoqueA = estoque(a);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RunState& s = app().state;
        s.nivel_operador = caso.nivel;
        s.programa_alterar[0] = caso.alterar1;
        abrirCom(kit);
        QPushButton* command18 = botao(QStringLiteral("Command18"));
        EXPECT_FALSE(command18->isEnabled());
        // Even a button switched on by mistake opens nothing.
        command18->setEnabled(true);
        clicar(command18);
        EXPECT_FALSE(editor()->isVisible());

        // The editor's own buttons write nothing either.
        s.nivel_operador = 2;
        s.programa_alterar[0].clear();
        comporCom({{a, "2"}});
        s.nivel_operador = caso.nivel;
        s.programa_alterar[0] = caso.alterar1;
        filho<QLineEdit>(QStringLiteral("Text10"))->setText("3");
        db().exec(QStringLiteral("UPDATE PRODUTOS SET USA_COMPOSICAO = 1, "
                                 "NA_COMPOSICAO_BAIXEI = 5 WHERE COD_PRODUTO = ?"),
                  {kit.codigo});
        for (const char* nome : {"Command33(0)", "Command33(3)", "Command33(4)"})
            clicar(botao(QString::fromLatin1(nome)));
        EXPECT_TRUE(editor()->isVisible());
        EXPECT_TRUE(composicao().isEmpty());
        EXPECT_DOUBLE_EQ(estoque(a), estoqueA);
        EXPECT_DOUBLE_EQ(coluna(kit, QStringLiteral("NA_COMPOSICAO_BAIXEI")).toDouble(), 5);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SAIDAS")).toInt(), 0);

        clicar(botao(QStringLiteral("Command33(1)")));
        janela()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PprodutoKitsTest, ListsAndPrintsTheCompositeProducts) {
    const Produto kit2 = produto(50);
    ASSERT_NE(kit.grupo, kit2.grupo);
    gravarComposicao(db(), kit.codigo, {{a.celula(), 2}, {b.celula(), 1}});
    gravarComposicao(db(), kit2.codigo, {{a.celula(), 1}, {c.celula(), 4}});
    abrirCom(kit);
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(7);

    auto* grupos = filho<QComboBox>(QStringLiteral("Combo4"));
    EXPECT_EQ(grupos->currentText(), QStringLiteral("(todos)"));
    EXPECT_GE(grupos->findText(kit2.grupo), 1);
    clicar(botao(QStringLiteral("Command19(0)")));
    auto* list5 = filho<QListWidget>(QStringLiteral("List5"));
    const bool kitPrimeiro = kit.descricao.compare(kit2.descricao, Qt::CaseInsensitive) < 0;
    const Produto primeiro = kitPrimeiro ? kit : kit2;
    const Produto segundo = kitPrimeiro ? kit2 : kit;
    const auto entrada = [](const Produto& p) {
        return entradaListaCompostos({p.codigo, p.digito, p.descricao});
    };
    ASSERT_EQ(list5->count(), 2);
    EXPECT_EQ(list5->item(0)->text(), entrada(primeiro));
    EXPECT_EQ(list5->item(1)->text(), entrada(segundo));
    EXPECT_EQ(list5->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), list5);

    // The selected kit's components with their quantity and stock.
    Grid* componentes = grade(QStringLiteral("grid_composto_de"));
    const auto linhas = [componentes] {
        QStringList l;
        for (int r = 1; r <= componentes->maxRows(); ++r)
            l << componentes->text(r, 1) + "|" + componentes->text(r, 3) + "|" +
                     componentes->text(r, 4);
        return l;
    };
    const auto linha = [this](const Produto& p, const char* quantidade) {
        return p.celula() + "|" + quantidade + "|" + QString::number(estoque(p), 'g', 15);
    };
    list5->setCurrentRow(kitPrimeiro ? 0 : 1);
    EXPECT_EQ(linhas(), (QStringList{linha(a, "2"), linha(b, "1")}));
    list5->setCurrentRow(kitPrimeiro ? 1 : 0);
    EXPECT_EQ(linhas(), (QStringList{linha(a, "1"), linha(c, "4")}));

    // A group lists its own kits only.
    grupos->setCurrentIndex(grupos->findText(kit2.grupo));
    clicar(botao(QStringLiteral("Command19(0)")));
    ASSERT_EQ(list5->count(), 1);
    EXPECT_EQ(list5->item(0)->text(), entrada(kit2));
    grupos->setCurrentIndex(0);
    clicar(botao(QStringLiteral("Command19(0)")));
    ASSERT_EQ(list5->count(), 2);

    // The list printed: descriptions and codes of both kits under its title.
    store.dialogs().printer(pdf("compostos"));
    clicar(botao(QStringLiteral("Command19(1)")));
    ASSERT_TRUE(QFileInfo::exists(pdf("compostos")));
    QString texto = textoDoPdf(pdf("compostos"));
    for (const QString& esperado :
         {QStringLiteral("LOJA TESTE"), QStringLiteral("Produtos Compostos - 10/03/2026"),
          kit.descricao.left(30), kit.celula(), kit2.descricao.left(30), kit2.celula()})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();

    // The first kit's components printed under its entry.
    store.dialogs().printer(pdf("componentes"));
    clicar(botao(QStringLiteral("Command19(2)")));
    texto = textoDoPdf(pdf("componentes"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Composição de ") + primeiro.descricao.left(20)));
    EXPECT_TRUE(texto.contains(a.descricao.left(25)));

    // Every component with each kit it goes into, in component code order.
    clicar(botao(QStringLiteral("Command19(3)")));
    auto* list6 = filho<QListWidget>(QStringLiteral("List6"));
    QStringList pares;
    for (int i = 0; i < list6->count(); ++i)
        pares << list6->item(i)->text().left(13) + ">" + list6->item(i)->text().mid(49, 13);
    EXPECT_EQ(pares,
              (QStringList{a.celula() + ">" + kit.celula(), a.celula() + ">" + kit2.celula(),
                           b.celula() + ">" + kit.celula(), c.celula() + ">" + kit2.celula()}));
    EXPECT_EQ(list6->currentRow(), 0);

    // The editor prints the components only, under the kit's code and description.
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    clicar(botao(QStringLiteral("Command18")));
    store.dialogs().printer(pdf("composicao"));
    clicar(botao(QStringLiteral("Command33(2)")));
    EXPECT_TRUE(editor()->isVisible());
    texto = textoDoPdf(pdf("composicao"));
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("Composição do produto ") +
                                            kit.celula() + " - " + kit.descricao.left(15)));
    for (const Produto& p : {a, b})
        EXPECT_TRUE(texto.contains(p.descricao.left(25))) << p.descricao.toStdString();
    EXPECT_FALSE(texto.contains(c.descricao.left(25)));

    // A product without components has none to print.
    clicar(botao(QStringLiteral("Command33(1)")));
    carregar(c);
    clicar(botao(QStringLiteral("Command18")));
    store.dialogs().printer(pdf("vazia"));
    clicar(botao(QStringLiteral("Command33(2)")));
    EXPECT_FALSE(QFileInfo::exists(pdf("vazia")));
}

// The editor open here while another machine of the store composes the same kit: neither
// "Gravar e sair" nor "Reservar já" writes over it; the operator is told and the editor shows
// what is stored, over which a second try goes through.
TEST_F(PprodutoKitsTest, AnEditorSaveOverAnotherMachinesCompositionIsRefusedAndReadsItAgain) {
    struct Caso {
        const char* nome;
        bool composto;       // the kit had a composition when the record loaded it
        const char* legenda; // the editor's button pressed
        double unidades;     // units assembled by the button
    };
    const Caso casos[] = {{"kit saved", true, "Gravar e sair", 0},
                          {"plain product reserved", false, "Reservar já", 1}};
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString legenda = QString::fromUtf8(caso.legenda);
        gravarComposicao(db(), kit.codigo,
                         caso.composto ? QList<LinhaComposicao>{{a.celula(), 2}}
                                       : QList<LinhaComposicao>{});
        const double estoqueB = estoque(b);
        const double estoqueC = estoque(c);
        abrirCom(kit);
        test::clicar(janela(), caso.composto ? QStringLiteral("Produto composto")
                                             : QStringLiteral("Fazer composição"));
        ASSERT_TRUE(editor()->isVisible());
        gravarComposicao(outra.app.mercado(), kit.codigo, {{b.celula(), 5}});

        test::digitarNaCelula(compor(), linhaDe(c), 3, QStringLiteral("1"));
        if (caso.unidades > 0)
            test::digitarNaCaixa(filho<QLineEdit>(QStringLiteral("Text10")),
                                 QString::number(caso.unidades));
        store.dialogs().clear();
        test::clicar(janela(), legenda);
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(composicao(), QStringList{kit.codigo + "|" + b.codigo + "|5"});
        EXPECT_DOUBLE_EQ(estoque(c), estoqueC);
        // The other machine's components, and nothing typed here.
        ASSERT_TRUE(editor()->isVisible());
        EXPECT_EQ(compor()->text(1, 1), b.celula());
        EXPECT_EQ(compor()->text(1, 3), "5");
        EXPECT_TRUE(compor()->text(2, 1).isEmpty());
        EXPECT_TRUE(compor()->text(linhaDe(a), 3).isEmpty());
        EXPECT_TRUE(compor()->text(linhaDe(c), 3).isEmpty());

        store.dialogs().clear();
        test::digitarNaCelula(compor(), linhaDe(c), 3, QStringLiteral("1"));
        test::clicar(janela(), legenda);
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(composicao(), (QStringList{kit.codigo + "|" + b.codigo + "|5",
                                             kit.codigo + "|" + c.codigo + "|1"}));
        EXPECT_DOUBLE_EQ(estoque(b), estoqueB - 5 * caso.unidades);
        EXPECT_DOUBLE_EQ(estoque(c), estoqueC - caso.unidades);
        janela()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Kits and components whose codes are shorter than 12 digits, as the new-product register
// stores them until the daily pass pads PRODUTOS (and PRODUTOS only).
// Two kits whose list entries read alike: one under a code not padded yet, the other under that
// code followed by its check digit. Each entry lists its own kit's components.
TEST_F(PprodutoKitsTest, EachKitListEntryShowsItsOwnComponents) {
    const QString curto = QStringLiteral("88");
    const QString colado = curto + digito_ean13(curto);
    for (const auto& [p, codigo] : {std::pair{kit, curto}, std::pair{c, colado}})
        db().exec(QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = ?, DIGITO = ?, "
                                 "DESCRICAO = ? WHERE COD_PRODUTO = ?"),
                  {codigo, digito_ean13(codigo), QStringLiteral("KIT ") + codigo, p.codigo});
    gravarComposicao(db(), curto, {{a.celula(), 2}});
    gravarComposicao(db(), colado, {{b.celula(), 5}});
    abrirCom(a);
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(7);
    clicar(botao(QStringLiteral("Command19(0)")));
    auto* list5 = filho<QListWidget>(QStringLiteral("List5"));
    Grid* componentes = grade(QStringLiteral("grid_composto_de"));
    for (const auto& [codigo, componente] : {std::pair{curto, a}, std::pair{colado, b}}) {
        SCOPED_TRACE(codigo.toStdString());
        const QList<QListWidgetItem*> achados = list5->findItems(
            QStringLiteral("KIT ") + codigo + QLatin1Char(' '), Qt::MatchStartsWith);
        ASSERT_EQ(achados.size(), 1);
        list5->setCurrentItem(achados.front());
        ASSERT_EQ(componentes->maxRows(), 1);
        EXPECT_EQ(componentes->text(1, 1), componente.celula());
    }
}

TEST_F(PprodutoKitsTest, KitsAndComponentsUnderShortCodes) {
    // The kit is padded in PRODUTOS, its composition still under the short master code.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = '000000001234', "
                             "USA_COMPOSICAO = 1 WHERE COD_PRODUTO = ?"),
              {kit.codigo});
    kit.codigo = QStringLiteral("000000001234");
    for (const auto& [p, q] : {std::pair{a, 2}, std::pair{b, 1}})
        db().exec(QStringLiteral("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, "
                                 "QUANTIDADE) VALUES ('1234', ?, ?)"),
                  {p.codigo, q});
    // A component not padded yet: code 77, check digit 5.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = '77', DIGITO = '5' "
                             "WHERE COD_PRODUTO = ?"),
              {c.codigo});
    c.codigo = QStringLiteral("77");
    c.digito = QStringLiteral("5");
    abrirCom(kit);
    EXPECT_EQ(botao(QStringLiteral("Command18"))->text(), QStringLiteral("Produto composto"));

    // The editor shows the stored components, and saving them unchanged keeps them.
    clicar(botao(QStringLiteral("Command18")));
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(compor()->text(linhaDe(a), 3), "2");
    EXPECT_EQ(compor()->text(linhaDe(b), 3), "1");
    test::clicar(janela(), QStringLiteral("Gravar e sair"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_FALSE(editor()->isVisible());
    // The editor stores its rows in description order: compared as sets.
    const auto ordenadas = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(ordenadas(composicao()),
              ordenadas({kit.codigo + "|" + a.codigo + "|2", kit.codigo + "|" + b.codigo + "|1"}));
    EXPECT_EQ(coluna(kit, QStringLiteral("USA_COMPOSICAO")).toInt(), 1);

    // The short-code product typed in as a component is stored under its own code.
    clicar(botao(QStringLiteral("Command18")));
    ASSERT_EQ(compor()->text(linhaDe(c), 1), "775");
    test::digitarNaCelula(compor(), linhaDe(c), 3, QStringLiteral("4"));
    test::clicar(janela(), QStringLiteral("Gravar e sair"));
    EXPECT_EQ(ordenadas(composicao()),
              ordenadas({kit.codigo + "|" + a.codigo + "|2", kit.codigo + "|" + b.codigo + "|1",
                         kit.codigo + "|77|4"}));

    // It is a component the next time, and assembling a kit takes it from the stock.
    const double estoqueC = estoque(c);
    clicar(botao(QStringLiteral("Command18")));
    EXPECT_EQ(compor()->text(linhaDe(c), 3), "4");
    test::digitarNaCaixa(filho<QLineEdit>(QStringLiteral("Text10")), QStringLiteral("1"),
                         Qt::Key_unknown);
    test::clicar(janela(), QStringLiteral("Reservar já"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(estoque(c), estoqueC - 4);
}

} // namespace
