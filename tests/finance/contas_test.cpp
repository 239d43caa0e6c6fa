#include "finance/contas.h"
#include "financeiro_fixture.h"

namespace kv::test {
namespace {

class ContasTest : public FinanceiroFixture {
protected:
    void conta(const char* codigo, const char* descricao) {
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO) VALUES (?, ?, 0)",
                       {QString::fromLatin1(codigo), QString::fromLatin1(descricao)});
    }
};

// A code is matched two ways: by its exact text, or by the number it stands for.
TEST_F(ContasTest, ExactTextAndNumberMatchAsTheirCallersExpect) {
    conta("01", "CAIXA");
    conta("1", "CAIXA DOIS");
    conta("002", "BANCO");
    conta("X", "SEM NUMERO");

    const struct {
        const char* codigo;
        const char* exato;  // descricao, or "" when none
        const char* numero; // descricao, or ""
    } casos[] = {
        {"01", "CAIXA", "CAIXA"},
        {"1", "CAIXA DOIS", "CAIXA"},
        {" 1 ", "CAIXA DOIS", "CAIXA"},
        {"2", "", "BANCO"},
        {"002", "BANCO", "BANCO"},
        {"X", "SEM NUMERO", ""},
        {"0", "", ""},
        {"", "", ""},
        {"3", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        const std::optional<Conta> exata = contaPorCodigo(mercado(), codigo);
        EXPECT_EQ(exata ? exata->descricao : QString(), QString::fromLatin1(c.exato));
        const std::optional<Conta> porNumero = contaPorNumero(mercado(), numeroDaConta(codigo));
        EXPECT_EQ(porNumero ? porNumero->descricao : QString(), QString::fromLatin1(c.numero));
    }
    EXPECT_EQ(todasAsContas(mercado()).size(), 4u);
}

} // namespace
} // namespace kv::test
