#pragma once

#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kv {

class App;

// Bringing deactivated products back into the catalogue, from the deactivated-products listing
// and from the new-product register's code box.

// A code found in both tables, named after this.
inline constexpr char kReativacaoConflito[] = "Já cadastrado, mantido entre os desativados: ";

// The columns the deactivated-products listing shows of an inactive row, in its order.
inline constexpr char kColunasListadasInativo[] =
    "COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA, FORNECEDOR, GRUPO, UNIDADE, SITUACAOTRIBUTARIA";
// An inactive row as the listing shows it ("code-digit", description, price, supplier, group,
// unit, tax situation), `valor(i)` giving the i-th of kColunasListadasInativo.
QStringList textosInativo(const std::function<QVariant(int)>& valor);

// One inactive row the operator picked: its code and the texts the listing showed of it.
struct InativoEscolhido {
    QString codigo;
    QStringList mostrado;
};

struct ResultadoReativacao {
    ResultadoFicha resultado;
    QStringList reativados;   // codes copied back, as stored in PRODUTOS_INATIVOS
    QStringList conflitos;    // codes also in PRODUTOS: their inactive row is kept
    QStringList jaReativados; // codes no longer inactive: reactivated on another machine
    QStringList alterados;    // picked rows no longer stored as listed: nothing done to them
    QStringList varios;       // codes given alone that have more than one inactive row
    QList<int> trazidos;      // positions of the rows brought back among those given
};

// Reactivates each code (as stored, or zero-filled to 12) in one transaction: the inactive row is
// copied whole into PRODUTOS, every column by name, with the stock at 0 and the product marked
// changed (METODO 1), and then removed from PRODUTOS_INATIVOS. A code that PRODUTOS already holds
// is left alone and reported; a code no longer inactive is passed over and reported too (a code
// given twice counts once). `entradaNfiscal` adds the
// register's NFISCAL row (quantity 0, cost and price of the product, today). One audit record
// per product, code and " ATIVADO". Refused, with nothing written, where podeGravarFicha refuses;
// any failure rolls everything back and says "Ocorreu o erro: ".
// A code with more than one inactive row is left alone and named in `varios`: which one to bring
// back is the operator's choice, made in the listing.
ResultadoReativacao reativarProdutos(App& app, const QStringList& codigos, bool entradaNfiscal);
// The same for rows picked in the listing: exactly the row showing those texts comes back, the
// code's other inactive rows stay; a row no longer stored as shown is named in `alterados`.
ResultadoReativacao reativarInativos(App& app, const QList<InativoEscolhido>& escolhidos,
                                     bool entradaNfiscal);

} // namespace kv
