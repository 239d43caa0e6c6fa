#include "pos/carga_pdv.h"
#include "pos/catalogo_teste.h"
#include "pos/lote_arquivos.h"

#include <QTemporaryDir>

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

// Texts stored with a line break or a tab (pasted into a box, or brought by an invoice) reach
// the checkouts' lines with a blank in its place: each line stays whole and the checkout reads
// every product and special price.
TEST_F(CargaPdvTextosTest, ALineBreakInAStoredTextBecomesABlank) {
    struct Caso {
        const char* codigo;
        const char* digito;
        QString descricao;
    };
    const Caso casos[] = {
        {"789000000001", "7", QStringLiteral("ARROZ\r\nTIPO 1")},
        {"789000000002", "4", QStringLiteral("FEIJAO\nPRETO")},
        {"789000000003", "1", QStringLiteral("CAFE\tTORRADO\r")},
        {"789000000004", "8", QStringLiteral("ÓLEO\r\nDE SOJA")},
    };
    for (const Caso& caso : casos) {
        ProdutoTeste p;
        p.codigo = QString::fromLatin1(caso.codigo);
        p.digito = QString::fromLatin1(caso.digito);
        p.descricao = caso.descricao;
        p.grupo = QStringLiteral("MERCEARIA\nSECA");
        p.unidade = QStringLiteral("UN");
        p.situacao = QStringLiteral("1");
        p.precoVenda = 10000;
        inserirProduto(db(), p);
    }
    db().exec("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, QUANTIDADES, SEQUENCIA) "
              "VALUES ('789000000001', ?, 90000, 10, 1)",
              {QStringLiteral("FARDO\n10")});

    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Timer);
    ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    EXPECT_EQ(r.produtos, 4);
    const QList<QByteArray> linhas =
        ler(c(QStringLiteral("TORVALE/DADOS/BASEPDV.TXT"))).split('\n');
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas.at(1).mid(23, 40), campo(QStringLiteral("ARROZ  TIPO 1"), 40));
    EXPECT_EQ(linhas.at(1).mid(63, 20), campo(QStringLiteral("MERCEARIA SECA"), 20));
    EXPECT_EQ(linhas.at(2).mid(23, 40), campo(QStringLiteral("ARROZ  TIPO 1(FARDO 10)"), 40));
    EXPECT_EQ(linhas.at(3).mid(23, 40), campo(QStringLiteral("FEIJAO PRETO"), 40));
    EXPECT_EQ(linhas.at(4).mid(23, 40), campo(QStringLiteral("CAFE TORRADO "), 40));
    EXPECT_EQ(linhas.at(5).mid(23, 40), campo(QStringLiteral("ÓLEO  DE SOJA"), 40));
    for (qsizetype i = 1; i <= 5; ++i)
        EXPECT_EQ(linhas.at(i).size(), 199) << "linha " << i;

    const SaidaStandin s = rodarStandin({c("TORVALE/DADOS/BASEPDV.TXT")});
    EXPECT_EQ(s.codigo, 0) << s.erro.toStdString() << s.saida.toStdString();
}

// A line that a reader would take for two is refused, and its batch leaves the old file.
TEST(LoteArquivosLinhas, ALineHoldingABreakIsRefusedAndTheOldFileStays) {
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("BASEPDV.TXT"));
    {
        QFile antigo(destino);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("ANTIGO\r\n");
    }
    for (const char* linha : {"A\nB", "A\rB", "AB\r"}) {
        SCOPED_TRACE(linha);
        LoteArquivos lote;
        ArquivoNovo& arquivo = lote.novo(destino);
        arquivo.linha("CABECALHO");
        EXPECT_THROW(arquivo.linha(QByteArray(linha)), FalhaArquivo);
    }
    EXPECT_EQ(conteudoArquivo(destino), "ANTIGO\r\n");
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
