#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QRegularExpression;
class QTemporaryFile;

namespace kv {

// A file of the batch that could not be written; what() names the file and the reason.
class FalhaArquivo : public std::runtime_error {
public:
    explicit FalhaArquivo(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// One new file of a batch, written beside the file it replaces under a temporary name.
class ArquivoNovo {
public:
    ArquivoNovo(const QString& destino, QTemporaryFile* temporario);
    ~ArquivoNovo();
    ArquivoNovo(const ArquivoNovo&) = delete;
    ArquivoNovo& operator=(const ArquivoNovo&) = delete;

    QString destino() const { return destino_; }
    // The bytes followed by CR LF; throws FalhaArquivo when the system refuses them, or when
    // they hold a line break, which a reader would take for the end of the line.
    void linha(const QByteArray& bytes);
    void linha(const char* bytes, qsizetype tamanho);

private:
    friend class LoteArquivos;
    void escrever(const char* bytes, qsizetype tamanho);
    void descarregar();
    // Straight to the file and to its copies.
    void gravar(const char* bytes, qsizetype tamanho);

    QString destino_;
    std::unique_ptr<QTemporaryFile> temporario_;
    qint64 gravados_ = 0; // bytes handed to the system
    QByteArray buffer_;
    std::vector<ArquivoNovo*> copias_; // files of the batch that take every block written here
};

// The files one job writes, put in place together only when every one of them is whole: until
// colocarNoLugar() the old files stay as they were, and a batch dropped without it leaves no
// trace. Each file replaces its old one in a single rename, so a reader sees the old file or
// the new one, never a part.
//
// The job holds a lock that lets one batch at a time write these files (the load's database
// transaction), so what a batch's own names left beside a file it begins ("BASEPDV.TXT.Ab12Cd",
// "BASEPDV.TXT.anterior0") belongs to a batch whose program died, and goes.
class LoteArquivos {
public:
    LoteArquivos();
    ~LoteArquivos();
    LoteArquivos(const LoteArquivos&) = delete;
    LoteArquivos& operator=(const LoteArquivos&) = delete;

    // A new file that will replace `destino` (a path of this machine); throws FalhaArquivo when
    // its folder cannot take it.
    ArquivoNovo& novo(const QString& destino);
    // Removes what dead batches left of files whose names match `nomes` in `pasta`: for files
    // named anew each time (the dated copies), whose leftovers novo() cannot name.
    static void removerRestos(const QString& pasta, const QRegularExpression& nomes);
    // A new file that holds what `origem` holds when the batch is put in place: what it holds
    // so far, then every line written to it, without reading the file again.
    ArquivoNovo& copia(ArquivoNovo& origem, const QString& destino);
    // A new file that holds what the file `arquivo` holds now.
    ArquivoNovo& copiaDoArquivo(const QString& arquivo, const QString& destino);
    // Puts every file in place, in the order they were begun, calling `aoColocar` with each one's
    // name once it is. When one cannot take its place the ones already put back their old files
    // and FalhaArquivo is thrown.
    void colocarNoLugar(const std::function<void(const QString& destino)>& aoColocar = {});

private:
    std::vector<std::unique_ptr<ArquivoNovo>> arquivos_;
};

} // namespace kv
