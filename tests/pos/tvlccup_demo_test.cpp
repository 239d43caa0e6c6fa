#include "analysis/logs_mes.h"
#include "gerador/gerador_vendas.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "pos/TVLCCUP.h"
#include "pos/tvlccup_dados.h"
#include "setup/pos_demo.h"
#include "startup/app.h"
#include "support/operador.h"
#include "support/test_store.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const QDate kDiaVenda(2026, 3, 9);

// The demo store's checkouts and their sales, the year's summary beside the month files, as a
// new user meets them: a sale undone from the stock window leaves every record of it.
class TvlccupDemo : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja opcoes;
        opcoes.demo = true;
        opcoes.produtos = 200;
        opcoes.hoje = QDate(2026, 3, 10);
        QString erro;
        ASSERT_TRUE(store.abrirLoja(opcoes, &erro)) << erro.toStdString();
        ASSERT_TRUE(store.carregarConfiguracao());
        ASSERT_TRUE(criarPosDemo(app().paths(), opcoes.hoje, &erro)) << erro.toStdString();
        ASSERT_TRUE(gerador::gerarVendasDemo(app().paths(), opcoes.hoje, &erro))
            << erro.toStdString();
        store.entrarComoGerente();
        app().state.itens_configuracao[17] = QStringLiteral("S"); // item 18: stock given back
        app().state.itens_configuracao[42] = QStringLiteral("S"); // item 43: the suite's checkouts
    }

    App& app() { return store.app(); }

    // The first coupon of checkout 1's journal of the sale's day.
    QString primeiroCupom() {
        QFile f(caminhoDiarioCaixa(app().paths(), QStringLiteral("1"), kDiaVenda));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const auto m = QRegularExpression(QStringLiteral("CUPOM (\\d+)"))
                           .match(QString::fromLatin1(f.readAll()));
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // Rows of checkout 1 on the sale's day in a file of the month's layout, all or of a coupon.
    static qlonglong linhas(const QString& arquivo, qlonglong cupom = -1) {
        Database db;
        EXPECT_TRUE(db.open(arquivo));
        QSqlQuery q =
            db.query(QStringLiteral("SELECT count(*) FROM LOGS WHERE MAQUINA = 1 AND DATA = ? AND "
                                    "(? < 0 OR numerodocupom = ?)"),
                     {kDiaVenda.toString(Qt::ISODate), cupom, cupom});
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    QString mes() const {
        return caminhoMesLogs(const_cast<TestStore&>(store).app().paths(), QStringLiteral("0326"));
    }
    QString ano() const {
        return caminhoResumoAnual(const_cast<TestStore&>(store).app().paths(), 2026);
    }

    TestStore store;
};

TEST_F(TvlccupDemo, ACouponCancelledLeavesTheMonthTheYearsSummaryAndTheJournal) {
    const QString cupom = primeiroCupom();
    ASSERT_FALSE(cupom.isEmpty());
    const qlonglong numero = cupom.toLongLong();
    ASSERT_GT(linhas(ano(), numero), 0);
    const qlonglong noAno = linhas(ano());

    TVLCCUP w(app());
    abrirJanela(&w);
    digitarNaCaixa(w.Text1[0], QStringLiteral("1"));
    digitarNaCaixa(w.Text1[1], QStringLiteral("090326"));
    digitarNaCaixa(w.Text1[2], cupom);
    clicar(&w, QStringLiteral("Pes&quisar"));
    ASSERT_GT(w.grid_cupom->maxRows(), 1) << store.dialogs().texts().join('|').toStdString();
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(&w, QStringLiteral("&Cancelar cupom"));
    ASSERT_EQ(store.dialogs().messages.size(), 1)
        << store.dialogs().texts().join('|').toStdString();
    store.dialogs().clear();
    EXPECT_EQ(linhas(mes(), numero), 0);
    EXPECT_EQ(linhas(ano(), numero), 0);
    EXPECT_GT(linhas(ano()), 0);
    EXPECT_LT(linhas(ano()), noAno);

    // Searched again: nothing of it is listed, nothing left of the earlier listing, and the
    // operator is told so; "Cancelar cupom" then says why it does nothing.
    digitarNaCaixa(w.Text1[2], cupom);
    clicar(&w, QStringLiteral("Pes&quisar"));
    EXPECT_EQ(w.grid_cupom->maxRows(), 0);
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Nada a devolver: o cupom %1 não está no diário do PDV 1 "
                                         "de 09/03/2026, ou nenhum de seus produtos está "
                                         "cadastrado.")
                              .arg(numero)});
    store.dialogs().clear();
    clicar(&w, QStringLiteral("&Cancelar cupom"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Pesquise o cupom antes de cancelá-lo.")});
}

TEST_F(TvlccupDemo, ARowGivenBackOnTheManualTabLeavesOneRowOfTheYearsSummary) {
    const qlonglong noMes = linhas(mes()), noAno = linhas(ano());
    TVLCCUP w(app());
    abrirJanela(&w);
    clicarAba(&w, QStringLiteral("Manual"));
    digitarNaCaixa(w.Text2[3], QStringLiteral("1"));
    digitarNaCaixa(w.Text2[0], QStringLiteral("090326"));
    digitarNaCaixa(w.Text2[1], QStringLiteral("00:00"));
    digitarNaCaixa(w.Text2[2], QStringLiteral("23:59"));
    clicar(&w, QStringLiteral("&Pesquisar"));
    ASSERT_GT(w.GRID1->maxRows(), 1) << store.dialogs().texts().join('|').toStdString();
    clicarCelula(w.GRID1, 1, 3);
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(&w, QStringLiteral("E&xcluir"));
    EXPECT_EQ(store.dialogs().messages.size(), 1)
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(linhas(mes()), noMes - 1);
    EXPECT_EQ(linhas(ano()), noAno - 1);
}

} // namespace
} // namespace kv::test
