#include "analysis/listagem_logs.h"
#include "analysis/logs_mes.h"
#include "platform/grid.h"
#include "support/linhas_teste.h"
#include "support/logs_teste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

const QDate kDia(2026, 3, 10);

Money reais(double valor) {
    return Money::fromCents(qRound64(valor * 100));
}

LinhaLog item(const char* hora, const char* codigo, double preco, double custo, double quantidade,
              const char* grupo = "MERCEARIA") {
    LinhaLog l;
    l.data = kDia;
    l.hora = QString::fromLatin1(hora);
    l.codigo = QString::fromLatin1(codigo);
    l.descricao = QStringLiteral("PRODUTO ") + l.codigo.right(3);
    l.fornecedor = QStringLiteral(" FORNECEDOR ");
    l.grupo = QString::fromLatin1(grupo);
    l.preco = reais(preco);
    l.custo = reais(custo);
    l.quantidade = quantidade;
    l.total = reais(preco).times(quantidade).rounded(2);
    return l;
}

LinhaLog tender(const char* hora, int operacao, double recebido, double preco = 0,
                const char* descricao = "") {
    LinhaLog l;
    l.data = kDia;
    l.hora = QString::fromLatin1(hora);
    l.operacao = operacao;
    l.recebido = reais(recebido);
    l.preco = reais(preco);
    l.descricao = QString::fromLatin1(descricao);
    return l;
}

class ListagemLogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    // The whole day of checkout `maquina` (0: all), every event.
    ResumoListagem listar(const QList<LinhaLog>& linhas, int maxLinhas = kMaxLinhasListagem) {
        gravarLogs(caminho(), linhas);
        FiltroLogs f;
        f.de = f.ate = kDia;
        const auto consulta = consultaListagem(f);
        EXPECT_TRUE(consulta);
        Database mes;
        EXPECT_TRUE(abrirMesLogs(mes, caminho()));
        return listarLogs(mes, *consulta, grade.cells(), maxLinhas);
    }
    QString caminho() const { return pasta.filePath(QStringLiteral("0326.MDB")); }
    QColor fundo(int linha) const { return grade.backColor(linha, 1); }
    QColor texto(int linha) const { return grade.foreColor(linha, 1); }

    QTemporaryDir pasta;
    Grid grade;
};

TEST_F(ListagemLogsTest, ItemRowsShowValueMarginAndCostInTheListingOrder) {
    const ResumoListagem r = listar({
        item("10:00:05", "789100000001", 10.00, 8.00, 2), // margin 25% of cost
        item("09:00:00", "123", 5.00, 0, 1.5),            // no cost: the price stands for it
        item("11:00:00", "789100000002", 9.00, 10.00, 2), // below cost
    });
    EXPECT_EQ(r.linhas, 3);
    EXPECT_EQ(linhasDaGrade(grade),
              QStringList({"1|10/03/2026|09:00|000000000123|PRODUTO 123|FORNECEDOR|MERCEARIA|"
                           "5.00|5.00|1.5|7.50||0.00|",
                           "1|10/03/2026|10:00|789100000001|PRODUTO 001|FORNECEDOR|MERCEARIA|"
                           "8.00|10.00|2|20.00||50.00|",
                           "1|10/03/2026|11:00|789100000002|PRODUTO 002|FORNECEDOR|MERCEARIA|"
                           "10.00|9.00|2|18.00||-20.00|"}));
    // Only the sale below cost is red.
    EXPECT_FALSE(fundo(1).isValid());
    EXPECT_FALSE(fundo(2).isValid());
    EXPECT_EQ(fundo(3), corPaleta(4));
    EXPECT_EQ(texto(3), corPaleta(15));
    // Profit 0 + 2 x 2.00 - 2 x 1.00; cost is what the sales took less the profit.
    EXPECT_EQ(r.total, reais(45.50));
    EXPECT_EQ(r.lucro, reais(2.00));
    EXPECT_EQ(r.custo(), reais(43.50));
}

TEST_F(ListagemLogsTest, ACancelledItemMarksItsRowAndTheRowBefore) {
    const ResumoListagem r = listar({
        item("10:00:00", "789100000001", 10.00, 8.00, 1),
        item("10:00:01", "789100000001", -10.00, 8.00, 1),
        item("10:00:02", "789100000002", 3.00, 2.00, 1),
    });
    EXPECT_EQ(grade.text(1, 14), "CANCELADO");
    EXPECT_EQ(grade.text(1, 13), "25.00");
    EXPECT_FALSE(fundo(1).isValid());
    EXPECT_EQ(grade.text(2, 13), "CANCELADO");
    EXPECT_EQ(grade.text(2, 11), "-10.00");
    EXPECT_EQ(grade.text(2, 14), "");
    EXPECT_EQ(fundo(2), corPaleta(3));
    EXPECT_EQ(texto(2), corPaleta(15));
    EXPECT_EQ(grade.text(3, 14), "");
    // The cancelled sale nets out, its margin with it.
    EXPECT_EQ(r.total, reais(3.00));
    EXPECT_EQ(r.cancelados, reais(10.00));
    EXPECT_EQ(r.lucro, reais(1.00));
}

TEST_F(ListagemLogsTest, TendersAreNamedColouredAndSummed) {
    const struct {
        int operacao;
        const char *nome, *quantidade;
        int fundo, texto;
    } casos[] = {
        {51, "VALE", "0", -1, -1},    {54, "DINHEIRO", "", 2, 15}, {55, "CHEQUE", "0", 1, 15},
        {56, "VASILHAME", "0", 8, 0}, {57, "TICKET", "0", 14, 0},  {58, "CARTÃO", "0", 5, 15},
    };
    const char* const horas[] = {"12:00:00", "12:00:01", "12:00:02",
                                 "12:00:03", "12:00:04", "12:00:05"};
    QList<LinhaLog> linhas;
    for (int i = 0; i < 6; ++i)
        linhas << tender(horas[i], casos[i].operacao, casos[i].operacao);
    const ResumoListagem r = listar(linhas);
    ASSERT_EQ(grade.maxRows(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.operacao);
        EXPECT_EQ(grade.text(i + 1, 13), QString::fromUtf8(c.nome));
        EXPECT_EQ(grade.text(i + 1, 12), reais(c.operacao).toString());
        EXPECT_EQ(grade.text(i + 1, 10), QString::fromLatin1(c.quantidade));
        EXPECT_EQ(grade.text(i + 1, 4), "");
        EXPECT_EQ(fundo(i + 1), corPaleta(c.fundo));
        EXPECT_EQ(texto(i + 1), corPaleta(c.texto));
    }
    EXPECT_EQ(r.vale, reais(51));
    EXPECT_EQ(textosResumo(r), QStringList({"58.00", "57.00", "55.00", "56.00", "54.00", "0.00",
                                            "0.00", "0.00", "0.00", "0.00"}));
}

TEST_F(ListagemLogsTest, OtherOperationsAddToNoTotal) {
    const ResumoListagem r = listar({
        tender("08:00:00", 50, 99),
        tender("08:00:01", 52, 11),
        tender("08:00:02", 53, 12),
        tender("08:00:03", 70, 0, -4.50),
        tender("08:00:04", 99, 40, 0, "DINHEIRO"),
        tender("08:00:05", 4, 40),
    });
    EXPECT_EQ(r.linhas, 6);
    // Operation 50 is not listed.
    EXPECT_EQ(linhasDaGrade(grade),
              QStringList({"1|10/03/2026|08:00|||||0.00|0.00|0||||",
                           "1|10/03/2026|08:00|||||0.00|0.00|0||||",
                           "1|10/03/2026|08:00|||||0.00|-4.50|||-4.50|CANCELADO|",
                           "1|10/03/2026|08:00||DINHEIRO|||0.00|0.00|0|||DINHEIRO|",
                           "1|10/03/2026|08:00|||||0.00|0.00|0||||"}));
    EXPECT_EQ(fundo(3), corPaleta(3));
    EXPECT_EQ(fundo(4), corPaleta(2));
    EXPECT_EQ(textosResumo(r), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                            "0.00", "0.00", "0.00"}));
}

TEST_F(ListagemLogsTest, RowsBeyondTheGridsLimitAreSummedButNotListed) {
    const ResumoListagem r =
        listar({item("10:00:00", "1", 1.00, 0.50, 1), item("10:00:01", "2", 2.00, 1.00, 1),
                tender("10:00:02", 54, 3.00)},
               2);
    EXPECT_EQ(grade.maxRows(), 2);
    EXPECT_EQ(r.naoListadas, 1);
    EXPECT_EQ(r.dinheiro, reais(3.00));
    EXPECT_EQ(textosResumo(r), QStringList({"0.00", "0.00", "0.00", "0.00", "3.00", "3.00",
                                            "100.00", "0.00", "1.50", "1.50"}));
}

TEST_F(ListagemLogsTest, GroupTotalsComeLargestFirstWithTheItemsWithoutGroupApart) {
    gravarLogs(caminho(), {item("10:00:00", "1", 2.00, 0, 1, "MERCEARIA"),
                           item("10:00:01", "2", 7.00, 0, 1, " BEBIDAS "),
                           item("10:00:02", "3", 4.00, 0, 1, "MERCEARIA"),
                           item("10:00:03", "4", 1.50, 0, 1, ""), tender("10:00:04", 54, 100.00),
                           item("23:59:30", "5", 3.00, 0, 1, "LIMPEZA")});
    Database mes;
    ASSERT_TRUE(abrirMesLogs(mes, caminho()));
    FiltroLogs f;
    f.de = f.ate = kDia;
    f.horaAte = QStringLiteral("23:00");
    const TotaisGrupos t = totaisPorGrupo(mes, *consultaListagem(f));
    ASSERT_EQ(t.grupos.size(), 2);
    EXPECT_EQ(t.grupos[0].grupo, "BEBIDAS");
    EXPECT_EQ(t.grupos[0].total, reais(7.00));
    EXPECT_EQ(t.grupos[1].grupo, "MERCEARIA");
    EXPECT_EQ(t.grupos[1].total, reais(6.00));
    EXPECT_EQ(t.semCodigo, reais(1.50));
    EXPECT_EQ(t.total, reais(14.50));
}

} // namespace
