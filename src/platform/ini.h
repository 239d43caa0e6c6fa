#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace kv {

// Single values of INI files, read and written the way the store's peers (the NF-e monitor and
// its answer files) expect of Windows profile files: sections and keys matched whatever their
// letter case, blanks around names and values ignored, a value between matching quotes read
// without them, lines starting with ";" are comments. Files are Windows-1252; lines written
// anew end in CRLF. The path is a local one (Windows paths go through Paths::resolve first).

// Longest value a read returns: the peers read through a buffer of 255 characters.
inline constexpr int kIniValorMaximo = 254;

// The key's value, or `padrao` (trailing blanks removed) when the file, the section or the key
// is missing; cut to kIniValorMaximo characters.
QString ler_ini(const QString& secao, const QString& chave, const QString& caminho,
                const QString& padrao = QString());

// Sets the key's value, creating the file, the section and the key as needed. Every other line
// of the file (comments, blank lines, other keys, their line ends) stays byte for byte. The file
// is replaced only when whole. False when it cannot be read or written.
bool gravar_ini(const QString& secao, const QString& chave, const QString& valor,
                const QString& caminho);

// An INI text read once into memory, answering as `ler_ini` does on the same bytes: for a big
// answer file, reading key by key from the file would take quadratic time.
class IniMemoria {
public:
    IniMemoria() = default;
    explicit IniMemoria(const QByteArray& conteudo);

    // The key's value, empty when the section or the key is missing.
    QString valor(const QString& secao, const QString& chave) const;
    bool temSecao(const QString& secao) const;

private:
    QHash<QString, QHash<QString, QString>> secoes_; // names in upper case
};

} // namespace kv
