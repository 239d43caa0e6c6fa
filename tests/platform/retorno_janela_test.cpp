#include "platform/retorno_janela.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// A window that counts the operator's returns to it, and another window of the program.
class RetornoJanelaTest : public ::testing::Test {
protected:
    void SetUp() override {
        retorno = new RetornoJanela(janela, [this] { ++voltas; });
        janela.setWindowTitle(QStringLiteral("janela"));
        outra.setWindowTitle(QStringLiteral("outra"));
        mostrar(janela);
    }

    static void mostrar(QWidget& w) {
        w.show();
        ativar(w);
    }
    static void ativar(QWidget& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << w.windowTitle().toStdString();
        QCoreApplication::processEvents();
    }

    QWidget janela;
    QWidget outra;
    RetornoJanela* retorno = nullptr;
    int voltas = 0;
};

TEST_F(RetornoJanelaTest, EachReturnFromAnotherWindowCallsOnceAndTheShowingNever) {
    EXPECT_EQ(voltas, 0) << "the activation that follows the showing is no return";
    mostrar(outra);
    EXPECT_EQ(voltas, 0);
    ativar(janela);
    EXPECT_EQ(voltas, 1);
    ativar(janela);
    EXPECT_EQ(voltas, 1) << "an activation with no other window between is no return";
    ativar(outra);
    ativar(janela);
    EXPECT_EQ(voltas, 2);

    // A visit to another program is no return; another window of ours on the way back is.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&janela);
    EXPECT_EQ(voltas, 2);
    QApplication::setActiveWindow(nullptr);
    ativar(outra);
    ativar(janela);
    EXPECT_EQ(voltas, 3);

    // Hidden, another window in use, shown again: the new showing reads afresh by itself.
    janela.hide();
    ativar(outra);
    mostrar(janela);
    EXPECT_EQ(voltas, 3);
}

TEST_F(RetornoJanelaTest, TheWindowsOwnBoxesAreNoReturn) {
    {
        // A message box over the window, as the dialog service opens it.
        QMessageBox caixa(QMessageBox::Warning, QStringLiteral("caixa"), QStringLiteral("aviso"),
                          QMessageBox::Ok, &janela);
        mostrar(caixa);
        caixa.hide();
        ativar(janela);
    }
    EXPECT_EQ(voltas, 0);

    // A box with no parent is the window's own only while the window says so.
    QWidget solta;
    solta.setWindowTitle(QStringLiteral("solta"));
    {
        const auto guarda = retorno->emDialogo();
        mostrar(solta);
        solta.hide();
        ativar(janela);
    }
    EXPECT_EQ(voltas, 0);
    mostrar(solta);
    ativar(janela);
    EXPECT_EQ(voltas, 1);
}

} // namespace
