#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace kv {

class App;
class Database;

// The data of the entries and exits history ("entrasai") and of the one-day rewrite of the
// daily sales table. Listings only read: opening and listing write nothing.

// "(Todos)", the first entry of the product and group lists; "(todos)" of the supplier list.
inline const QString kTodosMovimento = QStringLiteral("(Todos)");
inline const QString kTodosFornecedores = QStringLiteral("(todos)");

// "(Todos)" and one entry per product: the description cut or padded to 40 characters, a
// blank, the 12-digit code and its check digit; ordered by description.
QStringList entradasProdutosMovimento(Database& db);
// "(Todos)" and the group descriptions in order.
QStringList gruposMovimento(Database& db);
// "(todos)" and one entry per supplier: the trade name cut or padded to 25 characters, then the
// CNPJ right-aligned in 19.
QStringList fornecedoresMovimento(Database& db);

// The 12-digit code of a product entry; empty for "(Todos)" or an empty entry.
QString codigoDaEntradaProduto(const QString& entrada);
// The CNPJ of a supplier entry; empty for the first entry "(todos)".
QString cnpjDaEntradaFornecedor(const QString& entrada);
// A group choice as the filters take it: empty for "(Todos)" or any text holding "TODOS".
QString grupoEscolhido(const QString& entrada);

// One grid row: the cells from column 1, and whether it is a yellow subtotal row.
struct LinhaMovimento {
    QStringList celulas;
    bool subtotal = false;
};

// The entries listing's filters; empty texts filter nothing. Both days included.
struct FiltroEntradas {
    QDate de, ate;
    QString cnpj;    // NFISCAL.CGCFORNECEDOR
    QString produto; // 12-digit code
    QString grupo;   // the product's group, any letter case
    QString origem;  // part of RAZAOSOCIAL, any letter case
};

// The columns of the entries grid and of the exits grid.
inline constexpr int kColunasEntradas = 12;
inline constexpr int kColunasSaidas = 8;

// The invoice lines of the period whose product exists, by issue day and number, each followed
// at a change of number by the yellow subtotal of the lines before (average margin, sums of
// both totals), the last subtotal and an empty row. A line with no cost shows no margin and
// stays out of its invoice's average. Nothing when no line matches. Throws DbError.
std::vector<LinhaMovimento> listarEntradas(Database& db, const FiltroEntradas& f);
// The statement listarEntradas runs and its values, for its plan.
std::pair<QString, QVariantList> consultaEntradas(const FiltroEntradas& f);

// The three total rows ("Totais apurados R$", "Total do Lucro R$", "Percentual de Lucro") over
// the rows that are not subtotals. The percentage is empty when the cost sum is 0.
std::vector<QStringList> recalculo(const std::vector<LinhaMovimento>& linhas);

// The exits listing's filters; empty texts filter nothing. Both days included.
struct FiltroSaidas {
    QDate de, ate;
    QString produto; // 12-digit code
    QString grupo;   // SAIDAS.GRUPO, any letter case
    QString motivo;  // part of SAIDAS.ORIGEM, any letter case
    bool estreito() const {
        return !produto.isEmpty() || !grupo.isEmpty() || !motivo.trimmed().isEmpty();
    }
};

// The exits of the period line by line, by day: date, code with check digit, description and
// stock of the product (empty when it no longer exists), quantity, price, reason, group.
// Throws DbError.
std::vector<QStringList> listarSaidas(Database& db, const FiltroSaidas& f);
// The totals row that closes a line-by-line listing: 0 in column 4, the sums of columns 5 and 6.
QStringList totaisSaidas(const std::vector<QStringList>& linhas);
// The exits merged per product, by code: the 12-digit code, the description (the code when the
// product no longer exists), the stock (0 then), the summed quantity and the price of the
// product's first exit of the period. Throws DbError.
std::vector<QStringList> juntarSaidas(Database& db, const FiltroSaidas& f);
// The statements of both exits listings and their values, for their plans.
std::pair<QString, QVariantList> consultaSaidas(const FiltroSaidas& f, bool juntar);

// The outcome of a change asked from the window: refused or failed with the message to show.
struct ResultadoMovimento {
    bool ok = true;
    QString mensagem;
    explicit operator bool() const { return ok; }
};

// The stock rebuild from the entries grid: with `zerar` every product first goes to 0 in
// ESTOQUEATUAL, SALAO and DEPOSITO with a "ZERAR ESTOQUE" journal row each; then every entry
// line's quantity is added to its product (and to DEPOSITO while the stock is split), with a
// "REPOR QUANTIDADE" row; a product gone meanwhile is passed over. A team count's line holds
// the whole stock counted, not an entry: with `zerar` the product's latest one sets its
// ESTOQUEATUAL (a set-mode row) and of its other lines only those of later days are added, the
// earlier ones being in the count; without, the stock holds the count and it adds nothing.
// One transaction, audited; level-2 operators only.
struct LinhaReposicao {
    QString codigo;
    double quantidade = 0;
    QDate dia = {};
    bool contagem = false;
};
// Whether an entry line is a team count's line, by its "Origem/Motivo" as the grid shows it.
bool linhaDeContagem(const QString& origem);
ResultadoMovimento reporEstoque(App& app, bool zerar, const std::vector<LinhaReposicao>& linhas);

// Whether the operator may rewrite a day of DESEMPENHO: the refusal to show, else ok.
ResultadoMovimento podeReescreverDesempenho(const App& app);
// The one-day rewrite of DESEMPENHO from a merged exits list: each product's quantity of the day
// replaces the stored one or makes its row; other rows of the day stay. Refused with the message
// of another machine's change, nothing written, when the day's exits read again in the
// transaction are no longer the list's. One transaction, audited; not for level-0 operators.
ResultadoMovimento reescreverDesempenho(App& app, const QDate& dia,
                                        const std::vector<LinhaReposicao>& quantidades);

} // namespace kv
