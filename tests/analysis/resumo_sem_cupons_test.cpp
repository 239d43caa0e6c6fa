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

const QDate kDia(2026, 3, 10);

Money reais(qint64 r) {
    return Money::fromReais(r);
}

LinhaLog evento(int operacao, qint64 recebido, qint64 total = 0, int maquina = 1,
                const char* hora = "10:00:00", const char* grupo = "") {
    LinhaLog l;
    l.maquina = maquina;
    l.data = kDia;
    l.hora = QString::fromLatin1(hora);
    l.operacao = operacao;
    l.recebido = reais(recebido);
    l.total = reais(total);
    l.grupo = QString::fromLatin1(grupo);
    return l;
}

// The window's hours when left empty.
FiltroLogs filtroDia() {
    FiltroLogs f;
    f.de = f.ate = kDia;
    f.horaDe = QStringLiteral("00:01");
    f.horaAte = QStringLiteral("23:59");
    return f;
}

class ResumoSemCupons : public ::testing::Test {
protected:
    Database& mes(const QList<LinhaLog>& linhas) {
        const QString caminho = dir.filePath(QStringLiteral("%1.MDB").arg(++arquivos));
        gravarLogs(caminho, linhas);
        mes_.close();
        EXPECT_TRUE(abrirMesLogs(mes_, caminho));
        return mes_;
    }
    QTemporaryDir dir;
    int arquivos = 0;
    Database mes_;
};

TEST_F(ResumoSemCupons, CaixaMenosCancelamentos) {
    // 1000.00 of cash less 50.00 of cancellations, whatever their sign.
    for (const qint64 cancelado : {-50, 50}) {
        const ResumoTenders r =
            resumoSemCupons(mes({evento(54, 600), evento(54, 400), evento(70, cancelado / 2),
                                 evento(70, cancelado / 2), evento(58, 30), evento(57, 20),
                                 evento(55, 10), evento(56, 5), evento(62, 999, 999),
                                 evento(50, 999), evento(51, 999), evento(52, 999)}),
                            filtroDia());
        EXPECT_EQ(r.dinheiro, reais(950)) << cancelado;
        EXPECT_EQ(r.cartao, reais(30));
        EXPECT_EQ(r.ticket, reais(20));
        EXPECT_EQ(r.cheque, reais(10));
        EXPECT_EQ(r.outros, reais(5));
        EXPECT_EQ(r.total, reais(950 + 30 + 20 + 10 + 5));
    }
}

TEST_F(ResumoSemCupons, SoItensDaZeros) {
    const ResumoTenders r =
        resumoSemCupons(mes({evento(62, 10, 10), evento(62, 5, 5)}), filtroDia());
    for (const Money m : {r.cartao, r.ticket, r.cheque, r.outros, r.dinheiro, r.total})
        EXPECT_EQ(m, Money());
}

TEST_F(ResumoSemCupons, PeriodoHorasECaixa) {
    // Only checkout 12's rows inside 00:01 to 23:59:59 of the day; groups do not restrict it.
    LinhaLog outroDia = evento(54, 1000, 0, 12);
    outroDia.data = kDia.addDays(1);
    Database& m = mes({evento(54, 100, 0, 12, "00:01:00"), evento(54, 10, 0, 12, "23:59:59"),
                       evento(54, 1000, 0, 12, "00:00:59"), evento(54, 1000, 0, 1),
                       evento(58, 7, 0, 12, "12:00:00", "BEBIDAS"), outroDia});
    FiltroLogs f = filtroDia();
    f.maquina = 12;
    f.setor = FiltroLogs::Setor::Grupo;
    f.grupo = QStringLiteral("MERCEARIA");
    const ResumoTenders r = resumoSemCupons(m, f);
    EXPECT_EQ(r.dinheiro, reais(110));
    EXPECT_EQ(r.cartao, reais(7));
    EXPECT_EQ(r.total, reais(117));
}

TEST_F(ResumoSemCupons, ModalidadesDeTresLinhas) {
    // Codes 1 to 3 to the modalities, 4 to cash, 70's TOTAL to the cancelled items; 5 and above,
    // 50 and the items change nothing.
    Database& m =
        mes({evento(1, 10), evento(1, 5), evento(2, 20), evento(3, 30), evento(4, 100),
             evento(5, 999), evento(9, 999), evento(48, 999), evento(50, 999), evento(54, 999),
             evento(70, 999, 12), evento(70, 0, 3), evento(62, 999, 999)});
    const ResumoModalidades r = resumoModalidades(m, filtroDia(), 3);
    EXPECT_EQ(r.linhas, 13);
    EXPECT_EQ(r.modalidades, (QList<Money>{reais(15), reais(20), reais(30)}));
    EXPECT_EQ(r.dinheiro, reais(100));
    EXPECT_EQ(r.total, reais(165));
    EXPECT_EQ(r.itensCancelados, reais(15));
}

TEST_F(ResumoSemCupons, ModalidadesSelecao) {
    Database& m = mes({evento(1, 10, 0, 12), evento(2, 20, 0, 12, "00:00:30"),
                       evento(2, 40, 0, 12, "23:59:30"), evento(1, 1000, 0, 3),
                       evento(62, 5, 5, 12, "11:00:00", "BEBIDAS"),
                       evento(62, 6, 6, 12, "11:00:00", "MERCEARIA")});
    struct Caso {
        const char* nome;
        FiltroLogs filtro;
        qint64 linhas;
        QList<qint64> modalidades;
        qint64 dinheiro;
    };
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
        ASSERT_EQ(r.modalidades.size(), 2) << c.nome;
        EXPECT_EQ(r.modalidades[0], reais(c.modalidades[0])) << c.nome;
        EXPECT_EQ(r.modalidades[1], reais(c.modalidades[1])) << c.nome;
        EXPECT_EQ(r.total, reais(c.modalidades[0] + c.modalidades[1] + c.dinheiro)) << c.nome;
    }
}

TEST(ResumoModalidadesLoja, ComOArquivoDeModalidades) {
    // The columns come from SETUP_M.CFG as the window reads it.
    TestStore store;
    const Paths& p = store.app().paths();
    QFile f(store.data(QStringLiteral("SETUP_M.CFG")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("DEBITO\r\nCREDITO\r\nTICKET\r\n");
    f.close();
    const QString caminho = caminhoMesLogs(p, mesAnoArquivo(kDia));
    gravarLogs(caminho, {evento(3, 30), evento(4, 100), evento(5, 50)});
    Database mes;
    ASSERT_TRUE(abrirMesLogs(mes, caminho));
    const auto modalidades = lerModalidades(p);
    ASSERT_TRUE(modalidades.has_value());
    const ResumoModalidades r = resumoModalidades(mes, filtroDia(), modalidades->size());
    EXPECT_EQ(r.modalidades, (QList<Money>{Money(), Money(), reais(30)}));
    EXPECT_EQ(r.dinheiro, reais(100));
    EXPECT_EQ(r.total, reais(130));
}

} // namespace
} // namespace kv::test
