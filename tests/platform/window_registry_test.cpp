/*
 * Checks the registry that makes windows on demand from named factories and keeps one of each
 * until it is unloaded. The fixture registers "Estoque" with a factory that counts its calls, so
 * the tests can tell a reused window from a new one. They then show, hide, unload and run windows
 * modally by name, and check that a window that grows is brought back inside the screen. Events
 * have to be processed by hand in between, because deletion and layout happen only when the event
 * loop runs.
 */
#include "platform/window_registry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kv;

namespace {

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.add("Estoque", [this] {
            ++criadas;
            return new QLabel(QStringLiteral("Estoque"));
        });
    }
    // Lets deleteLater() run.
    static void processarEventos() {
        // Deferred deletions are asked for explicitly because processEvents() alone does not
        // deliver them when no outer event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    int criadas = 0;
    WindowRegistry registry;
};

// A window opens inside the screen's free area, and one whose content grows past the screen's
// edge while shown comes back inside.
TEST_F(WindowRegistryTest, AWindowStaysInsideTheScreenWhenItsContentGrows) {
    QLabel* rotulo = nullptr;
    // The factory writes to a local of this test, so it must not run after the test body ends;
    // show() below runs it at once.
    registry.add("crescente", [&rotulo] {
        auto* janela = new QWidget;
        rotulo = new QLabel(QStringLiteral("curto"), janela);
        (new QVBoxLayout(janela))->addWidget(rotulo);
        return janela;
    });
    registry.show("crescente");
    QWidget* janela = registry.loaded("crescente");
    const QRect livre = janela->screen()->availableGeometry();
    processarEventos();
    EXPECT_TRUE(livre.contains(janela->frameGeometry()));
    // Dragged to the right edge by the operator, then its content asks for more width.
    janela->move(livre.right() - janela->width() - 10, janela->y());
    processarEventos();
    // About ten pixels are left to the right edge, far fewer than forty capital Ms need, so
    // growing in place would cross it.
    rotulo->setText(QString(40, QLatin1Char('M')));
    // The label's change, the window's resize and the move back can each post new events, so one
    // pass might stop halfway.
    for (int i = 0; i < 3; ++i)
        processarEventos();
    // Proves that the window really grew; otherwise the check on the screen area would hold
    // without anything having been moved.
    EXPECT_GT(janela->width(), rotulo->fontMetrics().horizontalAdvance(rotulo->text()));
    EXPECT_TRUE(livre.contains(janela->frameGeometry()))
        << janela->x() << "+" << janela->width() << " > " << livre.right();
}

TEST_F(WindowRegistryTest, EachWindowExistsOnceUntilUnloaded) {
    EXPECT_EQ(registry.loaded("Estoque"), nullptr) << "nothing is made before its first use";
    QWidget* primeira = registry.window("Estoque");
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(primeira->objectName(), "Estoque");
    EXPECT_EQ(registry.window("Estoque"), primeira);
    EXPECT_EQ(registry.get<QLabel>("Estoque"), primeira);
    EXPECT_EQ(registry.loaded("Estoque"), primeira);
    EXPECT_EQ(criadas, 1);

    // Turns null when the widget is destroyed, which shows that unload() deletes the window and
    // doesn't merely forget it. The registry has to drop it at once, before the deletion has had
    // time to run.
    QPointer<QWidget> antiga(primeira);
    registry.unload("Estoque");
    EXPECT_EQ(registry.loaded("Estoque"), nullptr);
    processarEventos();
    EXPECT_TRUE(antiga.isNull());
    EXPECT_NE(registry.window("Estoque"), nullptr);
    EXPECT_EQ(criadas, 2);

    EXPECT_FALSE(registry.has("financ"));
    EXPECT_EQ(registry.window("financ"), nullptr);
    // An unknown name is ignored. For showModal() that also means returning at once, with no
    // window there to end the wait.
    registry.show("financ");
    registry.showModal("financ");
}

TEST_F(WindowRegistryTest, ShowAndHideGoThroughTheName) {
    registry.show("Estoque");
    ASSERT_NE(registry.loaded("Estoque"), nullptr);
    EXPECT_TRUE(registry.loaded("Estoque")->isVisible());
    registry.hide("Estoque");
    EXPECT_FALSE(registry.loaded("Estoque")->isVisible());
    EXPECT_EQ(criadas, 1);
}

TEST_F(WindowRegistryTest, ModalShowReturnsWhenTheWindowIsHiddenOrUnloaded) {
    struct Caso {
        const char* nome;
        std::function<void()> fechar;
        bool continuaCarregada;
    };
    const Caso casos[] = {
        {"hidden", [this] { registry.hide("Estoque"); }, true},
        {"unloaded", [this] { registry.unload("Estoque"); }, false},
    };
    // Both cases share one registry: the first leaves its window loaded but hidden, and the second
    // shows that same window again before unloading it.
    for (const Caso& c : casos) {
        bool visivelDuranteOModal = false;
        // Queued before showModal(), which blocks; the timer fires while the window is up, looks
        // at it and closes it the way the case asks.
        QTimer::singleShot(0, [&] {
            visivelDuranteOModal =
                registry.loaded("Estoque")->isVisible() && registry.loaded("Estoque")->isModal();
            c.fechar();
        });
        registry.showModal("Estoque");
        processarEventos();
        EXPECT_TRUE(visivelDuranteOModal) << c.nome;
        EXPECT_EQ(registry.loaded("Estoque") != nullptr, c.continuaCarregada) << c.nome;
        if (QWidget* w = registry.loaded("Estoque")) {
            EXPECT_FALSE(w->isVisible()) << c.nome;
            EXPECT_FALSE(w->isModal()) << c.nome << ": a later plain show is not modal";
        }
    }
}

} // namespace
