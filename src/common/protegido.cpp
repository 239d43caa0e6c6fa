/*
 * Turns an exception from an action into a message and a false result; only std::exception and its
 * descendants are caught, others pass through.
 */
#include "common/protegido.h"

#include "platform/dialogs.h"

#include <exception>

namespace kv {

bool protegido(Dialogs& dialogs, const QString& titulo, const std::function<void()>& acao) {
    try {
        acao();
        return true;
    } catch (const std::exception& e) {
        dialogs.critical(QStringLiteral("Ocorreu o erro: ") + QString::fromStdString(e.what()),
                         titulo);
        return false;
    }
}

} // namespace kv
