#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class Database;

// Where a product comes from, for the page "Êste produto" of the record's tab "Diversos": its
// purchases with the suppliers' telephone and contact, the money in its stock, the products
// one supplier sells the store, and the invoice a purchase row stands for. Reads only; free of
// widgets.

// A purchase-cost row (MEDIACUSTO) of the product.
struct CompraDoProduto {
    QDate data;
    QString fornecedor; // the supplier's trade name, or the reason of a stock adjustment
    QString telefone;   // from FORNECEDORES; empty when it holds no such trade name
    QString contato;
    std::optional<double> comprei; // qT_COMPRADA; none when null
    std::optional<Money> preco;    // PRECO; none when null
    // PRECO x qT_COMPRADA; none when either is missing.
    std::optional<Money> total() const;
};

struct HistoricoFornecedores {
    // Newest first: by day, then by time of day.
    std::vector<CompraDoProduto> compras;
    // The quantity bought per row, the rows without quantity counting 0; none without rows.
    std::optional<double> media;
};

// The purchase rows of the product with this code, stored with or without its leading zeros.
// An empty code has none. Throws DbError.
HistoricoFornecedores historicoFornecedores(Database& db, const QString& codigo);
// Its statements: the rows, with the code's two forms as values; the telephone and contact of
// `nomes` trade names at once.
QString consultaComprasDoProduto();
QString consultaContatos(int nomes);

// The money in the product's stock ("Dados atuais"): stock x cost and stock x sale price
// while there is stock, else 0.
struct PosicaoEstoque {
    Money total_custo;
    Money total_venda;
    Money lucro() const { return total_venda - total_custo; }
};
PosicaoEstoque posicaoEstoque(Money custo, Money venda, double estoque);

// A supplier-product link (DFORNEC) with the product as it stands today.
struct ProdutoDoFornecedor {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    QDate data_compra;  // DFORNEC.DATA
    double estoque = 0; // ESTOQUEATUAL
    Money custo_no_dia; // DFORNEC.PRECOCUSTO
    Money custo_hoje;   // PRECOCOMPRA, in cents as shown
    Money venda_hoje;   // PRECOVENDA, in cents as shown
    // "Código": the code followed by its check digit.
    QString celula() const { return codigo + digito; }
    // The markup on today's cost in percent; 0 without cost or sale price.
    double markupHoje() const;
};

// Every link of the supplier with this trade name (any letter case) to a product, in
// description order. Throws DbError.
std::vector<ProdutoDoFornecedor> produtosDoFornecedor(Database& db, const QString& fantasia);
// Its statement; its values are appended.
QString consultaProdutosDoFornecedor(const QString& fantasia, QVariantList& valores);

// The CNPJ of the invoice with this number from this supplier (the name as the invoice rows
// store it, any letter case); none when no row matches. Throws DbError.
std::optional<QString> cnpjDaNota(Database& db, const QString& razaoSocial, const QString& numero);
// Its statement; its values are appended.
QString consultaCnpjDaNota(const QString& numero, const QString& razaoSocial,
                           QVariantList& valores);

} // namespace kv
