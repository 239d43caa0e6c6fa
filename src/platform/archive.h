#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kv::zip {

// Zip archives over libzip, in place of the outside PKZIP/PKUNZIP programs.

// One file to put into an archive: its name inside the archive ("dados/0324.MDB"), the file
// its bytes come from, and the time it keeps (the source's own time when left invalid).
struct Entrada {
    QString nome;
    QString origem;
    QDateTime modificado;
};

// An entry as the archive's directory describes it.
struct InfoEntrada {
    QString nome;
    qint64 tamanho = 0; // uncompressed
    quint32 crc = 0;
    QDateTime modificado; // to the zip format's two seconds
};

// Writes `caminho` from the entries: the archive is made under a temporary name beside it,
// opened again and checked (every entry's size and CRC against the bytes read from its source,
// every entry read back whole), and only then put in place of an archive of the same name.
// On failure the old archive is left as it was and nothing else stays behind; false with the
// reason in *erro.
bool gravarArquivo(const QString& caminho, const QList<Entrada>& entradas, QString* erro = nullptr);

// The entries of an archive, in their order; nothing when it cannot be read as a zip archive.
std::optional<QList<InfoEntrada>> listarArquivo(const QString& caminho, QString* erro = nullptr);

// Reads every entry of an archive whole and checks it against its CRC and size.
bool verificarArquivo(const QString& caminho, QString* erro = nullptr);

// Unpacks the entry `nome` into the new file `destino` (which must not exist), checking its
// size and CRC; on failure nothing is left at `destino`.
bool extrairEntrada(const QString& caminho, const QString& nome, const QString& destino,
                    QString* erro = nullptr);

// The zip format's CRC-32 of `dados`, continuing from `crc` (0 to start).
quint32 crc32(quint32 crc, const char* dados, qint64 tamanho);
inline quint32 crc32(const QByteArray& dados) {
    return crc32(0, dados.constData(), dados.size());
}

} // namespace kv::zip
