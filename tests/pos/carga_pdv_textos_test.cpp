#include "pos/carga_pdv.h"
#include "pos/catalogo_teste.h"

using namespace kv;
using namespace kv::test;

namespace {

using CargaPdvTextosTest = LojaTeste;

// The texts of a product reach its line as their Windows-1252 characters, cut and padded to
// the field, the group and the supplier trimmed of every kind of blank, whatever mix of plain
// ASCII and other letters they hold and wherever the first other letter falls.
TEST_F(CargaPdvTextosTest, TextsReachTheLineAsWindows1252Characters) {
    struct Caso {
        QString descricao;
        QString grupo;
        QString fornecedor;
        QString grupoNaLinha;
        QString fornecedorNaLinha;
    };
    const QString longo = QStringLiteral("PRODUTO COM UM NOME BEM MAIS COMPRIDO QUE O CAMPO");
    const std::vector<Caso> casos = {
        {QStringLiteral("ARROZ"), QStringLiteral("  MERCEARIA  "), QStringLiteral("ACME"),
         QStringLiteral("MERCEARIA"), QStringLiteral("ACME")},
        {QStringLiteral("PÃO FRANCÊS"), QStringLiteral("\t PADARIA\n"),
         QStringLiteral("MOINHO SÃO JOÃO"), QStringLiteral("PADARIA"),
         QStringLiteral("MOINHO SÃO JOÃO")},
        // Cut inside the plain part, with an accent past the field.
        {longo + QStringLiteral(" AÇÚCAR"), QStringLiteral("GRUPO COM NOME LONGO DEMAIS É"),
         QStringLiteral("FORNECEDOR COM NOME LONGO É"), QStringLiteral("GRUPO COM NOME LONGO"),
         QStringLiteral("FORNECEDOR COM NOME ")},
        // Blanks beyond ASCII's around the group and the supplier; a letter Windows-1252 has
        // not, and one it has beyond Latin-1.
        {QStringLiteral("CAFÉ Ω €"), QStringLiteral("\u00A0 FRIOS\u2003"),
         QStringLiteral("\u3000LATICÍNIOS\u0085"), QStringLiteral("FRIOS"),
         QStringLiteral("LATICÍNIOS")},
        {QString(), QString(), QString(), QString(), QString()},
    };
    for (std::size_t i = 0; i < casos.size(); ++i) {
        ProdutoTeste p;
        p.codigo = QStringLiteral("78900000000%1").arg(i);
        p.digito = QStringLiteral("7");
        p.descricao = casos[i].descricao;
        p.grupo = casos[i].grupo;
        p.fornecedor = casos[i].fornecedor;
        p.unidade = QStringLiteral("UN");
        p.situacao = QStringLiteral("1");
        p.precoVenda = 10000;
        inserirProduto(db(), p);
    }

    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer);
    ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    const QList<QByteArray> linhas =
        ler(c(QStringLiteral("TORVALE/DADOS/BASEPDV.TXT"))).split('\n');
    ASSERT_EQ(linhas.size(), static_cast<qsizetype>(casos.size()) + 2);
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const QByteArray& l = linhas.at(static_cast<qsizetype>(i) + 1);
        ASSERT_EQ(l.size(), 199) << "produto " << i;
        EXPECT_EQ(l.mid(0, 13), (QStringLiteral("78900000000%1").arg(i) + u'7').toLatin1());
        EXPECT_EQ(l.mid(23, 40), campo(casos[i].descricao, 40)) << "produto " << i;
        EXPECT_EQ(l.mid(63, 20), campo(casos[i].grupoNaLinha, 20)) << "produto " << i;
        EXPECT_EQ(l.mid(87, 20), campo(casos[i].fornecedorNaLinha, 20)) << "produto " << i;
    }
}

// A product whose code is missing is left out with its message, and the others are still sent:
// marked and written to ARQUIVOPDV2.
TEST_F(CargaPdvTextosTest, AProductWithoutACodeLeavesTheOthersSent) {
    ProdutoTeste p;
    p.codigo = QStringLiteral("789000000001");
    p.digito = QStringLiteral("7");
    p.descricao = QStringLiteral("ARROZ");
    p.unidade = QStringLiteral("UN");
    p.situacao = QStringLiteral("1");
    p.precoVenda = 10000;
    inserirProduto(db(), p);
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, METODO) "
              "VALUES (NULL, '1234567890128', 'CODIGO NULO', 1)");

    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer);
    ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    EXPECT_EQ(r.produtos, 1);
    EXPECT_EQ(r.deixados, 1);
    EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = '789000000001'"), 2);
    EXPECT_EQ(inteiro("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO IS NULL"), 1);
    EXPECT_EQ(db().textos("SELECT COD_PRODUTO FROM ARQUIVOPDV2"),
              QStringList{QStringLiteral("7890000000017")});
}

} // namespace
