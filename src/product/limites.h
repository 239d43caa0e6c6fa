#pragma once

#include "product/ficha_produto.h"

#include <QString>
#include <QVariantList>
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

// The limit a "Limitado a" cell stands for: a number ("," read as "."), rounded as quantities
// are; an empty cell, one that is not wholly a number and a negative number give 0.
double lerLimite(const QString& celula);

// A "Limitado a" cell for the row of `codigo` (its first 12 characters are the product's code).
struct LimiteDigitado {
    QString codigo;
    QString celula;
};

// "Gravar alterações": every row's limit (lerLimite) into its product, in one transaction;
// nothing else of the product changes. Refused for operators who may not save products; on
// any failure nothing is written and the message says why.
ResultadoFicha gravarLimites(App& app, const std::vector<LimiteDigitado>& linhas);

} // namespace kv
