#pragma once

#include "common/conflito.h"

#include <QString>

namespace kv::financeiro {

// A title another machine deleted after this window read it.
inline QString mensagemTituloExcluido() {
    return QStringLiteral("Este título não existe mais: outra máquina o excluiu.");
}

} // namespace kv::financeiro
