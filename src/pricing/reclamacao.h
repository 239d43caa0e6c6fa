#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace kv {

class Database;
class Paths;

// The notes the checkouts take of products customers asked for: table RECLAMACAO of
// "DADOS\reclamacao.mdb", a local SQLite file on every engine, written by the point of sale.
// INDICE numbers the notes, DATA is the ISO day of the note.
inline constexpr char kArquivoReclamacao[] = "reclamacao.mdb";

// Where the checkouts keep the notes.
QString caminhoReclamacao(const Paths& paths);

// Creates RECLAMACAO and its index when missing: the point of sale's side does this, never
// the back office.
void criarTabelaReclamacao(Database& db);

struct Reclamacao {
    qint64 indice = 0;
    QDate data;
    QString dataGuardada; // DATA as stored, which may carry the time
    qint64 caixa = 0;
    QString operador;
    QString produto;
};

// The notes of the period, both days included, by day then INDICE. Throws DbError, also when
// the file is no database or has no RECLAMACAO.
std::vector<Reclamacao> listarReclamacoes(Database& db, const QDate& de, const QDate& ate);

// Deletes the note as it was listed; the rows deleted: 0 when another machine took it first,
// also when the checkouts have since given its INDICE to a new note (SQLite numbers a new row
// after the highest one left). Throws DbError.
int excluirReclamacao(Database& db, const Reclamacao& listada);

} // namespace kv
