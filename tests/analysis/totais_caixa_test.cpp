#include "analysis/logs_mes.h"
#include "analysis/totais_caixa.h"
#include "platform/db.h"
#include "support/logs_teste.h"
#include "support/test_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const QDate kDiaTotais(2026, 3, 10);

Money reaisTotais(qint64 r) {
    return Money::fromReais(r);
}

// A tender, total or customer row of checkout `maquina`.
LinhaLog eventoTotais(int maquina, int operacao, qint64 valorReais, QDate dia = kDiaTotais) {
    LinhaLog l;
    l.maquina = maquina;
    l.data = dia;
    l.operacao = operacao;
    l.recebido = reaisTotais(valorReais);
    return l;
}

class TotaisCaixa : public ::testing::Test {
protected:
    TotaisPorCaixa totais(const QList<LinhaLog>& linhas, QDate de = kDiaTotais,
                          QDate ate = kDiaTotais) {
        const QString caminho = dir.filePath(QStringLiteral("%1.MDB").arg(++arquivos));
        gravarLogs(caminho, linhas);
        Database mes;
        EXPECT_TRUE(abrirMesLogs(mes, caminho));
        return totaisPorCaixa(mes, de, ate);
    }
    QTemporaryDir dir;
    int arquivos = 0;
};

TEST_F(TotaisCaixa, UmaLinhaPorCaixaAteAMaior) {
    // Checkouts 1, 2 and 5: rows 1 to 5, 3 and 4 empty. The highest checkout is the file's, even
    // on another day.
    const TotaisPorCaixa t =
        totais({eventoTotais(1, 4, 10), eventoTotais(2, 4, 20), eventoTotais(5, 58, 5),
                eventoTotais(6, 4, 1, kDiaTotais.addDays(3))});
    EXPECT_EQ(t.maiorMaquina, 6);
    ASSERT_EQ(t.maquinas.size(), 6);
    const bool comLinhas[] = {true, true, false, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.maquinas[i].temLinhas, comLinhas[i]) << i + 1;
    EXPECT_EQ(t.maquinas[0].total, reaisTotais(10));
    EXPECT_EQ(t.maquinas[4].cartao, reaisTotais(5));
    EXPECT_EQ(t.soma.total, reaisTotais(30));
}

TEST_F(TotaisCaixa, Colunas) {
    struct Caso {
        const char* nome;
        QList<LinhaLog> linhas; // checkout 1's rows
        TotaisMaquina esperado;
    };
    const auto esperado = [](qint64 ticket, qint64 cartao, qint64 cheque, qint64 outros,
                             std::optional<qint64> dinheiro, qint64 cancelado, qint64 total,
                             qint64 clientes) {
        TotaisMaquina t;
        t.temLinhas = true;
        t.ticket = reaisTotais(ticket);
        t.cartao = reaisTotais(cartao);
        t.cheque = reaisTotais(cheque);
        t.outros = reaisTotais(outros);
        if (dinheiro) t.dinheiro = reaisTotais(*dinheiro);
        t.cancelado = reaisTotais(cancelado);
        t.total = reaisTotais(total);
        t.clientes = clientes;
        return t;
    };
    const Caso casos[] = {
        {"every tender; cash is the rest less the cancellations",
         {eventoTotais(1, 4, 200), eventoTotais(1, 57, 10), eventoTotais(1, 58, 50),
          eventoTotais(1, 55, 20), eventoTotais(1, 56, 5), eventoTotais(1, 70, 15),
          eventoTotais(1, 7, 0), eventoTotais(1, 7, 0), eventoTotais(1, 7, 0)},
         esperado(10, 50, 20, 5, 100, 15, 200, 3)},
        {"card only: cash empty",
         {eventoTotais(1, 4, 80), eventoTotais(1, 58, 80), eventoTotais(1, 7, 0)},
         esperado(0, 80, 0, 0, std::nullopt, 0, 80, 1)},
        {"tenders above the total: cash empty, not negative",
         {eventoTotais(1, 4, 50), eventoTotais(1, 58, 40), eventoTotais(1, 70, 20)},
         esperado(0, 40, 0, 0, std::nullopt, 20, 50, 0)},
        {"several rows of a code add up; other codes change nothing",
         {eventoTotais(1, 4, 30), eventoTotais(1, 4, 70), eventoTotais(1, 54, 999),
          eventoTotais(1, 62, 999), eventoTotais(1, 51, 999), eventoTotais(1, 99, 999)},
         esperado(0, 0, 0, 0, 100, 0, 100, 0)},
    };
    for (const Caso& c : casos) {
        const TotaisPorCaixa t = totais(c.linhas);
        ASSERT_EQ(t.maquinas.size(), 1) << c.nome;
        const TotaisMaquina& m = t.maquinas[0];
        const TotaisMaquina& e = c.esperado;
        EXPECT_EQ(m.temLinhas, e.temLinhas) << c.nome;
        EXPECT_EQ(m.ticket, e.ticket) << c.nome;
        EXPECT_EQ(m.cartao, e.cartao) << c.nome;
        EXPECT_EQ(m.cheque, e.cheque) << c.nome;
        EXPECT_EQ(m.outros, e.outros) << c.nome;
        EXPECT_EQ(m.dinheiro, e.dinheiro) << c.nome;
        EXPECT_EQ(m.cancelado, e.cancelado) << c.nome;
        EXPECT_EQ(m.total, e.total) << c.nome;
        EXPECT_EQ(m.clientes, e.clientes) << c.nome;
    }
}

TEST_F(TotaisCaixa, PeriodoAcumulaDias) {
    const QList<LinhaLog> linhas = {
        eventoTotais(1, 4, 100, kDiaTotais),
        eventoTotais(1, 4, 50, kDiaTotais.addDays(1)),
        eventoTotais(1, 4, 1000, kDiaTotais.addDays(2)),
        eventoTotais(1, 58, 30, kDiaTotais.addDays(1)),
        eventoTotais(2, 4, 7, kDiaTotais.addDays(-1)),
        eventoTotais(1, 7, 0, kDiaTotais),
        eventoTotais(1, 7, 0, kDiaTotais.addDays(1)),
    };
    const TotaisPorCaixa t = totais(linhas, kDiaTotais, kDiaTotais.addDays(1));
    ASSERT_EQ(t.maquinas.size(), 2);
    EXPECT_EQ(t.maquinas[0].total, reaisTotais(150));
    EXPECT_EQ(t.maquinas[0].cartao, reaisTotais(30));
    EXPECT_EQ(t.maquinas[0].dinheiro, reaisTotais(120));
    EXPECT_EQ(t.maquinas[0].clientes, 2);
    EXPECT_FALSE(t.maquinas[1].temLinhas); // its only day is before the period
}

TEST_F(TotaisCaixa, LinhaDeTotais) {
    // Cash of the totals row sums the checkouts' cash cells, empty ones as 0.
    const TotaisPorCaixa t =
        totais({eventoTotais(1, 4, 100), eventoTotais(1, 58, 40), eventoTotais(1, 7, 0),
                eventoTotais(2, 4, 10), eventoTotais(2, 57, 30), eventoTotais(3, 4, 60),
                eventoTotais(3, 70, 5), eventoTotais(3, 7, 0)});
    EXPECT_EQ(t.soma.total, reaisTotais(170));
    EXPECT_EQ(t.soma.cartao, reaisTotais(40));
    EXPECT_EQ(t.soma.ticket, reaisTotais(30));
    EXPECT_EQ(t.soma.cancelado, reaisTotais(5));
    EXPECT_EQ(t.soma.dinheiro, reaisTotais(60 + 55));
    EXPECT_EQ(t.soma.clientes, 2);

    const TotaisPorCaixa vazio = totais({});
    EXPECT_EQ(vazio.maiorMaquina, 0);
    EXPECT_TRUE(vazio.maquinas.isEmpty());
    EXPECT_EQ(vazio.soma.dinheiro, Money());
    EXPECT_EQ(vazio.soma.total, Money());
}

TEST_F(TotaisCaixa, ResumoCorrigido) {
    // The summary's cash is the total less the four tenders, whatever its sign, cancellations
    // left in; the per-checkout cash also took them off.
    struct Caso {
        const char* nome;
        QList<LinhaLog> linhas;
        qint64 dinheiro;
    };
    const Caso casos[] = {
        {"cancellations not taken off",
         {eventoTotais(1, 4, 200), eventoTotais(1, 58, 50), eventoTotais(1, 57, 30),
          eventoTotais(1, 70, 20)},
         120},
        {"negative",
         {eventoTotais(1, 4, 100), eventoTotais(1, 58, 80), eventoTotais(1, 55, 30),
          eventoTotais(1, 56, 5)},
         -15},
    };
    for (const Caso& c : casos) {
        const TotaisPorCaixa t = totais(c.linhas);
        const ResumoCorrigido r = resumoCorrigido(t);
        EXPECT_EQ(r.dinheiro, reaisTotais(c.dinheiro)) << c.nome;
        EXPECT_EQ(r.cartao, t.soma.cartao) << c.nome;
        EXPECT_EQ(r.ticket, t.soma.ticket) << c.nome;
        EXPECT_EQ(r.cheque, t.soma.cheque) << c.nome;
        EXPECT_EQ(r.outros, t.soma.outros) << c.nome;
        EXPECT_EQ(r.total, t.soma.total) << c.nome;
        EXPECT_EQ(r.itensCancelados, t.soma.cancelado) << c.nome;
    }
    EXPECT_EQ(resumoCorrigido(totais({eventoTotais(1, 4, 200), eventoTotais(1, 70, 20)})).dinheiro,
              reaisTotais(200));
}

TEST(TotaisCaixaMes, DiaDeOutroMes) {
    // The day's own month file, whatever month the first tab searched.
    TestStore store;
    const Paths& p = store.app().paths();
    const QDate fevereiro(2026, 2, 27);
    gravarLogs(caminhoMesLogs(p, mesAnoArquivo(kDiaTotais)), {eventoTotais(1, 4, 10)});
    gravarLogs(caminhoMesLogs(p, mesAnoArquivo(fevereiro)),
               {eventoTotais(1, 4, 40, fevereiro), eventoTotais(3, 4, 2, fevereiro)});
    Database mes;
    ASSERT_TRUE(abrirMesLogs(mes, caminhoMesLogs(p, mesAnoArquivo(fevereiro))));
    const TotaisPorCaixa t = totaisPorCaixa(mes, fevereiro, fevereiro);
    EXPECT_EQ(t.maiorMaquina, 3);
    EXPECT_EQ(t.soma.total, reaisTotais(42));
}

} // namespace
} // namespace kv::test
