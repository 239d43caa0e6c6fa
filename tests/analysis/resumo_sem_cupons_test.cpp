/*
 * Tests the two summaries that are worked out from a month's event rows: resumoSemCupons, with
 * fixed tenders, and resumoModalidades, whose columns follow a number of modalities given by the
 * caller. The helpers turn short lists of events into a month file, and the fixture opens it for
 * the function under test. The operation code of a row decides which sum it enters, and the same
 * code can mean different things to the two functions. Rows that must be ignored mostly carry
 * large amounts such as 999, so that one counted by mistake stands out.
 */
#include "analysis/logs_mes.h"
#include "analysis/resumo_sem_cupons.h"
#include "platform/db.h"
#include "support/logs_teste.h"
#include "support/test_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const QDate kDiaSemCupons(2026, 3, 10);

Money reaisSemCupons(qint64 r) {
    return Money::fromReais(r);
}

// Amounts are whole reais. The tender sums are read from the amount received, while the total
// matters for items and for cancelled values, so the two are given apart and a test can make them
// differ.
LinhaLog eventoSemCupons(int operacao, qint64 recebido, qint64 total = 0, int maquina = 1,
                         const char* hora = "10:00:00", const char* grupo = "") {
    LinhaLog l;
    l.maquina = maquina;
    l.data = kDiaSemCupons;
    l.hora = QString::fromLatin1(hora);
    l.operacao = operacao;
    l.recebido = reaisSemCupons(recebido);
    l.total = reaisSemCupons(total);
    l.grupo = QString::fromLatin1(grupo);
    return l;
}

// The window's hours when left empty.
FiltroLogs filtroDia() {
    FiltroLogs f;
    f.de = f.ate = kDiaSemCupons;
    // The end hour covers its whole minute: a row at 23:59:59 is counted, while one at 00:00:59
    // falls before the start.
    f.horaDe = QStringLiteral("00:01");
    f.horaAte = QStringLiteral("23:59");
    return f;
}

class ResumoSemCupons : public ::testing::Test {
protected:
    // Writes the rows to a new file and opens it in the fixture's single Database. The returned
    // reference always points to that object, so a second call makes an earlier reference read the
    // new file.
    Database& mes(const QList<LinhaLog>& linhas) {
        // The counter gives each call its own file, so the rows of an earlier call in the same
        // test never mix in.
        const QString caminho = dir.filePath(QStringLiteral("%1.MDB").arg(++arquivos));
        gravarLogs(caminho, linhas);
        // The previous file is closed before the same object opens the next one.
        mes_.close();
        EXPECT_TRUE(abrirMesLogs(mes_, caminho));
        return mes_;
    }
    QTemporaryDir dir;
    int arquivos = 0;
    Database mes_;
};

// Codes 54, 58, 57, 55 and 56 feed cash, card, ticket, cheque and others. Cancellations come off
// the cash alone: 600 + 400 - 25 - 25 = 950, whether the two rows hold 25 or -25.
TEST_F(ResumoSemCupons, CaixaMenosCancelamentos) {
    // 1000.00 of cash less 50.00 of cancellations, whatever their sign.
    for (const qint64 cancelado : {-50, 50}) {
        const ResumoTenders r = resumoSemCupons(
            mes({eventoSemCupons(54, 600), eventoSemCupons(54, 400),
                 eventoSemCupons(70, cancelado / 2), eventoSemCupons(70, cancelado / 2),
                 eventoSemCupons(58, 30), eventoSemCupons(57, 20), eventoSemCupons(55, 10),
                 eventoSemCupons(56, 5), eventoSemCupons(62, 999, 999), eventoSemCupons(50, 999),
                 eventoSemCupons(51, 999), eventoSemCupons(52, 999), eventoSemCupons(99, 1015)}),
            filtroDia());
        EXPECT_EQ(r.dinheiro, reaisSemCupons(950)) << cancelado;
        EXPECT_EQ(r.cartao, reaisSemCupons(30));
        EXPECT_EQ(r.ticket, reaisSemCupons(20));
        EXPECT_EQ(r.cheque, reaisSemCupons(10));
        EXPECT_EQ(r.outros, reaisSemCupons(5));
        // The sales are the coupons' totals, not the tenders.
        EXPECT_EQ(r.total, reaisSemCupons(1015));
    }
}

// Items alone carry no tender and no coupon total, so each sum must come out as a zero amount, not
// as an error for having nothing to add.
TEST_F(ResumoSemCupons, SoItensDaZeros) {
    const ResumoTenders r =
        resumoSemCupons(mes({eventoSemCupons(62, 10, 10), eventoSemCupons(62, 5, 5)}), filtroDia());
    for (const Money m : {r.cartao, r.ticket, r.cheque, r.outros, r.dinheiro, r.total})
        EXPECT_EQ(m, Money());
}

// Checkout, day and hours restrict the rows, and they must do so for tenders, coupon totals and
// cancellations alike. Each kind therefore has rows just inside and just outside the limits.
TEST_F(ResumoSemCupons, PeriodoHorasECaixa) {
    // Only checkout 12's rows inside 00:01 to 23:59:59 of the day; groups do not restrict it.
    LinhaLog outroDia = eventoSemCupons(54, 1000, 0, 12);
    outroDia.data = kDiaSemCupons.addDays(1);
    // A coupon of 17.00 in cash, cancelled: neither its cash nor its sale counts.
    const auto cupomCancelado = [](int maquina, const char* hora) {
        LinhaLog l = eventoSemCupons(70, 17, 17, maquina, hora);
        l.descricao = QStringLiteral("CUPOM CANCELADO");
        return l;
    };
    Database& m = mes(
        {eventoSemCupons(54, 100, 0, 12, "00:01:00"), eventoSemCupons(54, 10, 0, 12, "23:59:59"),
         eventoSemCupons(54, 1000, 0, 12, "00:00:59"), eventoSemCupons(54, 1000, 0, 1),
         eventoSemCupons(58, 7, 0, 12, "12:00:00", "BEBIDAS"), outroDia,
         eventoSemCupons(99, 117, 0, 12, "12:00:01"), eventoSemCupons(99, 500, 0, 12, "00:00:59"),
         eventoSemCupons(99, 500, 0, 1), cupomCancelado(12, "12:00:02"),
         cupomCancelado(12, "00:00:58"), cupomCancelado(1, "12:00:02")});
    // The filter asks for the group MERCEARIA, yet the card row of BEBIDAS and the cash rows
    // without a group are still expected in the sums.
    FiltroLogs f = filtroDia();
    f.maquina = 12;
    f.setor = FiltroLogs::Setor::Grupo;
    f.grupo = QStringLiteral("MERCEARIA");
    const ResumoTenders r = resumoSemCupons(m, f);
    // Cash is 100 + 10 within the hours, less the one cancelled coupon of 17 that passes the
    // filter. Sales are 117 less the same 17.
    EXPECT_EQ(r.dinheiro, reaisSemCupons(110 - 17));
    EXPECT_EQ(r.cartao, reaisSemCupons(7));
    EXPECT_EQ(r.total, reaisSemCupons(117 - 17));
}

// With three modalities, code 4 is the first after them and means cash. Code 54, which is cash for
// resumoSemCupons, adds nothing here.
TEST_F(ResumoSemCupons, ModalidadesDeTresLinhas) {
    // Codes 1 to 3 to the modalities, 4 to cash, 70's TOTAL to the cancelled items; 5 and above,
    // 50 and the items change nothing.
    Database& m =
        mes({eventoSemCupons(1, 10), eventoSemCupons(1, 5), eventoSemCupons(2, 20),
             eventoSemCupons(3, 30), eventoSemCupons(4, 100), eventoSemCupons(5, 999),
             eventoSemCupons(9, 999), eventoSemCupons(48, 999), eventoSemCupons(50, 999),
             eventoSemCupons(54, 999), eventoSemCupons(70, 999, 12), eventoSemCupons(70, 0, 3),
             eventoSemCupons(62, 999, 999), eventoSemCupons(99, 150)});
    const ResumoModalidades r = resumoModalidades(m, filtroDia(), 3);
    // The count takes in every selected row, including those of codes that enter no sum.
    EXPECT_EQ(r.linhas, 14);
    EXPECT_EQ(r.modalidades,
              (QList<Money>{reaisSemCupons(15), reaisSemCupons(20), reaisSemCupons(30)}));
    EXPECT_EQ(r.dinheiro, reaisSemCupons(100));
    EXPECT_EQ(r.total, reaisSemCupons(150));
    // 12 + 3 from the totals of the two rows of code 70; their received amounts, 999 and 0, are
    // not used.
    EXPECT_EQ(r.itensCancelados, reaisSemCupons(15));
}

// Runs one set of six rows through different filters. Unlike resumoSemCupons, this summary does
// obey the group choice, and tenders carry no group, so choosing one leaves their sums at zero.
TEST_F(ResumoSemCupons, ModalidadesSelecao) {
    Database& m = mes({eventoSemCupons(1, 10, 0, 12), eventoSemCupons(2, 20, 0, 12, "00:00:30"),
                       eventoSemCupons(2, 40, 0, 12, "23:59:30"), eventoSemCupons(1, 1000, 0, 3),
                       eventoSemCupons(62, 5, 5, 12, "11:00:00", "BEBIDAS"),
                       eventoSemCupons(62, 6, 6, 12, "11:00:00", "MERCEARIA")});
    struct Caso {
        const char* nome;
        FiltroLogs filtro;
        qint64 linhas;
        QList<qint64> modalidades;
        qint64 dinheiro;
    };
    // The product and group filters start as copies of this one, so they keep checkout 12; the
    // last two start from all checkouts.
    FiltroLogs caixa12 = filtroDia();
    caixa12.maquina = 12;
    FiltroLogs produtos = caixa12; // products do not restrict this summary
    produtos.produtos = QStringList{QStringLiteral("000000000009")};
    FiltroLogs grupo = caixa12;
    grupo.setor = FiltroLogs::Setor::Grupo;
    grupo.grupo = QStringLiteral("BEBIDAS");
    FiltroLogs nenhum = filtroDia();
    nenhum.setor = FiltroLogs::Setor::Nenhum;
    FiltroLogs vazio = filtroDia();
    vazio.maquina = 99;
    // For checkout 12 the row at 00:00:30 drops out, leaving 10, 40 and two items: four rows. All
    // checkouts add the 1000 of checkout 3, which gives 1010 and five rows.
    const Caso casos[] = {
        {"checkout 12, 00:00:30 left out", caixa12, 4, {10, 40}, 0},
        {"products ignored", produtos, 4, {10, 40}, 0},
        {"all checkouts", filtroDia(), 5, {1010, 40}, 0},
        {"one group's rows", grupo, 1, {0, 0}, 0},
        {"no entry: items only", nenhum, 2, {0, 0}, 0},
        {"nothing selected", vazio, 0, {0, 0}, 0},
    };
    for (const Caso& c : casos) {
        // Two modalities: code 3 is cash.
        const ResumoModalidades r = resumoModalidades(m, c.filtro, 2);
        EXPECT_EQ(r.linhas, c.linhas) << c.nome;
        // The list must have one place per modality even when no row was selected; the fatal check
        // also protects the indexing below.
        ASSERT_EQ(r.modalidades.size(), 2) << c.nome;
        EXPECT_EQ(r.modalidades[0], reaisSemCupons(c.modalidades[0])) << c.nome;
        EXPECT_EQ(r.modalidades[1], reaisSemCupons(c.modalidades[1])) << c.nome;
        EXPECT_EQ(r.dinheiro, reaisSemCupons(c.dinheiro)) << c.nome;
    }
}

// Joins the parts tested alone above: the modality file sets the number of columns, and that
// number decides which code is cash.
TEST(ResumoModalidadesLoja, ComOArquivoDeModalidades) {
    // The columns come from SETUP_M.CFG as the window reads it.
    TestStore store;
    const Paths& p = store.app().paths();
    QFile f(store.data(QStringLiteral("SETUP_M.CFG")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("DEBITO\r\nCREDITO\r\nTICKET\r\n");
    // Closing flushes the text to disk before lerModalidades reads it.
    f.close();
    const QString caminho = caminhoMesLogs(p, mesAnoArquivo(kDiaSemCupons));
    gravarLogs(caminho, {eventoSemCupons(3, 30), eventoSemCupons(4, 100), eventoSemCupons(5, 50),
                         eventoSemCupons(99, 130)});
    Database mes;
    ASSERT_TRUE(abrirMesLogs(mes, caminho));
    const auto modalidades = lerModalidades(p);
    ASSERT_TRUE(modalidades.has_value());
    const ResumoModalidades r = resumoModalidades(mes, filtroDia(), modalidades->size());
    // Three lines in the file make code 3 the last modality and code 4 cash. Code 5 lies beyond
    // both, so its 50 appears nowhere.
    EXPECT_EQ(r.modalidades, (QList<Money>{Money(), Money(), reaisSemCupons(30)}));
    EXPECT_EQ(r.dinheiro, reaisSemCupons(100));
    EXPECT_EQ(r.total, reaisSemCupons(130));
}

} // namespace
} // namespace kv::test
