#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// An expense account of DESPESAS, the account a payable is booked to.
struct Despesa {
    qint64 id = 0;
    QString codigo;
    QString descricao;
    QString variavel_ou_fixa;
    QString dia_mes_vencimento;
    Money valor;
};

// Every expense account, by code as text.
std::vector<Despesa> despesas(Database& db);

// How an account is offered in a list: the code left-justified in five characters (cut at
// five), one blank, the name.
QString itemDespesa(const QString& codigo, const QString& descricao);
// The items of every account, by code.
QStringList itensDespesas(Database& db);
// The account code an item names: its first five characters, trimmed.
QString codigoDoItemDespesa(const QString& item);

// Whether payables (CPAGAR.CODIGO_CONTA), cash-flow rows (FLUXO.CODIGO_CONTA) or money accounts
// (CONTAS.CONTABILIDADE) are booked to the code. Blanks around the stored codes do not count; an
// empty code is no account and is never in use.
bool codigoDespesaEmUso(Database& db, const QString& codigo);

// How a save or a deletion of an expense account ended, with the text to show when it did not.
struct ResultadoDespesa {
    enum class Desfecho {
        Incluida,
        Alterada,
        Excluida,
        SemPermissao,
        NaoExiste,
        EmUso,
        Falhou,
        AlteradaPorOutra // another machine changed the row after it was read: nothing written
    };
    Desfecho desfecho = Desfecho::Falhou;
    QString mensagem; // the refusal; for Falhou the database's reason
    qint64 id = 0;
};

// Stores the account as typed (nothing is checked: an empty code and name make an account):
// the row of its ID when above 0, else a new row. Audited, in one transaction; a read-only
// operator writes nothing. A change with the row as the window read it (`lida`) is refused
// (AlteradaPorOutra) when the row no longer holds what was read. A new code for an account in
// use is refused (EmUso), unless another account holds its old code, as a deletion is.
ResultadoDespesa gravarDespesa(App& app, const Despesa& despesa,
                               const std::optional<Despesa>& lida = std::nullopt);
// Deletes the account `lida` as it was read, audited, in one transaction: refused
// (AlteradaPorOutra) when its row no longer holds what was read, NaoExiste when it is gone. An
// account that is in use is kept, unless another account holds the same code.
ResultadoDespesa excluirDespesa(App& app, const Despesa& lida);

} // namespace kv
