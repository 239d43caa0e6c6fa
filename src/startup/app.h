#pragma once

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "platform/relatorio.h"
#include "platform/window_registry.h"
#include "startup/run_state.h"

#include <functional>
#include <memory>
#include <vector>

namespace kv {

// The title of the program's own message boxes.
inline constexpr char kTituloPellaro[] = "Pellaro Sistemas";
// The title of the newer finance windows' message boxes.
inline constexpr char kTituloTorvaleQX[] = "TorvaleQX";

// Everything that lives for a run: the run state, the open databases, the paths, the clock,
// the dialog service and the window registry. Windows and services receive it (or the parts
// they need) in their constructors; a test builds a fresh one over a temporary program folder.
class App {
public:
    App(Paths paths, std::unique_ptr<Dialogs> dialogs, std::unique_ptr<Clock> clock);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    RunState state;

    const Paths& paths() const { return paths_; }
    Dialogs& dialogs() { return *dialogs_; }
    const Clock& clock() const { return *clock_; }
    WindowRegistry& windows() { return windows_; }
    // The printers and the current one, read from the system on first use.
    Impressoras& impressoras();
    // The current printer driven as a text device (labels, printed notes), made on first use.
    ImpressoraTexto& impressora();
    // In place of the system's printers and of printing, before either is first used: tests.
    void usarImpressoras(std::unique_ptr<Impressoras> impressoras);
    void usarImpressora(std::unique_ptr<ImpressoraTexto> impressora);
    // Where reports on sheets go (the current printer or a preview), made on first use; tests
    // put a PDF folder or a recorder in its place.
    Relatorios& relatorios();
    void usarRelatorios(std::unique_ptr<Relatorios> relatorios);

    // The main database "DADOS\MERCADO.mdb" (one handle serves where the program kept four).
    Database& mercado() { return mercado_; }
    // The configuration database "DADOS\CFGTVL20.MDB".
    Database& configuracao() { return configuracao_; }
    // The finance database "DADOS\financeiro.MDB" and the customers "DADOS\CLIENTES.MDB",
    // opened by the finance windows on first use.
    Database& financeiro() { return financeiro_; }
    Database& clientes() { return clientes_; }

    QString item(int n) const { return state.item(n); }

    // The point-of-sale product load, set by the program when it starts: the stock window runs
    // it from its menu "E&xportador" (automatica false), which returns once the load has ended,
    // and on each tick of its Timer2 (automatica true), which starts the load beside the window
    // and returns at once. `fim` runs on the window's thread when the load ends. Returns false
    // when no load started because one still runs. Empty: the menu says the load is not there
    // yet and the timer does nothing.
    std::function<bool(bool automatica, std::function<void(const QString& problema)> fim)> cargaPdv;

    // The schema functions of the subsystems linked after start-up, set by the program: start-up
    // runs them on the main database before its column upgrade, so that a store made by an older
    // version gets the tables added since. Each creates only what is missing.
    std::vector<std::function<void(Database&)>> esquemasMercado;
    // What the subsystems linked after start-up find at start in the main database for the
    // operator: rows an older version stored against a rule, named and never changed. Each
    // returns its warning, or an empty text.
    std::vector<std::function<QString(Database&)>> avisosMercado;

private:
    Paths paths_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Clock> clock_;
    Database mercado_;
    Database configuracao_;
    Database financeiro_;
    Database clientes_;
    std::unique_ptr<Impressoras> impressoras_;
    std::unique_ptr<ImpressoraTexto> impressora_;
    std::unique_ptr<Relatorios> relatorios_;
    // Last member: windows go before the databases they use.
    WindowRegistry windows_;
};

} // namespace kv
