#pragma once

#include "analysis/impressos_logs.h"
#include "common/ver_nota.h"
#include "finance/pagamento_cpagar.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The payables listing's data side: its search with the forecast, its totals, the deletion of a
// payable, the invoice keys a description holds and the printout, free of widgets.

// The grid's columns.
enum ColunaCpagar {
    kColVencimento = 1,
    kColDescricao,
    kColDocumento,
    kColValor,
    kColPagamento,
    kColValorPago,
    kColOk,
    kColChave8,
    kColVazia,
    kColContaSaida,
    kColNomeConta,
    kColChave,
    kColunasCpagar = kColChave
};

// "(Todos)": the account filter that lets every account through.
inline constexpr char kTodasContas[] = "(Todos)";

struct FiltroCpagar {
    QDate de, ate;     // due dates, both included
    QString conta;     // Text1(2): "(Todos)" (or empty) for every account
    QString descricao; // Text1(3): some words of the description, case not counted
};

// One of the seven days after the period and what falls due on it.
struct PrevisaoDia {
    QDate dia;
    Money total;
};

struct PesquisaCpagar {
    // The listed rows as the grid shows them, kColunasCpagar cells each; kitchen-use rows left
    // out.
    std::vector<QStringList> linhas;
    std::vector<CpagarLido> lidas; // the same rows as they were read
    std::array<PrevisaoDia, 7> dias{};
    // After the period: from the day after it to the latest due date, and what falls due then.
    QDate inicioFuturo, fimFuturo; // fimFuturo invalid when there is no payable at all
    Money futuro;
};

// The earliest and latest due dates of CPAGAR, nothing when it is empty.
std::optional<QDate> primeiroVencimento(Database& db);
std::optional<QDate> ultimoVencimento(Database& db);

// `novapesquisa`: the payables due in the period by due date, the day-by-day forecast of the
// seven days after it and the total due after it. The listing matches the account by
// containment in DOCUMENTO, the forecast by equality; kitchen-use rows count in the forecast
// only. An invalid period lists nothing.
PesquisaCpagar novapesquisa(Database& db, const FiltroCpagar& filtro);

// The payable of key `chave` as it stands now; nothing when it is gone.
std::optional<CpagarLido> lerContaPagar(Database& db, qint64 chave);
// Its grid row.
QStringList celulasCpagar(const CpagarLido& l);
std::optional<QStringList> linhaContaPagar(Database& db, qint64 chave);

// The cells CALCULAR reads from a grid row.
struct ValoresLinhaCpagar {
    QString valor;      // column 4
    QString valor_pago; // column 6
    QString ok;         // column 7
};

struct TotaisCpagar {
    Money geral, selecionado, a_pagar;
};

// CALCULAR over the rows; rows `primeira` to `ultima` (1-based, both included) are the
// selection. A row counts its "Valor Pago" when "OK" is filled, else its "Valor ".
TotaisCpagar calcularTotais(const std::vector<ValoresLinhaCpagar>& linhas, int primeira,
                            int ultima);
// An amount as the totals panel shows it: "0.00" right-justified in 17.
QString totalNoPainel(Money valor);

struct ResultadoExclusao {
    bool ok = false;
    QString erro;
    bool inexistente = false; // the payable was gone: `erro` says so as it is
    bool alterada = false;    // its row no longer holds what was read: `erro` says so as it is
};

// Deletes the payable `lido` as the listing read it, with its audit record "Exclusão da Conta a
// Pagar " + `descricao`, in one transaction. Refused for a read-only operator, for a payable no
// longer there and for a row that no longer holds what was read (no audit record either way).
ResultadoExclusao excluirContaPagar(App& app, const CpagarLido& lido, const QString& descricao);

// The supplier and invoice number a payable made from an invoice names in its description
// ("Forn. <name> Ref. NF <number>"); nothing without "Forn. ".
std::optional<NotaParaVer> notaDaDescricao(const QString& descricao);

// What the printout reads from the window.
struct ImpressaoCpagar {
    QString loja;            // configuration item 1
    QString titulo;          // the window's caption
    QString de, ate, contas; // Text1(0), Text1(1), Text1(2)
    QString hoje;            // "dd/mm/yyyy"
    bool bloco = false;      // only a selected block is printed
    LinhasGrade linhas;      // the printed rows, grid columns 1 to 6
    // The totals panel, column 2 of rows 1 to 3 as shown.
    QString total_geral, total_selecionado, total_a_pagar;
    QString fim_futuro;   // the last ten characters of row 4's caption
    QString total_futuro; // row 4's amount
    // Rows 5 to 11: caption and amount.
    QList<QPair<QString, QString>> dias;
};

// The pages of the printout: all rows in one job ending with the totals and the forecast; a
// selected block one job per page, without them. 36 rows a page.
std::vector<TrabalhoTexto> impressaoCpagar(const ImpressaoCpagar& d);

} // namespace kv
