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
    app.state.itens_configuracao = QStringList(17, QString()) << QStringLiteral("S");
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

QList<QByteArray> linhasDe(const QByteArray& diario) {
    QList<QByteArray> linhas = diario.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

// Every coupon of a day of the checkouts, in both journal layouts: the rewrite takes out exactly
// the coupon's own block, from its customer line to its last payment, change or cancellation
// line, and nothing of the next coupon or of the drawer and supply lines; and what the search
// lists of a coupon whose products are all registered adds up to the total the checkout charged.
TEST(TvlccupGerado, EachCouponLeavesExactlyItsOwnLines) {
    TestStore loja;
    for (const auto& [tipo, dia] : {std::pair{gerador::TipoPdv::SuiteAntigo, QDate(2026, 3, 2)},
                                    std::pair{gerador::TipoPdv::SuiteNovo, QDate(2026, 3, 3)}}) {
        SCOPED_TRACE(int(tipo));
        mesPequeno(loja, tipo, dia, 1, 1, 40);
        App& app = loja.app();
        QFile f(caminhoDiarioCaixa(app.paths(), QStringLiteral("1"), dia));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray conteudo = f.readAll();
        const QList<QByteArray> linhas = linhasDe(conteudo);
        // A block opens with "CLIENTE <day> <hour> CUPOM nnnnnn" and runs up to the next line
        // that opens another.
        const auto abre = [](const QByteArray& l) {
            for (const char* inicio : {"CLIENTE", "GAV", "SA ", "SU ", "MAQ", "000", "100"})
                if (l.startsWith(inicio)) return true;
            return false;
        };
        int cupons = 0, conferidos = 0, comCancelado = 0;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const qsizetype marca = linhas[i].indexOf(" CUPOM ");
            if (!linhas[i].startsWith("CLIENTE") || marca < 0) continue;
            const QString cupom = QString::number(linhas[i].mid(marca + 7).trimmed().toInt());
            qsizetype fim = i + 1;
            while (fim < linhas.size() && !abre(linhas[fim]))
                ++fim;
            QList<QByteArray> esperado = linhas;
            esperado.remove(i, fim - i);
            ++cupons;
            ASSERT_EQ(linhasDe(diarioSemCupom(conteudo, cupom)), esperado) << cupom.toStdString();

            if (defeitoCupomTvl(conteudo, cupom, f.fileName())) continue;
            bool registrados = true;
            Money listado, cobrado;
            int itens = 0;
            for (qsizetype k = i + 1; k < fim; ++k) {
                const QByteArray& l = linhas[k];
                if (l.startsWith("062")) ++itens;
                if (l.startsWith("017")) ++comCancelado;
                if ((l.startsWith("062") || l.startsWith("017")) &&
                    (l.contains("PRODUTO NAO ENCONTRADO") || l.contains("SACOLA CLIENTE")))
                    registrados = false;
                if (l.startsWith("TOTAL_CUPOM"))
                    cobrado = Money::readNumber(QString::fromLatin1(
                        l.mid(l.indexOf("#01") + 3, l.indexOf("#02") - l.indexOf("#01") - 3)));
            }
            if (!registrados || itens == 0) continue;
            for (const ItemCupomDiario& item : itensDoCupom(app.mercado(), conteudo, cupom))
                listado += item.total;
            EXPECT_EQ(listado, cobrado) << cupom.toStdString();
            ++conferidos;
        }
        EXPECT_EQ(cupons, 40);
        EXPECT_GT(conferidos, 10);
        EXPECT_GT(comCancelado, 0);

        // The manual tab lists of the day's rows only catalogue items that left the store, one
        // per exit row the checkout wrote, none cancelled there; the last coupons, which the
        // checkout wrote in the day's last minute, lie past "23:59".
        Database mes;
        QString erro;
        ASSERT_TRUE(abrirMesLogs(mes, caminhoMesLogs(app.paths(), mesAnoArquivo(dia)), &erro))
            << erro.toStdString();
        const auto listadas = logsDoHorario(mes, 1, dia, "00:00", "23:59", &erro);
        ASSERT_TRUE(listadas) << erro.toStdString();
        const QString produto = QStringLiteral("DESCRICAO NOT IN ('', '%1', '%2')")
                                    .arg(QLatin1String(gerador::kDescricaoSacola),
                                         QLatin1String(gerador::kDescricaoNaoEncontrado));
        int vendidas = 0;
        for (const LinhaLogsTvl& l : *listadas)
            if (!l.descricao.trimmed().isEmpty() && l.descricao != gerador::kDescricaoSacola &&
                l.descricao != gerador::kDescricaoNaoEncontrado) {
                EXPECT_GT(l.total, Money()) << l.id;
                EXPECT_FALSE(l.descricao.contains("CUPOM CANCELADO")) << l.id;
                ++vendidas;
            }
        const int saidas = app.mercado()
                               .scalar("SELECT COUNT(*) FROM SAIDAS WHERE data = ? AND "
                                       "origem = 'PDV001'",
                                       {dia.toString(Qt::ISODate)})
                               .toInt();
        const int ultimoMinuto =
            mes.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGS WHERE DATA = ? AND HORA >= "
                                      "'23:59:00' AND TOTAL > 0 AND ") +
                           produto,
                       {dia.toString(Qt::ISODate)})
                .toInt();
        EXPECT_LE(vendidas, saidas);
        EXPECT_GE(vendidas, saidas - ultimoMinuto);
        EXPECT_GT(vendidas, 100);
    }
}

} // namespace
