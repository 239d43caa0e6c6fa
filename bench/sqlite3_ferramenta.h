#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>

// The sqlite3 tool's run of `sql` on the database file `arquivo`, the benchmarks' plain
// reference: its seconds, the fastest of `vezes`. Its rows go to the file `saida` when one is
// given (removed after), else they are read and dropped.
inline double sqlite3Ferramenta(const QString& arquivo, const QString& sql, int vezes = 3,
                                const QString& saida = {}) {
    double melhor = 0;
    for (int i = 0; i < vezes; ++i) {
        QStringList argumentos;
        if (!saida.isEmpty())
            argumentos << QStringLiteral("-cmd") << QStringLiteral(".output ") + saida;
        argumentos << arquivo << sql;
        QProcess p;
        QElapsedTimer relogio;
        relogio.start();
        p.start(QStringLiteral("/usr/bin/sqlite3"), argumentos);
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            qFatal("sqlite3: %s", p.readAllStandardError().constData());
        const double s = relogio.nsecsElapsed() / 1e9;
        melhor = i == 0 ? s : std::min(melhor, s);
    }
    if (!saida.isEmpty()) QFile::remove(saida);
    return melhor;
}

// `sql` with its bound values written in, for the tool: texts quoted (their quotes doubled),
// other values as they print.
inline QString comValores(const QString& sql, const QVariantList& valores) {
    QString s;
    qsizetype n = 0;
    for (const QChar ch : sql) {
        if (ch != u'?') {
            s += ch;
            continue;
        }
        const QVariant& v = valores.at(n++);
        if (v.typeId() == QMetaType::QString)
            s += QLatin1Char('\'') + v.toString().replace(u'\'', QLatin1String("''")) +
                 QLatin1Char('\'');
        else
            s += v.toString();
    }
    if (n != valores.size()) qFatal("values left over");
    return s;
}
