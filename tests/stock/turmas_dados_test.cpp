/*
 * Exercises a stock count made by two teams, from the typed code to the stock that is finally set,
 * against the database the fixture opens. A look-up returns the quantity the operator saw; the
 * store takes it back and overwrites only if it still holds. The check then sorts the products
 * into equal, different and missing lines, and the applying gets the equal and missing ones, sets
 * stocks and deactivates products. Each test goes through db() and app(), whose state supplies the
 * operator and his level, and most results are compared as lists of rows joined by "|".
 */
#include "labels/relatorios_etiquetas.h"
#include "platform/quantity.h"
#include "stock/schema.h"
#include "stock/turmas_fixture.h"
#include "support/banco_teste.h"
#include "support/outra_maquina.h"

using namespace kv;
using namespace kv::test;

namespace {

// Adds the steps that several tests share: a standard count, the hand-over from check to applying,
// and a snapshot of the tables.
class TurmasDadosTest : public TurmasFixture {
protected:
    // The lines of the check, as the window passes them to the applying.
    AplicacaoTurmas conferido() {
        // Reads the count as it stands at the call, so a test that changes data after calling this
        // is applying a stale check. The different lines are left out, which is why a product the
        // teams disagree on keeps its stock.
        const ConferenciaTurmas c = conferirTurmas(db());
        AplicacaoTurmas a;
        for (const LinhaIgual& l : c.iguais)
            a.iguais.push_back({l.codigo, l.quantidade});
        for (const LinhaFalta& l : c.faltas)
            a.faltas << l.codigo;
        return a;
    }
    // ARROZ 12 by both teams, FEIJAO 10 against 11, OLEO 3 by both; CERVEJA and REFRIGERANTE
    // nobody counted.
    void contagemCompleta() {
        // The ASSERT macros return from this helper only, so a failed store is reported but the
        // calling test still goes on. They also force the helper to return void.
        for (int equipe : {1, 2}) {
            ASSERT_TRUE(lancar(equipe, kArroz, "12"));
            ASSERT_TRUE(lancar(equipe, kFeijao, equipe == 1 ? "10" : "11"));
            ASSERT_TRUE(lancar(equipe, kOleo, "3"));
        }
    }
    // Strings the listings of the tables an applying may write into one list, so that a single
    // comparison before and after shows whether anything changed. A table written by new code has
    // to be added here too.
    QStringList tudo() {
        QStringList t = estoques() + journal() + auditoria() + nfiscal() + saidas() + inativos() +
                        todasTurmas();
        return t;
    }
};

TEST_F(TurmasDadosTest, CodesTeamsAndOperator) {
    // The typed code is trimmed and filled with zeros on the left to thirteen digits, check digit
    // included. A blank one stays empty instead of becoming thirteen zeros.
    EXPECT_EQ(codigoTurma(" 1236 "), "0000000001236");
    EXPECT_EQ(codigoTurma("7891000000014"), "7891000000014");
    EXPECT_EQ(codigoTurma("  "), "");
    // The product is the thirteen-digit code without its last digit: 1236 becomes 0000000001236
    // and then 000000000123, the form in which PRODUTOS keeps it.
    EXPECT_EQ(produtoDaTurma(" 1236 "), "000000000123");
    EXPECT_EQ(produtoDaTurma("7891000000014"), "789100000001");
    struct Caso {
        const char* texto;
        std::optional<int> equipe;
    } casos[] = {{"1", 1},
                 {"2", 2},
                 {"3", std::nullopt},
                 {"0", std::nullopt},
                 {"a", std::nullopt},
                 {"2.5", std::nullopt},
                 {"-1", std::nullopt}};
    for (const Caso& c : casos)
        EXPECT_EQ(equipeDigitada(c.texto), c.equipe) << c.texto;
    // Only what follows the colon is the operator; a name without one is taken whole.
    EXPECT_EQ(operadorTurma("CAIXA:MARIA"), "MARIA");
    EXPECT_EQ(operadorTurma("JOSE"), "JOSE");
}

TEST_F(TurmasDadosTest, LookUpStates) {
    // Two rows of team 1: the ARROZ one, quantity '0' with a null QTD_CONTADA, is a placeholder,
    // while FEIJAO has really been counted. QTD_CONTADA is what tells them apart, not the text of
    // QUANTIDADE.
    db().exec("INSERT INTO TURMAS (NUMERODATURMA, DESCRICAO, CODIGOPRODUTO, SOCODIGODOPRODUTO, "
              "QUANTIDADE, QTD_CONTADA) VALUES (1, 'ARROZ T', '0000000001236', '000000000123', "
              "'0', NULL), (1, 'FEIJAO T', '7891000000014', '789100000001', '12', 12)");
    // 5555 has a correct check digit (5x3 + 5x1 + 5x3 = 35, so 5) and is refused because there is
    // no such product. The placeholder gives the product's own description, ARROZ, and the counted
    // row the one stored in it, FEIJAO T.
    struct Caso {
        const char* codigo;
        EstadoTurma estado;
        std::optional<QString> quantidade;
        bool lancada;
        const char* descricao;
    } casos[] = {
        {"5555", EstadoTurma::Recusado, std::nullopt, false, ""},
        {"7891000000021", EstadoTurma::Novo, std::nullopt, false, "OLEO"},
        {"1236", EstadoTurma::Edicao, QString("0"), false, "ARROZ"},
        {"7891000000014", EstadoTurma::Edicao, QString("12"), true, "FEIJAO T"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ConsultaTurma r = consultarTurma(db(), 1, c.codigo);
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.quantidade, c.quantidade);
        EXPECT_EQ(r.lancada, c.lancada);
        EXPECT_EQ(r.descricao, c.descricao);
    }
    // The other team has no row yet.
    EXPECT_EQ(consultarTurma(db(), 2, "7891000000014").estado, EstadoTurma::Novo);
}

TEST_F(TurmasDadosTest, StoresReplacesOnlyWhatWasSeen) {
    // One store and what it leaves: vista is the quantity the operator had seen, lancada the
    // stored count that stood in the way, linhas the rows of both teams afterwards as
    // team|quantity.
    struct Passo {
        int equipe;
        const char* quantidade;
        std::optional<QString> vista;
        bool ok;
        std::optional<QString> lancada;
        QStringList linhas;
    } passos[] = {
        // Team 1 against team 2's placeholder.
        {1, "12", std::nullopt, true, std::nullopt, {"1|12", "2|0"}},
        // Team 2 replaces its placeholder without a warning.
        {2, "12", QString("0"), true, std::nullopt, {"1|12", "2|12"}},
        // Team 1 typing again without having seen its count: nothing is overwritten.
        {1, "15", std::nullopt, false, QString("12"), {"1|12", "2|12"}},
        // Having seen it, the new count replaces it.
        {1, "15", QString("12"), true, std::nullopt, {"1|15", "2|12"}},
        // Not a number: refused.
        {2, "abc", QString("12"), false, std::nullopt, {"1|15", "2|12"}},
        {2, "1O", QString("12"), false, std::nullopt, {"1|15", "2|12"}},
        // Kept as typed, trimmed.
        {2, " 15.0 ", QString("12"), true, std::nullopt, {"1|15", "2|15.0"}},
    };
    // The steps build on each other: each starts from the rows the one before left, so they can't
    // be reordered or run alone.
    for (const Passo& p : passos) {
        SCOPED_TRACE(QString("%1 %2").arg(p.equipe).arg(p.quantidade).toStdString());
        const ResultadoTurma r = contar(p.equipe, kArroz, p.quantidade, p.vista);
        EXPECT_EQ(bool(r), p.ok);
        EXPECT_EQ(r.lancada, p.lancada);
        // A count in the way must come with the warning as well as its value, since the operator
        // needs both to decide whether to type again.
        if (p.lancada) {
            EXPECT_EQ(r.mensagem, QString::fromUtf8(kJaLancada));
        }
        EXPECT_EQ(turmasDe(kArroz), p.linhas);
    }
    // Team 1 holds 15 by now and 15 is passed as seen, so the text is the only reason left for
    // refusing.
    const ResultadoTurma letras = contar(1, kArroz, "doze", QString("15"));
    EXPECT_TRUE(letras.quantidadeInvalida);
    EXPECT_EQ(letras.mensagem.toStdString(), "Quantidade: \"doze\" não é um número.");

    // Every field of both rows: the operator after his first ":", the product's prices and
    // stock of that moment.
    db().exec("DELETE FROM TURMAS");
    app().state.nome_operador = "CAIXA:MARIA";
    // Prices are whole numbers in ten-thousandths: 59900 is shown as 5.99 by the check.
    db().exec("UPDATE PRODUTOS SET PRECOVENDA = 59900, PRECOCOMPRA = 41000 WHERE COD_PRODUTO = ?",
              {QString(kArroz)});
    // Only team 2 counts, yet two rows are expected: the store also writes team 1's placeholder,
    // with quantity 0 but the same operator, prices and stock of 7.
    ASSERT_TRUE(lancar(2, kArroz, "7"));
    EXPECT_EQ(todasTurmas(), (QStringList{"1|2026-03-10|09:30:00|MARIA|ARROZ|0000000001236|"
                                          "000000000123|0|59900|41000|7",
                                          "2|2026-03-10|09:30:00|MARIA|ARROZ|0000000001236|"
                                          "000000000123|7|59900|41000|7"}));
}

TEST_F(TurmasDadosTest, AProductGoneSinceTheLookUpIsNotCounted) {
    // The look-up finds OLEO, which is deleted before the store. The store must therefore look for
    // the product again itself and not rely on the earlier answer.
    const ConsultaTurma c = consultarTurma(db(), 1, digitado(kOleo));
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {QString(kOleo)});
    const ResultadoTurma r = gravarTurma(app(), {1, digitado(kOleo), "4", c.quantidade});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.produtoAusente);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(kProdutoNaoConsta));
    // Neither the count nor the other team's placeholder may remain after the refusal.
    EXPECT_TRUE(todasTurmas().isEmpty());
}

// Another machine stores a count between this one's look-up and store.
TEST_F(TurmasDadosTest, TwoConnectionsCountingLoseNothing) {
    // A second connection to the same database file, so its writes reach db() as those of another
    // machine would.
    Database outra;
    ASSERT_TRUE(outra.openShared(store.data("MERCADO.mdb")));
    // Writes straight to the table, past the checks of gravarTurma, and replaces whatever the team
    // had. A "0" leaves QTD_CONTADA null and so makes a placeholder; other quantities count as
    // typed by a team. The conflict clause needs a unique key on code and team.
    const auto gravarNaOutra = [&](int equipe, const char* quantidade) {
        const QString q = QString::fromLatin1(quantidade);
        outra.exec("INSERT INTO TURMAS (NUMERODATURMA, CODIGOPRODUTO, SOCODIGODOPRODUTO, "
                   "QUANTIDADE, QTD_CONTADA) VALUES (?, ?, ?, ?, ?) "
                   "ON CONFLICT (CODIGOPRODUTO, NUMERODATURMA) "
                   "DO UPDATE SET QUANTIDADE = excluded.QUANTIDADE, "
                   "QTD_CONTADA = excluded.QTD_CONTADA",
                   {equipe, digitado(kArroz).rightJustified(13, '0'), QString(kArroz), q,
                    q == "0" ? QVariant(QMetaType::fromType<double>()) : QVariant(q.toDouble())});
    };

    // Same team: the first machine's count stays and is shown.
    ConsultaTurma c = consultarTurma(db(), 1, digitado(kArroz));
    ASSERT_EQ(c.estado, EstadoTurma::Novo);
    gravarNaOutra(1, "20");
    gravarNaOutra(2, "0");
    // The look-up saw no row, so c.quantidade is empty, but the team now has 20. The two don't
    // match, so 12 is refused and 20 comes back in r.lancada.
    ResultadoTurma r = gravarTurma(app(), {1, digitado(kArroz), "12", c.quantidade});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.lancada, QString("20"));
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|20", "2|0"}));
    // Confirmed by typing again.
    r = gravarTurma(app(), {1, digitado(kArroz), "12", r.lancada});
    // Passing that 20 back as the quantity seen makes it match the stored row, so this time 12
    // replaces it.
    EXPECT_TRUE(r);
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|12", "2|0"}));

    // The placeholder seen at the look-up, a count stored over it meanwhile: kept.
    c = consultarTurma(db(), 2, digitado(kArroz));
    ASSERT_EQ(c.quantidade, QString("0"));
    gravarNaOutra(2, "11");
    // A placeholder may be replaced without a warning only while it is still one. Here "0" was
    // seen but 11 is stored, so team 2's row must survive.
    r = gravarTurma(app(), {2, digitado(kArroz), "12", c.quantidade});
    EXPECT_EQ(r.lancada, QString("11"));
    EXPECT_EQ(turmasDe(kArroz), (QStringList{"1|12", "2|11"}));

    // The other team's count is never replaced by a placeholder.
    c = consultarTurma(db(), 1, digitado(kFeijao));
    // Team 2's row arrives after team 1's look-up. The store for team 1 may add a placeholder only
    // where team 2 has no row, otherwise this 9 would turn into 0.
    outra.exec("INSERT INTO TURMAS (NUMERODATURMA, CODIGOPRODUTO, SOCODIGODOPRODUTO, QUANTIDADE, "
               "QTD_CONTADA) VALUES (2, ?, ?, '9', 9)",
               {digitado(kFeijao), QString(kFeijao)});
    EXPECT_TRUE(gravarTurma(app(), {1, digitado(kFeijao), "9", c.quantidade}));
    EXPECT_EQ(turmasDe(kFeijao), (QStringList{"1|9", "2|9"}));
}

TEST_F(TurmasDadosTest, CheckSortsEqualDifferentAndMissing) {
    ASSERT_TRUE(lancar(1, kArroz, "12"));
    // One team only: different, 12 against nothing counted.
    ConferenciaTurmas c = conferirTurmas(db());
    // ASSERT instead of EXPECT wherever a size is checked before indexing: with a wrong size the
    // lines below would read past the end of the vector.
    ASSERT_EQ(c.diferentes.size(), 1u);
    EXPECT_EQ(c.diferentes[0].codigo, "0000000001236");
    EXPECT_EQ(c.diferentes[0].equipe1, "12");
    // Team 2 does have a row here, the placeholder with quantity '0', but it is shown as blank so
    // that it can't be taken for a count of zero.
    EXPECT_EQ(c.diferentes[0].equipe2, "");
    EXPECT_TRUE(c.iguais.empty());

    ASSERT_TRUE(lancar(2, kArroz, "12"));
    ASSERT_TRUE(lancar(1, kFeijao, "10"));
    ASSERT_TRUE(lancar(2, kFeijao, "11"));
    ASSERT_TRUE(lancar(2, kOleo, "3"));
    ASSERT_TRUE(lancar(1, kOleo, "3"));
    // A null stock has to come through the check as an empty field, not as 0, and the prices with
    // two decimals.
    db().exec("UPDATE PRODUTOS SET PRECOVENDA = 59900, PRECOCOMPRA = 41000, ESTOQUEATUAL = NULL "
              "WHERE COD_PRODUTO = ?",
              {QString(kOleo)});
    c = conferirTurmas(db());
    ASSERT_EQ(c.iguais.size(), 2u);
    // Joins the fields of a line so that one comparison covers them all and a failure prints the
    // whole line.
    const auto igual = [](const LinhaIgual& l) {
        return QStringList{l.codigo,       l.descricao, l.preco_venda,
                           l.preco_compra, l.estoque,   l.quantidade}
            .join('|');
    };
    EXPECT_EQ(igual(c.iguais[0]), "0000000001236|ARROZ|0.00|0.00|7|12");
    EXPECT_EQ(igual(c.iguais[1]), "7891000000021|OLEO|5.99|4.10||3");
    ASSERT_EQ(c.diferentes.size(), 1u);
    EXPECT_EQ(
        QStringList({c.diferentes[0].codigo, c.diferentes[0].descricao, c.diferentes[0].equipe1,
                     c.diferentes[0].equipe2, c.diferentes[0].estoque})
            .join('|'),
        "7891000000014|FEIJAO|10|11|10");
    ASSERT_EQ(c.faltas.size(), 2u);
    // A missing product has no counted code, so its line carries the twelve digits of the product
    // and a 0, while the code typed for CERVEJA ends in 1. The applying reports such products by
    // the twelve digits alone.
    EXPECT_EQ(c.faltas[0].codigo + "|" + c.faltas[0].descricao, "7892000000010|CERVEJA");
    EXPECT_EQ(c.faltas[1].codigo + "|" + c.faltas[1].descricao, "7892000000020|REFRIGERANTE");
}

// The teams agree on the number counted: a count of 0 is not the other team's placeholder, and
// "10" is "10.0".
TEST_F(TurmasDadosTest, TeamsAgreeOnNumbersNotOnPlaceholdersOrTexts) {
    // Each case gives what the teams type and the stock expected in the end. A comma is accepted
    // as decimal sign, so "4,5" and "4.50" are both 4.5 and agree.
    struct Caso {
        const char* codigo;
        const char* equipe1;
        const char* equipe2; // nullptr: team 2 has not counted
        const char* estoque; // after applying
    } casos[] = {
        {kCerveja, "0", nullptr, "24"}, // one team's 0 against the placeholder: not agreed
        {kFeijao, "10", "10.0", "10"},
        {kRefri, "0", "0", "0"},
        {kArroz, "4,5", "4.50", "4.5"},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(lancar(1, c.codigo, c.equipe1));
        if (c.equipe2) {
            ASSERT_TRUE(lancar(2, c.codigo, c.equipe2));
        }
    }
    // A team typing 0 over the placeholder is asked before it is replaced.
    const ConsultaTurma zero = consultarTurma(db(), 1, digitado(kCerveja));
    // The quantity reads "0" for a placeholder and for a typed zero alike; lancada is what tells
    // the window to ask first.
    EXPECT_TRUE(zero.lancada);
    EXPECT_EQ(zero.quantidade, QString("0"));

    const ConferenciaTurmas c = conferirTurmas(db());
    QStringList iguais, diferentes;
    // Agreed quantities come out in one plain form whatever was typed: 10 for "10" and "10.0", 4.5
    // for "4,5" and "4.50".
    for (const LinhaIgual& l : c.iguais)
        iguais << l.codigo.left(12) + "|" + l.quantidade;
    for (const LinhaDiferente& l : c.diferentes)
        diferentes << l.codigo + "|" + l.equipe1 + "|" + l.equipe2;
    EXPECT_EQ(iguais, (QStringList{"000000000123|4.5", "789100000001|10", "789200000002|0"}));
    EXPECT_EQ(diferentes, QStringList{"7892000000011|0|"});

    AplicacaoTurmas a = conferido();
    // Nobody counted OLEO here, so the check lists it as missing. Clearing the list keeps it from
    // being deactivated, as this test is about the agreed quantities only.
    a.faltas.clear();
    ASSERT_TRUE(aplicarTurmas(app(), a));
    // CERVEJA, with one team's 0 against a placeholder, must keep its 24, while REFRIGERANTE, 0 by
    // both, really goes down to 0.
    EXPECT_EQ(
        linhasDaConsulta(db(),
                         "SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS "
                         "WHERE COD_PRODUTO <> ? ORDER BY COD_PRODUTO",
                         {QString(kOleo)}),
        (QStringList{"000000000123|4.5", "789100000001|10", "789200000001|24", "789200000002|0"}));
}

// A code is taken only with its own check digit; an older count holding one product under two
// codes sets nothing for it.
TEST_F(TurmasDadosTest, ACodeNeedsItsCheckDigit) {
    // The right digit is 4 (7 + 8x3 + 9 + 1x3 + 1x3 = 46, and 4 more makes 50), so a final 0 names
    // an existing product with a wrong code.
    const QString errado = QString(kFeijao) + "0";
    const ConsultaTurma c = consultarTurma(db(), 1, errado);
    EXPECT_EQ(c.estado, EstadoTurma::Recusado);
    EXPECT_TRUE(c.codigoIncorreto);
    // The store checks the digit on its own, without relying on a look-up having refused the code
    // before.
    const ResultadoTurma r = gravarTurma(app(), {1, errado, "12", std::nullopt});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.codigoIncorreto);
    EXPECT_EQ(r.mensagem, "CÓDIGO INCORRETO!");
    EXPECT_TRUE(todasTurmas().isEmpty());
    EXPECT_EQ(consultarTurma(db(), 1, digitado(kFeijao)).estado, EstadoTurma::Novo);

    // Both teams typed 10 under one digit and 12 under another.
    for (const auto& [digito, quantidade] : {std::pair{"4", 10.0}, {"0", 12.0}})
        for (int equipe : {1, 2})
            db().exec("INSERT INTO TURMAS (NUMERODATURMA, DESCRICAO, CODIGOPRODUTO, "
                      "SOCODIGODOPRODUTO, QUANTIDADE, QTD_CONTADA) VALUES (?, 'FEIJAO', ?, ?, ?, "
                      "?)",
                      {equipe, QString(kFeijao) + digito, QString(kFeijao),
                       QString::number(quantidade), quantidade});
    // A stock of 3 equals neither 10 nor 12, so setting either count would show.
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 3 WHERE COD_PRODUTO = ?", {QString(kFeijao)});
    AplicacaoTurmas a = conferido();
    // The check compares by full code: the teams agree on 10 under one code and on 12 under the
    // other, which gives two equal lines for one product.
    ASSERT_EQ(a.iguais.size(), 2u);
    a.faltas.clear();
    const ResultadoAplicacao aplicado = aplicarTurmas(app(), a);
    ASSERT_TRUE(aplicado) << aplicado.mensagem.toStdString();
    EXPECT_EQ(aplicado.ajustados, 0);
    // Choosing between 10 and 12 would be a guess, so both lines are turned down and the product
    // is named once for each. No stock is set and no NFISCAL row written.
    EXPECT_EQ(aplicado.recontados, (QStringList{kFeijao, kFeijao}));
    EXPECT_TRUE(nfiscal().isEmpty());
    EXPECT_EQ(
        db().scalar("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?", {QString(kFeijao)})
            .toDouble(),
        3);
}

// An older store's count: a quantity above 0 is a team's count, a "0" (or no number) the
// placeholder.
TEST_F(TurmasDadosTest, AnOlderCountIsReadAsBefore) {
    // Brings the table back to its older form, so that the schema call below has to add the column
    // and fill it from QUANTIDADE.
    db().exec("ALTER TABLE TURMAS DROP COLUMN QTD_CONTADA");
    db().exec("INSERT INTO TURMAS (NUMERODATURMA, CODIGOPRODUTO, SOCODIGODOPRODUTO, QUANTIDADE) "
              "VALUES (1, '0000000001236', '000000000123', '12.5'), "
              "(2, '0000000001236', '000000000123', '0'), "
              "(1, '7891000000014', '789100000001', 'abc')");
    criarEsquemaEstoque(db());
    // The -1 stands for a null QTD_CONTADA in this listing, that is, for a placeholder: '0' and
    // 'abc' both end up so, while '12.5' becomes 12.5.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT NUMERODATURMA, SOCODIGODOPRODUTO, "
                                     "COALESCE(QTD_CONTADA, -1) FROM TURMAS "
                                     "ORDER BY SOCODIGODOPRODUTO, NUMERODATURMA"),
              (QStringList{"1|000000000123|12.5", "2|000000000123|-1", "1|789100000001|-1"}));
}

// The check joins the whole count at once: each product is reached through an index or one
// hash of the table, never by reading a table again per row.
TEST_F(TurmasDadosTest, CheckReadsThroughIndexes) {
    // Enough rows that the server's planner weighs them.
    QSqlQuery p = db().prepare("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO) VALUES (?, ?)");
    QSqlQuery t = db().prepare("INSERT INTO TURMAS (NUMERODATURMA, CODIGOPRODUTO, "
                               "SOCODIGODOPRODUTO, QUANTIDADE) VALUES (?, ?, ?, '1')");
    {
        // One transaction for all the inserts, 3000 products and 4000 count rows; committing each
        // by itself would make the test far slower.
        Transaction tr(db());
        for (int i = 0; i < 3000; ++i) {
            const QString codigo = QString::number(500000000000LL + i);
            p.addBindValue(codigo);
            p.addBindValue("P" + codigo);
            runPrepared(p);
            // Every third product gets no count, so the query for missing products has 1000 of
            // these to find among the 3000.
            if (i % 3 == 0) continue;
            for (int equipe : {1, 2}) {
                t.addBindValue(equipe);
                t.addBindValue(codigo + "0");
                t.addBindValue(codigo);
                runPrepared(t);
            }
        }
        tr.commit();
    }
    // The server's planner works from stored statistics. Without refreshing them after so many
    // inserts it could plan for nearly empty tables and read them whole.
    if (db().onServer()) db().exec("ANALYZE");
    const ConsultasConferencia sql = consultasConferencia();
    // Pairs each query of the check with the index it must use: the equal and different lines look
    // up PRODUTOS, the missing ones look for counts in TURMAS. Renaming an index means changing it
    // here.
    struct Caso {
        QString sql;
        const char* indice;
    } casos[] = {
        {sql.iguais, "PRODUTOS_CODIGO"},
        {sql.diferentes, "PRODUTOS_CODIGO"},
        {sql.faltas, "TURMAS_PRODUTO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const PlanoConsulta plano = db().plano(c.sql);
        // The server may rightly prefer one hash of the table to many index look-ups, so either
        // passes there. The other engine has to name the index.
        if (db().onServer())
            EXPECT_TRUE(plano.indices.contains(c.indice) || plano.texto.contains("Hash"))
                << plano.texto.toStdString();
        else
            EXPECT_TRUE(plano.indices.contains(c.indice)) << plano.texto.toStdString();
    }
}

TEST_F(TurmasDadosTest, ApplyingSetsAgreedCountsAndDeactivatesTheUncounted) {
    contagemCompleta();
    db().exec("UPDATE PRODUTOS SET UNIDADE = 'KG', ULTIMANOTA = '123', ULTIMASERIE = '1', "
              "PRECOCOMPRA = 41000, PRECOVENDA = 59900, ULTPRECOVENDA = 55000, "
              "PERCENTUALLUCRO = 46.1 WHERE COD_PRODUTO = ?",
              {QString(kArroz)});
    // Columns far past the 25th travel with the deactivated product.
    db().exec("UPDATE PRODUTOS SET SAZONALIDADE = 'NATAL', CFOP = '5102', PRECOVENDA = 45000, "
              "ABC_AGORA = 'A' WHERE COD_PRODUTO = ?",
              {QString(kCerveja)});
    const QString todas = "SELECT * FROM PRODUTOS WHERE COD_PRODUTO IN (?, ?) ORDER BY COD_PRODUTO";
    const QStringList antes = linhasDaConsulta(db(), todas, {QString(kCerveja), QString(kRefri)});
    QStringList colunas;
    // Names the columns in the order of PRODUTOS, so that the rows of PRODUTOS_INATIVOS can be
    // compared with the earlier SELECT * even if that table orders its columns differently or has
    // more of them.
    for (const QString& c : db().columns("PRODUTOS"))
        colunas << quoteIdentifier(c);
    const QStringList turmasAntes = todasTurmas();

    const ResultadoAplicacao r = aplicarTurmas(app(), conferido());
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // ARROZ and OLEO are the two adjusted, CERVEJA and REFRIGERANTE the two deactivated; FEIJAO,
    // 10 against 11, belongs to neither.
    EXPECT_EQ(r.ajustados, 2);
    EXPECT_EQ(r.desativados, 2);
    EXPECT_TRUE(r.ausentes.isEmpty());

    // FEIJAO (10 against 11) keeps its stock; SALAO and DEPOSITO are not touched.
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|12|3|9", "789100000001|10|6|4", "789100000002|3|0|3"}));
    EXPECT_EQ(
        linhasDaConsulta(db(), QString("SELECT %1 FROM PRODUTOS_INATIVOS ORDER BY COD_PRODUTO")
                                   .arg(colunas.join(", "))),
        antes);
    EXPECT_EQ(saidas(), (QStringList{"789200000001|CERVEJA|45000|24|2026-03-10|DESATIVADO POR "
                                     "BALANÇO ",
                                     "789200000002|REFRIGERANTE|0|5|2026-03-10|DESATIVADO POR "
                                     "BALANÇO "}));
    const QString op = app().state.codigo_operador;
    // The three figures are the stock before, the quantity of the entry and the stock after: 7,
    // 12, 12 for ARROZ counted at 12, and 24, 24, 0 for CERVEJA, whose whole stock goes out.
    EXPECT_EQ(
        journal(),
        (QStringList{"2026-03-10|000000000123|ARROZ|7|12|12|" + op + "|BALANÇO|turmas",
                     "2026-03-10|789100000002|OLEO|0|3|3|" + op + "|BALANÇO|turmas",
                     "2026-03-10|789200000001|CERVEJA|24|24|0|" + op + "|BALANÇO|turmas",
                     "2026-03-10|789200000002|REFRIGERANTE|5|5|0|" + op + "|BALANÇO|turmas"}));
    // The unit of a product without one is a blank in the line only.
    EXPECT_EQ(nfiscal(),
              (QStringList{"BALANCO|BALANÇO|123|1|2026-03-10|nulo|000000000123|ARROZ|12|12|41000|"
                           "59900|59900|55000|46.1|KG|2026-03-10",
                           "BALANCO|BALANÇO|||2026-03-10|nulo|789100000002|OLEO|3|3|0|0|0|0|0| |"
                           "2026-03-10"}));
    EXPECT_EQ(db().scalar("SELECT COALESCE(UNIDADE, 'nulo') FROM PRODUTOS WHERE COD_PRODUTO = ?",
                          {QString(kOleo)})
                  .toString(),
              "nulo");
    // An adjusted product leaves two audit lines and a deactivated one a single line.
    EXPECT_EQ(auditoria(), (QStringList{"Ajustou as quantidades do balanço de 000000000123",
                                        "Entrada do balanço na entrada de 000000000123",
                                        "Ajustou as quantidades do balanço de 789100000002",
                                        "Entrada do balanço na entrada de 789100000002",
                                        "789200000001 Desativado por BALANÇO",
                                        "789200000002 Desativado por BALANÇO"}));
    // The count stays until it is deleted.
    EXPECT_EQ(todasTurmas(), turmasAntes);
}

// The stock compared and journalled as rounded to three decimals, a missing stock as 0; a line
// confirmed twice is applied once, a product missing twice deactivated once.
TEST_F(TurmasDadosTest, ApplyingComparesAndJournalsStocksRoundedAndEachLineOnce) {
    contagemCompleta();
    // 11.9996 rounds to 12.000, the quantity counted, so there is no difference to correct. 5.0004
    // below likewise has to be journalled as 5.
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 11.9996 WHERE COD_PRODUTO = ?",
              {QString(kArroz)});
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = NULL WHERE COD_PRODUTO = ?", {QString(kOleo)});
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 5.0004 WHERE COD_PRODUTO = ?", {QString(kRefri)});
    AplicacaoTurmas a = conferido();
    ASSERT_EQ(a.iguais.size(), 2u);
    // Repeats the first equal line, ARROZ, and then the last missing product, REFRIGERANTE, as if
    // each had been confirmed twice.
    a.iguais.push_back(a.iguais.front());
    a.faltas << a.faltas.back();

    const ResultadoAplicacao r = aplicarTurmas(app(), a);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // ARROZ still counts as adjusted although its stock doesn't move, and it gets its NFISCAL row.
    // Its repeated line is the one reported in aplicados, and the repeated REFRIGERANTE, already
    // gone from PRODUTOS, in ausentes.
    EXPECT_EQ(r.ajustados, 2);
    EXPECT_EQ(r.aplicados, QStringList{kArroz});
    EXPECT_EQ(r.desativados, 2);
    EXPECT_EQ(r.ausentes, QStringList{kRefri});
    // ARROZ holds 12 once rounded: its stock is left as stored, without a journal row.
    EXPECT_EQ(estoques(), (QStringList{"000000000123|11.9996|3|4", "789100000001|10|6|4",
                                       "789100000002|3|0|3"}));
    const QString op = app().state.codigo_operador;
    EXPECT_EQ(
        journal(),
        (QStringList{"2026-03-10|789100000002|OLEO|0|3|3|" + op + "|BALANÇO|turmas",
                     "2026-03-10|789200000001|CERVEJA|24|24|0|" + op + "|BALANÇO|turmas",
                     "2026-03-10|789200000002|REFRIGERANTE|5|5|0|" + op + "|BALANÇO|turmas"}));
    EXPECT_EQ(saidas(), (QStringList{"789200000001|CERVEJA|0|24|2026-03-10|DESATIVADO POR "
                                     "BALANÇO ",
                                     "789200000002|REFRIGERANTE|0|5|2026-03-10|DESATIVADO POR "
                                     "BALANÇO "}));
    EXPECT_EQ(nfiscal().size(), 2);
    EXPECT_EQ(inativos().size(), 2);
}

TEST_F(TurmasDadosTest, ApplyingSkipsWhatChangedSinceTheCheck) {
    contagemCompleta();
    // Taken before the changes below, so the applying works from a check that no longer matches
    // the tables.
    const AplicacaoTurmas a = conferido();
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO IN (?, ?)",
              {QString(kArroz), QString(kRefri)});
    // CERVEJA was missing at the check but has a count by now, even if from one team only. That is
    // enough to spare it from being deactivated.
    ASSERT_TRUE(lancar(1, kCerveja, "24"));
    // A count deleted since the check: the agreed quantity the operator confirmed still goes.
    db().exec("DELETE FROM TURMAS WHERE SOCODIGODOPRODUTO = ?", {QString(kOleo)});
    const ResultadoAplicacao r = aplicarTurmas(app(), a);
    ASSERT_TRUE(r);
    // One product from each list: ARROZ had an agreed quantity and REFRIGERANTE was to be
    // deactivated. A product that has vanished is reported and skipped without stopping the rest,
    // so OLEO is still adjusted.
    EXPECT_EQ(r.ausentes, (QStringList{"000000000123", "789200000002"}));
    EXPECT_EQ(r.contados, QStringList{"789200000001"});
    EXPECT_EQ(r.ajustados, 1);
    EXPECT_EQ(r.desativados, 0);
    EXPECT_TRUE(inativos().isEmpty());
    EXPECT_EQ(estoques(),
              (QStringList{"789100000001|10|6|4", "789100000002|3|0|3", "789200000001|24|12|12"}));
}

// A count another machine applied is applied once: the lines it set are named and left; a
// product both teams counted again since is applied anew.
TEST_F(TurmasDadosTest, ACountIsAppliedOnceButARecountAgain) {
    contagemCompleta();
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    // The count stays in TURMAS after being applied, so the second check below finds OLEO's line
    // again. The applying itself has to recognise it as done.
    ASSERT_TRUE(aplicarTurmas(outra.app, conferido()));
    for (int equipe : {1, 2})
        ASSERT_TRUE(lancar(equipe, kArroz, "13"));
    // Taken after the first applying, so that only the rows written by the second one are new.
    QStringList journalEsperado = journal();
    const QStringList oleoAntes = nfiscal().filter("|OLEO|") + auditoria().filter(kOleo);

    const ResultadoAplicacao r = aplicarTurmas(app(), conferido());
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(r.aplicados, QStringList{kOleo});
    // ARROZ's last figure moves with the new stock less the figure before it: 13 - 3 = 10.
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|13|3|10", "789100000001|10|6|4", "789100000002|3|0|3"}));
    // The listing keeps a product's rows together, so the new ARROZ row comes second, before the
    // OLEO row written earlier. It starts from 12, the stock the first applying set.
    journalEsperado.insert(1, "2026-03-10|000000000123|ARROZ|12|13|13|" +
                                  app().state.codigo_operador + "|BALANÇO|turmas");
    EXPECT_EQ(journal(), journalEsperado);
    EXPECT_EQ(nfiscal().filter("|OLEO|") + auditoria().filter(kOleo), oleoAntes);
}

TEST_F(TurmasDadosTest, AFailureLeavesEverythingAsItWas) {
    // Each case fails on the second product of its kind, OLEO among the agreed and REFRIGERANTE
    // among the missing, so there is earlier work that has to be undone.
    struct Caso {
        const char* tabela;
        const char* quando; // the rows whose write fails
    } casos[] = {
        {"NFISCAL", "NEW.CODPRODUTO = '789100000002'"},
        {"PRODUTOS_INATIVOS", "NEW.COD_PRODUTO = '789200000002'"},
    };
    contagemCompleta();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        const AplicacaoTurmas a = conferido();
        // Taken before the table is made to refuse, so that it holds the state the rollback must
        // bring back. The next case relies on it too, since the count is stored only once, before
        // the loop.
        const QStringList antes = tudo();
        recusar(db(), c.tabela, "INSERT", "disco cheio", c.quando);
        const ResultadoAplicacao r = aplicarTurmas(app(), a);
        // Lifted at once, before the expectations, so that the next case meets only its own
        // refusal.
        permitir(db(), c.tabela);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains("disco cheio"));
        EXPECT_EQ(tudo(), antes);
    }
}

TEST_F(TurmasDadosTest, ApplyingAndDeletingNeedTheRightToSaveProducts) {
    contagemCompleta();
    const QStringList antes = tudo();
    // Level 0 can still read the check, as conferido() runs under it; only the applying and the
    // deleting are refused, both with the same message.
    app().state.nivel_operador = 0;
    const ResultadoAplicacao r = aplicarTurmas(app(), conferido());
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(kSemPermissaoFicha));
    const ResultadoFicha apagar = apagarTurmas(app());
    EXPECT_FALSE(apagar);
    EXPECT_EQ(apagar.mensagem, QString::fromUtf8(kSemPermissaoFicha));
    EXPECT_EQ(tudo(), antes);

    app().state.nivel_operador = 2;
    ASSERT_TRUE(apagarTurmas(app()));
    EXPECT_TRUE(todasTurmas().isEmpty());
    // Exactly one line: neither the stores nor the two refused calls left anything in the audit.
    EXPECT_EQ(auditoria(), QStringList{"Apagou as quantidades do balanço"});
}

TEST_F(TurmasDadosTest, BlankFormRowsByDescription) {
    // The description is cut at its first "@", giving ARROZ TIPO 1, and the digit is trimmed to 3.
    // Products without a digit show 0.
    db().exec("UPDATE PRODUTOS SET DESCRICAO = 'ARROZ TIPO 1@5KG@X', UNIDADE = 'PCT', "
              "DIGITO = ' 3 ' WHERE COD_PRODUTO = ?",
              {QString(kArroz)});
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 2.5, UNIDADE = 'KG' WHERE COD_PRODUTO = ?",
              {QString(kOleo)});
    Transaction t(db());
    // Another machine's job keeps its rows as they are.
    TrabalhoCreport outro(db(), "CAIXA2");
    // The "@" in this row shows whether the cutting stays within the form's own job: a statement
    // without the job's key would shorten it to MEIO.
    outro.escrever(LinhaCreport{"1", "2", "MEIO@FIM"});
    TrabalhoCreport trabalho(db(), "CAIXA1");
    const ExecucaoRelatorio e = escreverFormularioVazio(db(), trabalho);
    EXPECT_EQ(e.modelo, "BALVAZIO.rpt");
    EXPECT_EQ(e.destino, DestinoRelatorio::Impressora);
    // One row for each product in PRODUTOS, counted or not, and in the order of the descriptions,
    // not of the codes: CERVEJA comes before FEIJAO.
    EXPECT_EQ(trabalho.linhas(), 5);
    QStringList textos;
    for (const LinhaCreport& l : lerTrabalho(db(), trabalho.chave())) {
        EXPECT_TRUE(l[5].isNull());
        textos << QStringList{l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString(),
                              l[4].toString()}
                      .join('|');
    }
    EXPECT_EQ(textos,
              (QStringList{"000000000123|3|ARROZ TIPO 1|PCT|7", "789200000001|0|CERVEJA||24",
                           "789100000001|0|FEIJAO||10", "789100000002|0|OLEO|KG|2.5",
                           "789200000002|0|REFRIGERANTE||5"}));
    EXPECT_EQ(lerTrabalho(db(), outro.chave()).at(0)[2].toString(), "MEIO@FIM");
}

// The stock as the windows show it (textoQuantidade), written by either engine; none is blank.
TEST_F(TurmasDadosTest, BlankFormShowsTheStockAsTheWindowsDo) {
    // Chosen around the third decimal and the sign: 0.0004 and -0.0004 round to zero, 0.001 and
    // -0.001 are the smallest that remain, and 3.0006 rounds up to 3.001.
    const double estoques[] = {0,    12,     2.5,   -0.5,   0.0004,    -0.0004,  3.0006,
                               1.25, 1000.1, 0.001, -0.001, -1234.005, 99999.999};
    // Writes the form anew at each call and picks the stock field of OLEO. The text returned when
    // there is no such row keeps a lost row from passing for a null stock.
    const auto estoqueDoOleo = [this] {
        Transaction t(db());
        TrabalhoCreport trabalho(db(), "CAIXA1");
        escreverFormularioVazio(db(), trabalho);
        for (const LinhaCreport& l : lerTrabalho(db(), trabalho.chave()))
            if (l[2].toString() == "OLEO") return l[4];
        return QVariant(QStringLiteral("sem OLEO"));
    };
    for (double estoque : estoques) {
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?",
                  {estoque, QString(kOleo)});
        EXPECT_EQ(estoqueDoOleo().toString(), textoQuantidade(estoque)) << estoque;
    }
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = NULL WHERE COD_PRODUTO = ?", {QString(kOleo)});
    // A stock that was never set stays null in the form, distinct from the 0 tested above.
    EXPECT_TRUE(estoqueDoOleo().isNull());
}

} // namespace
