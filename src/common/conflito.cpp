/*
 * Runs a window's save and turns its two ways of failing into messages for the operator.
 */
#include "common/conflito.h"

#include "platform/db.h"

namespace kv {

bool gravarConferido(Dialogs& dialogos, const QString& titulo, const std::function<bool()>& gravar,
                     const std::function<void()>& reler, Dialogs::Icon iconeErro) {
    bool gravado = false;
    try {
        gravado = gravar();
    } catch (const DbError& e) {
        dialogos.message({QStringLiteral("Ocorreu o erro: ") + e.message(),
                          titulo,
                          iconeErro,
                          Dialogs::Buttons::Ok,
                          {}});
        // Returns before the refusal branch, so reler does not run and what was typed is not
        // overwritten by a fresh read.
        return false;
    }
    if (!gravado) {
        dialogos.warning(mensagemOutraMaquina(), titulo);
        reler();
    }
    return gravado;
}

} // namespace kv
