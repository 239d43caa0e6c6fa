#pragma once

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <gtest/gtest.h>

namespace kv::test {

// What a list laid out in columns of blanks needs of its font on this machine: a narrow letter,
// a wide one, a digit and the blank all advance alike. Measured, never read from a flag.
inline ::testing::AssertionResult larguraUnica(const QFont& fonte) {
    const QFontMetricsF medidas(fonte);
    QString larguras;
    bool iguais = true;
    const qreal primeira = medidas.horizontalAdvance(QLatin1Char('i'));
    for (const QChar c : QStringLiteral("iW0 ")) {
        const qreal largura = medidas.horizontalAdvance(c);
        iguais = iguais && qFuzzyCompare(largura, primeira);
        larguras += QStringLiteral(" '%1'=%2").arg(c).arg(largura);
    }
    if (iguais && primeira > 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "font " << QFontInfo(fonte).family().toStdString() << " (asked for "
           << fonte.family().toStdString() << ") has advances" << larguras.toStdString();
}

} // namespace kv::test
