#pragma once

#include "platform/archive.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Paths;

// The month's sales data packed into a zip archive for a CD and unpacked back into place.

// The month typed as "mm/yyyy": its first day; nothing for any other form or a month that does
// not exist (a "3/2024" would name a file "3/24").
std::optional<QDate> mesDigitado(const QString& texto);

// What a month archive may hold: a store packs two logs a month of some megabytes each; these
// allow the month logs of decades.
inline constexpr zip::Limites kLimitesArquivoMovimento{1000, qint64(1) << 30, 500};

// The archive of a day as the store names it: item 13 + "M" + ddmmyy + ".ZIP"; the day's
// further archives (`vez` 2, 3 …) add "_" + `vez` before ".ZIP".
QString nomeArquivoMovimento(const QString& pastaBackup, const QDate& dia, int vez = 1);

// Item 46 as the folder holding "dados", the same for the archiving and the restore: trimmed,
// with the closing backslash the store sometimes leaves out; empty is the program folder.
// Nothing, with `erro` set, for a folder that climbs out of its place ("..").
std::optional<QString> pastaDosDadosMovimento(const QString& item46, QString* erro);

// The database an archive entry holds, by its file name in capitals: "dados/0324.mdb" and
// "TORVALE/DADOS/0324.MDB" are both "0324.MDB".
QString bancoDaEntrada(const QString& entrada);

struct ResultadoArquivamento {
    bool ok = false;
    QString erro;
    QString arquivo;      // the path on this machine of the archive written
    QStringList entradas; // the names inside it
};

// Packs the month's sales log (`pastaDados`, item 46, + "dados\MMYY.MDB") and the year's summary
// ("dados\YYYYS.MDB", when the checkouts write one) into the archive of `hoje` in `pastaBackup`
// (item 13). Each database goes in as a copy taken in one read transaction, as the checkouts
// may be writing it; the entries keep their path below item 46's folder. The day's archive keeps
// the months archived into it earlier that day (an entry of the same name, the year's summary,
// takes the newer copy). A month log already archived is never replaced: the month archived
// again that day goes into the first of the day's further archives ("_2", "_3" …) that does not
// hold it yet, as a reduction in between may have deleted days that only the earlier copy still
// holds. A missing month log or an earlier archive that cannot be read is an error and writes
// nothing; an archive is replaced only by a whole one. Machines sharing item 13's folder archive
// into it one at a time: each holds the folder's lock from reading the day's archives to putting
// the new one in place, and one that waits longer than esperaTravaArquivo() writes nothing.
ResultadoArquivamento arquivarMovimento(const Paths& paths, const QString& pastaDados,
                                        const QString& pastaBackup, const QDate& mes,
                                        const QDate& hoje);

// The last change of a database: its write-ahead log holds the changes not yet written back.
QDateTime ultimaAlteracao(const QString& caminho);

struct ResultadoRestauracao {
    enum class Situacao {
        Restaurado,      // at least one database replaced
        NadaSubstituido, // the operator kept every newer database
        Erro,            // nothing replaced
    };
    Situacao situacao = Situacao::Erro;
    QString erro;
    QStringList substituidos; // paths of the databases put in place
};

} // namespace kv
