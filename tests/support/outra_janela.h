#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace kv::test {

// The operator leaves `janela` for another window of the program and comes back to it.
inline void voltarDeOutraJanela(QWidget* janela) {
    const auto ativar = [](QWidget* w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
        QCoreApplication::processEvents();
    };
    ativar(janela);
    QWidget outra;
    outra.setObjectName(QStringLiteral("outra"));
    outra.show();
    ativar(&outra);
    ativar(janela);
}

} // namespace kv::test
