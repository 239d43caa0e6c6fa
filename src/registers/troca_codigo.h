#pragma once

#include "product/ficha_produto.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace kv {

class App;
class Database;

// How a table stores a product's code. Each form has a second spelling without leading zeros
// (rows written before the daily zero fill, supplier item links); a change keeps each row in
// the spelling it had.
enum class FormaCodigo {
    Codigo,    // the 12-digit code
    ComDigito, // the 12-digit code followed by its check digit
};

// A column that stores product codes and follows a code change.
struct ColunaCodigo {
    const char* tabela;
    const char* coluna;
    FormaCodigo forma;
    // The check-digit column stored beside the code, rewritten with it; nullptr when none.
    const char* digito = nullptr;
    // Rows left under the new code by a product deleted long ago are removed first, as a new
    // product's save removes them: they would otherwise join the renamed product's history (and
    // collide with its rows where the table keeps one row per product or day).
    bool limparNovo = false;
    // In the stock journal database rather than the main one.
    bool diario = false;
};

// A column named like a code that a code change leaves alone, and why.
struct ColunaExcluida {
    const char* tabela;
    const char* coluna;
    const char* motivo;
};

// Every column of the store's databases that holds a product code, and those named like one
// that do not follow a change. A new table with a code column belongs in one of the two lists.
std::span<const ColunaCodigo> colunasCodigo();
std::span<const ColunaExcluida> colunasExcluidas();

// The product that keeps a code a new product would take: one in PRODUTOS under either spelling
// of the code, or a deactivated one, which may come back with its code and its history. A new
// product is never created over either.
struct DonoDoCodigo {
    bool desativado = false;
    QString cod_produto; // as stored
    QString descricao;   // trimmed
};
std::optional<DonoDoCodigo> donoDoCodigo(Database& db, const QString& codigo12);

// The refusal of a new product under a deactivated product's code, with its description.
QString mensagemCodigoDesativado(const QString& descricao);

// Removes, inside the caller's transaction, the rows a product deleted long ago left under the
// 12-digit code (in either spelling) in the product's own history tables (limparNovo), so that a
// new product given the code starts without the old one's purchases, prices, links and daily
// sales. A code a product or a deactivated product keeps (donoDoCodigo) has no left-overs: its
// rows are that product's, and the clean-up throws DbError without touching them.
void limparRestosDoCodigo(Database& db, const QString& codigo12);

// "ATENÇÃO, ESTE CÓDIGO JÁ EXISTE."
extern const char kCodigoJaExiste[];
// A code that is not 12 digits: "ATENÇÃO, CÓDIGO INVÁLIDO."
extern const char kCodigoInvalido[];
// A description emptied: every product has one.
extern const char kDescricaoVazia[];

// A typed code cell as the change takes it: 13 characters (a code typed with its check digit)
// keep their first 12; digits are zero-filled to 12. Anything else is returned trimmed.
QString codigoTrocaDigitado(const QString& texto);
// A stored code as the change shows and keeps it while it is not retyped: digits up to 12 are
// zero-filled to 12, anything else (letters, 13 digits) stays as stored.
QString codigoTrocaGuardado(const QString& guardado);
// Exactly 12 digits, not all zeros: the codes a product record takes.
bool codigoTrocaValido(const QString& codigo);
// Whether a product, active or deactivated, holds the code (in either spelling).
bool codigoEmUso(Database& db, const QString& codigo12);

// One product to change: its code as stored now, and what it becomes.
struct Troca {
    QString anterior;       // COD_PRODUTO as stored
    QString codigo;         // 12 digits
    QString digito;         // check digit of `codigo`
    QString descricao;      // DESCRICAO
    QString descricao_lida; // DESCRICAO as the window read it (an empty text for none)
};

// A change that leaves the product's stored code as it is because that code is no product code
// (letters, a length of its own): only the description changes.
bool mantemCodigo(const Troca& t);

// Gives products new codes (and descriptions) in one transaction: the product row, every column
// of colunasCodigo() in its form (the journal attached), the change mark METODO 2 and an audit
// record per product with the old and new code, written just before the commit. A stored code
// that is no product code and is left as it is (mantemCodigo) keeps it and its check digit: the
// product gets its description and the mark. Refused, with nothing written, without the right to
// save products, for a description emptied, for a new code that is not 12 digits, or for
// a new code held by another product (PRODUTOS or PRODUTOS_INATIVOS) or given to two products of
// the batch; a batch that swaps two codes is refused too, as the first new code is still held.
// The codes are checked inside the transaction that changes them; a product that another
// machine changed the code or the description of, or removed, since the window read it refuses
// the batch with mensagemOutraMaquina() (and `recarregar`). A failed statement rolls every
// table back ("Ocorreu o erro: ").
ResultadoFicha trocarCodigos(App& app, const std::vector<Troca>& trocas);

} // namespace kv
