/*
 * Writes stock movements to the journal table by two routes: over a connection of the journal's
 * own, or through the journal file attached to another connection, so that the row shares that
 * connection's transaction. Single rows on both routes go through inserir, which rounds the
 * quantities and works out the final one; registrarSelecao instead copies rows a SELECT has
 * already computed.
 */
#include "startup/journal.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/quantity.h"
#include "startup/app.h"

namespace kv {

namespace {

// The order here is shared by the values bound in inserir and by the SELECT given to
// registrarSelecao; changing it means changing all three.
const char kColunas[] = "DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, QTD_ANTERIOR, QTD_MOVIMENTO, "
                        "QTD_FINAL, OPERADOR, MOTIVO, ORIGEM";

void inserir(Database& db, const QString& tabela, const Movimentacao& m, const QDate& dia) {
    // Rounded before the sum, so that the final quantity agrees with the two stored beside it: 10
    // and 2.5 give 12.5 when adding, 7.5 when subtracting and 2.5 when setting. The result is
    // rounded again to drop any binary residue.
    const double anterior = arredondarQuantidade(m.qtd_anterior);
    const double movimento = arredondarQuantidade(m.qtd_movimento);
    QVariant depois;
    switch (m.modo) {
    case kMovimentacaoSomar:
        depois = arredondarQuantidade(anterior + movimento);
        break;
    case kMovimentacaoSubtrair:
        depois = arredondarQuantidade(anterior - movimento);
        break;
    case kMovimentacaoDefinir:
        depois = movimento;
        break;
    default:
        // A null that still carries the type double, stored as SQL NULL.
        depois = QVariant(QMetaType(QMetaType::Double));
        break;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(tabela, QLatin1String(kColunas)),
            {dia.toString(Qt::ISODate), m.cod_produto, m.descricao, anterior, movimento, depois,
             m.operador, m.motivo, m.origem});
}

} // namespace

void criarEsquemaMovimentacao(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS MOVIMENTACAO (DATA_MOVIMENTO TEXT, "
                           "COD_PRODUTO TEXT, DESCRICAO TEXT, QTD_ANTERIOR REAL, "
                           "QTD_MOVIMENTO REAL, QTD_FINAL REAL, OPERADOR TEXT, MOTIVO TEXT, "
                           "ORIGEM TEXT)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS MOVIMENTACAO_PRODUTO "
                           "ON MOVIMENTACAO (COD_PRODUTO)"));
}

QString caminhoMovimentacao(const Paths& paths) {
    return paths.data(QStringLiteral("PROD_MOVIMENTACAO.MDB"));
}

void registrar_movimentacao(Database& db, const Movimentacao& m, const QDate& dia) {
    inserir(db, QStringLiteral("MOVIMENTACAO"), m, dia);
}

AnexoMovimentacao::AnexoMovimentacao(Database& db, const QString& caminho)
    : db_(db), esquema_(db.attach(caminho)) {}

AnexoMovimentacao::~AnexoMovimentacao() {
    // An exception leaving a destructor would end the program, so a failed detach stops here.
    try {
        db_.detach(esquema_);
    } catch (const DbError&) {
        // The connection is gone, and the attachment with it.
    }
}

void AnexoMovimentacao::registrar(const Movimentacao& m, const QDate& dia) {
    inserir(db_, esquema_ + QStringLiteral(".MOVIMENTACAO"), m, dia);
}

int AnexoMovimentacao::registrarSelecao(const QString& selecao, const QVariantList& valores) {
    // The selection is joined after arg has run, so a "%1" inside its text is not taken for a
    // placeholder.
    return db_.execCount(
        QStringLiteral("INSERT INTO %1.MOVIMENTACAO (%2) ").arg(esquema_, QLatin1String(kColunas)) +
            selecao,
        valores);
}

bool registrar_movimentacao(App& app, const QString& cod_produto, const QString& descricao,
                            double qtd_anterior, double qtd_movimento, const QString& motivo,
                            const QString& operador, const QString& origem, int modo) {
    // Collects the message of either failure, opening or writing, so that both end in the one
    // dialog below.
    QString erro;
    Database journal;
    if (journal.openShared(caminhoMovimentacao(app.paths()))) {
        try {
            registrar_movimentacao(journal,
                                   {cod_produto, descricao, qtd_anterior, qtd_movimento, motivo,
                                    operador, origem, modo},
                                   app.clock().today());
            return true;
        } catch (const DbError& e) {
            erro = e.message();
        }
    } else {
        erro = journal.lastError();
    }
    app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
    return false;
}

} // namespace kv
