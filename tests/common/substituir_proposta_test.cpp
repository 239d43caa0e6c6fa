#include "common/periodo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kv;

// The proposed day stays under keys that type nothing (Tab, arrows, Enter); the first printable
// key clears it once, and the keys after it leave the box to what the operator types.
TEST(SubstituirProposta, TheFirstPrintableKeyReplacesTheProposedText) {
    QLineEdit caixa(QStringLiteral("01/03/2026"));
    bool trocada = false;
    const auto tecla = [&](int codigo, const QString& texto) {
        const QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
        substituirProposta(caixa, e, trocada);
    };
    tecla(Qt::Key_Tab, QStringLiteral("\t"));
    tecla(Qt::Key_Left, {});
    tecla(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(caixa.text(), "01/03/2026");
    EXPECT_FALSE(trocada);
    tecla(Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(caixa.text().isEmpty());
    EXPECT_TRUE(trocada);
    caixa.setText(QStringLiteral("1"));
    tecla(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(caixa.text(), "1");
}
