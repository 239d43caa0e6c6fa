#pragma once

#include "common/listagem.h"

namespace kv {

// "Listagem Geral de Produtos em Promoção": every product whose promotion is on, with its cost,
// promotional and normal prices and their margins over the cost; ends them all at once.
class LSTPROM : public Listagem {
    Q_OBJECT
public:
    LSTPROM(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

protected:
    Consulta consulta() override;
};

} // namespace kv
