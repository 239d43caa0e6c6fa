#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The product groups of the main database (GRUPOS). Products carry a group's description in
// PRODUTOS.GRUPO, not its code.
namespace grupos {

struct Grupo {
    qint64 codigo = 0;
    QString descricao;
};

// The groups whose description begins with `inicio` (regardless of case), by description;
// every group when `inicio` is empty.
std::vector<Grupo> listar(Database& mercado, const QString& inicio = {});
// Every group's description in that order, for a window's list of groups; none when the groups
// cannot be read, so that the list offers only its own entries ("(Todos)").
QStringList descricoes(Database& mercado);
// The code a new group would take now: the highest + 1, 1 for an empty table.
qint64 proximoCodigo(Database& mercado);

enum class Desfecho {
    Feito,        // added, or deleted
    Duplicado,    // a group has the description: nothing stored
    Vazio,        // the description is blank: nothing stored
    SemDireito,   // read-only operator: nothing stored
    NaoAchado,    // no group has the code: nothing deleted
    Alterado,     // another machine changed or removed a row since it was read: nothing stored
    SemAuditoria, // the audit record could not be written (the operator was told): undone
    Repetido,     // two rows are one group (code, description and all alike): nothing stored
};

struct Resultado {
    Desfecho desfecho;
    qint64 codigo = 0;
    QString descricao{}; // as stored
};

// The one insert of a group behind every window that adds one: the next code (1 in an empty
// table), taken inside the insert's transaction so that two machines never store one code, the
// description trimmed and the profit percentage (NULL without one). Duplicado, with the code of
// the group that has the description (letter case and blanks around it aside), Vazio for a
// blank one, SemDireito for a read-only operator: nothing stored. `auditar` gets the description as
// stored and writes the audit record just before the commit, as the audit file cannot join the
// transaction; false from it undoes the insert (SemAuditoria). Throws DbError, having stored
// nothing.
Resultado incluir(App& app, const QString& descricao, std::optional<double> percentual,
                  const std::function<bool(const QString&)>& auditar);
// The payment-form window's group: the description in upper case, no percentage. Audited
// "Cadastrou o grupo " + the description; the group stays when the record cannot be written.
Resultado gravar(App& app, const QString& descricao);
// Deletes the group's row; the products keep the description. Audited "Excluiu o Grupo " + the
// description. Throws DbError, having deleted nothing.
Resultado excluir(App& app, qint64 codigo);

} // namespace grupos
} // namespace kv

namespace kv::grupos {

// The group listing: code, description and profit percentage of every group, by code.
QString consultaPercentuais();

// A group's profit percentage as the listing writes it.
struct Percentual {
    qint64 codigo = 0;
    double percentual = 0;
    QVariant lido{};     // PERCENTUALLUCRO as the listing read it (null for NULL)
    QString descricao{}; // with the code, the group's row: older stores repeat codes
};
// Writes each group's PERCENTUALLUCRO that differs from what was read (a NULL read is always
// written) on the one row holding its code, description and the percentage read, all in one
// transaction, each only while the group still holds what was read. SemDireito for a read-only
// operator; Alterado when a group no longer holds it or is gone; Repetido, with the group's code
// and description, when more than one row holds all three (the group is registered twice); each
// writes nothing. Else Feito. Throws DbError, having written nothing.
Resultado gravarPercentuais(App& app, const std::vector<Percentual>& percentuais);

} // namespace kv::grupos
