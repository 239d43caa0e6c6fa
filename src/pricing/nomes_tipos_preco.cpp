#include "pricing/nomes_tipos_preco.h"

#include "platform/db.h"
#include "registers/motivos.h"
#include "registers/tipos_de_preco.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

bool gravarNomesTiposPreco(Database& db, const QStringList& lidos, const QStringList& nomes) {
    // The names as they were read, nothing typed: the stored rows stay as they are (uncut,
    // untrimmed, their positions).
    const bool restoVazio = std::all_of(nomes.begin() + qMin(lidos.size(), nomes.size()),
                                        nomes.end(), [](const QString& n) { return n.isEmpty(); });
    if (nomes.mid(0, lidos.size()) == lidos && restoVazio) return true;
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
