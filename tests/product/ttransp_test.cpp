/*
 * Tests the carrying of a product catalogue from store to store through a transport file: first by
 * calling exportarProdutos and importarProdutos directly on two stores, then through the ttransp
 * window driven by clicks, keys and scripted dialogs. Both halves build a file, by an export or by
 * hand with arquivoTransporte, sometimes alter it, import it and compare the tables through
 * produtos. The recurring rules are that new products come whole, known ones receive just the
 * marked columns, and one bad row undoes the entire import. The window must be given a place for
 * the file before it exports or imports.
 */
#include "product/transporte.h"
#include "product/ttransp.h"

#include "product/pproduto_fixture.h"
#include "startup/utilities.h"
#include "support/operador.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>

using namespace kv;
using kv::test::PprodutoFixture;
using kv::test::Produto;
using kv::test::TestStore;

namespace {

// Every column of every product in code order, each row its values joined by "|".
QStringList produtos(Database& db) {
    // A null is spelled "<null>" so that it differs from an empty text when two snapshots are
    // compared. With SELECT * the values follow the table's own column order, so two databases
    // compare equal only if their columns stand in the same order too.
    QStringList linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM PRODUTOS ORDER BY COD_PRODUTO"));
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.record().count(); ++i)
            v << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        linhas << v.join('|');
    }
    return linhas;
}

// Fingerprint of a file's bytes, taken before and after an operation to show that it did not write
// there. It uses EXPECT and not ASSERT because a gtest ASSERT can stand only in a function that
// returns nothing; a file that fails to open is reported and hashed as empty data.
QByteArray resumo(const QString& arquivo) {
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A transport file of our own layout, with its rows.
void arquivoTransporte(const QString& caminho, const QString& colunas,
                       const QList<QVariantList>& linhas) {
    // An ASSERT that fails here ends this helper alone, and the calling test goes on. The
    // connection is local, so it is gone by the time the caller hands the file to an import.
    Database t;
    ASSERT_TRUE(t.open(caminho, Database::Open::Create)) << t.lastError().toStdString();
    t.exec(QStringLiteral("CREATE TABLE PRODUTOS (%1)").arg(colunas));
    // One placeholder for each column, counted by the commas: "DESCRICAO TEXT, COD_PRODUTO TEXT,
    // OUTRA TEXT" has two, so three marks, "?,?,?". A type written with a comma inside, such as
    // DECIMAL(10,2), would throw the count off. Each row must bring exactly that many values, in
    // the order of the columns.
    const int n = int(colunas.count(',')) + 1;
    QStringList marcas;
    for (int i = 0; i < n; ++i)
        marcas << QStringLiteral("?");
    for (const QVariantList& l : linhas)
        t.exec(QStringLiteral("INSERT INTO PRODUTOS VALUES (%1)").arg(marcas.join(',')), l);
}

// Two stores with their main databases open: the one that sends its catalogue (a small demo
// catalogue) and the one that receives it (none of its own).
class TransporteTest : public ::testing::Test {
protected:
    void SetUp() override {
        abrir(origem, true);
        abrir(destino, false);
        arquivo = temp.filePath(QStringLiteral("transp.mdb"));
    }
    // Also called by a test for extra stores of its own. The options are the same at each call
    // apart from the demo flag, and the tests lean on it: a code read from origem is looked up in
    // another demo store and must be a known product there.
    static void abrir(TestStore& loja, bool demo) {
        OpcoesLoja opcoes;
        opcoes.demo = demo;
        opcoes.produtos = 25;
        opcoes.hoje = QDate(2026, 3, 10);
        QString erro;
        ASSERT_TRUE(loja.abrirLoja(opcoes, &erro)) << erro.toStdString();
    }
    Database& de() { return origem.app().mercado(); }
    Database& para() { return destino.app().mercado(); }
    QString modelo() const { return origem.data(QStringLiteral("TRANSP2.MDB")); }
    // The code at position n, from 0, of the sending store's products in code order. It is queried
    // afresh at each call, so deleting a product shifts the codes that follow it.
    QString codigo(int n) {
        return de()
            .scalar(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY "
                                   "COD_PRODUTO LIMIT 1 OFFSET ?"),
                    {n})
            .toString();
    }

    TestStore origem;
    TestStore destino;
    QTemporaryDir temp;
    QString arquivo;
};

TEST_F(TransporteTest, RoundTripCarriesEveryProductWholeAndLeavesTheFileUntouched) {
    std::vector<std::pair<qint64, qint64>> contagem;
    // Keeps each progress call as a pair. The first number falls to zero and the second stays put:
    // with 25 products the calls run from (24, 24) to (0, 24), so the total given is the last
    // position and not the count.
    const auto contar = [&](qint64 r, qint64 t) { contagem.emplace_back(r, t); };
    ASSERT_EQ(exportarProdutos(de(), arquivo, modelo(), contar), 25);
    // No template in the store: the file is made with the product schema, not copied.
    EXPECT_FALSE(QFileInfo::exists(modelo()));
    ASSERT_EQ(contagem.size(), 25U);
    EXPECT_EQ(contagem.front(), std::make_pair(qint64(24), qint64(24)));
    EXPECT_EQ(contagem.back(), std::make_pair(qint64(0), qint64(24)));

    // Taken after the export and compared after the import, which must read the file without
    // changing a byte of it.
    const QByteArray antes = resumo(arquivo);
    contagem.clear();
    // With no product in the receiving store, all 25 rows are new ones. That is why the import
    // below can go with an empty list of marks and still bring every column.
    ASSERT_EQ(para().scalar("SELECT COUNT(*) FROM PRODUTOS").toInt(), 0);
    // Stores that share a catalogue share its groups: a product's group must be registered.
    QSqlQuery grupos = de().query(QStringLiteral("SELECT DESCRICAO FROM GRUPOS"));
    while (grupos.next())
        para().exec(QStringLiteral("INSERT INTO GRUPOS (DESCRICAO) VALUES (?)"), {grupos.value(0)});
    EXPECT_EQ(importarProdutos(para(), destino.app().state, arquivo, {}, contar), 25);
    EXPECT_EQ(contagem.back(), std::make_pair(qint64(0), qint64(24)));
    const QStringList enviados = produtos(de());
    EXPECT_EQ(produtos(para()), enviados);
    EXPECT_EQ(resumo(arquivo), antes);

    // A second export replaces the file's products instead of adding to them.
    de().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo(3)});
    // The product just deleted is still in the file from the first export. Both the 24 returned
    // and the equal snapshots below are needed: a file that was merely updated would keep the 25th
    // row.
    ASSERT_EQ(exportarProdutos(de(), arquivo, modelo()), 24);
    Database t;
    ASSERT_TRUE(t.open(arquivo));
    // The main table and the file are read with the same SELECT *, so this also requires the file
    // made from the product schema to hold the columns in the main table's order.
    EXPECT_EQ(produtos(t), produtos(de()));
}

TEST_F(TransporteTest, ANewFileIsCopiedFromTheStoresTemplateWithItsColumns) {
    // The template has the description before the code and a column, OUTRA, that the test expects
    // no value for. Values placed by position instead of by name would land in the wrong columns.
    arquivoTransporte(modelo(), QStringLiteral("DESCRICAO TEXT, COD_PRODUTO TEXT, OUTRA TEXT"), {});
    const QByteArray modeloAntes = resumo(modelo());
    ASSERT_EQ(exportarProdutos(de(), arquivo, modelo()), 25);
    // The export fills a copy; the template must stay empty for the next new file.
    EXPECT_EQ(resumo(modelo()), modeloAntes);
    Database t;
    ASSERT_TRUE(t.open(arquivo));
    const QVariantList primeira =
        t.linha(QStringLiteral("SELECT DESCRICAO, COD_PRODUTO, OUTRA FROM PRODUTOS "
                               "ORDER BY COD_PRODUTO"));
    ASSERT_EQ(primeira.size(), 3);
    EXPECT_EQ(primeira[1].toString(), codigo(0));
    EXPECT_EQ(primeira[0],
              de().scalar("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo(0)}));
    // A column of the template that the export has no value for is left null, and does not make
    // the export fail.
    EXPECT_TRUE(primeira[2].isNull());
}

TEST_F(TransporteTest, KnownProductsReceiveOnlyTheColumnsMarkedByName) {
    // The transport table's own order, not the main one's: a mark goes by the column's name.
    const QString colunas =
        QStringLiteral("COD_PRODUTO TEXT, PRECOVENDA INTEGER, DESCRICAO TEXT, ESTOQUEATUAL REAL");
    const QString conhecido = codigo(0);
    const QString novo = QStringLiteral("000000009991");
    // One product the demo stores already have and one they lack, so a single import goes through
    // both the changing of a row and the adding of one.
    arquivoTransporte(arquivo, colunas,
                      {{conhecido, 99900, QStringLiteral("NOVA DESCRICAO"), 7.5},
                       {novo, 12300, QStringLiteral("PRODUTO NOVO"), 2.0}});
    struct Caso {
        const char* nome;
        QStringList marcas;
        bool preco;
        bool descricao;
    };
    // "descricao" is in small letters while the file has DESCRICAO: marks are matched without
    // regard to case. The "none" case shows that a known product with no marks is left as it was,
    // while the new one still comes in.
    const Caso casos[] = {
        {"price only", {QStringLiteral("PRECOVENDA")}, true, false},
        {"description and price",
         {QStringLiteral("descricao"), QStringLiteral("PRECOVENDA")},
         true,
         true},
        {"none", {}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A successful import is stored, so each case needs a store of its own; otherwise the
        // second would find product 9991 already known and the price already changed.
        TestStore alvo;
        abrir(alvo, true);
        Database& db = alvo.app().mercado();
        const QVariantList antes = db.linha(
            QStringLiteral("SELECT PRECOVENDA, DESCRICAO, ESTOQUEATUAL, METODO, FORNECEDOR "
                           "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
            {conhecido});
        // The result is 2 in all three cases: it counts the rows handled, also the known product
        // that receives no column when nothing is marked.
        ASSERT_EQ(importarProdutos(db, alvo.app().state, arquivo, c.marcas), 2);
        const QVariantList depois = db.linha(
            QStringLiteral("SELECT PRECOVENDA, DESCRICAO, ESTOQUEATUAL, METODO, FORNECEDOR "
                           "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
            {conhecido});
        // With the price marked, the file's 99900 replaces the old value; unmarked, the value read
        // before the import must still be there.
        EXPECT_EQ(depois[0].toLongLong(), c.preco ? 99900 : antes[0].toLongLong());
        EXPECT_EQ(depois[1].toString(), c.descricao ? "NOVA DESCRICAO" : antes[1].toString());
        // ESTOQUEATUAL is never marked; the change flag and columns outside the file stay.
        EXPECT_EQ(depois[2], antes[2]);
        EXPECT_EQ(depois[3], antes[3]);
        EXPECT_EQ(depois[4], antes[4]);
        // A new product comes whole, with the main columns the file lacks empty.
        const QVariantList n = db.linha(
            QStringLiteral("SELECT PRECOVENDA, DESCRICAO, ESTOQUEATUAL, FORNECEDOR, METODO "
                           "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
            {novo});
        ASSERT_EQ(n.size(), 5);
        EXPECT_EQ(n[0].toLongLong(), 12300);
        EXPECT_EQ(n[1].toString(), "PRODUTO NOVO");
        EXPECT_DOUBLE_EQ(n[2].toDouble(), 2.0);
        // The file has no FORNECEDOR and no METODO, so a new row has nothing to take them from.
        // They are expected as null, not as empty text or zero.
        EXPECT_TRUE(n[3].isNull());
        EXPECT_TRUE(n[4].isNull());
    }
}

TEST_F(TransporteTest, ABadRowAppliesNothingAndIsNamedWithItsProduct) {
    const QString colunas = QStringLiteral("COD_PRODUTO TEXT, DESCRICAO TEXT, PRECOVENDA INTEGER");
    // A bad row with what the error must say of it: codigo is the product it names, empty when the
    // row has no code to name, and descricao is the reason without the file, the line or the
    // product.
    struct Caso {
        const char* nome;
        QVariantList ruim;
        QString codigo;
        QString descricao;
    };
    // The bad values get into the file although PRECOVENDA is declared INTEGER, so it is the
    // import that has to find them. A code made of blanks counts as no code.
    const Caso casos[] = {
        {"text in a money column",
         {QStringLiteral("000000009993"), QStringLiteral("RUIM"), QStringLiteral("12,50")},
         QStringLiteral("000000009993"),
         QStringLiteral("valor inválido na coluna PRECOVENDA: 12,50")},
        {"fraction in an integer column",
         {QStringLiteral("000000009994"), QStringLiteral("RUIM"), 1.5},
         QStringLiteral("000000009994"),
         QStringLiteral("valor inválido na coluna PRECOVENDA: 1.5")},
        {"no code",
         {QStringLiteral("  "), QStringLiteral("RUIM"), 100},
         QString(),
         QStringLiteral("produto sem código")},
    };
    // Both good rows come before the bad one: a known product changed, a new one added.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString ruim = temp.filePath(QString::fromLatin1(c.nome) + ".mdb");
        // The names are matched to the columns by position. The bad row is the third, so two valid
        // rows have been read by the time it is met, and both would show in the table if the
        // import stored rows as it went.
        arquivoTransporte(ruim, colunas,
                          {{codigo(1), QStringLiteral("MUDOU"), 1},
                           {QStringLiteral("000000009992"), QStringLiteral("NOVO"), 2},
                           c.ruim});
        const QStringList antes = produtos(de());
        try {
            importarProdutos(de(), origem.app().state, ruim,
                             {"COD_PRODUTO", "DESCRICAO", "PRECOVENDA"});
            // Reached only if nothing was thrown. Without it an import that took the bad row would
            // skip the checks in the catch and report no missing error.
            ADD_FAILURE() << "imported";
        } catch (const ErroTransporte& e) {
            EXPECT_EQ(e.linha, 3);
            EXPECT_EQ(e.codigo, c.codigo);
            EXPECT_EQ(e.descricao, c.descricao);
            // The product is named only when the row has a code: "Linha 3, produto 000000009993"
            // for the first case, a bare "Linha 3" for the one with blanks.
            const QString produto =
                c.codigo.isEmpty() ? QString() : QStringLiteral(", produto ") + c.codigo;
            EXPECT_EQ(
                e.mensagem(),
                QStringLiteral("Ocorreu o erro: %1\nArquivo: %2\nLinha 3%3\nNada foi gravado.")
                    .arg(c.descricao, ruim, produto));
        }
        // The changed description and product 9992 must both be undone. The depth of zero then
        // shows that the failure left no transaction open, which the next case would otherwise run
        // inside.
        EXPECT_EQ(produtos(de()), antes);
        EXPECT_EQ(de().transactionDepth(), 0);
    }
}

TEST_F(TransporteTest, AFileThatIsNoTransportIsRefusedAndAnEmptyCatalogueWritesNothing) {
    // A proper database with a PRODUTOS table but no product columns is refused just like a file
    // that is no database and a file that does not exist. The three give the same exception type,
    // so a caller has one thing to catch.
    arquivoTransporte(arquivo, QStringLiteral("X TEXT"), {});
    EXPECT_THROW(importarProdutos(para(), destino.app().state, arquivo, {}), ErroTransporte);
    QFile lixo(temp.filePath(QStringLiteral("lixo.mdb")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("not a database at all, just text long enough to be read as a header");
    // Closed before the import so that the text is flushed to disk and the import meets a file
    // with content, not an empty one.
    lixo.close();
    EXPECT_THROW(importarProdutos(para(), destino.app().state, lixo.fileName(), {}),
                 ErroTransporte);
    EXPECT_THROW(importarProdutos(para(), destino.app().state, temp.filePath("falta.mdb"), {}),
                 ErroTransporte);
    EXPECT_EQ(para().scalar("SELECT COUNT(*) FROM PRODUTOS").toInt(), 0);

    // The receiving store has no products: the file it exports to keeps the ones it had.
    arquivo = temp.filePath(QStringLiteral("t2.mdb"));
    ASSERT_EQ(exportarProdutos(de(), arquivo, modelo()), 25);
    // An empty catalogue returns 0 without clearing the file first. The usual replacing of the
    // file's products would here wipe the 25 sent by another store.
    EXPECT_EQ(exportarProdutos(para(), arquivo, modelo()), 0);
    Database t;
    ASSERT_TRUE(t.open(arquivo));
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM PRODUTOS").toInt(), 25);
}

// The window over the record's demo store, opened as the stock window's menu opens it.
class TtranspTest : public PprodutoFixture {
protected:
    void TearDown() override {
        // The window is unloaded before the base fixture takes down the store it works on. Tests
        // whose import or export succeeded have already seen it close.
        app().windows().unload(QStringLiteral("ttransp"));
        PprodutoFixture::TearDown();
    }
    // Shows the window by its registered name and fetches it typed. The pointer must not be used
    // after a successful export or import, since the window is then unloaded; open it again to go
    // on. EXPECT does not stop the test, so a null would be returned as it is.
    ttransp* abrirJanela() {
        app().windows().show(QStringLiteral("ttransp"));
        auto* w = app().windows().get<ttransp>(QStringLiteral("ttransp"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    bool aberta() { return app().windows().loaded(QStringLiteral("ttransp")) != nullptr; }
    // The file where the marks are kept: one line for each grid row, "1" where the column is
    // marked. Line index 10 therefore belongs to grid row 11.
    QString marcas() const { return store.data(QStringLiteral("TRANSP.PAD")); }

    QTemporaryDir temp;
};

TEST_F(TtranspTest, ExportAsksForThePlaceFirstThenWritesTheCatalogueAndCloses) {
    ttransp* w = abrirJanela();
    EXPECT_EQ(w->windowTitle(), "Exportador e Importador");
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_FALSE(w->grid1->isVisible());
    EXPECT_FALSE(w->Command1[2]->isVisible());
    // The grid has one row for each column of the products table, with the mark in column 1 and
    // the name in column 2. Rows count from 1, so PRECOVENDA, at position 10 of the table, is row
    // 11.
    EXPECT_EQ(w->grid1->maxRows(), db().columns("PRODUTOS").size());
    EXPECT_EQ(w->grid1->text(11, 2).toUpper(), "PRECOVENDA");

    const QString arquivo = temp.filePath(QStringLiteral("pendrive.mdb"));
    // Scripts the answer of the next file dialog. The first click finds no place chosen, so it
    // shows the message and takes the place; nothing is written until the button is clicked again.
    store.dialogs().file(arquivo);
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text,
              "Selecione onde quer gravar seu arquivo para transporte.");
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(QFileInfo::exists(arquivo));

    QString progresso;
    // The label is read while the message is on show, because the window is gone once the click
    // returns.
    store.dialogs().aoMostrar = [&](const Dialogs::Message&) { progresso = w->Label2->text(); };
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    const Dialogs::Message& m = store.dialogs().messages[1];
    EXPECT_TRUE(m.text.startsWith("Exportação concluida com sucesso. Se a cópia estiver"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    // The demo store here has 60 products, and the count runs down from 59 to 0 against a total of
    // 59.
    EXPECT_EQ(progresso, "0/59");
    EXPECT_FALSE(aberta());
    Database t;
    ASSERT_TRUE(t.open(arquivo));
    EXPECT_EQ(produtos(t), produtos(db()));
}

TEST_F(TtranspTest, ImportAppliesTheMarkedColumnsAndKeepsTheMarks) {
    const QString arquivo = temp.filePath(QStringLiteral("transp.mdb"));
    // The file comes from the same store that will import it, so its 60 products are all known and
    // the marks alone decide what changes.
    ASSERT_EQ(exportarProdutos(db(), arquivo, store.data("TRANSP2.MDB")), 60);
    const Produto p = produto(0);
    {
        Database t;
        ASSERT_TRUE(t.open(arquivo));
        // Two columns are altered in the file and just one will be marked: the new price has to
        // arrive and the text OUTRA has to stay out.
        t.exec("UPDATE PRODUTOS SET PRECOVENDA = 777700, DESCRICAO = 'OUTRA' "
               "WHERE COD_PRODUTO = ?",
               {p.codigo});
    }
    ttransp* w = abrirJanela();
    w->Option1[1]->click();
    EXPECT_TRUE(w->grid1->isVisible());
    EXPECT_TRUE(w->Label1->isVisible());
    // Clears the marks, so that the single one set next is the only "1" in the file of marks.
    w->Command1[3]->click();
    // PRECOVENDA is position 10, row 11 of the grid; a toggle by the operator keeps the marks.
    w->grid1->setChecked(11, 1, true);
    // The signal is raised by hand after the mark is set, and the marks are expected on disk at
    // once, before any import is run.
    emit w->grid1->checkToggled(11, 1, true);
    const QStringList pad = readTextFile(marcas());
    ASSERT_EQ(pad.size(), w->grid1->maxRows());
    EXPECT_EQ(pad.count("1"), 1);
    EXPECT_EQ(pad[10], "1");

    // A file that is not there is refused before anything runs.
    store.dialogs().file(temp.filePath("falta.mdb"));
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text,
              "Selecione onde quer gravar seu arquivo de transporte (LOCAL DO TRANSPORTE).");
    // The place taken by the first click names a file that does not exist. The second click stops
    // there with its own message, and the window stays open for another choice.
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_EQ(store.dialogs().messages[1].text.toStdString(),
              "ATENÇÃO, NÃO EXISTE UM LOCAL PARA IMPORTAÇÃO, VERIFIQUE");

    store.dialogs().file(arquivo);
    // Picks the place again, replacing the missing file. With a place already set, the next click
    // on Command1[0] goes straight to the import.
    w->Command1[4]->click();
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 3);
    EXPECT_EQ(store.dialogs().messages[2].text, "Importação concluida com sucesso.");
    EXPECT_EQ(store.dialogs().messages[2].title, "Pellaro Sistemas");
    EXPECT_FALSE(aberta());
    EXPECT_EQ(coluna(p.codigo, "PRECOVENDA").toLongLong(), 777700);
    EXPECT_EQ(coluna(p.codigo, "DESCRICAO").toString().trimmed(), p.descricao);
    // Neither the export nor the import leaves a template behind in the store.
    EXPECT_FALSE(QFileInfo::exists(store.data("TRANSP2.MDB")));

    // The marks come back with the window.
    w = abrirJanela();
    EXPECT_TRUE(w->grid1->isChecked(11, 1));
    EXPECT_FALSE(w->grid1->isChecked(3, 1));
}

TEST_F(TtranspTest, AFailedImportIsReportedAndTheWindowStays) {
    const QString arquivo = temp.filePath(QStringLiteral("ruim.mdb"));
    arquivoTransporte(arquivo, "COD_PRODUTO TEXT, PRECOVENDA INTEGER",
                      {{produto(0).codigo, 5}, {produto(1).codigo, "X"}});
    const QStringList antes = produtos(db());
    ttransp* w = abrirJanela();
    w->Option1[1]->click();
    w->Command1[2]->click();
    store.dialogs().file(arquivo);
    w->Command1[4]->click();
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(store.dialogs().messages[0].text.contains(
        QStringLiteral("Linha 2, produto %1").arg(produto(1).codigo)));
    EXPECT_TRUE(aberta());
    EXPECT_EQ(produtos(db()), antes);
}

// The operator's road by the keyboard: Alt+I for the import, the mark typed with the space bar in
// its cell, the buttons clicked; the export of an empty catalogue says why nothing was written.
TEST_F(TtranspTest, AnOperatorImportsOneMarkedColumnByTheKeyboard) {
    const QString arquivo = temp.filePath(QStringLiteral("transp.mdb"));
    ASSERT_EQ(exportarProdutos(db(), arquivo, store.data("TRANSP2.MDB")), 60);
    const Produto p = produto(0);
    {
        Database t;
        ASSERT_TRUE(t.open(arquivo));
        t.exec("UPDATE PRODUTOS SET PRECOVENDA = 777700, DESCRICAO = 'OUTRA' "
               "WHERE COD_PRODUTO = ?",
               {p.codigo});
    }
    ttransp* w = abrirJanela();
    // The test:: is needed: inside this fixture the bare name would find the member that loads the
    // window, not the helper that readies it for real keys and clicks.
    test::abrirJanela(w);
    test::tecla(Qt::Key_I, Qt::AltModifier);
    // A mnemonic presses its button for a tenth of a second, as a click seen on screen.
    QTest::qWait(150);
    ASSERT_TRUE(w->Option1[1]->isChecked());
    ASSERT_TRUE(w->grid1->isVisible());
    test::clicar(w, QStringLiteral("&Desmarcar todos"));
    // The column's name clicked, then the arrow to its mark and the space bar.
    test::clicarCelula(w->grid1, 11, 2);
    // The click lands on the name in column 2; one step left reaches the mark in column 1, the
    // cell the space bar must toggle.
    test::tecla(Qt::Key_Left);
    test::tecla(Qt::Key_Space);
    EXPECT_TRUE(w->grid1->isChecked(11, 1));
    const QStringList pad = readTextFile(marcas());
    ASSERT_EQ(pad.size(), w->grid1->maxRows());
    EXPECT_EQ(pad.count("1"), 1);
    EXPECT_EQ(pad[10], "1");
    store.dialogs().file(arquivo);
    test::clicar(w, QStringLiteral("&Local do transporte"));
    test::clicar(w, QStringLiteral("&Acionar"));
    // The whole list is compared, so this also shows that no other message came up on the way.
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Importação concluida com sucesso."});
    EXPECT_FALSE(aberta());
    EXPECT_EQ(coluna(p.codigo, "PRECOVENDA").toLongLong(), 777700);
    EXPECT_EQ(coluna(p.codigo, "DESCRICAO").toString().trimmed(), p.descricao);
}

// Rows that the record, the registers and the batch tabs refuse are refused by the import too,
// named with their product and the rule, and nothing of the file is stored: a known product must
// not leave the checkouts' load, nor a new one reach it with a code no scanner reads.
TEST_F(TtranspTest, ARowBreakingAProductRuleIsNamedAndNothingIsImported) {
    const Produto conhecido = produto(0);
    const Produto modelo = produto(1);
    // Each case turns modelo's row in the file into the bad one. If codigo is modelo's own, the
    // import meets a known product; any other code makes the row a new product. mudanca is the SQL
    // assignment that breaks the rule and regra the text expected in the message.
    struct Caso {
        const char* nome;
        QString codigo; // the bad row's product; modelo's row is changed into it
        QString mudanca;
        QString regra;
        QString guardado = {}; // what an old store left in the product's row beforehand
    };
    const QString novo = QStringLiteral("999000000001");
    // A new product must carry the right check digit, or that rule would refuse it before the one
    // under test.
    const QString digitoNovo = digito_ean13(novo);
    // Two kinds of value need working out. Money columns are whole ten-thousandths: -500 is -0.05
    // and -5 is -0.0005. The check digit weighs the digits 1 and 3 by turns from the left:
    // 789100000001 gives 7+24+9+3+3 = 46, and 4 more reach 50, so the digit is 4 and the 9 is
    // refused.
    const Caso casos[] = {
        {"known: promotion without its price", modelo.codigo,
         "PROMOCAOATIVA = 1, PRECOPROMOCAO = 0", "Promoção ativada sem preço! Ajuste para gravar."},
        {"known: tax situation 99", modelo.codigo, "SITUACAOTRIBUTARIA = '99'",
         "Sit.Tributária \"99\": deve estar entre 1 e 12"},
        {"known: unregistered group", modelo.codigo, "GRUPO = 'NAO EXISTE'",
         "Este grupo não está cadastrado!"},
        {"new: no description", novo, "DESCRICAO = ''",
         "O campo \"Descrição\" precisa ser preenchido."},
        {"new: tax situation ABC", novo, "SITUACAOTRIBUTARIA = 'ABC'",
         "Sit.Tributária \"ABC\": deve estar entre 1 e 12"},
        {"new: negative price", novo, "PRECOVENDA = -500",
         "Preço Venda: \"-0.05\" não pode ser negativo."},
        {"new: code not zero-filled", QStringLiteral("12345"), "DIGITO = '6'",
         "Código: \"12345\" não serve: o código de um produto tem 12 dígitos, com os zeros à "
         "esquerda."},
        {"new: wrong check digit", QStringLiteral("789100000001"), "DIGITO = '9'",
         "Dígito: \"9\" não confere com o código 789100000001, cujo dígito é 4."},
        // Below a cent: shown as the column keeps it, not as "0.00".
        {"new: cost a fraction of a cent below zero", novo, "PRECOCOMPRA = -5",
         "Ult.Preço Custo: \"-0.0005\" não pode ser negativo."},
        // The old bad situation comes back unchanged and stays; the column written is checked.
        {"known, its situation already bad: CFOP ABC", modelo.codigo, "CFOP = 'ABC'",
         "Coluna \"CFOP\": \"ABC\" não é um número válido.", "SITUACAOTRIBUTARIA = '99'"},
        {"known, its situation already bad: CST XYZ", modelo.codigo, "GENERO = 'XYZ'",
         "Coluna \"CST/CSOSN\": \"XYZ\" não é um número válido.", "SITUACAOTRIBUTARIA = '99'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Done before the snapshot and the export, so the file carries the same 99 the store holds
        // and the import sees no change in it. It is not undone afterwards, so these cases stay
        // last: a new product made from modelo's row would otherwise carry the 99 as well.
        if (!c.guardado.isEmpty())
            db().exec(
                QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?").arg(c.guardado),
                {modelo.codigo});
        const QStringList antes = produtos(db());
        ttransp* w = abrirJanela();
        test::abrirJanela(w);
        w->Option1[1]->click();
        // With all columns marked, the change made to a known product is one the import would
        // write, and so has to check.
        test::clicar(w, QStringLiteral("&Marcar todos"));
        const QString arquivo = temp.filePath(QString::fromLatin1(c.nome) + ".mdb");
        ASSERT_EQ(exportarProdutos(db(), arquivo, store.data("TRANSP2.MDB")), 60);
        {
            Database t;
            ASSERT_TRUE(t.open(arquivo));
            t.exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO NOT IN (?, ?)",
                   {conhecido.codigo, modelo.codigo});
            // A good change comes first: it is not stored either.
            t.exec("UPDATE PRODUTOS SET PRECOVENDA = 777700 WHERE COD_PRODUTO = ?",
                   {conhecido.codigo});
            // The code is changed first and mudanca is then applied under the new code. For
            // "12345" and 789100000001 the digit set here is only passing: their mudanca puts in
            // the one to be tested.
            t.exec("UPDATE PRODUTOS SET COD_PRODUTO = ?, DIGITO = ? WHERE COD_PRODUTO = ?",
                   {c.codigo, c.codigo == novo ? digitoNovo : modelo.digito, modelo.codigo});
            t.exec(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?").arg(c.mudanca),
                   {c.codigo});
        }
        // Messages pile up over the cases, since the store is the same; without this the count of
        // one below would fail from the second case on.
        store.dialogs().messages.clear();
        store.dialogs().file(arquivo);
        test::clicar(w, QStringLiteral("&Local do transporte"));
        test::clicar(w, QStringLiteral("&Acionar"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_TRUE(m.text.contains(c.regra)) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("Linha 2, produto %1").arg(c.codigo)))
            << m.text.toStdString();
        EXPECT_TRUE(aberta());
        // The comparison covers conhecido too: its valid price of 777700 came before the bad row
        // and must not have been stored.
        EXPECT_EQ(produtos(db()), antes);
    }
}

// The grid names the columns of this store's table; a file made by a store whose table holds
// them in another order gets each mark on the column of that name, never on its neighbour.
TEST_F(TtranspTest, AMarkGovernsTheColumnOfItsNameWhereverTheFileHoldsIt) {
    const Produto p = produto(0);
    const QVariant custo = coluna(p.codigo, "PRECOCOMPRA");
    const QVariant estoque = coluna(p.codigo, "ESTOQUEATUAL");
    const QString arquivo = temp.filePath(QStringLiteral("outra_ordem.mdb"));
    // In this file position 10 holds PRECOCOMPRA and PRECOVENDA is at 9, while the store has
    // PRECOVENDA at 10. An import that went by position would take 11110000 as the price or write
    // to the wrong column; going by name it takes 55550000.
    arquivoTransporte(
        arquivo,
        "COD_PRODUTO TEXT, DIGITO TEXT, DESCRICAO TEXT, FORNECEDOR TEXT, GRUPO TEXT, UNIDADE "
        "TEXT, SITUACAOTRIBUTARIA TEXT, ESTOQUEATUAL REAL, ESTOQUEMINIMO REAL, PRECOVENDA "
        "INTEGER, PRECOCOMPRA INTEGER",
        {{p.codigo, p.digito, "D", "F", "G", "UN", "1", 999, 0, 55550000, 11110000}});
    ttransp* w = abrirJanela();
    test::abrirJanela(w);
    w->Option1[1]->click();
    test::clicar(w, QStringLiteral("&Desmarcar todos"));
    ASSERT_EQ(w->grid1->text(11, 2).toUpper(), "PRECOVENDA");
    test::clicarCelula(w->grid1, 11, 2);
    test::tecla(Qt::Key_Left);
    test::tecla(Qt::Key_Space);
    store.dialogs().file(arquivo);
    test::clicar(w, QStringLiteral("&Local do transporte"));
    test::clicar(w, QStringLiteral("&Acionar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Importação concluida com sucesso."});
    EXPECT_EQ(coluna(p.codigo, "PRECOVENDA").toLongLong(), 55550000);
    // The file has 11110000 for the cost and 999 for the stock; both are unmarked, so the values
    // read at the start must still be there.
    EXPECT_EQ(coluna(p.codigo, "PRECOCOMPRA"), custo);
    EXPECT_EQ(coluna(p.codigo, "ESTOQUEATUAL"), estoque);
    EXPECT_EQ(coluna(p.codigo, "DESCRICAO").toString().trimmed(), p.descricao);
}

TEST_F(TtranspTest, AnOperatorWhoMayNotSaveProductsOnlyExports) {
    // Set before the window is opened, so the level is already in place when the options are set
    // up. Importing writes to the store's products and is disabled, while the button that runs the
    // export stays available.
    app().state.nivel_operador = 0;
    ttransp* w = abrirJanela();
    EXPECT_FALSE(w->Option1[1]->isEnabled());
    EXPECT_TRUE(w->Command1[0]->isEnabled());
}

} // namespace
