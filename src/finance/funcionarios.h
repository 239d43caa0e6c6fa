#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
struct RunState;

// The purchase password as the employees' purchases read it in SENHA: the decimal code of each
// character, no separator ("abc" is "979899"). Only codes of two digits come back whole.
QString codificarSenha(const QString& senha);
// Two digits at a time, each pair the code of one character.
QString decodificarSenha(const QString& codigo);
// Whether every character of `senha` has a code of 32 to 99, the ones SENHA gives back.
bool senhaCodificavel(const QString& senha);

// One row of FUNCIONARIOS as the windows show and write it.
struct Funcionario {
    qint64 numero = 0;
    QString nome;
    QString ctps;
    Money salario;
    QString cargo;
    QDate admissao; // null: none
    QDate demissao; // null: none
    bool ativo = true;
    Money limite;
    QString senha; // as stored, encoded
};

// The number CFUNC proposes: the highest one + 1, where an empty table or a highest 0 counts as
// 1, so the first employee gets 2. The numbers of salary entries left by deleted employees count
// as taken.
qint64 proximoNumeroFuncionario(Database& db);
std::optional<Funcionario> lerFuncionario(Database& db, qint64 numero);

// What the operator typed into the employee windows' fields, before any check.
struct FichaFuncionario {
    QString nome;       // Text1(0)
    QString ctps;       // Text1(1)
    QString salario;    // Text1(2)
    QString cargo;      // Text1(3)
    QString numero;     // Text1(4)
    QString admissao;   // Text1(5)
    QString demissao;   // Text1(6)
    QString senha;      // Text1(7)
    QString redigitada; // Text1(8)
    QString limite;     // Text1(9)
    bool ativo = true;  // Check1
};

// The outcome of a check or a save; `campo` is the Text1 index that takes the cursor (-1: none).
struct ResultadoFuncionario {
    enum class Codigo {
        Gravado,
        SemPermissao,
        SemNome,
        SemNumero,
        NumeroExiste,
        SalarioInvalido,
        LimiteInvalido,
        AdmissaoInvalida,
        DemissaoInvalida,
        SenhaIncorreta,
        SenhaInvalida,
        SenhaExiste,
        NaoEncontrado,
        Alterado // another machine changed the row after the window read it
    };
    Codigo codigo = Codigo::Gravado;
    int campo = -1;
    QString erro; // SalarioInvalido, LimiteInvalido: why the amount typed does not read
    bool ok() const { return codigo == Codigo::Gravado; }
};

// The message box of a refusal: text and title (empty: the program's own).
struct MensagemFuncionario {
    QString texto;
    QString titulo;
};
MensagemFuncionario mensagemFuncionario(const ResultadoFuncionario& r);

// A typed date, normalised as on leaving its field; a null date for an empty text, nothing for
// a text that is no date.
std::optional<QDate> dataFuncionario(const QString& texto);

// The two password fields as leaving the re-typed one and saving check them: the same text,
// characters SENHA gives back, and no other employee (all but `excluido`, when given) with that
// password. Both empty pass.
ResultadoFuncionario conferirSenha(Database& db, const QString& senha, const QString& redigitada,
                                   std::optional<qint64> excluido = std::nullopt);

// CFUNC's "&Gravar": the checks in the order the window reports them, then the new row, in one
// transaction. An empty password stores an empty SENHA.
ResultadoFuncionario gravarNovoFuncionario(Database& db, const RunState& s,
                                           const FichaFuncionario& ficha);
// PFUNC's "&Gravar" on the employee `lido` (the row as the window read it): the same checks, then
// the row rewritten; an empty password keeps the stored one. All in one transaction, refused
// (Alterado) when the row no longer holds what was read in the columns it writes.
ResultadoFuncionario alterarFuncionario(Database& db, const RunState& s, const Funcionario& lido,
                                        const FichaFuncionario& ficha);
// PFUNC's "&Excluir" of the employee `lido` (the row as the window read it): the row deleted and
// "Excluiu funcionário: " + `nome` audited with it, refused (Alterado) when the row no longer
// holds what was read: its number may have gone to a new employee since. The salary entries stay.
ResultadoFuncionario excluirFuncionario(App& app, const Funcionario& lido, const QString& nome);

// PFUNC's list: the name left-aligned in 36 characters and the number right-aligned in 5.
struct EntradaPesquisaFuncionario {
    QString texto;
    qint64 numero = 0;
};
QString textoPesquisaFuncionario(const QString& nome, qint64 numero);
std::vector<EntradaPesquisaFuncionario> pesquisaFuncionarios(Database& db);

// LFUNC's list by the option chosen, in name order, with the salaries' sum. What each employee
// still receives for the reference month `mes`: the balance of the month's entries (its salary
// line less the vouchers, as the voucher window keeps them), or the whole salary when the month
// has none; "A pagar" sums it.
enum class SituacaoFuncionarios { EmAtividade, NaoAtivos, Todos };
struct LinhaSalario {
    qint64 numero = 0;
    QString nome;
    QString cargo;
    Money salario;
    bool ativo = false;
    Money aReceber;
};
struct ListagemSalarios {
    std::vector<LinhaSalario> linhas;
    Money total;
    Money aPagar;
};
ListagemSalarios listagemSalarios(Database& db, SituacaoFuncionarios situacao, const QDate& mes);

} // namespace kv
