#include "platform/portas.h"

#include "platform/files.h"
#include "platform/ini.h"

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

} // namespace kv
