#pragma once

#include <QString>

namespace kv {

// The one wording of a save refused because another machine changed the row (or the rows)
// after this window read it; the window then reads them again.
inline QString mensagemOutraMaquina() {
    return QStringLiteral("Outra máquina alterou este registro depois que ele foi lido. Os dados "
                          "foram lidos de novo.");
}
// The same for a list of products, named one a line after it.
inline QString mensagemOutraMaquinaProdutos() {
    return QStringLiteral("Outra máquina alterou estes produtos depois que eles foram lidos; eles "
                          "não foram gravados. Os dados foram lidos de novo.\n");
}

} // namespace kv
