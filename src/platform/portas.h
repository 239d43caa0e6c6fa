#pragma once

#include <QString>

namespace kv {

class Paths;

// The printer ports the label routines name ("LPT1", "LPT2", "COM1" to "COM4") are devices of
// this machine: by default /dev/usb/lp0, /dev/usb/lp1 and /dev/ttyS0 to /dev/ttyS3, each one
// changed in section [PORTAS] of "C:\TVL\PORTAS.INI" (for example COM1=/dev/ttyUSB0, or a plain
// file). Returns the device of the port; empty for a name that is no port.
QString dispositivoDaPorta(const Paths& paths, const QString& porta);

// Writes the bytes to the device opened for output like a file, as one job: opened, written,
// closed. A plain file in place of the printer gathers every job (appended). A serial line
// opened this way never becomes the program's controlling terminal, whose hang-up would end
// it. False, with the reason in *erro, when it cannot be opened or written.
bool escreverNaPorta(const QString& dispositivo, const QByteArray& dados, QString* erro);

} // namespace kv
