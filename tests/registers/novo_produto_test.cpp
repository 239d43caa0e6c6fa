#include "registers/novo_produto.h"

#include "loja_registros.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"
#include "product/ficha_produto.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace kv;

namespace {

TEST(CodigoDoCadastro, ShortensAndZeroFillsTheTypedCode) {
    struct Caso {
        const char* digitado;
        const char* item23;
        const char* codigo;
    };
    const Caso casos[] = {
        // 7 digits or more: zero-filled to 13, the last one (the check digit) dropped.
        {"7891234567895", "", "789123456789"},
        {"12345678", "", "000001234567"},
        {"1234567", "", "000000123456"},
        {"000000012345", "", "000000001234"},
        // Shorter codes lose their last digit only when longer than item 23.
        {"12345", "4", "000000001234"},
        {"1234", "4", "000000001234"},
        {"123", "", "000000000012"},
        {"57", "1", "000000000005"},
        {"57", " 2", "000000000057"},
        // Nothing left, or not a code of digits.
        {"1", "", ""},
        {"", "", ""},
        {"12a4", "", ""},
        {"12 4", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + " / " + c.item23);
        EXPECT_EQ(codigoDoCadastro(QString::fromLatin1(c.digitado), QString::fromLatin1(c.item23)),
                  QString::fromLatin1(c.codigo));
    }
    EXPECT_TRUE(codigoSomenteDigitos(QString()));
    EXPECT_TRUE(codigoSomenteDigitos(QStringLiteral("0123456789")));
    EXPECT_FALSE(codigoSomenteDigitos(QStringLiteral("12 3")));
    EXPECT_FALSE(codigoSomenteDigitos(QStringLiteral("12-3")));
    EXPECT_FALSE(codigoSomenteDigitos(QStringLiteral("١٢")));
}

TEST(PrecosDoCadastro, ReadBoxesAndComputeByMarkupInCents) {
    struct Leitura {
        const char* texto;
        Money valor;
    };
    const Leitura leituras[] = {
        {"12.50", Money::fromCents(1250)},
        {"12,50", Money::fromCents(1250)},
        {"1.234,56", Money::fromCents(123456)},
        {" 0.1234 ", Money::fromUnits(1234)},
        {"-3.2", -Money::fromCents(320)},
        // What is no amount counts 0 in the figures worked out as the operator types; the save
        // refuses it with its message.
        {"", Money()},
        {"abc", Money()},
        {"  7.5x", Money()},
        {"1.2.3", Money()},
        {"0.12345", Money()},
    };
    for (const Leitura& l : leituras)
        EXPECT_EQ(valorCaixa(QString::fromLatin1(l.texto)), l.valor) << l.texto;

    struct Conta {
        const char* base;
        const char* markup;
        const char* preco;
        const char* custo;
    };
    const Conta contas[] = {
        {"10.00", "30", "13.00", "7.00"},   {"13.00", "30", "16.90", "9.10"},
        {"3.33", "33.333", "4.44", "2.22"}, {"0", "30", "0.00", "0.00"},
        {"9.99", "0", "9.99", "9.99"},
    };
    for (const Conta& c : contas) {
        SCOPED_TRACE(std::string(c.base) + " " + c.markup);
        const Money base = valorCaixa(QString::fromLatin1(c.base));
        const Money markup = valorCaixa(QString::fromLatin1(c.markup));
        EXPECT_EQ(precoPorMarkup(base, markup).toString(), QString::fromLatin1(c.preco));
        EXPECT_EQ(custoPorMarkup(base, markup).toString(), QString::fromLatin1(c.custo));
    }
}

TEST(EntradasDaLista, AlignAndCutEveryField) {
    LinhaListaCadastro l;
    l.cod_produto = QStringLiteral("000000012345");
    l.digito = QStringLiteral("7");
    l.descricao = QStringLiteral("arroz tipo 1 pacote de cinco quilos e meio, safra nova");
    l.custo = Money::fromCents(1050);
    l.venda = Money::fromUnits(132550); // 13.255 shows 13.26
    l.percentual_lucro = Money::fromUnits(262381);

    const QString descricao =
        QStringLiteral("ARROZ TIPO 1 PACOTE DE CINCO QUILOS E MEIO, SAFRA NOVA");
    const QString numeros = QStringLiteral("      10.50      13.26   26.24");
    EXPECT_EQ(entradaPorCodigo(l), QStringLiteral("0000000123457 ") + descricao.left(40) + numeros);
    EXPECT_EQ(entradaPorDescricao(l),
              descricao.left(41) + QStringLiteral("0000000123457") + numeros);

    // No margin shows 0.00; a negative price keeps its sign; a number too wide is cut.
    l.descricao = QStringLiteral("Sal");
    l.digito = QStringLiteral(" 7 ");
    l.custo = Money::fromReais(1234567890);
    l.venda = -Money::fromCents(5);
    l.percentual_lucro.reset();
    EXPECT_EQ(entradaPorCodigo(l), QStringLiteral("000000012345 7SAL") + QString(37, ' ') +
                                       QStringLiteral(" 1234567890      -0.05    0.00"));
    EXPECT_EQ(entradaPorDescricao(l), QStringLiteral("SAL") + QString(38, ' ') +
                                          QStringLiteral("0000000123457") +
                                          QStringLiteral(" 1234567890      -0.05    0.00"));
    l.percentual_lucro = Money::fromUnits(123456789); // 12345.68 in 7
    EXPECT_TRUE(entradaPorCodigo(l).endsWith(QStringLiteral(" 12345.6")));
}

// The register's data on a new store, on the run's engine.
class NovoProdutoTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        app().state.unidades_validas = {QStringLiteral("UN"), QStringLiteral("KG")};
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')");
    }

    void produto(const QString& codigo, const QString& descricao, const QVariant& margem = 30.0,
                 const QString& tabela = QStringLiteral("PRODUTOS")) {
        db().exec(QStringLiteral("INSERT INTO %1 (COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, "
                                 "PRECOVENDA, PERCENTUALLUCRO) VALUES (?, '0', ?, 100000, "
                                 "130000, ?)")
                      .arg(tabela),
                  {codigo, descricao, margem});
    }
    void produtosNumerados(const std::vector<qint64>& numeros, bool comZeros = true) {
        Transaction t(db());
        for (qint64 n : numeros)
            produto(comZeros ? QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'))
                             : QString::number(n),
                    QStringLiteral("P%1").arg(n));
        t.commit();
    }

    // A product as the register's boxes hold it.
    static NovoProduto novo(const char* codigo, const char* descricao) {
        NovoProduto p;
        p.cod_produto = QString::fromLatin1(codigo);
        p.digito = QStringLiteral("9");
        p.descricao = QString::fromUtf8(descricao);
        p.grupo = QStringLiteral("MERCEARIA");
        p.unidade = QStringLiteral("UN");
        p.situacao_tributaria = QStringLiteral("1");
        p.preco_compra = QStringLiteral("10.00");
        p.preco_venda = QStringLiteral("13.00");
        return p;
    }

    // Rows of `tabela` whose `coluna` is one of the code's two forms.
    int linhas(const char* tabela, const char* coluna, const QString& codigo) {
        QString semZeros = codigo;
        while (semZeros.startsWith('0'))
            semZeros.remove(0, 1);
        return contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN (?, ?)")
                          .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
                      {codigo, semZeros});
    }
    QVariantList colunas(const QString& sql, const QVariantList& p = {}) {
        return db().linha(sql, p);
    }

    // What an earlier product left under 000000012345 in both forms, and a neighbour's rows.
    void restosAntigos() {
        for (const char* c : {"12345", "000000012345", "000000054321"}) {
            const QString codigo = QString::fromLatin1(c);
            db().exec("INSERT INTO TODOSOSPRECOS (CODIGO, DATA, PRECOVENDAATUAL) "
                      "VALUES (?, '2020-01-01 00:00:00', 1)",
                      {codigo});
            db().exec(
                "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, PRECO) VALUES (?, '2020-01-01', 1)",
                {codigo});
            db().exec(
                "INSERT INTO MEDIAVENDA (COD_PRODUTO, DATA, PRECO) VALUES (?, '2020-01-01', 1)",
                {codigo});
            db().exec("INSERT INTO ALTERADO (CODIGO, DATA) VALUES (?, '2020-01-01')", {codigo});
            db().exec("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, SEQUENCIA) "
                      "VALUES (?, 'VELHO', 1)",
                      {codigo});
            db().exec("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, QUANTIDADE) "
                      "VALUES (?, '000000000001', 9)",
                      {codigo});
        }
    }

    // Every row a save writes, counted, with the audit file's records.
    QList<int> pegadas() {
        return {contar("SELECT COUNT(*) FROM PRODUTOS"),
                contar("SELECT COUNT(*) FROM TODOSOSPRECOS"),
                contar("SELECT COUNT(*) FROM MEDIACUSTO"),
                contar("SELECT COUNT(*) FROM MEDIAVENDA"),
                contar("SELECT COUNT(*) FROM ALTERADO"),
                contar("SELECT COUNT(*) FROM PRECOS_ESPECIAIS"),
                contar("SELECT COUNT(*) FROM COMPOSICAO"),
                contar("SELECT COUNT(*) FROM DFORNEC"),
                contar("SELECT COUNT(*) FROM NFISCAL"),
                int(test::textosAuditoria(store).size())};
    }
};

TEST_F(NovoProdutoTest, LooksUpCodesAndDescriptionsOnTheirIndexes) {
    produto(QStringLiteral("000000012345"), QStringLiteral("Água D'Ouro 500ml"));
    produto(QStringLiteral("000000054321"), QStringLiteral("SAL"), QVariant(), "PRODUTOS_INATIVOS");

    struct Marca {
        const char* digitado;
        bool cadastrado;
    };
    const Marca marcas[] = {{"12345", true}, {"000000012345", true},  {"0012345", true},
                            {"1234", false}, {"0000000012345", true}, {"1234567890123", false},
                            {"", false},     {"12a45", false},        {"54321", false}};
    for (const Marca& m : marcas)
        EXPECT_EQ(codigoCadastrado(db(), QString::fromLatin1(m.digitado), 20), m.cadastrado)
            << m.digitado;

    const std::optional<ProdutoCadastrado> p = produtoCadastrado(db(), "000000012345", 20);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->digito, QStringLiteral("0"));
    EXPECT_EQ(p->descricao, QStringLiteral("Água D'Ouro 500ml"));
    EXPECT_FALSE(produtoCadastrado(db(), "000000054321", 20));
    EXPECT_TRUE(ficha::desativado(db(), "000000054321"));
    EXPECT_FALSE(ficha::desativado(db(), "000000012345"));

    EXPECT_TRUE(descricaoCadastrada(db(), QStringLiteral("ÁGUA D'OURO 500ML")));
    EXPECT_TRUE(descricaoCadastrada(db(), QStringLiteral("  Água D'Ouro 500ml ")));
    EXPECT_FALSE(descricaoCadastrada(db(), QStringLiteral("Água D'Ouro")));
    EXPECT_FALSE(descricaoCadastrada(db(), QStringLiteral("SAL")));
    EXPECT_FALSE(descricaoCadastrada(db(), QString()));

    struct Plano {
        const char* sql;
        const char* indice;
        const char* tabela;
    };
    const Plano planos[] = {
        // The free-code walk reads the codes in order from the code's index.
        {"SELECT COD_PRODUTO FROM PRODUTOS WHERE COD_PRODUTO >= ? AND COD_PRODUTO <= ? "
         "ORDER BY COD_PRODUTO",
         "PRODUTOS_CODIGO", "PRODUTOS"},
        // A registered code: every form of its number, on the code's index.
        {"SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO IN (?, ?, ?) "
         "ORDER BY CASE WHEN COD_PRODUTO = ? THEN 0 ELSE 1 END, COD_PRODUTO LIMIT 1",
         "PRODUTOS_CODIGO", "PRODUTOS"},
        // A description taken: its key, then its capitals (CHAVE stands for the key).
        {"SELECT 1 FROM PRODUTOS WHERE CHAVE(DESCRICAO) = ? AND UPPER(DESCRICAO) = UPPER(?) "
         "LIMIT 1",
         "PRODUTOS_DESCRICAO", "PRODUTOS"},
        {"SELECT 1 FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = ? LIMIT 1",
         "PRODUTOS_INATIVOS_CODIGO", "PRODUTOS_INATIVOS"},
        {"SELECT COD_PRODUTO FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO >= ? AND COD_PRODUTO <= ?",
         "PRODUTOS_INATIVOS_CODIGO", "PRODUTOS_INATIVOS"},
    };
    for (const Plano& c : planos) {
        const QString sql = QString::fromLatin1(c.sql).replace(
            QStringLiteral("CHAVE(DESCRICAO)"), chaveTexto(QStringLiteral("DESCRICAO")));
        QVariantList valores;
        for (qsizetype i = 0; i < sql.count('?'); ++i)
            valores << QStringLiteral("00000000000%1").arg(i + 1);
        const PlanoConsulta plano = db().plano(sql, valores);
        EXPECT_TRUE(plano.indices.contains(QString::fromLatin1(c.indice)))
            << plano.texto.toStdString();
        EXPECT_FALSE(plano.varreduras.contains(QString::fromLatin1(c.tabela)))
            << plano.texto.toStdString();
    }
}

TEST_F(NovoProdutoTest, TheListReadsEveryProductAndWritesNothing) {
    produto(QStringLiteral("000000012345"), QStringLiteral("arroz"), 26.5);
    produto(QStringLiteral("000000000077"), QStringLiteral("feijão"), QVariant());
    std::vector<LinhaListaCadastro> l = listaCadastro(db());
    ASSERT_EQ(l.size(), 2u);
    std::sort(l.begin(), l.end(),
              [](const auto& a, const auto& b) { return a.cod_produto < b.cod_produto; });
    EXPECT_EQ(l[0].cod_produto, QStringLiteral("000000000077"));
    EXPECT_FALSE(l[0].percentual_lucro);
    EXPECT_EQ(l[0].custo, Money::fromReais(10));
    EXPECT_EQ(l[0].venda, Money::fromReais(13));
    EXPECT_TRUE(entradaPorCodigo(l[0]).endsWith(QStringLiteral("      10.00      13.00    0.00")));
    EXPECT_TRUE(entradaPorDescricao(l[0]).startsWith(QStringLiteral("FEIJÃO ")));
    ASSERT_TRUE(l[1].percentual_lucro);
    EXPECT_EQ(l[1].percentual_lucro->toString(), QStringLiteral("26.50"));
    EXPECT_TRUE(db().scalar("SELECT PERCENTUALLUCRO FROM PRODUTOS WHERE COD_PRODUTO = ?",
                            {QStringLiteral("000000000077")})
                    .isNull());
}

TEST_F(NovoProdutoTest, FreeCodesAreTheGapsBelowTheHighestCode) {
    auto faixa = [](qint64 de, qint64 ate, std::vector<qint64> fora = {}) {
        std::vector<qint64> v;
        for (qint64 n = de; n <= ate; ++n)
            if (std::find(fora.begin(), fora.end(), n) == fora.end()) v.push_back(n);
        return v;
    };
    struct Caso {
        const char* nome;
        std::vector<qint64> produtos;
        std::vector<qint64> semZeros; // codes kept without their leading zeros
        std::vector<qint64> desativados;
        int limite;
        std::vector<qint64> vazios;
    };
    const Caso casos[] = {
        {"three gaps", faixa(1, 20, {3, 4, 7}), {}, {}, 50, {3, 4, 7}},
        {"one more than the count", faixa(1, 20, {2, 3, 4}), {}, {}, 1, {2, 3}},
        {"a deactivated gap counts", faixa(1, 20, {3, 4, 7}), {}, {4}, 1, {3}},
        {"a deactivated gap is not offered", faixa(1, 20, {3, 4, 7}), {}, {4}, 50, {3, 7}},
        {"thirteen products", faixa(1, 14, {5}), {}, {}, 50, {}},
        {"no gap", faixa(1, 20), {}, {}, 50, {}},
        {"an unpadded code holds its number", faixa(1, 20, {3, 4, 7}), {4}, {}, 50, {3, 7}},
        {"codes far apart",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 7891000000001LL},
         {},
         {},
         3,
         {14, 15, 16, 17}},
        {"count 0", faixa(1, 20, {3, 4, 7}), {}, {}, 0, {3}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec("DELETE FROM PRODUTOS");
        db().exec("DELETE FROM PRODUTOS_INATIVOS");
        produtosNumerados(c.produtos);
        produtosNumerados(c.semZeros, false);
        for (qint64 n : c.desativados)
            produto(QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0')), "X", 0.0,
                    "PRODUTOS_INATIVOS");
        EXPECT_EQ(codigosVaziosCadastro(db(), c.limite), c.vazios);
    }
    // Codes that are not numbers are passed over.
    db().exec("DELETE FROM PRODUTOS");
    produtosNumerados(faixa(1, 20, {3, 4, 7}));
    produto(QStringLiteral("ABC"), "X");
    produto(QStringLiteral("00000000000A"), "Y");
    EXPECT_EQ(codigosVaziosCadastro(db(), 50), (std::vector<qint64>{3, 4, 7}));
}

TEST_F(NovoProdutoTest, TheFirstProductTakesPriceListNumberZeroThenTheHighestPlusOne) {
    ASSERT_TRUE(gravarNovoProduto(app(), novo("000000000001", "UM")));
    ASSERT_TRUE(gravarNovoProduto(app(), novo("000000000002", "DOIS")));
    db().exec("UPDATE PRODUTOS SET PRECO1 = 41 WHERE COD_PRODUTO = '000000000001'");
    ASSERT_TRUE(gravarNovoProduto(app(), novo("000000000003", "TRES")));
    EXPECT_EQ(db().textos("SELECT PRECO1 FROM PRODUTOS ORDER BY COD_PRODUTO"),
              QStringList({"41", "1", "42"}));
}

TEST_F(NovoProdutoTest, SavesTheProductWithEveryRowThatGoesWithIt) {
    restosAntigos();
    produto(QStringLiteral("000000000001"), QStringLiteral("COMPONENTE UM"));
    produto(QStringLiteral("000000000002"), QStringLiteral("COMPONENTE DOIS"));
    db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES (7, 'X', 'ALFA')");
    db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) "
              "VALUES (8, 'X', 'D''OURO ALIMENTOS')");
    NovoProduto p = novo("000000012345", "  Café D'Ouro 500g ");
    p.fornecedor = QStringLiteral("d'ouro alimentos");
    p.estoque_atual = QStringLiteral("12.5");
    p.estoque_minimo = QStringLiteral("3");
    p.preco_compra = QStringLiteral("10.50");
    p.preco_venda = QStringLiteral("14,99");
    p.descricao_abreviada = QStringLiteral("CAFE OURO");
    p.percentual_lucro = QStringLiteral("42.76");
    p.validade = QStringLiteral("180");
    p.salao = QStringLiteral("2");
    p.deposito = QStringLiteral("10.5");
    p.aplicacao = QStringLiteral("moído");
    p.sif = QStringLiteral("123");
    p.cliente_mais = QStringLiteral("13.90");
    p.qt_maxima = QStringLiteral("6");
    p.etiqueta_grande = true;
    p.pede_supervisor = true;
    p.sazonalidade = QStringLiteral(" NATAL-PASCOA- ");
    // The rates are stored in their plain number form.
    p.pis = "1,65";
    p.cofins = "7.60";
    p.ipi = "0";
    p.cfop = "5102";
    p.genero = "00";
    p.cest = "cest:";
    p.ncm = "09012100";
    p.precos_especiais = {{"ATACADO", "12.00", "6", ""},
                          {"", "", " ", ""},
                          {"CAIXA", "12.50", "12", ""},
                          {"PACOTE", "", "", ""},
                          {"FARDO", "11.50", "24", ""}};
    p.kit = QList<LinhaComposicao>{
        {"0000000000017", 2}, {"", 5}, {"0000000000024", 1}, {"0000000000031", 0}};

    const ResultadoFicha r = gravarNovoProduto(app(), p);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    const QString c = QStringLiteral("000000012345");
    const QString hoje = app().clock().today().toString(Qt::ISODate);

    const QVariantList l = colunas(
        "SELECT DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, SITUACAOTRIBUTARIA, ESTOQUEATUAL, "
        "ESTOQUEMINIMO, PRECOCOMPRA, PRECOVENDA, DESCRICAOABREVIADA, PERCENTUALLUCRO, VALIDADE, "
        "SALAO, DEPOSITO, APLICACAO, SIF, CLIENTE_MAIS, PRECO2, ETIQUETAGRANDE, UNIT1, "
        "SAZONALIDADE, PIS, COFINS, IPI, CFOP, GENERO, CEST, NCM, METODO, DATAULTIMACOMPRA, "
        "USA_COMPOSICAO, PRECO1 FROM PRODUTOS WHERE COD_PRODUTO = ?",
        {c});
    ASSERT_EQ(l.size(), 33);
    const QVariantList esperado = {"7",
                                   "Café D'Ouro 500g",
                                   "d'ouro alimentos",
                                   "MERCEARIA",
                                   "UN",
                                   "1",
                                   12.5,
                                   3.0,
                                   105000,
                                   149900,
                                   "CAFE OURO",
                                   42.76,
                                   "180",
                                   2.0,
                                   10.5,
                                   "moído",
                                   "123",
                                   139000,
                                   6.0,
                                   1,
                                   1,
                                   "NATAL-PASCOA-",
                                   "1.65",
                                   "7.6",
                                   "0",
                                   "5102",
                                   "00",
                                   "",
                                   "09012100",
                                   1,
                                   hoje,
                                   1,
                                   0};
    for (qsizetype i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(l.at(i).toString(), esperado.at(i).toString()) << "column " << i;

    // The earlier product's rows are gone; one new row in each history; the neighbour keeps its.
    EXPECT_EQ(linhas("TODOSOSPRECOS", "CODIGO", c), 1);
    EXPECT_EQ(linhas("MEDIACUSTO", "COD_PRODUTO", c), 1);
    EXPECT_EQ(linhas("MEDIAVENDA", "COD_PRODUTO", c), 1);
    EXPECT_EQ(linhas("ALTERADO", "CODIGO", c), 0);
    for (const char* t : {"TODOSOSPRECOS", "ALTERADO"})
        EXPECT_EQ(linhas(t, "CODIGO", "000000054321"), 1) << t;
    EXPECT_EQ(linhas("COMPOSICAO", "COD_PRODUTO_MASTER", "000000054321"), 1);
    EXPECT_EQ(colunas("SELECT DESCRICAO, FORNECEDOR, PRECOVENDAANTERIOR, PRECOCUSTOANTERIOR, "
                      "PRECOVENDAATUAL, PRECOCUSTOATUAL FROM TODOSOSPRECOS WHERE CODIGO = ?",
                      {c}),
              QVariantList({"Café D'Ouro 500g", "d'ouro alimentos", 0, 0, 149900, 105000}));
    const QVariantList custo = colunas("SELECT PRECO, FORNECEDOR, DATA, QUANTIDADE, qt_COMPRADA, "
                                       "NOTAFISCAL FROM MEDIACUSTO WHERE COD_PRODUTO = ?",
                                       {c});
    EXPECT_EQ(custo, QVariantList({105000, "d'ouro alimentos", hoje, 0.0, 12.5, ""}));
    EXPECT_EQ(db().scalar("SELECT PRECO FROM MEDIAVENDA WHERE COD_PRODUTO = ?", {c}).toLongLong(),
              149900);

    // Special prices: named rows only, numbered over the rows written.
    QSqlQuery e =
        db().query("SELECT VENDIDO_COMO, PRECO, QUANTIDADES, LIMITE_POR_VENDA, SEQUENCIA "
                   "FROM PRECOS_ESPECIAIS WHERE CODIGO IN (?, '12345') ORDER BY SEQUENCIA",
                   {c});
    QStringList especiais;
    while (e.next())
        especiais << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(e.value(0).toString(),
                              e.value(1).isNull() ? "null" : e.value(1).toString(),
                              e.value(2).isNull() ? "null" : e.value(2).toString(),
                              e.value(3).toString(), e.value(4).toString());
    EXPECT_EQ(especiais,
              QStringList({"ATACADO|120000|6|0|1", "CAIXA|125000|12|0|2", "FARDO|115000|24|0|3"}));

    // The kit: quantities above 0, the smallest first; the earlier kit is gone.
    QSqlQuery k = db().query("SELECT COD_PRODUTO, QUANTIDADE FROM COMPOSICAO "
                             "WHERE COD_PRODUTO_MASTER IN (?, '12345') ORDER BY ID",
                             {c});
    QStringList kit;
    while (k.next())
        kit << k.value(0).toString() + "x" + QString::number(k.value(1).toDouble());
    EXPECT_EQ(kit, QStringList({"000000000002x1", "000000000001x2"}));

    // The supplier found despite the apostrophe and the letter case.
    EXPECT_EQ(colunas("SELECT FORNECEDOR, PRODUTO, PRECOCUSTO, DATA FROM DFORNEC"),
              QVariantList({8, c, 105000, hoje}));

    const QVariantList nf =
        colunas("SELECT RAZAOSOCIAL, CODPRODUTO, DESCRICAO, QTD, QUANTIDADE, PRECOFINAL, "
                "PRECOVENDA, UNIDADE, DEMISSA, ACRESCIMO FROM NFISCAL");
    EXPECT_EQ(nf, QVariantList({"Entrada no cadastro", c, "Café D'Ouro 500g", 12.5, 12.5, 105000,
                                149900, "UN", hoje, 0.0}));
    EXPECT_EQ(test::textosAuditoria(store),
              QStringList({QStringLiteral("Cadastro do PRODUTO Café D'Ouro 500g")}));
}

// A margin given is stored as the cost and the price stored give it; without both, as typed;
// none given stays none.
TEST_F(NovoProdutoTest, TheMarginStoredIsTheOneOfThePricesStored) {
    const struct {
        const char* custo;
        const char* venda;
        const char* margem;
        std::optional<double> gravada;
    } casos[] = {
        {"10", "3", "75", -70.0}, {"10", "13", "30", 30.0},  {"3.33", "4.44", "0", 33.33},
        {"0", "13", "30", 30.0},  {"10", "0", "12,5", 12.5}, {"10", "3", "", std::nullopt},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.custo) + " " + c.venda + " " + c.margem);
        const QString codigo = QStringLiteral("%1").arg(++n, 12, 10, QLatin1Char('0'));
        NovoProduto p = novo("", "MARGEM");
        p.cod_produto = codigo;
        p.descricao += QString::number(n);
        p.preco_compra = QString::fromLatin1(c.custo);
        p.preco_venda = QString::fromLatin1(c.venda);
        p.percentual_lucro = QString::fromLatin1(c.margem);
        ASSERT_TRUE(gravarNovoProduto(app(), p));
        const QVariant margem =
            db().scalar("SELECT PERCENTUALLUCRO FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo});
        if (!c.gravada) {
            EXPECT_TRUE(margem.isNull());
            continue;
        }
        EXPECT_DOUBLE_EQ(margem.toDouble(), *c.gravada);
    }
}

// A group or supplier chosen from a list that another machine deleted since is refused in the
// save's own transaction: no product with a group nobody has, nor one without its supplier link.
TEST_F(NovoProdutoTest, AGroupOrSupplierNoLongerRegisteredIsRefused) {
    db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES (8, 'X', 'D''OURO')");
    const QList<int> antes = pegadas();
    const struct {
        const char* grupo;
        const char* fornecedor;
        const char* mensagem; // empty: saved
    } casos[] = {
        {"BEBIDAS", "D'OURO", "000000054321 FEIJAO: Este grupo não está cadastrado!"},
        {"MERCEARIA", "ATACADO", "Este fornecedor não está cadastrado!"},
        {"BEBIDAS", "ATACADO", "Este fornecedor não está cadastrado!"},
        {"mercearia", "d'ouro", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.grupo) + " / " + c.fornecedor);
        NovoProduto p = novo("000000054321", "FEIJAO");
        p.grupo = QString::fromUtf8(c.grupo);
        p.fornecedor = QString::fromUtf8(c.fornecedor);
        const ResultadoFicha r = gravarNovoProduto(app(), p);
        if (!*c.mensagem) {
            ASSERT_TRUE(r) << r.mensagem.toStdString();
            continue;
        }
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
        EXPECT_EQ(pegadas(), antes);
    }
    EXPECT_EQ(colunas("SELECT FORNECEDOR, PRODUTO FROM DFORNEC"),
              QVariantList({8, QStringLiteral("000000054321")}));
}

// The audit file is appended only once the product is stored: a commit that fails leaves
// neither rows nor an audit record, and the next save writes one.
TEST_F(NovoProdutoTest, ACommitThatFailsLeavesNoAuditRecord) {
    const QList<int> antes = pegadas();
    test::recusarNoCommit(db(), QStringLiteral("PRODUTOS"), QStringLiteral("INSERT"));
    const ResultadoFicha r = gravarNovoProduto(app(), novo("000000012345", "FEIJAO"));
    test::permitirCommit(db());
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o erro: ")))
        << r.mensagem.toStdString();
    EXPECT_EQ(pegadas(), antes);
    EXPECT_TRUE(test::textosAuditoria(store).isEmpty());

    db().exec(db().onServer() ? QStringLiteral("DROP TRIGGER recusa_no_fim ON PRODUTOS")
                              : QStringLiteral("DROP TRIGGER recusa_no_fim"));
    ASSERT_TRUE(gravarNovoProduto(app(), novo("000000012345", "FEIJAO")));
    EXPECT_EQ(test::textosAuditoria(store),
              QStringList({QStringLiteral("Cadastro do PRODUTO FEIJAO")}));
}

TEST_F(NovoProdutoTest, ClearsTheRowsOfEveryCodeOfTheSameNumberAndLinksABlankPaddedSupplier) {
    struct Resto {
        const char* codigo;
        bool apagado;
    };
    const Resto restos[] = {{"12345", true},
                            {"0012345", true},
                            {"000000012345", true},
                            {"0000000012345", true},
                            {"00000000000000012345", true},
                            {"123450", false},
                            {"1234", false},
                            {"000000012346", false}};
    for (const Resto& r : restos) {
        db().exec("INSERT INTO TODOSOSPRECOS (CODIGO, DATA, PRECOVENDAATUAL) "
                  "VALUES (?, '2020-01-01 00:00:00', 1)",
                  {r.codigo});
        db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, PRECO) VALUES (?, '2020-01-01', 1)",
                  {r.codigo});
        db().exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, DATA, PRECO) VALUES (?, '2020-01-01', 1)",
                  {r.codigo});
        db().exec("INSERT INTO ALTERADO (CODIGO, DATA) VALUES (?, '2020-01-01')", {r.codigo});
    }
    // The supplier list shows the name with the blank it was stored with.
    db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES (7, 'X', 'ALFA ')");
    NovoProduto p = novo("000000012345", "CAFE");
    p.fornecedor = QStringLiteral("ALFA ");
    ASSERT_TRUE(gravarNovoProduto(app(), p));

    const QString novoCodigo = QStringLiteral("000000012345");
    for (const Resto& r : restos)
        for (const auto& [tabela, coluna] : {std::pair{"TODOSOSPRECOS", "CODIGO"},
                                             {"MEDIACUSTO", "COD_PRODUTO"},
                                             {"MEDIAVENDA", "COD_PRODUTO"},
                                             {"ALTERADO", "CODIGO"}}) {
            const int ficou =
                contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND "
                                      "DATA LIKE '2020%'")
                           .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
                       {r.codigo});
            EXPECT_EQ(ficou, r.apagado ? 0 : 1) << tabela << " " << r.codigo;
        }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = ?", {novoCodigo}), 1);
    EXPECT_EQ(colunas("SELECT FORNECEDOR, PRODUTO FROM DFORNEC"), QVariantList({7, novoCodigo}));
}

// A code a deleted product held is offered again as free: the new product saved under it has
// none of the deleted one's daily sales nor its supplier links, and the neighbour keeps its own.
TEST_F(NovoProdutoTest, ANewProductUnderADeletedOnesCodeInheritsNoSalesNorLinks) {
    const QString c = QStringLiteral("000000012345");
    for (const char* codigo : {"000000012345", "000000054321"}) {
        for (const char* dia : {"2026-03-01", "2026-03-02"})
            db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, 4)",
                      {QString::fromLatin1(codigo), QString::fromLatin1(dia)});
        db().exec("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) "
                  "VALUES (9, ?, 100, '2020-01-01')",
                  {QString::fromLatin1(codigo)});
    }
    ASSERT_TRUE(gravarNovoProduto(app(), novo("000000012345", "CAFE")));
    EXPECT_EQ(linhas("DESEMPENHO", "COD_PRODUTO", c), 0);
    EXPECT_EQ(linhas("DFORNEC", "PRODUTO", c), 0);
    EXPECT_EQ(linhas("DESEMPENHO", "COD_PRODUTO", "000000054321"), 2);
    EXPECT_EQ(linhas("DFORNEC", "PRODUTO", "000000054321"), 1);
}

TEST_F(NovoProdutoTest, EmptyBoxesStoreBlanksAndZerosAndNoSupplierNoLink) {
    NovoProduto p = novo("000000000099", "Sabão");
    p.grupo.clear();
    p.preco_compra.clear();
    p.preco_venda.clear();
    ASSERT_TRUE(gravarNovoProduto(app(), p));
    const QVariantList l =
        colunas("SELECT GRUPO, UNIDADE, SITUACAOTRIBUTARIA, DESCRICAOABREVIADA, ESTOQUEATUAL, "
                "ESTOQUEMINIMO, PRECOCOMPRA, PRECOVENDA, PERCENTUALLUCRO, USA_COMPOSICAO, "
                "METODO FROM PRODUTOS");
    ASSERT_EQ(l.size(), 11);
    EXPECT_EQ(l.mid(0, 4), QVariantList({" ", "UN", "1", " "}));
    for (int i : {4, 5, 6, 7})
        EXPECT_EQ(l.at(i).toDouble(), 0.0) << i;
    EXPECT_TRUE(l.at(8).isNull());
    EXPECT_EQ(l.at(9).toInt(), 0);
    EXPECT_EQ(l.at(10).toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT qt_COMPRADA FROM MEDIACUSTO").toDouble(), 0.0);
    EXPECT_EQ(colunas("SELECT QTD, QUANTIDADE FROM NFISCAL"), QVariantList({0.0, 0.0}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM COMPOSICAO"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRECOS_ESPECIAIS"), 0);
}

TEST_F(NovoProdutoTest, RefusalsAndFailuresWriteNothing) {
    produto(QStringLiteral("000000012345"), QStringLiteral("ARROZ"));
    // A product stored without the zero fill: its number is taken too.
    produto(QStringLiteral("777"), QStringLiteral("LEGADO"));
    db().exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, DATA, PRECO) VALUES ('777', '2020-01-01', 1)");
    restosAntigos();
    produto(QStringLiteral("000000000001"), QStringLiteral("COMPONENTE"));
    const QList<int> antes = pegadas();

    app().state.nivel_operador = 0;
    ResultadoFicha r = gravarNovoProduto(app(), novo("000000000010", "NOVO"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(kSemPermissaoFicha));
    EXPECT_EQ(pegadas(), antes);
    app().state.nivel_operador = 2;

    r = gravarNovoProduto(app(), novo("000000012345", "OUTRO"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem,
              QStringLiteral("Este produto 000000012345-0 já está cadastrado, é ARROZ"));
    EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
    EXPECT_EQ(r.campo, CampoFicha::Codigo);
    EXPECT_EQ(pegadas(), antes);
    r = gravarNovoProduto(app(), novo("000000000777", "NOVO"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QStringLiteral("Este produto 777-0 já está cadastrado, é LEGADO"));
    EXPECT_EQ(pegadas(), antes);

    for (const char* codigo : {"", "12345", "00000001234a"}) {
        r = gravarNovoProduto(app(), novo(codigo, "SEM CODIGO"));
        EXPECT_FALSE(r) << codigo;
        EXPECT_TRUE(r.mensagem.isEmpty()) << codigo;
    }
    // Code 0 names no product: said, never a silent refusal.
    r = gravarNovoProduto(app(), novo("000000000000", "CODIGO ZERO"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QStringLiteral("Código: \"000000000000\" não serve: o código de um "
                                         "produto não pode ser zero."));
    EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
    EXPECT_EQ(r.campo, CampoFicha::Codigo);
    EXPECT_EQ(pegadas(), antes);

    // An NCM is digits, as every writer of the products stores it.
    NovoProduto ncm = novo("000000054321", "NCM COM PONTOS");
    ncm.ncm = QStringLiteral("0402.10.10");
    r = gravarNovoProduto(app(), ncm);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QStringLiteral("000000054321 NCM COM PONTOS: Coluna \"NCM\": "
                                         "\"0402.10.10\" não é um número válido."));
    EXPECT_EQ(pegadas(), antes);

    // A special price without its kind's name or without its quantity, a kit component no longer
    // registered, and a stock that is not the sum of the two places where the store keeps them
    // apart.
    const struct {
        std::function<void(NovoProduto&)> mudar;
        const char* mensagem;
    } recusas[] = {
        {[](NovoProduto& p) {
             p.precos_especiais = {{"ATACADO", "1.00", "6", ""}, {"", "", "6", ""}};
         },
         "Preço especial \"6\" sem nome em \"Vendido como\": escreva o nome ou apague a linha."},
        {[](NovoProduto& p) {
             p.precos_especiais = {{"ATACADO", "", "", ""}, {"CAIXA", "1.00", "", ""}};
         },
         "Preço especial \"CAIXA\": digite o preço e a quantidade, ou apague os dois."},
        {[](NovoProduto& p) {
             p.kit = QList<LinhaComposicao>{{"000000000001", 1}, {"000000000009", 2}};
         },
         "O produto 000000000009, componente deste produto composto, não está mais cadastrado. "
         "Nada foi gravado."},
        {[this](NovoProduto& p) {
             app().state.itens_configuracao[27] = QStringLiteral("S");
             p.estoque_atual = QStringLiteral("5");
             p.salao = QStringLiteral("1");
             p.deposito = QStringLiteral("2,5");
         },
         "Estoque Atual: \"5\" não é a soma da Quant. no Salão com a Quant. Depósito (3.5). "
         "Confira as quantidades."},
    };
    const QString item28 = app().state.itens_configuracao[27];
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.mensagem);
        NovoProduto p = novo("000000054321", "RECUSADO");
        c.mudar(p);
        r = gravarNovoProduto(app(), p);
        app().state.itens_configuracao[27] = item28;
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
        EXPECT_EQ(pegadas(), antes);
    }

    // The unit and the tax situation by the product record's rules, whatever the window let
    // through: a row stored here is one the record can save again.
    const struct {
        const char* unidade;
        const char* situacao;
        const char* mensagem;
        Dialogs::Icon icone;
    } regras[] = {
        {"XYZ", "1", "A UNIDADE está INCORRETA.", Dialogs::Icon::Critical},
        {"POT", "1", "A UNIDADE está INCORRETA.", Dialogs::Icon::Critical},
        {"kg", "1", "A UNIDADE está INCORRETA.", Dialogs::Icon::Critical},
        {"", "1", "Preciso da UNIDADE.", Dialogs::Icon::Critical},
        {" ", "1", "Preciso da UNIDADE.", Dialogs::Icon::Critical},
        {"UN", "", "Deve estar entre 1 e 12", Dialogs::Icon::Warning},
        {"UN", " ", "Deve estar entre 1 e 12", Dialogs::Icon::Warning},
        {"KG", "13", "Deve estar entre 1 e 12", Dialogs::Icon::Warning},
        {"KG", "0", "Deve estar entre 1 e 12", Dialogs::Icon::Warning},
        {"KG", "1a", "Deve estar entre 1 e 12", Dialogs::Icon::Warning},
    };
    for (const auto& c : regras) {
        SCOPED_TRACE(std::string(c.unidade) + " / " + c.situacao);
        NovoProduto p = novo("000000054321", "UNIDADE OU SITUACAO");
        p.unidade = QString::fromLatin1(c.unidade);
        p.situacao_tributaria = QString::fromLatin1(c.situacao);
        r = gravarNovoProduto(app(), p);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.icone, c.icone);
        EXPECT_EQ(pegadas(), antes);
    }

    // A failure at the last row: the deletes and every row before it are rolled back.
    for (const char* tabela : {"NFISCAL", "COMPOSICAO", "PRODUTOS"}) {
        SCOPED_TRACE(tabela);
        test::recusar(db(), QString::fromLatin1(tabela), "INSERT", "disco cheio");
        NovoProduto p = novo("000000054321", "PARA FALHAR");
        p.kit = QList<LinhaComposicao>{{"0000000000017", 2}};
        r = gravarNovoProduto(app(), p);
        test::permitir(db(), QString::fromLatin1(tabela));
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o erro: ")))
            << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("disco cheio")));
        EXPECT_EQ(pegadas(), antes);
    }
    NovoProduto certo = novo("000000054321", "AGORA VAI");
    certo.unidade = QStringLiteral(" KG ");
    certo.situacao_tributaria = QStringLiteral("12");
    EXPECT_TRUE(gravarNovoProduto(app(), certo));
    EXPECT_EQ(colunas("SELECT UNIDADE, SITUACAOTRIBUTARIA FROM PRODUTOS WHERE COD_PRODUTO = ?",
                      {QStringLiteral("000000054321")}),
              QVariantList({"KG", "12"}));
}

} // namespace
