#pragma once

#include "common/conflito.h"

#include <QString>

namespace kv::financeiro {

// A title another machine deleted after this window read it.
inline QString mensagemTituloExcluido() {
    return QStringLiteral("Este título não existe mais: outra máquina o excluiu.");
}

// A payable of the payables listing (CPAGAR) that is gone: paid in full or deleted elsewhere.
inline QString mensagemContaPagarExcluida() {
    return QStringLiteral("Esta conta a pagar não existe mais.");
}

} // namespace kv::financeiro
