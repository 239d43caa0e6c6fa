#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

namespace kv {

class Database;

// The products query of the sellers' table, every column of PRODUTOS, one group (empty: every
// group) bound as a parameter, in the order of `ordem` ("DESCRICAO" or "cod_produto").
struct ConsultaVendedores {
    QString sql;
    QVariantList parametros;
};
ConsultaVendedores consultaTabelaVendedores(const QString& grupo, const QString& ordem);

// What the operator typed in one cell of the sellers' table: the description or the sale price.
// Only the typed cell is stored, so that a price raised on screen for the printout never reaches
// the product by an edit of its description.
struct EdicaoVendedores {
    QString codigo; // COD_PRODUTO
    std::optional<QString> descricao;
    std::optional<Money> venda;
    // The product's cells as listed: the typed cell is stored only while its column still holds
    // what was listed.
    QString descricaoLida;
    Money vendaLida;
};

enum class GravacaoVendedores {
    Gravada,
    Ausente,  // no product has the code
    Alterada, // another machine changed the typed cell's column since it was listed
};

// Stores the typed cell (a description or a price, at least one) in one transaction: a new sale
// price marks the product released with labels due and adds its TODOSOSPRECOS row dated `agora`; an
// unchanged price or a new description marks it changed without labels. Nothing is written unless
// Gravada. Throws DbError.
GravacaoVendedores gravarEdicaoVendedores(Database& db, const EdicaoVendedores& edicao,
                                          const QDateTime& agora);

} // namespace kv
