#pragma once

#include "platform/money.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class Database;
class GridModel;

// The simplified register's look-up: what the operator typed and chose above its grid.
enum class OpcaoPesquisa {
    Inicio,        // "Por Inicio da  Descrição"
    QualquerParte, // "Qualquer parte da Descrição"
    Codigo,        // "Por Código"
};

struct FiltroPesquisa {
    OpcaoPesquisa opcao = OpcaoPesquisa::Inicio;
    QString texto;
    bool primeiros200 = false; // "Listar os 200 primeiros produtos"
    QString fornecedor;        // trade name; empty: any supplier
    QString grupo;             // empty: any group
};

// One product found, in the grid's column order.
struct LinhaPesquisa {
    QString codigo;
    QString descricao;
    QString grupo;
    Money custo;
    Money venda;
    Money promocao;
    Money clienteMais;
    double estoque = 0;
    bool promocaoAtiva = false;
};

// The statement of a search with its values. The typed text is matched literally and without
// regard to case; a code search takes the text's first 12 characters as a 12-digit code and
// ignores the limit and the filters. Rows come ordered by description.
struct ConsultaPesquisa {
    QString sql;
    QVariantList valores;
};
ConsultaPesquisa consultaPesquisa(const FiltroPesquisa& filtro);

// The code a "Por Código" search looks for: the text's first 12 characters, zero-filled to 12
// when they are a number.
QString codigoPesquisado(const QString& texto);

// Streams the products found to `linha`. Throws DbError.
void pesquisarProdutos(Database& db, const FiltroPesquisa& filtro,
                       const std::function<void(const LinhaPesquisa&)>& linha);
std::vector<LinhaPesquisa> pesquisarProdutos(Database& db, const FiltroPesquisa& filtro);

// The grid's nine cells of a row (the ninth, the label mark, clear).
QStringList celulasPesquisa(const LinhaPesquisa& l);

// Colours of the look-up grid: a running promotion's price cell and a negative stock cell.
QColor corPromocaoPesquisa();
QColor corEstoqueNegativo();
inline constexpr int kColunaPromocao = 6;
inline constexpr int kColunaEstoque = 8;
inline constexpr int kColunaEtiqueta = 9;

// Empties `grade` and fills it with the products found, coloured; returns the row count. The
// rows are read whole before the grid grows once. Throws DbError (the grid is then empty).
int preencherPesquisa(GridModel& grade, Database& db, const FiltroPesquisa& filtro);

// --- Free codes ---------------------------------------------------------------------------
//
// Internal codes are whole numbers stored as 12 digits. The walk visits the numbers from 1 up
// that no product holds (in its 12-digit form or without its leading zeros); each one it visits
// counts as examined, and one of a deactivated product is examined but never offered. It ends
// once more than `limite` numbers were examined, or once it offered a number above every
// product's code, so a catalogue numbered 1 to N offers N + 1 last.

// No product at all.
bool catalogoVazio(Database& db);

// The 12-digit form of an internal code.
QString codigoInterno(qint64 numero);

// The free numbers, in ascending order; none when the catalogue is empty. Throws DbError.
std::vector<qint64> codigosLivres(Database& db, int limite);

// The first free code in its 12-digit form ("000000000001" for an empty catalogue unless that
// code was deactivated); nothing when the walk ended without one. Throws DbError.
std::optional<QString> primeiroCodigoLivre(Database& db, int limite);

} // namespace kv
