#include "finance/pagamento_cpagar.h"

namespace kv {

ResultadoCpagar pagarContaPagar(App&, const LinhaCpagar&, const QString&) {
    return {false, QStringLiteral("em construção")};
}

ResultadoCpagar alterarContasPagar(App&, const QList<LinhaCpagar>&) {
    return {false, QStringLiteral("em construção")};
}

} // namespace kv
