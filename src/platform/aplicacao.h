#pragma once

#include <QApplication>
#include <functional>

namespace kv {

// The program's QApplication: no exception leaves the delivery of an event. What a handler
// throws unwinds to here (the Transaction guards on its way roll back what it had begun) and
// goes to the guard, and the event counts as handled, so the program and its windows go on.
// Every action first finishes the operator's typing (antesDaAcao, platform/digitacao.h).
class Aplicacao : public QApplication {
public:
    // Receives the object the event was for and the error's description.
    using Guarda = std::function<void(QObject* receptor, const QString& erro)>;

    Aplicacao(int& argc, char** argv);

    // Sets the guard; returns the one it replaces. Without one, the error is only logged.
    Guarda definirGuarda(Guarda guarda);
    // The running one, or nullptr when the QApplication is of another class.
    static Aplicacao* instancia();

    bool notify(QObject* receptor, QEvent* evento) override;

private:
    void falhou(QObject* receptor, const QString& erro);

    Guarda guarda_;
};

// Writes an error that no window could show to the program's standard error, which the desktop's
// journal keeps.
void registrarErroSemJanela(const QString& onde, const QString& erro);

} // namespace kv
