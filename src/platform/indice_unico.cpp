#include "platform/indice_unico.h"

#include "platform/db.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlRecord>
#include <utility>

namespace kv {

namespace {

QMutex g_repeticoesTrava;
QStringList g_repeticoes;

} // namespace

void criarIndiceUnico(Database& db, const IndiceUnico& indice) {
    const QString& nome = indice.nome;
    if (db.indexExists(nome)) return;
    const QString& tabela = indice.tabela;
    const QString& colunas = indice.colunas;
    const QString onde =
        indice.condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + indice.condicao;

    // The worst ten are enough for the operator to find the rest.
    QSqlQuery q = db.query(QStringLiteral("SELECT %1, count(*) FROM %2%3 GROUP BY %1 "
                                          "HAVING count(*) > 1 ORDER BY count(*) DESC, 1 LIMIT 10")
                               .arg(colunas, tabela, onde));
    QStringList repetidos;
    while (proximaLinha(q)) {
        const int n = q.record().count();
        QStringList chave;
        for (int i = 0; i + 1 < n; ++i)
            chave << q.value(i).toString().trimmed();
        repetidos << QStringLiteral("%1 (%2)").arg(chave.join(QStringLiteral(" / ")),
                                                   q.value(n - 1).toString());
    }
    // While the repeats last, a plain index under another name keeps the look-ups by the key
    // fast.
    const QString provisorio = nome + QStringLiteral("_R");
    if (repetidos.isEmpty()) {
        db.exec(
            QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)%4").arg(nome, tabela, colunas, onde));
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(provisorio));
        return;
    }
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                .arg(provisorio, tabela, colunas, onde));
    const QString texto = QStringLiteral("%1 (%2): %3")
                              .arg(indice.regra, tabela, repetidos.join(QStringLiteral(", ")));
    qWarning().noquote()
        << QStringLiteral("Índice único %1 não criado, há repetições em %2").arg(nome, texto);
    const QMutexLocker trava(&g_repeticoesTrava);
    if (!g_repeticoes.contains(texto)) g_repeticoes << texto;
}

QString avisoRepeticoes(const QString& banco) {
    const QMutexLocker trava(&g_repeticoesTrava);
    const QStringList repeticoes = std::exchange(g_repeticoes, {});
    if (repeticoes.isEmpty()) return {};
    return QStringLiteral("O banco de dados %1 tem registros repetidos onde só pode haver um. "
                          "Nada foi apagado; depois que forem corrigidos, o sistema passa a "
                          "impedir novas repetições. Entre parênteses, quantas vezes cada um "
                          "aparece:\n\n%2")
        .arg(banco, repeticoes.join(QLatin1Char('\n')));
}

} // namespace kv
