#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The finance registers whose rows are deactivated, never deleted: the chart of accounts
// (PLANO_CONTAS with its SUB_CONTAS) and the payment methods (TIPO_PAGAMENTO, in
// formas_pagamento.h). A description is stored trimmed and in upper case and names one row,
// active or not: saving a new row with an inactive row's description brings that row back.
//
// Every writing function is one transaction on the finance database that checks before it
// writes, so that the UNIQUE indexes on the descriptions never fail; it throws DbError and then
// has written nothing. A read-only operator (nivel_operador 0) writes nothing.

namespace registros {

// What a save or a deletion did.
enum class Desfecho {
    Inserido,      // a new row
    Reativado,     // the inactive row with that description came back
    Alterado,      // the edited row took the description
    Excluido,      // the row was deactivated
    Duplicado,     // another row has the description: nothing stored
    Vazio,         // the description is blank: nothing stored
    SemDireito,    // read-only operator: nothing stored
    NaoAchado,     // no active row has the code (another machine deleted it): nothing stored
    Desatualizado, // another machine changed the edited row after it was read: nothing stored
};

struct Resultado {
    Desfecho desfecho;
    qint64 codigo = 0; // the row saved or deactivated
};

// A register table: its name, its key column, the columns a save writes besides DESCRICAO.
struct Tabela {
    QString tabela;
    QString chave;
    QStringList colunas;
};

// The edited row as the window read it: its description and the values of `Tabela::colunas`.
struct Lida {
    QString descricao;
    QVariantList valores;
};

// One save of a register row, audited with `auditoria(description)` just before the commit:
// a new row (`editando` empty) or the edit of row `editando`, with `valores` for `r.colunas`.
// An edit with `lida` is refused when the row no longer holds it. `aoReativar` runs inside the
// transaction on the code of a row that comes back.
Resultado gravar(App& app, const Tabela& r, const QString& descricao, const QVariantList& valores,
                 std::optional<qint64> editando,
                 const std::function<QString(const QString&)>& auditoria,
                 const std::function<void(qint64)>& aoReativar = {},
                 const std::optional<Lida>& lida = std::nullopt);
// Deactivates the active row `codigo`, audited with `auditoria` + its description; `depois`
// runs inside the transaction on the code. With `lida` (the description the operator was asked
// about), a row another machine renamed since is left alone: NaoAchado.
Resultado desativar(App& app, const Tabela& r, qint64 codigo, const QString& auditoria,
                    const std::function<void(qint64)>& depois = {}, const QString& lida = {});
// Whether the operator may change the registers (not a read-only operator).
bool podeAlterar(const App& app);

} // namespace registros

namespace plano {

using registros::Resultado;

inline constexpr int kAmbos = 0;
inline constexpr int kPagar = 1;
inline constexpr int kReceber = 2;

struct Conta {
    qint64 codigo = 0;
    QString descricao;
    int tipo = kAmbos;
};

struct SubConta {
    qint64 codigo = 0;
    QString descricao;
    qint64 plano_contas = 0; // 0: under no account
};

// The active accounts by description.
std::vector<Conta> contas(Database& financeiro);
// The active sub-accounts of account `plano` (0: those under no account) by description.
std::vector<SubConta> subContas(Database& financeiro, qint64 plano);

// Saves an account of type `tipo` (kAmbos, kPagar, kReceber): a new one (`editando` empty),
// or the edit of account `editando` as it was read. A new one with an inactive account's
// description reactivates that account with its old code and its sub-accounts. Audited.
Resultado gravar(App& app, const QString& descricao, int tipo,
                 const std::optional<Conta>& editando);
// Deactivates the account and its sub-accounts, while it still has the description `lida` when
// one is given. Audited.
Resultado excluir(App& app, qint64 codigo, const QString& lida = {});

// Saves a sub-account under account `plano` (0: under none): a new one or the edit of
// sub-account `editando` as it was read. A new one with an inactive sub-account's description
// reactivates it under `plano`. Descriptions are unique over all accounts. Audited.
Resultado gravarSub(App& app, const QString& descricao, qint64 plano,
                    const std::optional<SubConta>& editando);
// Deactivates the sub-account, while it still has the description `lida` when one is given.
// Audited.
Resultado excluirSub(App& app, qint64 codigo, const QString& lida = {});

} // namespace plano
} // namespace kv
