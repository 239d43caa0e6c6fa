// The entries and exits history and the one-day rewrite of the daily sales table, on the data.

#include "analysis/movimento_dados.h"
#include "platform/db.h"
#include "startup/journal.h"
#include "startup/loja_janelas.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

using namespace kv;
using namespace kv::test;

namespace {

constexpr char kArrozMovimento[] = "000000000011";
constexpr char kFeijaoMovimento[] = "000000000022";
constexpr char kBiscoito[] = "000000000033";
constexpr char kSabao[] = "000000000044";
constexpr char kSumido[] = "000000000999";

// Four products, two invoices of March 2024 (three lines and one), a line of a product that is
// gone, one out of the period, and the exits of a few days.
class MovimentoTest : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nivel_operador = 2;
        struct P {
            const char *codigo, *digito, *descricao, *grupo;
            double estoque, salao, deposito;
        } produtos[] = {
            {kArrozMovimento, "7", " ARROZ 5KG ", "MERCEARIA", 10, 4, 6},
            {kFeijaoMovimento, "4", "FEIJAO 1KG", "MERCEARIA", 8, 8, 0},
            {kBiscoito, "1", "BISCOITO RECHEADO CHOCOLATE 140G", "DOCES", 5, 5, 0},
            {kSabao, "8", "SABAO EM PO 1KG", "LIMPEZA", 2, 1, 1},
        };
        for (const P& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                      "ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {p.codigo, p.digito, p.descricao, p.grupo, p.estoque, p.salao, p.deposito});
        entrada("11.111.111/0001-11", "DISTRIB ALFA", "100", "2024-03-05", kBiscoito, 2, 0, 15000);
        entrada("11.111.111/0001-11", "DISTRIB ALFA", "100", "2024-03-05", kArrozMovimento, 10,
                20000, 30000);
        entrada("11.111.111/0001-11", "DISTRIB ALFA", "100", "2024-03-05", kFeijaoMovimento, 5,
                40000, 50000);
        entrada("22.222.222/0001-22", "BETA 50%", "101", "2024-03-06", kSabao, 3, 10000, 12000);
        entrada("22.222.222/0001-22", "BETA 50%", "101", "2024-03-06", kSumido, 9, 10000, 12000);
        entrada("22.222.222/0001-22", "BETA 50%", "102", "2024-04-01", kSabao, 1, 10000, 12000);

        saida("2024-03-05", kArrozMovimento, 2, 30000, "N.Saida: 7-JOAO", "MERCEARIA");
        saida("2024-03-05", kBiscoito, 1, 15000, "Pedido 12", "doces");
        saida("2024-03-05", kSumido, 2, 90000, "Pedido 13", "MERCEARIA");
        saida("2024-03-06", kArrozMovimento, 1.5, 31000, "Pedido 12", "MERCEARIA");
        saida("2024-03-06", kFeijaoMovimento, 4, 50000, "DESATIVADO POR ANA", QVariant());
        saida("2024-02-28", kArrozMovimento, 7, 30000, "Pedido 1", "MERCEARIA");
    }

    Database& db() { return app().mercado(); }

    void entrada(const char* cnpj, const char* razao, const char* nota, const char* dia,
                 const char* codigo, double quantidade, qint64 custo, qint64 venda) {
        db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, "
                  "CODPRODUTO, DESCRICAO, QUANTIDADE, PRECOFINAL, PRECOVENDA) "
                  "VALUES (?, ?, ?, '1', ?, ?, 'ITEM', ?, ?, ?)",
                  {cnpj, razao, nota, dia, codigo, quantidade, custo, venda});
    }
    void saida(const char* dia, const char* codigo, double quantidade, qint64 preco,
               const char* origem, const QVariant& grupo) {
        db().exec("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, quantidade, "
                  "data, origem) VALUES (?, 'SAIDA', ?, ?, ?, ?, ?)",
                  {codigo, preco, grupo.isNull() ? QVariant(QMetaType(QMetaType::QString)) : grupo,
                   quantidade, dia, origem});
    }

    static FiltroEntradas marco() {
        FiltroEntradas f;
        f.de = QDate(2024, 3, 1);
        f.ate = QDate(2024, 3, 31);
        return f;
    }
    static FiltroSaidas saidas(QDate de = QDate(2024, 3, 5), QDate ate = QDate(2024, 3, 6)) {
        FiltroSaidas f;
        f.de = de;
        f.ate = ate;
        return f;
    }
    static QStringList juntas(const std::vector<QStringList>& linhas) {
        QStringList t;
        for (const QStringList& l : linhas)
            t << l.join('|');
        return t;
    }
    static QStringList juntas(const std::vector<LinhaMovimento>& linhas) {
        QStringList t;
        for (const LinhaMovimento& l : linhas)
            t << (l.subtotal ? QStringLiteral("*") : QString()) + l.celulas.join('|');
        return t;
    }

    // The rice and the soap back at the stocks the rebuild cases start from.
    void estoquesDeInicio() {
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 4, DEPOSITO = 6 "
                  "WHERE COD_PRODUTO = ?",
                  {kArrozMovimento});
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 2, SALAO = 1, DEPOSITO = 1 "
                  "WHERE COD_PRODUTO = ?",
                  {kSabao});
    }
    QStringList estoques() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO "
                                      "FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    QStringList journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return linhasDaConsulta(j, "SELECT COD_PRODUTO, MOTIVO, QTD_ANTERIOR, QTD_MOVIMENTO, "
                                   "QTD_FINAL, ORIGEM FROM MOVIMENTACAO "
                                   "ORDER BY COD_PRODUTO, MOTIVO DESC, QTD_ANTERIOR");
    }
    QStringList desempenho() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, DATA, QUANTIDADE FROM DESEMPENHO "
                                      "ORDER BY DATA, COD_PRODUTO");
    }
};

TEST_F(MovimentoTest, ThreeLinesAndOneGiveTwoSubtotalsAnEmptyRowAndTheTotals) {
    const std::vector<LinhaMovimento> linhas = listarEntradas(db(), marco());
    // The biscuit has no cost: no margin, and out of its invoice's average (50 and 25).
    EXPECT_EQ(juntas(linhas),
              (QStringList{
                  "05/03/2024|DISTRIB ALFA|100|1|000000000011|ARROZ 5KG|10|2.00|3.00|50.00|20.00|"
                  "30.00",
                  "05/03/2024|DISTRIB ALFA|100|1|000000000022|FEIJAO 1KG|5|4.00|5.00|25.00|20.00|"
                  "25.00",
                  "05/03/2024|DISTRIB ALFA|100|1|000000000033|BISCOITO RECHEADO CHOCOLATE "
                  "140G|2|0.00|1.50||0.00|3.00",
                  "*|||||||||37.5|40|58",
                  "06/03/2024|BETA 50%|101|1|000000000044|SABAO EM PO 1KG|3|1.00|1.20|20.00|3.00|"
                  "3.60",
                  "*|||||||||20|3|3.6",
                  "|||||||||||",
              }));
    EXPECT_EQ(juntas(recalculo(linhas)), (QStringList{"|||||Totais apurados R$|||||43.00|61.60",
                                                      "|||||Total do Lucro R$||||||18.60",
                                                      "|||||Percentual de Lucro||||||43.26"}));
    // Listing wrote nothing: the description keeps its blanks.
    EXPECT_EQ(
        db().scalar("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozMovimento}),
        " ARROZ 5KG ");
}

TEST_F(MovimentoTest, TheEntryFiltersNarrowTheLines) {
    entrada("33.333.333/0001-33", "CONSERVAS SÃO JOÃO", "103", "2024-03-07", kSabao, 1, 100, 200);
    db().exec("UPDATE PRODUTOS SET GRUPO = 'Higiene e Limpeza Açougue' WHERE COD_PRODUTO = ?",
              {kSabao});
    struct Caso {
        const char* nome;
        FiltroEntradas filtro;
        QStringList codigos; // column 5 of the lines
    };
    auto com = [](auto mudar) {
        FiltroEntradas f = marco();
        mudar(f);
        return f;
    };
    const Caso casos[] = {
        {"supplier", com([](FiltroEntradas& f) { f.cnpj = "22.222.222/0001-22"; }), {kSabao}},
        {"product",
         com([](FiltroEntradas& f) { f.produto = kFeijaoMovimento; }),
         {kFeijaoMovimento}},
        {"group in any case",
         com([](FiltroEntradas& f) { f.grupo = "mercearia"; }),
         {kArrozMovimento, kFeijaoMovimento}},
        {"origin",
         com([](FiltroEntradas& f) { f.origem = " alfa "; }),
         {kArrozMovimento, kFeijaoMovimento, kBiscoito}},
        {"a % is a letter", com([](FiltroEntradas& f) { f.origem = "50%"; }), {kSabao}},
        {"_ too", com([](FiltroEntradas& f) { f.origem = "_"; }), {}},
        // As the window hands them: the group in capitals, the origin as typed.
        {"accented group",
         com([](FiltroEntradas& f) { f.grupo = "HIGIENE E LIMPEZA AÇOUGUE"; }),
         {kSabao, kSabao}},
        {"accented origin in small letters",
         com([](FiltroEntradas& f) { f.origem = "são joão"; }),
         {kSabao}},
        {"one day", com([](FiltroEntradas& f) { f.de = f.ate = QDate(2024, 3, 6); }), {kSabao}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList codigos;
        const std::vector<LinhaMovimento> linhas = listarEntradas(db(), c.filtro);
        for (const LinhaMovimento& l : linhas)
            if (!l.celulas.value(4).isEmpty()) codigos << l.celulas.value(4);
        EXPECT_EQ(codigos, c.codigos);
        if (c.codigos.isEmpty()) {
            EXPECT_TRUE(linhas.empty());
        }
    }
    EXPECT_TRUE(recalculo({}).at(2).at(11).isEmpty()) << "no cost, no percentage";
}

TEST_F(MovimentoTest, ExitsLineByLineShowTheProductByAJoinAndEndInTotals) {
    const std::vector<QStringList> linhas = listarSaidas(db(), saidas());
    EXPECT_EQ(juntas(linhas),
              (QStringList{
                  "05/03/2024|0000000000117|ARROZ 5KG|10|2|3.00|N.Saida: 7-JOAO|MERCEARIA",
                  "05/03/2024|0000000000331|BISCOITO RECHEADO CHOCOLATE 140G|5|1|1.50|Pedido "
                  "12|doces",
                  "05/03/2024||||2|9.00|Pedido 13|MERCEARIA",
                  "06/03/2024|0000000000117|ARROZ 5KG|10|1.5|3.10|Pedido 12|MERCEARIA",
                  "06/03/2024|0000000000224|FEIJAO 1KG|8|4|5.00|DESATIVADO POR ANA|",
              }));
    EXPECT_EQ(totaisSaidas(linhas).join('|'), "|||0|10.5|21.6||");
    // Listing wrote nothing: the exit without a group keeps it null.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SAIDAS WHERE grupo IS NULL").toInt(), 1);

    EXPECT_EQ(
        juntas(juntarSaidas(db(), saidas())),
        (QStringList{"|000000000011|ARROZ 5KG|10|3.5|3.00||", "|000000000022|FEIJAO 1KG|8|4|5.00||",
                     "|000000000033|BISCOITO RECHEADO CHOCOLATE 140G|5|1|1.50||",
                     "|000000000999|000000000999|0|2|9.00||"}));
}

TEST_F(MovimentoTest, TheExitFiltersNarrowTheLines) {
    saida("2024-03-05", kSabao, 2, 12000, "DESATIVADO POR BALANÇO ", "Limpeza Açougue");
    struct Caso {
        const char* nome;
        FiltroSaidas filtro;
        const char* codigos; // column 2 of the merged list
    };
    auto com = [](auto mudar) {
        FiltroSaidas f = saidas();
        mudar(f);
        return f;
    };
    const Caso casos[] = {
        {"product", com([](FiltroSaidas& f) { f.produto = kArrozMovimento; }), "000000000011"},
        {"group in any case", com([](FiltroSaidas& f) { f.grupo = "DOCES"; }), "000000000033"},
        // The description of more than 20 characters is no obstacle: the code decides.
        {"group and product", com([](FiltroSaidas& f) {
             f.grupo = "DOCES";
             f.produto = kBiscoito;
         }),
         "000000000033"},
        {"group and another group's product", com([](FiltroSaidas& f) {
             f.grupo = "DOCES";
             f.produto = kArrozMovimento;
         }),
         ""},
        {"reason", com([](FiltroSaidas& f) { f.motivo = "pedido"; }),
         "000000000011|000000000033|000000000999"},
        {"reason and group", com([](FiltroSaidas& f) {
             f.motivo = "PEDIDO";
             f.grupo = "mercearia";
         }),
         "000000000011|000000000999"},
        {"one day", com([](FiltroSaidas& f) { f.de = QDate(2024, 3, 6); }),
         "000000000011|000000000022"},
        {"accented reason in small letters", com([](FiltroSaidas& f) { f.motivo = "balanço"; }),
         "000000000044"},
        {"accented group", com([](FiltroSaidas& f) { f.grupo = "LIMPEZA AÇOUGUE"; }),
         "000000000044"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList codigos;
        for (const QStringList& l : juntarSaidas(db(), c.filtro))
            codigos << l.at(1);
        EXPECT_EQ(codigos.join('|'), c.codigos);
    }
}

TEST_F(MovimentoTest, TheListChoicesAreReadAsTheFiltersTakeThem) {
    EXPECT_EQ(codigoDaEntradaProduto("(Todos)"), "");
    EXPECT_EQ(codigoDaEntradaProduto(""), "");
    const QStringList produtos = entradasProdutosMovimento(db());
    ASSERT_EQ(produtos.size(), 5);
    EXPECT_EQ(produtos.at(0), "(Todos)");
    EXPECT_EQ(produtos.at(1), QString("ARROZ 5KG").leftJustified(40) + " 0000000000117");
    EXPECT_EQ(produtos.at(2).mid(41, 12), kBiscoito);
    EXPECT_EQ(codigoDaEntradaProduto(produtos.at(2)), kBiscoito);
    EXPECT_EQ(grupoEscolhido(" Todos os grupos"), "");
    EXPECT_EQ(grupoEscolhido(" doces "), "DOCES");
    EXPECT_EQ(cnpjDaEntradaFornecedor("(todos)"), "");
    db().exec("INSERT INTO FORNECEDORES (CODIGO, FANTASIA, CGC) VALUES (1, 'ALFA', ?)",
              {"11.111.111/0001-11"});
    const QStringList fornecedores = fornecedoresMovimento(db());
    ASSERT_EQ(fornecedores.size(), 2);
    EXPECT_EQ(fornecedores.at(1), QString("ALFA").leftJustified(25) + " 11.111.111/0001-11");
    EXPECT_EQ(cnpjDaEntradaFornecedor(fornecedores.at(1)), "11.111.111/0001-11");
}

TEST_F(MovimentoTest, TheRebuildAddsEachLineAndSplitsAsItem28Says) {
    const std::vector<LinhaReposicao> linhas = {
        {kArrozMovimento, 5}, {kArrozMovimento, 3}, {kSabao, 2}, {"000000000777", 1}};
    struct Caso {
        const char* item28;
        QStringList estoques;
    } casos[] = {
        {"N",
         {"000000000011|18|4|6", "000000000022|8|8|0", "000000000033|5|5|0", "000000000044|4|1|1"}},
        {"S",
         {"000000000011|18|4|14", "000000000022|8|8|0", "000000000033|5|5|0",
          "000000000044|4|1|3"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item28);
        estoquesDeInicio();
        item(28, c.item28);
        const ResultadoMovimento r = reporEstoque(app(), false, linhas);
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_EQ(estoques(), c.estoques);
    }
    // Two lines of the rice: two rows each time; the product that is gone: none.
    EXPECT_EQ(journal(), (QStringList{
                             "000000000011|REPOR QUANTIDADE|10|5|15|ENTRADAS/SAIDAS",
                             "000000000011|REPOR QUANTIDADE|10|5|15|ENTRADAS/SAIDAS",
                             "000000000011|REPOR QUANTIDADE|15|3|18|ENTRADAS/SAIDAS",
                             "000000000011|REPOR QUANTIDADE|15|3|18|ENTRADAS/SAIDAS",
                             "000000000044|REPOR QUANTIDADE|2|2|4|ENTRADAS/SAIDAS",
                             "000000000044|REPOR QUANTIDADE|2|2|4|ENTRADAS/SAIDAS",
                         }));
    EXPECT_EQ(auditoria().size(), 2);
}

// A team count's line is the stock of its day: rebuilt from zero it is the rice's base, with
// only the later purchase on top; added to the stock, which holds the count, it adds nothing.
TEST_F(MovimentoTest, ACountLineIsTheStockOfItsDayAndNoEntry) {
    const std::vector<LinhaReposicao> linhas = {
        {kArrozMovimento, 3, QDate(2024, 3, 9)}, {kArrozMovimento, 12, QDate(2024, 3, 7), true},
        {kArrozMovimento, 5, QDate(2024, 3, 7)}, {kArrozMovimento, 9, QDate(2024, 3, 1), true},
        {kSabao, 1, QDate(2024, 3, 1)},
    };
    struct Caso {
        bool zerar;
        const char* arroz;
        const char* sabao;
    } casos[] = {{true, "000000000011|15|0|15", "000000000044|1|0|1"},
                 {false, "000000000011|18|4|14", "000000000044|3|1|2"}};
    item(28, "S");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.zerar);
        estoquesDeInicio();
        const ResultadoMovimento r = reporEstoque(app(), c.zerar, linhas);
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        const QStringList e = estoques();
        EXPECT_EQ(e.at(0), c.arroz);
        EXPECT_EQ(e.at(3), c.sabao);
    }
}

TEST_F(MovimentoTest, ZeroingWithoutLinesLeavesEveryProductAtZero) {
    const ResultadoMovimento r = reporEstoque(app(), true, {});
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(estoques(), (QStringList{"000000000011|0|0|0", "000000000022|0|0|0",
                                       "000000000033|0|0|0", "000000000044|0|0|0"}));
    EXPECT_EQ(journal(), (QStringList{"000000000011|ZERAR ESTOQUE|10|0|0|ENTRADAS/SAIDAS",
                                      "000000000022|ZERAR ESTOQUE|8|0|0|ENTRADAS/SAIDAS",
                                      "000000000033|ZERAR ESTOQUE|5|0|0|ENTRADAS/SAIDAS",
                                      "000000000044|ZERAR ESTOQUE|2|0|0|ENTRADAS/SAIDAS"}));
}

TEST_F(MovimentoTest, TheRebuildIsForManagersAndAllOrNothing) {
    const QStringList antes = estoques();
    app().state.nivel_operador = 1;
    ResultadoMovimento r = reporEstoque(app(), true, {{kArrozMovimento, 5}});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, "Operador sem permissão para repor as quantidades do estoque.");

    app().state.nivel_operador = 2;
    recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
            QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(kSabao));
    r = reporEstoque(app(), true, {{kArrozMovimento, 5}, {kSabao, 1}});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
    permitir(db(), "PRODUTOS");
    EXPECT_EQ(estoques(), antes);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(MovimentoTest, RewritingADayTwiceReplacesItsQuantitiesAndKeepsTheOthers) {
    db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES "
              "(?, '2024-03-05', 99), (?, '2024-03-05', 7), (?, '2024-03-04', 1)",
              {kArrozMovimento, kSabao, kArrozMovimento});
    const QDate dia(2024, 3, 5);
    std::vector<LinhaReposicao> quantidades;
    for (const QStringList& l : juntarSaidas(db(), saidas(dia, dia)))
        quantidades.push_back({l.at(1), l.at(4).toDouble()});
    quantidades.push_back({kFeijaoMovimento, 0});
    const QStringList esperado = {"000000000011|2024-03-04|1", "000000000011|2024-03-05|2",
                                  "000000000022|2024-03-05|0", "000000000033|2024-03-05|1",
                                  "000000000044|2024-03-05|7", "000000000999|2024-03-05|2"};
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const ResultadoMovimento r = reescreverDesempenho(app(), dia, quantidades);
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_EQ(desempenho(), esperado);
    }
    EXPECT_EQ(auditoria(), QStringList(2, "Regravou as vendas de 4 produtos do dia 05/03/2024"));

    app().state.nivel_operador = 0;
    const ResultadoMovimento r = reescreverDesempenho(app(), dia, {{kArrozMovimento, 50}});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, "Operador sem permissão para regravar as vendas do dia.");
    EXPECT_EQ(desempenho(), esperado);
}

} // namespace
