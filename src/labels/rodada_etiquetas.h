#pragma once

namespace kv {

class App;
class ImpressoraTexto;

inline constexpr char kPrecisaImpressoraTermica[] =
    "PRECISA, PRIMEIRO, INDICAR A IMPRESSORA TÉRMICA QUE VAI FAZER ESTE SERVIÇO.";

// A run of labels on the Windows label printer. Opening it makes the printer named in
// "C:\TVL\TERMICA.DAD" current; while that file is missing it says so and shows the set-up
// window "TERMICA", and when the operator leaves that window without choosing a printer the run
// does not start. A run starts from one copy, upright; closing it, whatever happened in between,
// makes the default printer current again and leaves one copy, upright, for the next job.
class RodadaEtiquetas {
public:
    explicit RodadaEtiquetas(App& app);
    ~RodadaEtiquetas();
    RodadaEtiquetas(const RodadaEtiquetas&) = delete;
    RodadaEtiquetas& operator=(const RodadaEtiquetas&) = delete;

    // False when no label printer was chosen: nothing is to be printed.
    bool iniciada() const { return iniciada_; }
    ImpressoraTexto& impressora();

private:
    App& app_;
    bool iniciada_ = false;
};

} // namespace kv
