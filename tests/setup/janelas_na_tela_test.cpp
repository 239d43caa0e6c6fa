#include "platform/grid.h"
#include "startup/app.h"
#include "support/programa_demo.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace kv::test {
namespace {

// The layout of every window the registry knows, on the screens the stores' machines have: the
// window opens inside the screen's free area, no control lies beyond the edge of what holds it,
// no control lies under another where the mouse would reach it, no box, caption, button, list or
// column heading cuts its text, no number in a grid is cut, and a grid wider than its view
// scrolls. Widths are measured with each control's own font, so the
// check holds whatever fonts the machine has. CTest runs it once on a 1600 × 1000 screen and once
// on a 1366 × 768 one (KAVRON_TELA names the screen); other runs skip it.

QString nomeDe(const QWidget* w) {
    QString nome = w->objectName();
    if (nome.isEmpty()) nome = QString::fromLatin1(w->metaObject()->className());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        nome += QStringLiteral(" \"%1\"").arg(b->text());
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        nome += QStringLiteral(" \"%1\"").arg(l->text().left(40));
    return nome;
}

// The widest of the text's lines, in the font's metrics.
int larguraDoTexto(const QFontMetrics& fm, const QString& texto) {
    int maior = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n')))
        maior = std::max(maior, fm.horizontalAdvance(linha));
    return maior;
}

// A caption without the "&" that marks its Alt shortcut ("&&" shows one "&").
QString semAtalho(QString texto) {
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    return texto.replace(QChar(1), QLatin1Char('&'));
}

// Where a box draws its text: inside its frame, its text margins and the two pixels a line edit
// keeps on each side.
int larguraUtil(const QLineEdit* c) {
    QStyleOptionFrame opcao;
    opcao.initFrom(c);
    opcao.rect = c->rect();
    opcao.lineWidth =
        c->hasFrame() ? c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, c) : 0;
    const QRect r = c->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, c);
    return r.width() - c->textMargins().left() - c->textMargins().right() - 4;
}

// Where a list draws its current entry: its edit field, less a pixel on each side.
int larguraUtil(const QComboBox* c) {
    QStyleOptionComboBox opcao;
    opcao.initFrom(c);
    opcao.editable = c->isEditable();
    opcao.frame = c->hasFrame();
    opcao.subControls = QStyle::SC_All;
    return c->style()
               ->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c)
               .width() -
           2;
}

void conferirGrade(const QTableView* g, QStringList& faltas) {
    const QHeaderView* h = g->horizontalHeader();
    const QAbstractItemModel* m = g->model();
    if (!m) return;
    const QFontMetrics fmCabecalho(h->font());
    const QFontMetrics fmCelula(g->font());
    const int margemCabecalho = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const int margemCelula =
        2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
        const int largura = h->sectionSize(c);
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        if (h->isVisible() && larguraDoTexto(fmCabecalho, titulo) + margemCabecalho > largura)
            faltas << QStringLiteral("%1: o título da coluna %2 \"%3\" não cabe em %4 pixels")
                          .arg(nomeDe(g))
                          .arg(c + 1)
                          .arg(titulo)
                          .arg(largura);
        for (int r = 0; r < std::min(m->rowCount(), 300); ++r) {
            if (g->isRowHidden(r)) continue;
            const QString texto = m->data(m->index(r, c)).toString();
            if (!pareceNumero(texto) || fmCelula.horizontalAdvance(texto) + margemCelula <= largura)
                continue;
            faltas << QStringLiteral("%1: \"%2\" (linha %3, coluna %4) não cabe em %5 pixels")
                          .arg(nomeDe(g), texto)
                          .arg(r + 1)
                          .arg(c + 1)
                          .arg(largura);
            break;
        }
    }
    if (h->length() > g->viewport()->width() &&
        g->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        faltas << QStringLiteral("%1: as colunas passam da grade, que não rola").arg(nomeDe(g));
}

// The caption on the box's left, on its line: the nearest label whose middle lies within the
// box's height.
const QLabel* legendaDe(const QWidget* janela, const QLineEdit* caixa) {
    const QRect r(caixa->mapTo(janela, QPoint(0, 0)), caixa->size());
    const QLabel* melhor = nullptr;
    int distancia = 0;
    for (const QLabel* l : janela->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(janela)) continue;
        const QRect rl(l->mapTo(janela, QPoint(0, 0)), l->size());
        if (rl.right() > r.left() || rl.center().y() < r.top() || rl.center().y() > r.bottom())
            continue;
        if (!melhor || r.left() - rl.right() < distancia) {
            melhor = l;
            distancia = r.left() - rl.right();
        }
    }
    return melhor;
}

// Whether another widget lies over the middle of the control, where the operator clicks it: the
// widget the window finds there is neither the control nor a part of it. A point its holders cut
// away (a scroll area's content out of view) is no fault.
bool coberto(const QWidget* janela, const QWidget* w) {
    const QPoint meio = w->mapTo(janela, w->rect().center());
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (!p->rect().contains(p->mapFrom(janela, meio))) return false;
    const QWidget* alcancado = janela->childAt(meio);
    return alcancado && alcancado != w && !w->isAncestorOf(alcancado);
}

bool controleClicavel(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTableView*>(w) ||
           (qobject_cast<const QLineEdit*>(w) &&
            !qobject_cast<const QComboBox*>(w->parentWidget()));
}

// What the window cuts of its controls as it stands now.
void conferirControles(const QWidget* janela, QStringList& faltas) {
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(janela) || w->isWindow()) continue;
        // Inside a scroll area the content may be larger than its view: it scrolls.
        const QWidget* pai = w->parentWidget();
        const bool rola = pai && (qobject_cast<const QAbstractScrollArea*>(pai) ||
                                  qobject_cast<const QAbstractScrollArea*>(pai->parentWidget()));
        if (pai && !rola && !pai->rect().contains(w->geometry()))
            faltas << QStringLiteral("%1 passa da borda de %2 (%3,%4 %5×%6 em %7×%8)")
                          .arg(nomeDe(w), nomeDe(pai))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(pai->width())
                          .arg(pai->height());
        if (controleClicavel(w) && coberto(janela, w)) {
            const QWidget* alcancado = janela->childAt(w->mapTo(janela, w->rect().center()));
            faltas << QStringLiteral("%1 está coberto por %2").arg(nomeDe(w), nomeDe(alcancado));
        }
        const QFontMetrics fm(w->font());
        if (const auto* c = qobject_cast<const QLineEdit*>(w)) {
            const int util = larguraUtil(c);
            // A CNPJ box holds "00.000.000/0000-00" before any is there.
            const QLabel* legenda = legendaDe(janela, c);
            if (legenda &&
                (legenda->text().startsWith(QLatin1String("CNPJ")) ||
                 legenda->text().startsWith(QLatin1String("CGC"))) &&
                fm.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) > util)
                faltas << QStringLiteral("%1 (%2): um CNPJ não cabe na caixa")
                              .arg(nomeDe(w), legenda->text());
            if (fm.horizontalAdvance(c->displayText()) > util)
                faltas << QStringLiteral("%1: \"%2\" não cabe na caixa")
                              .arg(nomeDe(w), c->displayText());
            else if (!c->isReadOnly() && util < fm.horizontalAdvance(QString(
                                                    std::min(c->maxLength(), 4), QLatin1Char('0'))))
                faltas << QStringLiteral("%1: a caixa é uma fresta de %2 pixels")
                              .arg(nomeDe(w))
                              .arg(c->width());
            else if (c->maxLength() <= 18 && !c->isReadOnly() &&
                     fm.horizontalAdvance(QString(c->maxLength(), QLatin1Char('0'))) > util)
                faltas << QStringLiteral("%1: os %2 caracteres que a caixa aceita não cabem nela")
                              .arg(nomeDe(w))
                              .arg(c->maxLength());
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
            const QString texto = semAtalho(l->text());
            const QRect area = l->contentsRect().marginsRemoved(QMargins(
                l->margin() + std::max(l->indent(), 0), l->margin(), l->margin(), l->margin()));
            if (larguraDoTexto(fm, texto) > area.width() ||
                fm.height() * int(texto.count(QLatin1Char('\n')) + 1) > area.height() + 2)
                faltas << QStringLiteral("%1: o texto não cabe em %2×%3")
                              .arg(nomeDe(w))
                              .arg(w->width())
                              .arg(w->height());
        } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            if (b->text().isEmpty()) continue;
            const int margem =
                b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            if (larguraDoTexto(fm, semAtalho(b->text())) + margem + icone > b->width())
                faltas << QStringLiteral("%1: o texto não cabe em %2 pixels")
                              .arg(nomeDe(w))
                              .arg(b->width());
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            if (w->width() < w->sizeHint().width())
                faltas << QStringLiteral("%1: o texto não cabe em %2 pixels")
                              .arg(nomeDe(w))
                              .arg(w->width());
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            // Blanks at the end show nothing to cut.
            if (fm.horizontalAdvance(c->currentText().trimmed()) > larguraUtil(c))
                faltas << QStringLiteral("%1: \"%2\" não cabe na lista")
                              .arg(nomeDe(w), c->currentText());
        } else if (const auto* g = qobject_cast<const QTableView*>(w)) {
            conferirGrade(g, faltas);
        }
    }
}

void deixarAssentar() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window on each page of each of its tab widgets, chosen by a click on its tab.
void conferirPaginas(QWidget* janela, QStringList& faltas) {
    conferirControles(janela, faltas);
    for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
        for (int i = 0; i < abas->count(); ++i) {
            if (!abas->isVisible() || !abas->isTabEnabled(i) || abas->currentIndex() == i) continue;
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {},
                              abas->tabBar()->tabRect(i).center());
            deixarAssentar();
            if (!janela->isVisible()) return;
            if (abas->currentIndex() == i) conferirControles(janela, faltas);
        }
    }
}

// The check itself: a frame laid over a button row and a CNPJ box too narrow for what it will
// hold are faults, the box even while empty; the same window laid out right is not.
TEST(JanelasNaTela, TheCheckSeesCoveredControlsAndNarrowCodeFields) {
    for (const bool errada : {true, false}) {
        SCOPED_TRACE(errada ? "wrong" : "right");
        QWidget janela;
        janela.resize(600, 300);
        auto* sair = new QPushButton(QStringLiteral("&Sair"), &janela);
        sair->setGeometry(10, 250, 100, 30);
        auto* quadro = new QFrame(&janela);
        quadro->setAutoFillBackground(true);
        quadro->setGeometry(0, 0, 600, errada ? 290 : 240);
        auto* legenda = new QLabel(QStringLiteral("CNPJ"), &janela);
        legenda->setGeometry(10, 10, 40, 24);
        auto* cnpj = new QLineEdit(&janela);
        cnpj->setGeometry(60, 10, errada ? 60 : 220, 24);
        auto* grade = new Grid(&janela);
        grade->setGeometry(10, 50, 400, 150);
        grade->setMaxCols(2);
        grade->setText(0, 1, QStringLiteral("Código"));
        grade->setText(0, 2, QStringLiteral("Descrição"));
        grade->setColWidth(1, 160);
        for (QWidget* w : std::initializer_list<QWidget*>{legenda, cnpj, grade})
            w->raise();
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QStringList faltas;
        conferirControles(&janela, faltas);
        const QString todas = faltas.join(QLatin1Char('\n'));
        EXPECT_EQ(todas.contains(QStringLiteral("\"&Sair\" está coberto")), errada)
            << todas.toStdString();
        EXPECT_EQ(todas.contains(QStringLiteral("um CNPJ não cabe")), errada)
            << todas.toStdString();
    }
}

TEST(JanelasNaTela, EveryWindowOpensInsideTheScreenWithItsTextsWhole) {
    if (qEnvironmentVariableIsEmpty("KAVRON_TELA"))
        GTEST_SKIP() << "run by CTest on the screens it names";
    const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
    ProgramaDemo programa;
    QString erro;
    ASSERT_TRUE(programa.preparar(&erro)) << erro.toStdString();
    App& app = programa.app();
    // Questions a window asks as it opens are given up, boxes it shows put away, as an operator
    // who only looks would.
    programa.dialogos().responderEntrada = [](const QString&) { return std::nullopt; };
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
    });
    vigia.start();
    // As in the walk of every window: KAVRON_PASSEIO_JANELAS=cprodut,pproduto checks only these,
    // KAVRON_PASSEIO_RASTRO=1 names each window as it opens.
    const QStringList pedidas =
        qEnvironmentVariable("KAVRON_PASSEIO_JANELAS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool rastro = qEnvironmentVariableIsSet("KAVRON_PASSEIO_RASTRO");
    QStringList faltas;
    for (const QString& nome : app.windows().names()) {
        if (!pedidas.isEmpty() && !pedidas.contains(nome)) continue;
        if (rastro) std::cerr << nome.toStdString() << std::endl;
        QStringList daJanela;
        mostrarComoOMenu(app, nome);
        deixarAssentar();
        QWidget* janela = app.windows().loaded(nome);
        if (janela && janela->isVisible()) {
            if (!livre.contains(janela->frameGeometry()))
                daJanela << QStringLiteral("a janela (%1,%2 %3×%4) não cabe na tela %5×%6")
                                .arg(janela->frameGeometry().x())
                                .arg(janela->frameGeometry().y())
                                .arg(janela->frameGeometry().width())
                                .arg(janela->frameGeometry().height())
                                .arg(livre.width())
                                .arg(livre.height());
            conferirPaginas(janela, daJanela);
        }
        daJanela.removeDuplicates();
        for (const QString& f : daJanela)
            faltas << nome + QStringLiteral(": ") + f;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu*>(w)) w->hide();
        if (app.windows().loaded(nome)) app.windows().unload(nome);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    vigia.stop();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.size() << " faults on " << livre.width() << "×"
                                  << livre.height() << ":\n"
                                  << faltas.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace kv::test
