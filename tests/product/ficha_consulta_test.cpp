#include "ficha_fixture.h"

#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "support/linhas_teste.h"

using namespace kv;
using kv::test::FichaFixture;

namespace {

// The statement with CHAVE(col) written out as the column's key.
QString consultaComChave(const char* sql) {
    return QString::fromLatin1(sql).replace(QStringLiteral("CHAVE(DESCRICAO)"),
                                            chaveTexto(QStringLiteral("DESCRICAO")));
}

QStringList codigos(const std::vector<ItemLista>& itens) {
    QStringList c;
    for (const ItemLista& i : itens)
        c << i.cod_produto;
    return c;
}

TEST(CodigoDoCampo, ZeroFillsTo13AndDropsTheCheckDigit) {
    struct Caso {
        const char* campo;
        const char* codigo;
    } casos[] = {
        {"7891000100103", "789100010010"}, // scanned EAN-13: its check digit goes
        {"0000000001236", "000000000123"}, // a 12-digit code with its digit appended
        {"1236", "000000000123"},          // short code typed with its digit
        {"  1236 ", "000000000123"},
        {"", ""},
        {"0000", ""}, // no product has code 0
        {"12A4", ""}, // not a number
        {"DESCR", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigoDoCampo(QString::fromLatin1(c.campo)), QString::fromLatin1(c.codigo))
            << c.campo;
}

TEST(ItemLista, ListTextCutsTheDescriptionTo40AndEndsWithTheCode) {
    const ItemLista item{QStringLiteral("789100010010"), QStringLiteral("3"),
                         QStringLiteral("BISCOITO RECHEADO CHOCOLATE COM MORANGO 140G")};
    const QString texto = item.textoLista();
    EXPECT_EQ(texto, QStringLiteral("BISCOITO RECHEADO CHOCOLATE COM MORANGO  7891000100103"));
    EXPECT_EQ(codigoDoItem(texto), QStringLiteral("789100010010"));
    EXPECT_EQ(codigoDoItem(ItemLista{QStringLiteral("000000000001"), QStringLiteral("7"),
                                     QStringLiteral("SAL")}
                               .textoLista()),
              QStringLiteral("000000000001"));
}

class FichaConsultaTest : public FichaFixture {
protected:
    void SetUp() override {
        FichaFixture::SetUp();
        if (HasFatalFailure()) return;
        struct P {
            const char* codigo;
            const char* descricao;
            const char* grupo;
            const char* fornecedor;
            const char* sazonalidade;
        } produtos[] = {
            {"789100000001", "BISCOITO D'AGUA 200G", "MERCEARIA", "ALFA", "NATAL-"},
            {"789100000002", "AGUA MINERAL 500ML", "BEBIDAS", "BETA", "VERAO-"},
            {"789100000003", "SABÃO 100% COCO", "LIMPEZA", "GENEROS ALIMENTICIOS DO VALE", ""},
            {"789100000004", "ARROZ_TIPO1 5KG", "MERCEARIA", "ALFA", "NATALINO-PASCOA-"},
            {"789100000005", "Feijão preto 1kg", "MERCEARIA", "GENEROS ALIMENTICIOS DO VA",
             "PASCOA-"},
        };
        for (const P& p : produtos) {
            FichaProduto f = produto(QString::fromLatin1(p.codigo), QString::fromUtf8(p.descricao));
            f.grupo = QString::fromLatin1(p.grupo);
            f.fornecedor = QString::fromLatin1(p.fornecedor);
            f.sazonalidade = QString::fromLatin1(p.sazonalidade);
            criar(f);
        }
    }
};

TEST_F(FichaConsultaTest, CodeLookUpFindsTheProductThroughItsIndex) {
    const std::optional<ItemLista> item = procurarPorCodigo(db(), QStringLiteral("789100000003"));
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->descricao, QStringLiteral("SABÃO 100% COCO"));
    EXPECT_EQ(item->digito, QStringLiteral("8"));
    EXPECT_FALSE(procurarPorCodigo(db(), QStringLiteral("789100000099")).has_value());
}

// The plans of the record's queries: each reaches its rows through an index; the search for
// a text anywhere in the description reads the description index whole, in its order.
TEST_F(FichaConsultaTest, QueriesUseTheirIndexes) {
    struct Caso {
        const char* sql;
        QVariantList params;
        const char* indice;
    } casos[] = {
        {"SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?",
         {"789100000003"},
         "PRODUTOS_CODIGO"},
        {"SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO > ? "
         "ORDER BY COD_PRODUTO ASC LIMIT 1",
         {"789100000003"},
         "PRODUTOS_CODIGO"},
        {"SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS WHERE 1 = 1 AND "
         "CHAVE(DESCRICAO) >= ? AND CHAVE(DESCRICAO) < ? ORDER BY CHAVE(DESCRICAO)",
         {"ARROZ", "ARROZ" + QString::fromUcs4(U"\U0010FFFF")},
         "PRODUTOS_DESCRICAO"},
        {"SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS WHERE 1 = 1 AND "
         "CHAVE(DESCRICAO) LIKE ? ESCAPE '\\' ORDER BY CHAVE(DESCRICAO)",
         {"%AGUA%"},
         "PRODUTOS_DESCRICAO"},
        {"SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS WHERE UPPER(GRUPO) = UPPER(?) "
         "ORDER BY CHAVE(DESCRICAO)",
         {"MERCEARIA"},
         "PRODUTOS_GRUPO"},
        {"SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
         "WHERE UPPER(FORNECEDOR) = UPPER(?) ORDER BY CHAVE(DESCRICAO)",
         {"ALFA"},
         "PRODUTOS_FORNECEDOR"},
        {"SELECT DATA, AGORA, FORNECEDOR, PRECO, QUANTIDADE, qt_COMPRADA, NOTAFISCAL "
         "FROM MEDIACUSTO WHERE COD_PRODUTO IN (?, ?) ORDER BY DATA DESC, AGORA DESC LIMIT ?",
         {"000000001234", "1234", 10},
         "MEDIACUSTO_CODIGO"},
        {"SELECT DATA, AGORA, PRECO FROM MEDIAVENDA WHERE COD_PRODUTO IN (?, ?) "
         "ORDER BY DATA DESC, AGORA DESC, ID DESC LIMIT ?",
         {"000000001234", "1234", 10},
         "MEDIAVENDA_CODIGO"},
        {"SELECT DATA, QUANTIDADE FROM DESEMPENHO WHERE COD_PRODUTO = ? AND DATA >= ? "
         "AND DATA < ? ORDER BY DATA",
         {"000000001234", "2026-02-19", "2026-03-11"},
         "DESEMPENHO_PRODUTO_DIA"},
        {"DELETE FROM TODOSOSPRECOS WHERE CODIGO IN (?, ?)",
         {"000000001234", "1234"},
         "TODOSOSPRECOS_CODIGO"},
        {"DELETE FROM DFORNEC WHERE PRODUTO IN (?, ?)",
         {"000000001234", "1234"},
         "DFORNEC_PRODUTO"},
    };
    for (const Caso& c : casos) {
        // CHAVE(col) stands for the column's key, accents and case aside.
        const PlanoConsulta p = db().plano(consultaComChave(c.sql), c.params);
        EXPECT_EQ(p.indices, QStringList{QString::fromLatin1(c.indice)}) << c.sql << "\n"
                                                                         << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << c.sql << "\n" << p.texto.toStdString();
    }
}

TEST_F(FichaConsultaTest, DescriptionSearchMatchesTheTextLiterally) {
    struct Caso {
        const char* texto;
        BuscaDescricao modo;
        QStringList esperado;
    } casos[] = {
        // An apostrophe is a plain character and breaks nothing.
        {"D'AGUA", BuscaDescricao::Contem, {"789100000001"}},
        // Anywhere in the description, in description order; letters in any case.
        {"agua", BuscaDescricao::Contem, {"789100000002", "789100000001"}},
        {"AGUA", BuscaDescricao::Inicio, {"789100000002"}},
        // Wildcards are plain characters too.
        {"100%", BuscaDescricao::Contem, {"789100000003"}},
        {"%", BuscaDescricao::Contem, {"789100000003"}},
        {"Z_T", BuscaDescricao::Contem, {"789100000004"}},
        {"A_M", BuscaDescricao::Contem, {}},
        {"_", BuscaDescricao::Contem, {"789100000004"}},
        // Accented letters in any case too, however the description was stored.
        {"sabão", BuscaDescricao::Contem, {"789100000003"}},
        {"sabão", BuscaDescricao::Inicio, {"789100000003"}},
        {"FEIJÃO", BuscaDescricao::Contem, {"789100000005"}},
        {"feijão", BuscaDescricao::Inicio, {"789100000005"}},
        // And accents aside: the plain spelling finds the accented one.
        {"FEIJAO", BuscaDescricao::Contem, {"789100000005"}},
        {"sabao", BuscaDescricao::Inicio, {"789100000003"}},
        {"NADA ASSIM", BuscaDescricao::Contem, {}},
        {"", BuscaDescricao::Contem, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigos(procurarPorDescricao(db(), QString::fromUtf8(c.texto), c.modo)),
                  c.esperado)
            << c.texto;
}

TEST_F(FichaConsultaTest, SeasonsNarrowTheSearchByWholeSeasonNames) {
    // Empty description with two seasons: every product of either, and NATAL does not take
    // NATALINO.
    EXPECT_EQ(codigos(procurarPorDescricao(db(), {}, BuscaDescricao::Contem,
                                           {QStringLiteral("NATAL"), QStringLiteral("PASCOA")})),
              (QStringList{"789100000004", "789100000001", "789100000005"}));
    // Season names, like descriptions, match in any letter case.
    for (const char* natal : {"NATAL", "natal"})
        EXPECT_EQ(codigos(procurarPorDescricao(db(), {}, BuscaDescricao::Contem,
                                               {QString::fromLatin1(natal)})),
                  QStringList{"789100000001"})
            << natal;
    EXPECT_EQ(codigos(procurarPorDescricao(db(), QStringLiteral("AGUA"), BuscaDescricao::Contem,
                                           {QStringLiteral("VERAO")})),
              QStringList{"789100000002"});
}

TEST_F(FichaConsultaTest, GroupAndSupplierListsMatchWholeNames) {
    EXPECT_EQ(codigos(procurarPorGrupo(db(), QStringLiteral("MERCEARIA"))),
              (QStringList{"789100000004", "789100000001", "789100000005"}));
    EXPECT_EQ(procurarPorGrupo(db(), QStringLiteral(" ")).size(), 5u);
    // A supplier name longer than 20 characters finds its products, not those whose stored
    // name is only its beginning.
    EXPECT_EQ(codigos(procurarPorFornecedor(db(), QStringLiteral("GENEROS ALIMENTICIOS DO VALE"))),
              QStringList{"789100000003"});
    EXPECT_EQ(codigos(procurarPorFornecedor(db(), QStringLiteral("ALFA"))),
              (QStringList{"789100000004", "789100000001"}));
    EXPECT_TRUE(procurarPorFornecedor(db(), QStringLiteral("")).empty());
}

TEST_F(FichaConsultaTest, PreviousAndNextFollowTheCodeOrder) {
    EXPECT_EQ(produtoVizinho(db(), QStringLiteral("789100000003"), Sentido::Proximo)->cod_produto,
              QStringLiteral("789100000004"));
    EXPECT_EQ(produtoVizinho(db(), QStringLiteral("789100000003"), Sentido::Anterior)->cod_produto,
              QStringLiteral("789100000002"));
    EXPECT_FALSE(produtoVizinho(db(), QStringLiteral("789100000005"), Sentido::Proximo));
    EXPECT_FALSE(produtoVizinho(db(), QStringLiteral("789100000001"), Sentido::Anterior));
}

TEST_F(FichaConsultaTest, SupplierAndGroupFieldsLookUpTheRegisters) {
    EXPECT_EQ(listaFornecedores(db()),
              (QStringList{"ALFA", "BETA", "GENEROS ALIMENTICIOS DO VALE"}));
    EXPECT_EQ(listaGrupos(db()), (QStringList{"BEBIDAS", "LIMPEZA", "MERCEARIA"}));
    // What the field shows, and the name a product stores.
    const auto nomes = [](const std::optional<NomeCadastro>& n) {
        return n ? n->mostrado + QLatin1Char('|') + n->guardado : QString();
    };
    struct Caso {
        bool grupo;
        const char* digitado;
        const char* achado; // empty: none
    };
    const Caso casos[] = {
        {false, "2", "BETA ALIMENTOS SA|BETA"},
        {false, "ALIMENTOS", "BETA ALIMENTOS SA|BETA"},
        {false, "VALE", "COMERCIAL DE GENEROS ALIMENTICIOS DO VALE|GENEROS ALIMENTICIOS DO VALE"},
        {false, "BETA", "BETA ALIMENTOS SA|BETA"}, // the legal names first
        {false, "alfa", ""},                       // case-sensitive
        {false, "9", ""},
        {true, "BEB", "BEBIDAS|BEBIDAS"},
        // A number is the group's code, as the supplier's; a code no group has finds none.
        {true, "3", "LIMPEZA|LIMPEZA"},
        {true, "7", ""},
        {true, "FRIOS", ""},
    };
    for (const Caso& c : casos) {
        const QString digitado = QString::fromUtf8(c.digitado);
        EXPECT_EQ(
            nomes(c.grupo ? procurarGrupo(db(), digitado) : procurarFornecedor(db(), digitado)),
            QString::fromUtf8(c.achado))
            << c.digitado;
    }
}

// Null taxes show as the record shows them; loading writes nothing.
TEST_F(FichaConsultaTest, LoadingShowsNullTaxesAndLeavesTheRow) {
    db().exec("UPDATE PRODUTOS SET PIS = NULL, NCM = NULL, CEST = 'cest:', CLIENTE_MAIS = NULL, "
              "PERCENTUALLUCRO = NULL WHERE COD_PRODUTO = '789100000002'");
    const auto linha = [this] {
        return linhasDaConsulta(
            db(), QStringLiteral("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = '789100000002'"));
    };
    const QStringList antes = linha();
    const std::optional<FichaProduto> f = carregarFicha(db(), QStringLiteral("789100000002"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->pis, QStringLiteral("0"));
    EXPECT_EQ(f->cest, QString());
    EXPECT_EQ(f->ncm, QString());
    EXPECT_FALSE(f->cliente_mais.has_value());
    EXPECT_FALSE(f->percentual_lucro.has_value());
    EXPECT_EQ(linha(), antes);
    EXPECT_FALSE(carregarFicha(db(), QStringLiteral("789100000099")).has_value());
}

class FichaHistoricoTest : public FichaFixture {};

TEST_F(FichaHistoricoTest, PurchasePanelKeepsItsLastRowEmptyAndFiltersByItem103) {
    const QString codigo = QStringLiteral("000000001234");
    // 20 purchases on 20 days, newest with the highest price; the older half written before
    // the zero fill, under the code 1234.
    for (int i = 1; i <= 20; ++i)
        db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
                  "QUANTIDADE, qt_COMPRADA, NOTAFISCAL) VALUES (?, ?, '10:00:00', 'ALFA', ?, 1, "
                  "2, ?)",
                  {i <= 10 ? QStringLiteral("1234") : codigo,
                   QDate(2026, 2, 1).addDays(i).toString(Qt::ISODate), Money::fromReais(i).toDb(),
                   QString::number(i)});
    std::vector<LinhaCompra> linhas = historicoCompras(db(), codigo, 11, false);
    ASSERT_EQ(linhas.size(), 10u);
    EXPECT_EQ(linhas.front().preco, Money::fromReais(20));
    EXPECT_EQ(linhas.back().preco, Money::fromReais(11));
    EXPECT_DOUBLE_EQ(linhas.front().atual(), 3);
    EXPECT_EQ(historicoCompras(db(), codigo, 30, false).back().preco, Money::fromReais(1));

    // Rows made outside invoices: an empty number shows only with item 103 "N", a null always.
    db().exec("DELETE FROM MEDIACUSTO");
    db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, PRECO, NOTAFISCAL) VALUES "
              "(?, '2026-03-01', '08:00:00', 10000, ''), (?, '2026-03-02', '08:00:00', 20000, "
              "NULL), (NULL, '2026-03-03', '08:00:00', 1, '9')",
              {codigo, codigo});
    EXPECT_EQ(historicoCompras(db(), codigo, 11, false).size(), 1u);
    EXPECT_EQ(historicoCompras(db(), codigo, 11, true).size(), 2u);
    EXPECT_FALSE(historicoCompras(db(), codigo, 11, true).front().quantidade.has_value());
    // Reading writes nothing: the row that names no product stays until the record's clean-up.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO IS NULL"), 1);
    apagarComprasSemProduto(db());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO IS NULL"), 0);

    item(103, QStringLiteral("n"));
    EXPECT_TRUE(historicoComprasCompleto(app().state));
    item(103, QStringLiteral(""));
    EXPECT_FALSE(historicoComprasCompleto(app().state));
}

TEST_F(FichaHistoricoTest, SalePanelsListNewestFirst) {
    const QString codigo = QStringLiteral("000000000077");
    db().exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) VALUES "
              "(?, 100000, '2026-03-01', '09:00:00'), (?, 120000, '2026-03-01', '11:00:00'), "
              "('77', 90000, '2026-02-01', NULL)",
              {codigo, codigo});
    const std::vector<LinhaPrecoVenda> precos = historicoPrecosVenda(db(), codigo, 10);
    ASSERT_EQ(precos.size(), 3u);
    EXPECT_EQ(precos[0].preco, Money::fromReais(12));
    EXPECT_EQ(precos[2].agora, QString());
    EXPECT_EQ(historicoPrecosVenda(db(), codigo, 2).size(), 2u);

    db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES "
              "(?, '2026-03-10', 1.5), (?, '2026-03-08', 0.25), (?, '2026-01-01', 4)",
              {codigo, codigo, codigo});
    const VendasDiarias recentes = vendasRecentes(db(), codigo);
    ASSERT_EQ(recentes.linhas.size(), 3u);
    EXPECT_EQ(recentes.linhas.front().data, QDate(2026, 3, 10));
    EXPECT_DOUBLE_EQ(recentes.total, 5.75);

    const VendasDiarias dias = vendasPorDia(db(), codigo, QDate(2026, 3, 10), 20);
    ASSERT_EQ(dias.linhas.size(), 20u);
    EXPECT_EQ(dias.linhas[0].data, QDate(2026, 3, 10));
    EXPECT_DOUBLE_EQ(dias.linhas[0].quantidade, 1.5);
    EXPECT_DOUBLE_EQ(dias.linhas[1].quantidade, 0);
    EXPECT_DOUBLE_EQ(dias.linhas[2].quantidade, 0.25);
    EXPECT_EQ(dias.linhas[19].data, QDate(2026, 2, 19));
    EXPECT_DOUBLE_EQ(dias.total, 1.75);

    const VendasDiarias nenhuma =
        vendasPorDia(db(), QStringLiteral("000000000078"), QDate(2026, 3, 10), 20);
    EXPECT_EQ(nenhuma.linhas.size(), 20u);
    EXPECT_DOUBLE_EQ(nenhuma.total, 0);
}

TEST(FichaMargens, MarkupAndMarginOfThePriceInForce) {
    FichaProduto f;
    f.preco_compra = Money::fromReais(10);
    f.preco_venda = Money::fromReais(13);
    f.preco_promocao = Money::fromReais(8);
    EXPECT_EQ(precoEmVigor(f), Money::fromReais(13));
    f.promocao_ativa = true;
    EXPECT_EQ(precoEmVigor(f), Money::fromReais(8));
    EXPECT_DOUBLE_EQ(*markupSobreCusto(f.preco_compra, Money::fromReais(13)), 30);
    EXPECT_DOUBLE_EQ(*markupSobreCusto(f.preco_compra, Money::fromReais(8)), -20);
    EXPECT_FALSE(markupSobreCusto(Money(), Money::fromReais(8)));
    EXPECT_DOUBLE_EQ(*margemSobreVenda(Money::fromReais(10), Money::fromReais(20)), 50);
    EXPECT_FALSE(margemSobreVenda(Money::fromReais(10), Money()));
    EXPECT_TRUE(unidadePeso(QStringLiteral("kg")));
    EXPECT_TRUE(unidadePeso(QStringLiteral("Quilo")));
    EXPECT_FALSE(unidadePeso(QStringLiteral("UN")));
}

} // namespace
