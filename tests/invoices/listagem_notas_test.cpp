#include "invoices/listagem_notas.h"
#include "invoices/schema.h"
#include "invoices/viewnota_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::LinhaNf;

namespace {

class ListagemNotasDados : public test::ListagemNotasFixture {
protected:
    FiltroNotas marco(const QString& fornecedor = QStringLiteral("(Todos)"),
                      const QString& grupo = {}) {
        return {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), fornecedor, grupo};
    }
    // Number and supplier of each line.
    static QStringList notas(const LinhasListadas& l) {
        QStringList out;
        for (const QStringList& linha : l.linhas)
            out << linha.at(2) + QLatin1Char('/') + linha.at(1);
        return out;
    }
};

TEST_F(ListagemNotasDados, ByIssueDateOneLinePerInvoiceTypedByAnOperator) {
    gravarMes();
    const LinhasListadas l = listarNotas(db(), ListaNotas::PorEmissao, marco());
    EXPECT_EQ(notas(l), (QStringList{"300/BETA 50% O'BRIEN", "100/ATACADO ALFA",
                                     "100/ATACADO OMEGA", "123(BONIF)/ATACADO ALFA",
                                     "200/Cancelado Distribuidora", "500/ZERO LTDA",
                                     "9(bonif)/Cancelado Distribuidora", "301/GAMA 500 LTDA"}));
    // The invoice of ten rows, filled from its first.
    EXPECT_EQ(l.linhas.at(1), (QStringList{"02/03/2026", "ATACADO ALFA", "100", "1", "150.00",
                                           "GERENTE", "entregue no sábado", "11.111.111/0001-11"}));
    EXPECT_EQ(l.linhas.at(0).at(3), "2");
    EXPECT_EQ(l.linhas.at(0).at(7), "33.333.333/0001-33");
    EXPECT_EQ(l.linhas.at(0).at(6), "");
    EXPECT_EQ(l.total, Money::fromReais(369));
    EXPECT_TRUE(l.verdes.isEmpty());
}

// Posting tells invoices apart by supplier, number and series: a second series of a number,
// or a second supplier of the same company name, is its own line and counts in the total.
TEST_F(ListagemNotasDados, InvoicesOfOneNumberInOtherSeriesOrFromAnotherCnpjEachHaveTheirLine) {
    const Money r = Money::fromReais(1);
    LinhaNf a{"ATACADO ALFA", "100", "2026-03-02", "2026-03-05", r.times(150)};
    gravar(a);
    gravar(a);
    LinhaNf outraSerie = a;
    outraSerie.serie = QStringLiteral("2");
    outraSerie.valtotal = r.times(40);
    gravar(outraSerie);
    LinhaNf outroCnpj = a;
    outroCnpj.cnpj = QStringLiteral("22.222.222/0001-22");
    outroCnpj.valtotal = r.times(7);
    gravar(outroCnpj);
    for (ListaNotas lista : {ListaNotas::PorEmissao, ListaNotas::PorEntrada}) {
        const LinhasListadas l = listarNotas(db(), lista, marco());
        ASSERT_EQ(l.linhas.size(), 3);
        QStringList chaves;
        for (const QStringList& linha : l.linhas)
            chaves << linha.at(3) + QLatin1Char('|') + linha.at(4) + QLatin1Char('|') + linha.at(7);
        chaves.sort();
        EXPECT_EQ(chaves, (QStringList{"1|150.00|11.111.111/0001-11", "1|7.00|22.222.222/0001-22",
                                       "2|40.00|11.111.111/0001-11"}));
        EXPECT_EQ(l.total, r.times(197));
    }
}

TEST_F(ListagemNotasDados, ByEntryDateBonusInvoicesAndCancelledEntries) {
    gravarMes();
    const QStringList porEntrada{"/Entrada no cadastro",  "100/ATACADO ALFA",
                                 "100/ATACADO OMEGA",     "101/SEM OPERADOR LTDA",
                                 "102/OPERADOR VAZIO SA", "123(BONIF)/ATACADO ALFA",
                                 "301/GAMA 500 LTDA",     "300/BETA 50% O'BRIEN"};
    struct Caso {
        const char* nome;
        ListaNotas lista;
        bool somar;
        QStringList notas;
        QList<int> verdes;
        Money total;
        qsizetype colunas;
    };
    const Caso casos[] = {
        {"sem somar", ListaNotas::PorEntrada, false, porEntrada, {6}, Money::fromReais(336), 8},
        {"somando", ListaNotas::PorEntrada, true, porEntrada, {}, Money::fromReais(366), 8},
        {"somente",
         ListaNotas::Bonificacoes,
         false,
         {"123(BONIF)/ATACADO ALFA"},
         {1},
         Money::fromReais(30),
         6},
        {"somente, somando",
         ListaNotas::Bonificacoes,
         true,
         {"123(BONIF)/ATACADO ALFA"},
         {1},
         Money::fromReais(30),
         6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const LinhasListadas l = listarNotas(db(), c.lista, marco(), c.somar);
        EXPECT_EQ(notas(l), c.notas);
        EXPECT_EQ(l.verdes, c.verdes);
        EXPECT_EQ(l.total, c.total);
        for (const QStringList& linha : l.linhas)
            EXPECT_EQ(linha.size(), c.colunas);
    }
    const LinhasListadas l = listarNotas(db(), ListaNotas::PorEntrada, marco());
    EXPECT_EQ(l.linhas.at(0).at(0), "04/03/2026");
    EXPECT_EQ(l.linhas.at(3).at(5), ""); // no operator: listed by entry date all the same
}

TEST_F(ListagemNotasDados, SupplierTextAndGroupFilters) {
    gravarMes();
    struct Caso {
        const char* fornecedor;
        const char* grupo;
        QStringList notas;
    };
    const QStringList todas = notas(listarNotas(db(), ListaNotas::PorEmissao, marco()));
    ASSERT_EQ(todas.size(), 8);
    const Caso casos[] = {
        {"(Todos)", "", todas},
        {"", "", todas},
        {"  ", "", todas},
        {"alfa", "", {"100/ATACADO ALFA", "123(BONIF)/ATACADO ALFA"}},
        {" Alfa ", "", {"100/ATACADO ALFA", "123(BONIF)/ATACADO ALFA"}},
        {"50%", "", {"300/BETA 50% O'BRIEN"}},
        {"o'brien", "", {"300/BETA 50% O'BRIEN"}},
        {"_", "", {}},
        {"", "HORTIFRUTI", {"300/BETA 50% O'BRIEN"}},
        {"", "hortifruti", {"300/BETA 50% O'BRIEN"}},
        {"alfa", "HORTIFRUTI", {}},
        {"", "LATICINIOS", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fornecedor) + " / " + c.grupo);
        EXPECT_EQ(
            notas(listarNotas(db(), ListaNotas::PorEmissao,
                              marco(QString::fromUtf8(c.fornecedor), QString::fromUtf8(c.grupo)))),
            c.notas);
    }
    // One day: the bounds are the first and the last day listed.
    EXPECT_EQ(notas(listarNotas(db(), ListaNotas::PorEntrada,
                                {"2026-03-31", "2026-03-31", "(Todos)", {}})),
              QStringList{"300/BETA 50% O'BRIEN"});
    EXPECT_TRUE(listarNotas(db(), ListaNotas::PorEntrada, {"2026-03-31", "2026-03-01", {}, {}})
                    .linhas.isEmpty());
}

TEST_F(ListagemNotasDados, ProductReceiptsWithSubtotalsAndGrandTotal) {
    const Money r = Money::fromReais(1);
    LinhaNf arroz1{"ATACADO ALFA", "100", "2026-03-02", "2026-03-05", r.times(150)};
    arroz1.descricao = QStringLiteral("ARROZ");
    arroz1.quantidade = 2;
    arroz1.custo = Money::fromCents(350);
    gravar(arroz1);
    LinhaNf arroz2{"ATACADO OMEGA", "100", "2026-03-03", "2026-03-06", r.times(10)};
    arroz2.descricao = QStringLiteral("ARROZ");
    arroz2.custo = r.times(4);
    gravar(arroz2);
    LinhaNf arroz3{"GAMA 500 LTDA", "301", "2026-03-08", "2026-03-09", r.times(70)};
    arroz3.descricao = QStringLiteral("ARROZ");
    arroz3.quantidade = 3;
    arroz3.custo = Money::fromUnits(33333);
    gravar(arroz3);
    LinhaNf feijao = arroz1;
    feijao.descricao = QStringLiteral("FEIJAO");
    feijao.quantidade = 1.5;
    feijao.custo = r.times(6);
    gravar(feijao);
    gravar(feijao); // the same line twice in one invoice: one line of both quantities
    LinhaNf cancelado = arroz1;
    cancelado.nome = QStringLiteral("Cancelado Distribuidora");
    gravar(cancelado);
    LinhaNf semValor = arroz1;
    semValor.nome = QStringLiteral("ZERO LTDA");
    semValor.valtotal = Money();
    gravar(semValor);
    LinhaNf semNome = arroz1;
    semNome.nome = QStringLiteral("  ");
    gravar(semNome);
    LinhaNf foraDoMes = arroz1;
    foraDoMes.entrada = QStringLiteral("2026-04-01");
    gravar(foraDoMes);
    LinhaNf leite{"ATACADO ALFA", "123(BONIF)", "2026-03-05", "2026-03-07", r.times(30)};
    leite.descricao = QStringLiteral("LEITE");
    leite.grupo = QStringLiteral("LATICINIOS");
    leite.quantidade = 6;
    gravar(leite);
    LinhaNf leiteCancelado{"Cancelado Distribuidora", "9(bonif)", "2026-03-11", "2026-03-11",
                           r.times(9)};
    leiteCancelado.descricao = QStringLiteral("LEITE");
    leiteCancelado.grupo = QStringLiteral("LATICINIOS");
    gravar(leiteCancelado);

    const QStringList vazia(8);
    auto soma = [&vazia](const char* valor) {
        QStringList l = vazia;
        l[7] = QString::fromLatin1(valor);
        return l;
    };
    // Three lines of one product and one of another.
    EXPECT_EQ(
        listarRecebimentos(db(), marco({}, QStringLiteral("MERCEARIA")), false),
        (QList<QStringList>{
            {"ARROZ", "05/03/2026", "ATACADO ALFA", "100", "02/03/2026", "2.000", "3.50", "7.00"},
            {"", "06/03/2026", "ATACADO OMEGA", "100", "03/03/2026", "1.000", "4.00", "4.00"},
            {"", "09/03/2026", "GAMA 500 LTDA", "301", "08/03/2026", "3.000", "3.33", "10.00"},
            soma("21.00"),
            {"FEIJAO", "05/03/2026", "ATACADO ALFA", "100", "02/03/2026", "3.000", "6.00", "18.00"},
            soma("18.00"),
            soma("39.00"),
        }));

    // The progress window counts the item rows before their grouping.
    const ConsultaNotas contagem =
        contagemRecebimentos(marco({}, QStringLiteral("MERCEARIA")), false);
    EXPECT_EQ(db().scalar(contagem.sql, contagem.parametros).toInt(), 5);

    // Without a group the bonus invoice's product is a receipt like any other.
    const QList<QStringList> todos = listarRecebimentos(db(), marco(), false);
    ASSERT_EQ(todos.size(), 9);
    EXPECT_EQ(todos.at(6).at(0), "LEITE");
    EXPECT_EQ(todos.at(7), soma("6.00"));
    EXPECT_EQ(todos.at(8), soma("45.00"));

    // Bonus invoices only: no group, no cancelled-name test.
    const QList<QStringList> bonus =
        listarRecebimentos(db(), marco({}, QStringLiteral("MERCEARIA")), true);
    ASSERT_EQ(bonus.size(), 4);
    EXPECT_EQ(bonus.at(0).mid(0, 4),
              (QStringList{"LEITE", "07/03/2026", "ATACADO ALFA", "123(BONIF)"}));
    EXPECT_EQ(bonus.at(1).mid(2, 2), (QStringList{"Cancelado Distribuidora", "9(bonif)"}));
    EXPECT_EQ(bonus.at(3), soma("7.00"));

    // A supplier, and a period without receipts.
    EXPECT_EQ(listarRecebimentos(db(), marco(QStringLiteral("omega")), false).size(), 3);
    EXPECT_TRUE(listarRecebimentos(db(), {"2026-01-01", "2026-01-31", {}, {}}, false).isEmpty());
}

TEST_F(ListagemNotasDados, EveryListingReadsAMonthThroughItsDateIndex) {
    const FiltroNotas filtros[] = {marco(), marco(QStringLiteral("alfa")),
                                   marco({}, QStringLiteral("MERCEARIA")),
                                   marco(QStringLiteral("alfa"), QStringLiteral("MERCEARIA"))};
    struct Caso {
        const char* nome;
        std::function<ConsultaNotas(const FiltroNotas&)> consulta;
        const char* indice;
        bool naOrdem; // the index gives the listing's order
    };
    const Caso casos[] = {
        {"por emissão",
         [](const FiltroNotas& f) { return consultaNotas(ListaNotas::PorEmissao, f); },
         "NFISCAL_DEMISSA", true},
        {"por entrada",
         [](const FiltroNotas& f) { return consultaNotas(ListaNotas::PorEntrada, f); },
         "NFISCAL_DATAENTRADA", true},
        {"bonificações",
         [](const FiltroNotas& f) { return consultaNotas(ListaNotas::Bonificacoes, f); },
         "NFISCAL_DATAENTRADA", true},
        {"recebimentos", [](const FiltroNotas& f) { return consultaRecebimentos(f, false); },
         "NFISCAL_DATAENTRADA", false},
        {"recebimentos bonificados",
         [](const FiltroNotas& f) { return consultaRecebimentos(f, true); }, "NFISCAL_DATAENTRADA",
         false},
        {"contagem dos recebimentos",
         [](const FiltroNotas& f) { return contagemRecebimentos(f, false); }, "NFISCAL_DATAENTRADA",
         false},
    };
    for (const Caso& c : casos) {
        for (const FiltroNotas& f : filtros) {
            SCOPED_TRACE(std::string(c.nome) + " " + f.fornecedor.toStdString() + " " +
                         f.grupo.toStdString());
            const ConsultaNotas q = c.consulta(f);
            const PlanoConsulta p = db().plano(q.sql, q.parametros);
            // On the server the movement history's index, which also begins with the issue
            // date, serves as well; the file takes the one that covers the listing.
            const bool outraPorEmissao = db().onServer() &&
                                         QLatin1String(c.indice) == "NFISCAL_DEMISSA" &&
                                         p.indices.contains(QLatin1String("NFISCAL_MOVIMENTO"));
            EXPECT_TRUE(p.indices.contains(QLatin1String(c.indice)) || outraPorEmissao)
                << p.texto.toStdString();
            EXPECT_FALSE(p.varreduras.contains(QLatin1String("NFISCAL"))) << p.texto.toStdString();
            if (!db().onServer()) {
                // No look-up of the table per row, and no sort for the invoice lists.
                EXPECT_TRUE(p.texto.contains(QLatin1String("COVERING INDEX")))
                    << p.texto.toStdString();
                if (c.naOrdem) {
                    EXPECT_FALSE(p.texto.contains(QLatin1String("TEMP B-TREE")))
                        << p.texto.toStdString();
                }
            }
        }
    }
}

TEST_F(ListagemNotasDados, OlderTableGetsTheListingIndexesOnceUpgraded) {
    Database velho;
    ASSERT_TRUE(velho.openShared(store.data(QStringLiteral("VELHO.mdb")), Database::Open::Create));
    velho.exec(QStringLiteral("CREATE TABLE NFISCAL (CGCFORNECEDOR TEXT, RAZAOSOCIAL TEXT, "
                              "NNOTA TEXT, SERIE TEXT, DEMISSA TEXT, VALLIQ INTEGER, "
                              "VALICMS INTEGER, VALIPI INTEGER, VALTOTAL INTEGER, "
                              "CODPRODUTO TEXT, DESCRICAO TEXT, QTD REAL, QUANTIDADE REAL, "
                              "VALOR INTEGER, PRECOCUSTO INTEGER, ACRESCIMO REAL, "
                              "PRECOFINAL INTEGER, TOTAL INTEGER, PRECOVENDAANTERIOR INTEGER, "
                              "PERCENTUALLUCRO REAL, PRECOVENDA INTEGER, UNIDADE TEXT, "
                              "DATAENTRADA TEXT)"));
    const QString sql = QStringLiteral("SELECT DEMISSA FROM NFISCAL WHERE DEMISSA >= ?");
    // The period listings read one of the indexes that begin with the issue date.
    const auto porEmissao = [&] {
        const QStringList indices = velho.plano(sql, {"2026-03-01"}).indices;
        return indices.contains("NFISCAL_DEMISSA") || indices.contains("NFISCAL_MOVIMENTO");
    };
    ASSERT_NO_THROW(criarEsquemaNotas(velho));
    EXPECT_FALSE(porEmissao());
    for (const char* coluna : {"OBSERVACAO", "GRUPO", "nomedooperador"})
        velho.addColumn(QStringLiteral("NFISCAL"), QString::fromLatin1(coluna),
                        QStringLiteral("TEXT"));
    criarEsquemaNotas(velho);
    EXPECT_TRUE(porEmissao());
}

TEST(DatasDasListagens, TypedDatesForTheQueryAndStoredDatesForTheScreen) {
    struct Caso {
        const char* digitada;
        const char* consulta;
    };
    for (const Caso& c : {Caso{"01/03/2026", "2026-03-01"}, Caso{"010326", "2026-03-01"},
                          Caso{" 31/12/26 ", "2026-12-31"}, Caso{"31/02/2026", ""}, Caso{"", ""},
                          Caso{"março", ""}}) {
        SCOPED_TRACE(c.digitada);
        EXPECT_EQ(dataParaConsulta(QString::fromUtf8(c.digitada)), QString::fromUtf8(c.consulta));
    }
    EXPECT_TRUE(notaDeBonificacao("123(BONIF)"));
    EXPECT_TRUE(notaDeBonificacao("9 bonificação"));
    EXPECT_FALSE(notaDeBonificacao("123 BONI F"));
}

} // namespace
