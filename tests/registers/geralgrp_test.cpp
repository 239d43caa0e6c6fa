#include "invoices/grade_digitada.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/GERALGRP.h"
#include "registers/grupos.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kTituloGeralgrp = QStringLiteral("Listagem Geral de Grupos");

// Three groups, listed by code: one with a percentage, one without, one at zero.
class GeralgrpTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        db().exec("DELETE FROM GRUPOS");
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO, PERCENTUALLUCRO) VALUES "
                  "(10, 'LIMPEZA', 0), (7, 'MERCEARIA', NULL), (2, 'BEBIDAS', 12.5)");
        app().windows().add(QStringLiteral("GERALGRP"),
                            [this] { return new GERALGRP(app(), processos); });
        janelas = {QStringLiteral("GERALGRP")};
    }

    GERALGRP* abrir() { return mostrar<GERALGRP>(QStringLiteral("GERALGRP")); }
    GERALGRP* carregado() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<GERALGRP*>(app().windows().loaded(QStringLiteral("GERALGRP")));
    }
    QStringList guardados() {
        return test::linhasDaConsulta(
            db(), "SELECT CODIGO, DESCRICAO, PERCENTUALLUCRO FROM GRUPOS ORDER BY CODIGO");
    }
};

TEST_F(GeralgrpTest, ListsTheGroupsByCodeWithoutHighlightOrRecord) {
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), kTituloGeralgrp);
    Grid* g = w->grade();
    EXPECT_EQ(test::linhasDaGrade(*g),
              (QStringList{"0002|BEBIDAS|12.5", "0007|MERCEARIA|", "0010|LIMPEZA|0"}));
    const QStringList titulos{"Código", "Descrição", "% Lucro"};
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(g->text(0, c), titulos.at(c - 1));
    for (const auto& [nome, texto] : {std::pair{"Command1(0)", "&Imprimir"},
                                      {"Command1(1)", "&Gravar"},
                                      {"Command1(2)", "&Reconstruir Listagem"},
                                      {"Command1(3)", "&Sair"}}) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), QString::fromUtf8(texto));
    }
    EXPECT_TRUE(w->Command1[2]->isHidden());
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("Label2"))->isHidden());
    EXPECT_EQ(w->findChild<Grid*>(QStringLiteral("GRID500")), nullptr);
    g->setActiveCell(2, 3);
    g->setActiveCell(3, 3);
    for (int l = 1; l <= 3; ++l)
        EXPECT_FALSE(g->backColor(l, 1).isValid() && g->backColor(l, 1) == QColor(255, 255, 0))
            << l;
    // The hidden rebuild only gives the grid the focus: the rows stay.
    db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (11, 'NOVO')");
    w->Command1[2]->click();
    EXPECT_EQ(g->maxRows(), 3);
}

TEST_F(GeralgrpTest, GravarWritesEachPercentageByTheCodesNumberAndCloses) {
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    // The description and the code take nothing; an emptied percentage is 0.
    EXPECT_FALSE(editar(g, 2, 2, "OUTRA"));
    EXPECT_FALSE(editar(g, 2, 1, "0008"));
    ASSERT_TRUE(editar(g, 2, 3, "30"));
    ASSERT_TRUE(editar(g, 1, 3, ""));
    ASSERT_TRUE(editar(g, 3, 3, "7.25"));
    const int estoque = estoqueMostrado;
    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_EQ(m.text, "Gravado.");
    EXPECT_TRUE(m.title.isEmpty());
    EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(guardados(), (QStringList{"2|BEBIDAS|0", "7|MERCEARIA|30", "10|LIMPEZA|7.25"}));
    EXPECT_EQ(carregado(), nullptr);
    EXPECT_EQ(estoqueMostrado, estoque + 1);

    // Opened again, it shows what was saved.
    w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), 3), (QStringList{"0", "30", "7.25"}));
}

// An older store repeats a group code, and keeps percentages with many decimals, tiny ones and
// NULLs. The cells show each stored number whole and plainly; "&Gravar" with nothing typed
// writes nothing, and a typed cell writes its own group only.
TEST_F(GeralgrpTest, GravarWritesOnlyTypedCellsEachOnItsOwnGroup) {
    db().exec("DELETE FROM GRUPOS");
    db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO, PERCENTUALLUCRO) VALUES "
              "(5, 'ACOUGUE', 10), (5, 'HORTIFRUTI', 20), (6, 'LIMPEZA', 15), "
              "(8, 'PADARIA', NULL), (9, 'FRIOS', 33.3333333333), (11, 'BAZAR', 0.00001)");
    const QStringList antes = guardados();
    const auto linhaDe = [](Grid* g, const QString& descricao) {
        for (int l = 1; l <= g->maxRows(); ++l)
            if (g->text(l, 2) == descricao) return l;
        return 0;
    };
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    Grid* g = w->grade();
    const std::pair<const char*, const char*> mostrados[] = {
        {"ACOUGUE", "10"},          {"HORTIFRUTI", "20"}, {"LIMPEZA", "15"},
        {"FRIOS", "33.3333333333"}, {"BAZAR", "0.00001"}, {"PADARIA", ""}};
    for (const auto& [descricao, lucro] : mostrados)
        EXPECT_EQ(g->text(linhaDe(g, QString::fromLatin1(descricao)), 3),
                  QString::fromLatin1(lucro))
            << descricao;
    // Cells opened and left without typing are no change either.
    for (const char* descricao : {"FRIOS", "BAZAR"}) {
        test::clicarCelula(g, linhaDe(g, QString::fromLatin1(descricao)), 3);
        test::tecla(Qt::Key_F2);
        test::tecla(Qt::Key_Tab);
    }
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("Gravado.")});
    EXPECT_EQ(guardados(), antes);

    w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    g = w->grade();
    store.dialogs().clear();
    test::digitarNaCelula(g, linhaDe(g, QStringLiteral("HORTIFRUTI")), 3, QStringLiteral("25"));
    test::clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("Gravado.")});
    QStringList depois = antes;
    depois.replaceInStrings(QStringLiteral("5|HORTIFRUTI|20"), QStringLiteral("5|HORTIFRUTI|25"));
    EXPECT_EQ(guardados(), depois);
}

// Older stores repeat a group whole, code and description alike: each row writes only itself, an
// unchanged row nothing, also after a sort, and rows alike in every column refuse the whole save.
TEST_F(GeralgrpTest, GravarOnRepeatedGroupsWritesOnlyTheTypedRow) {
    const auto linhas = [this] {
        return test::linhasDaConsulta(db(), "SELECT CODIGO, DESCRICAO, PERCENTUALLUCRO FROM GRUPOS "
                                            "ORDER BY CODIGO, PERCENTUALLUCRO");
    };
    const auto linhaDe = [](Grid* g, const QString& descricao, const QString& lucro) {
        for (int l = 1; l <= g->maxRows(); ++l)
            if (g->text(l, 2) == descricao && g->text(l, 3) == lucro) return l;
        return 0;
    };
    struct Digitado {
        const char* descricao;
        const char* mostrado;
        const char* digitado;
    };
    struct Caso {
        const char* nome;
        bool ordenar;
        std::vector<Digitado> digitados;
        QString aviso;
        std::vector<std::pair<const char*, const char*>> trocas; // stored row before, after
    };
    const QString repetido = QStringLiteral(
        "O grupo 0007 - FRIOS está cadastrado duas vezes, com o mesmo % Lucro: corrija-o no "
        "cadastro de grupos. Nada foi gravado.");
    const Caso casos[] = {
        {"unchanged", false, {}, QStringLiteral("Gravado."), {}},
        {"typed on the first",
         false,
         {{"ACOUGUE", "10", "12"}},
         QStringLiteral("Gravado."),
         {{"5|ACOUGUE|10", "5|ACOUGUE|12"}}},
        {"typed on the second",
         false,
         {{"ACOUGUE", "20", "25"}},
         QStringLiteral("Gravado."),
         {{"5|ACOUGUE|20", "5|ACOUGUE|25"}}},
        {"both typed after a sort",
         true,
         {{"ACOUGUE", "20", "25"}, {"ACOUGUE", "10", "11"}},
         QStringLiteral("Gravado."),
         {{"5|ACOUGUE|10", "5|ACOUGUE|11"}, {"5|ACOUGUE|20", "5|ACOUGUE|25"}}},
        {"typed on a group alike in every column",
         false,
         {{"LIMPEZA", "15", "16"}, {"FRIOS", "40", "41"}},
         repetido,
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db().exec("DELETE FROM GRUPOS");
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO, PERCENTUALLUCRO) VALUES "
                  "(5, 'ACOUGUE', 10), (6, 'LIMPEZA', 15), (5, 'ACOUGUE', 20), "
                  "(7, 'FRIOS', 40), (7, 'FRIOS', 40)");
        QStringList esperado = linhas();
        for (const auto& [antes, depois] : caso.trocas)
            esperado.replaceInStrings(QString::fromLatin1(antes), QString::fromLatin1(depois));
        GERALGRP* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        Grid* g = w->grade();
        store.dialogs().clear();
        if (caso.ordenar) {
            emit g->horizontalHeader()->sectionClicked(3 - 1);
            ASSERT_EQ(test::colunaDaGrade(*g, 3), (QStringList{"10", "15", "20", "40", "40"}));
        }
        std::vector<int> alvos;
        for (const Digitado& d : caso.digitados)
            alvos.push_back(
                linhaDe(g, QString::fromLatin1(d.descricao), QString::fromLatin1(d.mostrado)));
        for (std::size_t i = 0; i < alvos.size(); ++i) {
            ASSERT_GT(alvos[i], 0);
            test::digitarNaCelula(g, alvos[i], 3, QString::fromLatin1(caso.digitados[i].digitado));
        }
        test::clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(store.dialogs().texts(), QStringList{caso.aviso});
        EXPECT_EQ(linhas(), esperado);
        if (caso.aviso != QStringLiteral("Gravado.")) {
            ASSERT_NE(carregado(), nullptr);
            test::clicar(w, QStringLiteral("&Sair"));
        }
    }
}

TEST_F(GeralgrpTest, ThePercentageCellTakesANumberOnly) {
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    // Typing reaches an editor of the active window.
    w->activateWindow();
    QCoreApplication::processEvents();
    struct Caso {
        const char* teclas;
        const char* celula;
    };
    for (const Caso& c : {Caso{"1a2,5.3x", "12.5.3"}, {"-40", "40"}, {"123456789", "12345678"}}) {
        const QModelIndex i = g->model()->index(1, 2);
        g->setCurrentIndex(i);
        g->edit(i);
        auto* editor = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, QString::fromLatin1(c.teclas));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.celula)) << c.teclas;
        // The editor commits and closes from the event loop.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g->text(2, 3), QString::fromLatin1(c.celula)) << c.teclas;
    }
}

// The operator types a group's percentage in its "% Lucro" cell (a comma there becomes the
// point) and clicks "&Gravar": what is read is stored; a percentage the column cannot take is
// refused with its message on its cell, and nothing is stored.
TEST_F(GeralgrpTest, TypedPercentagesAreStoredAsReadOrRefused) {
    const struct {
        const char* digitado; // in MERCEARIA's cell
        const char* mensagem; // empty: stored
    } casos[] = {
        {"12,5", ""},
        {"7.25", ""},
        {"12,34567", "% Lucro: \"12.34567\" tem mais de 4 casas decimais."},
        {"12345678", "% Lucro: \"12345678\" passa do maior valor aceito (999999.00)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        const QStringList antes = guardados();
        GERALGRP* w = abrir();
        ASSERT_NE(w, nullptr);
        test::abrirJanela(w);
        Grid* g = w->grade();
        ASSERT_EQ(g->text(2, 2), QStringLiteral("MERCEARIA"));
        test::digitarNaCelula(g, 2, 3, QString::fromLatin1(c.digitado));
        QPushButton* gravar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Gravar")) gravar = b;
        ASSERT_NE(gravar, nullptr);
        gravar->click();
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_EQ(store.dialogs().texts(), QStringList{"Gravado."});
            EXPECT_EQ(guardados().value(1), QStringLiteral("7|MERCEARIA|") +
                                                QString::fromLatin1(c.digitado).replace(',', '.'));
            EXPECT_EQ(carregado(), nullptr);
            continue;
        }
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagem});
        EXPECT_EQ(guardados(), antes);
        EXPECT_EQ(carregado(), w);
        EXPECT_EQ(g->activeRow(), 2);
        EXPECT_EQ(g->activeCol(), 3);
        app().windows().unload(QStringLiteral("GERALGRP"));
    }
}

TEST_F(GeralgrpTest, AFailedGravarWritesNothingAndTheWindowStays) {
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    const QStringList antes = guardados();
    ASSERT_TRUE(editar(w->grade(), 1, 3, "50"));
    ASSERT_TRUE(editar(w->grade(), 2, 3, "60"));
    // Only changed percentages are written: the refused group is one of them, after another.
    ASSERT_TRUE(editar(w->grade(), 3, 3, "70"));
    test::recusar(db(), "GRUPOS", "UPDATE", "disco cheio", "OLD.CODIGO = 10");
    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.front();
    EXPECT_TRUE(m.text.startsWith("Ocorreu o erro: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("disco cheio")) << m.text.toStdString();
    test::permitir(db(), "GRUPOS");
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(carregado(), w);
}

TEST_F(GeralgrpTest, AReadOnlyOperatorCannotSave) {
    app().state.nivel_operador = 0;
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(editar(w->grade(), 1, 3, "50"));
    const QStringList antes = guardados();
    w->gravar();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Operador sem permissão para alterar cadastros."});
    EXPECT_EQ(grupos::gravarPercentuais(app(), {{2, 99}}).desfecho, grupos::Desfecho::SemDireito);
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(carregado(), w);
}

TEST_F(GeralgrpTest, TheTypedInvoiceSuggestsTheCostRaisedByTheSavedPercentage) {
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(editar(w->grade(), 2, 3, "30"));
    w->gravar();
    EXPECT_DOUBLE_EQ(grade_digitada::percentualDoGrupo(db(), QStringLiteral("mercearia")), 30);
    EXPECT_DOUBLE_EQ(grade_digitada::percentualDoGrupo(db(), QStringLiteral("BEBIDAS")), 12.5);
}

TEST_F(GeralgrpTest, TheMatrixPrintHasCodeDescriptionAndPercentage) {
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(
        imprimirGradeNaMatricial(w),
        paginaMatricial("Listagem Geral de Grupos", "CODIG DESCRICAO            % LUC ",
                        {" 0002 BEBIDAS               12.5", " 0007 MERCEARIA                 ",
                         " 0010 LIMPEZA                  0"}));
    EXPECT_EQ(processos.runs.size(), 1);
}

TEST_F(GeralgrpTest, TheGridPrintReadsBackFromThePdf) {
    GERALGRP* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString texto = imprimirGradeNoPdf(w);
    esperarTrechos(
        texto, {"LOJA TESTE", "Listagem Geral de Grupos", "% Lucro", "0007", "MERCEARIA", "12.5"});
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

} // namespace
