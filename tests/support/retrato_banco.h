#pragma once

#include "support/linhas_teste.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

namespace kv::test {

// Every row of every table of a database, each table's rows sorted: two portraits are equal
// exactly when the database holds the same rows, whatever order the engine returns them in.
using RetratoBanco = QMap<QString, QStringList>;

inline RetratoBanco retratoDoBanco(Database& db) {
    RetratoBanco retrato;
    for (const QString& tabela : db.tables()) {
        QStringList linhas =
            linhasDaConsulta(db, QStringLiteral("SELECT * FROM \"%1\"").arg(tabela));
        std::sort(linhas.begin(), linhas.end());
        retrato.insert(tabela.toUpper(), linhas);
    }
    return retrato;
}

// What differs between two portraits, one line per row gone ("-") or come ("+"), by table.
inline QStringList diferencasDoBanco(const RetratoBanco& antes, const RetratoBanco& depois) {
    QStringList diferencas;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    for (const QString& tabela : tabelas) {
        const QStringList a = antes.value(tabela);
        const QStringList d = depois.value(tabela);
        if (a == d) continue;
        QStringList sairam, vieram;
        std::set_difference(a.begin(), a.end(), d.begin(), d.end(), std::back_inserter(sairam));
        std::set_difference(d.begin(), d.end(), a.begin(), a.end(), std::back_inserter(vieram));
        for (const QString& l : sairam)
            diferencas << tabela + QStringLiteral(" - ") + l;
        for (const QString& l : vieram)
            diferencas << tabela + QStringLiteral(" + ") + l;
    }
    return diferencas;
}

} // namespace kv::test
