#pragma once

#include "labels/relatorios_etiquetas.h"
#include "product/etiquetas_servico.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

namespace kv {

class App;
class Database;

// The general product listing's data: the list, the cells stored back from the grid and the
// label and poster runs over the rows given a label count.

// Grid columns of the listing.
namespace geral {
inline constexpr int kCodigo = 1;     // code, "-", check digit
inline constexpr int kDescricao = 2;  // DESCRICAO
inline constexpr int kFornecedor = 3; // FORNECEDOR
inline constexpr int kGrupo = 4;      // GRUPO
inline constexpr int kUnidade = 5;    // UNIDADE
inline constexpr int kSituacao = 6;   // SITUACAOTRIBUTARIA
inline constexpr int kEtiquetas = 7;  // label count
inline constexpr int kSazonalidade = 8;
inline constexpr int kColunas = 8;
} // namespace geral

struct ConsultaGeralProdutos {
    QString sql;
    QVariantList parametros;
};

// Every product by code, or only those of one group (its description as GRUPOS holds it,
// compared regardless of case), with the columns the grid shows.
ConsultaGeralProdutos consultaGeralProdutos(const std::optional<QString>& grupo);

// Whether a product whose season text is `texto` belongs on a list filtered by the ticked
// seasons: it holds at least one of the names anywhere in it, letter case counting (a name that
// is part of a longer season name matches too). No ticked season: every product.
bool passaSazonalidades(const QString& texto, const QStringList& marcadas);

// The grid row of a product read by consultaGeralProdutos; none when the season filter leaves
// it out. The label count starts at "0".
std::optional<QStringList> linhaGeralProdutos(const QSqlQuery& registro,
                                              const QStringList& marcadas);

// A cell typed in the grid, stored at once.
enum class DesfechoCelula {
    Gravado,
    SemProduto,       // no product has the code: nothing written, no audit
    Alterado,         // another machine changed the column since it was read: nothing written
    ColunaFixa,       // the column is not stored (code, supplier, group, seasons)
    SemDireito,       // the operator may not change products
    ContagemRecusada, // a label count lerContagemListagem refuses: nothing written
    UnidadeRecusada,  // a unit the product record refuses (recusaUnidade): nothing written
    SituacaoRecusada, // a tax situation the record refuses (not 1 to 12): nothing written
};
// Stores only the changed column of the product (the description cut to the column's size, the
// unit and tax situation only as the product record takes them, the label count as a whole
// number, 0 for none), marks it changed (METODO 1; not for a label count, which changes
// nothing the checkouts or the changed-price listing use, and is written only when it differs
// from the stored count) and audits "Alteração do produto " + code + " " + description, in one
// transaction. A stored column is written only while the product still holds `lido`, the cell as
// the list read it (the label count is the operator's own and not compared). Throws DbError with
// nothing written (also when the audit could not be written).
DesfechoCelula gravarCelulaGeralProdutos(App& app, const QString& codigo, int coluna,
                                         const QString& texto, const QString& lido);
// The product's grid row as stored now (its label count "0"); none when no product has the
// code.
std::optional<QStringList> linhaGeralProduto(Database& db, const QString& codigo);

// The label and poster buttons that fill the report work table.
enum class BotaoGeral { Cartaz1, Cartaz2, CodigoBarras, Prateleira1, Prateleira2 };

// The first row (index into `linhas`) whose count is neither empty nor zero nor a whole
// number of at least 1: a negative or fractional count.
std::optional<std::size_t> contagemRecusada(const std::vector<LinhaEtiqueta>& linhas);

// The print of a listing's counted rows (12-digit code, copies), in their order: in one
// transaction each product's ETIQUETAS := its count and as many `creport` rows, made by `linha`,
// under this machine's job; then poster 1 (carregacartaz), poster 2 (carregacartaz2) or the
// template run `execucao` gives. Rows whose product is gone are passed over. A failure is shown
// as "Ocorreu o erro: " and rolled back.
enum class SaidaContagem { Cartaz1, Cartaz2, Modelo };
enum class DesfechoContagem { Impresso, NadaEscrito, Falhou };
DesfechoContagem imprimirContagens(App& app, const std::vector<std::pair<QString, int>>& contadas,
                                   SaidaContagem saida,
                                   const std::function<LinhaCreport(const ProdutoEtiqueta&)>& linha,
                                   const std::function<ExecucaoRelatorio(Database&)>& execucao);

enum class DesfechoEtiquetas {
    Impresso,
    NadaContado,      // no row with a count (or none of their products exists): nothing runs
    ContagemRecusada, // a bad count: nothing written
    Falhou,           // the run or a statement failed: shown as "Ocorreu o erro: ", rolled back
};
// The row walk of a button: every count checked first; then in one transaction each counted
// product's ETIQUETAS, as many `creport` rows as its count under this machine's job, and the
// template or poster run. Rows whose product is gone are passed over.
DesfechoEtiquetas imprimirEtiquetasGeral(App& app, BotaoGeral botao,
                                         const std::vector<LinhaEtiqueta>& linhas);

} // namespace kv
