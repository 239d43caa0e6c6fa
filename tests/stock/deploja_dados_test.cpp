/*
 * Moves goods between store-room and sales floor through the same calls the window uses, and
 * checks the sheet printed for a move. The database tests fill a window with transferencia(), hand
 * it to gravarTransferencia and compare stock, transfer rows and audit lines as exact text against
 * the fixture's four products. Refusals and failures note the stock first and end in nadaGravado,
 * so a save is held to all or nothing. The sheet tests use no database: folha() makes numbered
 * items, paginasFolha splits them into pages, and small helpers rebuild the expected text, so a
 * change of layout has to be made in those helpers too.
 */
#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "startup/journal.h"
#include "stock/deploja_fixture.h"
#include "stock/transferencia.h"
#include "support/banco_teste.h"
#include "support/impressora_gravada.h"
#include "support/pdf_texto.h"

#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

using Foco = ResultadoTransferencia::Foco;

class TransferenciaTest : public TransferenciaFixture {
protected:
    // The window's fields and grid, the lines given as code and quantity cells.
    static Transferencia transferencia(SentidoTransferencia sentido,
                                       std::vector<std::pair<QString, QString>> linhas) {
        // The saved rows are expected to read JOAO and PEDRO, so the blanks around both names
        // check that the save trims them.
        Transferencia t{QStringLiteral("10/03/2026"),
                        QStringLiteral(" JOAO "),
                        QStringLiteral("PEDRO "),
                        sentido,
                        {}};
        // A row has four cells, with the code in the first and the quantity in the fourth, which
        // is why the refusals below point at column 1 or 4. The two between stay empty, so a
        // description found in a saved row comes from the product table and not from the grid.
        for (const auto& [codigo, quantidade] : linhas)
            t.linhas.push_back({codigo, QString(), QString(), quantidade});
        // Pads the grid to its full height with blank rows, which the save must take as the end of
        // the list. A test with more than kLinhasTransferencia lines would have the surplus cut
        // off here.
        t.linhas.resize(kLinhasTransferencia);
        return t;
    }
    // Product codes in the movement journal, read through a separate connection opened on the path
    // the application uses for it.
    QStringList journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return linhasDaConsulta(j, "SELECT COD_PRODUTO FROM MOVIMENTACAO");
    }
};

// Both cases run on one store, so their order matters: the second starts from what the first left,
// taking rice from 32|2|30 to 32|12|20 and back. The audit list also grows from case to case,
// which is why the expected lines are gathered outside the loop.
TEST_F(TransferenciaTest, TenUnitsMoveEachWayAndLeaveTheStockAlone) {
    struct Caso {
        SentidoTransferencia sentido;
        const char* estoqueArroz; // ESTOQUEATUAL|SALAO|DEPOSITO afterwards
        const char* quantidade;   // as DEPOSITOSALAO keeps it
        const char* auditoria;
    } casos[] = {
        {SentidoTransferencia::DepositoParaSalao, "32|12|20", "10",
         "Transferiu 2 itens do depósito para o salão"},
        {SentidoTransferencia::SalaoParaDeposito, "32|2|30", "-10",
         "Transferiu 2 itens do salão para o depósito"},
    };
    QStringList auditados;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantidade);
        // Rice is typed short and must be padded to twelve digits. Beans are typed as a 13-digit
        // bar code, whose last digit is the check digit 4 kept apart in DIGITO. The audit counts
        // lines and not units, so 10 and 2.5 units are "2 itens".
        const ResultadoTransferencia r = gravarTransferencia(
            app(), transferencia(c.sentido, {{"123", "10"}, {"7891000000014", "2.5"}}));
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_EQ(estoques().first(), QString(kArroz) + "|" + c.estoqueArroz);
        auditados << QString::fromUtf8(c.auditoria);
        EXPECT_EQ(auditoria(), auditados);
    }
    // Back where they started; the total stock never moved.
    EXPECT_EQ(estoques(), (QStringList{"000000000123|32|2|30", "789100000001|10|6|4",
                                       "789100000002|5|5|0", "789200000001|3|0|3"}));
    // The direction survives only as the sign of the quantity: 10 went to the floor, -10 came
    // back. Prices are kept in ten-thousandths, so 2590 cents read back as 259000, and the date
    // typed as 10/03/2026 is stored year first.
    EXPECT_EQ(transferencias(),
              (QStringList{"2026-03-10|000000000123|5|ARROZ TIPO 1 5KG|259000|180000|10|JOAO|"
                           "PEDRO|MARIA",
                           "2026-03-10|789100000001|4|FEIJAO D'OURO 1KG|89900|60000|2.5|JOAO|"
                           "PEDRO|MARIA",
                           "2026-03-10|000000000123|5|ARROZ TIPO 1 5KG|259000|180000|-10|JOAO|"
                           "PEDRO|MARIA",
                           "2026-03-10|789100000001|4|FEIJAO D'OURO 1KG|89900|60000|-2.5|JOAO|"
                           "PEDRO|MARIA"}));
    // Goods that change places inside the store neither enter nor leave it, so the movement
    // journal must stay empty.
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(TransferenciaTest, StockMayGoNegativeAndRepeatedProductsAddUp) {
    // The two juice lines must build on each other: the store-room goes 0, -0.3, -0.5 and the
    // floor 5, 5.3, 5.5. Were both worked out from the stock as it stood before the save, the
    // second would wipe out the first. Beans fall from 4 to -1, since a shortage is no ground for
    // refusal.
    const ResultadoTransferencia r = gravarTransferencia(
        app(), transferencia(SentidoTransferencia::DepositoParaSalao,
                             {{kSuco, "0.1*3"}, {kSuco, "0.2"}, {kFeijao, "5"}}));
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(estoques(), (QStringList{"000000000123|32|2|30", "789100000001|10|11|-1",
                                       "789100000002|5|5.5|-0.5", "789200000001|3|0|3"}));
    // Lines of the same product stay separate rows, and a formula is stored as its result, not as
    // typed.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT quantidade FROM DEPOSITOSALAO ORDER BY SEQUENCIA"),
              (QStringList{"0.3", "0.2", "5"}));
}

// Each case goes through the separate check and through the save, and both must give the same
// refusal. The save therefore can't count on the caller having checked first.
TEST_F(TransferenciaTest, TheChecksStopBeforeAnythingIsWritten) {
    // Rows and columns count from 1 and tell where the cursor belongs; a refused field leaves both
    // at 0. An empty mensagem here asks only for some text, whatever it says. The cases also show
    // what passes: 10/03/26 and 100326 are accepted as dates, while 31/02/2026 is not, and a name
    // made of blanks counts as missing. An empty quantity gets the same message as zero would, "um
    // número diferente de zero", and a quantity without a code is sent to the code cell.
    struct Caso {
        const char* data;
        const char* pediu;
        const char* transportou;
        std::vector<std::pair<QString, QString>> linhas;
        const char* mensagem;
        Foco foco;
        int linha, coluna;
    } casos[] = {
        {"", "JOAO", "PEDRO", {{kArroz, "1"}}, "PRECISO DA DATA", Foco::Data, 0, 0},
        {"31/02/2026", "JOAO", "PEDRO", {{kArroz, "1"}}, "PRECISO DA DATA", Foco::Data, 0, 0},
        {"10/03/26", " ", "PEDRO", {{kArroz, "1"}}, "QUEM SOLICITOU?", Foco::QuemPediu, 0, 0},
        {"100326", "JOAO", "", {}, "QUEM TRANSPORTOU?", Foco::QuemTransportou, 0, 0},
        {"10/03/2026",
         "JOAO",
         "PEDRO",
         {{kArroz, "1"}, {kFeijao, ""}},
         "Linha 2: digite a quantidade do produto FEIJAO D'OURO 1KG, um número diferente de "
         "zero. Nada foi impresso nem gravado.",
         Foco::Linha,
         2,
         4},
        {"10/03/2026", "JOAO", "PEDRO", {{kArroz, "0"}}, "", Foco::Linha, 1, 4},
        {"10/03/2026",
         "JOAO",
         "PEDRO",
         {{kArroz, "doze"}},
         "Linha 1: Quantidade: \"doze\" não é um número. Nada foi impresso nem gravado.",
         Foco::Linha,
         1,
         4},
        {"10/03/2026",
         "JOAO",
         "PEDRO",
         {{kArroz, "1e20"}},
         "Linha 1: Quantidade: \"1e20\" não é um número. Nada foi impresso nem gravado.",
         Foco::Linha,
         1,
         4},
        {"10/03/2026", "JOAO", "PEDRO", {{kArroz, "100000000000000000000"}}, "", Foco::Linha, 1, 4},
        {"10/03/2026", "JOAO", "PEDRO", {{kArroz, "-3"}}, "", Foco::Linha, 1, 4},
        {"10/03/2026", "JOAO", "PEDRO", {{kArroz, "3*"}}, "", Foco::Linha, 1, 4},
        {"10/03/2026",
         "JOAO",
         "PEDRO",
         {{kArroz, "1"}, {"555", "1"}},
         "Linha 2: o produto 555 não está cadastrado. Nada foi impresso nem gravado.",
         Foco::Linha,
         2,
         1},
        // A line left without a code would drop the ones below it.
        {"10/03/2026",
         "JOAO",
         "PEDRO",
         {{kArroz, "1"}, {"", ""}, {kFeijao, "1"}},
         "A linha 2 está sem código: ela e as linhas abaixo dela não seriam gravadas. Digite o "
         "código ou apague a linha (duplo clique em seu número). Nada foi impresso nem gravado.",
         Foco::Linha,
         2,
         1},
        {"10/03/2026", "JOAO", "PEDRO", {{"", "5"}}, "", Foco::Linha, 1, 1},
    };
    // One snapshot serves the whole list, because no case may change anything; a single write by
    // any of them would show in the comparison after the loop.
    const QStringList antes = estoques();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + c.mensagem);
        Transferencia t = transferencia(SentidoTransferencia::DepositoParaSalao, c.linhas);
        t.data = QString::fromLatin1(c.data);
        t.quem_pediu = QString::fromLatin1(c.pediu);
        t.quem_transportou = QString::fromLatin1(c.transportou);
        const ResultadoTransferencia v = verificarTransferencia(db(), t);
        const ResultadoTransferencia r = gravarTransferencia(app(), t);
        for (const ResultadoTransferencia* x : {&v, &r}) {
            EXPECT_FALSE(*x);
            if (*c.mensagem) {
                EXPECT_EQ(x->mensagem, QString::fromUtf8(c.mensagem));
            }
            EXPECT_FALSE(x->mensagem.isEmpty());
            EXPECT_EQ(x->titulo, "Pellaro Sistemas");
            EXPECT_EQ(x->foco, c.foco);
            EXPECT_EQ(x->linha, c.linha);
            EXPECT_EQ(x->coluna, c.coluna);
        }
        // The three field checks are plain OK boxes.
        if (c.foco != Foco::Linha) {
            EXPECT_EQ(r.icone, Dialogs::Icon::None);
        }
    }
    nadaGravado(antes);
}

// An empty grid is a success with nothing to do, unlike a blank row above a filled one. Not even
// an audit line is written, so success alone doesn't mean that something was recorded: itens
// tells.
TEST_F(TransferenciaTest, AnEmptyGridPassesTheChecksAndRecordsNothing) {
    const QStringList antes = estoques();
    const ResultadoTransferencia r =
        gravarTransferencia(app(), transferencia(SentidoTransferencia::DepositoParaSalao, {}));
    EXPECT_TRUE(r);
    EXPECT_TRUE(r.itens.empty());
    nadaGravado(antes);
}

TEST_F(TransferenciaTest, CodesAndQuantitiesAreReadAsTheGridTakesThem) {
    // Blanks in front and whatever follows the leading digits are dropped, then zeros fill up to
    // twelve. Thirteen digits are a code and its check digit: for 789100000001 the weighted sum is
    // 16 + 3 * 10 = 46, so 4 completes the next ten and 5 is refused. An empty cell must stay
    // empty and not become twelve zeros, or the end of the list could not be told from a code.
    const std::pair<const char*, const char*> codigos[] = {
        {"123", "000000000123"},
        {"7891000000014", "789100000001"},
        {" 42abc", "000000000042"},
        {"000000000123", "000000000123"},
        // A wrong check digit or a longer number stands for no product.
        {"7891000000015", "?"},
        {"78910000000145", "?"},
        {"", ""},
    };
    for (const auto& [celula, codigo] : codigos)
        EXPECT_EQ(codigoTransferencia(QString::fromLatin1(celula)), codigo) << celula;

    // The direction is chosen in the window: a negative quantity means nothing.
    const std::pair<const char*, std::optional<double>> quantidades[] = {
        {"6*4", 24},
        {" 2.5 ", 2.5},
        {"1.5*2", 3},
        {"0.1*3", 0.3},
        {"2,5", 2.5},
        {"1,5*2", 3},
        {"1.234,5", 1234.5},
        {"", 0},
        {"-3", std::nullopt},
        {"6*", std::nullopt},
        {"*4", std::nullopt},
        {"doze", std::nullopt},
        {"2*3*4", std::nullopt},
        {"12abc", std::nullopt},
        {"1e20", std::nullopt},
        {"100000000000000000000", std::nullopt},
        {"99999*99999", std::nullopt},
    };
    // When a comma is present it marks the decimals and the dot groups thousands, so "1.234,5" is
    // 1234.5; without one the dot marks the decimals. A single multiplication is allowed: "6*4" is
    // 24 but "2*3*4" is refused. An empty cell reads as zero without an error, and turning zero
    // away is left to the transfer's own check. "99999*99999" is well formed, yet its 9999800001
    // is too large to be accepted.
    for (const auto& [celula, quantidade] : quantidades) {
        const NumeroDigitado q = quantidadeTransferencia(QString::fromLatin1(celula));
        // A refused cell is compared as nullopt, so valor has no meaning to rely on then. Accepted
        // values must match exactly: 0.1*3 in doubles is 0.30000000000000004, so the reader has to
        // round the product to give 0.3.
        EXPECT_EQ(q.ok() ? std::optional(q.valor) : std::nullopt, quantidade) << celula;
        EXPECT_EQ(q.erro.isEmpty(), q.ok()) << celula;
    }
}

TEST_F(TransferenciaTest, LooksUpByCodeAndByAnyPartOfTheDescription) {
    // The description search ignores case, takes an apostrophe as text and finds nothing for
    // blanks, where a bare pattern would match every product. "1" occurs in all four descriptions
    // and must give ARROZ, the first by name; "suco" gives the 100% juice because "%" sorts before
    // "0". "1_0" is the telling case for wildcards: with "_" standing for any character it would
    // match the "100" in both juices.
    struct Caso {
        bool porCodigo;
        const char* texto;
        const char* codigo; // empty: none
        const char* descricao;
        const char* preco;
    } casos[] = {
        {true, "123", kArroz, "ARROZ TIPO 1 5KG", "25.90"},
        {true, "7891000000014", kFeijao, "FEIJAO D'OURO 1KG", "8.99"},
        {true, "555", "", "", ""},
        {false, "d'ouro", kFeijao, "FEIJAO D'OURO 1KG", "8.99"},
        // The first in description order.
        {false, "suco", kSuco, "SUCO 100% UVA", "12.49"},
        {false, "1", kArroz, "ARROZ TIPO 1 5KG", "25.90"},
        // "%" and "_" are characters, not wildcards.
        {false, "100%", kSuco, "SUCO 100% UVA", "12.49"},
        {false, "0%", kSuco, "SUCO 100% UVA", "12.49"},
        {false, "1_0", "", "", ""},
        {false, "laranja", kSuco1000, "SUCO 1000 ML LARANJA", "9.99"},
        {false, "   ", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromLatin1(c.texto);
        // The code is passed as typed in the cell, so the lookup has to do its own padding and
        // check-digit handling.
        const std::optional<ProdutoTransferencia> p =
            c.porCodigo ? produtoPorCodigo(db(), texto) : produtoPorDescricao(db(), texto);
        if (!*c.codigo) {
            EXPECT_FALSE(p);
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_EQ(p->cod_produto, c.codigo);
        EXPECT_EQ(p->descricao, c.descricao);
        EXPECT_EQ(p->precovenda.toString(), c.preco);
    }
}

// The checks have passed by the time the database refuses a statement, so only undoing the whole
// transaction can restore the store. The first case fails on the first line's row, the second
// after one line has already gone through.
TEST_F(TransferenciaTest, AFailureHalfWayKeepsProductsRowsAndAuditAsTheyWere) {
    struct Caso {
        const char* tabela;
        const char* evento;
        const char* condicao;
        const char* produto; // named in the message
    } casos[] = {
        {"DEPOSITOSALAO", "INSERT", "", kArroz},
        // The second line's product: the first line's move is undone too.
        {"PRODUTOS", "UPDATE", "OLD.COD_PRODUTO = '789100000001'", kFeijao},
    };
    const QStringList antes = estoques();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        // The condition is put on the old product code, so updating rice succeeds and only the
        // beans are refused; with an empty condition the very first insert fails.
        recusar(db(), c.tabela, c.evento, "disco cheio", QString::fromLatin1(c.condicao));
        const ResultadoTransferencia r =
            gravarTransferencia(app(), transferencia(SentidoTransferencia::DepositoParaSalao,
                                                     {{kArroz, "10"}, {kFeijao, "1"}}));
        // The block is lifted before the results are read, so that the next case meets only its
        // own refusal.
        permitir(db(), c.tabela);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains("disco cheio"));
        EXPECT_TRUE(r.mensagem.endsWith(QString(" - produto ") + c.produto));
        EXPECT_EQ(r.icone, Dialogs::Icon::Critical);
        // Checked inside the loop, since the next case starts from the same stock and a leftover
        // would blur which one caused it.
        nadaGravado(antes);
    }
}

TEST_F(TransferenciaTest, AProductDeletedDuringTheSaveRefusesItWhole) {
    // The store-room row of the first line is written as another copy deletes the second
    // product.
    const char* apagar = "DELETE FROM PRODUTOS WHERE COD_PRODUTO = '789100000001'";
    // PostgreSQL needs a function for the trigger to call, while SQLite takes the statement in the
    // trigger body. RETURN NULL is fine there because the result of a row trigger that runs AFTER
    // is ignored.
    if (db().onServer()) {
        db().exec(QStringLiteral("CREATE FUNCTION apagar() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN %1; RETURN NULL; END $$")
                      .arg(apagar));
        db().exec("CREATE TRIGGER apagar AFTER INSERT ON DEPOSITOSALAO FOR EACH ROW "
                  "EXECUTE FUNCTION apagar()");
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER apagar AFTER INSERT ON DEPOSITOSALAO "
                                 "BEGIN %1; END")
                      .arg(apagar));
    }
    // The list holds all four products. The trigger's delete runs inside the save's transaction,
    // so undoing the save must bring the beans back as well, and nadaGravado would show them
    // missing otherwise.
    const QStringList antes = estoques();
    const ResultadoTransferencia r =
        gravarTransferencia(app(), transferencia(SentidoTransferencia::DepositoParaSalao,
                                                 {{kArroz, "10"}, {kFeijao, "1"}}));
    EXPECT_FALSE(r);
    // The beans were still there when the lines were checked, so their absence can only show while
    // saving. It gets a message of its own, different from the one for an unknown code, but points
    // at the same cell.
    EXPECT_EQ(r.mensagem, "O produto 789100000001 (FEIJAO D'OURO 1KG) foi excluído do cadastro. "
                          "Nada foi gravado.");
    EXPECT_EQ(r.foco, Foco::Linha);
    EXPECT_EQ(r.linha, 2);
    EXPECT_EQ(r.coluna, 1);
    nadaGravado(antes);
}

// --- the transfer sheet -----------------------------------------------------------------------

const QString kRegua = QStringLiteral(
    "+------------+----------------------------------------+-----------+----------+");

// Each item differs from its neighbours in code, price and quantity, so a line lost, repeated or
// swapped at a page break shows up. The words before the number in the description are exactly 40
// characters, the width of the column, so the number itself must be cut off. The store name
// carries blanks that the sheet has to trim.
FolhaTransferencia folha(int linhas, SentidoTransferencia sentido) {
    FolhaTransferencia f{QStringLiteral(" MERCADO DO TESTE "),
                         sentido,
                         QStringLiteral("10/03/2026"),
                         QStringLiteral("09:30:00"),
                         QStringLiteral("JOAO"),
                         QStringLiteral("PEDRO"),
                         QStringLiteral("MARIA"),
                         {}};
    for (int i = 1; i <= linhas; ++i)
        f.itens.push_back({{QString::number(100000000000LL + i),
                            QStringLiteral("PRODUTO DE DESCRICAO BEM COMPRIDA NUMERO %1").arg(i),
                            Money::fromCents(123456789 + i)},
                           double(i) / 2});
    return f;
}

QStringList textosTransferencia(const PaginaFolha& p) {
    QStringList t;
    for (const LinhaFolha& l : p)
        t << l.texto;
    return t;
}

// Ten lines head the first page and five the others: the block with date, names and operator is
// printed once, the column titles on each page.
QStringList cabecalhoTransferencia(bool primeira) {
    QStringList c{"MERCADO DO TESTE", "Transferência de mercadoria do depósito para o salão."};
    if (primeira)
        c << "+" + QString(82, '-') + "+"
          << "DATA... ........:10/03/2026   09:30:00"
          << "Solicitado por..:JOAO"
          << "Transportado por:PEDRO"
          << "Operador........:MARIA";
    return c << kRegua
             << "|    Código  |Descrição                               |Preço Venda|Quantidade|"
             << kRegua;
}

// Repeats the formulas of folha(), so the two must change together. Price and quantity are
// right-aligned in 11 and 10 characters, and the 15 significant digits print halves as 0.5 and
// whole numbers without decimals.
QString linhaItemTransferencia(int i) {
    return QStringLiteral("|%1|PRODUTO DE DESCRICAO BEM COMPRIDA NUMERO|%2|%3|")
        .arg(QString::number(100000000000LL + i))
        .arg(Money::fromCents(123456789 + i).toString(), 11)
        .arg(QString::number(double(i) / 2, 'g', 15), 10);
}

// Six lines that close the last page, where the others end in a single rule. The total counts
// lines, not units, and the signature rule ends at column 78, level with the table's right edge.
QStringList fimFolha(int total) {
    return {kRegua,
            "|                                     Total de itens  |" +
                QString::number(total).rightJustified(11) + "|",
            kRegua,
            "",
            QString(50, ' ') + QString(28, '-'),
            QString(60, ' ') + "ASSINATURA"};
}

TEST(FolhaTransferenciaTest, SixtyLinesMakeAPageOf47AndOneOf13) {
    const std::vector<PaginaFolha> paginas =
        paginasFolha(folha(60, SentidoTransferencia::DepositoParaSalao));
    // The comparisons below index both pages, so a wrong count has to end the test here.
    ASSERT_EQ(paginas.size(), 2u);
    QStringList primeira = cabecalhoTransferencia(true);
    for (int i = 1; i <= 47; ++i)
        primeira << linhaItemTransferencia(i);
    primeira << kRegua;
    EXPECT_EQ(textosTransferencia(paginas[0]), primeira);
    QStringList segunda = cabecalhoTransferencia(false);
    for (int i = 48; i <= 60; ++i)
        segunda << linhaItemTransferencia(i);
    segunda << fimFolha(60);
    EXPECT_EQ(textosTransferencia(paginas[1]), segunda);

    for (const PaginaFolha& p : paginas) {
        EXPECT_EQ(p[0].estilo, EstiloFolha::Loja);
        EXPECT_EQ(p[1].estilo, EstiloFolha::Sentido);
        for (size_t i = 2; i < p.size(); ++i)
            EXPECT_EQ(p[i].estilo, EstiloFolha::Corpo);
    }
    EXPECT_EQ(paginas[0][2].texto.size(), 84);
    // Seven lines come before the table. Its three title lines, 47 items and closing rule must
    // share one width, or the bars would not line up in a fixed-pitch font.
    for (int i = 7; i < 7 + 3 + 47 + 1; ++i)
        EXPECT_EQ(paginas[0][size_t(i)].texto.size(), 78) << i;
    // Ties the helper to a line written out by hand, so the page comparisons don't rest on
    // computed text alone. For item 1 the price is 123456790 cents and the quantity 1 / 2.
    EXPECT_EQ(linhaItemTransferencia(1),
              "|100000000001|PRODUTO DE DESCRICAO BEM COMPRIDA NUMERO| 1234567.90|"
              "       0.5|");
}

// The counts sit on both sides of each limit. Exactly 47 items must not leave an empty page
// behind, 48 push one item over, and 101 = 47 + 54 still fit on two pages. A transfer without
// items gives one page with a total of 0.
TEST(FolhaTransferenciaTest, PageBreaksFallAfter47ThenEvery54Lines) {
    struct Caso {
        int linhas;
        std::vector<int> itensPorPagina;
    } casos[] = {{0, {0}}, {47, {47}}, {48, {47, 1}}, {101, {47, 54}}, {102, {47, 54, 1}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas);
        const std::vector<PaginaFolha> paginas =
            paginasFolha(folha(c.linhas, SentidoTransferencia::SalaoParaDeposito));
        ASSERT_EQ(paginas.size(), c.itensPorPagina.size());
        for (size_t p = 0; p < paginas.size(); ++p) {
            const bool ultima = p + 1 == paginas.size();
            // A first page that goes on has 10 + 47 + 1 = 58 lines. With 101 items the last page
            // has 5 + 54 + 6 = 65, so the total and signature don't count towards the break.
            const size_t cabecalho = p == 0 ? 10 : 5;
            EXPECT_EQ(paginas[p].size(),
                      cabecalho + size_t(c.itensPorPagina[p]) + (ultima ? 6 : 1));
            EXPECT_EQ(paginas[p][1].texto, "Transferência de mercadoria do salão para o depósito.");
        }
        // The total is the fifth line from the end; the first 55 characters hold its label,
        // leaving the count and the closing bar.
        EXPECT_EQ(paginas.back()[paginas.back().size() - 5].texto.mid(55).trimmed(),
                  QString::number(c.linhas) + "|");
    }
}

TEST(FolhaTransferenciaTest, EachPageIsAJobInTheSheetsFonts) {
    Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    ImpressoraGravada impressora(impressoras);
    // 50 items make pages of 47 and 3, hence the two documents expected below.
    const std::vector<PaginaFolha> paginas =
        paginasFolha(folha(50, SentidoTransferencia::DepositoParaSalao));
    // The title of an order's receipt leaves the shared printer underlined.
    impressora.sublinhado(true);
    QString erro;
    ASSERT_TRUE(imprimirFolha(impressora, paginas, &erro));
    ASSERT_EQ(impressora.documentos.size(), 2u);
    for (size_t p = 0; p < 2; ++p) {
        const DocumentoTexto& d = impressora.documentos[p];
        EXPECT_EQ(ImpressoraGravada::linhas(d), textosTransferencia(paginas[p]));
        // Runs 0 and 1 are the store name and the direction, and the body starts at 2, so with
        // fewer than three the indexing below would be out of range.
        ASSERT_GE(d.trechos.size(), 3u);
        const TrechoTexto& loja = d.trechos[0];
        EXPECT_EQ(loja.fonte.toLower(), "times new roman");
        EXPECT_EQ(loja.tamanho, 20);
        EXPECT_FALSE(loja.negrito || loja.italico);
        const TrechoTexto& sentido = d.trechos[1];
        EXPECT_EQ(sentido.tamanho, 12);
        EXPECT_TRUE(sentido.negrito && sentido.italico);
        for (const TrechoTexto& t : d.trechos)
            EXPECT_FALSE(t.sublinhado) << t.texto.toStdString();
        for (size_t i = 2; i < d.trechos.size(); ++i) {
            EXPECT_EQ(d.trechos[i].fonte, "COURIER NEW");
            EXPECT_EQ(d.trechos[i].tamanho, 11);
            EXPECT_FALSE(d.trechos[i].negrito || d.trechos[i].italico);
        }
    }
    // A printer that refuses stops the sheet with its reason.
    impressora.falharProximo = QStringLiteral("sem papel");
    // Both pages are offered again but the count stays at 2: the refused page leaves no document,
    // and the one after it is not sent.
    EXPECT_FALSE(imprimirFolha(impressora, paginas, &erro));
    EXPECT_EQ(erro, "sem papel");
    EXPECT_EQ(impressora.documentos.size(), 2u);
}

TEST(FolhaTransferenciaTest, TheSheetReadsBackFromAPdf) {
    // Declared before the printer so that the folder is removed only after the printer is gone.
    QTemporaryDir pasta;
    Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    ImpressoraQt impressora(impressoras, pasta.path(), QPageSize(QPageSize::A4));
    QString erro;
    ASSERT_TRUE(imprimirFolha(
        impressora, paginasFolha(folha(60, SentidoTransferencia::DepositoParaSalao)), &erro))
        << erro.toStdString();
    // Each job is a file of its own, named after the printer and numbered, so the page break can
    // be checked by looking at which file holds an item.
    const QString primeira = textoDoPdf(pasta.filePath("Laser-1.pdf"));
    const QString segunda = textoDoPdf(pasta.filePath("Laser-2.pdf"));
    // simplified() folds runs of blanks into one, so the expected texts have single blanks where
    // the sheet pads its columns. Item 47 is the last of the first page: 123456836 cents and 47 /
    // 2 = 23.5.
    for (const QString& esperado :
         {QStringLiteral("MERCADO DO TESTE"),
          QStringLiteral("Transferência de mercadoria do depósito para o salão."),
          QStringLiteral("DATA... ........:10/03/2026 09:30:00"),
          QStringLiteral("Solicitado por..:JOAO"), QStringLiteral("Operador........:MARIA"),
          QStringLiteral("| Código |Descrição |Preço Venda|Quantidade|"),
          QStringLiteral("|100000000047|PRODUTO DE DESCRICAO BEM COMPRIDA NUMERO| 1234568.36| "
                         "23.5|")})
        EXPECT_TRUE(primeira.simplified().contains(esperado)) << esperado.toStdString();
    // Item 48 and the signature belong to the second page alone, just as the block with the names
    // belongs to the first.
    EXPECT_FALSE(primeira.contains("100000000048"));
    EXPECT_FALSE(primeira.contains("ASSINATURA"));
    for (const QString& esperado :
         {QStringLiteral("MERCADO DO TESTE"), QStringLiteral("|100000000048|"),
          QStringLiteral("|100000000060|"), QStringLiteral("| Total de itens | 60|"),
          QStringLiteral("ASSINATURA")})
        EXPECT_TRUE(segunda.simplified().contains(esperado)) << esperado.toStdString();
    EXPECT_FALSE(segunda.contains("Solicitado por"));
}

} // namespace
