#include "analysis/logs_mes.h"
#include "analysis/sazonalidades_logs.h"
#include "gerador/gerador_vendas.h"
#include "platform/db.h"
#include "platform/trava_arquivo.h"
#include "support/vendas_teste.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

namespace kv::test {
namespace {

const QString kOcupado = QStringLiteral(
    "outra máquina está gravando na loja há mais de 15 segundos; nada foi gravado. Tente de "
    "novo em instantes.");

// A month of the checkouts' sales, "DADOS\0126.MDB", that the store's machines and the generator
// write at once.
class MesCompartilhado : public ::testing::Test {
protected:
    void SetUp() override {
        definirEsperaTravaArquivo(150);
        mesPequeno(loja, gerador::TipoPdv::Outro, QDate(2026, 1, 5));
        caminho = caminhoMesLogs(loja.app().paths(), QStringLiteral("0126"));
        antes = linhas();
        ASSERT_GT(antes, 0);
    }
    void TearDown() override { definirEsperaTravaArquivo(15000); }

    qint64 linhas() const {
        Database mes;
        if (!mes.open(caminho)) return -1;
        return mes.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGS")).toLongLong();
    }
    // Another machine writing the month: `n` rows added in a transaction left open.
    void escreverSemConcluir(Database& mes, std::optional<Transaction>& t, int n) {
        QString erro;
        ASSERT_TRUE(abrirMesLogs(mes, caminho, &erro)) << erro.toStdString();
        t.emplace(mes);
        for (int i = 0; i < n; ++i)
            mes.exec(QStringLiteral("INSERT INTO LOGS (MAQUINA, DATA, HORA, CODIGODAOPERACAO) "
                                    "VALUES (9, '2026-01-31', '23:00:00', 62)"));
    }
    QString rodarVendas(int* codigo) const {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("KAVRON_DRIVE_C"), loja.driveC());
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kavron-store"),
                {QStringLiteral("--sales"), QStringLiteral("300"), QStringLiteral("--mes"),
                 QStringLiteral("01/2026"), loja.programFolder()});
        *codigo = p.waitForFinished(60000) ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAll());
    }

    TestStore loja{Bancos::Arquivos};
    QString caminho;
    qint64 antes = 0;
};

// Two connections: the generator, asked for a month that a machine is writing, refuses it
// instead of making it afresh under that machine, whose rows all arrive.
TEST_F(MesCompartilhado, TheGeneratorRefusesAMonthBeingWrittenAndNoRowIsLost) {
    const QList<gerador::ProdutoVenda> produtos = gerador::catalogoVendas(loja.app().mercado());
    QString erro;
    {
        Database mes;
        std::optional<Transaction> t;
        escreverSemConcluir(mes, t, 3);
        EXPECT_FALSE(gerador::gerarMesLogs(caminho, QDate(2026, 1, 1), 300, produtos,
                                           gerador::TipoPdv::Outro, 5, &erro));
        EXPECT_TRUE(erro.endsWith(QStringLiteral(
            "0126.MDB está sendo gravado por outro programa; nada foi gravado nem apagado.")))
            << erro.toStdString();
        t->commit();
    }
    EXPECT_EQ(linhas(), antes + 3);

    // Nobody writing: made afresh.
    ASSERT_TRUE(gerador::gerarMesLogs(caminho, QDate(2026, 1, 1), 300, produtos,
                                      gerador::TipoPdv::Outro, 5, &erro))
        << erro.toStdString();
    EXPECT_GE(linhas(), 300);
    EXPECT_LT(linhas(), 340);
}

// Two processes: `kavron-store --sales` on a month another program is writing says so, ends
// with a failure and leaves the file as it was; once the writer is done, it writes the month.
TEST_F(MesCompartilhado, SalesRefusesAMonthAnotherProgramIsWriting) {
    int codigo = 0;
    {
        Database mes;
        std::optional<Transaction> t;
        escreverSemConcluir(mes, t, 2);
        const QString saida = rodarVendas(&codigo);
        EXPECT_EQ(codigo, 1) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral(
            "0126.MDB está sendo gravado por outro programa; nada foi gravado nem apagado.")))
            << saida.toStdString();
        t->commit();
    }
    EXPECT_EQ(linhas(), antes + 2);

    const QString saida = rodarVendas(&codigo);
    ASSERT_EQ(codigo, 0) << saida.toStdString();
    EXPECT_GE(linhas(), 300);
    EXPECT_LT(linhas(), 340);
}

// The season tagging of a month that the generator is making waits for it, then gives the busy
// message and tags nothing; once free, it tags.
TEST_F(MesCompartilhado, TaggingAMonthBeingMadeSaysBusyAndTagsNothing) {
    Database& mercado = loja.app().mercado();
    Database mes;
    QString erro;
    ASSERT_TRUE(abrirMesLogs(mes, caminho, &erro)) << erro.toStdString();
    // A catalogue product the month sold.
    const QString codigo =
        mes.scalar(QStringLiteral("SELECT MIN(COD_PRODUTO) FROM LOGS WHERE CODIGODAOPERACAO = 62 "
                                  "AND DESCRICAO <> ?"),
                   {QString::fromLatin1(gerador::kDescricaoNaoEncontrado)})
            .toString();
    ASSERT_EQ(
        mercado.execCount(
            QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = 'NATAL' WHERE COD_PRODUTO = ?"),
            {codigo}),
        1);
    {
        const TravaArquivo gerador(caminho, 0);
        ASSERT_TRUE(gerador.obtida());
        try {
            acertarSazonalidades(mercado, mes);
            ADD_FAILURE() << "tagged under the generator";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), kOcupado);
        }
        EXPECT_EQ(mes.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGS WHERE OK <> ''")).toInt(),
                  0);
    }
    EXPECT_GT(acertarSazonalidades(mercado, mes), 0);
}

} // namespace
} // namespace kv::test
