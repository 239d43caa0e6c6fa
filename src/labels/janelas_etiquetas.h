#pragma once

namespace kv {

class App;

// Registers the label printer set-up window "TERMICA" and the poster window "CARTAZ".
void registrarJanelasEtiquetas(App& app);
// Makes the label layout database with its default layouts when the store has none yet; a
// failure is shown.
void prepararLayoutsEtiquetas(App& app);

} // namespace kv
