#pragma once

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Database;
class Paths;

// The yearly summary "dados\20YYS.MDB": a local SQLite file written outside the program (the
// program itself never makes one). Its table INTERVALO holds the period and sector that its six
// views read from the row of the lowest ID; LOGS holds the year's checkout events in the month
// files' layout.

// Makes INTERVALO (ID, DATA1, DATA2 ISO, GRUPO), LOGS, the views GRUPOS, GRUPOS_COM_GRUPO,
// SOMATORIO_POR_VALOR[_COM_GRUPO], SOMATORIO_POR_QUANTIDADE[_COM_GRUPO] and LOGS' indexes, where
// missing (the items' view is made again). The views take the items (operation 62) of the
// period; an item taken back (a negative total or quantity) counts against its product and
// group, and the items of a coupon cancelled whole count nowhere.
void criarResumoAnual(Database& anual);

// The views, for the tests.
inline constexpr const char* kViewsResumoAnual[] = {"GRUPOS",
                                                    "GRUPOS_COM_GRUPO",
                                                    "SOMATORIO_POR_VALOR",
                                                    "SOMATORIO_POR_VALOR_COM_GRUPO",
                                                    "SOMATORIO_POR_QUANTIDADE",
                                                    "SOMATORIO_POR_QUANTIDADE_COM_GRUPO"};

// What the synthetic search asks of the summary.
struct PedidoSintetico {
    QDate de, ate;
    QString grupo;         // trimmed; empty: every sector (the views without "_COM_GRUPO")
    bool grupos = false;   // "Grup&os"
    bool produtos = false; // "Mais vendidos C&urva ABC"
};

struct GrupoSintetico {
    QString grupo; // trimmed; empty for the items of no group
    Money total;
};

struct ProdutoSintetico {
    QString codigo, descricao;
    double quantidade = 0;
    Money total;
};

// In the views' order, best first. A list not asked for, or whose view the file lacks, is empty
// (the groups: nothing).
struct ResultadoSintetico {
    std::optional<QList<GrupoSintetico>> grupos;
    QList<ProdutoSintetico> porValor, porQuantidade;
};

// Writes the period and sector into INTERVALO (a first row added when there is none, else only
// the lowest-ID row changed) and reads the views asked for, in one write transaction, so that a
// search on another machine cannot put its period in between. Throws DbError.
ResultadoSintetico pesquisarResumoAnual(Database& anual, const PedidoSintetico& pedido);

// The same on the summary of the first date's year; nothing when that year has no summary file
// (none is made). Throws DbError when the file cannot be opened or read.
std::optional<ResultadoSintetico> pesquisarResumoAnual(const Paths& paths,
                                                       const PedidoSintetico& pedido);

// GRID4's rows ("Grupo", "Total", "%"): the named groups, then "Sem Código" with the amount of
// the items of no group, then "Total" (the groups plus "Sem Código"); shares "0.00" of the total
// when it is above 0.
QList<QStringList> linhasGruposSinteticos(const QList<GrupoSintetico>& grupos);
// GRID5's and GRID7's columns 1-5 ("Código", "Descrição", "Quant.", "Total R$", "%"): the share
// "0.00" is of the value (GRID5) or of the quantity (GRID7), empty when that sum is 0.
enum class MedidaSintetica { Valor, Quantidade };
QList<QStringList> linhasProdutosSinteticos(const QList<ProdutoSintetico>& produtos,
                                            MedidaSintetica medida);

} // namespace kv
