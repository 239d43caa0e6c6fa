#pragma once

#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>

namespace kv {

class App;

// Bringing deactivated products back into the catalogue, from the deactivated-products listing
// and from the new-product register's code box.

// A code found in both tables, named after this.
inline constexpr char kReativacaoConflito[] = "Já cadastrado, mantido entre os desativados: ";

struct ResultadoReativacao {
    ResultadoFicha resultado;
    QStringList reativados;   // codes copied back, as stored in PRODUTOS_INATIVOS
    QStringList conflitos;    // codes also in PRODUTOS: their inactive row is kept
    QStringList jaReativados; // codes no longer inactive: reactivated on another machine
};

// Reactivates each code (as stored, or zero-filled to 12) in one transaction: the inactive row is
// copied whole into PRODUTOS, every column by name, with the stock at 0 and the product marked
// changed (METODO 1), and then removed from PRODUTOS_INATIVOS. A code that PRODUTOS already holds
// is left alone and reported; a code no longer inactive is passed over and reported too (a code
// given twice counts once). `entradaNfiscal` adds the
// register's NFISCAL row (quantity 0, cost and price of the product, today). One audit record
// per product, code and " ATIVADO". Refused, with nothing written, where podeGravarFicha refuses;
// any failure rolls everything back and says "Ocorreu o erro: ".
ResultadoReativacao reativarProdutos(App& app, const QStringList& codigos, bool entradaNfiscal);

} // namespace kv
