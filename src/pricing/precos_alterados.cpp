#include "pricing/precos_alterados.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"

namespace kv {

ConsultaAlterados consultaAlterados(int metodo, const QString& grupo) {
    ConsultaAlterados c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, PRECOVENDA, "
                           "ESTOQUEATUAL FROM PRODUTOS WHERE METODO = ?");
    c.parametros << metodo;
    if (!grupo.isEmpty()) {
        c.sql += QStringLiteral(" AND GRUPO = ?");
        c.parametros << grupo;
    }
    // The code settles the order of products of one description, so that every rebuild and
    // both engines agree.
    c.sql += QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("DESCRICAO")) +
             QStringLiteral(", COD_PRODUTO");
    return c;
}

UltimaAlteracao ultimaAlteracao(Database& db, const QString& codigo) {
    // History rows may hold the code without its leading zeros.
    const QVariantList v =
        db.linha(QStringLiteral("SELECT PRECOVENDAANTERIOR, PRECOVENDAATUAL FROM TODOSOSPRECOS "
                                "WHERE CODIGO IN (?, ?) ORDER BY DATA DESC LIMIT 1"),
                 ficha::formasDoCodigo(codigo));
    auto texto = [&v](int i) {
        return i < v.size() && !v.at(i).isNull() ? Money::fromDb(v.at(i)).toString() : QString();
    };
    return {texto(0), texto(1)};
}

} // namespace kv
