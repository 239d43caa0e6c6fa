#pragma once

#include "product/etiquetas_servico.h"

namespace kv {

class App;

// The label buttons of every window, dispatched by configuration item 29 to the routine of the
// store's label printer: the label text file, the Windows label printer, or the TSC and Datamax
// printers driven directly. The simplified register and the batch price window always print on
// the Windows label printer. One product's labels print it as stored (etiquetaGravada): its window
// saves before it asks.
class EtiquetasKavron final : public EtiquetasServico {
public:
    explicit EtiquetasKavron(App& app) : app_(app) {}
    bool imprimir(const PedidoEtiqueta& pedido) override;
    void encerrarDocumento() override;
    bool imprimirCartazes(const std::vector<QString>& codigos,
                          const std::vector<QString>& gradeCartaz) override;

private:
    // "Iniciar Etiq." / "Imprimir agora" of the product record.
    void iniciarEtiquetas();
    void avisarSemImpressora();

    App& app_;
};

} // namespace kv
