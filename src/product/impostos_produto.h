#pragma once

#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The working lists of "Diversos" over the whole catalogue: the products the checkouts sell
// only with a supervisor's release (PRODUTOS.UNIT1 = 1) and the products that lack a tax value.
// Free of widgets. Neither writer touches the change flags, the labels or the audit file.

// --- "Produtos com Supervisor" ------------------------------------------------------------------

struct ProdutoSupervisor {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;

    // "Código" as the grid shows it: the code followed by its check digit.
    QString celula() const { return codigo + digito; }
};

// The products with UNIT1 = 1, in description order. Throws DbError.
std::vector<ProdutoSupervisor> listarSupervisor(Database& db);

// The "Supervisor" mark of the row of the product `codigo`.
struct MarcaSupervisor {
    QString codigo; // the product's code as listed, not the "Código" cell
    bool supervisor = false;
    QString descricao{}; // names the product when it is left out
};

// "Gravar": the marks cleared since the listing (which lists marked products only) into UNIT1 = 0
// in one transaction, each only over the mark read; a marked row is not written. A product whose
// mark another machine cleared, or that it removed, is left out and the result, still a success,
// names it after mensagemOutraMaquinaProdutos() and asks the window to list again. Refused for
// operators who may not save products; on any failure nothing is written and the message says
// why.
ResultadoFicha gravarSupervisor(App& app, const std::vector<MarcaSupervisor>& marcas);

// --- "Sem NCM/PIS/COFINS/IPI/CFOP" --------------------------------------------------------------

// The entries of Combo7, in the order ImpostoFaltando numbers them.
enum class ImpostoFaltando { Ncm, Pis, Cofins, Ipi, Cfop, Genero };
const QStringList& entradasImpostoFaltando();

// Opening the page: PIS, COFINS, IPI and GENERO without a value (null or blank) become "0", CFOP
// and NCM without one (null) the empty text, in one transaction. Returns the rows changed; when
// nothing is missing, or the operator may not save products, nothing is written and no write
// lock is taken (the listing reads a missing value as 0 either way). Throws DbError.
int completarImpostos(App& app);

// A product's row of GRID_NCM, the texts as stored (trimmed).
struct LinhaImposto {
    QString codigo;
    QString digito;
    QString descricao;
    QString grupo;
    QString ncm;
    QString pis;
    QString cofins;
    QString ipi;
    QString cfop;
    QString genero; // CST or CSOSN

    QString celula() const { return codigo + digito; }
    // The row's cells in GRID_NCM: the number columns show the value of their text.
    QStringList celulas() const;
};

// "Listar": the products whose chosen value is missing, that is whose numeric value
// (valorNumerico) is 0: an empty text, zero or a text that is no number. In table order.
// Throws DbError.
std::vector<LinhaImposto> listarSemImposto(Database& db, ImpostoFaltando campo);

// "Listar os NCM que NÃO existem na tabela nova": the products with an NCM (a text above "0")
// that TESTAR_NCM does not hold, in table order. Throws DbError.
QString consultaNcmForaDaTabela();
std::vector<LinhaImposto> listarNcmForaDaTabela(Database& db);

// The stored rows of the products `codigos` (as stored, not the "Código" cells), in that order; a
// code no product has is left out. Throws DbError.
std::vector<LinhaImposto> linhasImposto(Database& db, const QStringList& codigos);

// The columns 2 to 9 of a GRID_NCM row as typed, for the product `codigo`.
struct ImpostoDigitado {
    QString codigo; // the product's code as listed, not the "Código" cell
    QString descricao;
    QString grupo;
    QString ncm;
    QString pis;
    QString cofins;
    QString ipi;
    QString cfop;
    QString genero;
    // The row as the listing read it; none writes every column over whatever is stored.
    std::optional<LinhaImposto> lido{};
};

// Why a typed row cannot be stored, naming its row (1-based in the grid) and column; empty when
// it can. The description is filled and takes at most kTamanhoDescricao characters; NCM, CFOP
// and CST/CSOSN take digits only, PIS, COFINS and IPI a number not below 0 ("." or "," as decimal
// mark); an empty cell stands for 0, an empty NCM for none. With the row read, only the cells
// that differ from what the listing showed are checked: a value stored earlier is no typing.
QString recusaImposto(const ImpostoDigitado& d, int linha);

// "Gravar": description, group and the six tax values of every row, in one transaction; the NCM
// is stored as typed (leading zeros kept), the rates with "." and an empty number cell as "0",
// a typed group as registered (refused, naming the row, when no group has that name). With the
// row read, only the changed cells are written, and only over the values read; a row with no
// change is not written. A product another machine changed those columns of, or removed,
// since the listing is left out and the result, still a success, names it after
// mensagemOutraMaquinaProdutos() and asks the window to list again. Refused (nothing written) for
// operators who may not save products and when recusaImposto refuses any row; on a failure nothing
// is written and the message says why.
ResultadoFicha gravarImpostos(App& app, const std::vector<ImpostoDigitado>& linhas);

} // namespace kv
