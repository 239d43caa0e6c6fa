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

namespace cheques {

// ---- The customers' cheques (FORMAS_DE_PAGAMENTO) ----

// The situation list of the cheques: an item of seven blanks (no situation), then the eight
// situations in their order.
const QStringList& situacoes();

// The purge settings, "\APAGACH.DAD" at the root of the current drive: the days, and whether the
// purge runs by itself.
struct ConfiguracaoPurga {
    QString dias;
    bool automatica = false;
};
QString arquivoPurga(const App& app);
// The settings; a missing file is first created with "400" and "1". No value when the file can
// be neither read nor created (*erro says why).
std::optional<ConfiguracaoPurga> lerConfiguracaoPurga(const App& app, QString* erro = nullptr);
bool gravarConfiguracaoPurga(const App& app, const ConfiguracaoPurga& c, QString* erro = nullptr);

// The days typed for the purge as a whole number of at least 1; anything else purges nothing.
std::optional<int> diasDaPurga(const QString& texto);
// The cheques still "AGUARDANDO" due `dias` or more days before today, which the purge would
// delete, for the operator to confirm. Empty for days diasDaPurga refuses. Throws DbError.
struct PurgaCheques {
    QString corte; // the last due day purged, ISO
    std::vector<qint64> ids;
    Money total;
};
PurgaCheques chequesAPurgar(App& app, const QString& dias);
// Deletes the confirmed cheques that are still waiting and due by the cut, each with its audit
// record, in one transaction. Nothing for a read-only operator. Returns the rows deleted (0 as
// well when the audit could not be written); throws DbError.
int APAGARCHEQUES(App& app, const PurgaCheques& confirmada);

// A cheque value as typed in a "Valor" cell: valorLancamento (lancamento.h); blank reads 0.
NumeroDigitado lerValorCheque(const QString& texto);

// The search criteria, as typed in the criteria grid; a blank one does not count.
struct Criterios {
    QString vencimento; // dd/mm/yyyy
    QString valor;
    QString banco;
    QString conta;
    QString agencia;
    QString numero;
    QString situacao;
    QString operador; // contained anywhere in OPERADOR, any letter case
};
// The cheques meeting every filled criterion, by ID, as the result grid shows them (seventeen
// cells: dates dd/mm/yyyy, value "0.00", TERCEIROS 1 or 0, the customer's name from ADM, ID
// last). Nothing when no criterion is filled, nor for a value that lerValorCheque refuses.
// Throws DbError.
std::vector<QStringList> pesquisar(Database& db, const Criterios& c);

// The CMC-7 line a cheque reader types: 34 characters holding bank, branch, account and cheque
// number. No value for a text of another length.
struct Cmc7 {
    QString banco;
    QString agencia;
    QString conta;
    QString numero;
};
std::optional<Cmc7> lerCmc7(const QString& texto);

// How a writing action ended. Alterado: another machine changed the cheque after the window read
// it; nothing was written and `erro` holds the message.
enum class Desfecho { Gravado, Nada, SemDireito, Falhou, Alterado };

struct ResultadoSituacao {
    Desfecho desfecho = Desfecho::Nada;
    QString erro; // Falhou: the description for "Ocorreu o erro: "
};
// The situation and observation of a cheque as the search grid read them (a NULL as empty).
struct SituacaoLida {
    QString situacao;
    QString obs;
    // The cheque itself as the grid showed it, so that a key a SQLite file gave out again to
    // another cheque is told apart: dates dd/mm/yyyy, value "0.00", bank, account, branch,
    // number.
    QString entrada{}, vencimento{}, valor{}, banco{}, conta{}, agencia{}, numero{};
};
// The cheque of a row of pesquisar() (its seventeen cells) as read.
SituacaoLida situacaoLida(const QStringList& celulas);
// Stores situation and observation of the cheque `id`, with its audit record, in one
// transaction, when the row still holds what was read (`lida`). Nothing for a read-only
// operator.
ResultadoSituacao gravarSituacao(App& app, qint64 id, const SituacaoLida& lida,
                                 const QString& situacao, const QString& obs);

// One row of the replacement grid, its ten cells as typed.
struct ChequeSubstituto {
    QString valor;
    QString banco;
    QString conta;
    QString agencia;
    QString numero;
    QString correntista;
    QString terceiros;
    QString telefone;
    QString vencimento;
    QString obs;
};

struct ResultadoTroca {
    Desfecho desfecho = Desfecho::Nada;
    int gravados = 0;        // replacement rows stored
    bool faltouData = false; // the rows ended at one with a value and no due date
    bool trocadoApagado = false;
    QString erro;
};
// Stores the replacement cheques (rows until the first without a positive value), each with its
// audit record, and deletes the replaced cheque `id`; all in one transaction, when the replaced
// cheque still holds what was read (`lida`). A row with a value and no due date stores nothing
// (faltouData), as does a read-only operator.
ResultadoTroca trocarCheque(App& app, qint64 id, const SituacaoLida& lida,
                            const std::vector<ChequeSubstituto>& novos);

// ---- The cheque listing (CHEQUES) ----

// The items of the "Situação" cells; the index is the SITUACAO stored.
const QStringList& situacoesListagem();

// A listed cheque's columns a change writes, as they were read.
struct ChequeLido {
    qint64 id = 0;
    Money valor;
    QString bomPara; // as stored
    int situacao = 0;
    // The bank and number shown beside them: a key a SQLite file gave out again names another
    // cheque.
    QString banco{};
    QString numero{};
};
struct ListagemCheques {
    // Banco, NºCheque, D.Emissão, Valor, D.Vencimento, Situação, ID.
    std::vector<QStringList> linhas;
    std::vector<ChequeLido> lidos; // one per row
    std::vector<bool> devolvidos;  // SITUACAO above 0: the row is painted yellow
    Money aguardando;              // the sum of the cheques with SITUACAO 0
};
// The cheques whose BOM_PARA falls between the two days, by BOM_PARA. Throws DbError.
ListagemCheques lerCheques(Database& db, const QDate& de, const QDate& ate);

// A changed row of the listing.
struct AlteracaoCheque {
    ChequeLido lido;
    QString valor;
    QString vencimento; // dd/mm/yyyy
    int situacao = 0;
};
struct ResultadoAlteracao {
    Desfecho desfecho = Desfecho::Nada;
    QString erro;
};
// Writes VALOR, BOM_PARA and SITUACAO of the cheque with its audit record, in one transaction,
// when the row still holds what was read (Alterado otherwise). Nothing for a read-only operator,
// a due date that is not a date or a value that lerValorCheque refuses.
ResultadoAlteracao alterarCheque(App& app, const AlteracaoCheque& a);

} // namespace cheques

} // namespace kv
