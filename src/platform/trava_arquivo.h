#pragma once

#include <QString>

namespace kv {

// The write lock of a file that the store's machines share in the data folder, the kind the
// audit file takes: an exclusive flock, which the system drops with its holder, even one that
// died. It lies on a companion file beside the guarded one (caminhoTrava), so that it is never
// SQLite's own lock and outlives the file being made afresh. Never delete the companion: a
// holder of the old one would no longer keep anyone out.
class TravaArquivo {
public:
    // Takes the lock of `arquivo`, waiting up to `esperaMs` milliseconds for another holder to
    // let go (0: one try).
    TravaArquivo(const QString& arquivo, int esperaMs);
    ~TravaArquivo();
    TravaArquivo(const TravaArquivo&) = delete;
    TravaArquivo& operator=(const TravaArquivo&) = delete;

    bool obtida() const { return fd_ >= 0; }
    // Not obtained because another holder kept it all the wait (else the system refused it,
    // and motivo() says why).
    bool ocupada() const { return ocupada_; }
    QString motivo() const { return motivo_; }

private:
    int fd_ = -1;
    bool ocupada_ = false;
    QString motivo_;
};

// The companion file that holds the lock of `arquivo`: its path + "-trava", beside SQLite's own
// "-wal" and "-shm".
QString caminhoTrava(const QString& arquivo);

// How long a writer waits for another machine's lock before giving up with the busy message:
// 15 s, as long as the databases wait for each other. Tests shorten it.
int esperaTravaArquivo();
void definirEsperaTravaArquivo(int ms);

} // namespace kv
