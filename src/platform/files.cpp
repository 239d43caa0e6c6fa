#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kv {

namespace {

// Code points of the bytes 0x80 to 0x9F; the other bytes are Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char toByte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u && u != 0xFFFD) return static_cast<char>(0x80 + i);
    return '?';
}

QString cleanPath(const QString& path) {
    return QDir::cleanPath(path);
}

// The part of a "C:" path after the drive letter as "/A/B" below the root: "." dropped, ".."
// taking back the folder before it and nothing at the root itself, as Windows reads "C:\..\X"
// as "C:\X". No path of the drive climbs out of the folder that stands for it.
QString filesAbaixoDaRaiz(const QString& caminho) {
    QStringList partes;
    for (const QString& parte : caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (parte == QLatin1String("..")) {
            if (!partes.isEmpty()) partes.removeLast();
        } else if (parte != QLatin1String(".")) {
            partes << parte;
        }
    }
    return partes.isEmpty() ? QString() : QLatin1Char('/') + partes.join(QLatin1Char('/'));
}

} // namespace

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(toByte(c));
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHigh[b - 0x80]) : QChar(b));
    }
    return out;
}

QString textoDeUmaLinha(QString text) {
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x85 ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

QByteArray fixedField(const QString& text, int width) {
    QByteArray bytes = toCp1252(textoDeUmaLinha(text)).left(width);
    return bytes.leftJustified(width, ' ');
}

namespace {

// Why a file could not be written, in the operator's language: Qt's own texts are English.
QString motivoDaGravacao(const QString& path, const QFileDevice& file) {
    const QFileInfo pasta(QFileInfo(path).absolutePath());
    if (!pasta.isDir()) return QStringLiteral("a pasta %1 não existe").arg(pasta.filePath());
    if (file.error() == QFileDevice::OpenError && !pasta.isWritable())
        return QStringLiteral("sem permissão para gravar na pasta %1").arg(pasta.filePath());
    return QStringLiteral("não foi possível gravar %1 (disco cheio ou sem acesso)").arg(path);
}

} // namespace

bool writeTextFile(const QString& path, const QStringList& lines, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = motivoDaGravacao(path, file);
        return false;
    }
    for (const QString& line : lines) {
        file.write(toCp1252(line));
        file.write("\r\n", 2);
    }
    // commit() forces the temporary file onto the disk before its rename; the folder's new
    // name is forced here.
    if (!file.commit()) {
        if (error) *error = motivoDaGravacao(path, file);
        return false;
    }
    return sincronizarNoDisco(QFileInfo(path).absolutePath(), error);
}

bool sincronizarNoDisco(const QString& caminho, QString* erro) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    // A file system that cannot force a file or folder (some shared ones) is taken as it is, as
    // QSaveFile takes it.
    const bool ok = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
    if (!ok && erro)
        *erro = QStringLiteral("não foi possível confirmar a gravação em %1 no disco").arg(caminho);
    if (fd >= 0) ::close(fd);
    return ok;
}

QStringList readTextFile(const QString& path, bool* ok) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    QStringList lines;
    QByteArray all = file.readAll();
    if (all.isEmpty()) return lines;
    QList<QByteArray> parts = all.split('\n');
    if (all.endsWith('\n')) parts.removeLast();
    for (QByteArray& part : parts) {
        if (part.endsWith('\r')) part.chop(1);
        lines << fromCp1252(part);
    }
    return lines;
}

QString nomeDeArquivo(QString nome, const QString& seVazio) {
    for (QChar& c : nome)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return seVazio;
    return nome;
}

QString resolveCaseInsensitive(const QString& path) {
    const QString clean = cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo::exists(clean)) return clean;
    QString current;
    bool searching = true; // below a missing folder nothing more can be found
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString next = current + QLatin1Char('/') + part;
        if (searching && !QFileInfo::exists(next)) {
            searching = false;
            const QStringList entries = QDir(current.isEmpty() ? QStringLiteral("/") : current)
                                            .entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + QLatin1Char('/') + entry;
                    searching = true;
                    break;
                }
            }
        }
        current = next;
    }
    return current.isEmpty() ? QStringLiteral("/") : current;
}

Paths::Paths(QString programFolder, QString driveCRoot)
    : program_(cleanPath(QFileInfo(programFolder).absoluteFilePath())),
      driveC_(cleanPath(QFileInfo(driveCRoot).absoluteFilePath())) {}

Paths Paths::fromEnvironment() {
    QString home = qEnvironmentVariable("KAVRON_HOME");
    if (home.isEmpty()) home = QDir::currentPath();
    QString driveC = qEnvironmentVariable("KAVRON_DRIVE_C");
    if (driveC.isEmpty()) driveC = QDir::homePath() + QStringLiteral("/.kavron/C");
    return Paths(home, driveC);
}

QString Paths::resolve(const QString& windowsPath) const {
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':')) {
        // Only drive C: exists on a store machine; any drive letter maps to the same root.
        return resolveCaseInsensitive(driveC_ + filesAbaixoDaRaiz(p.mid(2)));
    }
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return resolveCaseInsensitive(p.isEmpty() ? program_ : program_ + QLatin1Char('/') + p);
}

bool Paths::startedFromDriveC() const {
    return program_ == driveC_ || program_.startsWith(driveC_ + QLatin1Char('/'));
}

} // namespace kv
