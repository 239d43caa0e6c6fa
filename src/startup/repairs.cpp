/*
 * Two start-up repairs on the main database, each guarded by a marker file whose existence, not
 * content, stops it from running again. Both store their changes first and write the marker last,
 * so an interrupted run is repeated at the next start. The price numbering also depends on the
 * configuration items held in the run state, which must be loaded before it is called. Database
 * and file errors end in a dialog and a false result, the same result as when there was nothing to
 * do.
 */
#include "startup/repairs.h"

#include "platform/files.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <vector>

namespace kv {

namespace {

void mostrarErro(App& app, const QString& descricao) {
    app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + descricao, kTituloPellaro);
}

} // namespace

QString contaFluxoCorrigida(const QString& descricao, const QString& conta) {
    QString codigo = conta;
    // The search is case-sensitive, and the 4 skips "Doc." itself so that the number is read from
    // what follows.
    const int doc = descricao.indexOf(QLatin1String("Doc."));
    if (doc >= 0) {
        const double numero = valorNumerico(QStringView(descricao).mid(doc + 4));
        if (numero > 0)
            codigo =
                numero < 1 ? QString::number(numero, 'f', 1) : QString::number(numero, 'g', 15);
    }
    // Tested after the number, so these two texts win over any value read from the description.
    if (descricao.contains(QLatin1String("Doc.DUPLICATA")) ||
        descricao.contains(QLatin1String("Pg. :Forn.")))
        codigo = QStringLiteral("0.1");
    QString semBrancos = codigo;
    semBrancos.remove(QLatin1Char(' '));
    const int ponto = semBrancos.indexOf(QLatin1Char('.'));
    // Cuts without rounding: "1.234" has its point at 1 and three characters after it, so left(4)
    // gives "1.23". Blanks are dropped only when this cut happens.
    if (ponto >= 0 && semBrancos.size() - ponto - 1 > 2) codigo = semBrancos.left(ponto + 3);
    return codigo;
}

bool numerar_preco1(App& app) {
    const QString marcador = app.paths().data(QStringLiteral("ELGIN.TXT"));
    if (QFile::exists(marcador) || !app.state.itemSim(57)) return false;
    try {
        // The table's order is the order of its key, the product code; rows without a code
        // come last on both engines. PRODUTOS has no key column, and a code may be missing or
        // held twice: each row is reached by the engine's own address of it, so that every
        // row gets a number of its own.
        Database& db = app.mercado();
        const QString linha = db.enderecoLinha();
        // One statement numbers the whole table; rows with equal codes are ordered by their row
        // address.
        db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECO1 = ordem.n FROM (SELECT %1 AS linha, "
                               "row_number() OVER (ORDER BY CASE WHEN COD_PRODUTO IS NULL THEN 1 "
                               "ELSE 0 END, COD_PRODUTO, %1) AS n FROM PRODUTOS) AS ordem "
                               "WHERE PRODUTOS.%1 = ordem.linha")
                    .arg(linha));
    } catch (const DbError& e) {
        mostrarErro(app, e.message());
        return false;
    }
    // Opening for writing is enough to create the empty marker. If it fails, the numbers are
    // already stored and the next start assigns them again.
    QFile arquivo(marcador);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        mostrarErro(app, arquivo.errorString() + QStringLiteral(": ") + marcador);
        return false;
    }
    return true;
}

bool marcarContasFluxoCorrigidas(const Paths& paths, QString* erro) {
    return writeTextFile(paths.data(QStringLiteral("SERVICO.TXT")), {QStringLiteral("1")}, erro);
}

bool corrigir_contas_fluxo(App& app) {
    if (QFile::exists(app.paths().data(QStringLiteral("SERVICO.TXT")))) return false;
    Database& db = app.mercado();
    try {
        // A database without the cash-flow table has nothing to repair.
        if (db.tableExists(QStringLiteral("FLUXO"))) {
            // Changes are collected first and applied after the read, so the loop never updates
            // the table it is walking.
            std::vector<std::pair<qint64, QString>> mudados;
            Transaction t(db);
            QSet<QString> despesas;
            // Without DESPESAS the set stays empty: no row qualifies for a change, yet the marker
            // is still written.
            if (db.tableExists(QStringLiteral("DESPESAS")))
                for (const QString& codigo :
                     db.textos(QStringLiteral("SELECT CODIGO FROM DESPESAS")))
                    despesas.insert(codigo);
            QSqlQuery q = db.query(
                QStringLiteral("SELECT ID, DESCRICAO, CODIGO_CONTA, SAIDAENTRADA FROM FLUXO"));
            while (proximaLinha(q)) {
                const QString conta = q.value(2).toString();
                // A null SAIDAENTRADA reads as 0 and so counts as an outflow.
                if (q.value(3).toInt() == 1 || despesas.contains(conta.trimmed())) continue;
                const QString corrigida = contaFluxoCorrigida(q.value(1).toString(), conta);
                if (corrigida != conta && despesas.contains(corrigida.trimmed()))
                    mudados.emplace_back(q.value(0).toLongLong(), corrigida);
            }
            for (const auto& [id, corrigida] : mudados)
                db.exec(QStringLiteral("UPDATE FLUXO SET CODIGO_CONTA = ? WHERE ID = ?"),
                        {corrigida, id});
            t.commit();
        }
    } catch (const DbError& e) {
        mostrarErro(app, e.message());
        return false;
    }
    QString erro;
    // Reached only after the commit, or when FLUXO does not exist.
    if (!marcarContasFluxoCorrigidas(app.paths(), &erro)) {
        mostrarErro(app, erro);
        return false;
    }
    return true;
}

} // namespace kv
