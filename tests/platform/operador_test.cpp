#include "platform/grid.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A window as the program builds them: a grid, a box that checks itself on leaving, a save
// button and a menu.
struct JanelaDeTeste : QWidget {
    JanelaDeTeste() {
        auto* l = new QVBoxLayout(this);
        auto* barra = new QMenuBar(this);
        l->setMenuBar(barra);
        barra->addMenu(QStringLiteral("&Arquivo"))
            ->addAction(QStringLiteral("&Listar"), this, [this] { ++listagens; });
        grade = new Grid(this);
        grade->setMaxCols(3);
        grade->setMaxRows(2);
        grade->setEditable(true);
        grade->setText(1, 2, QStringLiteral("10"));
        caixa = new QLineEdit(this);
        connect(caixa, &QLineEdit::editingFinished, this,
                [this] { conferida = caixa->text(); });
        gravar = new QPushButton(QStringLiteral("&Gravar"), this);
        connect(gravar, &QPushButton::clicked, this, [this] { gravadoComCaixa = conferida; });
        l->addWidget(grade);
        l->addWidget(caixa);
        l->addWidget(gravar);
        resize(500, 400);
    }
    Grid* grade;
    QLineEdit* caixa;
    QPushButton* gravar;
    QString conferida;
    QString gravadoComCaixa;
    int listagens = 0;
};

TEST(OperadorTest, KeysGoWhereTheOperatorClickedAndLeavingABoxRunsItsCheckBeforeTheButton) {
    JanelaDeTeste j;
    abrirJanela(&j);

    // Typing over a cell replaces what it held, in the cell clicked, and Tab moves on.
    digitarNaCelula(j.grade, 1, 2, QStringLiteral("12,50"));
    digitarNaCelula(j.grade, 2, 1, QStringLiteral("Açúcar"));
    EXPECT_EQ(j.grade->text(1, 2), QStringLiteral("12,50"));
    EXPECT_EQ(j.grade->text(2, 1), QStringLiteral("Açúcar"));
    EXPECT_EQ(j.grade->text(1, 3), QString());
    EXPECT_EQ(j.grade->activeCol(), 2);

    // The box is left by the click on the button: its check runs first.
    digitarNaCaixa(j.caixa, QStringLiteral("7"), Qt::Key_unknown);
    clicar(&j, QStringLiteral("Gravar"));
    EXPECT_EQ(j.gravadoComCaixa, QStringLiteral("7"));

    escolherMenu(&j, {QStringLiteral("Arquivo"), QStringLiteral("Listar")});
    EXPECT_EQ(j.listagens, 1);
}

// A check box as wide as its window with a short caption: the operator clicks its mark, which
// ticks it, where its centre is empty space.
TEST(OperadorTest, AWideCheckBoxIsTickedByItsMark) {
    JanelaDeTeste j;
    auto* marca = new QCheckBox(QStringLiteral("Por dia"), &j);
    j.layout()->addWidget(marca);
    abrirJanela(&j);
    ASSERT_GT(marca->width(), 300);
    clicar(&j, QStringLiteral("Por dia"));
    EXPECT_TRUE(marca->isChecked());
}

TEST(OperadorTest, WhatTheOperatorCannotDoFailsTheWalk) {
    JanelaDeTeste j;
    abrirJanela(&j);
    j.grade->setEditable(false);
    j.gravar->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(digitarNaCelula(j.grade, 1, 1, QStringLiteral("5")), "opened no editor");
    EXPECT_NONFATAL_FAILURE(clicar(&j, QStringLiteral("Gravar")), "is disabled");
    EXPECT_NONFATAL_FAILURE(clicar(&j, QStringLiteral("Sair")), "no visible button");
    EXPECT_EQ(j.grade->text(1, 1), QString());
}

} // namespace
} // namespace kv::test
