// The heavy statements over a month of checkout events, each on the index that covers it.

#include "analysis/listagem_logs.h"
#include "analysis/logs_mes.h"
#include "analysis/resumo_sem_cupons.h"
#include "analysis/sazonalidades_logs.h"
#include "analysis/totais_caixa.h"
#include "platform/db.h"
#include "support/logs_teste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

class PlanosLogs : public ::testing::Test {
protected:
    void SetUp() override {
        const QString caminho = dir.filePath(QStringLiteral("0326.MDB"));
        LinhaLog linha;
        linha.data = QDate(2026, 3, 10);
        gravarLogs(caminho, {linha});
        ASSERT_TRUE(abrirMesLogs(mes, caminho));
    }

    struct Esperado {
        const char* indice;
        bool cobre = true;   // read from the index alone
        bool ordena = false; // a sort of the rows read is allowed
    };
    void verificar(const char* nome, const QString& sql, const QVariantList& valores, Esperado e) {
        const PlanoConsulta p = mes.plano(sql, valores);
        EXPECT_EQ(p.indices, QStringList{QLatin1String(e.indice)}) << nome << "\n"
                                                                   << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << nome << "\n" << p.texto.toStdString();
        EXPECT_EQ(p.texto.contains(QLatin1String("COVERING INDEX ") + e.indice), e.cobre)
            << nome << "\n"
            << p.texto.toStdString();
        if (!e.ordena) {
            EXPECT_FALSE(p.texto.contains(QLatin1String("TEMP B-TREE"))) << nome << "\n"
                                                                         << p.texto.toStdString();
        }
    }

    static FiltroLogs mes_(int maquina = 0) {
        FiltroLogs f;
        f.de = QDate(2026, 3, 1);
        f.ate = QDate(2026, 3, 31);
        f.horaDe = QStringLiteral("00:01");
        f.maquina = maquina;
        return f;
    }

    QTemporaryDir dir;
    Database mes;
};

TEST_F(PlanosLogs, TotaisPorCaixa) {
    verificar("highest checkout", consultaMaiorMaquina(), {}, {"LOGS_CAIXA"});
    // Grouped by day and checkout in the index's order: nothing sorted, for a month or a day.
    for (const int codigo : kCodigosTotais)
        for (const auto& [de, ate] :
             {std::pair{"2026-03-01", "2026-03-31"}, std::pair{"2026-03-10", "2026-03-10"}})
            verificar(qPrintable(QStringLiteral("code %1 from %2").arg(codigo).arg(de)),
                      consultaTotaisCodigo(codigo), {codigo, de, ate}, {"LOGS_TOTAIS"});
}

TEST_F(PlanosLogs, ResumoSemCupons) {
    const auto todos = consultaResumoSemCupons(mes_());
    ASSERT_TRUE(todos.has_value());
    verificar("older summary, every checkout", todos->sql, todos->valores, {"LOGS_TOTAIS"});
    // One checkout: its own rows of the tender codes, sorted by code (a few rows).
    const auto caixa = consultaResumoSemCupons(mes_(12));
    ASSERT_TRUE(caixa.has_value());
    verificar("older summary, one checkout", caixa->sql, caixa->valores,
              {"LOGS_CAIXA", true, true});
}

TEST_F(PlanosLogs, ResumoModalidades) {
    struct Caso {
        const char* nome;
        FiltroLogs filtro;
        Esperado somas, contagem;
    };
    FiltroLogs nenhum = mes_();
    nenhum.setor = FiltroLogs::Setor::Nenhum;
    FiltroLogs grupo = mes_();
    grupo.setor = FiltroLogs::Setor::Grupo;
    grupo.grupo = QStringLiteral("BEBIDAS");
    const Caso casos[] = {
        {"every checkout", mes_(), {"LOGS_TOTAIS"}, {"LOGS_ORDEM"}},
        {"one checkout", mes_(12), {"LOGS_CAIXA", true, true}, {"LOGS_CAIXA"}},
        {"items only", nenhum, {"LOGS_TOTAIS"}, {"LOGS_VENDAS"}},
        // The group is in no index: its rows are read from the table, never the whole table.
        {"one group", grupo, {"LOGS_TOTAIS", false}, {"LOGS_ORDEM", false}},
    };
    for (const Caso& c : casos) {
        const auto q = consultaResumoModalidades(c.filtro, 3);
        ASSERT_TRUE(q.has_value()) << c.nome;
        verificar(c.nome, q->somas, q->valoresSomas, c.somas);
        verificar(c.nome, q->contagem, q->valoresContagem, c.contagem);
    }
}

TEST_F(PlanosLogs, CuponsCancelados) {
    // The cancellations alone, from the index of the item and cancellation rows.
    FiltroLogs grupo = mes_();
    grupo.setor = FiltroLogs::Setor::Grupo;
    grupo.grupo = QStringLiteral("BEBIDAS");
    for (const auto& [nome, filtro] :
         {std::pair{"every checkout", mes_()}, std::pair{"one checkout", mes_(12)},
          std::pair{"one group", grupo}}) {
        const auto c = consultaCuponsCancelados(filtro);
        ASSERT_TRUE(c.has_value()) << nome;
        verificar(nome, c->sql, c->valores, {"LOGS_VENDAS"});
    }
}

TEST_F(PlanosLogs, Listagem) {
    // The listing reads every column: an index gives its rows in the listing's order.
    for (const auto& [nome, filtro, indice] : {std::tuple{"whole month", mes_(), "LOGS_ORDEM"},
                                               std::tuple{"one checkout", mes_(7), "LOGS_CAIXA"}}) {
        const auto c = consultaListagem(filtro);
        ASSERT_TRUE(c.has_value());
        verificar(nome, c->sql, c->valores, {indice, false});
    }
    // The month's coupons cancelled whole, which the suite's listings take off: few rows, read
    // from the table.
    verificar("coupons cancelled whole", sqlCuponsAnulados(), {QStringLiteral("CUPOM CANCELADO")},
              {"LOGS_VENDAS", false});
}

TEST_F(PlanosLogs, Sazonalidades) {
    verificar("the tags in the file", consultaTagsSazonalidade(), {}, {"LOGS_SAZONAL"});
    verificar("rows tagged", consultaLinhasMarcadas(), {}, {"LOGS_SAZONAL"});
    verificar("emptying a stale tag", comandoLimparSazonalidade(),
              {QStringLiteral("NATAL-"), QStringLiteral("000000000001")}, {"LOGS_SAZONAL", false});
    verificar("one product's tag", comandoMarcarSazonalidade(),
              {QStringLiteral("NATAL-"), QStringLiteral("000000000001"), QStringLiteral("NATAL-")},
              {"LOGS_PRODUTO", false});
}

} // namespace
} // namespace kv::test
