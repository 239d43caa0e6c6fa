#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "product/ficha_produto.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
class ImpressoraTexto;

// The transfer between the store-room and the sales floor (`DEPLOJA`) and its listing
// (`LSDEPSAL`), free of widgets. A transfer moves DEPOSITO and SALAO by each line's quantity and
// leaves ESTOQUEATUAL alone, so it writes no journal row; it records a DEPOSITOSALAO row per
// line and one audit record, all in one transaction.

enum class SentidoTransferencia {
    DepositoParaSalao, // "Do Depósito para o Salão"
    SalaoParaDeposito, // "Do Salão para o Depósito"
};

// The grid's columns.
namespace coluna_transferencia {
inline constexpr int Codigo = 1;
inline constexpr int Descricao = 2;
inline constexpr int Preco = 3;
inline constexpr int Quantidade = 4;
} // namespace coluna_transferencia

inline constexpr int kLinhasTransferencia = 500;

// The code a code cell stands for: the cell read as a number, its digits zero-filled on the
// left to 12; a barcode of 13 digits loses its check digit when that digit is right. Empty for a
// blank cell; "?", which no product has, for a wrong check digit or a longer number.
QString codigoTransferencia(const QString& celula);

// What the grid shows of a product.
struct ProdutoTransferencia {
    QString cod_produto;
    QString descricao;
    Money precovenda;
};
// The product of a code cell, or none. Throws DbError.
std::optional<ProdutoTransferencia> produtoPorCodigo(Database& db, const QString& celula);
// The first product, in description order, whose description holds the text anywhere, in any
// letter case; none for a blank text. Throws DbError.
std::optional<ProdutoTransferencia> produtoPorDescricao(Database& db, const QString& texto);

// The quantity of a cell ("Quantidade"), as lerQuantidadeDigitada reads it: a number, or two
// numbers joined by "*" (their product), not negative (the direction is the window's choice),
// rounded as quantities are.
NumeroDigitado quantidadeTransferencia(const QString& celula);

// What the window hands over to print or save: its fields and the grid's cells, top down.
struct Transferencia {
    QString data; // as typed; the date normaliser must accept it
    QString quem_pediu;
    QString quem_transportou;
    SentidoTransferencia sentido = SentidoTransferencia::DepositoParaSalao;
    std::vector<std::array<QString, 4>> linhas; // code, description, price, quantity
};

// A line ready to print and save: the product as the catalogue has it now.
struct ItemTransferencia {
    ProdutoTransferencia produto;
    double quantidade = 0;
};

struct ResultadoTransferencia : ResultadoFicha {
    enum class Foco { Nenhum, Data, QuemPediu, QuemTransportou, Linha };
    ResultadoTransferencia() = default;
    ResultadoTransferencia(ResultadoFicha r) : ResultadoFicha(std::move(r)) {}
    Foco foco = Foco::Nenhum;
    int linha = 0;  // with Foco::Linha: the grid line to put the cursor on
    int coluna = 0; // and its column
    QDate data;     // the date, once accepted
    std::vector<ItemTransferencia> itens;
};

// The checks before printing or saving, in this order: the date ("PRECISO DA DATA"), the
// requester ("QUEM SOLICITOU?"), the carrier ("QUEM TRANSPORTOU?"); then the lines from the top
// down to the first one without a code, each of which needs a product in the catalogue and a
// quantity above 0 (a quantity the reader refuses is named with its reason); a coded line below an
// empty one is refused too, so that what is printed is what is saved. On success `itens` holds
// those lines. Throws DbError.
ResultadoTransferencia verificarTransferencia(Database& db, const Transferencia& t);

// Saves the checked lines: per line DEPOSITO and SALAO move by the quantity in the chosen
// direction (a relative UPDATE, so that copies moving one product at once all count; stock may
// go negative), a DEPOSITOSALAO row (quantity negative from floor to store-room) and one audit
// record before the commit. A product deleted since the check refuses the whole save, naming
// it; a failure shows "Ocorreu o erro: ". Nothing is half-written. Checks first and saves
// nothing when there is no line.
ResultadoTransferencia gravarTransferencia(App& app, const Transferencia& t);

// --- the transfer sheet -----------------------------------------------------------------------

// How a line of the sheet is printed.
enum class EstiloFolha {
    Loja,    // "times new roman" 20
    Sentido, // "times new roman" 12, bold italic
    Corpo,   // "COURIER NEW" 11
};
struct LinhaFolha {
    QString texto;
    EstiloFolha estilo = EstiloFolha::Corpo;
    bool operator==(const LinhaFolha&) const = default;
};
// Each page is its own print job.
using PaginaFolha = std::vector<LinhaFolha>;

struct FolhaTransferencia {
    QString loja;
    SentidoTransferencia sentido = SentidoTransferencia::DepositoParaSalao;
    QString data;
    QString hora;
    QString quem_pediu;
    QString quem_transportou;
    QString operador;
    std::vector<ItemTransferencia> itens;
};
// The sheet's pages: the header on each (the box of date, requester, carrier and operator on
// the first only), 47 lines on the first page and 54 on each further one, then the total and
// the signature line.
std::vector<PaginaFolha> paginasFolha(const FolhaTransferencia& f);
// Prints the pages, one job each; a refused page stops the sheet, false with the printer's
// reason in *erro.
bool imprimirFolha(ImpressoraTexto& impressora, const std::vector<PaginaFolha>& paginas,
                   QString* erro);

// --- LSDEPSAL ---------------------------------------------------------------------------------

// The listing's filters: the period, both days included, and the product: a typed number is a
// code, any other text a part of the description in any letter case; blank for every product.
struct FiltroTransferencias {
    QDate inicio;
    QDate fim;
    QString produto;
};
// The query of the listing, on the index of the day: date, code, description, quantity,
// requester, carrier, operator, in the order the lines were moved.
QString consultaTransferencias(const FiltroTransferencias& f, QVariantList& params);
// The rows of that query as the grid shows them (date "dd/mm/yyyy"). Throws DbError.
std::vector<QStringList> listarTransferencias(Database& db, const FiltroTransferencias& f);

} // namespace kv
