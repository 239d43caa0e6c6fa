#include "finance/lancamento.h"

#include "financeiro_fixture.h"
#include "startup/audit.h"
#include "support/linhas_teste.h"

#include <QDir>
#include <QFile>

using namespace kv;

namespace {

class LinhasLancamentoTest : public kv::test::FinanceiroFixture {
protected:
    // Rows 1 and 3 of a grid of three are stored into FLUXO; row 2 is left out. A row "FALHA"
    // throws as a bad date does.
    ResultadoLancamentoGrade gravar(const QStringList& descricoes) {
        return gravarLinhasLancamento(
            app(), std::size_t(descricoes.size()), [&](std::size_t i) -> std::optional<QString> {
                if (i == 1) return std::nullopt;
                const QString d = descricoes.at(qsizetype(i));
                if (d == "FALHA") throw DbError(QStringLiteral("a data da linha 3 não é válida"));
                mercado().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, "
                                              "SAIDAENTRADA) VALUES ('2026-03-01', ?, 100, 1)"),
                               {d});
                return QStringLiteral("Inclusão ") + d;
            });
    }
    QStringList fluxo() {
        return kv::test::linhasDaConsulta(mercado(),
                                          "SELECT DESCRICAO FROM FLUXO WHERE DESCRICAO IN "
                                          "('PRIMEIRA', 'DEIXADA', 'TERCEIRA') ORDER BY DESCRICAO");
    }
};

// The rows a grid stores go in together with their audit records, in grid order, or none of them
// does: a row that throws, or audit records that cannot be written, keep every row out.
TEST_F(LinhasLancamentoTest, EveryRowWithItsAuditRecordOrNone) {
    ResultadoLancamentoGrade r = gravar({"PRIMEIRA", "DEIXADA", "FALHA"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.gravadas, 0);
    EXPECT_EQ(r.erro, "Ocorreu o erro: a data da linha 3 não é válida");
    EXPECT_TRUE(fluxo().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());

    const QString arquivo = store.data(nomeArquivoAuditoria(store.clock().today()));
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo));
    r = gravar({"PRIMEIRA", "DEIXADA", "TERCEIRA"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.gravadas, 0);
    // The audit routine has told the operator.
    EXPECT_TRUE(r.erro.isEmpty());
    EXPECT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(fluxo().isEmpty());
    ASSERT_TRUE(QDir(arquivo).removeRecursively());

    r = gravar({"PRIMEIRA", "DEIXADA", "TERCEIRA"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.gravadas, 2);
    EXPECT_EQ(fluxo(), (QStringList{"PRIMEIRA", "TERCEIRA"}));
    // The month's audit file begins again with these two.
    EXPECT_EQ(kv::test::textosAuditoria(store),
              (QStringList{"Inclusão PRIMEIRA", "Inclusão TERCEIRA"}));
}

} // namespace
