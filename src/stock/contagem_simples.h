#pragma once

#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
class GridModel;

// The simple count `balanco` and the count by listing `ballista`, free of widgets: the windows
// read their fields and cells into these and show what comes back. Both set the stock in one
// transaction with a set-mode journal row per product whose stock changed ("BALANÇO", the
// window's name as origin) and an audit record written just before the commit.

// The journal's reason for both windows.
inline const QString kMotivoBalanco = QStringLiteral("BALANÇO");

// --- balanco ----------------------------------------------------------------------------------

// The code the field stands for: trimmed, zero-filled on the left to 12 characters, cut to its
// first 12 when longer (a barcode with its check digit); empty for a blank field.
QString codigoBalanco(const QString& texto);

// What the window shows of a product.
struct ProdutoBalanco {
    QString cod_produto;
    QString descricao;
    double estoque = 0; // ESTOQUEATUAL, a missing one as 0
};
// The product with this 12-character code, or none. Throws DbError.
std::optional<ProdutoBalanco> procurarProdutoBalanco(Database& db, const QString& codigo);

// "Quantidade Obtida.........": the current stock (as the window shows it) plus the difference
// typed in "Somar/Subtrair" (negative to take away; empty for none), rounded as quantities are;
// `erro` when the difference is refused.
NumeroDigitado quantidadeObtida(const QString& atual, const QString& diferenca);

// "&Gravar": ESTOQUEATUAL of the product in the code field becomes the obtained quantity,
// journalled when it changed, audited ("Mudou a quantidade do produto " + DESCRICAOABREVIADA);
// SALAO and DEPOSITO stay. Refused, with nothing written, to an operator who may not save
// products, for an obtained quantity that is empty or that the typed-number reader refuses (a
// count is not negative) and for a code no product has ("Produto não cadastrado", its field the
// code). `atual` is the current stock as the window showed it, which the obtained quantity was
// worked out from: a product whose stock another machine changed since is refused with
// mensagemOutraMaquina() (`recarregar`), nothing written.
ResultadoFicha gravarBalanco(App& app, const QString& codigo, const QString& atual,
                             const QString& obtida);

// --- ballista ---------------------------------------------------------------------------------

// The first entry of the group list: every product.
inline constexpr char kTodosGruposContagem[] = "(todos)";

// The group list: "(todos)", then every group description in the table's order.
QStringList gruposBalanco(Database& db);

// A row of the list.
struct LinhaBalanco {
    QString cod_produto;
    QString descricao;
    double estoque = 0;
};
// The query of the list: code, description and stock of the products of the group (its name in
// any letter case through the group index), or of the whole catalogue for "(todos)", in
// description order.
QString consultaBalanco(const QString& grupo, QVariantList& params);
// The rows of that query. Throws DbError.
std::vector<LinhaBalanco> listarBalanco(Database& db, const QString& grupo);

// The value of a count cell ("Contagem"): numbers joined by "+", each read as typed numbers are
// and not negative, their sum rounded as quantities are; `erro` for the first part refused, or a
// sum beyond the quantities' limit.
NumeroDigitado somaContagem(const QString& celula);

// The incremental search of the list's code (1) or description (2) column: the first row whose
// code's first 12 characters equal the text (a 13-character text is taken by its first 12), or
// whose description begins with the text. 0 for no match and for an empty text.
int procurarNaLista(const GridModel& lista, int coluna, const QString& texto);

enum class OpcaoBalanco {
    Nenhuma,
    SomenteContados, // "Somente os &Contados"
    ZerarTodos,      // "&Zerar todo estoque": the listed group's uncounted products go to 0
};

// A typed count: the row's code and its cell as typed.
struct ContagemLinha {
    QString cod_produto;
    QString celula;
};

struct BalancoLista {
    QString grupo_listado; // the group the list was made of, or "(todos)"
    OpcaoBalanco opcao = OpcaoBalanco::Nenhuma;
    std::vector<ContagemLinha> contagens; // every row of the list; blank cells are not counts
};

struct ResultadoBallista : ResultadoFicha {
    ResultadoBallista() = default;
    ResultadoBallista(ResultadoFicha r) : ResultadoFicha(std::move(r)) {}
    int linha = 0;        // the refused count's index in `contagens`, plus 1; 0 for none
    int gravados = 0;     // counted products stored
    QStringList ausentes; // counted products no longer in the catalogue, skipped
};

// "&Gravar" of the list: each counted product gets ESTOQUEATUAL := DEPOSITO := the sum of its
// cell and SALAO := 0; with ZerarTodos, every other product of the listed group gets 0 in all
// three. One transaction with the journal rows and one audit record ("Balanço por listagem: " +
// group + " (" + n + " produtos)"). Refused with nothing written: an operator who may not save
// products, no option, a cell somaContagem refuses (`linha` tells which).
ResultadoBallista gravarBallista(App& app, const BalancoLista& b);

} // namespace kv
