#include "platform/pesquisa_texto.h"

namespace kv {

namespace {

// The accented letters of the store's catalogues, each with the capital it is read as; both
// cases, since SQLite's UPPER leaves them as they are. Each is one more REPLACE around the
// column, and SQLite's parser takes about 25 nested calls in a statement: Portuguese letters only
// (a text with another accent is found with that accent).
struct LetraAcentuada {
    char16_t letra;
    char16_t base;
};
constexpr LetraAcentuada kAcentuadas[] = {
    {u'á', u'A'}, {u'â', u'A'}, {u'ã', u'A'}, {u'é', u'E'}, {u'ê', u'E'}, {u'í', u'I'},
    {u'ó', u'O'}, {u'ô', u'O'}, {u'õ', u'O'}, {u'ú', u'U'}, {u'ü', u'U'}, {u'ç', u'C'},
    {u'Á', u'A'}, {u'Â', u'A'}, {u'Ã', u'A'}, {u'É', u'E'}, {u'Ê', u'E'}, {u'Í', u'I'},
    {u'Ó', u'O'}, {u'Ô', u'O'}, {u'Õ', u'O'}, {u'Ú', u'U'}, {u'Ü', u'U'}, {u'Ç', u'C'},
};

} // namespace

QString chaveTexto(const QString& coluna) {
    QString sql = QStringLiteral("UPPER(%1)").arg(coluna);
    for (const LetraAcentuada& l : kAcentuadas)
        sql = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(sql, QChar(l.letra), QChar(l.base));
    return sql;
}

QString chaveDoTexto(const QString& texto) {
    QString chave = texto;
    for (QChar& c : chave) {
        for (const LetraAcentuada& l : kAcentuadas) {
            if (c.unicode() == l.letra) {
                c = QChar(l.base);
                break;
            }
        }
    }
    return chave.toUpper();
}

QString ordemTexto(const QString& coluna) {
    return chaveTexto(coluna) + QStringLiteral(", ") + coluna;
}

bool antesNaOrdem(const QString& a, const QString& b) {
    const QString ca = chaveDoTexto(a);
    const QString cb = chaveDoTexto(b);
    return ca != cb ? ca < cb : a < b;
}

QString condicaoSemAcento(const QString& coluna, const QString& texto, bool inicio,
                          QVariantList& valores) {
    const QString chave = chaveTexto(coluna);
    QStringList ou;
    // The key of a letter neither engine folds may still differ in case between them.
    for (const QString& forma : formasMaiusculas(chaveDoTexto(texto))) {
        if (inicio) {
            ou << QStringLiteral("%1 >= ? AND %1 < ?").arg(chave);
            valores << forma << forma + QString::fromUcs4(U"\U0010FFFF");
        } else {
            ou << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(chave);
            valores << QStringLiteral("%") + literalLike(forma) + QStringLiteral("%");
        }
    }
    return ou.size() == 1
               ? ou.front()
               : QStringLiteral("((") + ou.join(QStringLiteral(") OR (")) + QStringLiteral("))");
}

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

QString condicaoIgualPelaChave(const QString& coluna, const QString& texto, QVariantList& valores) {
    valores << chaveDoTexto(texto);
    return chaveTexto(coluna) + QStringLiteral(" = ? AND ") + condicaoIgual(coluna, texto, valores);
}

} // namespace kv
