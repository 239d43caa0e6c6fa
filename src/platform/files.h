#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv {

// Where the store's files are. The program folder (`caminho_app`) is the folder the program
// starts in, or KAVRON_HOME; Windows' fixed "C:\" paths live under one root folder,
// KAVRON_DRIVE_C (default ~/.kavron/C).
class Paths {
public:
    Paths(QString programFolder, QString driveCRoot);
    // From KAVRON_HOME (else the current folder) and KAVRON_DRIVE_C (else ~/.kavron/C).
    static Paths fromEnvironment();

    QString programFolder() const { return program_; }
    QString driveCRoot() const { return driveC_; }
    // A path as the store writes it: "C:\TVL\X.DAD" maps under the drive-C root, a relative
    // one ("DADOS\MERCADO.mdb") under the program folder. A drive path stays under the root
    // whatever its "..": as on Windows, ".." at the drive's root stays there ("C:\..\..\X" is
    // "C:\X"). Existing files and folders are found whatever their letter case; the missing
    // rest keeps the given spelling.
    QString resolve(const QString& windowsPath) const;
    QString data(const QString& name) const { return resolve(QStringLiteral("DADOS\\") + name); }
    // "Started from drive C:": the program folder lies under the drive-C root.
    bool startedFromDriveC() const;

private:
    QString program_;
    QString driveC_;
};

// A text as the name of a file in a folder: the characters Windows refuses in a file name (and
// control characters) become "_", so that the file also opens from the machines that share the
// folder and no name reaches outside it; an empty name, "." or ".." becomes `seVazio`.
QString nomeDeArquivo(QString nome, const QString& seVazio = {});

// Resolves each component of an absolute path case-insensitively against what exists.
QString resolveCaseInsensitive(const QString& path);

// Windows-1252, the code page of every file the checkouts, printers and peers read.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// A text as it goes into one line of a file: line breaks, tabs and the other control
// characters become blanks, so that a reader finds the line and its fields where they belong.
QString textoDeUmaLinha(QString text);

// Text cut to width bytes and padded with blanks, in Windows-1252: one field of a fixed record,
// as textoDeUmaLinha gives it.
QByteArray fixedField(const QString& text, int width);

// Forces onto the disk what was written to a file, or to a folder (the names it holds): a file
// whole on the disk before it takes another's name, and its folder after, so that a power cut
// leaves under the name the old file or the new one, never an empty or partial one. Returns false
// with the reason in *erro.
bool sincronizarNoDisco(const QString& caminho, QString* erro = nullptr);

// Writes lines in Windows-1252 with CRLF after each line, through a temporary file that replaces
// the old one only when whole, on the disk before the rename and with its folder after it.
// Returns false with the reason in *error.
bool writeTextFile(const QString& path, const QStringList& lines, QString* error = nullptr);
// Reads a Windows-1252 text file into lines (CRLF or LF); an empty list when it cannot be read.
QStringList readTextFile(const QString& path, bool* ok = nullptr);

} // namespace kv
