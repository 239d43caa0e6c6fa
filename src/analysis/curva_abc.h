#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kv {

class Database;
class GridModel;

// The ABC split of the best sellers: class A holds the rows that make the first share of the
// sales, then B and C. Rows are grid texts, element 0 being column 1.

inline constexpr char kRateioIncoerente[] = "NÃO POSSO FAZER O RATEIO COM PERCENTUAIS INCOERENTES.";

// The class limits, in percent of the whole.
struct LimitesAbc {
    double a = 70;
    double b = 20;
    double c = 10;
};
// A at or below 0, A above 100 or C below 0.
bool limitesIncoerentes(const LimitesAbc& limites);

enum class MedidaAbc { Nenhuma, Valor, Quantidade };

// One class: its product rows (columns 1 to 10) and the row under them with the sums of
// quantity and value and, by value, the averages of columns 5 to 10. A class without rows has
// no totals row either.
struct ClasseAbc {
    std::vector<QStringList> linhas;
    QStringList totais;
    int contagem() const { return int(linhas.size()); }
    // The grid's rows: the products, an empty row and the totals; nothing when empty.
    std::vector<QStringList> linhasDaGrade() const;
};
// The rows under the products of a class grid: the empty row and the totals.
inline constexpr int kFechamentoClasse = 2;

struct CurvaAbc {
    std::array<ClasseAbc, 3> classes;
    // The sums of quantity and value of the three classes (GRIDTOTAL).
    double quantidade = 0;
    Money valor;
    QString textoQuantidade() const;
    QString textoValor() const { return valor.toString(); }
};

// The split of the best sellers: `origem` are the rows of the ranking by value (columns 1 to 7:
// code, description, quantity, value, share, cost, price) or by quantity (columns 1 to 5).
// The share (column 5) counts with four decimals; a class takes rows while the share taken
// before each is at most its limit, so the row that crosses the limit still belongs to it;
// class C takes every row left, so the classes add up to the whole ranking.
// By value the rows gain the margin on cost ("0.00", empty when cost or price is 0), the unit
// profit and quantity times price; by quantity columns 6 to 10 stay empty. With no measure
// every class is empty.
CurvaAbc dividirCurva(const std::vector<QStringList>& origem, MedidaAbc medida,
                      const LimitesAbc& limites = {});

// The rows of one class made ready for a split of their own: columns 1 to 10, with column 5
// the row's share of the class total in percent ("0.000"), of the value when the classes were
// made by value and of the quantity otherwise. A class total of 0 gives shares of 0.
std::vector<QStringList> linhasSubCurva(const ClasseAbc& classe, MedidaAbc medida);
// The rows of a class grid (products, the empty row and the totals row) read back as a class.
ClasseAbc classeDaGrade(const GridModel& grade, int colunas = 10);
// The split of those rows, columns copied as they are; by value the totals rows carry the
// averages of columns 5 to 10, as in the classes.
CurvaAbc dividirSubCurva(const std::vector<QStringList>& servico, MedidaAbc medida,
                         const LimitesAbc& limites = {});

// Stores the class letter of every code in PRODUTOS (ABC_AGORA, with the day in
// DATA_ABC_AGORA) after clearing every letter, so that the table holds the last storing only.
// A code in two classes keeps the later. One transaction: on failure nothing changes and
// DbError is thrown.
void gravarIndicacaoCurvas(Database& mercado, const std::array<QStringList, 3>& codigos,
                           const QDate& hoje);

} // namespace kv
