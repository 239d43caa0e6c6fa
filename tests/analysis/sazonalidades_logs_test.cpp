#include "analysis/logs_mes.h"
#include "analysis/sazonalidades_logs.h"
#include "platform/db.h"
#include "setup/loja.h"
#include "support/banco_teste.h"
#include "support/logs_teste.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A store whose main database runs on the run's engine, and a March whose rows carry tags of
// an earlier tagging.
class SazonalidadesLogs : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        const std::pair<const char*, const char*> produtos[] = {
            {"000000000001", "NATAL-PASCOA-"}, // two seasons
            {"000000000002", "DIA D'AGUA-"},   // an apostrophe
            {"000000000003", ""},              // its season was taken away
            {"000000000004", "PASCOA-"},       // no sale this month
        };
        for (const auto& [codigo, sazonalidade] : produtos)
            mercado().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, "
                                          "SAZONALIDADE) VALUES (?, ?, ?)"),
                           {QString::fromLatin1(codigo), QStringLiteral("PRODUTO"),
                            QString::fromLatin1(sazonalidade)});
        const QDate inicio(2026, 3, 1);
        QList<LinhaLog> linhas;
        // Product 1 on the first and last day, 2 once, 3 with a stale tag, 5 (not in the
        // catalogue) with a stale tag, and a tender row.
        for (const auto& [codigo, dia, ok] :
             {std::tuple{"000000000001", 0, "VELHO-"}, std::tuple{"000000000002", 4, ""},
              std::tuple{"000000000003", 9, "PASCOA-"}, std::tuple{"000000000001", 30, ""},
              std::tuple{"000000000005", 15, "NATAL-"}, std::tuple{"", 15, ""}}) {
            LinhaLog l;
            l.codigo = QString::fromLatin1(codigo);
            l.data = inicio.addDays(dia);
            l.ok = QString::fromLatin1(ok);
            l.operacao = l.codigo.isEmpty() ? 58 : 62;
            linhas << l;
        }
        caminho = caminhoMesLogs(store.app().paths(), mesAnoArquivo(inicio));
        gravarLogs(caminho, linhas);
        ASSERT_TRUE(abrirMesLogs(mes, caminho));
    }

    Database& mercado() { return store.app().mercado(); }
    // OK of every row, in ID order.
    QStringList tags() {
        QStringList r;
        QSqlQuery q = mes.query(QStringLiteral("SELECT COALESCE(OK, '') FROM LOGS ORDER BY ID"));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    TestStore store;
    QString caminho;
    Database mes;
};

TEST_F(SazonalidadesLogs, MesInteiroMarcado) {
    const QStringList esperado = {"NATAL-PASCOA-", "DIA D'AGUA-", "", "NATAL-PASCOA-", "", ""};
    EXPECT_EQ(acertarSazonalidades(mercado(), mes), 3);
    EXPECT_EQ(tags(), esperado);
    // Again: the same tags, and no row written (any write would be refused).
    recusar(mes, QStringLiteral("LOGS"), QStringLiteral("UPDATE"), QStringLiteral("disco cheio"));
    EXPECT_EQ(acertarSazonalidades(mercado(), mes), 3);
    EXPECT_EQ(tags(), esperado);
    permitir(mes, QStringLiteral("LOGS"));
    // A season search finds the rows by either name.
    FiltroLogs f;
    f.de = QDate(2026, 3, 1);
    f.ate = QDate(2026, 3, 31);
    f.sazonalidades = {QStringLiteral("PASCOA")};
    const auto c = consultaListagem(f, &mes);
    ASSERT_TRUE(c.has_value());
    QSqlQuery q = mes.query(c->sql, c->valores);
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    EXPECT_EQ(ids, (QList<int>{1, 4}));
}

TEST_F(SazonalidadesLogs, SazonalidadeRetirada) {
    ASSERT_EQ(acertarSazonalidades(mercado(), mes), 3);
    mercado().exec(
        QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = '' WHERE COD_PRODUTO = '000000000001'"));
    mercado().exec(QStringLiteral(
        "UPDATE PRODUTOS SET SAZONALIDADE = 'NATAL-' WHERE COD_PRODUTO = '000000000002'"));
    EXPECT_EQ(acertarSazonalidades(mercado(), mes), 1);
    EXPECT_EQ(tags(), (QStringList{"", "NATAL-", "", "", "", ""}));
}

TEST_F(SazonalidadesLogs, FalhaDeixaOMesComoEstava) {
    const QStringList antes = tags();
    recusar(mes, QStringLiteral("LOGS"), QStringLiteral("UPDATE"), QStringLiteral("disco cheio"),
            QStringLiteral("NEW.OK = 'DIA D''AGUA-'"));
    EXPECT_THROW(acertarSazonalidades(mercado(), mes), DbError);
    EXPECT_EQ(tags(), antes);
    EXPECT_EQ(mes.transactionDepth(), 0);
}

} // namespace
} // namespace kv::test
