#include "platform/pesquisa_texto.h"

namespace kv {

QString literalLike(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t;
}

QStringList formasMaiusculas(const QString& texto) {
    // SQLite's UPPER folds only the letters a to z, the server's every letter: a text stored as
    // "Pão" reads "PãO" on a file and "PÃO" on the server. A name written with capital initials
    // keeps an accented initial capital and the other accented letters small ("Água Sanitária"
    // reads "ÁGUA SANITáRIA").
    QString soAscii = texto.toLower();
    QString iniciais = soAscii;
    for (qsizetype i = 0; i < soAscii.size(); ++i) {
        const QChar c = soAscii.at(i);
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            soAscii[i] = iniciais[i] = c.toUpper();
        } else if (i == 0 || !soAscii.at(i - 1).isLetter()) {
            iniciais[i] = c.toUpper();
        }
    }
    QStringList formas{texto.toUpper(), soAscii, iniciais};
    formas.removeDuplicates();
    return formas;
}

QString condicaoTexto(const QString& coluna, const QString& texto, bool inicio,
                      QVariantList& valores) {
    QStringList ou;
    for (const QString& forma : formasMaiusculas(texto)) {
        if (inicio) {
            // A range of the index rather than LIKE, which the server's index serves only under
            // the "C" collation. Code-point order: every text that starts with the text lies
            // between it and it followed by the last code point.
            ou << QStringLiteral("UPPER(%1) >= ? AND UPPER(%1) < ?").arg(coluna);
            valores << forma << forma + QString::fromUcs4(U"\U0010FFFF");
        } else {
            ou << QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(coluna);
            valores << QStringLiteral("%") + literalLike(forma) + QStringLiteral("%");
        }
    }
    return ou.size() == 1
               ? ou.front()
               : QStringLiteral("((") + ou.join(QStringLiteral(") OR (")) + QStringLiteral("))");
}

QString condicaoIgual(const QString& coluna, const QString& texto, QVariantList& valores) {
    const QStringList formas = formasMaiusculas(texto);
    for (const QString& forma : formas)
        valores << forma;
    return QStringLiteral("UPPER(%1) IN (%2)")
        .arg(coluna, QStringList(formas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

} // namespace kv
