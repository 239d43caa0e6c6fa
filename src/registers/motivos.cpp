#include "registers/motivos.h"

#include "platform/db.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

// Table and column names come only from these two fixed pairs.
struct Lista {
    const char* tabela;
    const char* coluna;
};
constexpr Lista kMotivos{"MOTIVOS", "DESCRICAO_DO_MOTIVO"};
constexpr Lista kSazonalidades{"SAZONALIDADE", "DESCRICAO_DA_SAZONALIDADE"};

QStringList ler(Database& db, const Lista& l) {
    // The engines put rows without a position at opposite ends; both put them last here.
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY CASE WHEN SEQUENCIA IS "
                                          "NULL THEN 1 ELSE 0 END, SEQUENCIA")
                               .arg(QLatin1String(l.coluna), QLatin1String(l.tabela)));
    QStringList textos;
    while (proximaLinha(q))
        textos << q.value(0).toString();
    return textos;
}

// An entry the operator emptied is taken out and those below close up: the lists are read by
// their order only, never by position.
QStringList entradasPreenchidas(const QStringList& linhas) {
    QStringList entradas;
    for (const QString& l : linhas)
        if (const QString t = l.trimmed(); !t.isEmpty()) entradas << t;
    return entradas;
}

void reescrever(Database& db, const Lista& l, const QStringList& linhas) {
    db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(l.tabela)));
    const QStringList entradas = entradasPreenchidas(linhas);
    if (entradas.isEmpty()) return;
    QSqlQuery inserir = db.prepare(QStringLiteral("INSERT INTO %1 (SEQUENCIA, %2) VALUES (?, ?)")
                                       .arg(QLatin1String(l.tabela), QLatin1String(l.coluna)));
    for (int i = 0; i < entradas.size(); ++i) {
        inserir.bindValue(0, i + 1);
        inserir.bindValue(1, entradas.at(i));
        runPrepared(inserir);
    }
}

} // namespace

QStringList lerMotivos(Database& db) {
    return ler(db, kMotivos);
}

QStringList lerSazonalidades(Database& db) {
    return ler(db, kSazonalidades);
}

QStringList alemDaGrade(const QStringList& lidas, int linhasGrade) {
    return lidas.mid(std::max(linhasGrade, 0));
}

QString avisoListaMaiorQueGrade(const QString& lista, int entradas, int linhasGrade) {
    return QStringLiteral("A lista de %1 tem %2 linhas e a grade mostra %3: as %4 últimas não "
                          "aparecem e são mantidas como estão ao gravar.")
        .arg(lista)
        .arg(entradas)
        .arg(linhasGrade)
        .arg(entradas - linhasGrade);
}

QString recusaSazonalidades(const QStringList& lidas, const QStringList& sazonalidades) {
    if (entradasPreenchidas(sazonalidades) == entradasPreenchidas(lidas)) return {};
    for (int i = 0; i < sazonalidades.size(); ++i)
        if (sazonalidades.at(i).contains(kSeparadorSazonalidades))
            return QStringLiteral("O nome de uma sazonalidade não pode ter \"%1\", que separa as "
                                  "sazonalidades de um produto (linha %2: %3).")
                .arg(kSeparadorSazonalidades)
                .arg(i + 1)
                .arg(sazonalidades.at(i).trimmed());
    return {};
}

QStringList entradasAteVazia(const QStringList& linhas) {
    QStringList entradas;
    for (const QString& l : linhas) {
        const QString t = l.trimmed();
        if (t.isEmpty()) break;
        entradas << t;
    }
    return entradas;
}

bool gravarMotivosSazonalidades(Database& db, const QStringList& motivosLidos,
                                const QStringList& sazonalidadesLidas, const QStringList& motivos,
                                const QStringList& sazonalidades) {
    if (const QString recusa = recusaSazonalidades(sazonalidadesLidas, sazonalidades);
        !recusa.isEmpty())
        throw DbError(recusa);
    // The transaction holds the database's write lock from its start: what is read here stays
    // until the rewrite.
    Transaction t(db);
    if (ler(db, kMotivos) != motivosLidos || ler(db, kSazonalidades) != sazonalidadesLidas)
        return false;
    // A list saved as it was read keeps its rows as stored (their positions and blanks).
    if (entradasPreenchidas(motivos) != entradasPreenchidas(motivosLidos))
        reescrever(db, kMotivos, motivos);
    if (entradasPreenchidas(sazonalidades) != entradasPreenchidas(sazonalidadesLidas))
        reescrever(db, kSazonalidades, sazonalidades);
    t.commit();
    return true;
}

} // namespace kv
