#pragma once

namespace kv {

class App;
class EtiquetasServico;
class ProcessRunner;

// Registers the label printer set-up window "TERMICA", the poster window "CARTAZ" and the
// general product listing "GERALPRD", the labels' print queue.
void registrarJanelasEtiquetas(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas);
// Makes the label layout database with its default layouts when the store has none yet; a
// failure is shown.
void prepararLayoutsEtiquetas(App& app);

} // namespace kv
