/*
 * Holds an exclusive lock between processes through flock on a companion file. The constructor
 * opens that file and tries until it gets the lock, meets an error or runs out of time; the
 * destructor releases it by closing the descriptor.
 */
#include "platform/trava_arquivo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kv {

namespace {

int& espera() {
    static int ms = 15000;
    return ms;
}

} // namespace

QString caminhoTrava(const QString& arquivo) {
    return arquivo + QStringLiteral("-trava");
}

int esperaTravaArquivo() {
    return espera();
}

void definirEsperaTravaArquivo(int ms) {
    espera() = ms;
}

TravaArquivo::TravaArquivo(const QString& arquivo, int esperaMs) {
    const QString caminho = caminhoTrava(arquivo);
    // Close-on-exec keeps programs started meanwhile from inheriting the descriptor, which would
    // hold the lock after this object is gone.
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        motivo_ = caminho + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // flock cannot wait a bounded time: it is tried again until the wait is over.
    QElapsedTimer relogio;
    relogio.start();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because close may change errno before the reason is written.
        const int erro = errno;
        if (erro == EINTR) continue;
        // With a wait of 0, the first busy answer already ends it.
        if (erro != EWOULDBLOCK || relogio.elapsed() >= esperaMs) {
            ::close(fd);
            ocupada_ = erro == EWOULDBLOCK;
            motivo_ = caminho + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(erro));
            return;
        }
        QThread::msleep(5);
    }
    // Set only once the lock is held, which is what obtida() relies on.
    fd_ = fd;
}

TravaArquivo::~TravaArquivo() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace kv
