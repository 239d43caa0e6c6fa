#pragma once

#include "product/etiquetas_servico.h"

#include <vector>

namespace kv {

// Keeps the label requests, in order, and prints nothing.
class EtiquetasRegistradas final : public EtiquetasServico {
public:
    bool imprimir(const PedidoEtiqueta& pedido) override {
        pedidos.push_back(pedido);
        return segue;
    }
    void encerrarDocumento() override { ++documentosEncerrados; }
    bool imprimirCartazes(const std::vector<QString>& codigos,
                          const std::vector<QString>& gradeCartaz) override {
        cartazes.push_back({codigos, gradeCartaz});
        return cartazesImpressos;
    }

    struct Cartazes {
        std::vector<QString> codigos;
        std::vector<QString> gradeCartaz;
    };
    std::vector<Cartazes> cartazes;
    std::vector<PedidoEtiqueta> pedidos;
    int documentosEncerrados = 0;
    // What imprimir answers: whether the button goes on with its own steps.
    bool segue = true;
    // What imprimirCartazes answers: whether the posters went to print.
    bool cartazesImpressos = true;
};

} // namespace kv
