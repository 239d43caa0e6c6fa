#pragma once

#include "platform/money.h"

#include <QList>
#include <QString>

namespace kv {

class App;
class Database;

// Kits: products whose composition (table COMPOSICAO) lists the products one unit of them takes.
// What the record's composition editor, its "Prod.Comp." lists and the point-of-sale kit report
// do to the data; the windows only show it.

// One component of a kit with what its product row holds.
struct ComponenteKit {
    QString codigo; // COMPOSICAO.COD_PRODUTO
    QString digito; // the component's check digit, trimmed
    QString descricao;
    double quantidade = 0; // in one unit of the kit
    QString unidade;
    double estoque = 0; // ESTOQUEATUAL
    Money precoCompra;
    Money precoVenda;
    QString situacaoTributaria;

    QString codigoComDigito() const { return codigo + digito; }
};

// The components of the kit whose product still exists, in the order they were stored: the rows
// whose master code has the numeric value of `codigoKit`, the rows a save replaces.
QList<ComponenteKit> lerComponentes(Database& db, const QString& codigoKit);

// A row of the composition editor: its product's code and the quantity typed (0 when empty).
struct LinhaComposicao {
    QString codigo;
    double quantidade = 0;
    bool operator==(const LinhaComposicao&) const = default;
};

// The kit's composition as stored: every row a save replaces (below), its product still existing
// or not, as code and quantity, in code order. The editor keeps it from its opening, so that its
// save can tell whether another machine changed the composition since.
QList<LinhaComposicao> composicaoGravada(Database& db, const QString& codigoKit);

// "Gravar e sair": the kit's composition replaced whole. Rows whose master code has the numeric
// value of `codigoKit` are deleted; each line with a quantity above 0 is stored, in order, under
// `codigoKit` with its code (of a code cell, its first 12 characters); USA_COMPOSICAO tells whether
// one was. Returns that (`produto_composto`). One transaction; throws DbError and then stores
// nothing. For a kit whose composition nobody read: the new-product register's.
bool gravarComposicao(Database& db, const QString& codigoKit, const QList<LinhaComposicao>& linhas);

struct GravacaoComposicao {
    // False: another machine changed the composition since it was read; nothing was stored.
    bool gravada = false;
    bool composto = false; // `produto_composto`: at least one component stored
};

// The same from the editor that read the composition `lida` (composicaoGravada, or none when it
// showed none): stored only while the kit still holds `lida`, or already holds what this save
// stores, checked inside the transaction.
GravacaoComposicao gravarComposicao(Database& db, const QString& codigoKit,
                                    const QList<LinhaComposicao>& lida,
                                    const QList<LinhaComposicao>& linhas);

struct ResultadoReserva {
    bool concluida = false;
    bool composto = false; // `produto_composto`: at least one component stored
    QString falha;         // the database's description when nothing was stored
    // Another machine changed the composition since `lida`: nothing was stored.
    bool recarregar = false;
};

// "Reservar já": stores the composition as the editor's gravarComposicao does (over `lida` only)
// and assembles `unidades` kits now, every stock moved by a relative change (moverEstoque), so
// that copies assembling at once all count. Each component leaves the stock (n x its quantity;
// from the sales floor as well unless item 28 is exactly "N") with a SAIDAS row "REPOSIÇÃO POR "
// + operator, a MEDIACUSTO row at its cost price and a journal row; the kit enters the stock
// (into the store-room as well unless item 28 is "N") with a journal row, and
// NA_COMPOSICAO_BAIXEI grows by n. With no component stored only USA_COMPOSICAO becomes no.
// Everything in one transaction with the journal, and an audit record: on any failure nothing is
// stored.
ResultadoReserva reservarComposicao(App& app, const QString& codigoKit,
                                    const QList<LinhaComposicao>& lida,
                                    const QList<LinhaComposicao>& linhas, double unidades);

// "Zerar": the kit's count of units assembled ahead back to 0 (no stock moves back).
void zerarReserva(Database& db, const QString& codigoKit);

// A kit as the list of composite products shows it.
struct ProdutoComposto {
    QString codigo;
    QString digito;
    QString descricao;
};

// Products with a composition in description order; an empty group (or "(todos)") lists all, and
// a group matches in any letter case.
QList<ProdutoComposto> listarCompostos(Database& db, const QString& grupo);
// The list's entry: description in 30, a blank, code and check digit in 13.
QString entradaListaCompostos(const ProdutoComposto& p);

// A component and a kit it goes into.
struct ComponenteEmKit {
    QString codigoComponente; // with check digit
    QString descricaoComponente;
    QString codigoKit; // with check digit
    QString descricaoKit;
    QString grupoKit;
};

// Every component-to-kit pair once, in component code order; a group (of the kit, in any letter
// case) filters.
QList<ComponenteEmKit> listarComponentesEmKits(Database& db, const QString& grupo);
// The list's entry: component code (13), blank, description (30), " --> ", kit code (13),
// blank, kit description (30).
QString entradaListaComponentes(const ComponenteEmKit& c);

} // namespace kv
