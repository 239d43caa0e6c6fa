#pragma once

#include "platform/db.h"

#include <QFile>
#include <QString>

namespace kv::test {

// Whether a shared database of a store can be opened: its file, or its schema on the server.
inline bool bancoExiste(const QString& caminho) {
    Database db;
    return db.openShared(caminho);
}

// Takes a shared database away: its file, or its schema on the server.
inline void apagarBanco(const QString& caminho) {
    Database db;
    if (!db.openShared(caminho)) return;
    if (db.onServer()) {
        db.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(quoteIdentifier(db.esquema())));
    } else {
        db.close();
        QFile::remove(caminho);
    }
}

// Makes every `evento` ("INSERT", "UPDATE", "DELETE") on `tabela` fail with `mensagem`, or only on the
// rows whose old values meet `condicao`: a disk that fills up halfway through a job. The
// engines write triggers differently; the failure the code sees is the same.
inline void recusar(Database& db, const QString& tabela, const QString& evento,
                    const QString& mensagem, const QString& condicao = QString()) {
    if (db.onServer()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION recusa() RETURNS trigger "
                               "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; "
                               "END $$"));
        db.exec(QStringLiteral("CREATE TRIGGER recusa BEFORE %1 ON %2 FOR EACH ROW %3 "
                               "EXECUTE FUNCTION recusa('%4')")
                    .arg(evento, tabela,
                         condicao.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condicao),
                         mensagem));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER recusa BEFORE %1 ON %2 FOR EACH ROW %3 "
                               "BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(evento, tabela,
                         condicao.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(condicao),
                         mensagem));
    }
}

// Takes back what recusar set on `tabela`.
inline void permitir(Database& db, const QString& tabela) {
    db.exec(db.onServer() ? QStringLiteral("DROP TRIGGER recusa ON %1").arg(tabela)
                          : QStringLiteral("DROP TRIGGER recusa"));
}

} // namespace kv::test
