#include "platform/digitacao.h"
#include "platform/grid.h"
#include "support/operador.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A window as the program builds them: a grid whose column 2 is a quantity that works out
// column 3 when left, and refuses a negative one; a box that refuses "x" when left and takes the
// focus back; a save button that records what it saw, a tool button that takes no focus and a
// menu entry.
struct Janela : QWidget {
    Janela() {
        auto* l = new QVBoxLayout(this);
        auto* barra = new QMenuBar(this);
        l->setMenuBar(barra);
        barra->addMenu(QStringLiteral("&Arquivo"))
            ->addAction(QStringLiteral("&Listar"), this, [this] { registrar(); })
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        grade = new Grid(this);
        grade->setMaxCols(3);
        grade->setMaxRows(2);
        grade->setEditable(true);
        grade->setText(1, 2, QStringLiteral("6"));
        grade->setText(1, 3, QStringLiteral("60"));
        grade->setAoSairDaCelula([this](int linha, int col) { return sair(linha, col); });
        connect(grade, &Grid::currentCellChanged, this,
                [this](int, int, int linha, int col) { sair(linha, col); });
        caixa = new QLineEdit(this);
        caixa->installEventFilter(this);
        gravar = new QPushButton(QStringLiteral("&Gravar"), this);
        connect(gravar, &QPushButton::clicked, this, [this] { registrar(); });
        ferramenta = new QToolButton(this);
        ferramenta->setText(QStringLiteral("Imprimir"));
        connect(ferramenta, &QToolButton::clicked, this, [this] { registrar(); });
        l->addWidget(grade);
        l->addWidget(caixa);
        l->addWidget(gravar);
        l->addWidget(ferramenta);
        resize(500, 400);
    }

    bool sair(int linha, int col) {
        if (linha < 1 || col != 2) return true;
        ++saidas;
        const double q = grade->text(linha, 2).toDouble();
        if (q < 0) {
            grade->setActiveCell(linha, col);
            return false;
        }
        grade->setText(linha, 3, QString::number(q * 10));
        return true;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == caixa && e->type() == QEvent::FocusOut) {
            ++checagens;
            if (caixa->text() == QLatin1String("x")) caixa->setFocus();
        }
        return QWidget::eventFilter(o, e);
    }

    void registrar() { acoes << grade->text(1, 2) + QLatin1Char('/') + grade->text(1, 3); }

    Grid* grade;
    QLineEdit* caixa;
    QPushButton* gravar;
    QToolButton* ferramenta;
    QStringList acoes;
    int saidas = 0;
    int checagens = 0;
};

// Every way of acting finds the cell typed and its worked-out cell, whether the editor is open
// or was closed by Enter, and runs the leave handling once.
TEST(Digitacao, EveryActionActsOnTheCellJustTyped) {
    struct Caso {
        const char* nome;
        Qt::Key sair;
        std::function<void(Janela&)> agir;
    };
    const std::vector<Caso> casos = {
        {"click, editor open", Qt::Key_unknown,
         [](Janela& j) { clicarComCelulaAberta(&j, QStringLiteral("&Gravar")); }},
        {"Alt shortcut, editor open", Qt::Key_unknown,
         [](Janela& j) { atalhoAlt(&j, QStringLiteral("&Gravar")); }},
        {"click after Enter", Qt::Key_Return,
         [](Janela& j) { clicar(&j, QStringLiteral("&Gravar")); }},
        {"tool button without focus, editor open", Qt::Key_unknown,
         [](Janela& j) { clicar(&j, QStringLiteral("Imprimir")); }},
        {"menu entry", Qt::Key_Return,
         [](Janela& j) {
             escolherMenu(&j, {QStringLiteral("Arquivo"), QStringLiteral("Listar")});
         }},
        {"menu entry's shortcut, editor open", Qt::Key_unknown,
         [](Janela&) { tecla(Qt::Key_L, Qt::ControlModifier); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Janela j;
        abrirJanela(&j);
        digitarNaCelula(j.grade, 1, 2, QStringLiteral("5"), c.sair);
        c.agir(j);
        EXPECT_EQ(j.acoes, QStringList{QStringLiteral("5/50")});
        EXPECT_EQ(j.saidas, 1);
        // Nothing is pending any more: a second action runs no leave handling again.
        clicar(&j, QStringLiteral("&Gravar"));
        EXPECT_EQ(j.saidas, 1);
    }
}

TEST(Digitacao, ARefusedCellOrBoxStopsTheActionAndKeepsTheOperatorThere) {
    for (const bool porAtalho : {false, true}) {
        SCOPED_TRACE(porAtalho ? "Alt shortcut" : "click");
        Janela j;
        abrirJanela(&j);
        digitarNaCelula(j.grade, 1, 2, QStringLiteral("-1"), Qt::Key_unknown);
        porAtalho ? atalhoAlt(&j, QStringLiteral("&Gravar"))
                  : clicar(&j, QStringLiteral("&Gravar"));
        EXPECT_TRUE(j.acoes.isEmpty());
        EXPECT_EQ(foco(), j.grade);
        EXPECT_EQ(j.grade->activeRow(), 1);
        EXPECT_EQ(j.grade->activeCol(), 2);
        // Put right, the same action goes through.
        digitarNaCelula(j.grade, 1, 2, QStringLiteral("2"), Qt::Key_unknown);
        porAtalho ? atalhoAlt(&j, QStringLiteral("&Gravar"))
                  : clicar(&j, QStringLiteral("&Gravar"));
        EXPECT_EQ(j.acoes, QStringList{QStringLiteral("2/20")});

        digitarNaCaixa(j.caixa, QStringLiteral("x"), Qt::Key_unknown);
        const int antes = j.checagens;
        porAtalho ? atalhoAlt(&j, QStringLiteral("&Gravar"))
                  : clicar(&j, QStringLiteral("&Gravar"));
        EXPECT_EQ(j.checagens, antes + 1);
        EXPECT_EQ(j.acoes.size(), 1);
        EXPECT_EQ(foco(), j.caixa);

        digitarNaCaixa(j.caixa, QStringLiteral("7"), Qt::Key_unknown);
        porAtalho ? atalhoAlt(&j, QStringLiteral("&Gravar"))
                  : clicar(&j, QStringLiteral("&Gravar"));
        EXPECT_EQ(j.checagens, antes + 2);
        EXPECT_EQ(j.acoes.size(), 2);
    }
}

// A window closed while a cell is still being typed in: its question about unsaved data sees the
// text typed.
TEST(Digitacao, AWindowClosingSeesTheCellTypedLast) {
    struct Fechada : Janela {
        void closeEvent(QCloseEvent* e) override {
            vista = grade->text(1, 2);
            QWidget::closeEvent(e);
        }
        QString vista;
    } j;
    abrirJanela(&j);
    digitarNaCelula(j.grade, 1, 2, QStringLiteral("5"), Qt::Key_unknown);
    j.close();
    EXPECT_EQ(j.vista, QStringLiteral("5"));
}

// A cell the program writes is not the operator's typing: no leave handling is owed for it.
TEST(Digitacao, CellsTheProgramWritesLeaveNothingToFinish) {
    Janela j;
    abrirJanela(&j);
    clicarCelula(j.grade, 1, 2);
    j.grade->setText(1, 2, QStringLiteral("3"));
    EXPECT_TRUE(concluirGrades(&j));
    EXPECT_EQ(j.saidas, 0);
    EXPECT_EQ(j.grade->text(1, 3), QStringLiteral("60"));
}

} // namespace
} // namespace kv::test
