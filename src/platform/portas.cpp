#include "platform/portas.h"

#include "platform/files.h"
#include "platform/ini.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kv {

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
        const QString escolhido = ler_ini(QStringLiteral("PORTAS"), nome,
                                          paths.resolve(QStringLiteral("C:\\TVL\\PORTAS.INI")))
                                      .trimmed();
        return escolhido.isEmpty() ? QString::fromLatin1(p.dispositivo) : escolhido;
    }
    return {};
}

bool escreverNaPorta(const QString& dispositivo, const QByteArray& dados, QString* erro) {
    const int fd = ::open(QFile::encodeName(dispositivo).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (erro) *erro = qt_error_string(errno);
        return false;
    }
    QFile porta;
    if (!porta.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (erro) *erro = porta.errorString();
        return false;
    }
    if (porta.write(dados) != dados.size() || !porta.flush()) {
        if (erro) *erro = porta.errorString();
        return false;
    }
    return true;
}

} // namespace kv
