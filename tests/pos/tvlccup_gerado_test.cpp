#include "analysis/logs_mes.h"
#include "pos/tvlccup_dados.h"
#include "support/vendas_teste.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

int linhasDoMes(const QString& mes) {
    Database db;
    EXPECT_TRUE(db.open(mes)) << db.lastError().toStdString();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGS")).toInt();
}

int linhasDoCupom(const QString& mes, const QDate& dia, int cupom) {
    Database db;
    EXPECT_TRUE(db.open(mes)) << db.lastError().toStdString();
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) ") + QLatin1String(kLogsDoCupom),
                {1, dia.toString(Qt::ISODate), cupom})
        .toInt();
}

// A coupon of a day the checkouts sold: once cancelled, its journal still reads line by line as
// the checkout writes it, without the coupon's items, and only that coupon's rows of the day
// leave the month's LOGS.
TEST(TvlccupGerado, TheRewrittenJournalStillReadsAndOnlyTheCouponGoes) {
    TestStore loja;
    const QDate dia(2026, 3, 2);
    mesPequeno(loja, gerador::TipoPdv::SuiteAntigo, dia);
    App& app = loja.app();
    const QString diario = caminhoDiarioCaixa(app.paths(), QStringLiteral("1"), dia);
    const QString mes = caminhoMesLogs(app.paths(), mesAnoArquivo(dia));

    const QList<LinhaDiario> antes = lerDiarioGerado(diario, dia, {});
    int cupom = 0;
    for (const LinhaDiario& l : antes)
        if (l.tipo == LinhaDiario::Tipo::Item && cupom == 0) cupom = l.cupom;
    ASSERT_GT(cupom, 0);
    const int doCupom = linhasDoCupom(mes, dia, cupom);
    const int doMes = linhasDoMes(mes);
    ASSERT_GT(doCupom, 0);
    auto itensDe = [cupom](const QList<LinhaDiario>& linhas) {
        int n = 0;
        for (const LinhaDiario& l : linhas)
            n += l.tipo == LinhaDiario::Tipo::Item && l.cupom == cupom;
        return n;
    };

    QFile f(diario);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    f.close();
    // The checks of the search take every coupon of the day as the checkout writes it.
    QList<int> conferidos;
    for (const LinhaDiario& l : antes)
        if ((l.tipo == LinhaDiario::Tipo::Item || l.tipo == LinhaDiario::Tipo::ItemCancelado) &&
            !conferidos.contains(l.cupom))
            conferidos << l.cupom;
    for (const int c : conferidos)
        EXPECT_EQ(defeitoCupomTvl(conteudo, QString::number(c), diario), std::nullopt) << c;
    const QList<ItemCupomDiario> listados =
        itensDoCupom(app.mercado(), conteudo, QString::number(cupom));
    ASSERT_FALSE(listados.isEmpty());
    QList<ItemCancelado> itens;
    Money total;
    for (const ItemCupomDiario& i : listados) {
        itens << ItemCancelado{.cod_produto = i.cod_produto,
                               .quantidade = i.quantidade,
                               .preco_unitario = i.preco_unitario,
                               .total = i.total,
                               .descricao_listada = {}};
        total += i.total;
    }
    const VendaCancelada venda{.fluxo = FluxoCancelamento::TvlAutomatico,
                               .caixa = QStringLiteral("1"),
                               .data = dia,
                               .cupom = QString::number(cupom),
                               .hora = {},
                               .total = total};
    const ResultadoCancelamentoTvl r = cancelarCupomTvl(app, venda, itens);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();

    QList<LinhaDiario> depois;
    ASSERT_NO_THROW(depois = lerDiarioGerado(diario, dia, {}));
    EXPECT_EQ(itensDe(depois), 0);
    EXPECT_GT(itensDe(antes), 0);
    EXPECT_EQ(linhasDoCupom(mes, dia, cupom), 0);
    EXPECT_EQ(linhasDoMes(mes), doMes - doCupom);
}

} // namespace
