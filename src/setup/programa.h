#pragma once

#include "platform/aplicacao.h"

namespace kv {

class App;
class EtiquetasServico;
class ProcessRunner;

// What the program assembles over its App before the first window: every subsystem's windows in
// the registry, the point-of-sale load and the schema functions start-up runs on the main
// database. `processos` and `etiquetas` live as long as the App.
void montarPrograma(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas);

// The guard of the program's event delivery: an error a window's handler threw is logged (the
// error log of drive C: and standard error) and shown once as "Ocorreu o erro: " + its
// description, titled with the window's caption; the window stays open and usable.
Aplicacao::Guarda guardaDoPrograma(App& app);

} // namespace kv
