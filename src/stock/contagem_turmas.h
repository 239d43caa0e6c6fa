#pragma once

#include "labels/relatorios_etiquetas.h"
#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The count by two teams `turmas`, free of widgets. TURMAS holds at most one row per product and
// team (a unique key); a count of one team gives the other a "0" row, so that a counted product
// has both. The quantities stay texts as typed, beside the number each count reads as
// (QTD_CONTADA, null in a placeholder): two counts agree when both teams counted the same
// number, so a count of "0" never agrees with the other team's placeholder, and "10" agrees with
// "10.0". A code is taken only with its own check digit, so that one product has one code.

// The code as TURMAS keeps it: trimmed, zero-filled on the left to 13 characters (with its check
// digit); empty for a blank field.
QString codigoTurma(const QString& digitado);
// Whether the last typed character is the EAN-13 check digit of the product code before it.
bool digitoTurmaConfere(const QString& digitado);
// The product code: the typed code without its last character, zero-filled to 12.
QString produtoDaTurma(const QString& digitado);

// The team of the field "Equipe" as typed: 1 or 2, or none for anything else.
std::optional<int> equipeDigitada(const QString& texto);

// The operator's name as the rows keep it: from the character after its first ":", if any.
QString operadorTurma(const QString& nome_operador);

enum class EstadoTurma {
    Novo,     // no count of this team yet
    Edicao,   // the team has a row: its placeholder, or a count the operator has seen
    Recusado, // no such product, or a wrong check digit
};

// What the look-up found for a team and a code.
struct ConsultaTurma {
    EstadoTurma estado = EstadoTurma::Novo;
    // The team's row: its quantity as stored, and whether it is a count (the window warns and
    // shows it) rather than the placeholder.
    std::optional<QString> quantidade;
    bool lancada = false;
    QString descricao;            // of the count when `lancada`, else of the product
    bool codigoIncorreto = false; // refused: the last character is not the check digit
};
// `VAI2`: the check digit, the team's row, then the product. Throws DbError.
ConsultaTurma consultarTurma(Database& db, int equipe, const QString& digitado);

// A count as the window stores it.
struct LancamentoTurma {
    int equipe = 1;
    QString codigo;     // as typed; the description is the product's own
    QString quantidade; // as typed
    // The team's count the look-up saw (ConsultaTurma::quantidade when `lancada`), which this
    // count replaces; none when it found none. A placeholder is always replaced.
    std::optional<QString> vista;
};

struct ResultadoTurma : ResultadoFicha {
    ResultadoTurma() = default;
    ResultadoTurma(ResultadoFicha r) : ResultadoFicha(std::move(r)) {}
    // The team's count another machine stored since the look-up; nothing was written.
    std::optional<QString> lancada;
    bool quantidadeInvalida = false;
    bool produtoAusente = false;
    bool codigoIncorreto = false;
};

// The warning of a count already stored for this team.
inline constexpr char kJaLancada[] = "ATENÇÃO, JÁ FOI LANÇADA A QUANTIDADE PARA ESTE PRODUTO.";
inline constexpr char kProdutoNaoConsta[] =
    "ATENÇÃO, ESTE PRODUTO NÃO CONSTA NO COMPUTADOR, VERIFIQUE.";

// `VAI3`: in one transaction, the team's row (its placeholder, or the count the operator saw, is
// replaced; a count another machine stored meanwhile is not: `lancada` then holds it), then the
// other team's "0" row when that team has none. Refused with nothing written: a quantity the
// typed-number reader refuses (not a number, negative, beyond its limit; its message is shown),
// a code whose last character is not its check digit, a product no longer in the catalogue.
ResultadoTurma gravarTurma(App& app, const LancamentoTurma& l);

// --- ESTATISTICA --------------------------------------------------------------------------------

struct LinhaIgual {
    QString codigo; // CODIGOPRODUTO, 13 characters
    QString descricao;
    QString preco_venda;  // "0.00"
    QString preco_compra; // "0.00"
    QString estoque;      // empty for a null stock
    QString quantidade;   // the agreed count
};
struct LinhaDiferente {
    QString codigo;
    QString descricao;
    QString equipe1; // empty for a team that has not counted the product
    QString equipe2;
    QString estoque;
};
struct LinhaFalta {
    QString codigo; // COD_PRODUTO followed by DIGITO
    QString descricao;
};

struct ConferenciaTurmas {
    std::vector<LinhaIgual> iguais;         // by TURMAS description
    std::vector<LinhaDiferente> diferentes; // by code
    std::vector<LinhaFalta> faltas;         // products without a row, by description
};
// The three reads of the check, each over the whole count at once.
struct ConsultasConferencia {
    QString iguais;
    QString diferentes;
    QString faltas;
};
ConsultasConferencia consultasConferencia();

// "&Conferir contagem": three set-based reads. Throws DbError.
ConferenciaTurmas conferirTurmas(Database& db);

// --- applying and deleting ----------------------------------------------------------------------

// What the operator confirmed: the lines of the equal-counts and missing-products grids.
struct AplicacaoTurmas {
    struct Igual {
        QString codigo; // column 1
        QString quantidade;
    };
    std::vector<Igual> iguais;
    QStringList faltas; // column 1: code and check digit
};

struct ResultadoAplicacao : ResultadoFicha {
    ResultadoAplicacao() = default;
    ResultadoAplicacao(ResultadoFicha r) : ResultadoFicha(std::move(r)) {}
    int ajustados = 0;
    int desativados = 0;
    QStringList ausentes; // products that left the catalogue since the check, skipped
    QStringList contados; // missing products counted since the check, kept
    // Equal lines whose teams' counts changed since the check (another machine counted again):
    // left as they are.
    QStringList recontados;
    // Equal lines this count already set (here or on another machine): not set again.
    QStringList aplicados;
};

// The refusal of a count applied already, nothing left to set.
inline constexpr char kTurmasJaAplicadas[] =
    "AS QUANTIDADES DESTA CONTAGEM JÁ FORAM AJUSTADAS (NESTA OU EM OUTRA MÁQUINA). NADA FOI "
    "ALTERADO.";

// "Ajustar as quantidades": in one transaction, ESTOQUEATUAL := the agreed count (read as a
// number) of each equal line, journalled in set mode when it changes, with its NFISCAL
// "BALANCO" line; each missing product deactivated ("DESATIVADO POR BALANÇO "); then the audit
// records and the commit. An equal line is applied only while every row of its product still
// holds the count the check showed, checked in the transaction, and only once: applying marks
// the rows (APLICADA), a recount clears the mark. Refused to an operator who may not save
// products, and when everything was applied already.
ResultadoAplicacao aplicarTurmas(App& app, const AplicacaoTurmas& a);

// "&Apagar tudo": every TURMAS row, audited, in one transaction. Refused to an operator who may
// not save products, and when there is no row left to delete.
inline constexpr char kTurmasJaApagadas[] =
    "NÃO HÁ CONTAGEM PARA APAGAR (OUTRA MÁQUINA JÁ A APAGOU). NADA FOI ALTERADO.";
ResultadoFicha apagarTurmas(App& app);

// --- blank counting form ------------------------------------------------------------------------

inline constexpr char kModeloFormularioVazio[] = "BALVAZIO.rpt";

// Writes the form's `creport` rows into the job, a job on `db`: every product by description,
// positions 0 code, 1 check digit (each without surrounding blanks), 2 description before its
// first "@", 3 unit, 4 stock as the windows show it. The rows go from the catalogue to the job
// in the database, without a round trip per product. Returns the run of the form. Throws
// DbError.
ExecucaoRelatorio escreverFormularioVazio(Database& db, TrabalhoCreport& trabalho);

} // namespace kv
