#include "invoices/schema.h"
#include "platform/db.h"
#include "platform/indice_unico.h"
#include "platform/money.h"
#include "product/schema.h"
#include "registers/fornecedores.h"
#include "registers/schema.h"
#include "startup/app.h"
#include "support/duas_copias.h"
#include "support/test_store.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(MascaraCnpj, FillsTheMaskFromTheRight) {
    struct Caso {
        const char* entrada;
        const char* cnpj;
        const char* cnpjCpf;
    };
    const Caso casos[] = {
        {"12345678000199", "12.345.678/0001-99", "12.345.678/0001-99"},
        {"12.345.678/0001-99", "12.345.678/0001-99", "12.345.678/0001-99"},
        {"12345678901", "  . 12.345/6789-01", "123.456.789-01"},
        {"123.456.789-01", "  . 12.345/6789-01", "123.456.789-01"},
        {"123", "  .   .   /   1-23", "  .   .   /   1-23"},
        {"", "  .   .   /    -  ", "  .   .   /    -  "},
        // Only the last fourteen characters count.
        {"9912345678000199", "12.345.678/0001-99", "12.345.678/0001-99"},
        {"12,345,678 0001 99", "12.345.678/0001-99", "12.345.678/0001-99"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(mascaraCnpj(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.cnpj));
        EXPECT_EQ(mascaraCnpjCpf(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.cnpjCpf));
    }
    EXPECT_EQ(semSeparadoresCnpj(QStringLiteral("12.345,678/0001-9 9")),
              QStringLiteral("12345678000199"));
}

// The supplier data over the main database of a test store, on the run's engine.
class FornecedoresDadosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.abrirMercadoVazio(
            {criarEsquemaRegistros, criarEsquemaProdutos, criarEsquemaNotas}));
    }

    Database& db() { return store.app().mercado(); }

    qint64 novo(const char* razao, const char* fantasia, const char* cgc = "") {
        Fornecedor f;
        f.razaosoc = QString::fromUtf8(razao);
        f.fantasia = QString::fromUtf8(fantasia);
        f.cgc = QString::fromLatin1(cgc);
        return gravarFornecedor(db(), f);
    }

    QList<qint64> codigos(CampoPesquisaFornecedor campo, const QString& texto) {
        QList<qint64> c;
        for (const Fornecedor& f : pesquisarFornecedores(db(), campo, texto))
            c << f.codigo;
        return c;
    }

    int contar(const QString& sql) { return db().scalar(sql).toInt(); }

    test::TestStore store;
};

TEST_F(FornecedoresDadosTest, CodesFollowTheHighestAndStatusStaysNullUnlessGiven) {
    EXPECT_EQ(novo("ALFA", "A"), 1);
    EXPECT_EQ(novo("BETA", "B"), 2);
    db().exec("UPDATE FORNECEDORES SET CODIGO = 10 WHERE CODIGO = 2");
    EXPECT_EQ(novo("GAMA", "G"), 11);
    EXPECT_TRUE(db().scalar("SELECT STATUS FROM FORNECEDORES WHERE CODIGO = 1").isNull());

    // The register's save leaves STATUS alone; the record window's writes it.
    db().exec("UPDATE FORNECEDORES SET STATUS = 7 WHERE CODIGO = 1");
    const Fornecedor lido = *lerFornecedor(db(), 1);
    Fornecedor f = lido;
    f.email = QStringLiteral("x@y.com");
    f.status.clear();
    EXPECT_EQ(alterarFornecedor(db(), lido, f, ColunasFornecedor::Cadastro),
              GravacaoFornecedor::Gravada);
    EXPECT_EQ(lerFornecedor(db(), 1)->status, QStringLiteral("7"));
    EXPECT_EQ(lerFornecedor(db(), 1)->email, QStringLiteral("x@y.com"));
    f.codigo = 99;
    EXPECT_EQ(alterarFornecedor(db(), lido, f, ColunasFornecedor::Cadastro),
              GravacaoFornecedor::Excluido);
}

TEST_F(FornecedoresDadosTest, SearchesMatchLiterallyWithoutRegardToCase) {
    const qint64 dOeste = novo("ATACADO D'OESTE LTDA", "D'OESTE", "12.345.678/0001-99");
    const qint64 cem = novo("CEM 100% NATURAL", "NATURAL", "98765432000110");
    const qint64 cemX = novo("CEM 100X NATURAL", "natural x", "");
    const qint64 semNome = novo("", "SEM RAZAO");
    db().exec("UPDATE FORNECEDORES SET RAZAOSOC = NULL WHERE CODIGO = ?", {semNome});

    using C = CampoPesquisaFornecedor;
    struct Caso {
        const char* nome;
        C campo;
        const char* texto;
        QList<qint64> esperado;
    };
    const Caso casos[] = {
        {"apostrophe", C::Razao, "d'oeste", {dOeste}},
        {"any case", C::Razao, "atacado", {dOeste}},
        {"% is literal", C::Razao, "100%", {cem}},
        {"in razão order", C::Razao, "NATURAL", {cem, cemX}},
        {"blanks trimmed", C::Fantasia, "  natural ", {cem, cemX}},
        {"empty lists filled names", C::Razao, "", {dOeste, cem, cemX}},
        {"fantasia of every row", C::Fantasia, "", {dOeste, cem, cemX, semNome}},
        {"CNPJ masked, bare digits", C::Cnpj, "12345678000199", {dOeste}},
        {"CNPJ bare, masked", C::Cnpj, "98.765.432/0001-10", {cem}},
        {"CNPJ masked, masked", C::Cnpj, "12.345.678/0001-99", {dOeste}},
        {"CNPJ bare", C::Cnpj, "98765432000110", {cem}},
        {"CNPJ empty", C::Cnpj, "", {cemX, semNome}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(codigos(c.campo, QString::fromUtf8(c.texto)), c.esperado);
    }
    const std::vector<Fornecedor> r = pesquisarFornecedores(db(), C::Razao, "D'O");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].fantasia, QStringLiteral("D'OESTE"));
    EXPECT_EQ(r[0].cgc, QStringLiteral("12.345.678/0001-99"));
}

TEST_F(FornecedoresDadosTest, DeletionTakesTheLinksOnlyWhenAskedAndOnlyWithTheSupplier) {
    const qint64 a = novo("ALFA", "A");
    const qint64 b = novo("BETA", "B");
    for (qint64 f : {a, a, b})
        db().exec("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (?, '000000000001')", {f});
    db().exec("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO) "
              "VALUES (?, 'X1', '0000000000011')",
              {a});

    const Fornecedor lidoA = *lerFornecedor(db(), a);
    const Fornecedor lidoB = *lerFornecedor(db(), b);
    EXPECT_EQ(excluirFornecedor(db(), lidoA, false), GravacaoFornecedor::Gravada);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CODIGODOFORNECEDOR"), 1);

    // A supplier that is not there: its links stay.
    EXPECT_EQ(excluirFornecedor(db(), lidoA, true), GravacaoFornecedor::Excluido);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC"), 3);

    EXPECT_EQ(excluirFornecedor(db(), lidoB, true), GravacaoFornecedor::Gravada);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 0);
}

TEST_F(FornecedoresDadosTest, LastPurchasesAreOneLinePerInvoiceNewestFirst) {
    const QString cgc = QStringLiteral("12345678000199");
    // 60 invoices of two item lines each, and another supplier's invoice.
    Transaction t(db());
    for (int n = 1; n <= 60; ++n) {
        const QDate dia = QDate(2025, 1, 1).addDays(n);
        for (int item = 0; item < 2; ++item)
            db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, NNOTA, DEMISSA, VALTOTAL, CODPRODUTO) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {cgc, QString::number(1000 + n), dia.toString(Qt::ISODate),
                       Money::fromCents(n * 100 + 5).toDb(), QString::number(item)});
    }
    db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, NNOTA, DEMISSA, VALTOTAL) "
              "VALUES ('99999999000199', '5', '2026-01-01', 10000)");
    t.commit();

    const std::vector<CompraFornecedor> c = ultimasCompras(db(), QStringLiteral(" ") + cgc, 50);
    ASSERT_EQ(c.size(), 50u);
    EXPECT_EQ(c[0].numero, QStringLiteral("1060"));
    EXPECT_EQ(c[0].emissao, QDate(2025, 1, 1).addDays(60));
    EXPECT_EQ(c[0].total.toString(), QStringLiteral("60.05"));
    EXPECT_EQ(c[49].numero, QStringLiteral("1011"));
    QSet<QString> numeros;
    for (const CompraFornecedor& x : c)
        numeros.insert(x.numero);
    EXPECT_EQ(numeros.size(), 50);
    EXPECT_TRUE(ultimasCompras(db(), QStringLiteral("00000000000000")).empty());
}

// The invoice lines keep the CNPJ as the posting window wrote it, the register as its last
// writer did (the general listing stores the mask): the purchases are found either way.
TEST_F(FornecedoresDadosTest, LastPurchasesIgnoreTheCnpjsSeparatorsOnBothSides) {
    const QString mascara = QStringLiteral("11.222.333/0001-81");
    const QString digitos = QStringLiteral("11222333000181");
    db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, NNOTA, DEMISSA, VALTOTAL) VALUES "
              "(?, '1', '2026-11-01', 100), (?, '2', '2026-11-02', 200), "
              "('11.222.333/0001-82', '3', '2026-11-03', 300), ('', '4', '2026-11-04', 400)",
              {digitos, mascara});
    for (const QString& cgc : {digitos, mascara, QStringLiteral(" 11 222 333 0001 81 ")}) {
        SCOPED_TRACE(cgc.toStdString());
        const std::vector<CompraFornecedor> c = ultimasCompras(db(), cgc);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[0].numero, QStringLiteral("2"));
        EXPECT_EQ(c[1].numero, QStringLiteral("1"));
    }
    // A supplier without a CNPJ is not given the invoices that have none.
    EXPECT_TRUE(ultimasCompras(db(), QString()).empty());
}

TEST_F(FornecedoresDadosTest, SearchesAndPurchasesReadTheirIndexes) {
    const QString colunas = QStringLiteral(
        "CODIGO, RAZAOSOC, FANTASIA, ENDERECO, BAIRRO, CIDADE, CEP, UF, TELEFONE, FAX, CONTATO, "
        "IE, CGC, STATUS, OBS, NUMERO, COMPLEMENTO, EMAIL");
    struct Caso {
        QString sql;
        QVariantList valores;
        const char* indice;
        bool semOrdenacao;
    };
    // The statements the supplier data runs.
    const Caso casos[] = {
        {QStringLiteral("SELECT %1 FROM FORNECEDORES WHERE CGC = ? ORDER BY CODIGO").arg(colunas),
         {"12345678000199"},
         "FORNECEDORES_CGC",
         false},
        {QStringLiteral("SELECT %1 FROM FORNECEDORES WHERE UPPER(RAZAOSOC) LIKE UPPER(?) "
                        "ESCAPE '\\' ORDER BY UPPER(RAZAOSOC), CODIGO")
             .arg(colunas),
         {"%ALFA%"},
         "FORNECEDORES_RAZAOSOC",
         true},
        {QStringLiteral("SELECT %1 FROM FORNECEDORES WHERE UPPER(FANTASIA) LIKE UPPER(?) "
                        "ESCAPE '\\' ORDER BY UPPER(FANTASIA), CODIGO")
             .arg(colunas),
         {"%ALFA%"},
         "FORNECEDORES_FANTASIA",
         true},
        {QStringLiteral("SELECT DEMISSA, NNOTA, VALTOTAL FROM NFISCAL WHERE %1 = ? "
                        "GROUP BY DEMISSA, NNOTA, VALTOTAL "
                        "ORDER BY DEMISSA DESC, NNOTA DESC, VALTOTAL DESC LIMIT ?")
             .arg(cgcSemSeparadoresSql(QStringLiteral("CGCFORNECEDOR"))),
         {"12345678000199", 50},
         "NFISCAL_FORNECEDOR_CNPJ",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        // A search for a text inside the names reads a whole index on either engine; which one
        // the server reads for the order is its own choice.
        if (db().onServer() && QByteArray(c.indice).startsWith("FORNECEDORES_") &&
            QByteArray(c.indice) != "FORNECEDORES_CGC")
            continue;
        const PlanoConsulta p = db().plano(c.sql, c.valores);
        EXPECT_TRUE(p.indices.contains(QLatin1String(c.indice))) << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
        // The index gives the order, ties in code order included.
        if (c.semOrdenacao && !db().onServer()) {
            EXPECT_FALSE(p.texto.contains("TEMP B-TREE")) << p.texto.toStdString();
        }
    }
}

// Another machine registers the CNPJ after this one found it free: the register here stores
// nothing, whatever punctuation either machine typed, and the database refuses a second row
// besides. Suppliers without a CNPJ repeat freely.
TEST_F(FornecedoresDadosTest, OneSupplierPerCnpjWhateverItsPunctuation) {
    Database outra;
    ASSERT_TRUE(outra.openShared(store.data("MERCADO.mdb"))) << outra.lastError().toStdString();
    EXPECT_FALSE(fornecedorDoCnpj(db(), QStringLiteral("12.345.678/0001-99")));

    Fornecedor ali;
    ali.razaosoc = QStringLiteral("ALFA DA OUTRA");
    ali.cgc = QStringLiteral("12345678000199");
    const qint64 codigo = gravarFornecedor(outra, ali);
    ASSERT_GT(codigo, 0);

    EXPECT_EQ(novo("ALFA DAQUI", "A", "12.345.678/0001-99"), 0);
    EXPECT_EQ(fornecedorDoCnpj(db(), QStringLiteral("12 345 678/0001-99")), codigo);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 1);
    EXPECT_THROW(outra.exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, CGC) "
                            "VALUES (50, 'DIRETO', '12.345.678/0001-99')"),
                 DbError);

    EXPECT_GT(novo("SEM CNPJ", "S"), 0);
    EXPECT_GT(novo("SEM CNPJ TAMBEM", "T", " "), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 3);
}

// A store that holds two suppliers of one CNPJ starts with both, the CNPJs named in the log, and
// gets the index once only one is left.
TEST_F(FornecedoresDadosTest, AnOldStoreWithARepeatedCnpjStartsAndKeepsItsRows) {
    static QStringList avisos;
    avisos.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& texto) { avisos << texto; });
    db().exec("DROP INDEX FORNECEDORES_CNPJ");
    for (int codigo : {1, 2})
        db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, CGC) VALUES (?, 'REPETIDO', ?)",
                  {codigo, codigo == 1 ? "12.345.678/0001-99" : "12345678000199"});
    EXPECT_NO_THROW(criarEsquemaRegistros(db()));
    qInstallMessageHandler(anterior);
    EXPECT_EQ(avisos.filter("FORNECEDORES").filter("12345678000199 (2)").size(), 1)
        << avisos.join('|').toStdString();
    EXPECT_TRUE(avisoRepeticoes(db().path()).contains("Um fornecedor por CNPJ"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 2);
    EXPECT_EQ(novo("TERCEIRO", "T", "12345678000199"), 0);

    db().exec("DELETE FROM FORNECEDORES WHERE CODIGO = 2");
    criarEsquemaRegistros(db());
    EXPECT_THROW(db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, CGC) "
                           "VALUES (3, 'DIRETO', '12345678000199')"),
                 DbError);
}

// Each copy saves its suppliers while the other saves its own.
constexpr int kPorCopia = 15;

TEST_F(FornecedoresDadosTest, TwoCopiesSavingAtOnceGetDifferentCodes) {
    if (const QString copia = test::copiaAtual(); !copia.isEmpty()) {
        Database outra;
        ASSERT_TRUE(outra.openShared(test::pastaDaCopia() + QStringLiteral("/DADOS/MERCADO.mdb")))
            << outra.lastError().toStdString();
        test::esperarOutraCopia();
        for (int i = 1; i <= kPorCopia; ++i) {
            Fornecedor f;
            f.razaosoc = QStringLiteral("COPIA %1 %2").arg(copia).arg(i);
            ASSERT_NO_THROW(gravarFornecedor(outra, f));
        }
        return;
    }
    test::rodarDuasCopias(
        QStringLiteral("FornecedoresDadosTest.TwoCopiesSavingAtOnceGetDifferentCodes"),
        store.programFolder());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FORNECEDORES"), 2 * kPorCopia);
    EXPECT_EQ(contar("SELECT COUNT(DISTINCT CODIGO) FROM FORNECEDORES"), 2 * kPorCopia);
    EXPECT_EQ(contar("SELECT MAX(CODIGO) FROM FORNECEDORES"), 2 * kPorCopia);
}

} // namespace
