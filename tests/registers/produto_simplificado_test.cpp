#include "registers/produto_simplificado.h"

#include "form_produtos_fixture.h"
#include "product/ficha_produto.h"
#include "registers/troca_codigo.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

const QString kArrozSimplificado = QStringLiteral("000000000010");
const QString kOperadorSimplificado = QStringLiteral("1<TESTE>11111111");

class ProdutoSimplificadoTest : public FormProdutosFixture {
protected:
    void SetUp() override {
        // The shared fixture reads the store's clock before it makes the App that holds it.
        store.app();
        FormProdutosFixture::SetUp();
        base();
        // What the stock window audited on opening is not the save's.
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    }

    // ARROZ at cost 5 and price 10, flags clear and its label printed, with three special
    // prices.
    void base() {
        db().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                  {kArrozSimplificado});
        db().exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS"));
        db().exec(QStringLiteral(
                      "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, DESCRICAOABREVIADA, "
                      "FORNECEDOR, GRUPO, UNIDADE, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, "
                      "PROMOCAOATIVA, CLIENTE_MAIS, PERCENTUALLUCRO, ESTOQUEATUAL, METODO, "
                      "ETIQUETAS, IMPRESSO) VALUES (?, '7', 'ARROZ', 'ARROZ 5KG', 'ZETA DIST', "
                      "'MERCEARIA', 'UN', 50000, 100000, 0, 0, 0, 100, 3, 0, 0, 1)"),
                  {kArrozSimplificado});
        for (int i = 1; i <= 3; ++i)
            db().exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                                     "QUANTIDADES, SEQUENCIA) VALUES (?, ?, ?, ?, ?)"),
                      {kArrozSimplificado, QStringLiteral("CAIXA %1").arg(i), 90000 - i * 1000,
                       i * 6, i});
    }

    ProdutoSimplificado carregar(const QString& codigo = kArrozSimplificado) {
        std::optional<ProdutoSimplificado> p = carregarProdutoSimplificado(db(), codigo);
        EXPECT_TRUE(p.has_value());
        return p.value_or(ProdutoSimplificado{});
    }

    // A new product as the boxes hold it after typing.
    static ProdutoSimplificado novo(const QString& codigo, const QString& estoque) {
        ProdutoSimplificado p;
        p.cod_produto = codigo;
        p.descricao = QStringLiteral("MACARRAO ESPAGUETE ");
        p.descricao_abreviada = QStringLiteral("MACARRAO");
        p.preco_compra = QStringLiteral("4.00");
        p.percentual_lucro = QStringLiteral("50.00");
        p.preco_venda = QStringLiteral("6.00");
        p.preco_promocao = QStringLiteral("0.00");
        p.cliente_mais = QStringLiteral("0.00");
        p.estoque_atual = estoque;
        p.unidade = QStringLiteral("UN");
        p.fornecedor = QStringLiteral("ZETA DIST");
        p.grupo = QStringLiteral("MERCEARIA");
        p.genero = QStringLiteral("00");
        p.aliq_nac = QStringLiteral("18");
        return p;
    }

    QStringList linhas(const QString& sql, const QVariantList& params = {}) {
        return linhasDaConsulta(db(), sql, params);
    }
    QStringList journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return linhasDaConsulta(j, QStringLiteral("SELECT COD_PRODUTO, QTD_ANTERIOR, "
                                                  "QTD_MOVIMENTO, QTD_FINAL, MOTIVO, ORIGEM "
                                                  "FROM MOVIMENTACAO"));
    }
    QStringList auditoria() { return textosAuditoria(store); }
    QString flags(const QString& codigo = kArrozSimplificado) {
        return linhas(QStringLiteral("SELECT METODO, ETIQUETAS, IMPRESSO FROM PRODUTOS "
                                     "WHERE COD_PRODUTO = ?"),
                      {codigo})
            .value(0);
    }
    int vendas() { return contar(QStringLiteral("SELECT count(*) FROM MEDIAVENDA")); }
    int custos() { return contar(QStringLiteral("SELECT count(*) FROM MEDIACUSTO")); }
};

TEST_F(ProdutoSimplificadoTest, NewProductWithOpeningStockIsOneChange) {
    const ResultadoFicha r =
        gravarProdutoSimplificado(app(), novo(QStringLiteral("123"), QStringLiteral("5")), true);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    const QString codigo = QStringLiteral("000000000123");
    EXPECT_EQ(linhas(QStringLiteral("SELECT DIGITO, DESCRICAO, PRECOVENDA, PRECO2, PRECOCOMPRA, "
                                    "ESTOQUEATUAL, UNIDADE, FORNECEDOR, GRUPO "
                                    "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {codigo}),
              QStringList{digito_ean13(codigo) +
                          QStringLiteral("|MACARRAO ESPAGUETE|60000|6|40000|5|UN|ZETA DIST|"
                                         "MERCEARIA")});
    EXPECT_EQ(journal(), QStringList{codigo + QStringLiteral("|0|5|5|Ajuste estoque|"
                                                             "Cadastro de produtos")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD_PRODUTO, FORNECEDOR, PRECO, QUANTIDADE, "
                                    "qt_COMPRADA, qt_atual FROM MEDIACUSTO")),
              QStringList{codigo + QStringLiteral("|PRODUTO NOVO|40000|0|5|5")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODPRODUTO, RAZAOSOCIAL, CGCFORNECEDOR, QTD, "
                                    "PERCENTUALLUCRO FROM NFISCAL")),
              QStringList{codigo + QStringLiteral("|PRODUTO NOVO POR ") + kOperadorSimplificado +
                          QStringLiteral("|PRODUTO NOVO POR ") + kOperadorSimplificado +
                          QStringLiteral("|5|50")});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Cadastro do Produto MACARRAO ESPAGUETE")});
    EXPECT_EQ(flags(codigo), QStringLiteral("1|1|0"));
}

// A code a deleted product held, proposed again (no product, live or deactivated, keeps it): the
// new product starts without the old one's daily sales, prices, costs and supplier links (in
// either spelling of the code); another product's rows stay.
TEST_F(ProdutoSimplificadoTest, ANewProductOnADeletedProductsCodeStartsWithoutItsHistory) {
    const QString codigo = QStringLiteral("000000000123");
    for (const QString& c : {codigo, QStringLiteral("123"), kArrozSimplificado}) {
        db().exec(QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES "
                                 "(?, '2026-03-08', 4)"),
                  {c});
        db().exec(QStringLiteral("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA) VALUES "
                                 "(?, 80000, '2026-03-01')"),
                  {c});
        db().exec(QStringLiteral("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO) VALUES "
                                 "(9, ?, 30000)"),
                  {c});
    }
    ASSERT_TRUE(gravarProdutoSimplificado(app(), novo(QStringLiteral("123"), QString()), true));
    EXPECT_TRUE(vendasRecentes(db(), codigo).linhas.empty());
    for (const char* tabela : {"DESEMPENHO", "MEDIAVENDA"})
        EXPECT_EQ(linhas(QStringLiteral("SELECT COD_PRODUTO FROM %1").arg(QLatin1String(tabela))),
                  QStringList{kArrozSimplificado})
            << tabela;
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRODUTO FROM DFORNEC")),
              QStringList{kArrozSimplificado});
}

TEST_F(ProdutoSimplificadoTest, NewProductWithoutStockMovesNothing) {
    ProdutoSimplificado p = novo(QStringLiteral("000000000124"), QString());
    p.digito = QStringLiteral("9");
    ASSERT_TRUE(gravarProdutoSimplificado(app(), p, true));
    EXPECT_EQ(linhas(QStringLiteral("SELECT DIGITO, ESTOQUEATUAL FROM PRODUTOS "
                                    "WHERE COD_PRODUTO = '000000000124'")),
              QStringList{QStringLiteral("9|0")});
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(custos(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM NFISCAL")), 0);
}

TEST_F(ProdutoSimplificadoTest, TakenCodeRefusesAndWritesNothing) {
    ResultadoFicha r =
        gravarProdutoSimplificado(app(), novo(QStringLiteral("10"), QStringLiteral("5")), true);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QStringLiteral("Este código já esta em uso no produto: ARROZ"));
    EXPECT_EQ(r.titulo, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
    EXPECT_EQ(linhas(QStringLiteral("SELECT DESCRICAO, ESTOQUEATUAL, PRECOVENDA FROM PRODUTOS "
                                    "WHERE COD_PRODUTO = ?"),
                     {kArrozSimplificado}),
              QStringList{QStringLiteral("ARROZ|3|100000")});
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM PRECOS_ESPECIAIS")), 3);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(custos(), 0);
    EXPECT_EQ(vendas(), 0);
    EXPECT_TRUE(auditoria().isEmpty());
}

// A code a deactivated product keeps, or a product stored without the zero fill: the new
// product is refused inside the save and the product that keeps the code loses nothing, so that
// the deactivated one can still be reactivated with its history.
TEST_F(ProdutoSimplificadoTest, ACodeAnotherProductKeepsIsRefusedAndItsRowsStay) {
    const struct {
        const char* tabela;
        const char* guardado;
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"PRODUTOS_INATIVOS", "000000000050", "50",
         "Este código é do produto DESATIVADO: PRODUTO ANTIGO. Reative-o para usar o código."},
        {"PRODUTOS", "123", "123", "Este código já esta em uso no produto: PRODUTO ANTIGO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        const QString guardado = QString::fromLatin1(c.guardado);
        db().exec(QStringLiteral("INSERT INTO %1 (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA) "
                                 "VALUES (?, '0', 'PRODUTO ANTIGO', 50000)")
                      .arg(QLatin1String(c.tabela)),
                  {guardado});
        db().exec(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, PRECO) "
                                 "VALUES (?, '2025-01-05', 30000)"),
                  {guardado});
        db().exec(QStringLiteral("INSERT INTO MEDIAVENDA (COD_PRODUTO, DATA, PRECO) "
                                 "VALUES (?, '2025-01-05', 50000)"),
                  {guardado});
        db().exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                                 "QUANTIDADES, SEQUENCIA) VALUES (?, 'FARDO', 40000, 6, 1)"),
                  {guardado});
        const QString codigo = codigoFormatado(QString::fromLatin1(c.digitado));
        const ResultadoFicha r = gravarProdutoSimplificado(
            app(), novo(QString::fromLatin1(c.digitado), QStringLiteral("5")), true);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.titulo, QStringLiteral("TorvaleQX"));
        EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
        EXPECT_EQ(
            contar(QStringLiteral("SELECT count(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo}),
            0);
        EXPECT_EQ(linhas(QStringLiteral("SELECT COD_PRODUTO FROM MEDIACUSTO")),
                  QStringList{guardado});
        EXPECT_EQ(linhas(QStringLiteral("SELECT COD_PRODUTO FROM MEDIAVENDA")),
                  QStringList{guardado});
        EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO FROM PRECOS_ESPECIAIS WHERE "
                                        "VENDIDO_COMO = 'FARDO'")),
                  QStringList{guardado});
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
        // The left-overs' clean-up itself never takes a kept code's rows.
        EXPECT_THROW(limparRestosDoCodigo(db(), codigo), DbError);
        EXPECT_EQ(custos(), 1);
        for (const char* t : {"PRODUTOS_INATIVOS", "PRODUTOS", "MEDIACUSTO", "MEDIAVENDA"})
            db().exec(QStringLiteral("DELETE FROM %1 WHERE COD_PRODUTO = ?").arg(QLatin1String(t)),
                      {guardado});
        db().exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"), {guardado});
    }
}

TEST_F(ProdutoSimplificadoTest, LoadShowsTheBoxes) {
    db().exec(
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 0.0004, ESTOQUEMINIMO = 2, "
                       "ESTOQUE_DE_SEGURANCA = 1.5, VALIDADE = '30', PIS = '1.65', "
                       "CST_PIS = '1', FCP = 2.0, MVA = 35.5, ALIQ_NAC = 180000, ORIGEM = '2', "
                       "UNIT1 = 1, PROMOCAOATIVA = 1, PRECOPROMOCAO = 89000, "
                       "SAZONALIDADE = 'NATAL-' WHERE COD_PRODUTO = ?"),
        {kArrozSimplificado});
    const ProdutoSimplificado p = carregar(QStringLiteral("10"));
    EXPECT_EQ(p.cod_produto, kArrozSimplificado);
    EXPECT_EQ(p.digito, QStringLiteral("7"));
    EXPECT_EQ(QStringList({p.preco_compra, p.percentual_lucro, p.preco_venda, p.preco_promocao,
                           p.cliente_mais, p.estoque_atual, p.estoque_minimo, p.estoque_seguranca,
                           p.validade, p.pis, p.cst_pis, p.fcp, p.mva, p.aliq_nac, p.origem}),
              QStringList({"5.00", "100.00", "10.00", "8.90", "0.00", "0.000", "2", "1.5", "30",
                           "1.65", "1", "2", "35.5", "18", "2"}));
    EXPECT_TRUE(p.promocao_ativa);
    EXPECT_TRUE(p.pede_supervisor);
    EXPECT_EQ(p.sazonalidade, QStringLiteral("NATAL-"));
    ASSERT_EQ(p.precos_especiais.size(), 3u);
    EXPECT_EQ(p.precos_especiais[0].vendidoComo, QStringLiteral("CAIXA 1"));
    EXPECT_EQ(p.precos_especiais[0].preco, QStringLiteral("8.9"));
    EXPECT_EQ(p.precos_especiais[0].quantidade, QStringLiteral("6"));

    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = -2.5 WHERE COD_PRODUTO = ?"),
              {kArrozSimplificado});
    EXPECT_EQ(carregar().estoque_atual, QStringLiteral("-2.500"));
    EXPECT_FALSE(carregarProdutoSimplificado(db(), QStringLiteral("999")).has_value());
}

// What one edit of ARROZ (cost 5, price 10, no promotion) writes.
struct Edicao {
    const char* nome;
    std::function<void(ProdutoSimplificado&)> mudar;
    bool marcado;       // METODO 1, ETIQUETAS 1, IMPRESSO 0
    QStringList vendas; // MEDIAVENDA prices
    QStringList custos; // MEDIACUSTO price|supplier
    QStringList textos; // audit records
};

TEST_F(ProdutoSimplificadoTest, EditsMarkRecordAndAuditAsTheyChange) {
    const QString alterado = QStringLiteral("Alterado: ARROZ ->");
    const Edicao casos[] = {
        {"price 10 to 12",
         [](ProdutoSimplificado& p) { p.preco_venda = QStringLiteral("12.00"); },
         true,
         {"120000"},
         {},
         {"Alterado: ARROZ -> Venda: 10 -> 12.00"}},
        {"price to 0",
         [](ProdutoSimplificado& p) { p.preco_venda = QStringLiteral("0.00"); },
         true,
         {},
         {},
         {"Alterado: ARROZ -> Venda: 10 -> 0.00"}},
        {"long description only",
         [](ProdutoSimplificado& p) { p.descricao = QStringLiteral("ARROZ BRANCO"); },
         false,
         {},
         {},
         {"Alterado: ARROZ BRANCO ->", "Alterado: ARROZ<para> ARROZ BRANCO"}},
        {"short description only",
         [](ProdutoSimplificado& p) { p.descricao_abreviada = QStringLiteral("ARROZ 5 KG"); },
         true,
         {},
         {},
         {alterado, "Alterado:ARROZ 5KG<para>ARROZ 5 KG"}},
        {"cost 5 to 6.5",
         [](ProdutoSimplificado& p) { p.preco_compra = QStringLiteral("6.50"); },
         false,
         {},
         {"65000|ZETA DIST"},
         {"Alterado: ARROZ -> Custo: 5 -> 6.50"}},
        {"cost to 0",
         [](ProdutoSimplificado& p) { p.preco_compra = QStringLiteral("0.00"); },
         false,
         {},
         {},
         {"Alterado: ARROZ -> Custo: 5 -> 0.00"}},
        {"supplier only",
         [](ProdutoSimplificado& p) { p.fornecedor = QStringLiteral("Alfa Alimentos "); },
         false,
         {},
         {},
         {alterado, "Alterado:ARROZ> Forn: ZETA DIST -> Alfa Alimentos"}},
        {"group",
         [](ProdutoSimplificado& p) { p.grupo = QStringLiteral("BEBIDAS"); },
         true,
         {},
         {},
         {alterado, "Alterado:ARROZ> Grupo: MERCEARIA -> BEBIDAS"}},
        {"cliente+",
         [](ProdutoSimplificado& p) { p.cliente_mais = QStringLiteral("9.50"); },
         true,
         {},
         {},
         {alterado, "Alterado:ARROZ -> Mais: 0 -> 9.50"}},
        {"promotion at 4.5",
         [](ProdutoSimplificado& p) {
             p.promocao_ativa = true;
             p.preco_promocao = QStringLiteral("4.50");
         },
         true,
         {"45000"},
         {},
         {alterado, "Alterado:ARROZ -> Promo: 0 -> 4.50"}},
        {"nothing", [](ProdutoSimplificado&) {}, false, {}, {}, {alterado}},
    };
    for (const Edicao& c : casos) {
        SCOPED_TRACE(c.nome);
        base();
        db().exec(QStringLiteral("DELETE FROM MEDIAVENDA"));
        db().exec(QStringLiteral("DELETE FROM MEDIACUSTO"));
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
        ProdutoSimplificado p = carregar();
        c.mudar(p);
        const ResultadoFicha r = gravarProdutoSimplificado(app(), p, false);
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_EQ(flags(), c.marcado ? QStringLiteral("1|1|0") : QStringLiteral("0|0|1"));
        EXPECT_EQ(linhas(QStringLiteral("SELECT PRECO FROM MEDIAVENDA ORDER BY ID")), c.vendas);
        EXPECT_EQ(linhas(QStringLiteral("SELECT PRECO, FORNECEDOR FROM MEDIACUSTO")), c.custos);
        EXPECT_EQ(auditoria(), c.textos);
    }
}

// A promotion ticked without its price would sell the product free at the checkouts: refused
// as the product record refuses it, nothing stored.
TEST_F(ProdutoSimplificadoTest, APromotionTickedWithoutItsPriceIsRefused) {
    for (const char* preco : {"", "0"}) {
        SCOPED_TRACE(preco);
        const QStringList antes = linhas(
            QStringLiteral("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?"), {kArrozSimplificado});
        ProdutoSimplificado p = carregar();
        p.promocao_ativa = true;
        p.preco_promocao = QString::fromLatin1(preco);
        const ResultadoFicha r = gravarProdutoSimplificado(app(), p, false);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem,
                  QStringLiteral("000000000010 ARROZ: Promoção ativada sem preço! Ajuste para "
                                 "gravar."));
        EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {kArrozSimplificado}),
                  antes);
        EXPECT_EQ(vendas(), 0);
    }
}

// An NCM is digits, as every writer of the products stores it: refused by the product rule's
// message, nothing stored.
TEST_F(ProdutoSimplificadoTest, AnNcmThatIsNoNumberIsRefused) {
    const QStringList antes = linhas(QStringLiteral("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                                     {kArrozSimplificado});
    ProdutoSimplificado p = carregar();
    p.ncm = QStringLiteral("0402.10.10");
    const ResultadoFicha r = gravarProdutoSimplificado(app(), p, false);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QStringLiteral("000000000010 ARROZ: Coluna \"NCM\": \"0402.10.10\" não "
                                         "é um número válido."));
    EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {kArrozSimplificado}),
              antes);
}

// A product stored without prices, group or short description, saved with nothing typed or with
// only texts typed where the stored ones were empty: nothing flagged and nothing recorded.
TEST_F(ProdutoSimplificadoTest, StoredEmptyValuesNeverCountAsChanged) {
    const std::pair<const char*, std::function<void(ProdutoSimplificado&)>> casos[] = {
        {"nothing typed", [](ProdutoSimplificado&) {}},
        {"texts typed",
         [](ProdutoSimplificado& p) {
             p.grupo = QStringLiteral("BEBIDAS");
             p.descricao_abreviada = QStringLiteral("ARROZ");
         }},
    };
    // As the window saves it (with the record as read) and as if every box were typed.
    for (const bool comoLido : {true, false})
        for (const auto& [nome, mudar] : casos) {
            SCOPED_TRACE(std::string(nome) + (comoLido ? " as read" : " all typed"));
            db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = NULL, PRECOCOMPRA = NULL, "
                                     "GRUPO = NULL, DESCRICAOABREVIADA = '', CLIENTE_MAIS = NULL, "
                                     "PROMOCAOATIVA = NULL, PRECOPROMOCAO = NULL "
                                     "WHERE COD_PRODUTO = ?"),
                      {kArrozSimplificado});
            QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
            const ProdutoSimplificado lido = carregar();
            ProdutoSimplificado p = lido;
            mudar(p);
            ASSERT_TRUE(gravarProdutoSimplificado(app(), p, false,
                                                  comoLido ? std::optional(lido) : std::nullopt));
            EXPECT_EQ(flags(), QStringLiteral("0|0|1"));
            EXPECT_EQ(vendas(), 0);
            EXPECT_EQ(custos(), 0);
            EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Alterado: ARROZ ->")});
        }
}

// A first price, cost and cliente+ price typed where none was stored: a change like any other,
// flagged for labels and checkouts, recorded in the histories and audited from 0.
TEST_F(ProdutoSimplificadoTest, AFirstPriceTypedWhereNoneWasStoredIsAChange) {
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = NULL, PRECOCOMPRA = NULL, "
                             "CLIENTE_MAIS = NULL WHERE COD_PRODUTO = ?"),
              {kArrozSimplificado});
    const ProdutoSimplificado lido = carregar();
    ProdutoSimplificado p = lido;
    p.preco_venda = QStringLiteral("12.00");
    p.preco_compra = QStringLiteral("7.00");
    p.cliente_mais = QStringLiteral("3.00");
    ASSERT_TRUE(gravarProdutoSimplificado(app(), p, false, lido));
    EXPECT_EQ(flags(), QStringLiteral("1|1|0"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRECO FROM MEDIAVENDA")),
              QStringList{QStringLiteral("120000")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRECO, FORNECEDOR FROM MEDIACUSTO")),
              QStringList{QStringLiteral("70000|ZETA DIST")});
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Alterado: ARROZ -> Custo: 0 -> 7.00 Venda: 0 -> 12.00"),
                           QStringLiteral("Alterado:ARROZ -> Mais: 0 -> 3.00")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRECOVENDA, PRECOCOMPRA, CLIENTE_MAIS FROM PRODUTOS "
                                    "WHERE COD_PRODUTO = ?"),
                     {kArrozSimplificado}),
              QStringList{QStringLiteral("120000|70000|30000")});
}

TEST_F(ProdutoSimplificadoTest, SpecialPricesKeptUnlessEdited) {
    const QString especiais = QStringLiteral("SELECT VENDIDO_COMO, PRECO, QUANTIDADES, SEQUENCIA "
                                             "FROM PRECOS_ESPECIAIS ORDER BY SEQUENCIA");
    const QStringList antes = linhas(especiais);
    ProdutoSimplificado p = carregar();
    ASSERT_TRUE(gravarProdutoSimplificado(app(), p, false));
    EXPECT_EQ(linhas(especiais), antes);

    // Edited in the grid: a row emptied, one added after a blank row, a comma typed.
    p.precos_especiais[1].vendidoComo.clear();
    p.precos_especiais.push_back({});
    p.precos_especiais.push_back(
        {QStringLiteral(" FARDO "), QStringLiteral("80,5"), QStringLiteral("30"), {}});
    ASSERT_TRUE(gravarProdutoSimplificado(app(), p, false));
    EXPECT_EQ(linhas(especiais),
              QStringList({"CAIXA 1|89000|6|1", "CAIXA 3|87000|18|2", "FARDO|805000|30|3"}));
}

TEST_F(ProdutoSimplificadoTest, SeasonsAndTaxSituation) {
    db().exec(QStringLiteral("UPDATE ALIQUOTA SET CST = '00', CORRESPONDENTE = '18' "
                             "WHERE SEQUENCIA = 3"));
    db().exec(QStringLiteral("UPDATE ALIQUOTA SET CST = '60', CORRESPONDENTE = 'FF' "
                             "WHERE SEQUENCIA = 5"));
    db().exec(QStringLiteral("UPDATE ALIQUOTA SET CSOSN = '102' WHERE SEQUENCIA = 7"));
    struct Caso {
        const char* item64;
        const char* genero;
        const char* icms;
        const char* sequencia;
    };
    const Caso casos[] = {
        {"3", "00", "18", "3"}, {"3", "0", "18.00", "3"}, {"3", "00", "12", "1"},
        {"3", "60", "7", "5"},  {"1", "102", "18", "7"},  {"1", "101", "18", "1"},
        {"", "102", "7", "7"},  {"", "102", "18", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.item64) + " " + c.genero + " " + c.icms);
        item(64, QString::fromLatin1(c.item64));
        ProdutoSimplificado p = carregar();
        p.genero = QString::fromLatin1(c.genero);
        p.aliq_nac = QString::fromLatin1(c.icms);
        p.sazonalidade = QStringLiteral("NATAL-PASCOA-");
        ASSERT_TRUE(gravarProdutoSimplificado(app(), p, false));
        EXPECT_EQ(linhas(QStringLiteral("SELECT SITUACAOTRIBUTARIA, GENERO, SAZONALIDADE "
                                        "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {kArrozSimplificado}),
                  QStringList{QString::fromLatin1(c.sequencia) + QLatin1Char('|') +
                              QString::fromLatin1(c.genero) + QStringLiteral("|NATAL-PASCOA-")});
    }
}

TEST_F(ProdutoSimplificadoTest, FailureInsideTheSaveLeavesEveryTableAsItWas) {
    struct Caso {
        const char* tabela;
        bool criando;
    };
    for (const Caso c : {Caso{"MEDIAVENDA", false}, Caso{"NFISCAL", true}}) {
        SCOPED_TRACE(c.tabela);
        const QString tabela = QString::fromLatin1(c.tabela);
        recusar(db(), tabela, QStringLiteral("INSERT"), QStringLiteral("disco cheio"));
        ProdutoSimplificado p =
            c.criando ? novo(QStringLiteral("55"), QStringLiteral("5")) : carregar();
        p.preco_venda = QStringLiteral("12.00");
        p.precos_especiais.clear();
        const ResultadoFicha r = gravarProdutoSimplificado(app(), p, c.criando);
        permitir(db(), tabela);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o erro: ")))
            << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("disco cheio")));
        EXPECT_EQ(linhas(QStringLiteral("SELECT COD_PRODUTO, PRECOVENDA, METODO FROM PRODUTOS "
                                        "WHERE COD_PRODUTO IN (?, '000000000055')"),
                         {kArrozSimplificado}),
                  QStringList{kArrozSimplificado + QStringLiteral("|100000|0")});
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM PRECOS_ESPECIAIS")), 3);
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_EQ(vendas() + custos(), 0);
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

TEST_F(ProdutoSimplificadoTest, ReadOnlyOperatorIsRefused) {
    app().state.nivel_operador = 0;
    ProdutoSimplificado p = carregar();
    p.preco_venda = QStringLiteral("12.00");
    const ResultadoFicha r = gravarProdutoSimplificado(app(), p, false);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(kSemPermissaoFicha));
    EXPECT_FALSE(gravarProdutoSimplificado(app(), novo(QStringLiteral("77"), {}), true));
    EXPECT_EQ(linhas(QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {kArrozSimplificado}),
              QStringList{QStringLiteral("100000")});
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM PRODUTOS")), 4);
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
