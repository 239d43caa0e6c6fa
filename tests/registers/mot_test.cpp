#include "platform/db.h"
#include "platform/grid.h"
#include "registers/MOT.h"
#include "registers/cadastros.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "registers/motivos.h"
#include "support/banco_teste.h"
#include "support/operador.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// The reasons-and-seasons window opened by name over a new store with two reasons stored out
// of order and one season.
class MotTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec(QStringLiteral("DELETE FROM MOTIVOS"));
        db().exec(QStringLiteral("DELETE FROM SAZONALIDADE"));
        db().exec(QStringLiteral("INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES "
                                 "(2, 'QUEBRA'), (1, 'VENCIDO')"));
        db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                 "DESCRICAO_DA_SAZONALIDADE) VALUES (1, 'NATAL')"));
        registrarJanelasRegistros(app(), processos, etiquetas);
        janelas = {QStringLiteral("MOT")};
    }

    MOT* abrir() { return mostrar<MOT>(QStringLiteral("MOT")); }

    // A table's rows as "SEQUENCIA:text".
    QStringList linhas(const char* tabela, const char* coluna) {
        QStringList l;
        QSqlQuery q = db().query(QStringLiteral("SELECT SEQUENCIA, %1 FROM %2 ORDER BY SEQUENCIA")
                                     .arg(QLatin1String(coluna), QLatin1String(tabela)));
        while (q.next())
            l << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return l;
    }
    QStringList motivos() { return linhas("MOTIVOS", "DESCRICAO_DO_MOTIVO"); }
    QStringList sazonalidades() { return linhas("SAZONALIDADE", "DESCRICAO_DA_SAZONALIDADE"); }

    // The mouse on the list's only title.
    static void clicarTitulo(Grid* g) {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2));
    }

    static void escrever(Grid& g, const QStringList& textos) {
        g.clear();
        for (int i = 0; i < textos.size(); ++i)
            g.setText(i + 1, 1, textos.at(i));
    }
};

TEST_F(MotTest, OpensWithBothListsInPositionOrderAndItsControls) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Motivos para mudança de quantidades e sazonalidades.");
    EXPECT_EQ(w->GRID1->text(0, 1), "Descrição dos Motivos");
    EXPECT_EQ(w->grid2->text(0, 1), "Descreva as Sazonalidades padrão");
    EXPECT_EQ(w->GRID1->maxRows(), 298);
    EXPECT_EQ(w->grid2->maxRows(), 298);
    EXPECT_EQ(w->GRID1->text(1, 1), "VENCIDO");
    EXPECT_EQ(w->GRID1->text(2, 1), "QUEBRA");
    EXPECT_EQ(w->GRID1->text(3, 1), "");
    EXPECT_EQ(w->grid2->text(1, 1), "NATAL");
    EXPECT_EQ(w->Label1->text(), "Para ordenar, clique no título da coluna");
    EXPECT_EQ(w->Command1[1]->text(), "∧");
    EXPECT_EQ(w->Command1[0]->text(), "∨");
    EXPECT_EQ(w->Command1[2]->text(), "∧");
    EXPECT_EQ(w->Command1[3]->text(), "∨");
    EXPECT_EQ(w->Command2->text(), "&Gravar tudo e sair");
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Command1(3)")), w->Command1[3]);
    EXPECT_TRUE(w->Command2->isEnabled());
}

// The active row moves with its entry; the first row up and row 298 (the last) down beep.
TEST_F(MotTest, MovesKeepTheEntryActiveAndBeepAtTheLimits) {
    struct Caso {
        const char* nome;
        int botao;
        int linha;
        bool bipa;
        int destino;
    };
    const Caso casos[] = {
        {"reasons down", 0, 1, false, 2},
        {"reasons up", 1, 2, false, 1},
        {"reasons row 1 up", 1, 1, true, 1},
        {"reasons row 298 down", 0, 298, true, 298},
        {"reasons row 297 down", 0, 297, false, 298},
        {"seasons up", 2, 3, false, 2},
        {"seasons down", 3, 3, false, 4},
        {"seasons row 1 up", 2, 1, true, 1},
        {"seasons row 298 down", 3, 298, true, 298},
    };
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Grid& g = c.botao <= 1 ? *w->GRID1 : *w->grid2;
        QStringList textos;
        for (int r = 1; r <= MOT::kLinhas; ++r)
            textos << QStringLiteral("E%1").arg(r);
        escrever(g, textos);
        g.setActiveCell(c.linha, 1);
        const int bipes = w->bipes();
        w->Command1[c.botao]->click();
        EXPECT_EQ(w->bipes(), bipes + (c.bipa ? 1 : 0));
        EXPECT_EQ(g.activeRow(), c.destino);
        EXPECT_EQ(g.text(c.destino, 1), QStringLiteral("E%1").arg(c.linha));
        if (!c.bipa) {
            EXPECT_EQ(g.text(c.linha, 1), QStringLiteral("E%1").arg(c.destino));
        } else {
            for (int r = 1; r <= MOT::kLinhas; ++r)
                ASSERT_EQ(g.text(r, 1), QStringLiteral("E%1").arg(r));
        }
    }
}

// Each list is stored without its empty rows, positions from 1; the window closes and the stock
// window shows.
TEST_F(MotTest, SaveRewritesBothListsWithoutTheirEmptyRows) {
    struct Caso {
        const char* nome;
        QStringList motivos;
        QStringList sazonalidades;
        QStringList motivosGravados;
        QStringList sazonalidadesGravadas;
    };
    const Caso casos[] = {
        {"unchanged", {"VENCIDO", "QUEBRA"}, {"NATAL"}, {"1:VENCIDO", "2:QUEBRA"}, {"1:NATAL"}},
        {"empty rows close up",
         {"A", "B", "", "C"},
         {"", "PASCOA"},
         {"1:A", "2:B", "3:C"},
         {"1:PASCOA"}},
        {"identical entries",
         {"AVARIA", "AVARIA"},
         {"VERAO", "VERAO"},
         {"1:AVARIA", "2:AVARIA"},
         {"1:VERAO", "2:VERAO"}},
        {"an apostrophe", {"D'AGUA"}, {"SAO JOAO"}, {"1:D'AGUA"}, {"1:SAO JOAO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MOT* w = abrir();
        ASSERT_NE(w, nullptr);
        if (QLatin1String(c.nome) != QLatin1String("unchanged")) {
            escrever(*w->GRID1, c.motivos);
            escrever(*w->grid2, c.sazonalidades);
        }
        w->Command2->click();
        EXPECT_EQ(motivos(), c.motivosGravados);
        EXPECT_EQ(sazonalidades(), c.sazonalidadesGravadas);
        EXPECT_EQ(app().windows().loaded(QStringLiteral("MOT")), nullptr);
        EXPECT_TRUE(app().windows().loaded(QStringLiteral("Estoque"))->isVisible());
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A reason pasted with a NUL in it is saved without it, on files and on the server alike, where
// the server refused the whole save.
TEST_F(MotTest, APastedControlCharacterIsDroppedAndTheSaveGoesThrough) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::digitarNaCelula(w->GRID1, 1, 1, QStringLiteral("x"), Qt::Key_unknown);
    QGuiApplication::clipboard()->setText(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    test::tecla(Qt::Key_A, Qt::ControlModifier);
    test::tecla(Qt::Key_V, Qt::ControlModifier);
    test::tecla(Qt::Key_Tab);
    test::clicar(w, QStringLiteral("&Gravar tudo e sair"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(motivos(), (QStringList{"1:abcd", "2:QUEBRA"}));
}

// A title click sorts ascending with the empty rows kept below, so that the save stores the
// whole sorted list; the cell still being typed when the title is clicked sorts with its row.
TEST_F(MotTest, SortByTitleThenSaveStoresTheSortedOrder) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::digitarNaCelula(w->GRID1, 1, 1, QStringLiteral("quebra"));
    test::digitarNaCelula(w->GRID1, 3, 1, QStringLiteral("Avaria"));
    test::digitarNaCelula(w->GRID1, 2, 1, QStringLiteral("Zinco"), Qt::Key_unknown);
    clicarTitulo(w->GRID1);
    test::digitarNaCelula(w->grid2, 1, 1, QStringLiteral("PASCOA"));
    test::digitarNaCelula(w->grid2, 2, 1, QStringLiteral("carnaval"), Qt::Key_unknown);
    clicarTitulo(w->grid2);
    EXPECT_EQ(w->GRID1->text(1, 1), "Avaria");
    EXPECT_EQ(w->GRID1->text(3, 1), "Zinco");
    EXPECT_EQ(w->GRID1->text(4, 1), "");
    test::clicar(w, QStringLiteral("&Gravar tudo e sair"));
    EXPECT_EQ(motivos(), QStringList({"1:Avaria", "2:quebra", "3:Zinco"}));
    EXPECT_EQ(sazonalidades(), QStringList({"1:carnaval", "2:PASCOA"}));
}

// The operator takes a reason out by emptying its cell: the reasons below it are kept and move
// up.
TEST_F(MotTest, EmptyingAReasonKeepsTheOnesBelowIt) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::clicarCelula(w->GRID1, 1, 1);
    test::tecla(Qt::Key_F2);
    test::tecla(Qt::Key_A, Qt::ControlModifier);
    test::tecla(Qt::Key_Backspace);
    test::tecla(Qt::Key_Tab);
    EXPECT_EQ(w->GRID1->text(1, 1), "");
    test::clicar(w, QStringLiteral("&Gravar tudo e sair"));
    EXPECT_EQ(motivos(), QStringList({"1:QUEBRA"}));
    EXPECT_EQ(sazonalidades(), QStringList({"1:NATAL"}));
}

TEST_F(MotTest, CellsTakeNoMoreThanTheColumnSize) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    const int tamanho =
        tamanhoColuna(QStringLiteral("MOTIVOS"), QStringLiteral("DESCRICAO_DO_MOTIVO"));
    ASSERT_GT(tamanho, 0);
    const QModelIndex celula = w->GRID1->model()->index(2, 0);
    ASSERT_TRUE(
        w->GRID1->model()->setData(celula, QString(tamanho + 10, QLatin1Char('x')), Qt::EditRole));
    EXPECT_EQ(w->GRID1->text(3, 1), QString(tamanho, QLatin1Char('x')));
}

// A failure on the seasons, after the reasons were rewritten, leaves both tables as they were;
// the error is shown and the window stays with the edits.
TEST_F(MotTest, AFailedSaveChangesNothingAndKeepsTheWindow) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    escrever(*w->GRID1, {"NOVO"});
    escrever(*w->grid2, {"VERAO"});
    test::recusar(db(), QStringLiteral("SAZONALIDADE"), QStringLiteral("INSERT"),
                  QStringLiteral("disco cheio"));
    w->Command2->click();
    test::permitir(db(), QStringLiteral("SAZONALIDADE"));
    EXPECT_EQ(motivos(), QStringList({"1:VENCIDO", "2:QUEBRA"}));
    EXPECT_EQ(sazonalidades(), QStringList({"1:NATAL"}));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.at(0).text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.at(0).text.contains("disco cheio"));
    ASSERT_EQ(app().windows().loaded(QStringLiteral("MOT")), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->GRID1->text(1, 1), "NOVO");
    EXPECT_EQ(estoqueCriado, 0);
}

TEST_F(MotTest, ALevelZeroOperatorCannotSave) {
    app().state.nivel_operador = 0;
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command2->isEnabled());
    escrever(*w->GRID1, {"NOVO"});
    // Even a button enabled by other means is refused in the save.
    w->Command2->setEnabled(true);
    w->Command2->click();
    EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(kSemPermissaoCadastro)));
    EXPECT_EQ(motivos(), QStringList({"1:VENCIDO", "2:QUEBRA"}));
    EXPECT_NE(app().windows().loaded(QStringLiteral("MOT")), nullptr);
}

TEST_F(MotTest, ClosingOtherwiseDiscardsTheEdits) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    escrever(*w->GRID1, {"NOVO"});
    app().windows().unload(QStringLiteral("MOT"));
    EXPECT_EQ(motivos(), QStringList({"1:VENCIDO", "2:QUEBRA"}));
    EXPECT_EQ(estoqueCriado, 0);
}

// A list longer than the grid: the operator is told, and a save, unchanged or after a retyped
// row, keeps the rows the grid could not show.
TEST_F(MotTest, AListLongerThanTheGridIsToldAndKeptWhole) {
    db().exec(QStringLiteral("DELETE FROM MOTIVOS"));
    QStringList esperados;
    for (int i = 1; i <= 300; ++i) {
        db().exec(QStringLiteral("INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES "
                                 "(?, ?)"),
                  {i, QStringLiteral("MOTIVO %1").arg(i)});
        esperados << QStringLiteral("%1:MOTIVO %1").arg(i);
    }
    for (const bool redigitar : {false, true}) {
        SCOPED_TRACE(redigitar);
        store.dialogs().messages.clear();
        MOT* w = abrir();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages.at(0).text,
                  "A lista de motivos tem 300 linhas e a grade mostra 298: as 2 últimas não "
                  "aparecem e são mantidas como estão ao gravar.");
        test::abrirJanela(w);
        if (redigitar) {
            test::digitarNaCelula(w->GRID1, 1, 1, QStringLiteral("AVARIA"));
            esperados[0] = QStringLiteral("1:AVARIA");
        }
        test::clicar(w, QStringLiteral("&Gravar tudo e sair"));
        EXPECT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(motivos(), esperados);
        EXPECT_EQ(sazonalidades(), QStringList({"1:NATAL"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "-" ends each season in a product's season text: a season typed with it is refused, named with
// its row, and nothing is stored; a list holding one from before and saved as read still lets the
// reasons be saved.
TEST_F(MotTest, ASeasonNameWithTheSeparatorIsRefused) {
    MOT* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    test::digitarNaCelula(w->GRID1, 3, 1, QStringLiteral("AVARIA"));
    test::digitarNaCelula(w->grid2, 2, 1, QStringLiteral("PRE-NATAL"));
    test::clicar(w, QStringLiteral("&Gravar tudo e sair"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text,
              "O nome de uma sazonalidade não pode ter \"-\", que separa as sazonalidades de um "
              "produto (linha 2: PRE-NATAL).");
    EXPECT_EQ(motivos(), QStringList({"1:VENCIDO", "2:QUEBRA"}));
    EXPECT_EQ(sazonalidades(), QStringList({"1:NATAL"}));
    ASSERT_EQ(app().windows().loaded(QStringLiteral("MOT")), w);
    EXPECT_EQ(w->grid2->activeRow(), 2);

    // Every writer meets the rule in the data layer.
    EXPECT_THROW(gravarMotivosSazonalidades(db(), lerMotivos(db()), lerSazonalidades(db()),
                                            lerMotivos(db()), {"NATAL", "PRE-NATAL"}),
                 DbError);
    EXPECT_EQ(sazonalidades(), QStringList({"1:NATAL"}));

    // A name stored before the rule, in a list saved as read.
    db().exec(QStringLiteral("UPDATE SAZONALIDADE SET DESCRICAO_DA_SAZONALIDADE = 'PRE-NATAL'"));
    EXPECT_TRUE(gravarMotivosSazonalidades(db(), lerMotivos(db()), lerSazonalidades(db()),
                                           {"VENCIDO", "QUEBRA", "AVARIA"}, {"PRE-NATAL"}));
    EXPECT_EQ(motivos(), QStringList({"1:VENCIDO", "2:QUEBRA", "3:AVARIA"}));
    EXPECT_EQ(sazonalidades(), QStringList({"1:PRE-NATAL"}));
}

// The data functions alone: rows without a position come last, blank entries are passed over.
TEST_F(MotTest, ReadersAndTheRewrite) {
    db().exec(QStringLiteral("INSERT INTO MOTIVOS (DESCRICAO_DO_MOTIVO) VALUES ('SEM POSICAO')"));
    EXPECT_EQ(lerMotivos(db()), QStringList({"VENCIDO", "QUEBRA", "SEM POSICAO"}));
    EXPECT_TRUE(gravarMotivosSazonalidades(db(), lerMotivos(db()), lerSazonalidades(db()),
                                           {"X", "", "Y"}, {}));
    EXPECT_EQ(lerMotivos(db()), QStringList({"X", "Y"}));
    EXPECT_TRUE(lerSazonalidades(db()).isEmpty());
}

} // namespace
