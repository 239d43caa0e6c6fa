#pragma once

#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kv {

class AnexoMovimentacao;
class App;
class Database;
struct RunState;

// The count per counter `BALANCO2`, free of widgets. Counters type counts against a snapshot of
// the catalogue ("C:\TVL\LOCAL.TXT", written when the window opens); each count is a row of
// CONTA_ESTOQUE, shared by every machine. The conciliation adds the rows not yet applied to the
// stock and marks exactly those as applied, so a second one adds nothing; it and the zeroing of
// the whole stock each run in one transaction with a journal row per product whose stock
// changed ("BALANÇO", origin "BALANCO2") and the audit record written just before the commit.

inline constexpr char kJanelaBalanco2[] = "BALANCO2";

// The floor is counted apart from the store-room: configuration item 28, trimmed and in upper
// case, is "S".
bool salaoSeparado(const RunState& s);

// Which column of CONTA_ESTOQUE a count, list or clearing is about.
enum class LocalContagem { Salao, Deposito };

// --- The snapshot -----------------------------------------------------------------------------

inline constexpr char kArquivoLocal[] = "C:\\TVL\\LOCAL.TXT";
inline constexpr int kTamanhoLinhaLocal = 144;

// A product as its snapshot line holds it, each field trimmed; prices as their number texts.
struct ProdutoLocal {
    QString cod_produto;
    QString digito;
    QString descricao;
    QString grupo;
    QString unidade;
    QString precocompra;
    QString precovenda;
};

// The snapshot this machine counts against: the file, and an index of its lines by code built
// while writing it, so that a look-up neither reads the file nor sees products made since.
class RetratoLocal {
public:
    // Rewrites the file at `caminho` (its folder made when missing) with one
    // `linha_local_balanco` per product, in code order, and indexes it. False with the reason
    // in *erro when the catalogue cannot be read or the file written; the index is then empty.
    bool gravar(Database& db, const QString& caminho, QString* erro);
    // The product whose line holds this code at positions 4-15; none when no line does.
    std::optional<ProdutoLocal> procurar(const QString& codigo) const;
    std::size_t produtos() const { return indice_.size(); }

private:
    struct Entrada {
        std::array<char, 12> codigo;
        quint32 linha;
    };
    QByteArray linhas_;           // the file's bytes
    std::vector<Entrada> indice_; // by code
};

// --- Typing a count ---------------------------------------------------------------------------

// What stopped a look-up, in the order the checks run.
enum class FalhaBusca {
    Nenhuma,
    CodigoVazio,     // nothing typed: nothing to say
    SemData,         // "PRECISO DA DATA DA COLETA"
    SemNome,         // "PRECISO DO SEU NOME"
    CodigoIncorreto, // "CÓDIGO INCORRETO!"
    NaoEncontrado,   // "Não encontrado."
};
// The message of a failure; empty for none.
QString mensagemBusca(FalhaBusca falha);

struct BuscaBalcao {
    FalhaBusca falha = FalhaBusca::Nenhuma;
    QString data;   // the date field normalised, "dd/mm/yyyy"
    QString codigo; // the code field afterwards: code and check digit
    ProdutoLocal produto;
};
// `SAITEXT2`: the date (normalised by converter_data) and the counter's name must be there; the
// code, zero-filled on the left to 13 characters, is its first 12 and the last typed character
// must be their EAN-13 check digit; the product is taken from the snapshot.
BuscaBalcao SAITEXT2(const RetratoLocal& retrato, const QString& data, const QString& nome,
                     const QString& codigo);

// A quantity typed into the field `campo` ("Salão", "Depósito"), as lerQuantidadeDigitada reads
// it: a number, or two joined by "*". A negative one takes back an earlier count of the same
// place; zero (an empty field too) records nothing.
NumeroDigitado quantidadeDigitada(const QString& texto, const QString& campo);

// A count as the window records it.
struct ContagemBalcao {
    QString data;      // "dd/mm/yyyy"
    QString codigo;    // the code field: 12 characters and the check digit
    QString descricao; // the description field
    ProdutoLocal produto;
    QString operador; // the counter's name as typed
    LocalContagem local = LocalContagem::Deposito;
    double quantidade = 0;
};
// `saitext4` / `SAITEXT5`: one CONTA_ESTOQUE row, the quantity in its place's column and 0 in
// the other, stamped with the clock's time. Throws DbError.
void gravarContagem(App& app, const ContagemBalcao& c);

// "&Últimos Lançamentos": the counter's rows with a quantity in that place, in the order they
// were typed, as 24-character lines: code, check digit, a blank, the quantity right-aligned in
// 10. Throws DbError.
QStringList ultimosLancamentos(Database& db, const QString& operador, LocalContagem local);

// --- Listing per group ------------------------------------------------------------------------

enum class OrdemListagem { Codigo, Descricao };

struct ListagemBalcao {
    QList<QStringList> grade1; // GRID1: 11 columns
    QList<QStringList> grade2; // GRID2: group, rows, cost, sale, margin, average markup
};
// "Lis&tar Salão" / "&Listar Depósito": for each group in turn its heading row, each count row
// of the place (not added up per product), and a total row when it has any; then an empty row
// and the grand total. Throws DbError.
ListagemBalcao listarContagem(Database& db, const QStringList& grupos, LocalContagem local,
                              OrdemListagem ordem);
// The average markup of a total row: "0.00" without the leading zero (".50").
QString formatoMarkupMedio(double markup);

// --- Postings ---------------------------------------------------------------------------------

// Whether the answer to a clearing's input box ends it: empty or "NENHUM", in any letter case.
bool respostaEncerraZeramento(const QString& resposta);
// "Zer&ar contagem atual Salão" (`todos` "TODOS") and "&Zerar contagem atual Depósito"
// ("(TODOS)"): deletes the place's rows of every counter for that word, else of the counter
// named by the answer (in any letter case), with its audit record, in one transaction.
ResultadoFicha zerarContagem(App& app, LocalContagem local, const QString& resposta);

// "Zerar quantidades atuais do estoque &PRINCIPAL.": ESTOQUEATUAL, SALAO and DEPOSITO of every
// product to 0, a set-mode journal row for each product whose stock was not 0, audited. The
// counts applied before no longer stand in the stock: they are due again, so that the
// conciliation after the zeroing sets the stock to what was counted. Refused, with nothing
// written, to an operator who may not save products.
ResultadoFicha zerarEstoquePrincipal(App& app);

// A count row not yet applied.
struct ContagemPendente {
    qint64 sequencia = 0;
    QString cod_produto;
    double salao = 0;
    double deposito = 0;
};
// The rows with CONCILIADA = 0, in the order they were typed. Throws DbError.
std::vector<ContagemPendente> contagensPendentes(Database& db);

struct ResultadoConciliacao : ResultadoFicha {
    ResultadoConciliacao() = default;
    ResultadoConciliacao(ResultadoFicha r) : ResultadoFicha(std::move(r)) {}
    int produtos = 0;     // products changed
    int contagens = 0;    // count rows applied; 0: every count had been applied already
    QStringList ausentes; // counted codes no longer in the catalogue, skipped
};
// Applies the rows, summed per product (item 28 "S": each place to its column and both to
// ESTOQUEATUAL; otherwise the store-room to ESTOQUEATUAL and DEPOSITO to 0), journals each
// product whose stock changed in add mode and marks exactly these rows as applied, by their
// key. A row is taken (marked) before it counts, and one already applied meanwhile by another
// machine counts nothing; the stock moves by the sums (a relative UPDATE), so that what was
// written since the read stays. Runs inside the caller's transaction, `journal` attached.
// Throws DbError.
void aplicarConciliacao(App& app, AnexoMovimentacao& journal,
                        const std::vector<ContagemPendente>& linhas, ResultadoConciliacao& r);
// `CONCILIAR_ESTOQUE`: reads the pending rows and applies them in one transaction, audited
// ("Conciliou a quantidade dos produtos em " + today). Refused, with nothing written, to an
// operator who may not save products.
ResultadoConciliacao CONCILIAR_ESTOQUE(App& app);

} // namespace kv
