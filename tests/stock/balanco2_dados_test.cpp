/*
 * Exercises the stock count from the local product snapshot to the updated stock. A RetratoLocal
 * is written from PRODUTOS, SAITEXT2 checks what the counter typed against it, and contar stores
 * counts in CONTA_ESTOQUE. Counts are then listed, cleared, or added to the stock by
 * CONCILIAR_ESTOQUE, which marks them so that they are not added twice. Tests on stored data share
 * a fixture that writes a new snapshot first, so products changed later in a test differ from it.
 * Stock changes are judged by three records together: the product quantities, the movement journal
 * and the audit log.
 */
#include "platform/files.h"
#include "stock/balanco2_fixture.h"
#include "support/banco_teste.h"
#include "support/outra_maquina.h"

#include <QFile>

using namespace kv;
using namespace kv::test;

namespace {

const QString kOperador = QStringLiteral("1<TESTE>11111111");

// A journal row of the count per counter, as BalancoFixture::journal() lists it.
QString movimento(const char* codigo, const char* descricao, const char* antes, const char* qtd,
                  const char* depois) {
    // A single arg call fills all six places in one pass, so a percent sign inside a description
    // cannot be taken for a place to fill. The date is the fixture's day, the same one the audit
    // text shows as 10/03/2026.
    return QStringLiteral("2026-03-10|%1|%2|%3|%4|%5|%6|BALANÇO|BALANCO2")
        .arg(QString::fromLatin1(codigo), QString::fromUtf8(descricao), antes, qtd, depois,
             kOperador);
}

class Balanco2DadosTest : public Balanco2Fixture {
protected:
    void SetUp() override {
        // The base SetUp must run first, because the snapshot is read through db() and written to
        // local().
        Balanco2Fixture::SetUp();
        QString erro;
        ASSERT_TRUE(retrato.gravar(db(), local(), &erro)) << erro.toStdString();
    }

    // Holds the products as they were at the start of the test. Counts recorded through it keep
    // those values even if PRODUTOS changes afterwards.
    RetratoLocal retrato;
};

// The trimmed item must be exactly the letter S, in either case. "SIM" does not count as yes.
TEST(Balanco2Regras, TheFloorIsApartOnlyForItem28S) {
    const std::pair<const char*, bool> casos[] = {
        {"S", true}, {" s ", true}, {"N", false}, {"", false}, {"SIM", false},
    };
    for (const auto& [item, separado] : casos) {
        RunState s;
        s.itens_configuracao = QStringList(28, QString());
        // Item numbers start at 1 and the list at 0, so item 28 is at index 27. The list needs all
        // 28 places for that index to exist.
        s.itens_configuracao[27] = QString::fromLatin1(item);
        EXPECT_EQ(salaoSeparado(s), separado) << item;
    }
}

// Zero records nothing; a refused text is told to the operator (none here).
TEST(Balanco2Regras, TypedQuantities) {
    // A text is one number or a single product of two. Comma and point both work as decimal marks,
    // and in "1.234,5" the point separates thousands. Signs are kept, so "-2*3" gives -6. Anything
    // left over refuses the whole text, unlike valorNumerico, which would read 12 from "12abc".
    // Size counts as well: 99999*99999, or 9999800001, is refused.
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"3*12", 36},
        {"2.5*4", 10},
        {"0*5", 0},
        {"3*0", 0},
        {"3*", {}},
        {"abc", {}},
        {"", 0},
        {"0", 0},
        {"-2", -2},
        {"-2*3", -6},
        {" 5 ", 5},
        {"12abc", {}},
        {"1.5x", {}},
        {"2*3*4", {}},
        {"0.1*3", 0.3},
        {"1,5", 1.5},
        {"1,5*2", 3},
        {"1.234,5", 1234.5},
        {"1 5", {}},
        {"1e20", {}},
        {"99999*99999", {}},
        {"100000000000000000000", {}},
    };
    for (const auto& [texto, quantidade] : casos) {
        const NumeroDigitado n = quantidadeDigitada(QString::fromLatin1(texto), "Salão");
        // The comparison is exact. In doubles 0.1*3 is 0.30000000000000004, so the function has to
        // round its product for the 0.3 case to match.
        EXPECT_EQ(n.ok() ? std::optional(n.valor) : std::nullopt, quantidade) << texto;
        if (!n.ok()) {
            // The label passed in opens the message, so the operator can tell which field was
            // refused.
            EXPECT_TRUE(n.erro.startsWith("Salão: ")) << n.erro.toStdString();
        }
    }
}

// Only a lone zero before the point goes, after the sign if there is one: -0.5 gives "-.50", while
// 100 keeps its zeros.
TEST(Balanco2Regras, TheAverageMarkupDropsTheLeadingZero) {
    const std::pair<double, const char*> casos[] = {
        {0.5, ".50"},    {12.3, "12.30"}, {0, ".00"},     {-0.5, "-.50"},
        {53.2, "53.20"}, {100, "100.00"}, {0.005, ".01"}, {-12.345, "-12.35"},
    };
    for (const auto& [markup, texto] : casos)
        EXPECT_EQ(formatoMarkupMedio(markup), QString::fromLatin1(texto)) << markup;
}

// Each line has seven numbered fields of fixed width, padded with blanks: 12 for the code, 1 for
// the digit, 40 each for description and group, and 10 each for unit and the two prices. The
// sugar's description is cut at 40 letters and so loses its last word. A missing group, unit or
// price leaves blanks, not a zero.
TEST_F(Balanco2DadosTest, TheSnapshotIsWrittenByteForByteAndIndexed) {
    const char* const linhas[] = {
        "(1)000000000123(2)6(3)ARROZ                                   (4)MERCEARIA          "
        "                     (5)PCT       (6)2.5       (7)3.99      ",
        "(1)789100000001(2)4(3)FEIJAO                                  (4)Mercearia          "
        "                     (5)KG        (6)5         (7)7.5       ",
        "(1)789100000002(2)1(3)OLEO                                    (4)MERCEARIA          "
        "                     (5)UN        (6)0         (7)6.49      ",
        "(1)789200000001(2)1(3)CERVEJA                                 (4)BEBIDAS            "
        "                     (5)LT        (6)2         (7)3         ",
        "(1)789200000002(2)8(3)REFRIGERANTE                            (4)BEBIDAS            "
        "                     (5)UN        (6)4         (7)6         ",
        "(1)789300000003(2)2(3)AÇÚCAR CRISTAL ESPECIAL PACOTE COM CINCO(4)                   "
        "                     (5)          (6)          (7)          ",
        "(1)789400000001(2)5(3)ÁGUA DE COCO                            (4)FRIOS D'ÁGUA       "
        "                     (5)UN        (6)1.2345    (7)2.5       ",
    };
    QByteArray esperado;
    for (const char* l : linhas) {
        // Checks the expected text itself, before any encoding. A miscounted blank here would
        // otherwise look like an error in the written file.
        ASSERT_EQ(QString::fromUtf8(l).size(), kTamanhoLinhaLocal) << l;
        esperado += toCp1252(QString::fromUtf8(l)) + "\r\n";
    }
    QFile f(local());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, esperado);
    // Windows-1252: one byte per letter ("Ç" of line 6, position 24).
    ASSERT_EQ(bytes.size(), 7 * 146);
    EXPECT_EQ(quint8(bytes.at(5 * 146 + 23)), 0xC7);
    EXPECT_EQ(retrato.produtos(), 7u);

    // The look-up reads the index, whatever becomes of the file.
    ASSERT_TRUE(f.remove());
    const std::optional<ProdutoLocal> agua = retrato.procurar(kAgua);
    ASSERT_TRUE(agua);
    EXPECT_EQ(QStringList({agua->cod_produto, agua->digito, agua->descricao, agua->grupo,
                           agua->unidade, agua->precocompra, agua->precovenda}),
              (QStringList{kAgua, "5", "ÁGUA DE COCO", "FRIOS D'ÁGUA", "UN", "1.2345", "2.5"}));
    const std::optional<ProdutoLocal> acucar = retrato.procurar(kAcucar);
    ASSERT_TRUE(acucar);
    EXPECT_EQ(acucar->descricao, "AÇÚCAR CRISTAL ESPECIAL PACOTE COM CINCO");
    EXPECT_TRUE(acucar->grupo.isEmpty());
    EXPECT_TRUE(acucar->precovenda.isEmpty());
    // The second code is the rice code 000000000123 without its last digit. A look-up needs the
    // whole code and does not match on a prefix.
    for (const char* ausente : {"999999999999", "00000000012", ""})
        EXPECT_FALSE(retrato.procurar(QString::fromLatin1(ausente))) << ausente;
}

// A blank code is reported ahead of a missing date or name. Once the date is accepted it comes
// back normalised even when a later check fails, but the code and the product are filled only on
// success. The typed code is trimmed and padded with zeros to 13, so " 1236 " becomes
// 0000000001236. "123" passes the digit check, since 12 has check digit 3, and fails only because
// there is no such product.
TEST_F(Balanco2DadosTest, TheLookUpChecksDateNameCheckDigitAndSnapshot) {
    struct Caso {
        const char* data;
        const char* nome;
        const char* codigo;
        FalhaBusca falha;
        const char* dataNormal;
        const char* campo;
        const char* descricao;
    } casos[] = {
        {"10/03/2026", "ANA", "7891000000014", FalhaBusca::Nenhuma, "10/03/2026", "7891000000014",
         "FEIJAO"},
        {"100326", "ANA", " 1236 ", FalhaBusca::Nenhuma, "10/03/2026", "0000000001236", "ARROZ"},
        {"10/03/26", "ANA", "7894000000015", FalhaBusca::Nenhuma, "10/03/2026", "7894000000015",
         "ÁGUA DE COCO"},
        {"", "ANA", "7891000000014", FalhaBusca::SemData, "", "", ""},
        {"32/13/2026", "ANA", "7891000000014", FalhaBusca::SemData, "", "", ""},
        {"10/03/2026", "  ", "7891000000014", FalhaBusca::SemNome, "10/03/2026", "", ""},
        // A wrong check digit, and a code typed without one.
        {"10/03/2026", "ANA", "7891000000015", FalhaBusca::CodigoIncorreto, "10/03/2026", "", ""},
        {"10/03/2026", "ANA", "789100000001", FalhaBusca::CodigoIncorreto, "10/03/2026", "", ""},
        {"10/03/2026", "ANA", "12A", FalhaBusca::CodigoIncorreto, "10/03/2026", "", ""},
        // Right check digit, no such product.
        {"10/03/2026", "ANA", "123", FalhaBusca::NaoEncontrado, "10/03/2026", "", ""},
        {"", "", "  ", FalhaBusca::CodigoVazio, "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + c.codigo);
        const BuscaBalcao b = SAITEXT2(retrato, c.data, c.nome, c.codigo);
        EXPECT_EQ(b.falha, c.falha);
        EXPECT_EQ(b.data, QString::fromLatin1(c.dataNormal));
        EXPECT_EQ(b.codigo, QString::fromLatin1(c.campo));
        EXPECT_EQ(b.produto.descricao, QString::fromUtf8(c.descricao));
    }
    // A blank code is a failure without a message, so leaving the field empty does not disturb the
    // operator.
    const std::pair<FalhaBusca, const char*> mensagens[] = {
        {FalhaBusca::SemData, "PRECISO DA DATA DA COLETA"},
        {FalhaBusca::SemNome, "PRECISO DO SEU NOME"},
        {FalhaBusca::CodigoIncorreto, "CÓDIGO INCORRETO!"},
        {FalhaBusca::NaoEncontrado, "Não encontrado."},
        {FalhaBusca::CodigoVazio, ""},
        {FalhaBusca::Nenhuma, ""},
    };
    for (const auto& [falha, texto] : mensagens)
        EXPECT_EQ(mensagemBusca(falha), QString::fromUtf8(texto));
}

// The new code has a right check digit, so the failure comes from the old snapshot and not from
// the code. The snapshot held in memory does not follow the table; a second one has to be written
// to see the product.
TEST_F(Balanco2DadosTest, AProductMadeAfterTheSnapshotIsNotFoundUntilTheNextOne) {
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) VALUES "
              "('789500000001', '2', 'NOVO')");
    const QString codigo = QStringLiteral("7895000000012");
    EXPECT_EQ(SAITEXT2(retrato, "10/03/2026", "ANA", codigo).falha, FalhaBusca::NaoEncontrado);
    RetratoLocal novo;
    QString erro;
    ASSERT_TRUE(novo.gravar(db(), local(), &erro)) << erro.toStdString();
    const BuscaBalcao b = SAITEXT2(novo, "10/03/2026", "ANA", codigo);
    EXPECT_EQ(b.falha, FalhaBusca::Nenhuma);
    EXPECT_EQ(b.produto.descricao, "NOVO");
}

// The product data in the row comes from the snapshot, so the sugar has its shortened description.
// Prices are listed in ten-thousandths, 2.5 as 25000, and a blank price is stored as null instead
// of 0. The place that was not counted holds 0, and a negative count is accepted.
TEST_F(Balanco2DadosTest, ACountRowHoldsTheSnapshotAndOnePlace) {
    contar(retrato, kArroz, "Ana", LocalContagem::Salao, 10);
    contar(retrato, kAcucar, "BETO", LocalContagem::Deposito, -2.5);
    EXPECT_EQ(contagens(),
              (QStringList{"000000000123|6|ARROZ|MERCEARIA|PCT|25000|39900|10|0|2026-03-09|09:30|"
                           "Ana|0",
                           "789300000003|2|AÇÚCAR CRISTAL ESPECIAL PACOTE COM CINCO|||nulo|nulo|"
                           "0|-2.5|2026-03-09|09:30|BETO|0"}));
}

// Operator names match in any case, so "Ana" finds rows typed by ANA and ana. Each line is 24
// wide: 13 for the code with its digit and 11 for the quantity, aligned to the right.
TEST_F(Balanco2DadosTest, TheCounterListShowsOnePlaceInTypingOrder) {
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 10);
    contar(retrato, kArroz, "ANA", LocalContagem::Salao, 3);
    contar(retrato, kFeijao, "ana", LocalContagem::Deposito, 2.5);
    contar(retrato, kOleo, "BETO", LocalContagem::Deposito, 1);
    contar(retrato, kCerveja, "ANA", LocalContagem::Deposito, -2);
    const QStringList deposito{"0000000001236         10", "7891000000014        2.5",
                               "7892000000011         -2"};
    EXPECT_EQ(ultimosLancamentos(db(), "Ana", LocalContagem::Deposito), deposito);
    for (const QString& l : deposito)
        EXPECT_EQ(l.size(), 24);
    EXPECT_EQ(ultimosLancamentos(db(), "ANA", LocalContagem::Salao),
              QStringList{"0000000001236          3"});
    EXPECT_TRUE(ultimosLancamentos(db(), "CARLA", LocalContagem::Deposito).isEmpty());
}

// Amounts are computed from unrounded prices and rounded only for display: the coconut water costs
// 1.2345*4 = 4.938, shown as 4.94, although its unit price shows as 1.23. A group's markup is the
// mean of its rows, (59.60 + 50 + 50) / 3 = 53.20, not total profit over total cost. The beans are
// stored under "Mercearia" and still appear under MERCEARIA.
TEST_F(Balanco2DadosTest, TheListingGoesGroupByGroupWithTotals) {
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 10);
    contar(retrato, kFeijao, "BETO", LocalContagem::Deposito, 1);
    contar(retrato, kFeijao, "ANA", LocalContagem::Deposito, 2.5);
    contar(retrato, kOleo, "ANA", LocalContagem::Salao, 3);
    contar(retrato, kCerveja, "ANA", LocalContagem::Salao, 2);
    contar(retrato, kAgua, "ANA", LocalContagem::Deposito, 4);
    const ListagemBalcao l = listarContagem(db(), {"MERCEARIA", "BEBIDAS", "FRIOS D'ÁGUA"},
                                            LocalContagem::Deposito, OrdemListagem::Descricao);
    const QList<QStringList> grade1{
        {"", "", "", "** MERCEARIA **"},
        {"1", "123", "6", "ARROZ", "2.50", "25.00", "3.99", "39.90", "10", "14.90", "59.60"},
        {"2", "789100000001", "4", "FEIJAO", "5.00", "5.00", "7.50", "7.50", "1", "2.50", "50.00"},
        {"3", "789100000001", "4", "FEIJAO", "5.00", "12.50", "7.50", "18.75", "2.5", "6.25",
         "50.00"},
        {"", "", "", "", "", "42.50", "", "66.15", "", "23.65", "53.20"},
        // Nothing counted: the heading alone.
        {"", "", "", "** BEBIDAS **"},
        {"", "", "", "** FRIOS D'ÁGUA **"},
        {"1", "789400000001", "5", "ÁGUA DE COCO", "1.23", "4.94", "2.50", "10.00", "4", "5.06",
         "102.51"},
        {"", "", "", "", "", "4.94", "", "10.00", "", "5.06", "102.51"},
        {},
        {"", "", "", "", "", "47.44", "", "76.15"},
    };
    EXPECT_EQ(l.grade1, grade1);
    // The summary's average markup with the two decimals of the listing's.
    const QList<QStringList> grade2{
        {"MERCEARIA", "3", "42.50", "66.15", "23.65", "53.20"},
        {"FRIOS D'ÁGUA", "1", "4.94", "10.00", "5.06", "102.51"},
    };
    EXPECT_EQ(l.grade2, grade2);

    // The floor of the same groups.
    const ListagemBalcao salao =
        listarContagem(db(), {"MERCEARIA", "BEBIDAS"}, LocalContagem::Salao, OrdemListagem::Codigo);
    // Two groups of one row each: heading, row and total twice, then a blank line and the grand
    // total, which makes eight. The assertion also protects the indexes used next.
    ASSERT_EQ(salao.grade1.size(), 8);
    EXPECT_EQ(salao.grade1[1].mid(1, 3), (QStringList{"789100000002", "1", "OLEO"}));
    EXPECT_EQ(salao.grade1[4].mid(1, 3), (QStringList{"789200000001", "1", "CERVEJA"}));
    EXPECT_EQ(salao.grade2.size(), 2);
}

// The rows go in as 300, 100, 200. Order by code gives 100, 200, 300 and order by description
// gives 200, 300, 100, so neither result can come from insertion order.
TEST_F(Balanco2DadosTest, TheListingOrderIsByCodeOrByDescription) {
    for (const char* linha :
         {"000000000300|B-TERCEIRO", "000000000100|c-primeiro", "000000000200|A-SEGUNDO"}) {
        const QStringList v = QString::fromLatin1(linha).split('|');
        db().exec("INSERT INTO CONTA_ESTOQUE (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, SALAO, "
                  "OPERADOR) VALUES (?, '0', ?, 'LIMPEZA', 1, 'ANA')",
                  {v[0], v[1]});
    }
    const auto coluna = [&](OrdemListagem ordem, int c) {
        QStringList textos;
        // mid(1, 3) leaves out the heading and the lines after the three products. The group is
        // asked for in lower case and must still match LIMPEZA.
        for (const QStringList& l :
             listarContagem(db(), {"limpeza"}, LocalContagem::Salao, ordem).grade1.mid(1, 3))
            textos << l.value(c);
        return textos;
    };
    EXPECT_EQ(coluna(OrdemListagem::Codigo, 1), (QStringList{"100", "200", "300"}));
    EXPECT_EQ(coluna(OrdemListagem::Descricao, 3),
              (QStringList{"A-SEGUNDO", "B-TERCEIRO", "c-primeiro"}));
}

TEST_F(Balanco2DadosTest, ClearingsTakeTheirOwnWordForEveryCounter) {
    struct Caso {
        LocalContagem local;
        const char* resposta;
        QStringList restantes;        // operator|floor|store-room
        const char* auditoria;        // none when the answer ends the clearing
        const char* recusa = nullptr; // the message when nothing matched
    };
    const Caso casos[] = {
        {LocalContagem::Salao,
         "TODOS",
         {"ANA|0|2", "Beto|0|4", "TODOS|0|5"},
         "Zerou a quantidade dos produtos no Salão de TODOS"},
        {LocalContagem::Salao,
         "beto",
         {"ANA|1|0", "ANA|0|2", "Beto|0|4", "TODOS|0|5"},
         "Zerou a quantidade dos produtos no Salão de BETO"},
        // Without the parentheses: the counter named TODOS.
        {LocalContagem::Deposito,
         "TODOS",
         {"ANA|1|0", "ANA|0|2", "Beto|3|0", "Beto|0|4"},
         "Zerou a CONTAGEM dos produtos de TODOS"},
        {LocalContagem::Deposito,
         "(todos)",
         {"ANA|1|0", "Beto|3|0"},
         "Zerou a CONTAGEM dos produtos de (TODOS)"},
        {LocalContagem::Deposito,
         "NENHUM",
         {"ANA|1|0", "ANA|0|2", "Beto|3|0", "Beto|0|4", "TODOS|0|5"},
         nullptr},
        {LocalContagem::Salao,
         "nenhum",
         {"ANA|1|0", "ANA|0|2", "Beto|3|0", "Beto|0|4", "TODOS|0|5"},
         nullptr},
        {LocalContagem::Deposito,
         " ",
         {"ANA|1|0", "ANA|0|2", "Beto|3|0", "Beto|0|4", "TODOS|0|5"},
         nullptr},
        // A mistyped counter clears nothing, and is told so.
        {LocalContagem::Salao,
         "bet",
         {"ANA|1|0", "ANA|0|2", "Beto|3|0", "Beto|0|4", "TODOS|0|5"},
         nullptr,
         "Nenhuma contagem do salão de BET foi encontrada. Nada foi apagado."},
        {LocalContagem::Deposito,
         "todo",
         {"ANA|1|0", "ANA|0|2", "Beto|3|0", "Beto|0|4", "TODOS|0|5"},
         nullptr,
         "Nenhuma contagem do depósito de TODO foi encontrada. Nada foi apagado. Para zerar "
         "todos os operadores digite (TODOS)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        // Counts start afresh for each case, but the audit log keeps growing, so it is compared
        // with what it held just before the call.
        db().exec("DELETE FROM CONTA_ESTOQUE");
        contar(retrato, kArroz, "ANA", LocalContagem::Salao, 1);
        contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 2);
        contar(retrato, kFeijao, "Beto", LocalContagem::Salao, 3);
        contar(retrato, kFeijao, "Beto", LocalContagem::Deposito, 4);
        contar(retrato, kOleo, "TODOS", LocalContagem::Deposito, 5);
        const QStringList antes = auditoria();
        const ResultadoFicha r = zerarContagem(app(), c.local, c.resposta);
        EXPECT_EQ(bool(r), !c.recusa);
        EXPECT_EQ(r.mensagem, c.recusa ? QString::fromUtf8(c.recusa) : QString());
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT OPERADOR, SALAO, DEPOSITO FROM CONTA_ESTOQUE "
                                         "ORDER BY SEQUENCIA"),
                  c.restantes);
        EXPECT_EQ(auditoria(),
                  c.auditoria ? antes + QStringList{QString::fromUtf8(c.auditoria)} : antes);
    }
}

// Matching ignores case for accented letters too, and outer blanks, but not the accent itself:
// "Joao" is another counter and keeps his row.
TEST_F(Balanco2DadosTest, ACounterWithAnAccentedNameIsClearedByItInAnyCase) {
    contar(retrato, kArroz, "João", LocalContagem::Deposito, 2);
    contar(retrato, kFeijao, "JOÃO", LocalContagem::Deposito, 4);
    contar(retrato, kOleo, "Joao", LocalContagem::Deposito, 5);
    contar(retrato, kOleo, "joão ", LocalContagem::Deposito, 6);
    const ResultadoFicha r = zerarContagem(app(), LocalContagem::Deposito, "joão");
    EXPECT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT OPERADOR FROM CONTA_ESTOQUE"), QStringList{"Joao"});
}

// Stock, floor and store-room all become 0, but the journal gets rows only for products that had
// stock, so OLEO is missing from it. The moved quantity in these rows is 0; the old stock stands
// in the field before it. Counts are not touched, so they can still be conciliated afterwards.
TEST_F(Balanco2DadosTest, ZeroingSetsEveryStockToZeroJournalledAndKeepsTheCounts) {
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 10);
    const QStringList contadas = contagens();
    ASSERT_TRUE(zerarEstoquePrincipal(app()));
    for (const QString& e : estoques())
        EXPECT_TRUE(e.endsWith("|0|0|0")) << e.toStdString();
    EXPECT_EQ(
        journal(),
        (QStringList{
            movimento(kArroz, "ARROZ", "7", "0", "0"), movimento(kFeijao, "FEIJAO", "10", "0", "0"),
            movimento(kCerveja, "CERVEJA", "24", "0", "0"),
            movimento(kRefri, "REFRIGERANTE", "5", "0", "0"),
            movimento(kAcucar, "AÇÚCAR CRISTAL ESPECIAL PACOTE COM CINCO QUILOS", "1", "0", "0"),
            movimento(kAgua, "ÁGUA DE COCO", "2", "0", "0")}));
    EXPECT_EQ(auditoria(), QStringList{"Zerou TODAS as quantidades dos produtos"});
    EXPECT_EQ(contagens(), contadas);
}

// The stock before as rounded to three decimals; one that rounds to 0, or none, is not
// journalled. Every quantity ends at 0, a missing one too.
TEST_F(Balanco2DadosTest, ZeroingJournalsTheStockRoundedToThreeDecimals) {
    // A null that still carries the type double, so that it is bound as an empty number.
    const QVariant nenhum(QMetaType(QMetaType::Double));
    // Rounded to three decimals, 2.0004 is journalled as 2 and 3.0006 as 3.001. 0.0004 becomes 0
    // and, like the missing stock, gets no row. A negative stock is journalled like any other.
    const std::pair<const char*, QVariant> antes[] = {
        {kArroz, 2.0004}, {kFeijao, 0.0004}, {kOleo, nenhum}, {kCerveja, -1.5}, {kRefri, 3.0006},
    };
    for (const auto& [codigo, estoque] : antes)
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?",
                  {estoque, QString::fromLatin1(codigo)});
    db().exec("UPDATE PRODUTOS SET SALAO = 0, DEPOSITO = ? WHERE COD_PRODUTO = ?",
              {nenhum, QString::fromLatin1(kFeijao)});
    db().exec("UPDATE PRODUTOS SET SALAO = 0, DEPOSITO = 0 WHERE COD_PRODUTO = ?",
              {QString::fromLatin1(kOleo)});
    ASSERT_TRUE(zerarEstoquePrincipal(app()));
    for (const QString& e : estoques())
        EXPECT_TRUE(e.endsWith("|0|0|0")) << e.toStdString();
    EXPECT_EQ(journal(),
              (QStringList{movimento(kArroz, "ARROZ", "2", "0", "0"),
                           movimento(kCerveja, "CERVEJA", "-1.5", "0", "0"),
                           movimento(kRefri, "REFRIGERANTE", "3.001", "0", "0"),
                           movimento(kAcucar, "AÇÚCAR CRISTAL ESPECIAL PACOTE COM CINCO QUILOS",
                                     "1", "0", "0"),
                           movimento(kAgua, "ÁGUA DE COCO", "2", "0", "0")}));
}

// The conciliation by configuration item 28: 10 on the floor and 5 in the store-room by one
// counter, 3 in the store-room by another, and a floor count of another product.
struct CasoConciliacao {
    const char* item28;
    const char* arroz;   // ESTOQUEATUAL|SALAO|DEPOSITO after (before: 7|3|4)
    const char* cerveja; // before: 24|12|12
    QStringList journal;
};

class Balanco2ConciliacaoTest : public Balanco2DadosTest,
                                public ::testing::WithParamInterface<CasoConciliacao> {};

// With S, both places count: rice has 10 + 5 + 3 = 18, so the stock goes from 7 to 25, the floor
// from 3 to 13 and the store-room from 4 to 12. With N, only the 5 + 3 of the store-room are
// added, giving 15. Counts from several operators are joined into one journal row per product.
TEST_P(Balanco2ConciliacaoTest, CountsAreAddedByItem28) {
    const CasoConciliacao& c = GetParam();
    item(28, QString::fromLatin1(c.item28));
    contar(retrato, kArroz, "ANA", LocalContagem::Salao, 10);
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 5);
    contar(retrato, kCerveja, "ANA", LocalContagem::Salao, 4);
    contar(retrato, kArroz, "BETO", LocalContagem::Deposito, 3);
    const QStringList antes = estoques();
    const ResultadoConciliacao r = CONCILIAR_ESTOQUE(app());
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // Beer is included even with N, where its stock stays at 24 and only its DEPOSITO is emptied.
    EXPECT_EQ(r.produtos, 2);
    EXPECT_TRUE(r.ausentes.isEmpty());
    // Starting from the earlier list and replacing two entries also proves that no other product
    // changed.
    QStringList depois = antes;
    depois[0] = QStringLiteral("000000000123|") + c.arroz;
    depois[3] = QStringLiteral("789200000001|") + c.cerveja;
    EXPECT_EQ(estoques(), depois);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(auditoria(), QStringList{"Conciliou a quantidade dos produtos em 10/03/2026"});
    // With N the floor counts are marked as well, although they added nothing, so they will not
    // come back in a later run.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CONTA_ESTOQUE WHERE CONCILIADA <> 1").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Item28, Balanco2ConciliacaoTest,
    ::testing::Values(
        CasoConciliacao{"S",
                        "25|13|12",
                        "28|16|12",
                        {movimento("000000000123", "ARROZ", "7", "18", "25"),
                         movimento("789200000001", "CERVEJA", "24", "4", "28")}},
        CasoConciliacao{" s ",
                        "25|13|12",
                        "28|16|12",
                        {movimento("000000000123", "ARROZ", "7", "18", "25"),
                         movimento("789200000001", "CERVEJA", "24", "4", "28")}},
        // Only the store-room counts, and DEPOSITO emptied; the floor count changes no stock.
        CasoConciliacao{
            "N", "15|3|0", "24|12|0", {movimento("000000000123", "ARROZ", "7", "8", "15")}},
        CasoConciliacao{
            "", "15|3|0", "24|12|0", {movimento("000000000123", "ARROZ", "7", "8", "15")}}));

// The mark on each count makes a repeated run harmless: the second call changes no stock and
// journals nothing. The last call adds only the 2 counted since, from 12 to 14. A run that finds
// nothing to add still leaves an audit line, which is why there are three.
TEST_F(Balanco2DadosTest, ASecondConciliationAddsOnlyWhatWasCountedSince) {
    item(28, "S");
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 5);
    ASSERT_TRUE(CONCILIAR_ESTOQUE(app()));
    EXPECT_EQ(estoques().first(), "000000000123|12|3|9");
    ASSERT_TRUE(CONCILIAR_ESTOQUE(app()));
    EXPECT_EQ(estoques().first(), "000000000123|12|3|9");
    EXPECT_EQ(journal().size(), 1);
    contar(retrato, kArroz, "ANA", LocalContagem::Salao, 2);
    ASSERT_TRUE(CONCILIAR_ESTOQUE(app()));
    EXPECT_EQ(estoques().first(), "000000000123|14|5|9");
    EXPECT_EQ(journal(), (QStringList{movimento(kArroz, "ARROZ", "7", "5", "12"),
                                      movimento(kArroz, "ARROZ", "12", "2", "14")}));
    EXPECT_EQ(auditoria().size(), 3);
}

TEST_F(Balanco2DadosTest, ACountTypedWhileConciliatingWaitsForTheNextOne) {
    item(28, "S");
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 5);
    {
        // Declared before the transaction, so it is destroyed after it and the attached journal
        // outlives the commit.
        AnexoMovimentacao anexo(db(), caminhoMovimentacao(app().paths()));
        Transaction t(db());
        const std::vector<ContagemPendente> lidas = contagensPendentes(db());
        ASSERT_EQ(lidas.size(), 1u);
        // Another machine types a count now. On the server it is a connection of its own; a
        // file lets no other connection write while the transaction holds it.
        if (db().onServer()) {
            Database outra;
            ASSERT_TRUE(outra.openShared(store.data("MERCADO.mdb")));
            outra.exec("INSERT INTO CONTA_ESTOQUE (COD_PRODUTO, DIGITO, GRUPO, DEPOSITO, "
                       "OPERADOR) VALUES (?, '6', 'MERCEARIA', 7, 'BETO')",
                       {kArroz});
        } else {
            contar(retrato, kArroz, "BETO", LocalContagem::Deposito, 7);
        }
        ResultadoConciliacao r;
        // Must work from the list read above and mark just those rows. Marking every open count
        // instead would also mark BETO's 7 without ever adding it to the stock.
        aplicarConciliacao(app(), anexo, lidas, r);
        t.commit();
    }
    EXPECT_EQ(estoques().first(), "000000000123|12|3|9");
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT OPERADOR, DEPOSITO, CONCILIADA FROM CONTA_ESTOQUE "
                                     "ORDER BY SEQUENCIA"),
              (QStringList{"ANA|5|1", "BETO|7|0"}));
    ASSERT_TRUE(CONCILIAR_ESTOQUE(app()));
    // The waiting count now goes in: 12 + 7 = 19 in stock and 9 + 7 = 16 in the store-room.
    EXPECT_EQ(estoques().first(), "000000000123|19|3|16");
}

// Counts read for a conciliation that another machine conciliates first, before a sale there:
// they are not added again, and the sale stays.
TEST_F(Balanco2DadosTest, CountsAnotherMachineConciliatedSinceTheReadAreNotAddedAgain) {
    item(28, "S");
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 5);
    contar(retrato, kCerveja, "ANA", LocalContagem::Salao, 2);
    const std::vector<ContagemPendente> lidas = contagensPendentes(db());
    ASSERT_EQ(lidas.size(), 2u);
    OutraMaquina outra(store);
    // The other machine adds the 5 and marks the counts, which makes the list held in lidas out of
    // date. Its sale then takes the stock from 12 to 11.
    ASSERT_TRUE(CONCILIAR_ESTOQUE(outra.app));
    outra.app.mercado().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL - 1 "
                             "WHERE COD_PRODUTO = ?",
                             {kArroz});
    const QStringList diario = journal();
    ResultadoConciliacao r;
    {
        AnexoMovimentacao anexo(db(), caminhoMovimentacao(app().paths()));
        Transaction t(db());
        // Whether each count is still open has to be checked again here, inside the transaction.
        // Relying on the list alone would add the 5 a second time and give 16.
        aplicarConciliacao(app(), anexo, lidas, r);
        t.commit();
    }
    EXPECT_EQ(r.produtos, 0);
    EXPECT_EQ(estoques().first(), "000000000123|11|3|9");
    EXPECT_EQ(journal(), diario);
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT OPERADOR, CONCILIADA FROM CONTA_ESTOQUE "
                                     "ORDER BY SEQUENCIA"),
              (QStringList{"ANA|1", "ANA|1"}));
}

// The missing product is counted first, so the skip must not stop the run before the rice, which
// goes from 7 to 8. The call succeeds, and the caller has to read ausentes to learn that a count
// was not used.
TEST_F(Balanco2DadosTest, ACountOfAProductGoneIsSkippedAndNamed) {
    item(28, "S");
    contar(retrato, kOleo, "ANA", LocalContagem::Deposito, 4);
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 1);
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {kOleo});
    const ResultadoConciliacao r = CONCILIAR_ESTOQUE(app());
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(r.ausentes, QStringList{kOleo});
    EXPECT_EQ(r.produtos, 1);
    EXPECT_EQ(estoques().first(), "000000000123|8|3|5");
}

TEST_F(Balanco2DadosTest, AnOperatorWhoMayNotSaveProductsChangesNoStockAndClearsNoCount) {
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 5);
    const QStringList antes = estoques();
    const QStringList contadas = contagens();
    // Permission is withdrawn only after the counts and both comparison lists are made, so the
    // refusals concern the four calls alone.
    app().state.nivel_operador = 0;
    // The calls run in the order written, one after another on the same data, so a change by any
    // of them would show in the checks after the loop.
    const ResultadoFicha resultados[] = {
        zerarEstoquePrincipal(app()), CONCILIAR_ESTOQUE(app()),
        zerarContagem(app(), LocalContagem::Deposito, QStringLiteral("(TODOS)")),
        zerarContagem(app(), LocalContagem::Salao, QStringLiteral("TODOS"))};
    for (const ResultadoFicha& r : resultados) {
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, "Operador sem permissão para alterar produtos.");
    }
    nadaGravado(antes);
    EXPECT_EQ(contagens(), contadas);
}

// All the writes of one operation must stand or fall together. If the rice's new stock stayed
// while its count was still unmarked, the next conciliation would add the 5 again.
TEST_F(Balanco2DadosTest, AFailureHalfWayLeavesEverythingAsItWas) {
    item(28, "S");
    contar(retrato, kArroz, "ANA", LocalContagem::Deposito, 5);
    contar(retrato, kCerveja, "ANA", LocalContagem::Deposito, 2);
    const QStringList antes = estoques();
    const QStringList contadas = contagens();
    // The second product's write fails after the first one's rows were written.
    recusar(db(), "PRODUTOS", "UPDATE", "disco cheio", "OLD.COD_PRODUTO = '789200000001'");
    // Both operations run while the refusal is in force. The second starts from what the first one
    // rolled back, so the final comparison covers both.
    const ResultadoFicha resultados[] = {CONCILIAR_ESTOQUE(app()), zerarEstoquePrincipal(app())};
    permitir(db(), "PRODUTOS");
    for (const ResultadoFicha& r : resultados) {
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains("disco cheio")) << r.mensagem.toStdString();
    }
    nadaGravado(antes);
    EXPECT_EQ(contagens(), contadas);
}

} // namespace
