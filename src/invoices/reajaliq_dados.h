#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The group list's entry for every group, and the situation list's for none chosen.
inline constexpr char kTodosGrupos[] = "(Todos)";
inline constexpr char kDiversas[] = "(diversas)";

// A product as the mass tax-code change lists it.
struct ProdutoAliquota {
    QString codigo; // COD_PRODUTO
    QString digito;
    QString descricao;
    QString unidade;
    Money custo;
    Money venda;
    QString situacao; // SITUACAOTRIBUTARIA as stored
};

// The group descriptions, in order.
QStringList gruposDaLista(Database& db);

// The situation list: "(diversas)", then one entry per situation among the first twelve (the
// twelve are created on an empty table): 10 blanks, SEQUENCIA right-aligned in 4, 3 blanks and
// DESCRICAO left-aligned in 20.
QStringList entradasSituacoes(Database& db);
QString entradaSituacao(int sequencia, const QString& descricao);
// The situation an entry stands for: its first 16 characters without blanks ("(diversas)" for
// that entry).
QString situacaoDaEntrada(const QString& entrada);

// The products, in code order, whose description holds `descricao` (any case; empty: all) and,
// unless `grupo` is "(Todos)", whose group is exactly `grupo`.
std::vector<ProdutoAliquota> listarProdutosAliquota(Database& db, const QString& descricao,
                                                    const QString& grupo);

// A listed row as the save reads it.
struct LinhaMudanca {
    QString codigo; // the "Código" cell: COD_PRODUTO, "-", DIGITO
    QString descricao;
    QString antiga;
    QString nova; // as typed or put by "&Mudar"
};

// The situation a "Nova" cell asks for: its number, 0 when it holds none or does not read.
double situacaoPedida(const QString& nova);
// The first row whose "Nova" asks for a situation outside 1 to 12 (a number other than 0 that
// is not a whole 1..12, or a text that is no whole number); nothing when every row is right.
std::optional<size_t> linhaIncorreta(const std::vector<LinhaMudanca>& linhas);
// Every listed row asks for a situation, so the save works on the listed set as a whole. An
// empty list asks for nothing.
bool todasComSituacao(const std::vector<LinhaMudanca>& linhas);

// What a save did: how many products changed, and the listed products it left out because
// another machine changed their situation (or took them away) since they were listed, each as
// "code description".
struct GravacaoReajaliq {
    int alterados = 0;
    QStringList recusados;
};

// The save of a listed set whose rows all ask for a situation (checked by linhaIncorreta):
// each listed product that still holds its "Antiga" gets its "Nova" and the operator's name in
// AUTORIZACAO, nothing else (METODO stays). The audit record, written when a product changed,
// says what changed by the filters the rows were listed under (`descricao`, `grupo`): the rows'
// own situations (`situacao` "(diversas)"), one situation for every product (no description,
// `grupo` "(Todos)"), for a group, or for the count of products changed of a description. One
// transaction. Throws DbError, writing nothing.
GravacaoReajaliq gravarConjunto(App& app, const std::vector<LinhaMudanca>& linhas,
                                const QString& descricao, const QString& grupo,
                                const QString& situacao);

// The product-by-product save: every row whose "Nova" asks for a situation other than its
// "Antiga", and whose product still holds that "Antiga", gets it, the operator's name and the
// change flag, with one audit record each. One transaction. Throws DbError, writing nothing.
GravacaoReajaliq gravarPorProduto(App& app, const std::vector<LinhaMudanca>& linhas);

} // namespace kv
