#include "platform/portas.h"

#include "platform/files.h"
#include "platform/ini.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kv {

namespace {

const QString kPortasIni = QStringLiteral("C:\\TVL\\PORTAS.INI");

// Why the device named in PORTAS.INI cannot be opened as it stands; empty when it can. A
// relative path would be taken from whatever folder the program runs in.
QString portasDefeitoDoDispositivo(const QString& dispositivo) {
    QString visivel = dispositivo;
    bool controle = false;
    for (QChar& c : visivel) {
        if (c.unicode() < 32 || c.unicode() == 127) {
            controle = true;
            c = QLatin1Char('?');
        }
    }
    if (controle)
        return QStringLiteral("Arquivo %1: o dispositivo \"%2\" tem um caractere de controle.")
            .arg(kPortasIni, visivel);
    if (!dispositivo.startsWith(QLatin1Char('/')))
        return QStringLiteral("Arquivo %1: o dispositivo \"%2\" não é um caminho completo "
                              "(começa por \"/\").")
            .arg(kPortasIni, visivel);
    return {};
}

// The descriptor of the open device, closed on every way out.
class PortasDescritor {
public:
    explicit PortasDescritor(int fd) : fd_(fd) {}
    ~PortasDescritor() {
        if (fd_ >= 0) ::close(fd_);
    }
    PortasDescritor(const PortasDescritor&) = delete;
    PortasDescritor& operator=(const PortasDescritor&) = delete;
    int fd() const { return fd_; }
    // Closes now: a device may report a failed write only when closed.
    bool fechar() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int fd_;
};

// A pipe whose reader has gone answers a write with SIGPIPE, which would end the program: the
// signal is held while writing, so the write fails with EPIPE, and the one it raised is taken
// back before the mask is restored.
class PortasSemSigpipe {
public:
    PortasSemSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &antes_);
    }
    ~PortasSemSigpipe() {
        sigset_t pendentes;
        sigpending(&pendentes);
        int sinal = 0;
        if (levantado_ && sigismember(&pendentes, SIGPIPE) == 1) sigwait(&pipe_, &sinal);
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    PortasSemSigpipe(const PortasSemSigpipe&) = delete;
    PortasSemSigpipe& operator=(const PortasSemSigpipe&) = delete;
    void levantado() { levantado_ = true; }

private:
    sigset_t pipe_{};
    sigset_t antes_{};
    bool levantado_ = false;
};

} // namespace

QString dispositivoDaPorta(const Paths& paths, const QString& porta) {
    static constexpr struct {
        const char* porta;
        const char* dispositivo;
    } kPadrao[] = {
        {"LPT1", "/dev/usb/lp0"}, {"LPT2", "/dev/usb/lp1"}, {"COM1", "/dev/ttyS0"},
        {"COM2", "/dev/ttyS1"},   {"COM3", "/dev/ttyS2"},   {"COM4", "/dev/ttyS3"},
    };
    const QString nome = porta.trimmed().toUpper();
    for (const auto& p : kPadrao) {
        if (nome != QLatin1String(p.porta)) continue;
        const QString escolhido =
            ler_ini(QStringLiteral("PORTAS"), nome, paths.resolve(kPortasIni)).trimmed();
        return escolhido.isEmpty() ? QString::fromLatin1(p.dispositivo) : escolhido;
    }
    return {};
}

bool escreverNaPorta(const QString& dispositivo, const QByteArray& dados, QString* erro,
                     int esperaMs) {
    auto falhar = [erro](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (const QString defeito = portasDefeitoDoDispositivo(dispositivo); !defeito.isEmpty())
        return falhar(defeito);
    // Opening without waiting: a pipe nobody reads, or a serial line without carrier, would
    // hold open() for ever.
    PortasDescritor porta(::open(QFile::encodeName(dispositivo).constData(),
                                 O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                                 0666));
    if (porta.fd() < 0) {
        if (errno == ENXIO)
            return falhar(QStringLiteral("o dispositivo não está pronto: nenhuma impressora ou "
                                         "programa o lê."));
        return falhar(qt_error_string(errno));
    }
    const QDeadlineTimer prazo(esperaMs);
    PortasSemSigpipe semSigpipe;
    qsizetype escritos = 0;
    while (escritos < dados.size()) {
        const ssize_t n = ::write(porta.fd(), dados.constData() + escritos,
                                  static_cast<size_t>(dados.size() - escritos));
        if (n > 0) {
            escritos += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (errno == EPIPE) semSigpipe.levantado();
            return falhar(qt_error_string(errno));
        }
        // The device takes nothing now: wait until it does, within the time left.
        pollfd espera{porta.fd(), POLLOUT, 0};
        const int pronto = ::poll(&espera, 1, static_cast<int>(prazo.remainingTime()));
        if (pronto == 0)
            return falhar(QStringLiteral("o dispositivo não recebeu os dados em %1 s.")
                              .arg(esperaMs / 1000.0));
        if (pronto < 0 && errno != EINTR) return falhar(qt_error_string(errno));
    }
    if (!porta.fechar()) return falhar(qt_error_string(errno));
    return true;
}

} // namespace kv
