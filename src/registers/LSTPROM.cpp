#include "registers/LSTPROM.h"

namespace kv {

LSTPROM::LSTPROM(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("LSTPROM"), parent) {}

Listagem::Consulta LSTPROM::consulta() {
    return {QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE PROMOCAOATIVA <> 0"), {}};
}

} // namespace kv
