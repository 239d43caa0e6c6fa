#pragma once

#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The quantity limits per sale of the record's tab "Qt.Limit.": PRODUTOS.PRECO2, the largest
// quantity one sale may take of a product, 0 meaning no limit. Free of widgets.

// The first entry of the group filter: every product.
inline constexpr char kTodosLimites[] = "(todos)";

struct LimiteProduto {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    double limite = 0;

    // "Código" as the grid shows it: the code followed by its check digit.
    QString celula() const { return codigo + digito; }
};

// The listing's statement and values: every product, or with a group (any letter case) that
// group's, in description order. An empty group lists all.
QString consultaLimites(const QString& grupo, QVariantList& params);
// The products of consultaLimites, codes, digits and descriptions trimmed. Throws DbError.
std::vector<LimiteProduto> listarLimites(Database& db, const QString& grupo);

// The "Limitado a" cell as typed, by the one reader of typed numbers: a quantity, an empty cell
// being no limit (0); a cell that is not a number, or a negative one (which would stop every sale
// of the product), is refused with the message for the operator.
NumeroDigitado lerLimite(const QString& celula);
// The rule lerLimite reads with, for the window that reads a cell itself.
RegraNumero regraLimite();
// The limit as stored: the cell's quantity rounded as quantities are.
double limiteGravado(const NumeroDigitado& limite);

// A "Limitado a" cell for the row of the product `codigo`.
struct LimiteDigitado {
    QString codigo; // the product's code as listed, not the "Código" cell
    QString celula;
    // The limit the listing read; none writes the cell over whatever is stored.
    std::optional<double> lido;
};

// "Gravar alterações": every row's limit (lerLimite) into its product, in one transaction;
// nothing else of the product changes. A refused cell refuses the save, naming its product. Refused
// for operators who may not save products; on any failure nothing is written and the message says
// why. A row with the limit it was read with is not written; a row whose product another machine
// changed the limit of, or removed, since the read is left out, and the result, still a success,
// names those products after mensagemOutraMaquinaProdutos(). A row with no limit read whose
// product is not found refuses the save, naming its code.
ResultadoFicha gravarLimites(App& app, const std::vector<LimiteDigitado>& linhas);

} // namespace kv
