#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kv::test {

// What the label printer stand-in made of a stream. `etiquetas` holds one text per label, in the
// order printed, with its elements joined by " | ":
//   TSPL: DIRECTION 0 | TEXT 20,45 "PROMOCAO" | TEXT 20,110 "CAFE" | TEXT 20,160 "R$ 5,89" |
//         EAN13 7896579420119
//   DPL:  H30 | TEXT 025,100 "PROMOCAO" | TEXT 050,100 "CAFE" | TEXT 075,100 "R$ 5,89" |
//         EAN13 7896579420119
// TSPL texts show x,y as sent; DPL texts show row,column as sent (three digits each). `erro` is
// the stand-in's reason for refusing ("byte N: ..."), empty when `ok`.
struct ResultadoEtiquetadora {
    bool ok = false;
    QStringList etiquetas;
    QString erro;
};

// Runs the stand-in over a file as a printer of `linguagem` ("tspl" or "dpl") would read it.
ResultadoEtiquetadora conferirArquivo(const QString& caminho, const QString& linguagem);

// The stand-in listening on a pseudo-terminal, as a Datamax on a serial line: open dispositivo()
// with QSerialPort (9600 8N1) and write to it; terminar() waits until the stand-in has stopped
// after a short silence and returns what it read.
class EtiquetadoraSerial {
public:
    explicit EtiquetadoraSerial(QString linguagem);
    ~EtiquetadoraSerial();
    EtiquetadoraSerial(const EtiquetadoraSerial&) = delete;
    EtiquetadoraSerial& operator=(const EtiquetadoraSerial&) = delete;

    // The pseudo-terminal's slave path; empty when the stand-in did not start.
    QString dispositivo() const { return dispositivo_; }
    ResultadoEtiquetadora terminar();

private:
    QProcess processo_;
    QString dispositivo_;
};

} // namespace kv::test
