/*
 * Packs a month's log, with the year's summary if there is one, into a zip named after the day.
 * arquivarMovimento works in a fixed order: it finds the databases, copies them to a temporary
 * folder, takes a lock, picks which of the day's archives to write, carries over what that one
 * already holds and writes it. A failure returns early, and ok is set only after the zip is
 * written. The small functions before it settle dates, names and folders.
 */
#include "pos/arquivo_movimento.h"

#include "platform/archive.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/trava_arquivo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace kv {

// In SQLite's write-ahead mode recent changes may lie in the "-wal" file while the database keeps
// its old time. With the database at 10:00 and the "-wal" at 10:20, the answer is 10:20.
QDateTime ultimaAlteracao(const QString& caminho) {
    QDateTime t = QFileInfo(caminho).lastModified();
    const QFileInfo wal(caminho + QStringLiteral("-wal"));
    if (wal.isFile() && wal.lastModified() > t) t = wal.lastModified();
    return t;
}

// The pattern settles the shape and QDate the range: 3/2024 fails the first, 13/2024 the second.
std::optional<QDate> mesDigitado(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^(\\d\\d)/(\\d\\d\\d\\d)$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate dia(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    if (!dia.isValid()) return std::nullopt;
    return dia;
}

// For 5 March 2024 the first archive is M050324.ZIP and the second M050324_2.ZIP. The folder is
// joined as it stands, so it must bring its own closing separator.
QString nomeArquivoMovimento(const QString& pastaBackup, const QDate& dia, int vez) {
    return pastaBackup + QStringLiteral("M") + dia.toString(QStringLiteral("ddMMyy")) +
           (vez > 1 ? QStringLiteral("_") + QString::number(vez) : QString()) +
           QStringLiteral(".ZIP");
}

// Refuses a folder with ".." as one of its parts, whichever slash divides them; a name that merely
// contains two dots passes. An empty item stays empty, and any other gains a closing separator if
// it lacks one.
std::optional<QString> pastaDosDadosMovimento(const QString& item46, QString* erro) {
    QString pasta = item46.trimmed();
    if (pasta.split(QRegularExpression(QStringLiteral("[\\\\/]"))).contains(QStringLiteral(".."))) {
        if (erro)
            *erro = QStringLiteral("a pasta dos dados (item 46) \"%1\" não é válida").arg(item46);
        return std::nullopt;
    }
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('\\')) && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('\\');
    return pasta;
}

// Reduces an entry to its file name in capitals, so dados/0324.mdb and DADOS/0324.MDB count as the
// same database.
QString bancoDaEntrada(const QString& entrada) {
    return entrada.section(QLatin1Char('/'), -1).toUpper();
}

ResultadoArquivamento arquivarMovimento(const Paths& paths, const QString& pastaDados,
                                        const QString& pastaBackup, const QDate& mes,
                                        const QDate& hoje) {
    ResultadoArquivamento r;
    const std::optional<QString> base = pastaDosDadosMovimento(pastaDados, &r.erro);
    if (!base) return r;
    const QString raiz = paths.resolve(*base);
    // March 2024 gives dados\0324.MDB here and dados\2024S.MDB for the summary.
    const QString mesLog =
        paths.resolve(*base + QStringLiteral("dados\\") + mes.toString(QStringLiteral("MMyy")) +
                      QStringLiteral(".MDB"));
    const QString resumo =
        paths.resolve(*base + QStringLiteral("dados\\") + mes.toString(QStringLiteral("yyyy")) +
                      QStringLiteral("S.MDB"));
    if (!QFileInfo(mesLog).isFile()) {
        r.erro = QStringLiteral("arquivo não encontrado: %1").arg(mesLog);
        return r;
    }
    // The month's log must stay first: the choice of archive below takes the first entry as the
    // month.
    QStringList origens{mesLog};
    // The checkouts of some kinds keep no yearly summary: the month goes alone then.
    if (QFileInfo(resumo).isFile()) origens << resumo;

    // The folder is taken from a complete resolved file name, so it is the very one the archive
    // will be written to.
    const QString pasta =
        QFileInfo(paths.resolve(nomeArquivoMovimento(pastaBackup, hoje))).absolutePath();
    if (!QDir().mkpath(pasta)) {
        r.erro = QStringLiteral("não foi possível criar a pasta %1").arg(pasta);
        return r;
    }
    // The copies lie beside the archive, on a disk, not in a memory-backed temporary folder.
    QTemporaryDir copias(pasta + QStringLiteral("/.movimento-XXXXXX"));
    if (!copias.isValid()) {
        r.erro =
            QStringLiteral("não foi possível gravar em %1: %2").arg(pasta, copias.errorString());
        return r;
    }
    QList<zip::Entrada> entradas;
    for (const QString& origem : origens) {
        const QString copia =
            copias.filePath(QString::number(entradas.size()) + QStringLiteral(".MDB"));
        QString erro;
        if (!copiarBancoLocal(origem, copia, &erro)) {
            r.erro = QStringLiteral("%1: %2").arg(origem, erro);
            return r;
        }
        // The entry is named relative to the data folder and keeps the time of the original, not
        // that of the copy just made.
        entradas.append({QDir(raiz).relativeFilePath(origem), copia, ultimaAlteracao(origem)});
        r.entradas << entradas.last().nome;
    }
    // Another machine archiving into this folder would read the day's archives as they were
    // before it and put its own over this one's.
    const TravaArquivo trava(QDir(pasta).filePath(QStringLiteral(".arquivamento")),
                             esperaTravaArquivo());
    // The lock object lives until the function returns, so it spans both the choice of archive and
    // the writing.
    if (!trava.obtida()) {
        r.erro = trava.ocupada()
                     ? QStringLiteral("outra máquina está compactando o movimento em %1; nada foi "
                                      "gravado. Tente de novo em instantes.")
                           .arg(QDir::toNativeSeparators(pasta))
                     : QStringLiteral("não foi possível travar ") + trava.motivo();
        return r;
    }
    // The day's archives in turn: the first that does not hold this month's log takes it, with
    // the months and the summary archived into it before.
    QSet<QString> bancos;
    for (const QString& e : std::as_const(r.entradas))
        bancos << bancoDaEntrada(e);
    for (int vez = 1;; ++vez) {
        r.arquivo = paths.resolve(nomeArquivoMovimento(pastaBackup, hoje, vez));
        // A free name ends the search, with no earlier entries to carry over.
        if (!QFileInfo::exists(r.arquivo)) break;
        zip::Leitor anterior(r.arquivo, kLimitesArquivoMovimento);
        // An earlier archive that cannot be read stops the work; it is neither skipped nor
        // overwritten.
        if (!anterior.aberto() || !anterior.erro().isEmpty()) {
            r.erro = anterior.erro().isEmpty()
                         ? QStringLiteral("não foi possível ler o arquivo %1").arg(r.arquivo)
                         : anterior.erro();
            return r;
        }
        // If M050324.ZIP holds only 0224.MDB, archiving March adds to it, while archiving February
        // again moves on to M050324_2.ZIP.
        const QString mesNoArquivo = bancoDaEntrada(r.entradas.first());
        if (std::any_of(
                anterior.entradas().begin(), anterior.entradas().end(),
                [&](const zip::InfoEntrada& e) { return bancoDaEntrada(e.nome) == mesNoArquivo; }))
            continue;
        for (qsizetype i = 0; i < anterior.entradas().size(); ++i) {
            const zip::InfoEntrada& e = anterior.entradas().at(i);
            // A database copied afresh, such as the year's summary, replaces the one in the
            // earlier archive; keeping both would put it there twice.
            if (bancos.contains(bancoDaEntrada(e.nome))) continue;
            // The ending keeps these files apart from 0.MDB and 1.MDB in the same folder.
            const QString copia = copias.filePath(QString::number(i) + QStringLiteral(".anterior"));
            QString erro;
            if (!anterior.extrair(i, copia, &erro)) {
                r.erro = erro;
                return r;
            }
            entradas.append({e.nome, copia, e.modificado});
            r.entradas << e.nome;
        }
        break;
    }
    // The archive is written whole from the copies. The reader of the earlier one went out of
    // scope with the loop, so it no longer exists when the same path is written.
    if (!zip::gravarArquivo(r.arquivo, entradas, &r.erro)) return r;
    r.ok = true;
    return r;
}

} // namespace kv
