#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kv {

class Database;

// What "&Listar do cadastro" and "Listar produtos em &falta" list in the building window.
struct FiltroMontagem {
    bool falta = false;             // "Listar produtos em &falta": stock below the minimum
    QString grupo;                  // the group's description; empty for "(todos)"
    bool ignorarMinimoZero = false; // "Ignorar quantidade mínima = ZERO"
};

struct ConsultaMontagem {
    QString sql;
    QVariantList parametros;
};

// The query of the upper list for the filter: description, code, check digit, stock, minimum,
// sale price and cost of each product.
ConsultaMontagem consultaMontagem(const FiltroMontagem& filtro);

// The title over the upper list: "Venda" over the sale price's field, "Custo" over the cost's.
extern const QString kTituloListaMontagem;

// One line of the upper list and the product it stands for.
struct ItemMontagem {
    QString linha;
    QString codigo; // COD_PRODUTO
};

// The upper list's line of a product, in fixed-width fields.
QString linhaMontagem(const QString& descricao, const QString& codigo, const QString& digito,
                      const QString& estoqueAtual, const QString& estoqueMinimo,
                      const QString& venda, const QString& custo);

// The products of the filter, in the list's order: by the line's text, regardless of case.
// Throws DbError.
QList<ItemMontagem> listarMontagem(Database& mercado, const FiltroMontagem& filtro);

// The lower grid's columns, and the date column's text for a product never bought on an
// invoice.
namespace montagem {
enum Coluna { Codigo = 1, Descricao, UltimoPreco, UltimaData, Oferecido };
inline const QString kSemCompra = QStringLiteral("- x -");
} // namespace montagem

// The grid row of a product added to the list (`relacionar`): code and check digit, description,
// cost "0.00" and the date its last invoice was made out ("- x -" when none); empty when no product
// has the code. Throws DbError.
QStringList linhaDoProdutoMontagem(Database& mercado, const QString& codigo);

// The model's saved lines as grid rows (`lercotacao`). Throws DbError.
QList<QStringList> lerListagem(Database& mercado, const QString& modelo);

// `gravarlistagem`: replaces the model's lines with the grid's rows in one transaction. A row
// without a code takes its row number as code (written back into `linhas`, only once stored);
// a row without a description is left out. `lidas` are the model's lines as lerListagem gave
// them to the window: when the stored lines are no longer those (another machine saved the
// list since the read), returns false having written nothing; once stored, `lidas` becomes the
// lines as they now stand. Throws DbError, having changed nothing.
bool gravarListagem(Database& mercado, const QString& modelo, QList<QStringList>& lidas,
                    QList<QStringList>& linhas);

} // namespace kv
