#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace kv {

class App;
class Database;
class Paths;

// How a journalled change moved the stock; any other value journals the row without a final
// quantity.
enum ModoMovimentacao : int {
    kMovimentacaoSomar = 0,    // entry: before + moved
    kMovimentacaoSubtrair = 1, // exit: before - moved
    kMovimentacaoDefinir = 2,  // set to a counted or chosen quantity: moved
};

// One row of the stock-movement journal, as the caller describes the change it made.
struct Movimentacao {
    QString cod_produto;
    QString descricao;
    double qtd_anterior = 0;
    double qtd_movimento = 0;
    QString motivo;
    QString operador;
    QString origem;
    int modo = kMovimentacaoSomar;
};

// Table MOVIMENTACAO of the journal database "PROD_MOVIMENTACAO.MDB".
void criarEsquemaMovimentacao(Database& db);

// The journal database of the store: "PROD_MOVIMENTACAO.MDB" in the data folder.
QString caminhoMovimentacao(const Paths& paths);

// Appends the row, dated `dia`, to MOVIMENTACAO of `db` (the journal's own connection), inside
// whatever transaction the caller holds there; quantities are rounded to three decimals.
// Throws DbError.
void registrar_movimentacao(Database& db, const Movimentacao& m, const QDate& dia);

// The journal attached to another connection (the main database's), so that one transaction of
// that connection covers the stock change and its journal row: both are committed or rolled
// back together. Attach before the transaction begins and keep the attachment alive until it
// has ended:
//
//     AnexoMovimentacao journal(app.mercado(), caminhoMovimentacao(app.paths()));
//     Transaction t(app.mercado());
//     ... change PRODUTOS ...
//     journal.registrar(m, app.clock().today());
//     t.commit();
//
// On SQLite files both are in WAL mode, where SQLite keeps each file atomic but not the pair
// against a crash of the machine in the middle of the commit; a rollback always undoes both. On
// the server both are schemas of one database and the commit is atomic.
class AnexoMovimentacao {
public:
    // Throws DbError when the journal file is missing or cannot be attached.
    AnexoMovimentacao(Database& db, const QString& caminho);
    ~AnexoMovimentacao();
    AnexoMovimentacao(const AnexoMovimentacao&) = delete;
    AnexoMovimentacao& operator=(const AnexoMovimentacao&) = delete;

    // As registrar_movimentacao, through the attached file. Throws DbError.
    void registrar(const Movimentacao& m, const QDate& dia);
    // A row per row of `selecao`, in one statement: a SELECT of the date (ISO), code,
    // description, quantity before, quantity moved, quantity after, operator, reason and origin,
    // in that order, its quantities rounded as registrar rounds them (arredondarQuantidadeSql).
    // Returns the rows appended. Throws DbError.
    int registrarSelecao(const QString& selecao, const QVariantList& valores);

private:
    Database& db_;
    QString esquema_;
};

// The routine as the windows call it: opens the store's journal, appends the row dated today,
// closes it. A missing journal or a failed write is shown ("Ocorreu o erro: ") and returns
// false; the caller's own change of stock is not touched.
bool registrar_movimentacao(App& app, const QString& cod_produto, const QString& descricao,
                            double qtd_anterior, double qtd_movimento, const QString& motivo,
                            const QString& operador, const QString& origem, int modo);

} // namespace kv
