#pragma once

#include "invoices/registros_nota.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Database;
class Dialogs;
class GridModel;

// Held invoice copies (COPIANF): an invoice being typed, put aside with its header and items
// and taken up again later, on this machine or another. A copy is one header row (SEQUENCIA 0)
// and one row per item (SEQUENCIA 1, 2, ...), found by the supplier's CNPJ (its digits) and the
// invoice number. Each column holds one meaning, whichever window held the copy: the three
// entry windows lay their grids out differently, and a copy loads into any of them, each value
// in the column of that window that means the same; what a window has no column for is left
// out, and what a copy lacks leaves its cell empty.
//
// The functions take and give the window's values as texts (header boxes, grid rows in the
// window's column order) and throw DbError; the window shows "Ocorreu o erro: ".
namespace copias_nota {

// The header boxes of the window that holds or loads a copy.
struct CabecalhoCopia {
    QString cnpj;         // any punctuation; the copy keeps the digits
    QString razaoSocial;  // the supplier's name as the window shows it
    QString numero;       // invoice number
    QString serie;        //
    QString emissao;      // "dd/mm/yyyy"; anything else is held as no date
    QString valorLiquido; // money boxes; an empty box stays empty
    QString valorIcms;
    QString valorIpi;
    QString valorTotal;
};

// Which held copy: the supplier's CNPJ (any punctuation) and the invoice number.
struct ChaveCopia {
    QString cnpj;
    QString numero;
};

// A held copy as a window loaded it: its key and the mark of what its rows held then.
struct CopiaLida {
    ChaveCopia chave;
    QString marca;
};

// Rows 1 to `ultima` of a window's item grid, each row's cells from column 1, as salvar takes
// them.
QList<QStringList> linhasDaGrade(const GridModel& grade, int ultima);

// The typed windows' refusal of a hold to an operator who may not change stock: a held copy is
// an invoice on its way to the stock.
inline constexpr char kSemPermissaoGuardarNota[] =
    "Operador sem permissão para guardar notas fiscais.";

// How a hold ended.
enum class Guarda {
    Guardada,         // held; it replaced the copy the window loaded, if any
    SemIdentificacao, // no CNPJ or number (the simplified window: or no series or date)
    SemItens,         // the first row has no code: nothing was written, nothing deleted
    // The copy the window loaded was held again or taken away (posted) on another machine
    // since: nothing was written, nothing deleted.
    OutraMaquina,
    // Another copy, which the window did not load, is held under the hold's key (held on another
    // machine, or one the operator chose not to load): nothing was written, nothing deleted.
    OutraCopia,
};

// The refusal of Guarda::OutraCopia.
inline constexpr char kOutraCopiaGuardada[] =
    "Já há outra nota guardada deste fornecedor com este número. Nada foi guardado.";
// The simplified window's hold of an invoice whose first row has no product.
inline constexpr char kNotaSemItensParaGuardar[] = "A nota não tem itens: nada foi guardado.";

// `salvar`, "Guardar" / "G&uardar": the header and the grid rows `linhas` (each row's cells from
// column 1, in the layout of `janela`), up to the first row without a code, become the copy of
// the invoice, replacing in one transaction the copy `carregada` that the window loaded before
// (under its key, whether or not the hold's key is the same). Nothing is touched unless there is
// a key and a first item, nor when the copy `carregada` no longer holds, inside that
// transaction, what the window loaded, nor when a copy other than `carregada` is held under the
// hold's key: a copy the window did not load is never replaced.
Guarda salvar(Database& db, JanelaEntrada janela, const CabecalhoCopia& cabecalho,
              const QList<QStringList>& linhas,
              const std::optional<CopiaLida>& carregada = std::nullopt);

// Posting a copy taken back: deletes it under the key it was taken back by (its supplier or number
// may have been corrected since), unless another machine held it again or took it away since.
// True when it deleted rows. Throws DbError.
bool excluirCopiaTomada(Database& db, const CopiaLida& tomada);

// A copy found under the number left, or picked in the list (`listada`: its number and
// supplier, which the question names, for it may be another invoice than the one on screen),
// over rows 1 to `ultima` of the item grid `grade`: true when no item is typed there, or when the
// operator answers Yes to loading the copy in their place.
struct CopiaEscolhida {
    QString numero;
    QString fornecedor;
};
bool carregarSobreOsItens(Dialogs& dialogos, const QString& titulo, const GridModel& grade,
                          int ultima, const std::optional<CopiaEscolhida>& listada = std::nullopt);

// Whether two keys name the same held copy (the CNPJ's digits, the number trimmed).
bool mesmaCopia(const ChaveCopia& a, const ChaveCopia& b);

// A held copy made ready for a window: the header boxes ("0.00" money, "dd/mm/yyyy" date) and
// one row of cells per item in that window's layout (cell c at index c - 1), with the
// product's stock and cost before the invoice read afresh from PRODUTOS (the simplified
// window: its description and sale price too). A promotional price is shown only above zero.
struct CopiaCarregada {
    CabecalhoCopia cabecalho;
    QList<QStringList> linhas;
    Money somaValores; // the items' line values ("Valor R$", "V.Total")
    QString marca;     // what its rows held, for the CopiaLida of the window that loads it
};

// `PESQUISARNOTA` (the full typed window and the XML window, on leaving the number box) and
// `MontarNota` (the simplified window, a double click on the list): the copy held under the
// key, laid out for `janela`; nothing when there is none. The copy stays held.
std::optional<CopiaCarregada> PESQUISARNOTA(Database& db, JanelaEntrada janela,
                                            const ChaveCopia& chave);

// The number of columns of each window's item grid.
int colunasGrade(JanelaEntrada janela);

// One held copy in the list grid3.
struct CopiaListada {
    QString cnpj;
    QString fornecedor;
    QString numero;
    QString serie;
    QString emissao; // "dd/mm/yyyy", empty when held without a date
    QString total;   // "0.00", empty when held without one
    QString marca;   // what its rows held when listed, as CopiaLida keeps it
};

// `listar_notas_salvas`: every held copy, one line each, by emission date (copies without a
// date first), then supplier and number.
QList<CopiaListada> listar_notas_salvas(Database& db);

// grid3 of both typed windows: "CNPJ", "Fornecedor", "N.Nota", "Série", "Dt.Emissão", "Total"
// and the tick box "Excluir", one row per copy, unticked.
void preencherListaCopias(GridModel& grid3, const QList<CopiaListada>& copias);
// The rows of grid3 whose "Excluir" box is ticked, each with the mark of the copy `listadas`
// (what filled grid3) read for it.
QList<CopiaLida> copiasMarcadas(const GridModel& grid3, const QList<CopiaListada>& listadas);

// Deletes the copy (header and items) inside the caller's transaction: posting an invoice
// deletes its held copy. Returns the rows deleted.
int excluirCopia(Database& db, const ChaveCopia& chave);

// "Excluir notas marcadas": after the operator confirms (the question defaults to No), the
// marked copies are deleted in one transaction, each only while it still holds what the list
// read; the others (held again or deleted on another machine since) are left and named after
// mensagemOutraMaquina(), and the caller lists the copies again. Returns how many were
// deleted; 0 when none was marked or the operator said No. Throws DbError, nothing deleted.
int excluirNotasMarcadas(Database& db, Dialogs& dialogos, const QList<CopiaLida>& marcadas,
                         const QString& tituloJanela);

} // namespace copias_nota

} // namespace kv
