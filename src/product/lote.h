#pragma once

#include "platform/money.h"
#include "product/ficha_produto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class App;
class Database;

// The data side of the batch tab "Lote" of the product record: the search that fills its
// working grids and the batch save. Free of widgets.

// The criteria row of the tab and its options.
struct CriteriosLote {
    QString codigo;     // the start of COD_PRODUTO
    QString descricao;  // in the description column chosen below
    QString fornecedor; // FORNECEDOR
    QString grupo;      // GRUPO
    QString ativar;     // PROMOCAOATIVA equal to this number
    QStringList sazonalidades;
    bool abreviada = false;   // DESCRICAOABREVIADA instead of DESCRICAO
    bool pelo_inicio = false; // description, supplier and group from their start
    bool data_compra = false; // "Ver data da última compra"
};

// A product as the result grid shows it; the description is that of the chosen column.
struct LinhaLote {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    QString fornecedor;
    QString grupo;
    QString situacao_tributaria;
    Money custo;
    Money venda;
    Money promocao;
    qint64 ativa = 0; // PROMOCAOATIVA
    double quantidade = 0;
    QDate comprado_em; // the latest purchase, when asked for
    QString ncm;
    Money aliq_nac;
    Money aliq_imp;
    QString pis;
    QString cofins;
    QString ipi;
    QString cfop;
    QString genero;

    friend bool operator==(const LinhaLote&, const LinhaLote&) = default;
};

struct PesquisaLote {
    QString mensagem; // the refusal to show; empty when the search ran
    std::vector<LinhaLote> linhas;
};

inline constexpr char kSemCriterioLote[] =
    "ATENÇÃO, PRECISA PREENCHER AO MENOS UM CAMPO DA PRIMEIRA GRADE OU UMA SAZONALIDADE.";
inline constexpr char kAtivarNaoNumerico[] = "O campo \"Ativar\" precisa ser um número.";

// The products that meet every criterion given (case-insensitive, wildcards matched literally)
// and, with seasons, belong to at least one of them, in order of the description column. Null
// promotion fields of those products are stored as 0 first. Throws DbError.
PesquisaLote pesquisarLote(Database& db, const CriteriosLote& c);

// The statement and values of the search, for the plan tests; none without criteria. The seasons
// are looked for in the season texts `db` holds, read by its season list. Throws DbError.
QString consultaLote(Database& db, const CriteriosLote& c, QVariantList& params);

// One row of the result as the save sees it: what was loaded and what the grid holds now.
struct LinhaGravacaoLote {
    LinhaLote carregada;
    LinhaLote atual;
    bool desativar = false;
    bool excluir = false;
};

// The season the repeat row applies to every stored product.
inline constexpr char kApagarSazonalidade[] = " (APAGAR) ";

struct GravacaoLote {
    // The rows the pass covers: every row, or those with a mark in "Et".
    std::vector<LinhaGravacaoLote> linhas;
    bool marcadas = false;  // a pass over marked rows: NCM and taxes stay as stored
    bool abreviada = false; // the description column is DESCRICAOABREVIADA
    QString sazonalidade;   // empty, kApagarSazonalidade or a season name
};

struct ResultadoLote : ResultadoFicha {
    ResultadoLote() = default;
    ResultadoLote(ResultadoFicha r) : ResultadoFicha(std::move(r)) {}
    // For each row of the pass: the product as stored, for the loaded copy; rows deactivated
    // or deleted are gone.
    std::vector<LinhaLote> gravadas;
    std::vector<bool> removidas;
};

// The batch save, in one transaction: each row's description (cut to the column's size), group,
// tax situation, prices, promotion and, in a pass over all rows, NCM and taxes; the repeat row's
// season; deactivation or deletion. Every stored product is marked for labels and the
// checkouts; history rows and audit records only for values that changed. A row whose product
// another machine changed since the grid read it is left out, its product as stored now in
// `gravadas`; one whose product another machine deleted is left out and `removidas`. The result,
// still a success, then carries mensagemOutraMaquinaProdutos() naming those products. On any
// failure nothing is written and the message names the product. `gravadas` show the supplier
// as stored, the pass never storing it.
ResultadoLote gravarLote(App& app, const GravacaoLote& g);

// The products `codigos` as stored now, in that order, the description from the column the tab
// shows; a code no longer stored is left out. Throws DbError.
std::vector<LinhaLote> produtosGuardadosLote(Database& db, const QStringList& codigos,
                                             bool abreviada);

// The latest purchase (MEDIACUSTO) and the latest day with sales (DESEMPENHO) of each product,
// for the printout of the whole result. Throws DbError.
struct DatasLote {
    QDate compra;
    QDate venda;
};
std::vector<DatasLote> ultimasDatas(Database& db, const QStringList& codigos);

// A price or rate as the grids show it: two decimals, up to four when it has them.
QString textoValorLote(Money valor);

// The cells of a result row from "Código" on ("Código" to "CST/CSOSN", 21 texts, then the
// product's code as stored, for the window's hidden column: "Código" glues the check digit on, so
// a code shorter than 12 digits cannot be read back from it), the quantity as the window writes
// it; "Desativar" and "Excluir" empty.
QStringList textosLinhaLote(const LinhaLote& l, const QString& quantidade);

} // namespace kv
