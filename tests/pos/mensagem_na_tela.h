#pragma once

#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {

// Each message shown as the real dialog service shows it: a modal box that takes the activation
// from the window and gives it back once answered, so that what the window does on being
// activated again runs as on the screen.
inline void mensagensNaTela(ScriptedDialogs& dialogos, QWidget* janela) {
    dialogos.aoMostrar = [janela](const Dialogs::Message&) {
        QDialog caixa(janela);
        caixa.setModal(true);
        caixa.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&caixa));
        caixa.close();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
    };
}

} // namespace kv::test
