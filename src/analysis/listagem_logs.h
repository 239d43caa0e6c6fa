#pragma once

#include "analysis/logs_mes.h"
#include "platform/money.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kv {

class Database;
class GridModel;

// The classic 16-colour palette the window's colours are numbered in (0 black, 1 dark blue,
// 2 dark green, 3 dark cyan, 4 dark red, 5 dark magenta, 6 brown, 7 light grey, 8 dark grey,
// 9 blue, 10 green, 11 cyan, 12 red, 13 magenta, 14 yellow, 15 white).
QColor corPaleta(int n);
// The sales-log window's colour table of the payment modalities, entries 1 to 12; no colour
// beyond them.
QColor corModalidade(int n);

// The columns of the sale lines (`grid1`).
inline const QStringList kTitulosListagem{QStringLiteral("Máq."),
                                          QStringLiteral("DATA"),
                                          QStringLiteral("HORA"),
                                          QStringLiteral("C.PRODUTO"),
                                          QStringLiteral("DESCRIÇÃO DO PRODUTO"),
                                          QStringLiteral("FORNECEDOR"),
                                          QStringLiteral("GRUPO"),
                                          QStringLiteral("P.CUSTO"),
                                          QStringLiteral("PRECO VENDA"),
                                          QStringLiteral("QUANTIDADE"),
                                          QStringLiteral("VALOR"),
                                          QStringLiteral("TOTAL"),
                                          QStringLiteral("% LUC/REC."),
                                          QStringLiteral(" Cupom")};

// The four listings of the sales-log search. They list the same rows and differ in a few
// rules, which `regrasListagem` holds.
enum class MembroListagem {
    Simples,    // `listartudo`: the plain point of sale
    Sazonal,    // `LISTAR_TUDO_COM_SAZONALIDADE`: the plain listing of chosen seasons
    Cupons,     // `LISTARTUDO_TORVALEPDV`: the suite's point of sale, with its coupons
    CuponsNovo, // `LISTARTUDO_TORVALEPDV_NOVO`: the same in the newer journal format
    Matricial,  // `listmat`'s `LISTARTUDO_TORVALEPDV`: the suite's rules without the coupons
};

// Where the listings differ.
struct RegrasListagem {
    const char* horaInicioVazia; // the start hour an empty cell takes
    bool custoZeroMostraPreco;   // an item without cost shows its price as cost
    int escalaMargem;            // the margin figure as a percentage (100) or a fraction (1)
    bool valorDoTotal;           // item value: TOTAL cut to cents; else quantity x price rounded
    bool cupons;                 // coupon numbers, "TOTAL VENDA", "CUPOM CANC.", "SACOLA CLIENTE"
    bool semCodigo50;            // operation 50 rows are not listed
    bool modalidades;            // tender codes are the modality numbers of SETUP_M.CFG
    // The name of operation 56; with the tender names, "CANCELADO" and the suites' "TOTAL
    // VENDA", the words that name and colour a row of any other operation by its description.
    const char* vasilhame;
};
const RegrasListagem& regrasListagem(MembroListagem membro);

// What the search panel asks of a listing beyond its statement.
struct CriteriosListagem {
    FiltroLogs::Setor setor = FiltroLogs::Setor::Todos;
    bool produtos = false; // products chosen
    bool grupos = false;   // "Grup&os" ticked
    bool item38 = false;   // configuration item 38 is "S"
    // The suite's listings leave tenders unnamed and sum what they list, for one group or for
    // products.
    bool filtrado() const { return setor == FiltroLogs::Setor::Grupo || produtos; }
};

// What one walk of the selection gathers: every figure the summaries show comes from here, so
// the rows are read once.
struct ResumoListagem {
    qint64 linhas = 0; // rows listed
    Money vendasItens; // the items' column 11
    Money totalItens;  // the items' TOTAL as the checkout wrote it
    Money custo;       // the items' cost: quantity x cost, negative for a cancelled item; in
                       // the suite's listings, none for a cancelled coupon's items
    Money lucro;       // the items' unit margin x quantity
    Money totalVenda;  // the coupons' "TOTAL VENDA", less the cancelled coupons
    // What the listed items sold (column 11, a returned quantity taking its value off; in the
    // suite's listings a cancelled coupon's items sold nothing): one group's or some products'
    // sales.
    Money filtro;
    // The suite's tenders as `GRID10` columns 1 to 5 ("Cartão", "Ticket", "Cheque", "Outros",
    // "Dinheiro"), and the cancelled items, each once (the newer journal's cancellation row of an
    // item whose cancelled line was listed adds nothing); nothing when no row had one.
    std::array<std::optional<Money>, 5> tenders;
    std::optional<Money> cancelados;
    // The newer journal's modalities, cash the last of them (less what the coupons cancelled
    // whole gave back, as the older cash is); nothing where no row paid.
    QList<std::optional<Money>> modalidades;
    // The items' values by group for `GRID4`; blank groups go to "Sem Código". In the suite's
    // listings a coupon cancelled whole has no items here, as it has no sale in `totalVenda`.
    QHash<QString, Money> grupos;
    Money semCodigo;
};

// The walk of `rs_listagem`: streams the selection into `grade` (14 columns, from row 1) as
// `membro` lists it, with its texts and row colours, and gathers the summaries. `modalidades`
// are the headers of the modality columns (cash included) of the newer journal's grid.
// Throws DbError.
ResumoListagem listarLogs(Database& mes, const ConsultaLogs& consulta, MembroListagem membro,
                          const CriteriosListagem& criterios, GridModel& grade,
                          const QStringList& modalidades = {});

// The coupons cancelled whole of a month file ("CUPOM CANCELADO" bound as its value), each by
// checkout, day and number: the suite's listings take their items and sale totals off, wherever
// the cancellation falls in the search.
QString sqlCuponsAnulados();

// Row 1 of `GRID10` ("Cartão", "Ticket", "Cheque", "Outros", "Dinheiro", "TOTAL", "% Lucro",
// "Itens Canc.", "Lucro", "Custo") as the listing leaves it; the correction pass of the plain
// listing comes after.
QStringList linhaResumo(MembroListagem membro, const ResumoListagem& resumo,
                        const CriteriosListagem& criterios);

// Row 1 of the newer journal's grid of `colunas` columns: the modalities, then "TOTAL" (the
// sales: the coupons' totals, or with a group or products chosen what their items sold),
// "CUSTO", "LUCRO%", "LUCRO R$" and "ITENS.CANC", counted from the last column.
QStringList linhaModalidades(const ResumoListagem& resumo, int colunas,
                             const CriteriosListagem& criterios = {});

// The rows of `GRID4` ("Grupo", "Total", share): the groups, "Sem Código" and "Total".
QList<QStringList> linhasGrupos(MembroListagem membro, const ResumoListagem& resumo);

} // namespace kv
