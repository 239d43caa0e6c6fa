/*
 * Drives a program's windows with simulated keys and clicks and records a test failure when a step
 * cannot be done. Keys pass through one lookup of the focused widget, repeated as the focus moves,
 * while clicks first find their target by cell, caption or tab. The routines share the window last
 * used, which the lookup activates again when a hidden window has kept the activation. Pending
 * events are processed after the actions so that the next step sees their effect. Failures do not
 * throw, so a routine that cannot go on returns early.
 */
#include "support/operador.h"

#include "platform/grid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {

namespace {

// Every "&" goes, not just the one before the shortcut letter, so both sides of a comparison must
// pass through here.
QString semAtalho(QString legenda) {
    return legenda.remove(QLatin1Char('&')).trimmed();
}

// Rows and columns count from 1 here and from 0 in the model: cell (3, 2) is index (2, 1). The
// scroll comes first because visualRect answers in viewport coordinates for the current scroll
// position.
QPoint centroDaCelula(Grid* grade, int linha, int coluna) {
    const QModelIndex i = grade->cells().index(linha - 1, coluna - 1);
    grade->scrollTo(i);
    return grade->visualRect(i).center();
}

// A key of the character: accented letters go with their text, as a Brazilian keyboard sends
// them.
void teclarCaractere(QWidget* w, QChar c) {
    if (c.unicode() < 128) {
        QTest::keyClick(w, c.toLatin1());
        return;
    }
    // The key code comes from the upper-case letter and the text keeps the case asked for: "ç" is
    // sent as the key U+00C7 with the text "ç".
    const auto k = Qt::Key(c.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, w, k, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, k, QString(c), Qt::NoModifier);
}

// Where the operator clicks a button: its centre; a check box or an option on its mark, as the
// centre of a wide box with a short caption is empty space that does not toggle it.
QPoint pontoDoClique(QAbstractButton* b) {
    QPoint p = b->rect().center();
    // A box 200 pixels wide has its centre at x = 99 and is clicked at 6; one so narrow that its
    // centre lies before 6 keeps the centre.
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) p.setX(std::min(p.x(), 6));
    return p;
}

// Whether the operator sees the button where he clicks it: the widget of its window there is
// the button, not another widget laid over it, and the point lies inside the window.
bool aVista(QAbstractButton* b) {
    QWidget* janela = b->window();
    // childAt gives the innermost widget at the point, so a child of the button also counts as the
    // button. Outside the window it gives null, which counts as not seen.
    QWidget* alvo = janela->childAt(b->mapTo(janela, pontoDoClique(b)));
    return alvo == b || (alvo && b->isAncestorOf(alvo));
}

// The window the operator last clicked in or opened.
QPointer<QWidget> janelaEmUso;

QWidget* focoOuFalha() {
    // Focus changes still waiting in the event queue must land before the focus is read.
    QCoreApplication::processEvents();
    // The offscreen platform activates a box a routine showed (the "Aguarde" of a listing) only
    // after it is hidden again, and leaves it active; a window manager gives the keys back to
    // the window in use.
    QWidget* ativa = QApplication::activeWindow();
    // All the conditions are needed: a window that is active and visible but has no focus is left
    // alone, so the caller gets the failure below. The guarded pointer turns null if the window in
    // use was destroyed.
    if (!foco() && ativa && !ativa->isVisible() && janelaEmUso && janelaEmUso->isVisible()) {
        janelaEmUso->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janelaEmUso));
    }
    QWidget* w = foco();
    if (!w) ADD_FAILURE() << "no widget has the keyboard focus";
    return w;
}

} // namespace

void abrirJanela(QWidget* janela) {
    janelaEmUso = janela;
    janela->show();
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela)) << "the window did not become active";
    QCoreApplication::processEvents();
}

QWidget* foco() {
    return QApplication::focusWidget();
}

void teclar(const QString& texto) {
    for (const QChar c : texto) {
        // The focus is looked up again for each character, since a key can move it: with "12"
        // typed on a grid cell, "1" goes to the grid and "2" to the editor it opened.
        QWidget* w = focoOuFalha();
        if (!w) return;
        teclarCaractere(w, c);
    }
    QCoreApplication::processEvents();
}

void tecla(Qt::Key k, Qt::KeyboardModifiers modificadores) {
    // The press may destroy this widget, as when Enter closes a cell editor, so it is held by a
    // guarded pointer.
    QPointer<QWidget> w = focoOuFalha();
    if (!w) return;
    // The release goes wherever the press moved the focus, as on a keyboard.
    QTest::keyPress(w, k, modificadores);
    QCoreApplication::processEvents();
    // With no focus after the press, the release goes to the widget that took the press, or
    // nowhere if that is gone.
    QWidget* solta = foco() ? foco() : w.data();
    if (solta) QTest::keyRelease(solta, k, modificadores);
    QCoreApplication::processEvents();
}

void clicarCelula(Grid* grade, int linha, int coluna) {
    janelaEmUso = grade->window();
    // An item view takes its mouse events on the viewport, and the cell's centre is in viewport
    // coordinates too.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                      centroDaCelula(grade, linha, coluna));
    QCoreApplication::processEvents();
}

void duploCliqueCelula(Grid* grade, int linha, int coluna) {
    const QPoint p = centroDaCelula(grade, linha, coluna);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QCoreApplication::processEvents();
}

bool celulaInteira(Grid* grade, int linha, int coluna) {
    QCoreApplication::processEvents();
    const QRect celula = grade->visualRect(grade->cells().index(linha - 1, coluna - 1));
    // With the few pixels more a real display's font takes than the offscreen one.
    const int margens =
        2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1) + 4;
    // With a frame margin of 3 the allowance is 2 * (3 + 1) + 4 = 12, so a text 60 pixels wide
    // needs a column of at least 72.
    return grade->viewport()->rect().contains(celula) &&
           grade->fontMetrics().horizontalAdvance(grade->text(linha, coluna)) + margens <=
               celula.width();
}

void digitarNaCelula(Grid* grade, int linha, int coluna, const QString& texto, Qt::Key sair) {
    clicarCelula(grade, linha, coluna);
    if (!texto.isEmpty()) {
        // The first character goes alone, so that the editor it should open can be checked before
        // the rest is typed. An empty text opens nothing and leaves the cell's value alone.
        teclar(texto.left(1));
        if (!qobject_cast<QLineEdit*>(foco())) {
            ADD_FAILURE() << "typing into cell " << linha << "," << coluna << " opened no editor";
            return;
        }
        teclar(texto.mid(1));
    }
    if (sair != Qt::Key_unknown) tecla(sair);
}

void digitarNaCaixa(QWidget* caixa, const QString& texto, Qt::Key sair) {
    if (!caixa->isVisible() || !caixa->isEnabled()) {
        ADD_FAILURE() << "the box " << caixa->objectName().toStdString()
                      << " is hidden or disabled";
        return;
    }
    QTest::mouseClick(caixa, Qt::LeftButton);
    QCoreApplication::processEvents();
    // With the old content selected, the first character typed replaces it. An empty text types no
    // character, so Delete has to clear the box.
    tecla(Qt::Key_A, Qt::ControlModifier);
    if (texto.isEmpty())
        tecla(Qt::Key_Delete);
    else
        teclar(texto);
    if (sair != Qt::Key_unknown) tecla(sair);
}

QAbstractButton* botao(QWidget* janela, const QString& legenda) {
    const QString procurada = semAtalho(legenda);
    // Hidden buttons are passed over, so a caption repeated on a page not shown does not get in
    // the way. Among visible ones the first found wins.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isVisible() && semAtalho(b->text()) == procurada) return b;
    ADD_FAILURE() << "no visible button \"" << procurada.toStdString() << "\"";
    return nullptr;
}

void clicar(QWidget* janela, const QString& legenda) {
    QAbstractButton* b = botao(janela, legenda);
    if (!b) return;
    janelaEmUso = b->window();
    if (!b->isEnabled()) {
        ADD_FAILURE() << "the button \"" << semAtalho(legenda).toStdString() << "\" is disabled";
        return;
    }
    // The check and the click use the same point, so a button that is covered only elsewhere can
    // still be clicked.
    if (!aVista(b)) {
        ADD_FAILURE() << "the button \"" << semAtalho(legenda).toStdString()
                      << "\" is covered by another widget or lies outside its window";
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, pontoDoClique(b));
    QCoreApplication::processEvents();
}

void clicarComCelulaAberta(QWidget* janela, const QString& legenda) {
    QWidget* w = foco();
    // A cell editor is a child of the view's viewport, so the view is its grandparent. When the
    // grid itself has the focus this test fails, as no editor is open.
    if (!w || !qobject_cast<QAbstractItemView*>(
                  w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
        ADD_FAILURE() << "no cell editor is open before clicking \""
                      << semAtalho(legenda).toStdString() << "\"";
        return;
    }
    clicar(janela, legenda);
}

void atalhoAlt(QWidget* janela, const QString& legenda) {
    QAbstractButton* b = botao(janela, legenda);
    if (!b) return;
    janelaEmUso = b->window();
    if (!b->isEnabled()) {
        ADD_FAILURE() << "the button \"" << semAtalho(legenda).toStdString() << "\" is disabled";
        return;
    }
    // The shortcut comes from the button's own text, not from the caption asked for: "&Gravar"
    // gives Alt+G even when the test says "Gravar". The keys then go to the focused widget, not to
    // the button.
    const QKeySequence atalho = QKeySequence::mnemonic(b->text());
    if (atalho.isEmpty()) {
        ADD_FAILURE() << "the button \"" << semAtalho(legenda).toStdString()
                      << "\" has no Alt shortcut";
        return;
    }
    const QKeyCombination k = atalho[0];
    tecla(k.key(), k.keyboardModifiers());
}

void clicarAba(QWidget* janela, const QString& legenda) {
    const QString procurada = semAtalho(legenda);
    for (QTabBar* barra : janela->findChildren<QTabBar*>()) {
        if (!barra->isVisible()) continue;
        for (int i = 0; i < barra->count(); ++i) {
            // The first matching tab on a visible bar settles the search; if it is disabled, the
            // later bars are not tried.
            if (semAtalho(barra->tabText(i)) != procurada) continue;
            if (!barra->isTabEnabled(i)) {
                ADD_FAILURE() << "the tab \"" << procurada.toStdString() << "\" is disabled";
                return;
            }
            QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(i).center());
            QCoreApplication::processEvents();
            return;
        }
    }
    ADD_FAILURE() << "no visible tab \"" << procurada.toStdString() << "\"";
}

void escolherNaCaixa(QComboBox* caixa, const QString& texto) {
    if (!caixa->isVisible() || !caixa->isEnabled()) {
        ADD_FAILURE() << "the box " << caixa->objectName().toStdString()
                      << " is hidden or disabled";
        return;
    }
    // The match is exact and case-sensitive, and -1 means that there is no such entry.
    const int i = caixa->findText(texto);
    if (i < 0) {
        ADD_FAILURE() << "the box " << caixa->objectName().toStdString() << " has no entry \""
                      << texto.toStdString() << "\"";
        return;
    }
    QTest::mouseClick(caixa, Qt::LeftButton);
    QCoreApplication::processEvents();
    QAbstractItemView* lista = caixa->view();
    if (!lista->isVisible()) {
        ADD_FAILURE() << "the box " << caixa->objectName().toStdString() << " opened no list";
        return;
    }
    // By the keys: a click on the list just opened is let through only after a double-click
    // interval.
    QTest::keyClick(lista, Qt::Key_Home);
    // Home has put the list on its first entry, so the entry at index 2 takes two Down keys.
    for (int n = 0; n < i; ++n)
        QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void escolherMenu(QWidget* janela, const QStringList& caminho) {
    auto* barra = janela->findChild<QMenuBar*>();
    if (!barra) {
        ADD_FAILURE() << "the window has no menu bar";
        return;
    }
    QList<QAction*> entradas = barra->actions();
    // Each caption but the last replaces the entries with those of its submenu: for {"Cadastro",
    // "Produtos"} the first turn opens the way into Cadastro and the second chooses Produtos. An
    // empty path chooses nothing.
    for (qsizetype i = 0; i < caminho.size(); ++i) {
        QAction* achada = nullptr;
        for (QAction* a : entradas)
            if (a->isVisible() && semAtalho(a->text()) == semAtalho(caminho.at(i))) achada = a;
        if (!achada || !achada->isEnabled()) {
            ADD_FAILURE() << "no enabled menu entry \""
                          << caminho.mid(0, i + 1).join(" › ").toStdString() << "\"";
            return;
        }
        if (i + 1 == caminho.size()) {
            // Chosen in its open menu by Enter, the way that finishes the window's typing first.
            auto* menu = qobject_cast<QMenu*>(achada->parent());
            // An action whose parent is not a menu has no list to open, so it is triggered
            // directly.
            if (!menu) {
                achada->trigger();
            } else {
                menu->popup(janela->mapToGlobal(QPoint(10, 10)));
                QCoreApplication::processEvents();
                // Enter acts on the menu's active action, so this must come before the key.
                menu->setActiveAction(achada);
                QTest::keyClick(menu, Qt::Key_Return);
                menu->hide();
            }
        } else if (achada->menu()) {
            entradas = achada->menu()->actions();
        } else {
            ADD_FAILURE() << "\"" << caminho.at(i).toStdString() << "\" opens no menu";
            return;
        }
    }
    QCoreApplication::processEvents();
}

} // namespace kv::test
