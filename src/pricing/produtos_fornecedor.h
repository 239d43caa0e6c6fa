#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The suppliers' trade names as the supplier list offers them: blanks around each trimmed,
// each name once, none empty, sorted without regard to case.
QStringList fantasiasFornecedores(Database& db);

// One product linked to the supplier, with the columns of its latest link (DFORNEC row by
// DATA): the supplier's cost and the link's date. Empty values stand for NULL columns.
struct ProdutoFornecedor {
    QString codigo; // COD_PRODUTO followed by DIGITO
    QString descricao;
    std::optional<Money> custo;
    std::optional<double> estoque;
    QDate data;
    std::optional<Money> venda;
    std::optional<double> minimo;
};

// The products linked in DFORNEC to every supplier whose trimmed trade name is `fantasia`, one
// row per product in description order. With `soFaltas` only the shortages: the stock at or
// below the minimum quantity, a minimum of 0 included (a product out of stock), or below zero
// whatever the minimum. A product without a minimum (NULL) is no shortage while its stock is not
// negative. `aoContar` hears the number of links before they are
// read, `aCadaLink` each link read. Throws DbError.
std::vector<ProdutoFornecedor>
produtosDoFornecedor(Database& db, const QString& fantasia, bool soFaltas,
                     const std::function<void(qint64 links)>& aoContar = {},
                     const std::function<void()>& aCadaLink = {});

// The markup on cost, (sale - cost) / cost x 100, as "0.00"; "0.00" when either is 0.
QString markupSobreCusto(const std::optional<Money>& venda, const std::optional<Money>& custo);

// The ten grid cells of a product: code, description, cost, stock, date, sale price, markup,
// minimum and two empty ones.
QStringList celulasProdutoFornecedor(const ProdutoFornecedor& p);

} // namespace kv
