/*
 * Rebuilds past daily stock snapshots from the current catalogue and the recorded sales, and runs
 * the minimum-quantity calculation once for the demo store. For the snapshots, products and sales
 * by day are loaded first; the walk then goes from yesterday back three months, carrying a running
 * total of what each product sold after the day in hand, which is added to the current stock.
 * Snapshot files are opened as the walk reaches them, with one transaction per file. Both entry
 * points turn exceptions into false and a message.
 */
#include "setup/fotos_estoque_demo.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/quantity.h"
#include "startup/manutencao_diaria.h"
#include "stock/quantidade_minima.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <vector>

namespace kv {

namespace {

// The catalogue as read once: value i of a row belongs to column i of colunas. The two indexes
// point into that same order and stay -1 when PRODUTOS lacks the column.
struct Produtos {
    QStringList colunas; // the snapshot's columns PRODUTOS has, in the snapshot's order
    std::vector<QVariantList> linhas;
    int codigo = -1;
    int estoque = -1;
};

Produtos lerProdutosFoto(Database& mercado) {
    Produtos p;
    const QStringList existentes = mercado.columns(QStringLiteral("PRODUTOS"));
    // The match ignores case but the snapshot's own spelling is kept, so the exact lookups of the
    // two indexes below work however PRODUTOS spells its columns.
    for (const QString& c : colunasFoto())
        if (existentes.contains(c, Qt::CaseInsensitive)) p.colunas << c;
    p.codigo = int(p.colunas.indexOf(QStringLiteral("COD_PRODUTO")));
    p.estoque = int(p.colunas.indexOf(QStringLiteral("ESTOQUEATUAL")));
    QStringList nomes;
    for (const QString& c : p.colunas)
        nomes << quoteIdentifier(c);
    QSqlQuery q = mercado.query(QStringLiteral("SELECT %1 FROM PRODUTOS ORDER BY COD_PRODUTO")
                                    .arg(nomes.join(QStringLiteral(", "))));
    while (proximaLinha(q)) {
        QVariantList linha;
        for (int i = 0; i < p.colunas.size(); ++i)
            linha << q.value(i);
        p.linhas.push_back(std::move(linha));
    }
    return p;
}

// What each product sold on each day from `inicio` on, by day and code.
QHash<QDate, QHash<QString, double>> vendas(Database& mercado, const QDate& inicio) {
    // Several sales of a product on one day add up, starting from the 0 that operator[] creates.
    // The query has no upper date, so today's sales are included.
    QHash<QDate, QHash<QString, double>> porDia;
    QSqlQuery q = mercado.query(
        QStringLiteral("SELECT DATA, COD_PRODUTO, QUANTIDADE FROM DESEMPENHO WHERE DATA >= ?"),
        {inicio.toString(Qt::ISODate)});
    while (proximaLinha(q))
        porDia[QDate::fromString(q.value(0).toString(), Qt::ISODate)][q.value(1).toString()] +=
            q.value(2).toDouble();
    return porDia;
}

} // namespace

bool criarFotosEstoqueDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    try {
        Database mercado;
        if (!mercado.openShared(paths.data(QStringLiteral("MERCADO.mdb"))))
            throw DbError(mercado.lastError());
        const QDate inicio = hoje.addMonths(-3);
        const Produtos produtos = lerProdutosFoto(mercado);
        const QHash<QDate, QHash<QString, double>> vendidos = vendas(mercado, inicio);

        // Walking back from yesterday, what was sold after a day is still on the shelf that day.
        QHash<QString, double> vendidoDepois;
        // The walk starts at yesterday, so the total must already hold what was sold from today
        // on.
        for (auto it = vendidos.cbegin(); it != vendidos.cend(); ++it)
            if (it.key() >= hoje)
                for (auto v = it.value().cbegin(); v != it.value().cend(); ++v)
                    vendidoDepois[v.key()] += v.value();

        QStringList destino;
        for (const QString& c : produtos.colunas)
            destino << quoteIdentifier(c);
        // The two collection columns come last, after the product columns; the bindings at size
        // and size + 1 below depend on it.
        destino << QStringLiteral("DATA_DA_COLETA") << QStringLiteral("HORA_DA_COLETA");
        const QString insercao =
            QStringLiteral("INSERT INTO ESTOQUE (%1) VALUES (%2)")
                .arg(destino.join(QStringLiteral(", ")),
                     QStringList(destino.size(), QStringLiteral("?")).join(QStringLiteral(", ")));

        std::unique_ptr<Database> foto;
        // Declared after foto so that it is destroyed first: the transaction must not outlive its
        // database.
        std::unique_ptr<Transaction> transacao;
        QString arquivo;
        for (QDate dia = hoje.addDays(-1); dia >= inicio; dia = dia.addDays(-1)) {
            const QString caminho = caminhoFotoEstoque(paths, dia);
            // Consecutive days with the same path share one open file. On a change the old
            // transaction is committed and released before foto is replaced, because it works on
            // the database being closed. If a later file fails, the ones committed stay, and a new
            // run skips their days.
            if (caminho != arquivo) {
                if (transacao) transacao->commit();
                transacao.reset();
                foto = std::make_unique<Database>();
                // SQLite creates a missing file but not its folder.
                QDir().mkpath(QFileInfo(caminho).absolutePath());
                if (!foto->open(caminho, Database::Open::Create)) throw DbError(foto->lastError());
                criarTabelaFoto(mercado, *foto);
                transacao = std::make_unique<Transaction>(*foto);
                arquivo = caminho;
            }
            const QString iso = dia.toString(Qt::ISODate);
            // One row with the date is enough to count the day as done.
            const bool feito =
                foto->scalar(QStringLiteral("SELECT 1 FROM ESTOQUE WHERE DATA_DA_COLETA = ? "
                                            "LIMIT 1"),
                             {iso})
                    .isValid();
            if (!feito) {
                QSqlQuery inserir = foto->prepare(insercao);
                for (const QVariantList& linha : produtos.linhas) {
                    for (int i = 0; i < linha.size(); ++i) {
                        QVariant valor = linha.at(i);
                        // A null stock stays null, and a product with no later sales gets 0 added.
                        // The sum is rounded because adding doubles can leave stray decimals.
                        if (i == produtos.estoque && !valor.isNull())
                            valor = arredondarQuantidade(
                                valor.toDouble() +
                                vendidoDepois.value(linha.at(produtos.codigo).toString()));
                        inserir.bindValue(i, valor);
                    }
                    inserir.bindValue(int(linha.size()), iso);
                    inserir.bindValue(int(linha.size()) + 1, QStringLiteral("07:30:00"));
                    runPrepared(inserir);
                }
            }
            // A day's sales join the total only after its snapshot, so they count for earlier days
            // alone. With 10 in stock now, 3 sold today and 2 yesterday, yesterday shows 13 and
            // the day before 15. This also runs for days already stored, or the earlier ones would
            // come out too low.
            const auto doDia = vendidos.constFind(dia);
            if (doDia != vendidos.cend())
                for (auto v = doDia->cbegin(); v != doDia->cend(); ++v)
                    vendidoDepois[v.key()] += v.value();
        }
        // The last file reached has no path change after it to commit its transaction.
        if (transacao) transacao->commit();
        return true;
    } catch (const std::exception& e) {
        if (erro) *erro = QString::fromStdString(e.what());
        return false;
    }
}

bool calcularQuantidadesMinimasDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    try {
        Database cfg;
        if (!cfg.openShared(paths.data(QStringLiteral("CFGTVL20.MDB"))))
            throw DbError(cfg.lastError());
        // Item n is the first column of row n, in the table's stored order.
        const QStringList itens =
            cfg.textos(QStringLiteral("SELECT VALOR FROM CONFIGURACAO ORDER BY ID"));
        Database mercado;
        if (!mercado.openShared(paths.data(QStringLiteral("MERCADO.mdb"))))
            throw DbError(mercado.lastError());
        // Item 59 sits at index 58 of the list. A missing, empty or non-numeric value gives 0
        // safety days.
        gerar_agora(mercado, kTodosQtdMprd, itens.value(58).toInt(), hoje);
        return true;
    } catch (const std::exception& e) {
        if (erro) *erro = QString::fromStdString(e.what());
        return false;
    }
}

} // namespace kv
