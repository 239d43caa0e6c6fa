#pragma once

#include "finance/plano_contas.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kv {

class App;

// The payment methods of the finance module (TIPO_PAGAMENTO), under the rules of the finance
// registers (plano_contas.h).
namespace formas {

using registros::Resultado;

// The list of the active methods is listas::formasPagamento (listas_financeiro.h).

// Saves a payment method: a new one (`editando` empty) or the edit of `editando`. A new one
// with an inactive method's description brings that one back with its old INDICE. Audited
// "Gravou novo tipo de pagamento " for every save. An edit with `lida` (the description as the
// window read it) is refused, Desatualizado, when another machine changed it since.
Resultado gravar(App& app, const QString& descricao, std::optional<qint64> editando,
                 const QString& lida = {});
// Deactivates the payment method. Audited "Excluiu o tipo de pagamento " + its description.
Resultado excluir(App& app, qint64 indice);

} // namespace formas
} // namespace kv
