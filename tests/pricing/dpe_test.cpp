#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "pricing/dpe.h"
#include "pricing/janelas_precos.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// The price kinds window opened by name over two kinds stored out of order.
class DpeTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        guardar({"2:FARDO", "1:ATACADO"});
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("dpe")};
    }
    void guardar(const QStringList& linhas) {
        db().exec(QStringLiteral("DELETE FROM DESCRICAO_DOS_PRECOS_ESPECIAIS"));
        for (const QString& l : linhas)
            db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, "
                                     "DESCRICAO) VALUES (?, ?)"),
                      {l.section(':', 0, 0).toInt(), l.section(':', 1)});
    }
    // The table as "SEQUENCIA:DESCRICAO".
    QStringList guardados() {
        QStringList l;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT SEQUENCIA, DESCRICAO FROM DESCRICAO_DOS_PRECOS_ESPECIAIS ORDER BY SEQUENCIA"));
        while (q.next())
            l << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return l;
    }
    dpe* abrir() {
        dpe* w = mostrar<dpe>(QStringLiteral("dpe"));
        if (w) test::abrirJanela(w);
        return w;
    }
    bool fechado() { return app().windows().loaded(QStringLiteral("dpe")) == nullptr; }
};

TEST_F(DpeTest, OpensWithTheNamesInPositionOrder) {
    dpe* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Descriçao dos preços especiais");
    EXPECT_EQ(w->GRID1->text(0, 1), "Descrição");
    EXPECT_EQ(w->GRID1->maxCols(), 1);
    EXPECT_EQ(test::colunaDaGrade(*w->GRID1, 1), (QStringList{"ATACADO", "FARDO", "", ""}));
    EXPECT_EQ(w->Command1->text(), "&Sair");
}

// The operator types the names into the cells and leaves by "&Sair": the table is rewritten
// whole from the grid's rows down to the first empty one, positions 1, 2, 3 ...
TEST_F(DpeTest, WalkTypesTheNamesAndSairStoresThem) {
    struct Caso {
        const char* nome;
        QStringList digitados; // rows 1 to 4, "-" leaves the row as it is
        QStringList gravados;
    };
    const Caso casos[] = {
        {"two more",
         {"-", "-", "CAIXA", "VAREJO"},
         {"1:ATACADO", "2:FARDO", "3:CAIXA", "4:VAREJO"}},
        {"a name below an empty row is dropped", {"-", "", "CAIXA", "-"}, {"1:ATACADO"}},
        {"renamed", {"ATACADO 10+", "-", "-", "-"}, {"1:ATACADO 10+", "2:FARDO"}},
        {"all emptied", {"", "", "-", "-"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        guardar({"2:FARDO", "1:ATACADO"});
        if (QWidget* e = app().windows().loaded(QStringLiteral("Estoque"))) e->hide();
        const int mostrado = estoqueMostrado;
        dpe* w = abrir();
        ASSERT_NE(w, nullptr);
        for (int r = 0; r < 4; ++r) {
            const QString& t = c.digitados.at(r);
            if (t == QLatin1String("-")) continue;
            if (t.isEmpty()) {
                // F2 opens the cell with its text, which the operator wipes out.
                test::clicarCelula(w->GRID1, r + 1, 1);
                test::tecla(Qt::Key_F2);
                test::tecla(Qt::Key_A, Qt::ControlModifier);
                test::tecla(Qt::Key_Backspace);
                test::tecla(Qt::Key_Tab);
            } else {
                test::digitarNaCelula(w->GRID1, r + 1, 1, t);
            }
        }
        test::clicar(w, QStringLiteral("&Sair"));
        EXPECT_EQ(guardados(), c.gravados);
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_TRUE(fechado());
        EXPECT_EQ(estoqueMostrado, mostrado + 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The grid shows four names: the operator is told of the rows past them, which the save keeps
// after the grid's, unchanged or after a retyped name.
TEST_F(DpeTest, SairKeepsTheRowsPastTheFourOfTheGrid) {
    for (const bool redigitar : {false, true}) {
        SCOPED_TRACE(redigitar);
        guardar({"1:A", "2:B", "3:C", "4:D", "5:E", "6:F"});
        store.dialogs().messages.clear();
        dpe* w = abrir();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GRID1->maxRows(), dpe::kLinhasDpe);
        EXPECT_EQ(test::colunaDaGrade(*w->GRID1, 1), (QStringList{"A", "B", "C", "D"}));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.at(0).text,
                  "A lista de preços especiais tem 6 linhas e a grade mostra 4: as 2 últimas não "
                  "aparecem e são mantidas como estão ao gravar.");
        if (redigitar) test::digitarNaCelula(w->GRID1, 2, 1, QStringLiteral("BB"));
        test::clicar(w, QStringLiteral("&Sair"));
        EXPECT_EQ(guardados(),
                  (QStringList{"1:A", redigitar ? "2:BB" : "2:B", "3:C", "4:D", "5:E", "6:F"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A title click, while the cell the operator left by Tab is open, sorts the names with the empty
// rows below, so that the save keeps them all, and no open cell writes back over a sorted row.
TEST_F(DpeTest, SortByTitleKeepsEveryName) {
    guardar({"1:VAREJO", "3:ATACADO"});
    dpe* w = abrir();
    ASSERT_NE(w, nullptr);
    test::digitarNaCelula(w->GRID1, 4, 1, QStringLiteral("CAIXA"));
    QHeaderView* titulos = w->GRID1->horizontalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(0) + 10, titulos->height() / 2));
    EXPECT_EQ(test::colunaDaGrade(*w->GRID1, 1), (QStringList{"ATACADO", "CAIXA", "VAREJO", ""}));
    test::clicar(w, QStringLiteral("&Sair"));
    EXPECT_EQ(guardados(), (QStringList{"1:ATACADO", "2:CAIXA", "3:VAREJO"}));
}

// A failure halfway through the rewrite keeps the old names and the window with what was typed;
// names another machine changed since the window read them are not overwritten but read again.
TEST_F(DpeTest, AFailureOrAChangeElsewhereKeepsTheStoredNames) {
    dpe* w = abrir();
    ASSERT_NE(w, nullptr);
    test::digitarNaCelula(w->GRID1, 3, 1, QStringLiteral("CAIXA"));
    test::recusar(db(), QStringLiteral("DESCRICAO_DOS_PRECOS_ESPECIAIS"), QStringLiteral("INSERT"),
                  QStringLiteral("disco cheio"), QStringLiteral("NEW.SEQUENCIA = 3"));
    test::clicar(w, QStringLiteral("&Sair"));
    test::permitir(db(), QStringLiteral("DESCRICAO_DOS_PRECOS_ESPECIAIS"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.front().text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.front().text.contains("disco cheio"));
    EXPECT_EQ(guardados(), (QStringList{"1:ATACADO", "2:FARDO"}));
    EXPECT_FALSE(fechado());
    EXPECT_EQ(w->GRID1->text(3, 1), "CAIXA");

    store.dialogs().clear();
    guardar({"1:ATACADO", "2:FARDO", "3:PALETE"});
    test::clicar(w, QStringLiteral("&Sair"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(guardados(), (QStringList{"1:ATACADO", "2:FARDO", "3:PALETE"}));
    EXPECT_EQ(test::colunaDaGrade(*w->GRID1, 1), (QStringList{"ATACADO", "FARDO", "PALETE", ""}));
    EXPECT_FALSE(fechado());
}

// Closing the window other than by "&Sair" stores nothing and leaves the stock window alone; an
// operator who only looks leaves by "&Sair" without storing.
TEST_F(DpeTest, OnlySairOfAWritingOperatorStores) {
    dpe* w = abrir();
    ASSERT_NE(w, nullptr);
    test::digitarNaCelula(w->GRID1, 3, 1, QStringLiteral("CAIXA"));
    const int mostrado = estoqueMostrado;
    w->close();
    EXPECT_TRUE(fechado());
    EXPECT_EQ(estoqueMostrado, mostrado);
    EXPECT_EQ(guardados(), (QStringList{"1:ATACADO", "2:FARDO"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app().state.nivel_operador = 0;
    w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->GRID1->isEditable());
    test::clicar(w, QStringLiteral("&Sair"));
    EXPECT_TRUE(fechado());
    EXPECT_EQ(guardados(), (QStringList{"1:ATACADO", "2:FARDO"}));
}

} // namespace
