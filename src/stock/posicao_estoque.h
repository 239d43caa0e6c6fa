#pragma once

#include "platform/money.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace kv {

class App;
class Database;

// The stock valuation of the stock-position window, its valuation pass and its Excel export:
// one row per product with the value of its quantity at cost and at sale price.

// What the valuation reads of a product (PRODUTOS) or of its copy in a daily snapshot (ESTOQUE).
struct ProdutoPosicao {
    QString codigo;
    QString digito;
    QString descricao;
    QString fornecedor;
    QString grupo;
    QString unidade;
    std::optional<double> estoque; // empty (NULL) quantity
    Money precoCompra;
    Money precoVenda;
    Money precoPromocao;
    double promocaoAtiva = 0;
};
// The fields above by name from a row of PRODUTOS or ESTOQUE.
ProdutoPosicao produtoPosicao(const QSqlQuery& registro);

// The listings differ in how they show the quantity, when they show the promotion price, whether
// they fill the unit column and when the markup is forced to 0.
enum class ListagemPosicao {
    GrupoAtual, // one entry, current stock
    TodosAtual, // "(Todos)", current stock
    GrupoData,  // one entry, past date
    TodosData,  // "(Todos)", past date
    JuntosData, // "(Todos juntos)", past date
    Excel,      // the workbook export
    PasseValor, // the valuation pass that logs INVENTARIO
};

// One row of the listing grid: the texts of columns 1 to 11, whether column 5 shows the
// promotion price (painted yellow), and the values of columns 7 and 8 as shown (two decimals),
// which the totals add.
struct LinhaPosicao {
    QStringList celulas;
    bool promocao = false;
    Money totalCusto;
    Money totalVenda;
};
// `semPromocao`: "Se&m promoção" is ticked (the normal sale price always).
LinhaPosicao linhaPosicao(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao);
// The values of columns 7 and 8 alone, for a sum that needs no row texts.
struct ValoresPosicao {
    Money custo;
    Money venda;
};
ValoresPosicao valoresPosicao(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao);

// (venda ÷ custo − 1) × 100, "0.00"; the caller applies its own rule for a cost of 0.
QString percentualSobreCusto(Money custo, Money venda);
// The markup of a sale value over a cost value, "0.00"; "0.00" under the listing's zero rule
// (cost 0, or 0 and below in the all-group listings and the export).
QString percentualPosicao(Money custo, Money venda, ListagemPosicao listagem);

// The filter boxes of the window, acting on each product read: "Se&m promoção",
// "Sem &zerados" (a quantity of 0 left out, an empty one kept) and "Sem qua&nt. negativa".
struct FiltrosPosicao {
    bool semPromocao = true;
    bool semZerados = true;
    bool semNegativa = true;
};
bool passaFiltros(const ProdutoPosicao& p, const FiltrosPosicao& filtros);

// The listed rows of one group (or of every product together) and the sums of columns 7 and 8.
struct GrupoPosicao {
    QString grupo;
    std::vector<LinhaPosicao> linhas;
    int lidos = 0; // products read, the filtered ones included
    Money custo;
    Money venda;
};

// The closing row of a listing: columns 7 to 10 with the cost and sale values, their difference
// and the markup; the others empty.
QStringList linhaTotaisPosicao(Money custo, Money venda, ListagemPosicao listagem);

// Where a listing reads: the products now (PRODUTOS of the main database) or the snapshot of
// one day (ESTOQUE of the month's file, the rows collected on `dia`).
struct OrigemPosicao {
    std::optional<QDate> dia; // none: the current stock
};

// The statements of the listings, for their plans: one group ordered by description, and every
// product ordered by group and description.
QString consultaGrupoPosicao(const OrigemPosicao& origem);
QString consultaTodosPosicao(const OrigemPosicao& origem);
QVariantList parametrosPosicao(const OrigemPosicao& origem, const QString& grupo = {});

// One group. Throws DbError.
GrupoPosicao listarGrupoPosicao(Database& db, const OrigemPosicao& origem, const QString& grupo,
                                ListagemPosicao listagem, const FiltrosPosicao& filtros);
// Every product in one listing. Throws DbError.
GrupoPosicao listarJuntosPosicao(Database& db, const OrigemPosicao& origem,
                                 ListagemPosicao listagem, const FiltrosPosicao& filtros);

// The products of every group in one pass, ordered by group: each group of `grupos` that has
// products reaches `porGrupo` once, in the order of the engine; products of other groups are
// passed over. Throws DbError.
class LeitorGruposPosicao {
public:
    LeitorGruposPosicao(Database& db, const OrigemPosicao& origem, const QStringList& grupos,
                        ListagemPosicao listagem, const FiltrosPosicao& filtros);
    ~LeitorGruposPosicao();
    LeitorGruposPosicao(const LeitorGruposPosicao&) = delete;
    LeitorGruposPosicao& operator=(const LeitorGruposPosicao&) = delete;
    // The next group; false at the end.
    bool proximo(GrupoPosicao& grupo);

private:
    std::unique_ptr<QSqlQuery> registros_;
    ProdutoPosicao atual_;
    QSet<QString> grupos_;
    ListagemPosicao listagem_;
    FiltrosPosicao filtros_;
    bool pendente_ = false; // the current row belongs to the next group
    bool fim_ = false;
};

// The groups that have products now, in no particular order. Throws DbError.
QSet<QString> gruposComProdutos(Database& mercado);

// The month's snapshot database of a past day (a SQLite file on every engine). False when the
// month has no file: nothing is made, and the listing of that day is empty.
bool abrirFotoEstoque(const App& app, const QDate& dia, Database& foto);

} // namespace kv
