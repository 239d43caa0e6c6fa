/*
 * Checks the rules for employee records at the level of the data functions, with no window
 * involved. The password coding and the reading of typed amounts and dates are tested on plain
 * values. The other tests go through the fixture's database: a form of text fields is registered,
 * then read back through the reading functions or by direct SQL. Changing and deleting both take
 * the employee row as read beforehand, so the tests read the row first and hand it over with the
 * change. Refusals are checked twice, by the result code and by what the tables still hold
 * afterwards.
 */
#include "finance/funcionarios.h"
#include "finance/lancamento.h"

#include "financeiro_fixture.h"

#include <QSqlQuery>

namespace kv::test {
namespace {

using Codigo = ResultadoFuncionario::Codigo;

// The employees' table with the data functions called as the windows call them.
class Funcionarios : public FinanceiroFixture {
protected:
    // Builds a form as typed, so number and salary are text. The password goes into both senha and
    // redigitada, which makes the confirmation match; a test that wants a mismatch sets the two
    // fields itself afterwards.
    static FichaFuncionario ficha(const QString& nome, qint64 numero, const QString& salario = {},
                                  const QString& senha = {}, bool ativo = true) {
        FichaFuncionario f;
        f.nome = nome;
        f.numero = QString::number(numero);
        f.salario = salario;
        f.senha = f.redigitada = senha;
        f.ativo = ativo;
        return f;
    }
    // Hands back the result unchecked, so a test can look at the refusal code and the field;
    // cadastrar is the variant for setup that must succeed.
    ResultadoFuncionario novo(const FichaFuncionario& f) {
        return gravarNovoFuncionario(mercado(), app().state, f);
    }
    // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked failed but
    // runs on, so later failures in it may just follow from the missing employee.
    void cadastrar(const QString& nome, qint64 numero, const QString& salario = {},
                   const QString& senha = {}, bool ativo = true) {
        ASSERT_TRUE(novo(ficha(nome, numero, salario, senha, ativo)).ok()) << nome.toStdString();
    }
    // The employee as a window reads it before a change; an empty row of that number when
    // there is none.
    Funcionario lido(qint64 numero) {
        // The fallback row carries only the number. It lets a test ask for a change or deletion of
        // an employee who is not in the table and get NaoEncontrado back, instead of stopping at
        // the read.
        Funcionario vazio;
        vazio.numero = numero;
        return lerFuncionario(mercado(), numero).value_or(vazio);
    }
    qint64 linhas() {
        return contar(mercado(), QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS"));
    }
    // Returns the column as stored, that is the coded digits and not the typed password: "ABC"
    // comes back as "656667".
    QString senhaGuardada(qint64 numero) {
        return mercado()
            .scalar(QStringLiteral("SELECT SENHA FROM FUNCIONARIOS WHERE NUMEROINTERNO = ?"),
                    {numero})
            .toString();
    }
};

// Each character becomes its decimal code and the codes are joined without a separator: "A1 !" is
// 65, 49, 32, 33 and so "65493233". Decoding can split the digits again because each code in these
// samples has two digits.
TEST(SenhaFuncionario, CodificaCadaCaractereNoSeuCodigoDecimal) {
    const struct {
        const char* senha;
        const char* codigo;
    } casos[] = {
        {"abc", "979899"}, {"ABC", "656667"}, {"A1 !", "65493233"}, {"Zc9?", "90995763"}, {"", ""}};
    for (const auto& c : casos) {
        const QString senha = QString::fromUtf8(c.senha);
        EXPECT_EQ(codificarSenha(senha), QString::fromLatin1(c.codigo)) << c.senha;
        EXPECT_EQ(decodificarSenha(QString::fromLatin1(c.codigo)), senha) << c.senha;
        EXPECT_TRUE(senhaCodificavel(senha)) << c.senha;
    }
}

// These hold a character whose code is not two digits long: "d" is 100, "z" 122 and "~" 126, while
// the tab is 9. One such character is enough to refuse the whole password, as "abcd" shows next to
// the accepted "abc".
TEST(SenhaFuncionario, RecusaCaracteresQueNaoVoltamIguais) {
    for (const char* senha : {"d", "abcd", "z", "é", "SENHÃ", "~", "A\tB"})
        EXPECT_FALSE(senhaCodificavel(QString::fromUtf8(senha))) << senha;
}

TEST(ValoresFuncionario, LeValoresEDatasDigitados) {
    const struct {
        const char* texto;
        // An empty optional marks text that must be refused. This differs from zero, which is what
        // an empty field gives.
        std::optional<qint64> unidades; // ten-thousandths of a real
    } valores[] = {{"1500", 15000000},       {"1500.5", 15005000},
                   {" 1500,50 ", 15005000},  {"", 0},
                   {"0.10", 1000},           {"1.500,00", 15000000},
                   {"12.345", std::nullopt}, {"abc", std::nullopt},
                   {"-10", std::nullopt},    {"1,500.00", std::nullopt},
                   {"1 500", std::nullopt},  {"1e3", std::nullopt}};
    // With a comma as decimal sign, dots may group thousands, so "1.500,00" is 1500. A lone dot is
    // read as the decimal sign, which leaves "12.345" with three decimals and refused. Surrounding
    // spaces are dropped, but a space inside the number is not accepted.
    for (const auto& v : valores) {
        const NumeroDigitado lido = valorLancamento(QString::fromUtf8(v.texto), "Salário");
        // Must be fatal: if the amount were read where a refusal is expected, the branch below
        // would dereference an empty optional.
        ASSERT_EQ(lido.ok(), v.unidades.has_value()) << v.texto;
        if (lido.ok()) {
            EXPECT_EQ(lido.dinheiro, Money::fromUnits(*v.unidades)) << v.texto;
        } else {
            // The label passed in the call opens the message, so the same reader can name
            // whichever field was mistyped.
            EXPECT_TRUE(lido.erro.startsWith(QStringLiteral("Salário: "))) << v.texto;
        }
    }
    const struct {
        const char* texto;
        // Two kinds of "no date" are kept apart: an invalid QDate is an empty field, which is
        // accepted, and std::nullopt is text that cannot be read as a date.
        std::optional<QDate> data;
    } datas[] = {{"050326", QDate(2026, 3, 5)},
                 {"05/03/26", QDate(2026, 3, 5)},
                 {"05032026", QDate(2026, 3, 5)},
                 {"05/03/2026", QDate(2026, 3, 5)},
                 {"", QDate()},
                 {"31/02/2026", std::nullopt},
                 {"ontem", std::nullopt},
                 {"5/3/2026", std::nullopt}};
    // Day and month need two digits each, with or without slashes, and a two-digit year falls in
    // the 2000s: "050326" is 5 March 2026. A well-formed date that is not in the calendar, such as
    // 31 February, is refused too.
    for (const auto& d : datas)
        EXPECT_EQ(dataFuncionario(QString::fromUtf8(d.texto)), d.data) << d.texto;
}

// The proposal is the highest number plus one, and 2 when the table is empty. After 2 and 7 it is
// 8; the gap from 3 to 6 is left alone.
TEST_F(Funcionarios, NumeroPropostoSegueOMaiorSemPreencherLacunas) {
    EXPECT_EQ(proximoNumeroFuncionario(mercado()), 2);
    cadastrar(QStringLiteral("ANA"), 2);
    EXPECT_EQ(proximoNumeroFuncionario(mercado()), 3);
    cadastrar(QStringLiteral("BETO"), 7);
    EXPECT_EQ(proximoNumeroFuncionario(mercado()), 8);
}

TEST_F(Funcionarios, NovoGravaCamposDatasIsoESenhaCodificada) {
    // The two employees differ on purpose: the first is active with a salary, limit and password,
    // the second is inactive with those left blank and a dismissal date. Their dates are typed in
    // three different forms and must all be stored as ISO text.
    FichaFuncionario f =
        ficha(QStringLiteral("ANA SILVA"), 2, QStringLiteral("1500,50"), QStringLiteral("abc"));
    f.ctps = QStringLiteral("12345/001");
    f.cargo = QStringLiteral("CAIXA");
    f.admissao = QStringLiteral("050326");
    f.limite = QStringLiteral("200.25");
    ASSERT_TRUE(novo(f).ok());
    f = ficha(QStringLiteral("BETO"), 3, {}, {}, false);
    f.admissao = QStringLiteral("01/02/2025");
    f.demissao = QStringLiteral("10032026");
    ASSERT_TRUE(novo(f).ok());

    // The values below are fetched by position, so the indexes depend on the order of this column
    // list, and the ORDER BY makes ANA the first row.
    QSqlQuery q = mercado().query(
        QStringLiteral("SELECT NUMEROINTERNO, NOMEDOFUNCIONARIO, CTPS, SALARIO_NOMINAL, CARGO, "
                       "DATA_ADMISSAO, DATA_DEMISSAO, EM_ATIVIDADE, LIMITE, SENHA "
                       "FROM FUNCIONARIOS ORDER BY NUMEROINTERNO"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("ANA SILVA"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("12345/001"));
    EXPECT_EQ(Money::fromDb(q.value(3)), Money::fromCents(150050));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("CAIXA"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("2026-03-05"));
    // QString comparison treats null and empty as equal, so this holds whether the missing date is
    // stored as NULL or as an empty text.
    EXPECT_EQ(q.value(6).toString(), QString());
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(Money::fromDb(q.value(8)), Money::fromCents(20025));
    EXPECT_EQ(q.value(9).toString(), QStringLiteral("979899"));
    ASSERT_TRUE(q.next());
    // A salary left blank is read back as zero and does not stop the registration.
    EXPECT_EQ(Money::fromDb(q.value(3)), Money());
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("2025-02-01"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(q.value(7).toInt(), 0);
    EXPECT_EQ(Money::fromDb(q.value(8)), Money());
    EXPECT_EQ(q.value(9).toString(), QString());

    const auto lido = lerFuncionario(mercado(), 2);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->admissao, QDate(2026, 3, 5));
    EXPECT_FALSE(lido->demissao.isValid());
    // Reading an employee does not decode the password; the caller gets the stored digits.
    EXPECT_EQ(lido->senha, QStringLiteral("979899"));
    EXPECT_FALSE(lerFuncionario(mercado(), 9));
}

TEST_F(Funcionarios, RecusasDoNovoNaoGravamNada) {
    // The one employee already present supplies the taken number 2 and the taken password "ABC"
    // for the cases below.
    cadastrar(QStringLiteral("ANA"), 2, {}, QStringLiteral("ABC"));
    // Starts each case from a form that would be accepted and lets the case spoil it, so the code
    // returned can be put down to that one change.
    auto com = [](std::function<void(FichaFuncionario&)> muda) {
        FichaFuncionario f = ficha(QStringLiteral("BETO"), 3, QStringLiteral("900"));
        muda(f);
        return f;
    };
    const struct {
        const char* caso;
        FichaFuncionario ficha;
        Codigo codigo;
        // Index of the field the refusal points at, for instance 0 for the name, 2 for the salary
        // and 4 for the number.
        int campo;
    } casos[] = {
        {"sem nome", com([](auto& f) { f.nome = QStringLiteral("  "); }), Codigo::SemNome, 0},
        {"sem número", com([](auto& f) { f.numero.clear(); }), Codigo::SemNumero, 4},
        {"número usado", com([](auto& f) { f.numero = QStringLiteral("2"); }), Codigo::NumeroExiste,
         4},
        {"salário", com([](auto& f) { f.salario = QStringLiteral("9OO"); }),
         Codigo::SalarioInvalido, 2},
        {"limite", com([](auto& f) { f.limite = QStringLiteral("R$ 50"); }), Codigo::LimiteInvalido,
         9},
        {"admissão", com([](auto& f) { f.admissao = QStringLiteral("31/02/2026"); }),
         Codigo::AdmissaoInvalida, 5},
        {"demissão", com([](auto& f) { f.demissao = QStringLiteral("amanhã"); }),
         Codigo::DemissaoInvalida, 6},
        {"redigitada diferente", com([](auto& f) {
             // Differs only in case, so the confirmation has to be compared case-sensitively.
             f.senha = QStringLiteral("AB");
             f.redigitada = QStringLiteral("Ab");
         }),
         Codigo::SenhaIncorreta, 7},
        {"só a redigitada", com([](auto& f) { f.redigitada = QStringLiteral("XYZ"); }),
         Codigo::SenhaIncorreta, 7},
        {"caractere recusado",
         com([](auto& f) { f.senha = f.redigitada = QStringLiteral("abcd"); }),
         Codigo::SenhaInvalida, 7},
        {"senha de outro", com([](auto& f) { f.senha = f.redigitada = QStringLiteral("ABC"); }),
         Codigo::SenhaExiste, 7},
    };
    for (const auto& c : casos) {
        const ResultadoFuncionario r = novo(c.ficha);
        EXPECT_EQ(r.codigo, c.codigo) << c.caso;
        EXPECT_EQ(r.campo, c.campo) << c.caso;
    }
    // Only ANA is left in the table, so none of the refused forms was written, not even in part.
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(senhaGuardada(2), QStringLiteral("656667"));
}

// Duplicates are told apart by case as well: "ABC" is 656667 and "abc" is 979899, so the second is
// not taken as the first one's password.
TEST_F(Funcionarios, SenhaDeOutroEmCaixaDiferenteEAceita) {
    cadastrar(QStringLiteral("ANA"), 2, {}, QStringLiteral("ABC"));
    cadastrar(QStringLiteral("BETO"), 3, {}, QStringLiteral("abc"));
    EXPECT_EQ(senhaGuardada(3), QStringLiteral("979899"));
}

TEST_F(Funcionarios, AlteracaoConfereSenhaSemContarAPropria) {
    cadastrar(QStringLiteral("ANA"), 2, QStringLiteral("1000"), QStringLiteral("ABC"));
    cadastrar(QStringLiteral("BETO"), 3, QStringLiteral("1200"), QStringLiteral("XYZ"));
    // Reads the row immediately before each change, so the row handed over matches the table and
    // the outcome depends on the form alone. The salary is always sent as 1100, whatever was
    // registered.
    auto alterar = [this](qint64 numero, const QString& nome, const QString& senha,
                          const QString& redigitada) {
        FichaFuncionario f = ficha(nome, numero, QStringLiteral("1100"));
        f.senha = senha;
        f.redigitada = redigitada;
        return alterarFuncionario(mercado(), app().state, lido(numero), f);
    };
    // Its own password typed again is no other's.
    EXPECT_TRUE(
        alterar(2, QStringLiteral("ANA"), QStringLiteral("ABC"), QStringLiteral("ABC")).ok());
    // "XYZ" belongs to BETO. Only the password of the employee being changed is left out of the
    // search for duplicates.
    EXPECT_EQ(
        alterar(2, QStringLiteral("ANA"), QStringLiteral("XYZ"), QStringLiteral("XYZ")).codigo,
        Codigo::SenhaExiste);
    EXPECT_EQ(alterar(2, QStringLiteral("ANA"), QStringLiteral("QQ"), QStringLiteral("QW")).codigo,
              Codigo::SenhaIncorreta);
    // Filling in only the confirmation is a mismatch; it does not count as leaving the password
    // untouched.
    EXPECT_EQ(alterar(2, QStringLiteral("ANA"), {}, QStringLiteral("QW")).codigo,
              Codigo::SenhaIncorreta);
    EXPECT_EQ(senhaGuardada(2), QStringLiteral("656667"));
    // No password typed keeps the stored one; a new one replaces it.
    ASSERT_TRUE(alterar(2, QStringLiteral("ANA MARIA"), {}, {}).ok());
    EXPECT_EQ(senhaGuardada(2), QStringLiteral("656667"));
    ASSERT_TRUE(
        alterar(3, QStringLiteral("BETO"), QStringLiteral("abc"), QStringLiteral("abc")).ok());
    EXPECT_EQ(senhaGuardada(3), QStringLiteral("979899"));

    const auto ana = lerFuncionario(mercado(), 2);
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->nome, QStringLiteral("ANA MARIA"));
    EXPECT_EQ(ana->salario, Money::fromReais(1100));
    // No employee has number 9, so lido supplies its fallback row and the change itself must
    // notice that nothing is there.
    EXPECT_EQ(alterar(9, QStringLiteral("NINGUÉM"), {}, {}).codigo, Codigo::NaoEncontrado);
}

TEST_F(Funcionarios, OperadorSomenteLeituraNaoGravaNada) {
    cadastrar(QStringLiteral("ANA"), 2, QStringLiteral("1000"));
    // Set only after ANA is registered, since at this level the registration would be refused as
    // well.
    app().state.nivel_operador = 0;
    EXPECT_EQ(novo(ficha(QStringLiteral("BETO"), 3)).codigo, Codigo::SemPermissao);
    EXPECT_EQ(alterarFuncionario(mercado(), app().state, lido(2),
                                 ficha(QStringLiteral("OUTRO"), 2, QStringLiteral("1")))
                  .codigo,
              Codigo::SemPermissao);
    EXPECT_EQ(excluirFuncionario(app(), lido(2), QStringLiteral("ANA")).codigo,
              Codigo::SemPermissao);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(lerFuncionario(mercado(), 2)->nome, QStringLiteral("ANA"));
    // The refused deletion must not leave an audit line either.
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(Funcionarios, ExclusaoAuditaEDeixaOsLancamentos) {
    cadastrar(QStringLiteral("ANA"), 2);
    cadastrar(QStringLiteral("BETO"), 3);
    // The entry is tied to ANA only by NUMEROINTERNO, so it can outlive her row.
    mercado().exec(QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, "
                                  "DESCRICAO) VALUES (2, 1, '2026-03-01', 'VALE')"));
    ASSERT_TRUE(excluirFuncionario(app(), lido(2), QStringLiteral("ANA")).ok());
    EXPECT_FALSE(lerFuncionario(mercado(), 2));
    EXPECT_TRUE(lerFuncionario(mercado(), 3));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Excluiu funcionário: ANA")});
    EXPECT_EQ(contar(mercado(), QStringLiteral("SELECT COUNT(*) FROM RECEITASDESPESAS")), 1);
    // The second attempt finds no row. It must report that and add no further audit line, which
    // the size below confirms.
    EXPECT_EQ(excluirFuncionario(app(), lido(2), QStringLiteral("ANA")).codigo,
              Codigo::NaoEncontrado);
    EXPECT_EQ(auditoria().size(), 1);
}

// The salary entries of a deleted employee stay: his number is not given to a new employee,
// who would take them over as his own vouchers and balance.
TEST_F(Funcionarios, NumeroDeUmExcluidoComLancamentosNaoPassaAOutro) {
    cadastrar(QStringLiteral("ANA"), 2);
    cadastrar(QStringLiteral("BETO"), 3);
    cadastrar(QStringLiteral("CAIO"), 4);
    mercado().exec(QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, "
                                  "DESCRICAO, VALORDEBITO) VALUES (4, 1, '2026-03-05', 'VALE', "
                                  "500000)"));
    ASSERT_TRUE(excluirFuncionario(app(), lido(4), QStringLiteral("CAIO")).ok());
    // The employees left are 2 and 3, so their highest number alone would give 4. The entry kept
    // under 4 pushes the proposal to 5.
    EXPECT_EQ(proximoNumeroFuncionario(mercado()), 5);
    // Typing the number by hand does not get round this: 4 is reported as existing although no
    // employee has it now.
    EXPECT_EQ(novo(ficha(QStringLiteral("DUDA"), 4)).codigo, Codigo::NumeroExiste);
    // Without entries the number is free again.
    ASSERT_TRUE(excluirFuncionario(app(), lido(3), QStringLiteral("BETO")).ok());
    ASSERT_TRUE(novo(ficha(QStringLiteral("DUDA"), 5)).ok());
    // The freed 3 is not proposed, as gaps are not filled, yet it is accepted in the next step
    // when typed, because no entry uses it.
    EXPECT_EQ(proximoNumeroFuncionario(mercado()), 6);
    EXPECT_TRUE(novo(ficha(QStringLiteral("EVA"), 3)).ok());
}

TEST_F(Funcionarios, PesquisaPoeNomeEm36ENumeroEm5) {
    cadastrar(QStringLiteral("CARLOS"), 12);
    cadastrar(QStringLiteral("ANA"), 2);
    cadastrar(QStringLiteral("BERNARDO DE ALBUQUERQUE E SOUZA FILHO NETO"), 345);
    const auto e = pesquisaFuncionarios(mercado());
    ASSERT_EQ(e.size(), 3u);
    // "ANA" is padded with 33 spaces to 36 characters, then the number is right-aligned in 5,
    // giving 41 in all.
    EXPECT_EQ(e[0].texto,
              QStringLiteral("ANA") + QString(33, QLatin1Char(' ')) + QStringLiteral("    2"));
    // The name is cut at 36 characters, losing the end of "FILHO NETO", so the number stays in its
    // column.
    EXPECT_EQ(e[1].texto, QStringLiteral("BERNARDO DE ALBUQUERQUE E SOUZA FILH  345"));
    // CARLOS was registered first but comes third, so the list is ordered by name and not by
    // number or registration.
    EXPECT_EQ(e[2].numero, 12);
    for (const auto& x : e)
        EXPECT_EQ(x.texto.size(), 41) << x.texto.toStdString();
}

TEST_F(Funcionarios, ListagemPorSituacaoSomaOsSalarios) {
    cadastrar(QStringLiteral("CARLOS"), 4, QStringLiteral("0.20"));
    cadastrar(QStringLiteral("ANA"), 2, QStringLiteral("0.10"));
    cadastrar(QStringLiteral("BETO"), 3, QStringLiteral("1500.00"), {}, false);
    const struct {
        SituacaoFuncionarios situacao;
        QStringList nomes;
        // Expected total in cents. 0.10 plus 0.20 must give exactly 30, a sum that binary floating
        // point does not hold exactly.
        qint64 centavos;
    } casos[] = {
        {SituacaoFuncionarios::EmAtividade, {"ANA", "CARLOS"}, 30},
        {SituacaoFuncionarios::NaoAtivos, {"BETO"}, 150000},
        {SituacaoFuncionarios::Todos, {"ANA", "BETO", "CARLOS"}, 150030},
    };
    for (const auto& c : casos) {
        const ListagemSalarios l = listagemSalarios(mercado(), c.situacao, QDate(2026, 3, 1));
        QStringList nomes;
        for (const LinhaSalario& linha : l.linhas)
            nomes << linha.nome;
        EXPECT_EQ(nomes, c.nomes);
        EXPECT_EQ(l.total, Money::fromCents(c.centavos));
    }
    // Makes everyone active, so the list of inactive employees has nobody in it: it must come back
    // with no lines and a zero total.
    mercado().exec(QStringLiteral("UPDATE FUNCIONARIOS SET EM_ATIVIDADE = 1"));
    const ListagemSalarios nenhum =
        listagemSalarios(mercado(), SituacaoFuncionarios::NaoAtivos, QDate(2026, 3, 1));
    EXPECT_TRUE(nenhum.linhas.empty());
    EXPECT_EQ(nenhum.total, Money());
}

} // namespace
} // namespace kv::test
