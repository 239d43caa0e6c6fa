#pragma once

#include "analysis/logs_mes.h"
#include "platform/money.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

class Database;
class GridModel;

// The classic 16-colour palette the window's colours are numbered in (0 black, 1 dark blue,
// 2 dark green, 3 dark cyan, 4 dark red, 5 dark magenta, 6 brown, 7 light grey, 8 dark grey,
// 9 blue, 10 green, 11 cyan, 12 red, 13 magenta, 14 yellow, 15 white).
QColor corPaleta(int n);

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
                                          QStringLiteral("Nº Cupom")};

// The most rows a search puts into the listing grid; the sums cover the whole selection.
inline constexpr int kMaxLinhasListagem = 1'000'000;

// What a search's walk sums (`GRID10` row 1).
struct ResumoListagem {
    qint64 linhas = 0;      // rows selected
    qint64 naoListadas = 0; // rows beyond the grid's limit, summed but not listed
    Money cartao, ticket, cheque, outros, dinheiro, vale;
    Money total;      // the items' values (quantity x price; cancelled items negative)
    Money cancelados; // the cancelled items' values, as a positive amount
    Money lucro;      // the items' margin times quantity
    Money custo() const { return total - lucro; }
};

// Row 1 of `GRID10`: "Cartão", "Ticket", "Cheque", "Outros", "Dinheiro", "TOTAL", "% Lucro",
// "Itens Canc.", "Lucro", "Custo".
QStringList textosResumo(const ResumoListagem& resumo);

// `listartudo`'s walk of `rs_listagem`: streams the search's rows from the month file into
// `grade` (14 columns, from row 1; rows beyond `maxLinhas` are summed but not listed), coloured
// by tender, and sums them. Operation 50 rows are skipped; 52 and 53 are listed without a name
// and add to no total. Throws DbError.
ResumoListagem listarLogs(Database& mes, const ConsultaLogs& consulta, GridModel& grade,
                          int maxLinhas = kMaxLinhasListagem);

// The group totals (`GRID4`): the items (operation 62) of the search summed by group, in one
// grouped query, largest first; items without a group are summed apart. Throws DbError.
struct TotaisGrupos {
    struct Grupo {
        QString grupo;
        Money total;
    };
    QList<Grupo> grupos;
    Money semCodigo; // items whose group is blank
    Money total;     // the groups and "Sem Código"
};
TotaisGrupos totaisPorGrupo(Database& mes, const ConsultaLogs& consulta);

} // namespace kv
