#pragma once

#include "registers/grupos.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

namespace kv {

class App;
class Database;

// The group windows that edit a whole GRUPOS row (PGRUPOS, cgrupos): code, description and
// profit percentage as read, so that a save can check the row still holds them.
namespace grupos {

struct GrupoLido {
    qint64 codigo = 0;
    QString descricao;
    bool descricaoNula = false;
    QVariant percentual{}; // PERCENTUALLUCRO as read (null for NULL)
    bool operator==(const GrupoLido&) const = default;
};

// Every group by code.
std::vector<GrupoLido> porCodigo(Database& mercado);
// The groups whose description contains `texto` (letter case aside), by description; every
// group for an empty text.
std::vector<GrupoLido> queContem(Database& mercado, const QString& texto);

enum class Registro {
    Feito,
    Duplicado,    // a group has the description: nothing stored
    Vazio,        // the description is blank: nothing stored
    SemDireito,   // read-only operator: nothing stored
    Alterado,     // another machine changed or removed the group since it was read
    SemAuditoria, // the audit record could not be written (the operator was told): undone
};

// cgrupos' new group: incluir with the percentage, audited "Cadastro de novo Grupo " + the
// description; undone when the record cannot be written. Each write below throws DbError, or
// returns SemAuditoria, having written nothing.
Resultado cadastrar(App& app, const QString& descricao, double percentual);

// Writes the description (trimmed) and the percentage of the group as it was read, only while
// it still holds what was read (Alterado otherwise). Duplicado when another group has the
// description, Vazio for a blank one. Audited "Alteração do GRUPO " + the description.
Registro alterar(App& app, const GrupoLido& lido, const QString& descricao, double percentual);

// Deletes the group as it was read (Alterado when it no longer holds that); products keep its
// description. Audited "Exclusão do GRUPO " + the description.
Registro excluirLido(App& app, const GrupoLido& lido);

} // namespace grupos
} // namespace kv
