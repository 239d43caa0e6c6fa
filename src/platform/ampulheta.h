#pragma once

#include <QApplication>

namespace kv {

// The hourglass pointer while a job runs, put back when the object goes; it can be switched off
// and on again around a question to the operator.
class Ampulheta {
public:
    explicit Ampulheta(bool ligada = true) {
        if (ligada) ligar();
    }
    ~Ampulheta() { desligar(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;

    void ligar() {
        if (!ligada_) QApplication::setOverrideCursor(Qt::WaitCursor);
        ligada_ = true;
    }
    void desligar() {
        if (ligada_) QApplication::restoreOverrideCursor();
        ligada_ = false;
    }

private:
    bool ligada_ = false;
};

} // namespace kv
