#pragma once

#include "platform/money.h"
#include "pricing/cotacao.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The statements of the best-price windows, shared with the plan tests and the benchmark.
// The suppliers that answered the model (one bound value: the model).
inline constexpr char kSqlFornecedoresDoModelo[] =
    "SELECT DISTINCT FORNECEDOR FROM COTACAO WHERE MODELO = ?";
// Every answer of the model, each line's answers from the lowest offer (the model).
inline constexpr char kSqlRespostasDoModelo[] =
    "SELECT CHAVEPRIMARIA, FORNECEDOR, CODIGO, DESCRICAO, ULTIMOPRECO, ULTIMADATA, "
    "PRECOOFERECIDO, DATACOTACAO FROM COTACAO WHERE MODELO = ? "
    "ORDER BY CODIGO, PRECOOFERECIDO, CHAVEPRIMARIA";
// A product of a line (its 12-digit code).
inline constexpr char kSqlProdutoDaLinha[] =
    "SELECT ESTOQUEATUAL, ESTOQUEMINIMO, ULTPRECOCUSTO FROM PRODUTOS WHERE COD_PRODUTO = ?";
// The day of the product's last purchase: the latest day and, that day, the latest time.
inline constexpr char kSqlUltimaCompra[] = "SELECT DATA FROM MEDIACUSTO WHERE COD_PRODUTO = ? "
                                           "ORDER BY DATA DESC, AGORA DESC LIMIT 1";
// The units of the product sold from a day on, that day included (code, ISO day).
inline constexpr char kSqlVendidosDesde[] =
    "SELECT SUM(QUANTIDADE) FROM DESEMPENHO WHERE COD_PRODUTO = ? AND DATA >= ?";

// The model's answers by line code, each code's answers from the lowest offer.
QHash<QString, std::vector<RespostaCotacao>> lerRespostasDoModelo(Database& db,
                                                                  const QString& modelo);

// The best-price grid (`estcot3`).
struct OpcoesMelhorPreco {
    bool semCompras = false; // Check1: no last purchase nor units sold (faster)
};

// A row of the grid: a line of the model against the supplier columns.
struct LinhaMelhorPreco {
    QString codigo;
    // A product of the catalogue. A free line, or a product deleted since, shows only its code.
    bool produto = false;
    double estoqueAtual = 0;
    double estoqueMinimo = 0;
    bool comprasLidas = false; // the last purchase and the units sold were looked up
    QDate ultimaCompra;        // null: the product was never bought
    double vendidos = 0;       // units sold from the day of the last purchase on
    QString descricao;
    bool respondida = false;          // some supplier answered the line
    std::optional<Money> ultimoPreco; // the lowest answer's last price, when its list showed one
    QDate ultimaData;
    // One cell per supplier column: its offer, none when it did not answer the line.
    std::vector<std::optional<Money>> ofertas;
    int melhor = -1; // the supplier column (from 0) of the best offer; -1: no offer above zero
    std::optional<Money> ultimoCusto; // ULTPRECOCUSTO; none when Null
};

// A product whose best offer is above its last cost: its code, the line's description and the
// offer.
struct AcimaDoCusto {
    QString codigo;
    QString descricao;
    Money oferta;
    bool operator==(const AcimaDoCusto&) const = default;
};

struct MelhoresPrecos {
    enum class Situacao {
        Listada,
        SemLinhas,  // "Monte uma cotação primeiro."
        SemCotacao, // no answer stored under any model: "Não há cotação lançada."
    };
    Situacao situacao = Situacao::Listada;
    QStringList fornecedores; // the supplier columns' titles, in column order
    std::vector<LinhaMelhorPreco> linhas;
    // The products whose best offer is above their last cost, for "Alterados".
    QList<AcimaDoCusto> acimaDoCusto;
};

// `melhorpreco` on the model: the suppliers that answered it as columns in alphabetical order
// (letter case ignored), titled with their names cut to 40 characters; each line with its
// product's stock, last purchase and the units sold since, and every supplier's offer; the
// lowest offer above zero marked, a tie going to the leftmost column. `progresso` hears, after
// each line, how many are left. Throws DbError.
MelhoresPrecos melhorPreco(Database& db, const QString& modelo, const OpcoesMelhorPreco& opcoes,
                           const std::function<void(int restantes)>& progresso = {});

// "Alterados": METODO = 3 on each product, all in one transaction, when its last cost is still
// below the offer: a cost another machine raised to the offer or above since the listing (or a
// product it deleted) leaves the product unmarked. Returns the products left out; throws
// DbError with nothing marked.
QList<AcimaDoCusto> marcarAcimaDoCusto(Database& db, const QList<AcimaDoCusto>& produtos);

// The grid's columns 1 to 9 + n of a row; the best offer carries "***".
QStringList celulasMelhorPreco(const LinhaMelhorPreco& linha);

// The best offers grouped by supplier (`estcot4`).
struct OfertaAgrupada {
    RespostaCotacao resposta;
    int empates = 0; // the other rows of the same product with the same offer
};

struct OfertasAgrupadas {
    bool semLinhas = false; // "Monte uma cotação primeiro."
    std::vector<OfertaAgrupada> linhas;
};

// `melhorpreco` of the grouped window: for each product code of the model (once, however often
// the model lists it), the lowest non-zero offer among the model's answers and every answer
// equal to it; rows by supplier name (letter case ignored), then by key. A code nobody offered
// a price for has no row.
OfertasAgrupadas melhoresOfertasPorFornecedor(Database& db, const QString& modelo);

// The grid's eight columns of a row: the code with one " --> " per tied row.
QStringList celulasOfertaAgrupada(const OfertaAgrupada& oferta);

} // namespace kv
