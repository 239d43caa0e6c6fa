#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The titles of the finance database: payables and receivables split into instalments, each
// settled by one or more payments. Every writing function is one transaction on the finance
// database (a savepoint when the caller already runs one) that leaves the instalments' and the
// title's STATUS and VENCIMENTO as the stored payments say; it throws DbError and then has
// written nothing.
namespace titulos {

inline constexpr char kAberto[] = "ABERTO";
inline constexpr char kAtrasado[] = "ATRASADO";
inline constexpr char kPago[] = "PAGO";

// Payables (modo_contas_pagar -1) or receivables (0): the family of tables worked on.
enum class Familia { Pagar, Receber };
Familia familiaDoModo(int modo_contas_pagar);

// A title's row. The party is the supplier (FORNECEDOR_ID = CNPJ, FORNECEDOR_DESCRICAO = trade
// name) of a payable or the customer (CLIENTE_ID, CLIENTE_DESCRICAO) of a receivable.
struct Titulo {
    qint64 indice = 0;
    QString titulo;
    qint64 plano_contas = 0;
    QString plano_contas_descricao;
    qint64 sub_contas = 0;
    QString sub_contas_descricao;
    QString parte_id;
    QString parte_descricao;
    QDate data;
    QString descricao;
    qint64 forma_pagamento = 0;
    int parcelamento = 0;
    Money valor_total;
    Money desconto;
    QString obs;
    QString status;
    QDate vencimento;

    Money liquido() const { return valor_total - desconto; }
};

// An instalment with what its payments add up to.
struct Parcela {
    int parcela = 0;
    Money valor;
    QDate vencimento;
    QString status;
    Money pago;           // the sum of its payments
    QDate data_pagamento; // of its latest payment; null when it has none
    bool tem_pagamento = false;
    Money resta() const { return valor - pago; }
};

// The instalments of a new title: (valor - desconto) split by Money::split into whole cents
// summing exactly to it (the odd cents on instalment 1), instalment k due `hoje` + k x `dias`.
// Empty when the count is below 1.
std::vector<Parcela> dividir(Money valor, Money desconto, int quantidade, int dias, QDate hoje);

// What "&Gravar" refuses before anything is stored: the field and its message (title
// "TorvaleQX"), or nothing. A real launch date, a value above 0, a discount from 0 to the
// value and 1 to 999 instalments.
struct Recusa {
    enum class Campo { Data, Valor, Desconto, Parcelas };
    Campo campo;
    QString mensagem;
};
// A number typed in the entry: "Valor " and "Desconto" as amounts, "N. Parcelas" as a count;
// blank reads 0, negatives are refused.
NumeroDigitado lerCampoTitulo(Recusa::Campo campo, const QString& texto);
std::optional<Recusa> validarNovo(const QString& dataTexto, const QString& valorTexto,
                                  const QString& descontoTexto, const QString& parcelasTexto);

// Stores a new title ("ABERTO", VENCIMENTO = instalment 1's due date) with its instalments
// ("ABERTO"), which carry the key the engine gave that very row. Returns the key.
qint64 gravarNovo(Database& db, Familia f, const Titulo& t, const std::vector<Parcela>& parcelas);

// Saves an edit: plan, sub-account, party, DESCRICAO, FORMA_PAGAMENTO and OBS of the title
// `t.indice`; the due dates of its unpaid instalments from `vencimentos` (matched by PARCELA);
// the title's VENCIMENTO becomes that of its first unpaid instalment (of the last when all are
// paid). TITULO, DATA, PARCELAMENTO, VALOR_TOTAL, DESCONTO and STATUS stay. `lido` is the
// title as the window read it: when the row no longer holds those values in the columns the
// edit changes, or an unpaid instalment whose date changes no longer has the date read
// (another machine edited it), or the title is gone, nothing is written.
struct NovoVencimento {
    int parcela = 0;
    QDate vencimento;
    QDate lido; // the due date as it was read
};
enum class Gravacao { Gravada, Excluido, Alterado };
Gravacao gravarEdicao(Database& db, Familia f, const Titulo& lido, const Titulo& t,
                      const std::vector<NovoVencimento>& vencimentos, QDate hoje);

std::optional<Titulo> ler(Database& db, Familia f, qint64 indice);
// The instalments in PARCELA order, each with its payments summed.
std::vector<Parcela> lerParcelas(Database& db, Familia f, qint64 indice);

// Works the title's STATUS and VENCIMENTO out from its instalments and `hoje`, in the caller's
// transaction: VENCIMENTO is the earliest due date of an unpaid instalment (the last instalment's
// when all are paid); STATUS is "PAGO" when none is unpaid, "ATRASADO" when that date has passed,
// else "ABERTO". Every change of a title's instalments or payments calls it. Returns the status
// (empty for a title without instalments, left as it is).
QString acertarTitulo(Database& db, Familia f, qint64 indice, QDate hoje);

// Marks overdue: every "ABERTO" title due before `hoje` becomes "ATRASADO". Returns how many.
int marcarAtrasados(Database& db, Familia f, QDate hoje);

// A payment of instalment `parcela`. Refused (nothing stored) when the amount is not above 0
// or exceeds what remains of that instalment, or the instalment does not exist. An instalment
// whose remaining reaches 0 becomes "PAGO"; the title then becomes "PAGO" when none is left
// open, else its STATUS and VENCIMENTO follow its open instalments and `hoje` (acertarTitulo).
struct ResultadoBaixa {
    enum class Estado { Gravada, ValorInvalido, AcimaDoRestante, SemParcela };
    Estado estado = Estado::Gravada;
    Money restante; // what remained of the instalment before this payment
    bool parcela_quitada = false;
    bool titulo_quitado = false;
};
ResultadoBaixa baixar(Database& db, Familia f, qint64 indice, int parcela, Money valor, QDate data,
                      QDate hoje);

// Reversal of instalment `parcela`'s earliest payment (by its key), or with no instalment of
// every payment of the title. The instalments reversed become "ABERTO"; the title follows its
// instalments and `hoje` (acertarTitulo). `pagoLido` is what the window read as
// paid on the instalment (on the title without one): when the payments no longer add up to it
// (another machine paid or reversed meanwhile), or the title is gone, nothing changes.
enum class Estorno { Estornado, SemPagamento, Alterado, Excluido };
Estorno estornar(Database& db, Familia f, qint64 indice, std::optional<int> parcela, QDate hoje,
                 std::optional<Money> pagoLido = std::nullopt);

// Deletes the title with its payments and instalments. False, nothing deleted, when the title
// is no longer there (another machine deleted it).
bool excluir(Database& db, Familia f, qint64 indice);

// The search page's criteria; a title number, when given, is the only criterion.
struct Filtro {
    QString titulo;
    qint64 plano_contas = 0; // 0: any
    qint64 sub_contas = 0;
    QString parte_id; // empty: any
    qint64 forma_pagamento = 0;
    QDate lancamento_de, lancamento_ate; // both or none
    QDate vencimento_de, vencimento_ate;
    enum class Situacao { Todos, Pago, Atrasado, EmAberto } situacao = Situacao::Todos;
};

// One result row, newest title first.
struct LinhaPesquisa {
    Titulo titulo;
    Money restante;                    // net value - payments
    std::optional<Money> prox_parcela; // value of the first open instalment
    QDate prox_vencimento;             // its due date, else the title's VENCIMENTO
};
// The titles the filter selects, with what remains and their next instalment worked out by
// the one statement.
std::vector<LinhaPesquisa> pesquisar(Database& db, Familia f, const Filtro& filtro);

// The payable of a deleted incoming invoice: the title numbered `numero` (compared by value, as
// invoice numbers are: "000.007.201" is title "7201") of the supplier whose CNPJ has the digits
// of `cnpj`, deleted with its instalments. Nothing is deleted when no title matches, when
// several do, or when the one found has payments; the result says which. With `esquema`, the
// alias under which the finance database is attached to `db` (AnexoBanco), it runs inside the
// caller's transaction on that connection.
struct ExclusaoNota {
    enum class Estado { Excluido, Nenhum, Varios, ComPagamentos };
    Estado estado = Estado::Nenhum;
    QString motivo; // for the caller's message; empty when deleted or none
};
ExclusaoNota excluirTituloDaNota(Database& db, const QString& cnpj, const QString& numero,
                                 const QString& esquema = {});

} // namespace titulos
} // namespace kv
