#pragma once

#include <QString>

namespace kv {

class Paths;

// The printer ports the label routines name ("LPT1", "LPT2", "COM1" to "COM4") are devices of
// this machine: by default /dev/usb/lp0, /dev/usb/lp1 and /dev/ttyS0 to /dev/ttyS3, each one
// changed in section [PORTAS] of "C:\TVL\PORTAS.INI" (for example COM1=/dev/ttyUSB0, or a plain
// file given by its full path). Returns the device of the port, as the file writes it; empty for
// a name that is no port.
QString dispositivoDaPorta(const Paths& paths, const QString& porta);

// How long a job waits for the device to take its bytes before it fails: a printer off line or
// a pipe nobody reads never holds the program.
inline constexpr int kEsperaPortaMs = 10000;

// Writes the bytes to the device opened for output like a file, as one job: opened, written,
// closed. A plain file in place of the printer gathers every job (appended). A serial line
// opened this way never becomes the program's controlling terminal, whose hang-up would end
// it. Opening never waits (a pipe without reader fails at once) and the bytes must be taken
// within `esperaMs`. A device that is not a full path, or holds a control character (a NUL
// would cut it short), is refused as a bad line of PORTAS.INI. False, with the reason in
// *erro, when it cannot be opened or written.
bool escreverNaPorta(const QString& dispositivo, const QByteArray& dados, QString* erro,
                     int esperaMs = kEsperaPortaMs);

} // namespace kv
