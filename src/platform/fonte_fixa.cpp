#include "platform/fonte_fixa.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace kv {

namespace {

// What a column of blanks needs: a narrow letter, a wide one, a digit and the blank advance alike.
bool larguraUnica(const QFont& fonte) {
    const QFontMetricsF medidas(fonte);
    const qreal i = medidas.horizontalAdvance(QLatin1Char('i'));
    for (const QChar c : {QLatin1Char('W'), QLatin1Char('0'), QLatin1Char(' ')})
        if (!qFuzzyCompare(medidas.horizontalAdvance(c), i)) return false;
    return i > 0;
}

QFont escolherFonteFixa() {
    for (const char* familia : {"Liberation Mono", "DejaVu Sans Mono"}) {
        QFont fonte(QString::fromLatin1(familia));
        fonte.setStyleHint(QFont::TypeWriter);
        if (QFontInfo(fonte).family() == QLatin1String(familia) && larguraUnica(fonte))
            return fonte;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

} // namespace

QFont fonteFixa(qreal pontos) {
    // Looked up once a run: the fonts of a machine do not change while the program runs.
    static const QString familia = escolherFonteFixa().family();
    QFont fonte(familia);
    fonte.setStyleHint(QFont::TypeWriter);
    if (pontos > 0) fonte.setPointSizeF(pontos);
    return fonte;
}

} // namespace kv
