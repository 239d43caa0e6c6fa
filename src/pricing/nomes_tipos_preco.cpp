#include "pricing/nomes_tipos_preco.h"

#include "platform/db.h"
#include "registers/motivos.h"
#include "registers/tipos_de_preco.h"

#include <QSqlQuery>

namespace kv {

bool gravarNomesTiposPreco(Database& db, const QStringList& lidos, const QStringList& nomes) {
    const QStringList entradas = entradasAteVazia(nomes);
    QSqlQuery inserir = db.prepare(
        QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                       "VALUES (?, ?)"));
    // The transaction holds the write lock from its start: the names compared stay until the
    // rewrite.
    Transaction t(db);
    if (tiposPrecosEspeciais(db) != lidos) return false;
    db.exec(QStringLiteral("DELETE FROM DESCRICAO_DOS_PRECOS_ESPECIAIS"));
    for (int i = 0; i < entradas.size(); ++i) {
        inserir.bindValue(0, i + 1);
        inserir.bindValue(1, entradas.at(i));
        runPrepared(inserir);
    }
    t.commit();
    return true;
}

} // namespace kv
