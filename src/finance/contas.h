#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// A money account of CONTAS.
struct Conta {
    qint64 id = 0;
    QString codigo;
    QString descricao;
    Money saldo;
    QString debitocredito; // "1" outflow, "0" inflow
    QString contabilidade; // the linked expense-account code, or empty
};

// The number an account code stands for, read as the numeric reading of typed text reads it
// (leading blanks, digits, up to the first other character): "01" and "1" are both 1; text
// without digits is 0.
qint64 numeroDaConta(const QString& codigo);

// The account whose code is exactly `codigo` (blanks around it trimmed), the first by key.
std::optional<Conta> contaPorCodigo(Database& db, const QString& codigo);
// The account of that key.
std::optional<Conta> contaPorId(Database& db, qint64 id);
// The account whose code has the numeric value of the typed code, as the numeric reading of
// typed text reads both ("1" finds "01" and "001"; "3.9" does not find "3"), the first by key;
// none for a value not above 0.
std::optional<Conta> contaDigitada(Database& db, const QString& codigo);
// Every account, by code.
std::vector<Conta> todasAsContas(Database& db);

// What moving an account's balance came to.
enum class SaldoMovido {
    Movido,
    ContaInexistente, // no account of that key
    AcimaDoLimite     // the balance would pass the largest amount a typed value may have
};
// Adds `valor` to the balance of the account with that key (an empty balance counts 0), inside
// the caller's transaction. A balance beyond the largest typed amount is refused: the caller
// rolls back, and no sum of such amounts can overflow the column. DbError on a database failure.
SaldoMovido moverSaldoConta(Database& db, qint64 id, Money valor);

// Every account in numeric order of its code ("2" before "10"); codes of one number by their
// text, then by key.
std::vector<Conta> contasEmOrdemNumerica(Database& db);
// The number of a code written with at least `digitos` digits: "7" and "007" are "07" with two.
QString numeroFormatado(const QString& codigo, int digitos);
// A line of FF's account list: the code right-aligned in four characters (a longer code keeps
// its first four), one blank, the name.
QString linhaListaContas(const Conta& conta);

// An initial balance as typed in FF's "Saldo Inicial R$...": blank is 0.00; an amount with
// "," or "." before the decimals, its sign the operator's (an account may start overdrawn).
NumeroDigitado lerSaldoInicial(const QString& texto);

// What FF's fields hold at a save.
struct FichaConta {
    QString codigo;     // Text1(0)
    QString descricao;  // Text1(1)
    QString saldo;      // Text1(2)
    bool debito = true; // Option1(0) "&Débito (Saída)"; otherwise "&Crédito (Entrada)"
};

struct ResultadoConta {
    enum class Codigo {
        Gravada,
        SemPermissao,
        SemCodigo,
        SemDescricao,
        NumeroEmUso, // another account's code stands for the same number
        SaldoInvalido,
        NaoEncontrada, // the account edited is gone
        Alterada,      // another machine changed it after the window read it
        SemAuditoria   // the audit record could not be written: nothing stored
    };
    Codigo codigo = Codigo::Gravada;
    QString contaExistente; // NumeroEmUso: the code of the account that holds the number
    QString erroSaldo;      // SaldoInvalido: why the typed balance does not read
    bool ok() const { return codigo == Codigo::Gravada; }
    // The message for the operator, empty when there is none to show.
    QString mensagem() const;
    // The Text1 index that takes the cursor after a refusal (-1: none).
    int campo() const;
};

// Registers the account (`lida` empty) or changes the account `lida` as the window read it, with
// its audit record, in one transaction. An account read with a balance other than zero keeps its
// balance and its kind: only movements, payments and receipts change them. A change is refused
// (Alterada) when the row no longer holds what was read in the columns it writes. DbError on a
// database failure.
ResultadoConta gravarConta(App& app, const FichaConta& ficha, const std::optional<Conta>& lida);

// Whether a movement names the account as origin or destination: by the number its code stands
// for, as the movement listing matches them, or by the exact code when it stands for none.
bool contaTemMovimentos(Database& db, const QString& codigo);

struct ResultadoExclusaoConta {
    enum class Codigo {
        Excluida,
        SemPermissao,
        TemMovimentos,
        NaoEncontrada,
        Alterada, // the row no longer holds the account as read: nothing deleted
        SemAuditoria
    };
    Codigo codigo = Codigo::Excluida;
    QString conta; // the code of the account
    bool ok() const { return codigo == Codigo::Excluida; }
};

// Deletes the account `lida` as the window read it, with its audit record, in one transaction,
// only while its row still holds the code, name and link read (a SQLite file gives a deleted
// account's key to the next one saved); an account that movements name is kept. DbError on a
// database failure.
ResultadoExclusaoConta excluirConta(App& app, const Conta& lida);

// The expense-account code lcontas links to an account, and the account as it was read.
struct LigacaoConta {
    Conta lida;
    QString contabilidade;
};

enum class GravacaoLigacoes {
    Gravadas,
    NaoGravadas, // nothing may be or was written (a read-only operator, the audit not written)
    Alteradas    // another machine changed a link this save changes: nothing written
};
// Stores the links the operator changed (typed other than read) in one transaction, one audit
// record per link that changed; the accounts no longer there (also a key that now holds another
// code or name) are passed over. DbError on a database failure.
GravacaoLigacoes gravarLigacoesContas(App& app, const std::vector<LigacaoConta>& ligacoes);

} // namespace kv
