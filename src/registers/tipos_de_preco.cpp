#include "registers/tipos_de_preco.h"

#include "platform/db.h"
#include "registers/cadastros.h"

namespace kv {

int tamanhoNomeTipoPreco() {
    return tamanhoColuna(QStringLiteral("DESCRICAO_DOS_PRECOS_ESPECIAIS"),
                         QStringLiteral("DESCRICAO"));
}

QStringList tiposPrecosEspeciais(Database& db) {
    // Kinds without a position come last on both engines.
    QStringList nomes = db.textos(
        QStringLiteral("SELECT DESCRICAO FROM DESCRICAO_DOS_PRECOS_ESPECIAIS "
                       "ORDER BY CASE WHEN SEQUENCIA IS NULL THEN 1 ELSE 0 END, SEQUENCIA"));
    const int tamanho = tamanhoNomeTipoPreco();
    for (QString& n : nomes)
        n = n.left(tamanho).trimmed();
    return nomes;
}

} // namespace kv
