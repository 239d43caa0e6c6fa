#include "product/lote.h"

#include "common/conflito.h"
#include "product/ficha_fixture.h"
#include "product/sazonalidade.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"

#include <QSqlRecord>

namespace kv::test {
namespace {

// A small catalogue for the batch tab: texts with wildcards and an apostrophe, two groups,
// two suppliers, a promotion and a season.
class LoteTest : public FichaFixture {
protected:
    void SetUp() override {
        FichaFixture::SetUp();
        struct Item {
            const char* codigo;
            const char* descricao;
            const char* abreviada;
            const char* fornecedor;
            const char* grupo;
        } itens[] = {
            {"789100000001", "AGUA MINERAL 500ML", "AGUA MIN", "ALFA", "BEBIDAS"},
            {"789100000002", "SUCO D'UVA 100%", "SUCO UVA", "BETA", "BEBIDAS"},
            {"789100000003", "SABAO EM PO", "SABAO", "ALFA", "LIMPEZA"},
            {"789200000004", "ARROZ_TIPO 1", "ARROZ", "BETA", "MERCEARIA"},
            {"789200000005", "FEIJAO AGUA BOA", "FEIJAO", "ALFA", "MERCEARIA"},
        };
        for (const Item& i : itens) {
            FichaProduto f =
                produto(QString::fromLatin1(i.codigo), QString::fromLatin1(i.descricao));
            f.descricao_abreviada = QString::fromLatin1(i.abreviada);
            f.fornecedor = QString::fromLatin1(i.fornecedor);
            f.grupo = QString::fromLatin1(i.grupo);
            f.ncm = QStringLiteral("22011000");
            f.aliq_nac = Money::fromCents(1345);
            criar(f);
        }
        db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 1, PRECOPROMOCAO = 600 * 100 "
                  "WHERE COD_PRODUTO = '789100000003'");
        gravarSazonalidades(db(), QStringLiteral("789200000004"), QStringLiteral("PASCOA-"));
        db().exec("UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 5, IMPRESSO = 1");
    }

    static QStringList codigos(const std::vector<LinhaLote>& linhas) {
        QStringList c;
        for (const LinhaLote& l : linhas)
            c << l.codigo;
        return c;
    }

    // Every row of the search, loaded and unchanged, for a save.
    std::vector<LinhaGravacaoLote> carregar(const CriteriosLote& c) {
        std::vector<LinhaGravacaoLote> linhas;
        for (const LinhaLote& l : pesquisarLote(db(), c).linhas)
            linhas.push_back({l, l, false, false});
        return linhas;
    }
    std::vector<LinhaGravacaoLote> bebidas() {
        CriteriosLote c;
        c.grupo = QStringLiteral("BEBIDAS");
        return carregar(c);
    }

    struct Historicos {
        int precos, custos, vendas;
        bool operator==(const Historicos&) const = default;
    };
    Historicos historicos() {
        return {contar("SELECT COUNT(*) FROM TODOSOSPRECOS"),
                contar("SELECT COUNT(*) FROM MEDIACUSTO"),
                contar("SELECT COUNT(*) FROM MEDIAVENDA")};
    }

    QVariantList linhaProduto(const QString& tabela, const QString& codigo) {
        QSqlQuery q = db().query(
            QStringLiteral("SELECT * FROM %1 WHERE COD_PRODUTO = ?").arg(tabela), {codigo});
        QVariantList valores;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                valores << q.value(i);
        return valores;
    }
};

TEST_F(LoteTest, SearchCriteriaMatchLiterallyAndInDescriptionOrder) {
    struct Caso {
        const char* nome;
        CriteriosLote criterios;
        QStringList esperado;
    };
    const auto criterios = [](auto&& preencher) {
        CriteriosLote c;
        preencher(c);
        return c;
    };
    const Caso casos[] = {
        {"contains",
         criterios([](CriteriosLote& c) { c.descricao = "agua"; }),
         {"789100000001", "789200000005"}},
        {"from the start",
         criterios([](CriteriosLote& c) {
             c.descricao = "agua";
             c.pelo_inicio = true;
         }),
         {"789100000001"}},
        {"abbreviated",
         criterios([](CriteriosLote& c) {
             c.descricao = "uva";
             c.abreviada = true;
         }),
         {"789100000002"}},
        {"code prefix",
         criterios([](CriteriosLote& c) { c.codigo = "7892"; }),
         {"789200000004", "789200000005"}},
        {"group",
         criterios([](CriteriosLote& c) { c.grupo = "bebidas"; }),
         {"789100000001", "789100000002"}},
        {"supplier from the start",
         criterios([](CriteriosLote& c) {
             c.fornecedor = "BET";
             c.pelo_inicio = true;
         }),
         {"789200000004", "789100000002"}},
        {"supplier and group",
         criterios([](CriteriosLote& c) {
             c.fornecedor = "alfa";
             c.grupo = "MERCEARIA";
         }),
         {"789200000005"}},
        {"promotion", criterios([](CriteriosLote& c) { c.ativar = " 1 "; }), {"789100000003"}},
        {"season only",
         criterios([](CriteriosLote& c) { c.sazonalidades = {"PASCOA"}; }),
         {"789200000004"}},
        {"season and text",
         criterios([](CriteriosLote& c) {
             c.sazonalidades = {"PASCOA"};
             c.descricao = "AGUA";
         }),
         {}},
        {"percent", criterios([](CriteriosLote& c) { c.descricao = "%"; }), {"789100000002"}},
        {"underscore", criterios([](CriteriosLote& c) { c.descricao = "Z_T"; }), {"789200000004"}},
        {"underscore is no wildcard", criterios([](CriteriosLote& c) { c.descricao = "A_U"; }), {}},
        {"apostrophe",
         criterios([](CriteriosLote& c) { c.descricao = "D'UVA"; }),
         {"789100000002"}},
    };
    for (const Caso& c : casos) {
        const PesquisaLote r = pesquisarLote(db(), c.criterios);
        EXPECT_TRUE(r.mensagem.isEmpty()) << c.nome;
        EXPECT_EQ(codigos(r.linhas), c.esperado) << c.nome;
    }
}

// Kept season names overlapping by a word: the filter finds a season where the reader does.
TEST_F(LoteTest, ASeasonFilterFindsWhatTheReaderReadsWhereNamesOverlap) {
    int sequencia = 10;
    for (const char* nome : {"PRE-NATAL", "NATAL-ESPECIAL", "ESPECIAL"})
        db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)",
                  {++sequencia, QString::fromLatin1(nome)});
    gravarSazonalidades(db(), QStringLiteral("789100000001"),
                        QStringLiteral("PRE-NATAL-ESPECIAL-"));
    gravarSazonalidades(db(), QStringLiteral("789100000002"), QStringLiteral("NATAL-ESPECIAL-"));
    const std::pair<const char*, QStringList> casos[] = {
        {"NATAL-ESPECIAL", {"789100000002"}},
        {"ESPECIAL", {"789100000001"}},
        {"PRE-NATAL", {"789100000001"}},
    };
    for (const auto& [nome, esperado] : casos) {
        CriteriosLote c;
        c.sazonalidades = {QString::fromLatin1(nome)};
        const PesquisaLote r = pesquisarLote(db(), c);
        EXPECT_TRUE(r.mensagem.isEmpty()) << nome;
        EXPECT_EQ(codigos(r.linhas), esperado) << nome;
    }
}

TEST_F(LoteTest, SearchRefusesMissingCriteriaAndANonNumericAtivar) {
    CriteriosLote vazio;
    vazio.descricao = "   ";
    vazio.pelo_inicio = true;
    PesquisaLote r = pesquisarLote(db(), vazio);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(kSemCriterioLote));
    EXPECT_TRUE(r.linhas.empty());

    CriteriosLote texto;
    texto.descricao = "AGUA";
    texto.ativar = "1 OR 1=1";
    r = pesquisarLote(db(), texto);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(kAtivarNaoNumerico));
    EXPECT_TRUE(r.linhas.empty());
}

TEST_F(LoteTest, SearchShowsTheRowAndStoresEmptyPromotionFieldsAsZero) {
    db().exec("UPDATE PRODUTOS SET PRECOPROMOCAO = NULL, PROMOCAOATIVA = NULL, "
              "ESTOQUEATUAL = 7.25 WHERE COD_PRODUTO = '789100000001'");
    db().exec("DELETE FROM MEDIACUSTO");
    db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, PRECO) VALUES "
              "('789100000001', '2026-01-05', 100), ('789100000001', '2026-02-20', 100), "
              "('789100000001', '2025-12-31', 100), ('789100000002', '2026-03-01', 100)");
    CriteriosLote c;
    c.descricao = "AGUA MINERAL";
    c.data_compra = true;
    const std::vector<LinhaLote> linhas = pesquisarLote(db(), c).linhas;
    ASSERT_EQ(linhas.size(), 1u);
    const LinhaLote& l = linhas.front();
    EXPECT_EQ(l.digito, digito_ean13("789100000001"));
    EXPECT_EQ(l.descricao, "AGUA MINERAL 500ML");
    EXPECT_EQ(l.fornecedor, "ALFA");
    EXPECT_EQ(l.custo, Money::fromCents(500));
    EXPECT_EQ(l.venda, Money::fromCents(800));
    EXPECT_EQ(l.promocao, Money());
    EXPECT_EQ(l.ativa, 0);
    EXPECT_DOUBLE_EQ(l.quantidade, 7.25);
    EXPECT_EQ(l.comprado_em, QDate(2026, 2, 20));
    EXPECT_EQ(l.ncm, "22011000");
    EXPECT_EQ(l.aliq_nac, Money::fromCents(1345));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = '789100000001' AND "
                     "PRECOPROMOCAO = 0 AND PROMOCAOATIVA = 0"),
              1);

    c.data_compra = false;
    EXPECT_FALSE(pesquisarLote(db(), c).linhas.front().comprado_em.isValid());
}

TEST_F(LoteTest, SearchAndLatestPurchaseReadIndexes) {
    struct Caso {
        const char* nome;
        CriteriosLote criterios;
        QStringList indices;
    };
    CriteriosLote inicio;
    inicio.descricao = "AGUA";
    inicio.pelo_inicio = true;
    inicio.data_compra = true;
    CriteriosLote abreviada = inicio;
    abreviada.abreviada = true;
    CriteriosLote codigo;
    codigo.codigo = "7891";
    codigo.data_compra = true;
    CriteriosLote grupo;
    grupo.grupo = "BEBIDAS";
    grupo.pelo_inicio = true;
    // Looked for in both foldings of its accented letter.
    CriteriosLote acentuada = inicio;
    acentuada.descricao = QStringLiteral("sabão");
    const Caso casos[] = {
        {"description", inicio, {"PRODUTOS_DESCRICAO", "MEDIACUSTO_CODIGO"}},
        {"accented description", acentuada, {"PRODUTOS_DESCRICAO", "MEDIACUSTO_CODIGO"}},
        {"abbreviated", abreviada, {"PRODUTOS_ABREVIADA", "MEDIACUSTO_CODIGO"}},
        {"code", codigo, {"PRODUTOS_CODIGO", "MEDIACUSTO_CODIGO"}},
        {"group", grupo, {"PRODUTOS_GRUPO"}},
    };
    for (const Caso& c : casos) {
        QVariantList params;
        const QString sql = consultaLote(db(), c.criterios, params);
        const PlanoConsulta p = db().plano(sql, params);
        for (const QString& i : c.indices)
            EXPECT_TRUE(p.indices.contains(i)) << c.nome << "\n" << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << c.nome << "\n" << p.texto.toStdString();
    }
}

TEST_F(LoteTest, AllRowsPassStoresEveryRowAndRecordsOnlyWhatChanged) {
    std::vector<LinhaGravacaoLote> linhas = bebidas();
    ASSERT_EQ(linhas.size(), 2u);
    const Historicos antes = historicos();
    const qsizetype auditados = auditoria().size();
    // Water: a new cost, a description longer than its column, new NCM and taxes.
    LinhaLote& agua = linhas[0].atual;
    agua.custo = Money::fromCents(550);
    agua.descricao = "AGUA MINERAL SEM GAS GARRAFA PET 500ML COM TAMPA";
    agua.ncm = "22021000";
    agua.aliq_imp = Money::fromCents(2000);
    agua.pis = "1.65";
    // Juice: a new sale price and group.
    LinhaLote& suco = linhas[1].atual;
    suco.venda = Money::fromCents(990);
    suco.grupo = "MERCEARIA";

    const ResultadoLote r = gravarLote(app(), {linhas, false, false, {}});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();

    QSqlQuery q =
        db().query("SELECT DESCRICAO, PRECOCOMPRA, NCM, ALIQ_IMP, PIS, METODO, "
                   "ETIQUETAS, IMPRESSO FROM PRODUTOS WHERE COD_PRODUTO = '789100000001'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "AGUA MINERAL SEM GAS GARRAFA PET 500ML C");
    EXPECT_EQ(Money::fromDb(q.value(1)), Money::fromCents(550));
    EXPECT_EQ(q.value(2).toString(), "22021000");
    EXPECT_EQ(Money::fromDb(q.value(3)), Money::fromCents(2000));
    EXPECT_EQ(q.value(4).toString(), "1.65");
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toInt(), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = '789100000002' AND "
                     "GRUPO = 'MERCEARIA' AND PRECOVENDA = 990 * 100 AND METODO = 1"),
              1);
    // Products outside the pass keep their marks.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 2"), 3);

    // One price row each, a cost row for the water, a sale row for the juice.
    EXPECT_EQ(historicos(), (Historicos{antes.precos + 2, antes.custos + 1, antes.vendas + 1}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = '789100000002' AND "
                     "PRECOVENDAANTERIOR = 800 * 100 AND PRECOVENDAATUAL = 990 * 100 AND "
                     "PRECOCUSTOANTERIOR = 500 * 100 AND PRECOCUSTOATUAL = 500 * 100"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO = '789100000001' AND "
                     "PRECO = 550 * 100 AND DATA = '2026-03-10'"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = '789100000002' AND "
                     "PRECO = 990 * 100"),
              1);

    const QStringList textos = auditoria().mid(auditados);
    EXPECT_EQ(textos,
              (QStringList{"Alt lote> AGUA MINERAL 500ML->AGUA MINERAL SEM GAS GARRAFA PET 500ML C",
                           "Alt lote>AGUA MINERAL SEM GAS GARRAFA PET 500ML C <Custo>5.00->5.50",
                           "Alt lote>SUCO D'UVA 100%<Grupo>BEBIDAS->MERCEARIA",
                           "Alt lote>SUCO D'UVA 100% <Venda>8.00->9.90"}));
    // What the window's loaded copy takes.
    EXPECT_EQ(r.gravadas[0].descricao, "AGUA MINERAL SEM GAS GARRAFA PET 500ML C");
    EXPECT_EQ(r.removidas, (std::vector<bool>{false, false}));
}

TEST_F(LoteTest, SecondSaveOfTheStoredValuesWritesNoHistory) {
    std::vector<LinhaGravacaoLote> linhas = bebidas();
    linhas[0].atual.custo = Money::fromCents(610);
    linhas[1].atual.promocao = Money::fromCents(700);
    linhas[1].atual.ativa = 1;
    ResultadoLote r = gravarLote(app(), {linhas, false, false, {}});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = '789100000002' AND "
                     "PRECOPROMOCAO = 700 * 100 AND PROMOCAOATIVA = 1 AND "
                     "INICIOPROMOCAO = '2026-03-10'"),
              1);
    // The promotion's history row is about no cost: its cost columns stay empty.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = '789100000002' AND "
                     "PRECOVENDAANTERIOR = 800 * 100 AND PRECOVENDAATUAL = 700 * 100 AND "
                     "PRECOCUSTOANTERIOR IS NULL AND PRECOCUSTOATUAL IS NULL"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = '789100000002' AND "
                     "PRECO = 700 * 100"),
              1);

    for (size_t i = 0; i < linhas.size(); ++i)
        linhas[i].carregada = linhas[i].atual = r.gravadas[i];
    db().exec("UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 5, IMPRESSO = 1");
    const Historicos antes = historicos();
    const qsizetype auditados = auditoria().size();
    r = gravarLote(app(), {linhas, false, false, {}});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(historicos(), antes);
    EXPECT_EQ(auditoria().size(), auditados);
    // Every stored product is still flagged.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1 AND ETIQUETAS = 1 AND "
                     "IMPRESSO = 0"),
              2);
}

TEST_F(LoteTest, MarkedPassKeepsNcmAndTaxesAndAuditsTheCode) {
    std::vector<LinhaGravacaoLote> linhas = bebidas();
    linhas.resize(1);
    linhas[0].atual.venda = Money::fromCents(850);
    linhas[0].atual.ncm = "99999999";
    linhas[0].atual.cfop = "5405";
    const qsizetype auditados = auditoria().size();
    const ResultadoLote r = gravarLote(app(), {linhas, true, false, {}});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = '789100000001' AND "
                     "PRECOVENDA = 850 * 100 AND NCM = '22011000' AND CFOP = '0'"),
              1);
    EXPECT_EQ(auditoria().mid(auditados),
              QStringList{"Alteração por lote 789100000001" + digito_ean13("789100000001")});
    EXPECT_EQ(r.gravadas[0].ncm, "22011000");
}

TEST_F(LoteTest, AbbreviatedPassCutsToItsColumn) {
    CriteriosLote c;
    c.descricao = "AGUA";
    c.pelo_inicio = true;
    c.abreviada = true;
    std::vector<LinhaGravacaoLote> linhas = carregar(c);
    ASSERT_EQ(linhas.size(), 1u);
    linhas[0].atual.descricao = "  AGUA MINERAL NATURAL 500  ";
    ASSERT_TRUE(gravarLote(app(), {linhas, false, true, {}}).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = '789100000001' AND "
                     "DESCRICAOABREVIADA = 'AGUA MINERAL NATURA' || 'L' AND "
                     "DESCRICAO = 'AGUA MINERAL 500ML'"),
              1);
}

TEST_F(LoteTest, RepeatRowSeasonReplacesOrEmptiesTheSeasons) {
    CriteriosLote c;
    c.codigo = "7892";
    std::vector<LinhaGravacaoLote> linhas = carregar(c);
    ASSERT_TRUE(gravarLote(app(), {linhas, false, false, "NATAL"}).ok);
    EXPECT_EQ(db().textos("SELECT SAZONALIDADE FROM PRODUTOS WHERE COD_PRODUTO LIKE '7892%' "
                          "ORDER BY COD_PRODUTO"),
              (QStringList{"NATAL-", "NATAL-"}));
    ASSERT_TRUE(gravarLote(app(), {linhas, false, false, kApagarSazonalidade}).ok);
    EXPECT_EQ(db().textos("SELECT SAZONALIDADE FROM PRODUTOS WHERE COD_PRODUTO LIKE '7892%' "
                          "ORDER BY COD_PRODUTO"),
              (QStringList{"", ""}));
}

TEST_F(LoteTest, AFailureOnTheLastRowLeavesEveryRowAsItWas) {
    CriteriosLote c;
    c.fornecedor = "ALFA";
    std::vector<LinhaGravacaoLote> linhas = carregar(c);
    ASSERT_EQ(linhas.size(), 3u);
    linhas[0].desativar = true;
    for (LinhaGravacaoLote& l : linhas)
        l.atual.custo = Money::fromCents(999);
    const QString ultimo = linhas.back().atual.codigo;
    QSqlQuery q = db().query("SELECT * FROM PRODUTOS ORDER BY COD_PRODUTO");
    std::vector<QVariantList> produtosAntes;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < q.record().count(); ++i)
            v << q.value(i);
        produtosAntes.push_back(v);
    }
    const Historicos antes = historicos();
    const qsizetype auditados = auditoria().size();

    recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
            QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(ultimo));
    const ResultadoLote r = gravarLote(app(), {linhas, false, false, "NATAL"});
    permitir(db(), "PRODUTOS");

    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains("disco cheio")) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(ultimo)) << r.mensagem.toStdString();
    q = db().query("SELECT * FROM PRODUTOS ORDER BY COD_PRODUTO");
    std::vector<QVariantList> produtosDepois;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < q.record().count(); ++i)
            v << q.value(i);
        produtosDepois.push_back(v);
    }
    EXPECT_EQ(produtosDepois, produtosAntes);
    EXPECT_EQ(historicos(), antes);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SAIDAS"), 0);
    EXPECT_EQ(auditoria().size(), auditados);
}

TEST_F(LoteTest, BatchDeactivationMovesTheWholeRowAndJournalsTheStock) {
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 4, ALIQ_IMP = 1500, CEST = '0300100', "
              "CLIENTE_MAIS = 700 * 100 WHERE COD_PRODUTO = '789200000004'");
    CriteriosLote c;
    c.codigo = "7892";
    std::vector<LinhaGravacaoLote> linhas = carregar(c);
    ASSERT_EQ(linhas.size(), 2u);
    const QVariantList ativo = linhaProduto("PRODUTOS", "789200000004");
    // In a pass over all rows the edits of a deactivated row are dropped; both marks
    // deactivate.
    linhas[0].atual.venda = Money::fromCents(100);
    linhas[0].desativar = linhas[0].excluir = true;

    const ResultadoLote r = gravarLote(app(), {linhas, false, false, {}});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.removidas, (std::vector<bool>{true, false}));
    EXPECT_EQ(linhaProduto("PRODUTOS", "789200000004"), QVariantList());
    // Taken back from PRODUTOS_INATIVOS, it is the product as it was: NCM, taxes, seasons.
    EXPECT_EQ(linhaProduto("PRODUTOS_INATIVOS", "789200000004"), ativo);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SAIDAS WHERE codigoproduto = '789200000004' AND "
                     "quantidade = 4 AND origem = ?",
                     {"DESATIVADO POR " + app().state.nome_operador}),
              1);
    Database journal;
    ASSERT_TRUE(journal.openShared(caminhoMovimentacao(app().paths())));
    EXPECT_EQ(journal
                  .scalar("SELECT COUNT(*) FROM MOVIMENTACAO WHERE COD_PRODUTO = '789200000004' "
                          "AND QTD_MOVIMENTO = 4 AND MOTIVO = 'DESATIVADO'")
                  .toInt(),
              1);
    // The code of thirteen characters, the check digit with it.
    EXPECT_EQ(auditoria().constLast().toStdString(),
              ("789200000004" + digito_ean13("789200000004") + " DESATIVADO").toStdString());
}

TEST_F(LoteTest, MarkedPassDeactivatesWithTheRowsEdits) {
    CriteriosLote c;
    c.codigo = "789200000005";
    std::vector<LinhaGravacaoLote> linhas = carregar(c);
    linhas[0].atual.venda = Money::fromCents(1234);
    linhas[0].desativar = true;
    ASSERT_TRUE(gravarLote(app(), {linhas, true, false, {}}).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = '789200000005' "
                     "AND PRECOVENDA = 1234 * 100"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = '789200000005'"), 0);
}

// A product deleted since the search is left out of every kind of pass and named; the other
// rows are saved.
TEST_F(LoteTest, AProductDeletedSinceTheSearchIsLeftOutAndNamed) {
    struct Caso {
        const char* nome;
        bool marcadas, desativar, excluir;
    } casos[] = {
        {"edited, all rows", false, false, false},
        {"deactivated, all rows", false, true, false},
        {"deleted, all rows", false, false, true},
        {"deactivated, marked rows", true, true, false},
    };
    // Each case deletes the first product of those left.
    CriteriosLote todos;
    todos.codigo = QStringLiteral("789");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<LinhaGravacaoLote> linhas = carregar(todos);
        ASSERT_GE(linhas.size(), 2u);
        LinhaGravacaoLote& apagada = linhas.front();
        const QString codigo = apagada.atual.codigo;
        apagada.atual.custo = Money::fromCents(111);
        apagada.desativar = c.desativar;
        apagada.excluir = c.excluir;
        LinhaGravacaoLote& outra = linhas.back();
        const Money custo = outra.atual.custo + Money::fromCents(1);
        outra.atual.custo = custo;
        const int saidas = contar("SELECT COUNT(*) FROM SAIDAS");
        db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo});

        const ResultadoLote r = gravarLote(app(), {linhas, c.marcadas, false, {}});
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, mensagemOutraMaquinaProdutos() + codigo + apagada.atual.digito +
                                  QLatin1Char(' ') + apagada.carregada.descricao);
        std::vector<bool> removidas(linhas.size(), false);
        removidas.front() = true;
        EXPECT_EQ(r.removidas, removidas);
        EXPECT_EQ(Money::fromDb(db().scalar("SELECT PRECOCOMPRA FROM PRODUTOS WHERE "
                                            "COD_PRODUTO = ?",
                                            {outra.atual.codigo})),
                  custo);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM SAIDAS"), saidas);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = ?", {codigo}),
                  0);
    }
}

TEST_F(LoteTest, BatchDeletionKeepsTheHistories) {
    const QString codigo = QStringLiteral("789100000003");
    db().exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DESCRICAO) VALUES (?, 'ANTIGO')",
              {codigo});
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 2 WHERE COD_PRODUTO = ?", {codigo});
    CriteriosLote c;
    c.codigo = codigo;
    std::vector<LinhaGravacaoLote> linhas = carregar(c);
    linhas[0].atual.custo = Money::fromCents(510);
    linhas[0].excluir = true;
    const int precos = contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = ?", {codigo});
    ASSERT_GT(contar("SELECT COUNT(*) FROM DFORNEC WHERE PRODUTO = ?", {codigo}), 0);

    ASSERT_TRUE(gravarLote(app(), {linhas, false, false, {}}).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo}), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = ?", {codigo}), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC WHERE PRODUTO = ?", {codigo}), 0);
    // The histories stay, with the rows this pass added before deleting.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = ?", {codigo}), precos + 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO = ? AND PRECO = 510 * 100",
                     {codigo}),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SAIDAS WHERE codigoproduto = ? AND quantidade = 2 "
                     "AND origem = ?",
                     {codigo, "EXCLUÍDO POR " + app().state.nome_operador}),
              1);
    EXPECT_EQ(auditoria().constLast(), "Exclusão do Produto " + codigo);
    // The stock that leaves is journalled, as a deactivation journals it.
    Database journal;
    ASSERT_TRUE(journal.openShared(caminhoMovimentacao(app().paths())));
    EXPECT_EQ(journal
                  .scalar("SELECT COUNT(*) FROM MOVIMENTACAO WHERE COD_PRODUTO = ? AND "
                          "QTD_MOVIMENTO = 2 AND MOTIVO = 'EXCLUÍDO'",
                          {codigo})
                  .toInt(),
              1);
}

// A pass over marked rows audits every row it stores, a row left unchanged included.
TEST_F(LoteTest, AMarkedPassAuditsEveryRowItStores) {
    std::vector<LinhaGravacaoLote> linhas = bebidas();
    const qsizetype antes = auditoria().size();
    ASSERT_TRUE(gravarLote(app(), {linhas, true, false, {}}).ok);
    QStringList esperado;
    for (const LinhaGravacaoLote& l : linhas)
        esperado << "Alteração por lote " + l.atual.codigo.trimmed() + l.atual.digito;
    EXPECT_EQ(auditoria().mid(antes), esperado);
}

TEST_F(LoteTest, RightsRefuseTheWholeSave) {
    std::vector<LinhaGravacaoLote> linhas = bebidas();
    linhas[0].atual.custo = Money::fromCents(1);
    linhas[1].excluir = true;
    const Historicos antes = historicos();
    struct Caso {
        int nivel;
        const char* alterar1;
    } casos[] = {{0, ""}, {2, "13"}, {1, ""}};
    for (const Caso& caso : casos) {
        app().state.nivel_operador = caso.nivel;
        app().state.programa_alterar[0] = QString::fromLatin1(caso.alterar1);
        const ResultadoLote r = gravarLote(app(), {linhas, false, false, {}});
        EXPECT_FALSE(r.ok) << caso.nivel;
        EXPECT_FALSE(r.mensagem.isEmpty()) << caso.nivel;
    }
    EXPECT_EQ(historicos(), antes);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 5);
}

} // namespace
} // namespace kv::test
