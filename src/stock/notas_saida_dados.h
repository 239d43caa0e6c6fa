#pragma once

#include "platform/dialogs.h"
#include "platform/money.h"
#include "stock/transferencia.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
struct Conta;

// The outgoing notes, free of widgets: issuing a note (`NFSAIDA`), finding, cancelling and
// listing notes (`NTSAIDA2`, `LSTSAIDA`) and the note's printed layouts. An issue takes its
// number from the NUMERACAO row "NFSAIDA" and writes the stock, SAIDAS, the note's lines, its
// receivable and the audit record in one transaction; a cancellation undoes it in one too.

// The item grid's columns.
namespace coluna_nota {
inline constexpr int Codigo = 1;    // "CódigoDígito"
inline constexpr int Descricao = 2; // "Descrição"
inline constexpr int Pacotes = 3;   // "Unid."
inline constexpr int Unidades = 4;  // "Quant"
inline constexpr int QtdTotal = 5;  // "Qtd.Tot."
inline constexpr int Preco = 6;     // "Custo" / "Venda"
inline constexpr int Total = 7;     // "Total"
} // namespace coluna_nota

// What a note's rows show of a product.
struct ProdutoNota {
    QString cod_produto; // 12 digits
    QString digito;
    QString descricao;
    Money preco_compra;
    Money preco_venda;
    // The code cell after the look-up: code, "-" and check digit.
    QString celula() const { return cod_produto + QLatin1Char('-') + digito; }
};

// A typed code cell: zero-filled on the left to 13 digits, the first 12 are the code and the
// last must be their check digit. Exactly 12 digits that are a product's code are that product
// (typed without the digit), never another one read as 11 digits and a digit. A cell already
// looked up ("000000000123-5") is its code before the "-".
enum class FalhaCodigoNota {
    Nenhuma,
    Incorreto,     // "CÓDIGO INCORRETO!"
    NaoEncontrado, // a right code that no product has
};
struct BuscaCodigoNota {
    FalhaCodigoNota falha = FalhaCodigoNota::Nenhuma;
    std::optional<ProdutoNota> produto;
};
inline constexpr char kCodigoIncorretoNota[] = "CÓDIGO INCORRETO!";
// Throws DbError.
BuscaCodigoNota procurarCodigoNota(Database& db, const QString& celula);

// The pick list of the description search: products whose description holds the text anywhere,
// in any letter case (every product for a blank text); each line is the description
// left-aligned in 35, a blank, the code and its digit; sorted. Throws DbError.
QStringList listaProdutosNota(Database& db, const QString& texto);
// The code and digit a pick-list line ends with.
QString codigoDaLista(const QString& linha);

// One item row as the grid holds it once looked up.
struct ItemNota {
    QString codigo; // the code cell ("000000000123-5"); a typed code is looked up afresh
    QString descricao;
    double pacotes = 1;  // "Unid."
    double unidades = 1; // "Quant"
    Money preco;         // unit price
    double quantidade() const;
    // The line total, price times quantity, in cents.
    Money total() const;
};

// The note as the window (or the demo) hands it over.
struct NotaSaida {
    QString cliente;
    QString endereco;
    QString telefone;
    QString quem_pediu;
    QDate emissao;
    QDate vencimento;
    std::vector<ItemNota> itens; // top down; a row without code refuses the note
};
Money totalNota(const std::vector<ItemNota>& itens);

struct ResultadoNota {
    enum class Foco { Nenhum, Cliente, Linha };
    bool ok = true;
    QString mensagem; // empty when there is nothing to say
    Dialogs::Icon icone = Dialogs::Icon::None;
    Foco foco = Foco::Nenhum;
    int linha = 0; // with Foco::Linha: the row (from 1)
    int numero = 0;
    Money total;
    explicit operator bool() const { return ok; }
};

// The counter file "DADOS\CTNT.DAD": record 1 holds the last number as text in 20 bytes.
QString caminhoContadorNotas(App& app);
int lerContadorNotas(App& app);

// Issues the note: refuses one without client, without items, with a row without code, with an
// unknown or incorrect code (nothing written, the message and the field to go to). Then, in one
// transaction, the number (the greater of the NUMERACAO row and record 1 of CTNT.DAD, plus 1;
// written back to both), per item ESTOQUEATUAL and, when item 28 splits the stock, DEPOSITO
// lowered by the quantity, a SAIDAS row, a NFISCALTRANSFERENCIA row and DATAULTIMAVENDA = today;
// one CRECEBER row for the total and the audit record. A failure rolls everything back and says
// "Ocorreu o erro: ". Needs `nivel_operador` not 0.
ResultadoNota emitirNotaSaida(App& app, const NotaSaida& nota);

// A note's receivable as the note window shows it.
struct ReceberNota {
    enum class Situacao { Nenhum, Aberto, Pago };
    Situacao situacao = Situacao::Nenhum;
    qint64 chave = 0;  // chaveprimaria of the open receivable
    QDate vencimento;  // its due date (also once received)
    QStringList linha; // GRID2: date "dd/mm/yyyy", description, value
};

struct LinhaNotaGravada {
    QString codprod; // CODPRODUTO, 13 characters
    QString descricao;
    double pacotes = 0;
    double unidades = 0;
    Money preco;
    Money total;
};

struct NotaGravada {
    int numero = 0;
    QString cliente;
    QString endereco;
    QString telefone;
    QString quem_pediu;
    QDate emissao;
    QString operador;
    std::vector<LinhaNotaGravada> linhas;
    Money total;
    ReceberNota receber;
};

// The note with this number, its lines in the order issued, and its receivable: the open one
// the issue wrote (number + "-" + client, nothing received), else the cash-flow row of its
// receipt. None when the note has no line. Throws DbError.
std::optional<NotaGravada> procurarNotaSaida(Database& db, int numero);

// Undoes the issue of a note whose receivable is still open, in one transaction: ESTOQUEATUAL
// (and DEPOSITO when item 28 splits the stock) given back for each line whose product exists,
// the note's SAIDAS rows, its open receivable (that one row) and its lines deleted, one audit
// record. Needs `nivel_operador` not 0; refuses a note received or changed since it was found.
ResultadoNota cancelarNotaSaida(App& app, const NotaGravada& nota);

// Receives the note's open receivable into `conta` as the receivables listing does
// (receberConta: the receivable closed, the account's balance, the cash flow, the movement and
// the audit record, in one transaction). False when the note has no open receivable or the
// receipt was refused. Throws DbError.
bool receberNotaSaida(App& app, int numero, const QDate& data, Money valor, const Conta& conta);

// --- LSTSAIDA ---------------------------------------------------------------------------------

struct FiltroNotasSaida {
    QDate inicio;
    QDate fim;
    QString cliente; // any part, in any letter case; empty or "(Todos)": every client
};
struct LinhaListaNotas {
    QDate emissao;
    QString cliente;
    int numero = 0;
    Money total;
    QString operador;
};
// One row per note issued in the period, by day and number. Throws DbError.
std::vector<LinhaListaNotas> listarNotasSaida(Database& db, const FiltroNotasSaida& f);

// --- the printed note -------------------------------------------------------------------------

struct LinhaImpressaNota {
    QString codigo; // the cells as the grid shows them
    QString descricao;
    QString pacotes;
    QString unidades;
    QString quantidade;
    QString preco;
    QString total;
    QString preco_venda; // the product's PRECOVENDA now (sale layout)
};
struct ImpressaoNota {
    QString loja;
    int numero = 0;
    QString cliente;
    QString endereco;
    QString telefone;
    QString quem_pediu;
    QString vencimento;
    QString emissao;
    QString operador;
    bool preco_venda = false; // the price column is "Venda", not "Custo"
    bool com_venda = false;   // the layout with the sale-price column
    std::vector<LinhaImpressaNota> linhas;
};
// The pages: 47 items on the first, 54 on each further one; the client block on the first.
std::vector<PaginaFolha> paginasNota(const ImpressaoNota& n);
// PRECOVENDA of each code cell's product now ("0.00"; empty when it is gone). Throws DbError.
QStringList precosVendaAtuais(Database& db, const QStringList& codigos);

} // namespace kv
