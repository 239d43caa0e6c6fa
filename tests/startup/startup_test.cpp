/*
 * Runs start-up from end to end: Main gets an App, a command line and a machine name, and the
 * tests look at the window it returns, the run state it filled, the messages it showed and what it
 * left in the databases. The fixture first writes a configuration database and a main database of
 * the older shape. Each start through iniciar uses a new App, so messages and run state begin
 * afresh while the stored data carries over. Other tests call single steps directly, such as the
 * schema upgrade or the rewriting of addresses.
 */
#include "product/regras_produto.h"
#include "product/schema.h"
#include "registers/schema.h"
#include "startup/idioma.h"
#include "startup/schema.h"
#include "startup/startup.h"
#include "support/banco_teste.h"
#include "support/duas_copias.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::Bancos;
using kv::test::TestStore;

namespace {

const QString kSemAcesso = QStringLiteral("ATENÇÃO, VOCÊ NÃO TEM ACESSO A ESTE MÓDULO!!!");

// The tables start-up checks, in the shape an older database had them: no upgrade columns.
void criarBancoAntigo(Database& db) {
    db.exec("CREATE TABLE PRODUTOS (COD_PRODUTO TEXT, DESCRICAO TEXT, PROMOCAOATIVA INTEGER)");
    db.exec("CREATE TABLE PRODUTOS_INATIVOS (COD_PRODUTO TEXT, DESCRICAO TEXT)");
    db.exec("CREATE TABLE NFISCAL (NNOTA TEXT)");
    db.exec("CREATE TABLE CODIGODOFORNECEDOR (CODIGO INTEGER, CODIGOESPECIAL TEXT, "
            "COD_PRODUTO TEXT)");
    db.exec("CREATE TABLE FORNECEDORES (CODIGO INTEGER, RAZAOSOC TEXT, FANTASIA TEXT, CGC TEXT)");
    db.exec("CREATE TABLE RECEITASDESPESAS (DESCRICAO TEXT)");
    db.exec("CREATE TABLE FUNCIONARIOS (NOMEDOFUNCIONARIO TEXT)");
    criarEsquemaInicial(db);
}

// The fiscal columns of the posted items and of the suppliers' item codes, and the supplier
// register's fields, which need no new start.
QStringList colunasFiscais() {
    // The order counts: the upgrade test compares this list with the added columns as reported,
    // which come table by table in this sequence.
    QStringList c;
    for (const char* coluna : {"nomedooperador", "PIS", "COFINS", "IPI", "CFOP", "GENERO", "NCM",
                               "BASE_CALCULO_ICMS", "VALOR_ICMS"})
        c << QStringLiteral("NFISCAL.") + coluna;
    for (const char* coluna : {"PIS", "COFINS", "IPI", "CFOP", "GENERO", "NCM", "BASE_CALCULO_ICMS",
                               "VALOR_ICMS", "DESCRICAO"})
        c << QStringLiteral("CODIGODOFORNECEDOR.") + coluna;
    for (const char* coluna :
         {"IE", "ENDERECO", "BAIRRO", "CIDADE", "CEP", "UF", "FAX", "STATUS", "OBS"})
        c << QStringLiteral("FORNECEDORES.") + coluna;
    for (const char* tabela : {"PRODUTOS.", "PRODUTOS_INATIVOS."})
        for (const char* coluna : {"BASE_CALCULO_ICMS", "VALOR_ICMS"})
            c << QString::fromLatin1(tabela) + coluna;
    return c;
}

class StartupTest : public ::testing::Test {
protected:
    // The kind of database is settled when the store is built, before SetUp runs, so a derived
    // fixture has to pass it through here.
    explicit StartupTest(Bancos bancos = Bancos::DaExecucao) : store(bancos) {}

    void SetUp() override {
        Database cfg;
        ASSERT_TRUE(cfg.openShared(store.data("CFGTVL20.MDB"), Database::Open::Create));
        criarEsquemaConfiguracao(cfg);
        // The names are stored as Gerente and Maria, while the tests expect GERENTE and MARIA:
        // start-up puts them in capitals. Maria's row leaves ESTOQUE null, which must read as no
        // access, 0.
        cfg.exec("INSERT INTO ACESSO (ID, OPERADOR, ESTOQUE, FINANCEIRO, PROGRAMA1, ALTERAR1, "
                 "ALTERAR11) VALUES (1, '1<Gerente>11111111', 2, 2, 'S', '11', 'X')");
        cfg.exec(
            "INSERT INTO ACESSO (ID, OPERADOR, ALTERAR1) VALUES (12, '12<Maria>10130001', '13')");
        // Inserted in order, so that row i is item i; setItem relies on this when it updates by
        // ID.
        for (int i = 1; i <= 80; ++i)
            cfg.exec("INSERT INTO CONFIGURACAO (VALOR) VALUES (?)", {itemPadrao(i)});
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
        criarBancoAntigo(db);
    }

    // Called from SetUp and not from the constructor, so an override in a derived fixture takes
    // effect. Items not listed are stored as null.
    virtual QString itemPadrao(int i) {
        switch (i) {
        case 1:
            return "MERCADO DO TESTE";
        case 67:
            return "https://hml.exemplo/nfe";
        case 68:
            // Mixed case, and both endings in one text, to show which part a rewrite touches.
            return "HmL-PRD";
        case 70:
            return "0";
        default:
            return QString();
        }
    }

    void setItem(int n, const QString& v) {
        Database cfg;
        // Opened without Create, so SetUp must have made the database. A failure here leaves only
        // this helper; the test goes on with the failure recorded.
        ASSERT_TRUE(cfg.openShared(store.data("CFGTVL20.MDB")));
        cfg.exec("UPDATE CONFIGURACAO SET VALOR = ? WHERE ID = ?", {v, n});
    }

    JanelaInicial iniciar(const QString& linha, const QString& maquina = "CAIXA-01") {
        // store.app() then refers to this new App, so a test takes its reference to the run state
        // again after each start.
        return Main(store.newApp(), linha, maquina);
    }

    TestStore store;
};

TEST_F(StartupTest, CommandLineChoosesOperatorAndWindow) {
    struct Case {
        QString linha;
        JanelaInicial janela;
        int id;
        QString codigo;
    };
    // The last character chooses the window and what stands before it is the ID, with blanks
    // around it dropped. So "12" is operator 1 with the letter 2, which opens Estoque like any
    // letter here but F, and "F" has no ID at all. "77x" is well formed but names nobody: the ID
    // 77 stays in the run state and the program ends.
    const Case cases[] = {
        {"12F", JanelaInicial::Financeiro, 12, "12<MARIA>10130001"},
        {"12x", JanelaInicial::Estoque, 12, "12<MARIA>10130001"},
        {"12", JanelaInicial::Estoque, 1, "1<GERENTE>11111111"},
        {"1 2", JanelaInicial::Estoque, 1, "1<GERENTE>11111111"},
        {"F", JanelaInicial::Encerrar, 0, ""},
        {"", JanelaInicial::Encerrar, 0, ""},
        {"77x", JanelaInicial::Encerrar, 77, ""},
        // The identifier and the window letter as two arguments.
        {"12 F", JanelaInicial::Financeiro, 12, "12<MARIA>10130001"},
        // Only the ID written as stored names an operator: nothing read up to a stray character.
        {"1' OR '1'='1x", JanelaInicial::Encerrar, 0, ""},
        {"1.9x", JanelaInicial::Encerrar, 0, ""},
        {"1e3x", JanelaInicial::Encerrar, 0, ""},
        {"+1x", JanelaInicial::Encerrar, 0, ""},
        {"01x", JanelaInicial::Encerrar, 0, ""},
        {"1 2x", JanelaInicial::Encerrar, 0, ""},
        {"1,0x", JanelaInicial::Encerrar, 0, ""},
        {"99999999999x", JanelaInicial::Encerrar, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linha.toStdString());
        EXPECT_EQ(iniciar(c.linha), c.janela);
        const RunState& s = store.app().state;
        EXPECT_EQ(s.id_operador, c.id);
        if (c.janela == JanelaInicial::Encerrar) {
            // Exactly one message per refused case, which also shows that those of the previous
            // start are gone.
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_EQ(store.dialogs().messages[0].text, kSemAcesso);
            EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
            EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Information);
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
            EXPECT_EQ(s.codigo_operador, c.codigo);
            EXPECT_EQ(s.nome_operador, c.codigo);
        }
    }
}

TEST_F(StartupTest, RightsDigitsAndAccessRow) {
    ASSERT_EQ(iniciar("12x"), JanelaInicial::Estoque);
    const RunState& s = store.app().state;
    EXPECT_EQ(s.perfil_operador, "13");
    // The eight digits after the name, 10130001, are split into two halves. direito counts from 1
    // across both, so direito(4) is the 3 that ends the first half and direito(8) the 1 that ends
    // the second.
    EXPECT_EQ(s.direitos_operador_1, "1013");
    EXPECT_EQ(s.direitos_operador_2, "0001");
    EXPECT_EQ(s.direito(4), QChar('3'));
    EXPECT_EQ(s.direito(8), QChar('1'));
    EXPECT_EQ(s.programaAlterar(1), "13");
    EXPECT_EQ(s.acesso_estoque, 0);

    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    const RunState& g = store.app().state;
    EXPECT_EQ(g.perfil_operador, "11");
    EXPECT_EQ(g.acesso_estoque, 2);
    EXPECT_EQ(g.acesso_financeiro, 2);
    // This list is indexed from 0, so PROGRAMA1 is element 0, whereas programaAlterar takes the
    // number in the column's name: 11 reads ALTERAR11.
    EXPECT_EQ(g.programa_permitido[0], "S");
    EXPECT_EQ(g.programaAlterar(11), "X");
}

TEST_F(StartupTest, ConfigurationArrayInStoredOrder) {
    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    const RunState& s = store.app().state;
    // Most of the eighty values are null and still keep their places; skipping them would move
    // every later item to a wrong number.
    EXPECT_EQ(s.itens_configuracao.size(), 80);
    EXPECT_EQ(s.item(1), "MERCADO DO TESTE");
    // Items count from 1, and a number outside the list, 0 or 81, reads as empty instead of
    // failing; itemSim likewise answers false.
    EXPECT_EQ(s.item(81), "");
    EXPECT_EQ(s.item(0), "");
    EXPECT_FALSE(s.itemSim(115));
}

TEST_F(StartupTest, StartUpRewritesTheServiceAddressesByItem70) {
    // The stored item 67 says hml. Only "1" changes that, to PRD; "2" replaces prd, which this
    // address does not contain, and "0" replaces nothing.
    const std::pair<QString, QString> casos[] = {{"1", "https://PRD.exemplo/nfe"},
                                                 {"2", "https://hml.exemplo/nfe"},
                                                 {"0", "https://hml.exemplo/nfe"}};
    for (const auto& [item70, item67] : casos) {
        setItem(70, item70);
        ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
        EXPECT_EQ(store.app().item(67), item67) << item70.toStdString();
    }
    setItem(70, "2");
    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    // With "2" only the PRD part is replaced. HmL already names the target and keeps its own
    // spelling.
    EXPECT_EQ(store.app().item(68), "HmL-HML");
    // The table is only read: the next start finds the items as they are stored.
    setItem(70, "0");
    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    EXPECT_EQ(store.app().item(68), "HmL-PRD");
}

TEST(EnderecosServico, Item70RewritesItems67To69) {
    struct Case {
        QString item70;
        QString antes;
        QString depois;
    };
    // Every occurrence is replaced whatever its case, so with "1" both hml and HML become PRD.
    // Item 70 is trimmed before it is compared, which is why " 1 " works like "1"; empty and "0"
    // leave the addresses alone.
    const Case cases[] = {
        {"1", "https://hml.x/HML", "https://PRD.x/PRD"},
        {"2", "https://prd.x/hml", "https://HML.x/hml"},
        {"0", "https://hml.x", "https://hml.x"},
        {"", "https://prd.x", "https://prd.x"},
        {" 1 ", "hml", "PRD"},
    };
    for (const Case& c : cases) {
        QStringList itens;
        for (int i = 1; i <= 70; ++i)
            itens << QString();
        // Item n is element n - 1, so these are items 67, 68 and 69.
        itens[66] = itens[67] = itens[68] = c.antes;
        itens[65] = c.antes; // item 66 is never rewritten
        itens[69] = c.item70;
        reescreverEnderecosServico(itens);
        EXPECT_EQ(itens[66], c.depois) << c.item70.toStdString();
        EXPECT_EQ(itens[68], c.depois);
        EXPECT_EQ(itens[65], c.antes);
    }
    // A list too short to have an item 70 must come back unchanged, with no index past its end.
    QStringList curta{"a"};
    reescreverEnderecosServico(curta);
    EXPECT_EQ(curta, QStringList{"a"});
}

TEST(NomeMaquina, DashesAndBlanksGoAndThreeCharactersStay) {
    // Dashes and blanks go first and the cut to three comes after: "-P-D-V-02" becomes "PDV02" and
    // then "PDV", where cutting first would leave only "P". When nothing remains the name is
    // DEFAULT, which is not cut.
    const std::pair<QString, QString> cases[] = {
        {"CAIXA-01", "CAI"}, {"PC 7", "PC7"},      {"AB", "AB"},
        {"", "DEFAULT"},     {"-P-D-V-02", "PDV"}, {"  ", "DEFAULT"},
    };
    for (const auto& [bruto, nome] : cases)
        EXPECT_EQ(nomeMaquina(bruto), nome) << bruto.toStdString();
}

TEST_F(StartupTest, OldDatabaseGetsTheUpgradeColumnsWithinThreePasses) {
    // One call is enough: the passes that ask for a new start are repeated inside Main, which
    // still returns the stock window.
    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    const QStringList colunas =
        QStringList{"PRODUTOS_INATIVOS.CEST", "PRODUTOS.ALIQ_NAC",  "PRODUTOS.ALIQ_IMP",
                    "PRODUTOS.CEST",          "NFISCAL.OBSERVACAO", "NFISCAL.GRUPO",
                    "RECEITASDESPESAS.SALDO", "FUNCIONARIOS.SENHA"} +
        colunasFiscais();
    // Each entry is split at its dot into table and column.
    for (const QString& c : colunas)
        EXPECT_TRUE(db.columnExists(c.section('.', 0, 0), c.section('.', 1))) << c.toStdString();
    // The column test adds no blank rows to the tables it looks at.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM NFISCAL").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM FUNCIONARIOS").toInt(), 0);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(StartupTest, UpgradePassesReportWhatTheyAdd) {
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    // Everything but the two NFISCAL columns and the fiscal list is added by hand, so the first
    // pass has only those to report.
    db.exec("ALTER TABLE PRODUTOS_INATIVOS ADD COLUMN CEST TEXT");
    db.exec("ALTER TABLE PRODUTOS ADD COLUMN ALIQ_NAC INTEGER");
    db.exec("ALTER TABLE PRODUTOS ADD COLUMN ALIQ_IMP INTEGER");
    db.exec("ALTER TABLE PRODUTOS_INATIVOS ADD COLUMN ALIQ_NAC INTEGER");
    db.exec("ALTER TABLE PRODUTOS_INATIVOS ADD COLUMN ALIQ_IMP INTEGER");
    db.exec("ALTER TABLE PRODUTOS ADD COLUMN CEST TEXT");
    db.exec("ALTER TABLE RECEITASDESPESAS ADD COLUMN SALDO INTEGER");
    db.exec("ALTER TABLE FUNCIONARIOS ADD COLUMN SENHA TEXT");
    const ResultadoAtualizacao primeira = atualizarEsquema(db);
    EXPECT_EQ(primeira.acrescentadas,
              QStringList({"NFISCAL.OBSERVACAO", "NFISCAL.GRUPO"}) + colunasFiscais());
    // Due to the two NFISCAL columns: the second half of this test adds the fiscal list again
    // without needing a new start.
    EXPECT_TRUE(primeira.reiniciar);
    // A pass over an upgraded database must find nothing to add; otherwise start-up would keep
    // asking for a new start.
    const ResultadoAtualizacao segunda = atualizarEsquema(db);
    EXPECT_TRUE(segunda.acrescentadas.isEmpty());
    EXPECT_FALSE(segunda.reiniciar);

    // Only columns that need no new start lacking: added, and no new start needed.
    Database outro;
    ASSERT_TRUE(outro.openShared(store.data("OUTRO.mdb"), Database::Open::Create));
    criarBancoAntigo(outro);
    // These are the columns that would ask for a new start, put in beforehand so that none of them
    // is lacking.
    for (const char* sql : {"ALTER TABLE PRODUTOS ADD COLUMN ALIQ_NAC INTEGER",
                            "ALTER TABLE PRODUTOS ADD COLUMN ALIQ_IMP INTEGER",
                            "ALTER TABLE PRODUTOS ADD COLUMN CEST TEXT",
                            "ALTER TABLE NFISCAL ADD COLUMN OBSERVACAO TEXT",
                            "ALTER TABLE NFISCAL ADD COLUMN GRUPO TEXT",
                            "ALTER TABLE RECEITASDESPESAS ADD COLUMN SALDO INTEGER",
                            "ALTER TABLE FUNCIONARIOS ADD COLUMN SENHA TEXT"})
        outro.exec(sql);
    const ResultadoAtualizacao r = atualizarEsquema(outro);
    // The inactive products get the tax columns their active twins have.
    EXPECT_EQ(r.acrescentadas, QStringList({"PRODUTOS_INATIVOS.CEST", "PRODUTOS_INATIVOS.ALIQ_NAC",
                                            "PRODUTOS_INATIVOS.ALIQ_IMP"}) +
                                   colunasFiscais());
    EXPECT_FALSE(r.reiniciar);
}

// The morning of an upgrade: two machines started together on a store that needs it both look
// for a column before either adds it; the one that comes second finds it there and goes on.
TEST_F(StartupTest, TwoCopiesStartingTogetherOnAnOldDatabaseBothOpen) {
    // Spells out this test's own suite and name, so renaming the test means changing the text as
    // well.
    const QString teste =
        QStringLiteral("StartupTest.TwoCopiesStartingTogetherOnAnOldDatabaseBothOpen");
    // The body plays two parts. Inside a copy copiaAtual is not empty, and this branch does one
    // start-up and returns. Otherwise the code further down prepares the database, launches the
    // two copies and checks what they left.
    if (const QString copia = test::copiaAtual(); !copia.isEmpty()) {
        const QString pasta = test::pastaDaCopia();
        // The copy's own SetUp has made a store too, but it is not used: both copies must work in
        // the one folder they were given.
        App app(Paths(pasta, pasta + QStringLiteral("/C")),
                std::make_unique<test::ScriptedDialogs>(),
                std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 10), QTime(9, 30))));
        // Waits only once the App is built, so that the two calls of Main fall as close together
        // as possible.
        test::esperarOutraCopia();
        EXPECT_EQ(Main(app, "1x", copia + "01"), JanelaInicial::Estoque);
        // Comparing the texts themselves, not their number, makes a failure print what the copy
        // had to say.
        EXPECT_EQ(static_cast<test::ScriptedDialogs&>(app.dialogs()).texts(), QStringList());
        return;
    }
    // How the two starts interleave differs from run to run, so one round could pass by luck.
    for (int vez = 1; vez <= 4; ++vez) {
        SCOPED_TRACE(vez);
        // The first round uses the database from SetUp. After it the columns are there, so each
        // later round needs an old database again or there would be nothing to compete for.
        if (vez > 1) {
            kv::test::apagarBanco(store.data("MERCADO.mdb"));
            Database db;
            ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
            criarBancoAntigo(db);
        }
        // The files left by the previous round have to go, so that the copies of this round wait
        // for each other anew.
        for (const char* pronta : {"/prontaA", "/prontaB"})
            QFile::remove(store.programFolder() + QLatin1String(pronta));
        test::rodarDuasCopias(teste, store.programFolder());
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        for (const char* coluna : {"CEST", "ALIQ_NAC", "ALIQ_IMP"})
            EXPECT_TRUE(db.columnExists("PRODUTOS", coluna)) << coluna;
        EXPECT_TRUE(db.columnExists("FUNCIONARIOS", "SENHA"));
    }
}

TEST_F(StartupTest, ColumnThatCannotBeAddedStopsWithItsName) {
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    db.exec("DROP TABLE FUNCIONARIOS");
    // A view of the same name: ALTER TABLE fails on it every time.
    db.exec("CREATE VIEW FUNCIONARIOS AS SELECT 1 AS NOMEDOFUNCIONARIO");
    db.close();
    // Start-up gives up instead of opening without the column, and its single message names table
    // and column. The match ignores case, so the spelling of the table name is left open.
    EXPECT_EQ(iniciar("1x"), JanelaInicial::Encerrar);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(
        store.dialogs().messages[0].text.contains("funcionarios.SENHA", Qt::CaseInsensitive));
}

// Rows an older version let repeat where the store keeps one per key: the program starts with
// them all and says which.
TEST_F(StartupTest, RepeatedRegisterRowsAreReportedNotDeleted) {
    {
        // The inner block ends this connection's life before start-up opens the same database.
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        // The two CNPJs of supplier 7 differ only in punctuation. Compared by digits they are one
        // number, so the supplier repeats both by code and by CNPJ.
        db.exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, CGC) VALUES "
                "(7, 'ALFA', '11.111.111/0001-11'), (7, 'BETA', '11111111000111'), "
                "(8, 'GAMA', '')");
    }
    App& app = store.newApp();
    // Has to be set between making the App and calling Main, which is why iniciar, doing both in
    // one step, is not used here.
    app.esquemasMercado = {criarEsquemaRegistros};
    EXPECT_EQ(Main(app, "1x", "CAIXA-01"), JanelaInicial::Estoque);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const QString aviso = store.dialogs().messages[0].text;
    // The report gives the repeated key and, in brackets, how many rows hold it.
    EXPECT_TRUE(aviso.contains(QStringLiteral("Um fornecedor por código (FORNECEDORES): 7 (2)")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Um fornecedor por CNPJ (FORNECEDORES): "
                                              "11111111000111 (2)")))
        << aviso.toStdString();
    EXPECT_EQ(app.mercado().scalar("SELECT count(*) FROM FORNECEDORES").toInt(), 3);
}

// Products an older version stored against the price rules are named at start and left as they
// are, for the operator to mend.
TEST_F(StartupTest, ProductsAgainstThePriceRulesAreReportedNotChanged) {
    // Run before and after the start, so the comparison covers each column the price rules look
    // at.
    const QString produtos = QStringLiteral(
        "SELECT COD_PRODUTO, PROMOCAOATIVA, PRECOPROMOCAO, PRECOVENDA, CLIENTE_MAIS FROM PRODUTOS "
        "ORDER BY COD_PRODUTO");
    QStringList antes;
    {
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        // The old PRODUTOS from SetUp has no price columns, so it gives way to the current table.
        db.exec("DROP TABLE PRODUTOS");
        criarEsquemaProdutos(db);
        // The first product has its promotion on at price 0, and the second has a customer price
        // of 250000 above its sale price of 100000. The third keeps the rules with 50000 and
        // 40000, both below 100000, so the warning must count two.
        db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PROMOCAOATIVA, "
                "PRECOPROMOCAO, PRECOVENDA, CLIENTE_MAIS) VALUES "
                "('000000000001', '7', 'ARROZ', 1, 0, 100000, NULL), "
                "('000000000002', '4', 'FEIJAO', 0, 0, 100000, 250000), "
                "('000000000003', '1', 'OLEO', 1, 50000, 100000, 40000)");
        antes = test::linhasDaConsulta(db, produtos);
    }
    App& app = store.newApp();
    app.avisosMercado = {avisoProdutosForaDaRegra};
    EXPECT_EQ(Main(app, "1x", "CAIXA-01"), JanelaInicial::Estoque);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // The whole text is compared, which fixes the count, the order by code and the wording of each
    // rule.
    EXPECT_EQ(store.dialogs().messages[0].text.toStdString(),
              "2 produto(s) do cadastro não seguem as regras de preço; nada foi alterado. "
              "Corrija-os no cadastro de produtos:\n\n"
              "000000000001 ARROZ: Promoção ativada sem preço! Ajuste para gravar.\n"
              "000000000002 FEIJAO: O preço do cliente+ não pode ser maior que o preço de venda");
    EXPECT_EQ(test::linhasDaConsulta(app.mercado(), produtos), antes);
}

TEST_F(StartupTest, MissingDatabaseIsNamedAndEndsTheProgram) {
    kv::test::apagarBanco(store.data("MERCADO.mdb"));
    EXPECT_EQ(iniciar("1x"), JanelaInicial::Encerrar);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.contains("MERCADO.mdb"));
    EXPECT_FALSE(kv::test::bancoExiste(store.data("MERCADO.mdb"))) << "start-up makes none";

    // MERCADO.mdb is still missing as well, yet the one message names this database: start-up
    // opens the configuration first and stops there.
    kv::test::apagarBanco(store.data("CFGTVL20.MDB"));
    EXPECT_EQ(iniciar("1x"), JanelaInicial::Encerrar);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.contains("CFGTVL20.MDB"));
}

// A store whose shared databases are SQLite files in its data folder.
class StartupEmArquivos : public StartupTest {
protected:
    StartupEmArquivos() : StartupTest(Bancos::Arquivos) {}
};

TEST_F(StartupEmArquivos, UnreadableDatabaseIsNamedAndEndsTheProgram) {
    // The order matters, because a file spoilt in one round stays spoilt. With the configuration
    // first, its error would come up again in the second round and hide that of MERCADO.mdb.
    for (const char* arquivo : {"MERCADO.mdb", "CFGTVL20.MDB"}) {
        ASSERT_TRUE(writeTextFile(store.data(arquivo), {"isto não é um banco de dados"}));
        EXPECT_EQ(iniciar("1x"), JanelaInicial::Encerrar) << arquivo;
        ASSERT_EQ(store.dialogs().messages.size(), 1) << arquivo;
        EXPECT_TRUE(store.dialogs().messages[0].text.contains(arquivo)) << arquivo;
        EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Critical);
    }
}

// Tests make the data folder look like a network mount; the real file-system type comes back
// when they end, even on a failed assertion.
class SistemaDeArquivos {
public:
    explicit SistemaDeArquivos(qint64 tipo) {
        // The path is ignored, so while this object lives each folder asked about appears to have
        // this type.
        definirTipoSistemaArquivos([tipo](const QString&) { return tipo; });
    }
    ~SistemaDeArquivos() { definirTipoSistemaArquivos(nullptr); }
    // A copy would restore the real type in its own destructor, while the first object was still
    // meant to be in force.
    SistemaDeArquivos(const SistemaDeArquivos&) = delete;
    SistemaDeArquivos& operator=(const SistemaDeArquivos&) = delete;
};

constexpr qint64 kNfs = 0x6969;

TEST_F(StartupEmArquivos, DataFolderOnANetworkFileSystemIsRefused) {
    // Must exist before the start and outlive it: the type is asked for while the databases are
    // being opened.
    const SistemaDeArquivos nfs(kNfs);
    EXPECT_EQ(iniciar("1x"), JanelaInicial::Encerrar);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_TRUE(m.text.startsWith("Não foi possível abrir o banco de dados "))
        << m.text.toStdString();
    // The configuration database is the first to be opened, so it is the one refused and named.
    EXPECT_TRUE(m.text.contains("CFGTVL20.MDB"));
    EXPECT_TRUE(m.text.contains("pasta de rede"));
    // The message also has to show a way out: the server and where to read about it.
    EXPECT_TRUE(m.text.contains("PostgreSQL"));
    EXPECT_TRUE(m.text.contains("README"));
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
}

TEST_F(StartupTest, StoreOnTheServerStartsFromANetworkFolder) {
    KV_PRECISA_SERVIDOR();
    // The folder type that stops a store of files must not stop this one, whose databases are not
    // in the folder.
    const SistemaDeArquivos nfs(kNfs);
    EXPECT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST(ServidorInacessivel, StartUpNamesTheServerAndEnds) {
    // Two ways of not being reachable. PostgreSQL's client takes a host that starts with a slash
    // as a socket folder, and this one is not expected to exist; the other is a loopback port
    // where nothing should be listening.
    const ServidorBanco servidores[] = {
        {QDir::tempPath() + "/kavron-sem-servidor", 5432, "loja", "kavron"},
        {"127.0.0.1", 1, "loja", "kavron"},
    };
    for (const ServidorBanco& servidor : servidores) {
        const QString descricao = descreverServidor(servidor);
        SCOPED_TRACE(descricao.toStdString());
        // Built anew in each round, so the server setting and the message of the first do not
        // reach the second.
        TestStore store(Bancos::Arquivos);
        // The setting has to be in the data folder before Main runs, since it is what turns this
        // store of files towards a server.
        ASSERT_TRUE(gravarServidorBanco(store.dataFolder(), servidor));
        EXPECT_EQ(Main(store.app(), "1x", "CAIXA-01"), JanelaInicial::Encerrar);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_TRUE(m.text.startsWith("Não foi possível abrir o banco de dados "))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("CFGTVL20.MDB"));
        // The same description the program builds for these settings, so the user can see which
        // server was tried.
        EXPECT_TRUE(m.text.contains(descricao)) << m.text.toStdString();
        EXPECT_EQ(m.title, "Pellaro Sistemas");
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        // Nothing falls back to files in the data folder.
        EXPECT_FALSE(QFile::exists(store.data("CFGTVL20.MDB")));
        EXPECT_FALSE(QFile::exists(store.data("MERCADO.mdb")));
    }
}

TEST_F(StartupTest, PerMachineTablesAreMadeOnceFromDefault) {
    ASSERT_EQ(iniciar("1x", "PDV-02"), JanelaInicial::Estoque);
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    // PDV-02 is shortened to PDV, and the three tables are that name followed by p, s and r.
    for (const char* t : {"PDVp", "PDVs", "PDVr"})
        EXPECT_TRUE(db.tableExists(t)) << t;
    // This row serves as a mark: the second start must leave the tables as they are, and making
    // them again would lose it.
    db.exec("INSERT INTO PDVp (COD_PRODUTO) VALUES ('1')");
    db.close();
    ASSERT_EQ(iniciar("1x", "PDV-02"), JanelaInicial::Estoque);
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PDVp").toInt(), 1);
    // An empty machine name becomes DEFAULT, which gives DEFAULTr among others.
    ASSERT_EQ(iniciar("1x", ""), JanelaInicial::Estoque);
    EXPECT_TRUE(db.tableExists("DEFAULTr"));

    // A name that cannot name a table, or no template: the program starts without the tables.
    ASSERT_EQ(iniciar("1x", "db.exemplo.com"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // The machine name shortens to "db.", whose dot cannot be part of a plain table name.
    EXPECT_FALSE(db.tableExists("db.p"));
    // The template the tables are copied from. DEFAULT is an SQL keyword, so the name needs its
    // quotes.
    db.exec("DROP TABLE \"default\"");
    ASSERT_EQ(iniciar("1x", "NOVA"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_FALSE(db.tableExists("NOVp"));
}

TEST_F(StartupTest, Setup1Line84) {
    QStringList linhas;
    // One line short of the 84 wanted: a file that ends too early must give an empty value, not an
    // error.
    for (int i = 1; i <= 83; ++i)
        linhas << QString::number(i);
    ASSERT_TRUE(writeTextFile(store.data("SETUP1.CFG"), linhas));
    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    EXPECT_EQ(store.app().state.setup_linha84, "");
    linhas << "S"
           << "resto";
    ASSERT_TRUE(writeTextFile(store.data("SETUP1.CFG"), linhas));
    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    EXPECT_EQ(store.app().state.setup_linha84, "S");
}

TEST_F(StartupTest, NoServiceLoginAndItsMarkerIsRemoved) {
    // An old service login left this marker; no machine name gives such a login any more.
    ASSERT_TRUE(QDir().mkpath(store.driveC() + "/TVL"));
    ASSERT_TRUE(writeTextFile(store.driveC() + "/TVL/QRVTVL.TXT", {}));
    // There is no operator 77, and this machine name must not open a way round that: the usual
    // refusal appears.
    EXPECT_EQ(iniciar("77x", "QRV-TVL01"), JanelaInicial::Encerrar);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text, kSemAcesso);
    ASSERT_EQ(iniciar("1x", "QRV-TVL01"), JanelaInicial::Estoque);
    // The operator comes from the command line even on this machine, and the old marker is gone
    // after this start.
    EXPECT_EQ(store.app().state.codigo_operador, "1<GERENTE>11111111");
    EXPECT_FALSE(QFile::exists(store.driveC() + "/TVL/QRVTVL.TXT"));
}

TEST_F(StartupTest, RunStateOfTheDay) {
    ASSERT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    const RunState& s = store.app().state;
    // The store's clock stands at this day, so the date does not depend on when the test is run.
    EXPECT_EQ(s.data_hoje, "10/03/2026");
    EXPECT_EQ(s.ano_2digitos, "26");
    // Element 1 is February, as the list starts at 0, and 2026 is not a leap year.
    EXPECT_EQ(s.dias_mes.value(1), "28");
    EXPECT_EQ(s.unidades_validas.size(), 11);
    // The last of the eleven units, at index 10.
    EXPECT_EQ(s.unidades_validas.value(10), "M.");
    EXPECT_EQ(s.caminho_app, store.programFolder() + "/");
    EXPECT_EQ(s.nome_maquina, "CAI");
}

// The program's language set up as at its start, for one test; the other tests keep theirs.
struct EmPortugues {
    EmPortugues() { traduzido = usarPortugues(*qApp); }
    ~EmPortugues() {
        // usarPortugues leaves its translators as children of the application, so they are found
        // there without being kept in a member. findChildren returns a list of its own, which
        // makes deleting inside the loop possible.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        // Without this, widgets and number formats in later tests would still follow the
        // Portuguese locale.
        QLocale::setDefault(QLocale::c());
    }
    bool traduzido = false;
};

TEST(Idioma, QtsOwnDialogsAndCalendarsSpeakPortuguese) {
    // Must come before the widgets below, which take their texts and their locale when they are
    // built.
    EmPortugues portugues;
    ASSERT_TRUE(portugues.traduzido) << "Qt's pt_BR translations are not installed";

    QDialogButtonBox caixa(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                           QDialogButtonBox::Save);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(caixa.button(QDialogButtonBox::Save)->text(), "Salvar");

    QCalendarWidget calendario;
    calendario.setCurrentPage(2026, 12);
    calendario.show();
    // Found by the object name Qt itself gives the button inside the calendar. The check after it
    // stops the test before a null pointer is used.
    auto* mes = calendario.findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(mes->text(), "dezembro");
    // QLocale counts days from Monday as 1.
    EXPECT_EQ(calendario.locale().dayName(1, QLocale::ShortFormat), "seg.");
    EXPECT_EQ(calendario.firstDayOfWeek(), Qt::Sunday);
}

TEST_F(StartupTest, StartsWithPortugueseScreensAndNumbersWithAPoint) {
    // In this locale a decimal comma is the norm, and start-up must still reach its window without
    // a message. If it fails, the texts shown are printed, separated by bars.
    EmPortugues portugues;
    EXPECT_EQ(iniciar("1x"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
}

} // namespace
