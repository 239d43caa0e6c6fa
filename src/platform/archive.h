#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

struct zip; // libzip's open archive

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
    QDateTime modificado;  // to the zip format's two seconds
    qint64 compactado = 0; // as stored in the archive
};

// What an archive from outside may hold, set well above the files a store packs, so that only
// a damaged or forged archive meets them.
struct Limites {
    qint64 entradas = 0; // entries in the directory
    qint64 bytes = 0;    // uncompressed bytes: the entries together, and all the reads together
    qint64 razao = 0;    // uncompressed over compressed size of an entry of more than 1 MiB
};

// An archive opened once for reading many of its entries. The directory is checked against
// the limits on opening, before any entry is read; a read stops as soon as an entry gives more
// bytes than the directory says or the reads together pass `limites.bytes`. Messages name the
// archive and the entry.
class Leitor {
public:
    Leitor(const QString& caminho, const Limites& limites);
    ~Leitor();
    Leitor(const Leitor&) = delete;
    Leitor& operator=(const Leitor&) = delete;

    // False when the file could not be opened as a zip archive at all.
    bool aberto() const { return zip_ != nullptr; }
    // Empty when the archive opened and its directory is within the limits; else why not.
    QString erro() const { return erro_; }
    const QList<InfoEntrada>& entradas() const { return entradas_; }
    // The entry of that name, letter case ignored as Office does; -1 when there is none.
    qsizetype procurar(const QString& nome) const;
    // The entry's bytes, checked against its size and CRC.
    std::optional<QByteArray> ler(qsizetype indice, QString* erro = nullptr);
    // Unpacks the entry into the new file `destino` (which must not exist), checked against
    // its size and CRC; on failure nothing is left at `destino`.
    bool extrair(qsizetype indice, const QString& destino, QString* erro = nullptr);

private:
    bool reservar(qsizetype indice, QString* erro);

    QString caminho_;
    Limites limites_;
    ::zip* zip_ = nullptr;
    QString erro_;
    QList<InfoEntrada> entradas_;
    QHash<QString, qsizetype> indices_; // by the name in lower case
    qint64 lidos_ = 0;
};

// Writes `caminho` from the entries: the archive is made under a temporary name beside it,
// opened again and checked (every entry's size and CRC against the bytes read from its source,
// every entry read back whole), and only then put in place of an archive of the same name.
// On failure the old archive is left as it was and nothing else stays behind; false with the
// reason in *erro.
bool gravarArquivo(const QString& caminho, const QList<Entrada>& entradas, QString* erro = nullptr);

// The zip format's CRC-32 of `dados`, continuing from `crc` (0 to start).
quint32 crc32(quint32 crc, const char* dados, qint64 tamanho);
inline quint32 crc32(const QByteArray& dados) {
    return crc32(0, dados.constData(), dados.size());
}

} // namespace kv::zip
