#pragma once

#include <QChar>
#include <QStringList>

namespace kv {

class Database;

// The reasons for a stock change (MOTIVOS) and the standard seasons (SAZONALIDADE), each an
// ordered list kept as SEQUENCIA 1, 2, 3 ... Rows without a position come last.
QStringList lerMotivos(Database& db);
QStringList lerSazonalidades(Database& db);

// The entries of a positional list that a save keeps: those before its first empty (or blank)
// entry, trimmed.
QStringList entradasAteVazia(const QStringList& linhas);

// The rows of a list read that lie past the last of a grid of `linhasGrade` rows: the window
// cannot show them, and its save keeps them after the grid's, as they were read.
QStringList alemDaGrade(const QStringList& lidas, int linhasGrade);
// What the operator is told when a list is longer than the grid that shows it.
QString avisoListaMaiorQueGrade(const QString& lista, int entradas, int linhasGrade);

// The separator of a product's season text (product/sazonalidade.h).
inline constexpr QChar kSeparadorSazonalidades = QLatin1Char('-');
// "-" ends each season in a product's season text, so a season's name cannot hold it: "PRE-NATAL"
// would be read as "PRE" and "NATAL". Why `sazonalidades` (in their grid rows, from 1) cannot be
// stored: the first name holding it; empty when they can, or when the list is the one read
// (a list saved as read is not rewritten).
QString recusaSazonalidades(const QStringList& lidas, const QStringList& sazonalidades);

// Rewrites both tables whole in one transaction: each list's entries trimmed, empty ones passed
// over, numbered from 1 as SEQUENCIA; only while the tables still hold, in that transaction, the
// lists `motivosLidos` and `sazonalidadesLidas` the window read (as lerMotivos and lerSazonalidades
// give them). False, having written nothing, when another machine changed them. Throws
// DbError, leaving both tables as they were, also for seasons recusaSazonalidades refuses.
bool gravarMotivosSazonalidades(Database& db, const QStringList& motivosLidos,
                                const QStringList& sazonalidadesLidas, const QStringList& motivos,
                                const QStringList& sazonalidades);

} // namespace kv
