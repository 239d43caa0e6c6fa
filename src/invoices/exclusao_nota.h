#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// What the invoice viewer "LSNFENTR" reads of a posted incoming invoice, and its deletion with
// everything posting left for it.

// A posted invoice as the viewer's keys name it.
struct ChaveNotaEntrada {
    QString cnpj;   // as NFISCAL.CGCFORNECEDOR holds it
    QString numero; // NFISCAL.NNOTA
    QString serie;  // empty: every series of the number
};

// The invoice as the viewer shows it, each value already in its display text (empty where the
// column is null).
struct NotaVista {
    QString emissao; // "dd/mm/yyyy"
    QString valor_liquido;
    QString valor_icms;
    QString valor_ipi;
    QString valor_total;
    QString operador; // nomedooperador
    // The last observation that is not blank.
    QString observacao;
    // The item grid's 13 columns, "Código/Dígito" to "P. V.Atual", one entry per NFISCAL row.
    std::vector<QStringList> itens;
};

// The NFISCAL rows of the supplier CNPJ and number (and series, when given), compared as
// texts; the header from the first row. Nothing when no row matches.
std::optional<NotaVista> procurarNotaEntrada(Database& db, const ChaveNotaEntrada& chave);

// The payables grid of the invoice: one line "VENCIMENTO EM dd/mm/yyyy " per open old payable
// (CPAGAR) whose description holds the trade name and the number and whose value is the total;
// without one, a line "dd/mm/yyyy " + description + " " per cash-flow entry (FLUXO) that meets
// the same test. Payables name the supplier by the first 20 characters of its trade name, so
// only those are looked for.
QStringList contasDaNota(Database& db, const QString& nome, const QString& numero, Money total);

// The refusal shown to an operator who may not change stock.
inline constexpr char kSemPermissaoExcluirNota[] =
    "Operador sem permissão para excluir notas fiscais.";
// Shown when the invoice was deleted meanwhile (from another machine).
inline constexpr char kNotaNaoEncontrada[] = "Esta nota fiscal não está mais lançada.";
// The journal's origin of the stock a deletion takes back.
inline constexpr char kOrigemExclusaoNota[] = "Exclusão de nota de entrada";

struct ResultadoExclusaoNota {
    enum class Estado {
        Excluida,
        SemPermissao,   // the operator may not change stock
        NaoEncontrada,  // no NFISCAL row of the keys any more
        TituloRecusado, // the finance title could not go (several, or with payments)
        Falhou          // rolled back
    };
    Estado estado = Estado::Falhou;
    int linhas = 0;    // NFISCAL rows deleted
    QString auditoria; // the audit text written
};

// Deletes the invoice in one transaction on the main database with the movement journal, the
// finance database and the DF-e database attached: its NFISCAL rows; the stock of every line
// taken back from the products (DEPOSITO too unless item 28 is "N"), journalled; the last
// invoice and series of the products and inactive products that name this line's invoice
// cleared; its payable title in the finance database; the access keys of its series from
// XML_ENTRADA (found through the DF-e bin); after the commit, the audit record "Excluiu a nota
// fiscal nº ...". It tells the operator itself why nothing was deleted: no right to change
// stock, the finance title's reason, or "Ocorreu o erro: " with the failure.
ResultadoExclusaoNota excluirNotaEntrada(App& app, const ChaveNotaEntrada& chave);

} // namespace kv
