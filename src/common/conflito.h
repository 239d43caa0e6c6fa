#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <functional>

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

// A window's save of rows as it read them, `gravar` returning false when another machine changed
// them since: the refusal is shown as mensagemOutraMaquina() and `reler` shows the rows as they
// are now; a DbError is shown as "Ocorreu o erro: " + its description, with `iconeErro`, and
// what was typed stays. True when the save went through.
bool gravarConferido(Dialogs& dialogos, const QString& titulo, const std::function<bool()>& gravar,
                     const std::function<void()>& reler,
                     Dialogs::Icon iconeErro = Dialogs::Icon::Warning);

} // namespace kv
