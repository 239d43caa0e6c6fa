#pragma once

#include "common/recording_runner.h"
#include "labels/servico_etiquetas.h"
#include "support/test_store.h"

#include <memory>

namespace kv::test {

// The whole program over a demo store of 300 products on 10/03/2026, started as operator 1:
// every subsystem's windows registered, the printers writing PDF files and every label printer
// port a file of the store, never a device. For the tests that go through every window.
class ProgramaDemo {
public:
    ProgramaDemo() : store_(true) {}
    // Makes the store and starts the program; false with the reason in `erro`.
    bool preparar(QString* erro);
    App& app() { return store_.app(); }
    ScriptedDialogs& dialogos() { return store_.dialogs(); }

private:
    TestStore store_;
    RecordingRunner processos_;
    std::unique_ptr<EtiquetasKavron> etiquetas_;
};

// Shows the registry's window as its menu entry does, its hand-over first; a modal entry's window
// is shown without modality, so that the test goes on while it is open.
void mostrarComoOMenu(App& app, const QString& nome);

} // namespace kv::test
