#pragma once

#include "platform/numero_digitado.h"

#include <QString>
#include <vector>

namespace kv {

class App;

// The edits made in the stock-position listing: one cell written back to its product, the
// arithmetic typed into a quantity cell and the replacement of the current quantities by the
// listed ones. Each stock change is journalled in MOVIMENTACAO (mode 2, set) in the same
// transaction as the change.

inline constexpr char kMotivoTroca[] = "TROCAR QUANTIDADE";
inline constexpr char kOrigemTroca[] = "SITUAÇÃO DO ESTOQUE";

// The field of PRODUTOS each editable column of the listing writes.
enum class CampoPosicao {
    Descricao = 2,  // DESCRICAO
    Custo = 4,      // PRECOCOMPRA
    Venda = 5,      // PRECOVENDA
    Quantidade = 6, // ESTOQUEATUAL
};

// The quantity cell's arithmetic: the number before the first "*", "+" or "-" (in that order
// of search; a leading "-" is the sign) and the number after it give the product, sum or
// difference: "3*4" is 12, "10-3" is 7, "-5" is -5, "1,5*2" is 3; without an operator, the
// number itself (an empty cell is 0). Each number is read as typed numbers are (a stock level
// may be below zero), and so is the result held to their limit; anything else ("2*3+1", "x*3",
// "3*") is refused with `erro`.
NumeroDigitado calcularQuantidade(const QString& texto);

enum class DesfechoEdicaoPosicao {
    Gravado,
    Igual,      // the product already holds the value: nothing written
    NaoAchado,  // no product has the code: nothing written
    SemDireito, // read-only operator: nothing written
    Recusado,   // the typed number was refused: nothing written; `erro` says why
    Alterado,   // another machine changed the field since the listing: nothing written
    Erro,       // nothing written; `erro` says why (empty: the audit file's message was shown)
};
struct ResultadoEdicaoPosicao {
    DesfechoEdicaoPosicao desfecho = DesfechoEdicaoPosicao::Erro;
    QString erro;
    QString valor; // Gravado or Igual: a price ("12.50") or quantity ("4.25") as the cell shows it;
                   // Alterado: the field as the product holds it now, as the listing shows it
};

// Writes the text of one cell into its own field of the product with this 12-digit code, and
// nothing else (a price, "P.Custo R$" or "P.Venda R$", and the quantity are read as typed
// numbers are, the quantity as calcularQuantidade works it out; one refused is Recusado, nothing
// written): a changed sale price makes labels due and adds a TODOSOSPRECOS row, as a changed
// cost does, any other change marks the product changed; a changed quantity is journalled. One
// audit record names the product, the field and both values. `lido` is the cell as the listing
// showed it: a product whose field no longer shows so, checked in the transaction that writes,
// is Alterado.
ResultadoEdicaoPosicao gravarCelulaPosicao(App& app, const QString& codigo, CampoPosicao campo,
                                           const QString& texto, const QString& lido);

// One listed product of a replacement: its code (12 digits) and the quantity of the listing.
struct QuantidadeListada {
    QString codigo;
    double quantidade = 0;
};
struct ResultadoTroca {
    bool ok = false;
    int trocados = 0; // products set and journalled
    int ausentes = 0; // codes no product has, passed over
    QString erro;     // when not ok: nothing was changed
};
// The replacement: each listed product's ESTOQUEATUAL becomes the listed quantity, with its
// journal row "TROCAR QUANTIDADE" / "SITUAÇÃO DO ESTOQUE" (also when the quantity is the same),
// all in one transaction: a failure leaves every stock and the journal as they were. Only a
// level-2 operator may run it.
ResultadoTroca trocarQuantidades(App& app, const std::vector<QuantidadeListada>& linhas);

} // namespace kv
