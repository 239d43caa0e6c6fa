#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the windows of start-up: the stock window "Estoque", the finance window "financ"
// and the date question "CONFDATA". Called as the program starts: it takes the machine's
// program lock, which tells the stock window whether another copy was running first. The
// runner starts the programs the stock window runs and must outlive the App.
void registrarJanelasPrincipais(App& app, ProcessRunner& processos);

} // namespace kv
