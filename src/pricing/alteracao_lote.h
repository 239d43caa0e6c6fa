#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The batch price edit's data: the product search of its filter row, the repeat rules of its
// repeat row and the save of its changed rows. Free of widgets.
namespace lote {

// The three states of the filter and repeat check cells, as the grid holds them.
enum class Marca { Desmarcada = 0, Marcada = 1, Cinza = 2 };
Marca marcaDoTexto(const QString& texto);

// The filter row: empty (trimmed) texts and grey check cells filter nothing.
struct Filtro {
    QString codigo;     // the code begins with it
    QString descricao;  // the description contains it
    QString fornecedor; // the supplier contains it
    QString grupo;      // the group is it
    Marca promocao = Marca::Cinza;
    Marca clienteMais = Marca::Cinza; // ticked: a cliente+ price above 0; unticked: none
};

// Whether the filter narrows the search by more than the promotion switch: the search runs only
// then, so that a whole catalogue is never listed by mistake.
bool filtroSuficiente(const Filtro& f);

struct Consulta {
    QString sql;
    QVariantList valores;
};
// The products with a check digit that meet the filter, in description order. Every typed text
// is a bound value matched literally and regardless of case.
Consulta consulta(const Filtro& f);

// A product as the list shows it and as a save stores it.
struct Linha {
    QString codigo; // COD_PRODUTO as stored: the key of the row
    QString digito;
    QString descricao;
    QString fornecedor;
    QString grupo;
    Money custo;
    Money venda;
    Money promocao;
    bool ativa = false;
    std::optional<Money> clienteMais; // none while the field is empty
};

// Runs the search; writes nothing (empty promotion fields read as 0). Throws DbError.
std::vector<Linha> pesquisar(Database& db, const Filtro& f);

// The list's cells 2 to 10 of a product, and back. An amount shows with two decimals, or with
// as many as it holds, so that storing an edited row never loses a stored fraction of a cent.
QStringList celulas(const Linha& l);
// A cell's amount, typed or as listed; 0 when it is not a number (the save refuses it).
Money valorDoTexto(const QString& texto);
// An amount typed in a cell of the list under the column `campo`.
NumeroDigitado valorDigitado(const QString& texto, const QString& campo);

// The cliente+ cell of a row after a repeat of `digitado` (a price, or a percentage "10%" off
// the active promotion price, else off the sale price, rounded to cents; "," or "." as the
// decimal mark).
struct ClienteMais {
    QString texto;
    // Above the sale price, or a percentage that takes a price to zero or below: the row keeps
    // its own cell.
    bool recusado = false;
    QString erro; // not a price nor a percentage: the message for the operator
};
ClienteMais clienteMaisRepetido(const QString& digitado, Money venda, Money promocao, bool ativa);

// The "Ativada" cell of a row after a repeat: grey leaves the row's own switch.
QString ativadaRepetida(Marca repetida, const QString& daLinha);

// One product read again by its key; none when it is gone. Throws DbError.
std::optional<Linha> lerLinha(Database& db, const QString& codigo);

// Stores the rows in one transaction, each by its key: description (upper case, cut to the
// column), supplier, group, cost, sale, promotion, switch and cliente+, marked for the checkouts
// and labels; the audit lines (`auditoria`, one per row) are written just before the commit.
// A row is stored only while the product still holds `lidas` (the row as the search read it,
// in the same order): the keys of those another machine changed since are returned, nothing
// stored or marked for them. `linhas` are left as stored (texts upper case and cut).
// Throws DbError on any failure, a product gone meanwhile included, and ProdutoRecusado for a row
// that would break a product's price rule; then nothing is stored.
QStringList gravar(App& app, std::vector<Linha>& linhas, const std::vector<Linha>& lidas,
                   const QStringList& auditoria);

// The audit text of one stored row, from its code cell.
QString textoAuditoria(const QString& celulaCodigo);

} // namespace lote
} // namespace kv
