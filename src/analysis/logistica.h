#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

namespace kv {

class Database;
class Paths;

// The data of the logistics window ("LOGIST"): one product's entries from the invoice lines and
// its exits through the checkouts over a period, and the replenishment figures drawn from their
// totals. Everything here only reads.

// "(Todos)", the first entry of the product list.
inline const QString kTodosLogistica = QStringLiteral("(Todos)");

// A product entry: the trimmed description cut or padded to 31 characters, a blank, then the
// trimmed code followed by the trimmed check digit, right-aligned in 13 characters.
QString entradaProdutoLogistica(const QString& codigo, const QString& digito,
                                const QString& descricao);
// How many entries produtosLogistica makes besides "(Todos)", for the progress bar.
qint64 contarProdutosLogistica(Database& db);
// "(Todos)" and one entry per product, sorted as the list shows them, letter case aside;
// `aCadaProduto` runs once per product read. Throws DbError.
QStringList produtosLogistica(Database& db, const std::function<void()>& aCadaProduto = {});
// The 12-digit code of an entry (its characters 33 to 44, zero-filled); empty for "(Todos)" or
// an empty entry.
QString codigoDaEntradaLogistica(const QString& entrada);
// The first entry, from the top, that begins with `texto`, letter case aside; -1 when none does.
int procurarEntradaLogistica(const QStringList& entradas, const QString& texto);

// The search: both days included; an empty product means every product, an empty reason every
// origin.
struct FiltroLogistica {
    QDate de, ate;
    QString produto;     // 12-digit code
    QString motivo;      // text found in the entry's origin (RAZAOSOCIAL), any letter case
    bool juntar = false; // exits merged per product, day, price and checkout
};

inline constexpr int kColunasEntradasLogistica = 9;
inline constexpr int kColunasSaidasLogistica = 6;

// The invoice lines of the period whose product exists, matched by product code, by issue day
// and number: date, origin, number, series, code, description, quantity, unit cost, unit price;
// then an empty row and the row holding in column 7 the sum of the quantities, a team count's
// lines left out (they hold a stock, not an entry). Nothing when no line matches. Throws DbError.
std::vector<QStringList> entradasLogistica(Database& db, const FiltroLogistica& f);

// The checkouts' events of the period from every month file it touches, each file only for its
// own days, by day and description: date, code (12 digits), description, quantity (summed when
// merged), price, "MAQ." and the checkout in two digits. A month without a file brings nothing;
// a file that cannot be read throws DbError.
std::vector<QStringList> saidasCheckouts(const Paths& paths, const FiltroLogistica& f);
// The statement run on one month file for the days `de` to `ate`, and its values.
std::pair<QString, QVariantList> consultaSaidasCheckouts(const FiltroLogistica& f, const QDate& de,
                                                         const QDate& ate);

// `recalculosaida`: an empty row, then the row holding in column 4 the sum of column 4 of the
// rows above.
void recalculosaida(std::vector<QStringList>& saidas);
// The days with exits of exits rows in day order (date in column 1, quantity in column 4): how
// often the date changes going down from an empty text, less the days whose quantities come to
// 0 (a sale and its cancellation took nothing out).
int diasComSaidas(const std::vector<QStringList>& saidas);

// The figures of the "Logística" tab, as shown. Each one that rests on another takes it as shown
// (rounded), never its unrounded value.
struct FigurasLogistica {
    QString estoque_medio_mensal;     // E / 30, "0.000"
    QString totaldoconsumonoperiodo;  // S, "0.000"
    QString numero_de_dias;           // D
    QString consumo_medio_mensal;     // S / 30, "0.000"
    QString consumo_medio_no_periodo; // S / D, "0.000"; "0.000" without a day of exits
    QString giro_do_produto;          // shown S / (E / 30), "0.00"; 0 without entries
    QString tempo_de_duracao;         // D / shown turnover, "0.00"; empty without turnover
};
// From the entries' total quantity E, the exits' total S and the days with exits D.
FigurasLogistica figurasLogistica(double entradas, double consumo, int dias);

// `CALC_DE_ESTOQUEMINIMO` and `CALC_ESTOQUE_DE_SEGURANCA`: the monthly consumption as shown
// times the days typed into the box captioned `campo` (a whole count; empty counts 0), "0.00".
// Worked out at each key, it tells nothing in a message: days that do not read give the
// reader's message in the place of the figure.
QString estoquePorPrazo(const QString& consumoMensalMostrado, const QString& dias,
                        const QString& campo);

} // namespace kv
