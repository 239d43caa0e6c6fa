#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

class QSqlQuery;

namespace kv {

class App;
class Database;

// The quantity listing's data: the list of products with their stock, the row corrections typed
// in the grid and the bulk corrections over the listed rows.

// Grid columns of the listing.
namespace quantidade {
inline constexpr int kCodigo = 1;      // code, "-", check digit
inline constexpr int kDescricao = 2;   // DESCRICAO
inline constexpr int kEstoque = 3;     // ESTOQUEATUAL
inline constexpr int kEtiquetas = 4;   // label count
inline constexpr int kGrupo = 5;       // GRUPO
inline constexpr int kCusto = 6;       // PRECOCOMPRA
inline constexpr int kVenda = 7;       // PRECOPROMOCAO above 0, else PRECOVENDA
inline constexpr int kUltimaVenda = 8; // the last sale's day, in the last-sales mode
inline constexpr int kColunas = 8;
} // namespace quantidade

// Where stock corrections of this listing are journalled from.
inline constexpr char kOrigemListagemEstoque[] = "LISTAGEM DO ESTOQUE";

struct FiltroQuantidade {
    bool semZerados = false;    // "Sem zerados": only stock above 0
    bool negativas = false;     // "&Qt.negativas": only stock below 0
    QString grupo;              // PRODUTOS.GRUPO as the group list shows it; empty: "(Todos)"
    bool ultimasVendas = false; // the last-sales mode: each product's newest DESEMPENHO day
};

struct ConsultaQuantidade {
    QString sql;
    QVariantList parametros;
};

// The products of the filter in code order, with the columns linhaQuantidadeAtual reads. The
// last sale is each product's newest day in DESEMPENHO, found on its (COD_PRODUTO, DATA) index.
ConsultaQuantidade consultaQuantidadeAtual(const FiltroQuantidade& filtro);

// ESTOQUEATUAL as column 3 shows it: a whole number without decimals ("12"), otherwise three
// ("1.500"); an empty stock shows as "0".
QString textoEstoqueListagem(const QVariant& estoque);

struct LinhaQuantidade {
    QStringList celulas;   // columns 1 to 7, and 8 in the last-sales mode
    bool promocao = false; // column 7 holds PRECOPROMOCAO: painted yellow
};
// The grid row of a product read by consultaQuantidadeAtual.
LinhaQuantidade linhaQuantidadeAtual(const QSqlQuery& registro, bool ultimasVendas);

// The registered group whose description is `texto` regardless of letter case, as GRUPOS holds
// it; none when no group has it. Throws DbError.
std::optional<QString> grupoCadastrado(Database& db, const QString& texto);

// A row of the grid after the operator changed one of its cells.
struct EdicaoQuantidade {
    QString codigo; // the product's code as stored
    QString descricao;
    QString estoque; // as typed
    QString grupo;
    // The row as the listing showed it: the product must still hold these three, checked in
    // the transaction that writes.
    QString descricao_lida;
    QString estoque_lido; // as column 3 shows it
    QString grupo_lido;
};

enum class DesfechoEdicao {
    Gravado,
    SemDireito,         // the operator may not change products: nothing written
    SemProduto,         // no product has the code: nothing written
    GrupoNaoCadastrado, // the group cell names no registered group: nothing written
    EstoqueInvalido,    // the typed-number reader refused the stock cell: nothing written
    Alterado, // another machine changed the row since it was read: nothing written; the result
              // holds the row as it is now
};

struct ResultadoEdicao {
    DesfechoEdicao desfecho = DesfechoEdicao::Gravado;
    QString descricao;   // the description as stored
    QString grupo;       // the group as stored (the registered description)
    QString estoque;     // the stock as stored, as column 3 shows it
    bool movido = false; // the stock changed and was journalled
    QString erro;        // with EstoqueInvalido: why, for the operator
};

// Stores the row's description (cut to the column's size), stock (rounded to three decimals)
// and group, marks the product changed (METODO 1) and, when the stock changed, journals it as
// set to the new quantity; audits "Alteração do Produto " + the group cell. One transaction;
// the audit record is written just before the commit and its failure undoes the change. An
// empty group is stored empty; a changed one must be registered. An empty stock is 0; any other
// is read as typed numbers are ("1,5" is 1.5); the stock being a level that may already be below
// zero, a negative one is taken. A row that no longer holds what the listing showed
// (`descricao_lida`, `estoque_lido`, `grupo_lido`) is Alterado. Throws DbError with nothing
// written.
ResultadoEdicao gravarLinhaQuantidade(App& app, const EdicaoQuantidade& edicao);

// The bulk corrections over the listed rows.
enum class AcaoLote { ExcluirZerados, DesativarZerados, ZerarNegativos, InverterNegativos };

// A listed row as the bulk actions read it: the product's code of column 1 and column 3.
struct LinhaLoteQuantidade {
    QString codigo;
    QString estoque;
};

struct ResultadoLoteQuantidade {
    bool semDireito = false; // only level 2 may run them: nothing written
    int feitos = 0;          // products deleted, deactivated or corrected
    // Rows the grid showed for the action whose stored stock no longer fits it (another
    // machine changed it since the listing): left alone.
    QStringList mudados;
};

// Runs the action over the rows whose column 3 fits it (read as a number, empty as 0: zero for
// the first two, below 0 for the others) and whose product still has such a stock: deleting or
// deactivating (every column copied by name into PRODUTOS_INATIVOS) audits each product;
// setting to 0 or inverting sets SALAO and DEPOSITO to 0 and journals each product from
// "LISTAGEM DO ESTOQUE" in mode 2. All rows or none, in one transaction. Throws DbError with
// nothing written.
ResultadoLoteQuantidade aplicarLote(App& app, AcaoLote acao,
                                    const std::vector<LinhaLoteQuantidade>& linhas);

} // namespace kv
