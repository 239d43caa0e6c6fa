#pragma once

#include "analysis/impressos_logs.h"
#include "finance/contas.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The receivables listing's data side: the open receivables of a period, the receipt of one of
// them into an account, the printout and the workbook name, free of widgets.

// The grid's columns.
enum ColunaReceber {
    kColRecVencimento = 1,
    kColRecDescricao,
    kColRecValor,
    kColRecData,          // typed: the day received
    kColRecValorRecebido, // typed: the amount received
    kColRecConta,         // typed or chosen: the account's code
    kColRecChave,         // hidden: chaveprimaria
    kColunasReceber = kColRecChave
};

struct ListagemReceber {
    // The rows as the grid shows them, kColunasReceber cells each, by due date.
    std::vector<QStringList> linhas;
    Money total;
};

// `ler`: the open receivables (nothing received, an amount above 0, a description) due from
// `de` to `ate`, both included, whose description contains `descricao` (letter case not
// counted; empty lets all through). An invalid period lists nothing.
ListagemReceber listarContasReceber(Database& db, const QDate& de, const QDate& ate,
                                    const QString& descricao);

struct ResultadoRecebimento {
    enum class Codigo {
        Recebida,
        SemPermissao,
        ValorInvalido,  // not above 0
        SemData,        // no valid day received
        ValorAcima,     // more than is owed
        NaoEncontrada,  // gone, or received meanwhile on another machine
        ContaNaoExiste, // the account is gone
        SaldoAcima,     // the account's balance would pass the largest typed amount
        SemAuditoria,   // the audit record was not written; the audit routine told the operator
        Erro            // a database failure, in `erro`
    };
    Codigo codigo = Codigo::Recebida;
    QString erro;
    // A partial receipt: the key of the new open row holding the rest.
    std::optional<qint64> restante;
    bool ok() const { return codigo == Codigo::Recebida; }
    // The message for the operator; empty when there is none to show.
    QString mensagem() const;
};

// Records the receipt of `valor` on `data` for the receivable of key `chave` into `conta`, in
// one transaction: the receivable closed as "Rec:" + its description + " " + the day, the
// account's balance raised, a cash-flow entry and a movement into the account, and the audit
// record. A receipt below the amount owed closes the row for what came in and opens a new row
// with the rest, under the same description, due date and cheque key. Nothing is written when
// any step fails, for a read-only operator, or for more than is owed.
// The receivable as the listing showed it: its description as stored and its amount as shown.
struct ReceberComoLido {
    QString descricao;
    QString valor;
};

// With `lido`, only while the row still holds it: a SQLite file gives the key of a deleted row
// out again, and the key alone could then name another receivable entered since the listing.
ResultadoRecebimento receberConta(App& app, qint64 chave, const QDate& data, Money valor,
                                  const Conta& conta,
                                  const std::optional<ReceberComoLido>& lido = std::nullopt);

// What the printout reads from the window.
struct ImpressaoReceber {
    QString loja;       // configuration item 1
    QString titulo;     // the window's caption
    QString de, ate;    // Text1(0), Text1(1)
    QString hoje;       // "dd/mm/yyyy"
    bool bloco = false; // only a selected block is printed
    LinhasGrade linhas; // the printed rows, grid columns 1 to 5
    QString total;      // Label4
};

// The pages of the printout, one job each, 40 rows a page; the total line closes the last page
// unless only a block is printed.
std::vector<TrabalhoTexto> impressaoReceber(const ImpressaoReceber& d);

// The workbook name of "Enviar para o e&xcel": period, account item, the moment of the export
// and, with a description filter, the filter between parentheses; "/", ":" and "-" as "_".
QString nomeExcelReceber(const QString& de, const QString& ate, const QString& conta,
                         const QString& descricao, const QDateTime& agora);

} // namespace kv
