/*
 * Tests the counting of stock, from the text an operator types to the rows a save leaves. The
 * first tests need no store: they take codes, differences, count cells and searches as plain text
 * and check the number or row that comes out. The others work on the fixture's store and save
 * either one product or a whole listing, then compare the quantities, the journal and the audit
 * together. A save must change all three consistently or, when it is refused or fails, leave them
 * all untouched.
 */
#include "stock/contagem_simples.h"

#include "platform/grid_model.h"
#include "stock/balanco_fixture.h"
#include "support/banco_teste.h"

using namespace kv;
using namespace kv::test;

namespace {

// Takes the code, description, old quantity, counted quantity and origin. The counted quantity
// fills two columns, the movement and the final stock: a count that takes 10 to 30 is logged with
// a movement of 30, not 20.
const QString kJournal = QStringLiteral("2026-03-10|%1|%2|%3|%4|%4|1<TESTE>11111111|BALANÇO|%5");

class ContagemSimplesTest : public BalancoFixture {};

// Short codes get zeros on the left, and longer ones keep their first twelve characters, which
// drops a thirteenth digit: 7891000000014 becomes 789100000001. A blank field stays empty and does
// not turn into twelve zeros, so it cannot pass for a code.
TEST(ContagemSimples, TheCodeFieldIsPaddedOrCutToTwelve) {
    const std::pair<const char*, const char*> casos[] = {
        {"123", "000000000123"},
        {" 123 ", "000000000123"},
        {"789100000001", "789100000001"},
        {"7891000000014", "789100000001"},
        {"78910000000145", "789100000001"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [campo, codigo] : casos)
        EXPECT_EQ(codigoBalanco(QString::fromLatin1(campo)), QString::fromLatin1(codigo)) << campo;
}

// A refused reading as none, to compare with the expected value.
std::optional<double> lidaContagemSimples(const NumeroDigitado& n) {
    // A quantity of zero is still a value; only a refused reading becomes none.
    return n.ok() ? std::optional(n.valor) : std::nullopt;
}

// Comma and point both serve as the decimal mark, and an empty difference leaves the stock as it
// is. The comparison is exact: 0.1 + 0.2 must be 0.3, where plain doubles give
// 0.30000000000000004, so the result has to be rounded. Exponents and numbers of twenty digits are
// refused.
TEST(ContagemSimples, TheObtainedQuantityIsStockPlusDifference) {
    struct Caso {
        const char* atual;
        const char* diferenca;
        std::optional<double> obtida; // none: the difference is refused
    } casos[] = {
        {"7", "-2", 5},
        {"7", "3", 10},
        {"7", "", 7},
        {"2.5", "0.25", 2.75},
        {"0.1", "0.2", 0.3},
        {"7", "1,5", 8.5},
        {"7", "-0,5", 6.5},
        {"7", "abc", {}},
        {"7", "1 5", {}},
        {"7", "1e20", {}},
        {"7", "99999999999999999999", {}},
    };
    for (const Caso& c : casos) {
        const NumeroDigitado n = quantidadeObtida(c.atual, c.diferenca);
        EXPECT_EQ(lidaContagemSimples(n), c.obtida) << c.atual << c.diferenca;
        if (!n.ok()) {
            // The message opens with the field's name and the text as typed, so the operator can
            // see which entry was refused.
            EXPECT_TRUE(n.erro.startsWith(
                QStringLiteral("Somar/Subtrair: \"%1\" ").arg(QString::fromLatin1(c.diferenca))))
                << n.erro.toStdString();
        }
    }
}

// Numbers joined by plus signs, with spaces allowed around them but not inside. A minus is refused
// even where the sum would be positive, as in -2+5, and so are a missing number and a total that
// is too large, as 999999999+1. An empty cell is refused here, while the save of a listing takes
// it as not counted, so blanks have to be told apart before the sum is read.
TEST(ContagemSimples, ACountCellIsASumOfNumbers) {
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"12+12+6", 30}, {"5", 5},       {" 1.5 + 2 ", 3.5}, {"0.1+0.2", 0.3},
        {"1,5", 1.5},    {"1,5+2", 3.5}, {"12+", {}},        {"abc", {}},
        {"-2+5", {}},    {"-3", {}},     {"12++6", {}},      {"12+6x", {}},
        {"12 6", {}},    {"", {}},       {"1e20", {}},       {"999999999+1", {}},
    };
    for (const auto& [celula, soma] : casos)
        EXPECT_EQ(lidaContagemSimples(somaContagem(QString::fromLatin1(celula))), soma) << celula;
}

TEST(ContagemSimples, TheSearchFindsACompleteCodeOrADescriptionStart) {
    GridModel lista;
    lista.setMaxCols(4);
    lista.appendRow({"789100000001", "FEIJAO", "", "10"});
    lista.appendRow({"789100000002", "OLEO", "", "0"});
    lista.appendRow({"789200000001", "OLEO DE SOJA", "", "3"});
    // Rows count from 1, and 0 means that nothing was found. Column 1 needs the whole code, which
    // may carry a thirteenth digit; eleven digits find nothing. Column 2 matches the start of the
    // description, minds case and stops at the first hit, so "OLE" gives row 2 although row 3 fits
    // too. An empty text finds nothing, though any description could be said to start with it.
    const std::tuple<int, const char*, int> casos[] = {
        {1, "789100000002", 2},
        {1, "7891000000021", 2},
        {1, "78910000000", 0},
        {1, "", 0},
        {2, "OLE", 2},
        {2, "OLEO DE", 3},
        {2, "FEIJAO", 1},
        {2, "feijao", 0},
        {2, "X", 0},
        {2, "", 0},
    };
    for (const auto& [coluna, texto, linha] : casos)
        EXPECT_EQ(procurarNaLista(lista, coluna, QString::fromLatin1(texto)), linha)
            << coluna << " " << texto;
}

TEST_F(ContagemSimplesTest, TheSimpleCountSetsTheStockJournalledAndAudited) {
    const auto p = procurarProdutoBalanco(db(), kArroz);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->descricao, "ARROZ");
    EXPECT_EQ(p->estoque, 7);
    EXPECT_FALSE(procurarProdutoBalanco(db(), "000000000999"));

    const ResultadoFicha r = gravarBalanco(app(), "123", "7", "5");
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // The simple count keeps DEPOSITO at 4 and lets SALAO take the difference: 5 - 4 = 1, where it
    // was 3.
    EXPECT_EQ(estoques().first(), "000000000123|5|1|4");
    EXPECT_EQ(journal(), QStringList{kJournal.arg(kArroz, "ARROZ", "7", "5", "balanco")});
    EXPECT_EQ(auditoria(), QStringList{"Mudou a quantidade do produto ARROZ AB"});

    // The same quantity again: audited, but no stock moved and no journal row.
    ASSERT_TRUE(gravarBalanco(app(), "0000000001234", "5", " 5 "));
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(auditoria().size(), 2);
}

TEST_F(ContagemSimplesTest, TheSimpleCountRefusesAndWritesNothing) {
    const QStringList antes = estoques();
    struct Caso {
        const char* codigo;
        const char* obtida;
        int nivel;
        const char* mensagem;
    } casos[] = {
        {"123", "abc", 2, "Quantidade Obtida: \"abc\" não é um número."},
        {"123", "", 2, "Digite a quantidade obtida em números."},
        {"123", "-3", 2, "Quantidade Obtida: \"-3\" não pode ser negativo."},
        {"123", "1e20", 2, "Quantidade Obtida: \"1e20\" não é um número."},
        {"555", "3", 2, "Produto não cadastrado"},
        {"123", "3", 0, "Operador sem permissão para alterar produtos."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.obtida);
        // Set in each round because the last case lowers it; a case thus never depends on the one
        // before.
        app().state.nivel_operador = c.nivel;
        const ResultadoFicha r = gravarBalanco(app(), c.codigo, "7", c.obtida);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        nadaGravado(antes);
    }
}

TEST_F(ContagemSimplesTest, GroupsAndListings) {
    // The entry for all groups comes first, then the groups in the table's order, so MERCEARIA
    // stands before BEBIDAS.
    EXPECT_EQ(gruposBalanco(db()), (QStringList{"(todos)", "MERCEARIA", "BEBIDAS"}));
    const auto codigos = [&](const QString& grupo) {
        QStringList c;
        for (const LinhaBalanco& l : listarBalanco(db(), grupo))
            c << l.cod_produto + "|" + l.descricao + "|" + QString::number(l.estoque);
        return c;
    };
    const QStringList mercearia{"000000000123|ARROZ|7", "789100000001|FEIJAO|10",
                                "789100000002|OLEO|0"};
    EXPECT_EQ(codigos("MERCEARIA"), mercearia);
    // Spaces around the name and its case are ignored, on both sides: the beans, stored under
    // "Mercearia", are found as well.
    EXPECT_EQ(codigos(" mercearia "), mercearia);
    EXPECT_EQ(codigos("(todos)").size(), 5);
    EXPECT_TRUE(codigos("LIMPEZA").isEmpty());

    // The statement is written out here and not taken from the listing function, so a change made
    // there does not reach this check.
    const PlanoConsulta p = db().plano("SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL FROM PRODUTOS "
                                       "WHERE UPPER(GRUPO) = UPPER(?) ORDER BY UPPER(DESCRICAO)",
                                       {"MERCEARIA"});
    // The condition compares UPPER(GRUPO), and an index on the bare column could not serve it. The
    // index named here must therefore be built on that expression.
    EXPECT_EQ(p.indices, QStringList{"PRODUTOS_GRUPO"}) << p.texto.toStdString();
}

BalancoLista lista(const QString& grupo, OpcaoBalanco opcao, std::vector<ContagemLinha> contagens) {
    return {grupo, opcao, std::move(contagens)};
}

TEST_F(ContagemSimplesTest, OnlyTheCountedChangeWithSomenteOsContados) {
    // An empty cell and one with only spaces both mean not counted, so the rice and the oil keep
    // their stock. The beans get 12 + 12 + 6 = 30.
    const ResultadoBallista r =
        gravarBallista(app(), lista("MERCEARIA", OpcaoBalanco::SomenteContados,
                                    {{kArroz, ""}, {kFeijao, "12+12+6"}, {kOleo, "  "}}));
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(r.gravados, 1);
    // Unlike the simple count, a listing puts the whole count in DEPOSITO and clears SALAO: the
    // beans go from 6 and 4 to 0 and 30.
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|7|3|4", "789100000001|30|0|30", "789100000002|0|0|0",
                           "789200000001|24|12|12", "789200000002|5|2|3"}));
    EXPECT_EQ(journal(), QStringList{kJournal.arg(kFeijao, "FEIJAO", "10", "30", "ballista")});
    EXPECT_EQ(auditoria(), QStringList{"Balanço por listagem: MERCEARIA (1 produtos)"});
}

TEST_F(ContagemSimplesTest, ZeroingTakesTheListedGroupOrEverything) {
    struct Caso {
        const char* grupo;
        std::vector<ContagemLinha> contagens;
        QStringList estoques;
        QStringList journal;
    };
    // Zeroing reaches products that are not among the lines passed in: the second case lists only
    // the beer, yet all the others drop to zero. Its 20+4 equals the old stock of 24, so there is
    // no journal row, but the split still moves from 12 and 12 to 0 and 24. The oil was at zero
    // already and is not logged either. The audit counts only the products with a count, which is
    // one in both cases.
    const Caso casos[] = {
        {"MERCEARIA",
         {{kArroz, ""}, {kFeijao, "3"}},
         {"000000000123|0|0|0", "789100000001|3|0|3", "789100000002|0|0|0", "789200000001|24|12|12",
          "789200000002|5|2|3"},
         {kJournal.arg(kArroz, "ARROZ", "7", "0", "ballista"),
          kJournal.arg(kFeijao, "FEIJAO", "10", "3", "ballista")}},
        {"(todos)",
         {{kCerveja, "20+4"}},
         {"000000000123|0|0|0", "789100000001|0|0|0", "789100000002|0|0|0", "789200000001|24|0|24",
          "789200000002|0|0|0"},
         {kJournal.arg(kArroz, "ARROZ", "7", "0", "ballista"),
          kJournal.arg(kFeijao, "FEIJAO", "10", "0", "ballista"),
          kJournal.arg(kRefri, "REFRIGERANTE", "5", "0", "ballista")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grupo);
        const QStringList antes = estoques();
        const ResultadoBallista r =
            gravarBallista(app(), lista(c.grupo, OpcaoBalanco::ZerarTodos, c.contagens));
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_EQ(estoques(), c.estoques);
        EXPECT_EQ(journal(), c.journal);
        // The audit is not cleared between the cases, unlike the journal, so only its newest line
        // is compared.
        EXPECT_EQ(auditoria().last(),
                  QStringLiteral("Balanço por listagem: %1 (1 produtos)").arg(c.grupo));
        // Back to the store as made, for the next case.
        for (const QString& linha : antes) {
            // The parts follow the order of the fixture's reading: code, stock, SALAO, DEPOSITO.
            const QStringList v = linha.split('|');
            db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = ?, SALAO = ?, DEPOSITO = ? "
                      "WHERE COD_PRODUTO = ?",
                      {v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[0]});
        }
        Database j;
        ASSERT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        // The next case compares the whole journal, so rows left from this one would make it fail.
        j.exec("DELETE FROM MOVIMENTACAO");
    }
}

TEST_F(ContagemSimplesTest, RefusalsWriteNothing) {
    const QStringList antes = estoques();
    const std::vector<ContagemLinha> ruim{{kArroz, "5"}, {kFeijao, "12+x"}, {kOleo, "1"}};
    ResultadoBallista r = gravarBallista(app(), lista("MERCEARIA", OpcaoBalanco::ZerarTodos, ruim));
    EXPECT_FALSE(r);
    // Lines count from 1, so this is the beans. The rice before it has a good count and still must
    // not be saved, so one bad cell stops the whole listing.
    EXPECT_EQ(r.linha, 2);
    EXPECT_TRUE(r.mensagem.contains(kFeijao)) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains("\"12+x\"")) << r.mensagem.toStdString();
    nadaGravado(antes);

    r = gravarBallista(app(), lista("MERCEARIA", OpcaoBalanco::Nenhuma, {{kArroz, "5"}}));
    EXPECT_EQ(r.mensagem, "Atenção, escolha uma das duas opções ao lado.");
    nadaGravado(antes);

    app().state.nivel_operador = 0;
    r = gravarBallista(app(), lista("MERCEARIA", OpcaoBalanco::SomenteContados, {{kArroz, "5"}}));
    EXPECT_EQ(r.mensagem, "Operador sem permissão para alterar produtos.");
    nadaGravado(antes);
}

TEST_F(ContagemSimplesTest, AProductDeletedSinceTheListingIsSkippedAndNamed) {
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {kOleo});
    const ResultadoBallista r = gravarBallista(
        app(), lista("MERCEARIA", OpcaoBalanco::SomenteContados, {{kOleo, "4"}, {kArroz, "2"}}));
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // The missing product comes first in the list, and the rice after it is still saved; only the
    // rice is in the count of saved products.
    EXPECT_EQ(r.ausentes, QStringList{kOleo});
    EXPECT_EQ(r.gravados, 1);
    EXPECT_EQ(estoques().first(), "000000000123|2|0|2");
}

TEST_F(ContagemSimplesTest, AFailureHalfWayLeavesEverythingAsItWas) {
    const QStringList antes = estoques();
    // The second product's write fails, after the first one's rows were written.
    recusar(db(), "PRODUTOS", "UPDATE", "disco cheio", "OLD.COD_PRODUTO = '789100000001'");
    const ResultadoBallista r = gravarBallista(
        app(), lista("MERCEARIA", OpcaoBalanco::ZerarTodos, {{kArroz, "1"}, {kFeijao, "2"}}));
    // The single save meets the same refusal, so both ways of saving are shown to undo their work.
    const ResultadoFicha s = gravarBalanco(app(), kFeijao, "10", "3");
    permitir(db(), "PRODUTOS");
    // The cast picks the part of the result that both kinds of save share, so one loop can check
    // the two messages.
    for (const ResultadoFicha& f : {static_cast<const ResultadoFicha&>(r), s}) {
        EXPECT_FALSE(f);
        EXPECT_TRUE(f.mensagem.startsWith("Ocorreu o erro: ")) << f.mensagem.toStdString();
        EXPECT_TRUE(f.mensagem.contains("disco cheio")) << f.mensagem.toStdString();
    }
    nadaGravado(antes);
}

} // namespace
