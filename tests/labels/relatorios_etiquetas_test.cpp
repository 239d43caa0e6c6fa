#include "labels/relatorios_etiquetas.h"
#include "labels/schema.h"
#include "support/relatorios_gravados.h"

#include "etiquetas_fixture.h"

#include <QSqlQuery>

namespace kv::test {
namespace {

class RelatoriosEtiquetasTest : public EtiquetasFixture {
protected:
    QString escreverTrabalho(const QString& maquina, const QStringList& descricoes) {
        Transaction t(db());
        TrabalhoCreport trabalho(db(), maquina);
        for (const QString& d : descricoes) {
            LinhaCreport l;
            l[2] = d;
            trabalho.escrever(l);
        }
        t.commit();
        return trabalho.chave();
    }

    static QStringList descricoes(const std::vector<LinhaCreport>& linhas) {
        QStringList d;
        for (const LinhaCreport& l : linhas)
            d << l[2].toString();
        return d;
    }
};

TEST_F(RelatoriosEtiquetasTest, EachMachineReplacesOnlyItsOwnJobs) {
    const QString caixa1 = escreverTrabalho(QStringLiteral("CAIXA1"), {"A1", "A2"});
    const QString caixa2 = escreverTrabalho(QStringLiteral("CAIXA2"), {"B1"});
    // A machine whose name begins like another's is another machine.
    const QString caixa10 = escreverTrabalho(QStringLiteral("CAIXA10"), {"C1"});
    EXPECT_EQ(descricoes(lerTrabalho(db(), caixa1)), QStringList({"A1", "A2"}));

    const QString novo = escreverTrabalho(QStringLiteral("CAIXA1"), {"Z", "Y", "X"});
    EXPECT_NE(novo, caixa1);
    EXPECT_TRUE(lerTrabalho(db(), caixa1).empty());
    EXPECT_EQ(descricoes(lerTrabalho(db(), novo)), QStringList({"Z", "Y", "X"}));
    EXPECT_EQ(descricoes(lerTrabalho(db(), caixa2)), QStringList({"B1"}));
    EXPECT_EQ(descricoes(lerTrabalho(db(), caixa10)), QStringList({"C1"}));
}

TEST_F(RelatoriosEtiquetasTest, ColumnsKeepTextsAndNulls) {
    Transaction t(db());
    TrabalhoCreport trabalho(db(), QStringLiteral("CAIXA1"));
    LinhaCreport l;
    l[0] = QStringLiteral("789100000001");
    l[4] = 3.5; // a number is stored as its text
    trabalho.escrever(l);
    t.commit();
    const std::vector<LinhaCreport> lidas = lerTrabalho(db(), trabalho.chave());
    ASSERT_EQ(lidas.size(), 1u);
    EXPECT_EQ(lidas[0][0].toString(), QStringLiteral("789100000001"));
    EXPECT_EQ(lidas[0][4].toString(), QStringLiteral("3.5"));
    for (int i : {1, 2, 3, 5})
        EXPECT_FALSE(lidas[0][i].isValid()) << i;
}

// Rows written many at once keep their order, texts and nulls across the statements that carry
// them, and add to the rows written one at a time.
TEST_F(RelatoriosEtiquetasTest, ManyRowsAtOnceKeepTheirOrderAndNulls) {
    Transaction t(db());
    TrabalhoCreport trabalho(db(), QStringLiteral("CAIXA1"));
    LinhaCreport primeira;
    primeira[2] = QStringLiteral("PRIMEIRA");
    trabalho.escrever(primeira);
    std::vector<LinhaCreport> linhas(1234);
    for (int i = 0; i < int(linhas.size()); ++i) {
        linhas[i][0] = QString::number(i);
        if (i % 3) linhas[i][2] = QStringLiteral("D%1").arg(i);
        linhas[i][4] = i % 2 ? QVariant(2.5) : QVariant(QString());
    }
    int passos = 0;
    trabalho.escrever(linhas, [&] { ++passos; });
    t.commit();
    EXPECT_EQ(passos, 1234);
    EXPECT_EQ(trabalho.linhas(), 1235);
    const std::vector<LinhaCreport> lidas = lerTrabalho(db(), trabalho.chave());
    ASSERT_EQ(lidas.size(), 1235u);
    EXPECT_EQ(lidas[0][2].toString(), QStringLiteral("PRIMEIRA"));
    for (int i = 0; i < 1234; ++i) {
        const LinhaCreport& l = lidas[i + 1];
        ASSERT_EQ(l[0].toString(), QString::number(i));
        EXPECT_EQ(l[2].isValid(), i % 3 != 0) << i;
        if (i % 3) {
            EXPECT_EQ(l[2].toString(), QStringLiteral("D%1").arg(i));
        }
        EXPECT_EQ(l[4].toString(), i % 2 ? QStringLiteral("2.5") : QString()) << i;
        EXPECT_FALSE(l[5].isValid()) << i;
    }
}

TEST_F(RelatoriosEtiquetasTest, AWorkTableOfAnOlderStoreIsMadeAfresh) {
    db().exec(QStringLiteral("DROP TABLE creport"));
    db().exec(QStringLiteral("CREATE TABLE creport (CAMPO1 TEXT, CAMPO2 TEXT, CAMPO3 TEXT, "
                             "CAMPO4 TEXT, CAMPO5 TEXT, CAMPO6 TEXT)"));
    db().exec(QStringLiteral("INSERT INTO creport (CAMPO1) VALUES ('velho')"));
    criarEsquemaEtiquetas(db());
    criarEsquemaEtiquetas(db()); // twice changes nothing
    EXPECT_TRUE(db().columnExists(QStringLiteral("creport"), QStringLiteral("TRABALHO")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM creport")).toInt(), 0);
    const QString chave = escreverTrabalho(QStringLiteral("CAIXA1"), {"A"});
    EXPECT_EQ(lerTrabalho(db(), chave).size(), 1u);
}

TEST_F(RelatoriosEtiquetasTest, ARunSendsTheTemplateWhereItIsToldOrSaysWhy) {
    const QString chave = escreverTrabalho(QStringLiteral("CAIXA1"), {"ARROZ"});
    QString erro;
    ExecucaoRelatorio e{QStringLiteral("ETIQPRAT.rpt"), DestinoRelatorio::Impressora, {}, {}};
    ASSERT_TRUE(executarRelatorio(app(), db(), e, chave, &erro)) << erro.toStdString();
    ASSERT_EQ(relatorios->emitidos.size(), 1u);
    EXPECT_EQ(relatorios->emitidos[0].destino, DestinoRelatorio::Impressora);
    EXPECT_EQ(relatorios->emitidos[0].relatorio.celulas.size(), 1u);

    e.modelo = QStringLiteral("NAOEXISTE.rpt");
    EXPECT_FALSE(executarRelatorio(app(), db(), e, chave, &erro));
    EXPECT_TRUE(erro.contains(QLatin1String("NAOEXISTE.rpt"))) << erro.toStdString();

    e.modelo = QStringLiteral("ETIQPRAT.rpt");
    relatorios->falharProximo = QStringLiteral("sem papel");
    EXPECT_FALSE(executarRelatorio(app(), db(), e, chave, &erro));
    EXPECT_EQ(erro, QStringLiteral("sem papel"));
    EXPECT_EQ(relatorios->emitidos.size(), 1u);
}

TEST(LinhasCreport, PostersAndTagsFillTheirPositions) {
    ProdutoEtiqueta p;
    p.codigo = QStringLiteral(" 789100000001 ");
    p.digito = QStringLiteral("7 ");
    p.descricao = QStringLiteral("  CAFE 500G@MARCA  ");
    p.unidade = QStringLiteral("PC");
    p.precoVenda = Money::readNumber(u"12.9");
    p.precoPromocao = Money::readNumber(u"9.99");
    p.promocaoAtiva = 1;

    const LinhaCreport tag = linhaPrateleira(p, QStringLiteral("12.90"), true);
    EXPECT_EQ(tag[0].toString(), QStringLiteral("789100000001"));
    EXPECT_EQ(tag[1].toString(), QStringLiteral("7"));
    EXPECT_EQ(tag[2].toString(), QStringLiteral("  CAFE 500G"));
    EXPECT_EQ(tag[3].toString(), QStringLiteral("PC"));
    EXPECT_FALSE(tag[5].isValid());
    const LinhaCreport semProduto = linhaPrateleira(std::nullopt, QStringLiteral("1"), false);
    EXPECT_FALSE(semProduto[0].isValid());
    EXPECT_EQ(semProduto[4].toString(), QStringLiteral("1"));

    const LinhaCreport c2 = linhaCartaz2(p, QStringLiteral(" S "));
    EXPECT_FALSE(c2[0].isValid());
    EXPECT_EQ(c2[2].toString(), QStringLiteral("CAFE 500G@MARCA"));
    EXPECT_EQ(c2[3].toString(), QStringLiteral("R$ 9,99"));
    EXPECT_EQ(c2[4].toString(), QStringLiteral("789100000001 7"));
    EXPECT_EQ(c2[5].toString(), QStringLiteral("S"));
    p.promocaoAtiva = 0;
    EXPECT_EQ(linhaCartaz1(p)[3].toString(), QStringLiteral("R$ 12,90"));
}

} // namespace
} // namespace kv::test
