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

// Makes every `evento` ("INSERT", "UPDATE", "DELETE") on `tabela` fail with `mensagem`, or only on
// the rows whose old values meet `condicao`: a disk that fills up halfway through a job. The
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

// Makes the commit of a transaction that ran `evento` ("INSERT", "DELETE") on `tabela` fail: a
// check the engine runs only at the commit (a deferred constraint trigger on the server, a
// deferred reference left dangling on SQLite, which needs foreign keys on for the connection).
// permitirCommit() ends it on `db`.
inline void recusarNoCommit(Database& db, const QString& tabela, const QString& evento) {
    if (db.onServer()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION recusa_no_fim() RETURNS trigger "
                               "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                               "END $$"));
        db.exec(QStringLiteral("CREATE CONSTRAINT TRIGGER recusa_no_fim AFTER %1 ON %2 "
                               "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                               "EXECUTE FUNCTION recusa_no_fim()")
                    .arg(evento, tabela));
    } else {
        db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        db.exec(QStringLiteral("CREATE TABLE pai (id INTEGER PRIMARY KEY)"));
        db.exec(QStringLiteral("CREATE TABLE filho (id INTEGER REFERENCES pai(id) "
                               "DEFERRABLE INITIALLY DEFERRED)"));
        db.exec(QStringLiteral("CREATE TRIGGER recusa_no_fim AFTER %1 ON %2 "
                               "BEGIN INSERT INTO filho VALUES (1); END")
                    .arg(evento, tabela));
    }
}
inline void permitirCommit(Database& db) {
    if (!db.onServer()) db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

} // namespace kv::test
