/*
 * Checks the rules for cash and bank accounts: how a typed code or balance is read, how accounts
 * are found and ordered, and how they are saved, deleted and linked to accounting codes. The first
 * tests call plain functions and need no database. The others put rows straight into the tables,
 * call the function under test, then compare the whole account table and the audit lines with what
 * is expected. Rows seeded that way leave no audit line, so the audit shows just what the tested
 * calls wrote.
 */
#include "finance/contas.h"
#include "financeiro_fixture.h"
#include "support/linhas_teste.h"

namespace kv::test {
namespace {

class ContasTest : public FinanceiroFixture {
protected:
    // Inserts the row directly, past the checks of `gravarConta`, so a test can set up accounts
    // whose numbers clash. The balance is in ten-thousandths of a real. As a code may be repeated,
    // the highest ID with that code is returned, which is the row just added.
    qint64 conta(const char* codigo, const char* descricao, qint64 saldoUnidades = 0,
                 const char* debitocredito = "1") {
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito) "
                       "VALUES (?, ?, ?, ?)",
                       {QString::fromLatin1(codigo), QString::fromLatin1(descricao), saldoUnidades,
                        QString::fromLatin1(debitocredito)});
        return mercado()
            .scalar("SELECT MAX(ID) FROM CONTAS WHERE Codigo = ?", {QString::fromLatin1(codigo)})
            .toLongLong();
    }
    // A movement of 1.00 on a fixed date; the tests care only about the two codes, which are
    // stored as text exactly as given.
    void movimento(const char* origem, const char* destino) {
        mercado().exec("INSERT INTO MOVIMENTO (data, codigoorigem, codigodestino, valor) "
                       "VALUES ('2026-03-01', ?, ?, 10000)",
                       {QString::fromLatin1(origem), QString::fromLatin1(destino)});
    }
    // One line per account in order of creation, its columns joined by "|", with a NULL shown as
    // "nulo". An account never linked to an accounting code therefore ends in "nulo", not in an
    // empty field.
    QStringList contas() {
        return linhasDaConsulta(mercado(), "SELECT Codigo, descricao, SALDO, debitocredito, "
                                           "CONTABILIDADE FROM CONTAS ORDER BY ID");
    }
    // Builds what the operator would have typed, with the balance still as text. `debito` ends up
    // as "1" or "0" in the debitocredito column.
    static FichaConta ficha(const char* codigo, const char* descricao, const char* saldo,
                            bool debito = true) {
        return {QString::fromUtf8(codigo), QString::fromUtf8(descricao), QString::fromUtf8(saldo),
                debito};
    }
};

// Blanks around the code are ignored and reading stops at the first character that is not a digit,
// so "3A" is 3 and "X" or an empty code is 0. The width is a minimum, not a limit: 123 in two
// places stays "123". A minus sign stands outside the padding, so -2 gives "-02".
TEST(NumeroDaConta, LeOsAlgarismosDoInicio) {
    const struct {
        const char* codigo;
        qint64 numero;
        const char* dois;
        const char* cinco;
    } casos[] = {
        {"1", 1, "01", "00001"},     {"01", 1, "01", "00001"},     {"007", 7, "07", "00007"},
        {" 12 ", 12, "12", "00012"}, {"123", 123, "123", "00123"}, {"3A", 3, "03", "00003"},
        {"X", 0, "00", "00000"},     {"", 0, "00", "00000"},       {"-2", -2, "-02", "-00002"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(numeroDaConta(codigo), c.numero);
        EXPECT_EQ(numeroFormatado(codigo, 2), QString::fromLatin1(c.dois));
        EXPECT_EQ(numeroFormatado(codigo, 5), QString::fromLatin1(c.cinco));
    }
}

// Short codes are padded on the left to four places and longer ones lose their end: "123456" is
// listed as "1234".
TEST(LinhaListaContas, CodigoAlinhadoEmQuatro) {
    const struct {
        const char* codigo;
        const char* linha;
    } casos[] = {{"1", "   1 CAIXA"}, {"0001", "0001 CAIXA"}, {"123456", "1234 CAIXA"}};
    for (const auto& c : casos)
        EXPECT_EQ(linhaListaContas({1, QString::fromLatin1(c.codigo), "CAIXA", {}, "1", {}}),
                  QString::fromLatin1(c.linha));
}

// Either a comma or a point may mark the decimals, and points may group thousands when a comma
// follows: "1.234,56" is 1234.56, or 12345600 units. An empty or blank field is a valid zero.
// "1.255" is refused instead of being rounded or taken as a thousand, and so is a number too large
// to hold.
TEST(SaldoInicial, LidoComoOOperadorDigita) {
    const struct {
        const char* texto;
        bool valido;
        qint64 unidades; // ten-thousandths of a real
    } casos[] = {
        {"", true, 0},           {"  ", true, 0},
        {"150", true, 1500000},  {"150.5", true, 1505000},
        {"12,50", true, 125000}, {"-30.25", true, -302500},
        {"+4", true, 40000},     {",5", true, 5000},
        {" 7. ", true, 70000},   {"1.234,56", true, 12345600},
        {"1.255", false, 0},     {"abc", false, 0},
        {"12a", false, 0},       {"--1", false, 0},
        {".", false, 0},         {"1,234.56", false, 0},
        {"1 5", false, 0},       {"99999999999999999999", false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const NumeroDigitado m = lerSaldoInicial(QString::fromLatin1(c.texto));
        ASSERT_EQ(m.ok(), c.valido);
        if (m.ok()) {
            EXPECT_EQ(m.dinheiro, Money::fromUnits(c.unidades));
        } else {
            // The message opens with the field's label and repeats the text just as it was typed,
            // blanks included.
            EXPECT_TRUE(m.erro.startsWith(QStringLiteral("Saldo Inicial R$: \"") +
                                          QString::fromLatin1(c.texto)));
        }
    }
}

// A code is matched two ways: by its exact text, or by the number it stands for.
TEST_F(ContasTest, ExactTextAndNumberMatchAsTheirCallersExpect) {
    // Accounts "01" and "1" share the number 1: the exact text tells them apart, while the number
    // gives CAIXA for both. "X" has no digits, so it can be reached by its text but not by number,
    // not even by typing "0".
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
        // The typed value whole: 2.9 is no account, 2.0 is 2.
        {"2.9", "", ""},
        {"2.0", "", "BANCO"},
        {"2,9", "", "BANCO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        const std::optional<Conta> exata = contaPorCodigo(mercado(), codigo);
        // An account not found is compared as an empty description, which is why the table uses ""
        // for none.
        EXPECT_EQ(exata ? exata->descricao : QString(), QString::fromLatin1(c.exato));
        const std::optional<Conta> porNumero = contaDigitada(mercado(), codigo);
        EXPECT_EQ(porNumero ? porNumero->descricao : QString(), QString::fromLatin1(c.numero));
    }
    EXPECT_EQ(todasAsContas(mercado()).size(), 4u);
}

// By text, "10" comes before "2"; by number it comes last. A code without digits counts as 0 and
// so leads the numeric list, though it closes the textual one.
TEST_F(ContasTest, OrdemDoTextoEOrdemNumerica) {
    conta("10", "DEZ");
    conta("2", "DOIS");
    conta("01", "UM");
    conta("X", "SEM NUMERO");
    conta("1", "UM OUTRO");
    auto nomes = [](const std::vector<Conta>& lista) {
        QStringList n;
        for (const Conta& c : lista)
            n << c.descricao;
        return n;
    };
    EXPECT_EQ(nomes(todasAsContas(mercado())),
              QStringList({"UM", "UM OUTRO", "DEZ", "DOIS", "SEM NUMERO"}));
    EXPECT_EQ(nomes(contasEmOrdemNumerica(mercado())),
              QStringList({"SEM NUMERO", "UM", "UM OUTRO", "DOIS", "DEZ"}));
}

TEST_F(ContasTest, CadastroEAlteracaoComAuditoria) {
    // With no existing account passed, the call creates one. Code and description lose their outer
    // blanks, "150,5" is stored as 1505000 units, and an empty balance becomes zero.
    ASSERT_TRUE(gravarConta(app(), ficha(" 01 ", " CAIXA ", "150,5"), std::nullopt).ok());
    ASSERT_TRUE(gravarConta(app(), ficha("2", "BANCO", "", false), std::nullopt).ok());
    EXPECT_EQ(contas(), QStringList({"01|CAIXA|1505000|1|nulo", "2|BANCO|0|0|nulo"}));

    // A zero balance may still be set, and the kind changed.
    const qint64 banco = contaPorCodigo(mercado(), "2")->id;
    // Passing the stored account makes the call an alteration of that row.
    ASSERT_TRUE(
        gravarConta(app(), ficha("2", "BANCO DO BRASIL", "80", true), contaPorId(mercado(), banco))
            .ok());
    // Once movements changed it, the balance and the kind are theirs.
    const qint64 caixa = contaPorCodigo(mercado(), "01")->id;
    // No movement is inserted here: the balance of 150.50, being other than zero, is enough to
    // keep both balance and kind. The typed 999 and the changed kind are dropped without an error,
    // the new description is saved, and the audit line below shows the balance kept.
    ASSERT_TRUE(
        gravarConta(app(), ficha("01", "CAIXA GERAL", "999", false), contaPorId(mercado(), caixa))
            .ok());
    EXPECT_EQ(contas(),
              QStringList({"01|CAIXA GERAL|1505000|1|nulo", "2|BANCO DO BRASIL|800000|1|nulo"}));
    EXPECT_EQ(auditoria(), QStringList({"Cadastro da Conta 01 CAIXA saldo 150.50",
                                        "Cadastro da Conta 2 BANCO saldo 0.00",
                                        "Alteração da Conta 2 BANCO DO BRASIL saldo 80.00",
                                        "Alteração da Conta 01 CAIXA GERAL saldo 150.50"}));
}

TEST_F(ContasTest, CadastroRecusado) {
    conta("01", "CAIXA");
    conta("X", "SEM NUMERO");
    using C = ResultadoConta::Codigo;
    // `campo` is the position of the field at fault: 0 for the code, 1 for the description, 2 for
    // the balance. For a number in use the message names the code already stored, so typing "1" or
    // "001" reports account 01. "X" has no number and clashes by its text.
    const struct {
        FichaConta ficha;
        C codigo;
        const char* mensagem;
        int campo;
    } casos[] = {
        {ficha(" ", "BANCO", "0"), C::SemCodigo, "O código da conta é obrigatório!", 0},
        {ficha("3", "  ", "0"), C::SemDescricao, "A descrição da conta é obrigatória!", 1},
        {ficha("1", "BANCO", "0"), C::NumeroEmUso, "Já existe a conta 01 com este número.", 0},
        {ficha("001", "BANCO", "0"), C::NumeroEmUso, "Já existe a conta 01 com este número.", 0},
        {ficha("X", "BANCO", "0"), C::NumeroEmUso, "Já existe a conta X com este número.", 0},
        {ficha("3", "BANCO", "dez"), C::SaldoInvalido, "Saldo Inicial R$: \"dez\" não é um número.",
         2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        const ResultadoConta r = gravarConta(app(), c.ficha, std::nullopt);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.mensagem(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.campo(), c.campo);
    }
    // Renaming an account onto another's number is refused as well; a code without digits is
    // free beside another one.
    const qint64 x = contaPorCodigo(mercado(), "X")->id;
    // The account being altered is X itself, so the clash is with 01.
    EXPECT_EQ(gravarConta(app(), ficha("1", "SEM NUMERO", "0"), contaPorId(mercado(), x)).codigo,
              C::NumeroEmUso);
    EXPECT_TRUE(gravarConta(app(), ficha("Y", "OUTRA", "0"), std::nullopt).ok());
    // Two seeded accounts plus Y. The single audit line is Y's, as refused calls write none.
    EXPECT_EQ(contas().size(), 3);
    EXPECT_EQ(auditoria().size(), 1);
}

// Accounts that already share a number do not block each other as long as the code is kept; the
// clash rule would otherwise make them impossible to edit. The balance was zero, so the typed 5 is
// accepted as 50000 units.
TEST_F(ContasTest, ContasAntigasDeMesmoNumeroAindaSeAlteram) {
    const qint64 um = conta("1", "CAIXA");
    conta("01", "CAIXA DOIS");
    EXPECT_TRUE(gravarConta(app(), ficha("1", "CAIXA UM", "5"), contaPorId(mercado(), um)).ok());
    EXPECT_EQ(contas().first(), QStringLiteral("1|CAIXA UM|50000|1|nulo"));
}

TEST_F(ContasTest, ExclusaoPelaChaveSemMovimentos) {
    const qint64 primeiro = conta("01", "BANCO");
    const qint64 segundo = conta("02", "BANCO");
    conta("05", "CAIXA");
    conta("X", "COFRE");
    // The movement says "5" and the account "05", so deletion must compare numbers as well as
    // text. "X" can be matched by its text alone. One movement has the account as origin and the
    // other as destination; either side blocks the deletion.
    movimento("5", "0"); // a direct movement out of 05
    movimento("0", "X"); // a receipt into X

    // Read before the deletion and used again afterwards: the copy still holds the account's data,
    // but its row is gone, so the second attempt reports it as not found.
    const Conta segundoLido = *contaPorId(mercado(), segundo);
    // Of two accounts with one name, the one asked for goes.
    EXPECT_TRUE(excluirConta(app(), segundoLido).ok());
    using C = ResultadoExclusaoConta::Codigo;
    for (const char* codigo : {"05", "X"}) {
        const ResultadoExclusaoConta r = excluirConta(app(), *contaPorCodigo(mercado(), codigo));
        EXPECT_EQ(r.codigo, C::TemMovimentos) << codigo;
        EXPECT_EQ(r.conta, QString::fromLatin1(codigo));
    }
    EXPECT_EQ(excluirConta(app(), segundoLido).codigo, C::NaoEncontrada);
    EXPECT_EQ(contas(),
              QStringList({"01|BANCO|0|1|nulo", "05|CAIXA|0|1|nulo", "X|COFRE|0|1|nulo"}));
    EXPECT_EQ(auditoria(), QStringList{"Exclusão da Conta 02 BANCO"});
    // The other BANCO was untouched by the first deletion and can still be deleted by its own key.
    EXPECT_TRUE(excluirConta(app(), *contaPorId(mercado(), primeiro)).ok());
}

TEST_F(ContasTest, LigacoesGravadasUmaAuditoriaPorMudanca) {
    const qint64 a = conta("01", "CAIXA");
    const qint64 b = conta("02", "BANCO");
    const qint64 c = conta("03", "COFRE");
    // Accounts 02 and 03 start out linked, to cover undoing a link and saving one unchanged.
    mercado().exec("UPDATE CONTAS SET CONTABILIDADE = '3.1' WHERE ID IN (?, ?)", {b, c});
    const auto lida = [this](qint64 id) { return *contaPorId(mercado(), id); };
    // A copy with an ID that is not in the table stands for an account that no longer exists.
    Conta fora = lida(a);
    fora.id = 999;
    // One batch with four outcomes: 01 gains a link, trimmed to "2.1"; 02 loses its link and is
    // left with an empty text, not NULL; 03 keeps the same code and so gets no audit line; the
    // account with ID 999 is passed over without failing the batch.
    ASSERT_EQ(gravarLigacoesContas(
                  app(), {{lida(a), " 2.1 "}, {lida(b), ""}, {lida(c), "3.1"}, {fora, "9"}}),
              GravacaoLigacoes::Gravadas);
    EXPECT_EQ(linhasDaConsulta(mercado(), "SELECT Codigo, CONTABILIDADE FROM CONTAS ORDER BY ID"),
              QStringList({"01|2.1", "02|", "03|3.1"}));
    EXPECT_EQ(auditoria(), QStringList({"Ligação da Conta 01 ao código contábil 2.1",
                                        "Ligação contábil da Conta 02 desfeita"}));
}

TEST_F(ContasTest, OperadorSomenteLeituraNadaGrava) {
    const qint64 a = conta("01", "CAIXA");
    // Set after the account is seeded. The calls below carry acceptable data, so the refusals come
    // from the operator's level. Saving links has no code of its own for this and answers
    // `NaoGravadas`. The table and the audit must both stay as they were.
    app().state.nivel_operador = 0;
    EXPECT_EQ(gravarConta(app(), ficha("2", "BANCO", "0"), std::nullopt).codigo,
              ResultadoConta::Codigo::SemPermissao);
    EXPECT_EQ(gravarConta(app(), ficha("01", "OUTRO", "0"), contaPorId(mercado(), a)).codigo,
              ResultadoConta::Codigo::SemPermissao);
    EXPECT_EQ(excluirConta(app(), *contaPorId(mercado(), a)).codigo,
              ResultadoExclusaoConta::Codigo::SemPermissao);
    EXPECT_EQ(gravarLigacoesContas(app(), {{*contaPorId(mercado(), a), "9"}}),
              GravacaoLigacoes::NaoGravadas);
    EXPECT_EQ(contas(), QStringList{"01|CAIXA|0|1|nulo"});
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
} // namespace kv::test
