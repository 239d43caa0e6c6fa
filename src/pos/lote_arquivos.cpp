#include "pos/lote_arquivos.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kv {

namespace {

// Lines gather here before they reach the system, so that a load of many thousand short lines
// makes few system calls.
constexpr qsizetype kTamanhoBuffer = 256 * 1024;

QString falhaGravacao(const QString& destino, const QString& motivo) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, motivo);
}

// The names a batch gives beside `nome`: the temporary file of QTemporaryFile's pattern, and
// the second name an old file keeps while the batch is put in place.
QString restosDe(const QString& nome) {
    return QRegularExpression::escape(nome) + QStringLiteral("\\.([A-Za-z0-9]{6}|anterior[0-9]+)");
}

} // namespace

ArquivoNovo::ArquivoNovo(const QString& destino, QTemporaryFile* temporario)
    : destino_(destino), temporario_(temporario) {
    buffer_.reserve(kTamanhoBuffer);
}

ArquivoNovo::~ArquivoNovo() = default;

void ArquivoNovo::linha(const QByteArray& bytes) {
    linha(bytes.constData(), bytes.size());
}

void ArquivoNovo::linha(const char* bytes, qsizetype tamanho) {
    // A break inside a line would be read back as two lines, the fixed fields cut.
    if (std::memchr(bytes, '\n', size_t(tamanho)) || std::memchr(bytes, '\r', size_t(tamanho)))
        throw FalhaArquivo(
            falhaGravacao(destino_, QStringLiteral("uma linha contém uma quebra de linha")));
    escrever(bytes, tamanho);
    escrever("\r\n", 2);
}

void ArquivoNovo::escrever(const char* bytes, qsizetype tamanho) {
    if (buffer_.size() + tamanho > kTamanhoBuffer) descarregar();
    buffer_.append(bytes, tamanho);
}

void ArquivoNovo::descarregar() {
    if (!buffer_.isEmpty()) gravar(buffer_.constData(), buffer_.size());
    buffer_.clear();
}

void ArquivoNovo::gravar(const char* bytes, qsizetype tamanho) {
    if (temporario_->write(bytes, tamanho) != tamanho || !temporario_->flush())
        throw FalhaArquivo(falhaGravacao(destino_, temporario_->errorString()));
    // The disk starts on the block at once, while the next ones are made, so that forcing the
    // file onto it before its rename waits only for the last ones. Only a hint: a block it could
    // not start is forced then.
    ::sync_file_range(temporario_->handle(), gravados_, tamanho, SYNC_FILE_RANGE_WRITE);
    gravados_ += tamanho;
    for (ArquivoNovo* copia : copias_) {
        copia->descarregar();
        copia->gravar(bytes, tamanho);
    }
}

LoteArquivos::LoteArquivos() = default;

LoteArquivos::~LoteArquivos() = default;

void LoteArquivos::removerRestos(const QString& pasta, const QRegularExpression& nomes) {
    const QDir dir(pasta);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (nomes.match(nome).hasMatch()) QFile::remove(dir.filePath(nome));
    }
}

ArquivoNovo& LoteArquivos::novo(const QString& destino) {
    const QFileInfo alvo(destino);
    removerRestos(alvo.absolutePath(), QRegularExpression(QRegularExpression::anchoredPattern(
                                           restosDe(alvo.fileName()))));
    auto temporario = std::make_unique<QTemporaryFile>(alvo.absolutePath() + QLatin1Char('/') +
                                                       alvo.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporario->open()) throw FalhaArquivo(falhaGravacao(destino, temporario->errorString()));
    // The new file is read by the checkouts and terminals as the old one was.
    temporario->setPermissions(alvo.exists() ? alvo.permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
    arquivos_.push_back(std::make_unique<ArquivoNovo>(destino, temporario.release()));
    return *arquivos_.back();
}

ArquivoNovo& LoteArquivos::copiaDoArquivo(const QString& arquivo, const QString& destino) {
    QFile leitura(arquivo);
    if (!leitura.open(QIODevice::ReadOnly))
        throw FalhaArquivo(falhaGravacao(destino, leitura.errorString()));
    ArquivoNovo& novoArquivo = novo(destino);
    QByteArray bloco(kTamanhoBuffer, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = leitura.read(bloco.data(), bloco.size());
        if (lidos < 0) throw FalhaArquivo(falhaGravacao(destino, leitura.errorString()));
        if (lidos == 0) break;
        novoArquivo.escrever(bloco.constData(), lidos);
    }
    return novoArquivo;
}

ArquivoNovo& LoteArquivos::copia(ArquivoNovo& origem, const QString& destino) {
    origem.descarregar();
    if (!origem.temporario_->flush())
        throw FalhaArquivo(falhaGravacao(origem.destino(), origem.temporario_->errorString()));
    ArquivoNovo& novoArquivo = copiaDoArquivo(origem.temporario_->fileName(), destino);
    origem.copias_.push_back(&novoArquivo);
    return novoArquivo;
}

void LoteArquivos::colocarNoLugar(const std::function<void(const QString&)>& aoColocar) {
    for (const auto& arquivo : arquivos_) {
        arquivo->descarregar();
        if (!arquivo->temporario_->flush())
            throw FalhaArquivo(
                falhaGravacao(arquivo->destino(), arquivo->temporario_->errorString()));
        // On the disk before it takes the name: a power cut after the rename leaves the whole
        // new file, never an empty or partial one.
        QString motivo;
        if (!sincronizarNoDisco(arquivo->temporario_->fileName(), &motivo))
            throw FalhaArquivo(falhaGravacao(arquivo->destino(), motivo));
        arquivo->temporario_->close();
    }
    // Each old file keeps a second name until every new one is in place, so that a rename that
    // fails halfway can bring back the ones already replaced.
    struct Troca {
        QByteArray destino;
        QByteArray anterior; // empty when there was no old file
    };
    std::vector<Troca> trocas;
    const auto desfazer = [&] {
        for (auto t = trocas.rbegin(); t != trocas.rend(); ++t) {
            if (t->anterior.isEmpty())
                std::remove(t->destino.constData());
            else
                std::rename(t->anterior.constData(), t->destino.constData());
        }
    };
    for (const auto& arquivo : arquivos_) {
        Troca t{QFile::encodeName(arquivo->destino()), {}};
        if (QFileInfo::exists(arquivo->destino())) {
            for (int n = 0;
                 t.anterior.isEmpty() || QFileInfo::exists(QFile::decodeName(t.anterior)); ++n)
                t.anterior = t.destino + ".anterior" + QByteArray::number(n);
            if (::link(t.destino.constData(), t.anterior.constData()) != 0) {
                const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
                desfazer();
                throw FalhaArquivo(falhaGravacao(arquivo->destino(), motivo));
            }
        }
        // rename() replaces the old file in one step, where QFile::rename would first remove it.
        if (std::rename(QFile::encodeName(arquivo->temporario_->fileName()).constData(),
                        t.destino.constData()) != 0) {
            const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
            if (!t.anterior.isEmpty()) std::remove(t.anterior.constData());
            desfazer();
            throw FalhaArquivo(falhaGravacao(arquivo->destino(), motivo));
        }
        arquivo->temporario_->setAutoRemove(false);
        trocas.push_back(t);
        if (aoColocar) aoColocar(arquivo->destino());
    }
    for (const Troca& t : trocas)
        if (!t.anterior.isEmpty()) std::remove(t.anterior.constData());
    // The renames themselves are on the disk once their folders are.
    QStringList pastas;
    for (const auto& arquivo : arquivos_) {
        const QString pasta = QFileInfo(arquivo->destino()).absolutePath();
        if (pastas.contains(pasta)) continue;
        pastas << pasta;
        QString motivo;
        if (!sincronizarNoDisco(pasta, &motivo))
            throw FalhaArquivo(falhaGravacao(arquivo->destino(), motivo));
    }
    arquivos_.clear();
}

} // namespace kv
