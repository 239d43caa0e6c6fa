#pragma once

#include <QString>
#include <vector>

namespace kv {

// The label printing that the product record asks for. The label subsystem prints them; until
// it does, the record keeps each request in memory and prints nothing.
struct PedidoEtiqueta {
    enum class Botao {
        EtiqM,       // "Etiq.  &M": the product's labels on the printer of configuration item 29
        IniciarEtiq, // "Iniciar Etiq." / "Imprimir agora"
        // The batch tab's buttons, for each row marked "1" in "Et".
        Prateleira1, // "Prat.1"
        Prateleira2, // "Prat.2"
        Termica,     // "Et.Térm."
    };
    Botao botao = Botao::EtiqM;
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    bool etiqueta_grande = false;
    QString impressora; // the entry chosen in the record's label-printer list
};

class EtiquetasServico {
public:
    virtual ~EtiquetasServico() = default;
    virtual void imprimir(const PedidoEtiqueta& pedido) = 0;
};

// Keeps the requests, in order, and prints nothing.
class EtiquetasRegistradas final : public EtiquetasServico {
public:
    void imprimir(const PedidoEtiqueta& pedido) override { pedidos.push_back(pedido); }
    std::vector<PedidoEtiqueta> pedidos;
};

} // namespace kv
