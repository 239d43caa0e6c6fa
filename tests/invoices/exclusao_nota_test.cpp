/*
 * Checks that deleting an entry invoice takes back what posting it did to stock, keys and
 * payables, and that a refused or failed deletion changes nothing that retrato reads. Tests post
 * invoices and titles through the fixture, call excluir, then read the databases directly instead
 * of relying on the returned state alone. Dialog messages pile up in the shared store, so they are
 * cleared after the setup and before the call under test. The last tests cover the reading side:
 * the invoice search, the payable lines of an invoice, and the upgrade of older payables tables.
 */
#include "finance/schema.h"
#include "invoices/exclusao_nota.h"
#include "invoices/lsnfentr_fixture.h"
#include "platform/files.h"
#include "startup/schema.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using Estado = ResultadoExclusaoNota::Estado;

// A second supplier with a title of the same number 123. A deletion that matched titles by number
// alone would take this one too.
const QString kOutroCnpj = QStringLiteral("99.999.999/0001-99");

// Every row of the statement, its values joined by "|".
class ExclusaoNotaTest : public LsnfentrFixture {
protected:
    // Invoice 123 of series 1 with the three products, invoice 124 with FEIJAO; ACUCAR is made
    // inactive afterwards; payable titles for 123 and 124 and one of another supplier for 123.
    void lancarNotas() {
        // Posting comes before the move to the inactive table, so ACUCAR gets its 12 units and its
        // last invoice while it is still active. Invoice 124 must follow 123: that makes 124 the
        // last invoice of FEIJAO, while ARROZ still points to 123.
        lancar(nota(QStringLiteral("123"), QStringLiteral("1"), {{kP1, 24}, {kP2, 6}, {kP3, 12}}));
        lancar(nota(QStringLiteral("124"), QStringLiteral("1"), {{kP2, 3}}, Money::fromReais(3)));
        // The copy has to run before the DELETE below, or there would be no row left to copy.
        // SELECT * also needs both tables to have the same columns in the same order.
        db().exec(QStringLiteral(
                      "INSERT INTO PRODUTOS_INATIVOS SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {kP3});
        db().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"), {kP3});
        titulo123 = titulo(QStringLiteral("123"));
        titulo(QStringLiteral("124"));
        titulo(QStringLiteral("123"), kOutroCnpj);
    }

    // Table and column names are put into the text with arg because SQL parameters can stand only
    // for values; the product code is bound.
    double valor(const char* coluna, const QString& codigo, const char* tabela = "PRODUTOS") {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE COD_PRODUTO = ?")
                        .arg(QString::fromLatin1(coluna), QString::fromLatin1(tabela)),
                    {codigo})
            .toDouble();
    }
    // Gives one "invoice|series" text per row, such as "124|1". A NULL is printed as "nulo" and a
    // blank stays a blank, so the two ways of clearing the fields can be told apart.
    QStringList ultimaNota(const QString& codigo, const char* tabela = "PRODUTOS") {
        return linhasDaConsulta(
            db(),
            QStringLiteral("SELECT ULTIMANOTA, ULTIMASERIE FROM %1 WHERE COD_PRODUTO = ?")
                .arg(QString::fromLatin1(tabela)),
            {codigo});
    }
    // Filters by number only, so titles of both suppliers show up, and a test can see whose title
    // went and whose stayed.
    QStringList titulos123() {
        return linhasDaConsulta(
            app().financeiro(),
            QStringLiteral("SELECT FORNECEDOR_ID FROM N_CONTA_PAGAR WHERE TITULO = '123' "
                           "ORDER BY INDICE"));
    }

    // What a deletion may touch in the four databases and the audit file.
    QStringList retrato() {
        // Each block of rows is preceded by its table name, so a row that left one table and
        // turned up in the next would still make two snapshots differ. Reads through journal and
        // dfe, so both must be open when it is called.
        QStringList r;
        const auto juntar = [&r](const char* nome, const QStringList& l) {
            r << QString::fromLatin1(nome) << l;
        };
        juntar("NFISCAL",
               linhasDaConsulta(db(), QStringLiteral("SELECT NNOTA, SERIE, CODPRODUTO, QUANTIDADE "
                                                     "FROM NFISCAL ORDER BY NNOTA, CODPRODUTO")));
        juntar("PRODUTOS",
               linhasDaConsulta(
                   db(), QStringLiteral("SELECT COD_PRODUTO, ESTOQUEATUAL, DEPOSITO, ULTIMANOTA, "
                                        "ULTIMASERIE FROM PRODUTOS ORDER BY COD_PRODUTO")));
        juntar("INATIVOS", linhasDaConsulta(
                               db(), QStringLiteral("SELECT COD_PRODUTO, ESTOQUEATUAL, ULTIMANOTA, "
                                                    "ULTIMASERIE FROM PRODUTOS_INATIVOS")));
        juntar("XML", linhasDaConsulta(db(), QStringLiteral("SELECT XML_ENTRADA FROM XML_ENTRADA "
                                                            "ORDER BY XML_ENTRADA")));
        juntar("MOVIMENTACAO",
               linhasDaConsulta(journal, QStringLiteral("SELECT COD_PRODUTO, MOTIVO FROM "
                                                        "MOVIMENTACAO ORDER BY 1, 2")));
        // Only the identifiers are read here: the snapshot tells which titles and instalments
        // exist, not what has been paid on them.
        for (const char* t : {"N_CONTA_PAGAR", "CONTA_PAGAR", "P_CONTA_PAGAR"})
            juntar(t, linhasDaConsulta(app().financeiro(),
                                       QStringLiteral("SELECT INDICE FROM %1 ORDER BY 1")
                                           .arg(QString::fromLatin1(t))));
        juntar("LIXEIRA",
               linhasDaConsulta(dfe, QStringLiteral("SELECT chave FROM LIXEIRA ORDER BY 1")));
        juntar("AUDITORIA", auditoria());
        return r;
    }

    // The supplier is fixed to kCnpj. Leaving out the series asks for the deletion of every series
    // of the number.
    ResultadoExclusaoNota excluir(const QString& numero, const QString& serie = {}) {
        return excluirNotaEntrada(app(), {kCnpj, numero, serie});
    }

    // INDICE of the title of kCnpj for invoice 123. It stays 0 until lancarNotas has run.
    qint64 titulo123 = 0;
};

// One value of configuration item 28 and whether the deletion should then lower DEPOSITO as well
// as ESTOQUEATUAL.
struct CasoItem28 {
    const char* item;
    bool deposito; // DEPOSITO moves with the stock
};

class ExclusaoItem28Test : public ExclusaoNotaTest,
                           public ::testing::WithParamInterface<CasoItem28> {};

TEST_P(ExclusaoItem28Test, EveryLinesStockComesBackWithWhatPostingLeft) {
    // The list counts from zero, so item 28 is at index 27. It is set before lancarNotas so that
    // posting and deletion run under the same setting.
    app().state.itens_configuracao[27] = QString::fromLatin1(GetParam().item);
    lancarNotas();
    // Read after posting, so the differences checked below come from the deletion alone.
    const double deposito1 = valor("DEPOSITO", kP1);
    const double deposito2 = valor("DEPOSITO", kP2);
    // FEIJAO starts with 5 units: 5 + 6 from invoice 123 + 3 from invoice 124 = 14. If this does
    // not hold, the figures below mean nothing, hence ASSERT.
    ASSERT_EQ(valor("ESTOQUEATUAL", kP2), 14);
    store.dialogs().clear();

    // No series is given. The result counts deleted invoice lines, so the line of the inactive
    // product is among the 3 although its stock is not changed.
    const ResultadoExclusaoNota r = excluir(QStringLiteral("123"));
    ASSERT_EQ(r.estado, Estado::Excluida);
    EXPECT_EQ(r.linhas, 3);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '123'")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = '124'")), 1);

    // Each line's quantity goes back, also for FEIJAO whose last invoice is another one.
    EXPECT_EQ(valor("ESTOQUEATUAL", kP1), 10);
    // 14 - 6 = 8, which is the opening 5 plus the 3 units of invoice 124 that must remain.
    EXPECT_EQ(valor("ESTOQUEATUAL", kP2), 8);
    // Turns the flag into a factor: with 0 DEPOSITO must be unchanged, with 1 it must drop by the
    // same quantity as the stock, 24 for ARROZ and 6 for FEIJAO.
    const double lado = GetParam().deposito ? 1 : 0;
    EXPECT_EQ(valor("DEPOSITO", kP1), deposito1 - 24 * lado);
    EXPECT_EQ(valor("DEPOSITO", kP2), deposito2 - 6 * lado);
    // The last invoice is cleared only where it is this one; the inactive product keeps its
    // stock.
    EXPECT_EQ(ultimaNota(kP1), QStringList{QStringLiteral(" | ")});
    EXPECT_EQ(ultimaNota(kP2), QStringList{QStringLiteral("124|1")});
    // An inactive product has its last invoice set to NULL, whereas the active one above gets a
    // single space in each field.
    EXPECT_EQ(ultimaNota(kP3, "PRODUTOS_INATIVOS"), QStringList{QStringLiteral("nulo|nulo")});
    EXPECT_EQ(valor("ESTOQUEATUAL", kP3, "PRODUTOS_INATIVOS"), 12);

    // Three lines were deleted but only two movements are expected, since the stock of the
    // inactive product did not move. Each row reads before, quantity, after: 34 - 24 = 10 for
    // ARROZ and 14 - 6 = 8 for FEIJAO. The quantity is written without a sign.
    EXPECT_EQ(
        linhasDaConsulta(
            journal,
            QStringLiteral("SELECT COD_PRODUTO, QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, "
                           "OPERADOR FROM MOVIMENTACAO WHERE MOTIVO = ? AND ORIGEM = ? "
                           "ORDER BY COD_PRODUTO"),
            {QStringLiteral("Exclusão Nota 123"), QStringLiteral("Exclusão de nota de entrada")}),
        (QStringList{kP1 + QStringLiteral("|34|24|10|") + app().state.codigo_operador,
                     kP2 + QStringLiteral("|14|6|8|") + app().state.codigo_operador}));

    // The key of 123 can be posted again; the bin keeps its row.
    EXPECT_EQ(linhasDaConsulta(db(), QStringLiteral("SELECT XML_ENTRADA FROM XML_ENTRADA")),
              QStringList{chave(QStringLiteral("124"), QStringLiteral("1"))});
    EXPECT_EQ(linhasDaConsulta(dfe, QStringLiteral("SELECT COUNT(*) FROM LIXEIRA")),
              QStringList{QStringLiteral("2")});

    // The supplier's payable of 123 with its instalments; the other supplier's stays.
    EXPECT_EQ(titulos123(), QStringList{kOutroCnpj});
    // Instalments are tied to their title by INDICE, so a title deleted without them would leave
    // rows that this count finds.
    EXPECT_EQ(app()
                  .financeiro()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM CONTA_PAGAR WHERE INDICE = ?"),
                          {titulo123})
                  .toInt(),
              0);
    // ARROZ and FEIJAO. The deletion must not bring the inactive product back into PRODUTOS.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 2);

    EXPECT_EQ(auditoria().last(),
              QStringLiteral("Excluiu a nota fiscal nº 123 no valor de 168.50"));
    // The caller gets the same text that was written to the audit file.
    EXPECT_EQ(r.auditoria, auditoria().last());
}

INSTANTIATE_TEST_SUITE_P(Item28, ExclusaoItem28Test,
                         ::testing::Values(CasoItem28{"N", false}, CasoItem28{"S", true},
                                           CasoItem28{"n", true}, CasoItem28{"", true}),
                         [](const ::testing::TestParamInfo<CasoItem28>& info) {
                             // The index keeps the test names apart even where case is ignored:
                             // "N" gives N0 and "n" gives n2. The two behave differently, as only
                             // the capital letter leaves DEPOSITO alone.
                             return std::string(*info.param.item ? info.param.item : "vazio") +
                                    std::to_string(info.index);
                         });

TEST_F(ExclusaoNotaTest, ASeriesGoesAloneAndWithoutSeriesEveryOneGoes) {
    // Two invoices share supplier and number and differ only in series, with one product each, so
    // the stock shows which of them was deleted.
    lancar(nota(QStringLiteral("123"), QStringLiteral("1"), {{kP1, 24}}));
    lancar(nota(QStringLiteral("123"), QStringLiteral("2"), {{kP2, 6}}));
    ASSERT_EQ(excluir(QStringLiteral("123"), QStringLiteral("2")).estado, Estado::Excluida);
    EXPECT_EQ(linhasDaConsulta(db(), QStringLiteral("SELECT SERIE FROM NFISCAL")),
              QStringList{"1"});
    EXPECT_EQ(valor("ESTOQUEATUAL", kP1), 34);
    // 5 + 6 - 6 = 5 for FEIJAO, while ARROZ above keeps 10 + 24 = 34 because series 1 was not
    // asked for.
    EXPECT_EQ(valor("ESTOQUEATUAL", kP2), 5);
    EXPECT_EQ(ultimaNota(kP1), QStringList{QStringLiteral("123|1")});
    EXPECT_EQ(ultimaNota(kP2), QStringList{QStringLiteral(" | ")});
    // Only the key of series 2, though the bin lists series 1 first for the number.
    EXPECT_EQ(linhasDaConsulta(db(), QStringLiteral("SELECT XML_ENTRADA FROM XML_ENTRADA")),
              QStringList{chave(QStringLiteral("123"), QStringLiteral("1"))});

    // Posting series 2 again is possible because its key was removed together with the invoice.
    // FEIJAO is back at 11.
    lancar(nota(QStringLiteral("123"), QStringLiteral("2"), {{kP2, 6}}));
    // The blanks around the number must not prevent the match. Both series go in one call, one
    // line from each, so the result counts 2.
    const ResultadoExclusaoNota r = excluir(QStringLiteral(" 123 "));
    ASSERT_EQ(r.estado, Estado::Excluida);
    EXPECT_EQ(r.linhas, 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA")), 0);
    EXPECT_EQ(valor("ESTOQUEATUAL", kP1), 10);
    EXPECT_EQ(valor("ESTOQUEATUAL", kP2), 5);

    // Rows whose series no key carries: the first bin row's key goes.
    lancar(nota(QStringLiteral("125"), QStringLiteral("1"), {{kP1, 1}}));
    // A blank series in the rows matches no posted key, so the search for the key by series finds
    // nothing.
    db().exec(QStringLiteral("UPDATE NFISCAL SET SERIE = ' ' WHERE NNOTA = '125'"));
    ASSERT_EQ(excluir(QStringLiteral("125")).estado, Estado::Excluida);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA")), 0);

    // Gone meanwhile: said, nothing written.
    store.dialogs().clear();
    // Taken after all the deletions above, so it also holds their audit lines, and one more line
    // would show up as a difference.
    const QStringList antes = retrato();
    EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::NaoEncontrada);
    EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(kNotaNaoEncontrada)});
    EXPECT_EQ(retrato(), antes);
}

TEST_F(ExclusaoNotaTest, AFinanceTitleThatCannotGoKeepsEverything) {
    using titulos::Familia;
    lancarNotas();
    const QDate hoje = app().clock().today();
    // preparar creates the obstacle and desfazer removes it, so each case is tried alone and the
    // deletion after the loop starts with none left.
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        std::function<void()> desfazer;
    };
    // Filled by preparar of the second case and read by its desfazer. Both lambdas hold it by
    // reference, so it has to be declared outside the table and outlive it.
    qint64 segundo = 0;
    const Caso casos[] = {
        {"a title with a payment",
         [&] {
             titulos::baixar(app().financeiro(), Familia::Pagar, titulo123, 1, Money::fromReais(10),
                             hoje, hoje);
         },
         [&] {
             titulos::estornar(app().financeiro(), Familia::Pagar, titulo123, std::nullopt, hoje);
         }},
        {"two titles of the number", [&] { segundo = titulo(QStringLiteral("123")); },
         [&] { titulos::excluir(app().financeiro(), Familia::Pagar, segundo); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        store.dialogs().clear();
        // The snapshot follows preparar, as the second title is itself a change that retrato sees.
        const QStringList antes = retrato();
        EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::TituloRecusado);
        // ASSERT, because the next line takes the first message and would read past the end of an
        // empty list.
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages.at(0);
        EXPECT_TRUE(m.text.contains(QStringLiteral("123")));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(retrato(), antes);
        c.desfazer();
    }
    // With the payment reversed and the second title gone, the same call succeeds, so it was these
    // obstacles that caused the refusals.
    EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::Excluida);
    EXPECT_EQ(titulos123(), QStringList{kOutroCnpj});
}

TEST_F(ExclusaoNotaTest, AFailureHalfWayLeavesTheThreeDatabasesAsTheyWere) {
    lancarNotas();
    // Makes the database refuse the removal of the key with a known text. The changes to the other
    // tables and databases must then not remain, and the text must reach the operator.
    recusar(db(), QStringLiteral("XML_ENTRADA"), QStringLiteral("DELETE"),
            QStringLiteral("disco cheio"));
    store.dialogs().clear();
    const QStringList antes = retrato();
    EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::Falhou);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.at(0).text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(store.dialogs().messages.at(0).text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(retrato(), antes);

    // The same deletion goes through once the refusal is lifted, so the failed attempt left
    // nothing behind that blocks a second one.
    permitir(db(), QStringLiteral("XML_ENTRADA"));
    EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::Excluida);
}

// The commit itself fails: the audit file keeps no record of a deletion that is not there.
TEST_F(ExclusaoNotaTest, ACommitThatFailsLeavesNoAuditRecord) {
    lancarNotas();
    // Here the DELETE itself is accepted and the error appears only at the commit, which is later
    // than in the test above.
    recusarNoCommit(QStringLiteral("NFISCAL"), QStringLiteral("DELETE"));
    store.dialogs().clear();
    const QStringList antes = retrato();
    const qsizetype auditoriaAntes = auditoria().size();
    EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::Falhou);
    fimRecusaNoCommit();
    EXPECT_EQ(retrato(), antes);
    // The snapshot already includes the audit lines; the separate count makes a leftover record
    // easy to recognise when the test fails.
    EXPECT_EQ(auditoria().size(), auditoriaAntes);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.at(0).text.startsWith(QStringLiteral("Ocorreu o erro: ")));
}

TEST_F(ExclusaoNotaTest, AnOperatorWhoMayNotChangeStockDeletesNothing) {
    // The invoices are posted before the operator is changed, so the missing permission affects
    // the deletion only.
    lancarNotas();
    struct Caso {
        int nivel;
        const char* perfil;
    };
    for (const Caso& c : {Caso{0, ""}, Caso{2, "13"}}) {
        SCOPED_TRACE(c.perfil);
        app().state.nivel_operador = c.nivel;
        app().state.perfil_operador = QString::fromLatin1(c.perfil);
        store.dialogs().clear();
        const QStringList antes = retrato();
        EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::SemPermissao);
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QString::fromUtf8(kSemPermissaoExcluirNota)});
        EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(retrato(), antes);
    }
}

TEST_F(ExclusaoNotaTest, AMissingDfeDatabaseIsMadeAndTheInvoiceStillGoes) {
    lancar(nota(QStringLiteral("123"), QStringLiteral("1"), {{kP1, 24}}));
    // The connection is closed before its database is removed. From here on retrato cannot be
    // used, since it reads the bin through dfe.
    dfe.close();
    apagarBanco(app().paths().data(QString::fromLatin1(kArquivoDfe)));
    ASSERT_FALSE(bancoExiste(app().paths().data(QString::fromLatin1(kArquivoDfe))));
    EXPECT_EQ(excluir(QStringLiteral("123")).estado, Estado::Excluida);
    EXPECT_TRUE(bancoExiste(app().paths().data(QString::fromLatin1(kArquivoDfe))));
    EXPECT_EQ(valor("ESTOQUEATUAL", kP1), 10);
    // Without its bin row the key cannot be found.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM XML_ENTRADA")), 1);
}

TEST_F(ExclusaoNotaTest, TheSearchReadsTheRowsOfTheKeysAsTexts) {
    lancar(nota(QStringLiteral("123"), QStringLiteral("1"), {{kP1, 24}, {kP2, 6}}));
    lancar(nota(QStringLiteral("123"), QStringLiteral("2"), {{kP3, 1.5}}));
    // Without a series the rows of both invoices come together: two lines from series 1 and one
    // from series 2.
    const std::optional<NotaVista> toda =
        procurarNotaEntrada(db(), {kCnpj, QStringLiteral("123"), {}});
    ASSERT_TRUE(toda);
    EXPECT_EQ(toda->emissao, QStringLiteral("01/03/2026"));
    EXPECT_EQ(toda->valor_liquido, QStringLiteral("150.00"));
    EXPECT_EQ(toda->valor_icms, QStringLiteral("18.00"));
    EXPECT_EQ(toda->valor_ipi, QStringLiteral("0.00"));
    // The same total that the audit line above gives for a single invoice: the header is not added
    // up over the two series.
    EXPECT_EQ(toda->valor_total, QStringLiteral("168.50"));
    EXPECT_EQ(toda->operador, app().state.nome_operador);
    EXPECT_EQ(toda->observacao, QStringLiteral("ENTREGA PARCIAL"));
    ASSERT_EQ(toda->itens.size(), 3u);
    EXPECT_EQ(toda->itens.at(0),
              (QStringList{
                  kP1, QStringLiteral("ARROZ 5KG"), QStringLiteral("UN"), QStringLiteral("24.000"),
                  QStringLiteral("24.000"), QStringLiteral("24.00"), QStringLiteral("1.00"),
                  QStringLiteral("100.00"), QStringLiteral("2.00"), QStringLiteral("24.00"),
                  QStringLiteral("2.00"), QStringLiteral("100.00"), QStringLiteral("2.00")}));
    // Quantities have three decimals and money two, so 1.5 becomes "1.500".
    EXPECT_EQ(toda->itens.at(2).at(4), QStringLiteral("1.500"));

    const std::optional<NotaVista> serie2 =
        procurarNotaEntrada(db(), {kCnpj, QStringLiteral("123"), QStringLiteral("2")});
    ASSERT_TRUE(serie2);
    ASSERT_EQ(serie2->itens.size(), 1u);
    EXPECT_EQ(serie2->itens.at(0).at(0), kP3);

    // The CNPJ by its digits, typed bare or with the mask; no other number; quotes are values
    // like any other.
    const std::optional<NotaVista> porDigitos =
        procurarNotaEntrada(db(), {somenteDigitos(kCnpj), QStringLiteral("123"), {}});
    ASSERT_TRUE(porDigitos);
    EXPECT_EQ(porDigitos->itens.size(), 3u);
    // None of these may find anything: a CNPJ with one digit too many, the beginning of a number,
    // a series that was not posted, a number containing SQL, and no CNPJ. The first two would
    // match if the search compared only beginnings.
    for (const ChaveNotaEntrada& k :
         {ChaveNotaEntrada{somenteDigitos(kCnpj) + QStringLiteral("1"), QStringLiteral("123"), {}},
          ChaveNotaEntrada{kCnpj, QStringLiteral("12"), {}},
          ChaveNotaEntrada{kCnpj, QStringLiteral("123"), QStringLiteral("3")},
          ChaveNotaEntrada{kCnpj, QStringLiteral("123' OR '1'='1"), {}},
          ChaveNotaEntrada{{}, QStringLiteral("123"), {}}})
        EXPECT_FALSE(procurarNotaEntrada(db(), k))
            << k.cnpj.toStdString() << k.numero.toStdString();
}

TEST_F(ExclusaoNotaTest, ThePayablesLinesComeFromOpenPayablesElseFromTheCashFlow) {
    // Amounts are given in cents, so 16850 is 168.50. A payable counts as open or paid by
    // comparing pagoCentavos with its value.
    const auto pagar = [this](const char* vencimento, const char* descricao, qint64 centavos,
                              qint64 pagoCentavos) {
        db().exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, VALOR, VALORPAGO) "
                                 "VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(vencimento), QString::fromLatin1(descricao),
                   Money::fromCents(centavos).toDb(), Money::fromCents(pagoCentavos).toDb()});
    };
    const auto fluxo = [this](const char* data, const char* descricao, qint64 centavos) {
        db().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                 "SAIDAENTRADA) VALUES (?, ?, ?, '10.1', 0)"),
                  {QString::fromLatin1(data), QString::fromLatin1(descricao),
                   Money::fromCents(centavos).toDb()});
    };
    // The May row is inserted before the April one, yet April is expected first, so the lines must
    // be ordered by due date and not by insertion.
    pagar("2026-05-01", "Forn. FORNECEDOR TESTE Ref. NF 123", 16850, 0);
    pagar("2026-04-01", "Forn. FORNECEDOR TESTE Ref. NF 123", 16850, 0);
    pagar("2026-03-01", "Forn. FORNECEDOR TESTE Ref. NF 123", 16850, 16850); // paid
    pagar("2026-03-02", "Forn. FORNECEDOR TESTE Ref. NF 123", 10000, 0);     // another value
    pagar("2026-03-03", "Forn. OUTRO Ref. NF 123", 16850, 0);
    // The first 20 characters of "FORNECEDOR TESTE DE NOME LONGO" end with the space after DE, and
    // the description has just one space before "Ref.", so that blank must not be counted twice.
    pagar("2026-03-04", "Forn. FORNECEDOR TESTE DE Ref. NF 77", 5000, 0);
    // Read as a LIKE pattern, the name "A_C" would match this row, because "_" stands for any one
    // character. It must find nothing, and only "A%C" itself may.
    pagar("2026-03-05", "Forn. A%C Ref. NF 88", 5000, 0);
    // Invoice 124 has no row in CPAGAR, so its lines come from here. The second row differs in
    // value, 60.00 instead of 50.00, and has to be left out.
    fluxo("2026-03-05", "Pg. :Forn. FORNECEDOR TESTE Ref. NF 124 Doc.10.1 DIVERSOS", 5000);
    fluxo("2026-03-06", "Pg. :Forn. FORNECEDOR TESTE Ref. NF 124 Doc.10.1 DIVERSOS", 6000);

    struct Caso {
        const char* nome;
        const char* numero;
        qint64 total;
        QStringList esperado;
    };
    // Open payables appear as a due date only, cash flow rows as their date and description, both
    // with a blank at the end. Invoice 125 is in neither table and gives an empty list.
    const Caso casos[] = {
        {"FORNECEDOR TESTE",
         "123",
         16850,
         {QStringLiteral("VENCIMENTO EM 01/04/2026 "),
          QStringLiteral("VENCIMENTO EM 01/05/2026 ")}},
        {"fornecedor teste",
         "123",
         16850,
         {QStringLiteral("VENCIMENTO EM 01/04/2026 "),
          QStringLiteral("VENCIMENTO EM 01/05/2026 ")}},
        {"FORNECEDOR TESTE",
         "124",
         5000,
         {QStringLiteral("05/03/2026 Pg. :Forn. FORNECEDOR TESTE Ref. NF 124 Doc.10.1 DIVERSOS ")}},
        {"FORNECEDOR TESTE", "125", 16850, {}},
        // Payables carry the first 20 characters of the trade name.
        {"FORNECEDOR TESTE DE NOME LONGO",
         "77",
         5000,
         {QStringLiteral("VENCIMENTO EM 04/03/2026 ")}},
        // The name is a text, not a pattern.
        {"A_C", "88", 5000, {}},
        {"A%C", "88", 5000, {QStringLiteral("VENCIMENTO EM 05/03/2026 ")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(contasDaNota(db(), QString::fromLatin1(c.nome), QString::fromLatin1(c.numero),
                               Money::fromCents(c.total)),
                  c.esperado);
    }
}

TEST(EsquemaDoVisualizador, AStoreMadeBeforeGainsThePayablesColumnsTheViewerReads) {
    // Uses its own store and database instead of the fixture, because the tables must first exist
    // in their older form.
    TestStore store;
    Database db;
    ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb")), Database::Open::Create));
    // Eight columns, without the VALORPAGO that the payables of the previous test are stored with.
    db.exec(QStringLiteral("CREATE TABLE CPAGAR (CHAVEPRIMARIA INTEGER PRIMARY KEY, "
                           "DATAVENCIMENTO TEXT, DATAPAGAMENTO TEXT, VALOR INTEGER, "
                           "DOCUMENTO TEXT, DESCRICAO TEXT, CODIGO_CONTA TEXT, "
                           "BAIXA INTEGER DEFAULT 0)"));
    db.exec(QStringLiteral("CREATE TABLE FLUXO (DESCRICAO TEXT, CODIGO_CONTA TEXT)"));
    // The 5 is the number as stored, not cents, which is why the query further down compares it
    // with Money::fromUnits(5).
    db.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, VALOR) "
                           "VALUES ('2026-04-01', 'Forn. X Ref. NF 1', 5)"));
    // Has to add the columns to existing tables and keep their rows, since the payable inserted
    // above is read again afterwards.
    criarEsquemaFinancasAntigas(db);
    for (const char* coluna : {"DATA", "VALOR", "SAIDAENTRADA"})
        EXPECT_TRUE(db.columnExists(QStringLiteral("FLUXO"), QString::fromLatin1(coluna)))
            << coluna;
    // The payable stored before counts as open.
    EXPECT_EQ(contasDaNota(db, QStringLiteral("X"), QStringLiteral("1"), Money::fromUnits(5)),
              QStringList{QStringLiteral("VENCIMENTO EM 01/04/2026 ")});
    // Run again, it adds nothing.
    criarEsquemaFinancasAntigas(db);
    // The eight original columns plus one added by the first run; the second run must find it
    // there and leave the table alone.
    EXPECT_EQ(db.columns(QStringLiteral("CPAGAR")).size(), 9);
}

} // namespace
} // namespace kv::test
