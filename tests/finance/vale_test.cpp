#include "finance/vale.h"

#include "finance/entrada_funcionario.h"
#include "platform/printers.h"
#include "support/impressora_gravada.h"
#include "support/pdf_texto.h"

#include <QDir>
#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kRegua = "+-------------------------------------------------------------------+";
const QString kFiller = "|                                      |          |        |        |";
const QString kFecho = "+--------------------------------------+----------+--------+--------+";
const QString kAssinatura =
    "DATA  _____/_____/_________   ASSINATURA: __________________________________________";

DadosVale vale(std::vector<LancamentoMes> linhas) {
    DadosVale v;
    v.loja = "MERCADO DO TESTE";
    v.numero = "7";
    v.entrada = entradaFuncionario("JOSÉ DA SILVA", 7, Money::fromReais(1500));
    v.referencia = "03/2026";
    v.linhas = std::move(linhas);
    v.texto1 = "RECEBI A IMPORTÂNCIA ACIMA";
    v.texto2 = "OBRIGADO";
    v.linhasApos = 2;
    return v;
}

std::vector<LancamentoMes> tresLinhas() {
    return {{"SALÁRIO REF. MARÇO/2026", "20/03/2026", Money::fromReais(1500), {}, {}, {}},
            {"VALE", "05/03/2026", {}, Money::fromReais(50), {}, {}},
            {"DESCRIÇÃO LONGA DEMAIS PARA A COLUNA DO VALE", "", {}, Money::fromCents(50), {}, {}}};
}

// One copy as printed: the header, the frame, `corpo` and the closing block.
QStringList copia(const QStringList& corpo, const QString& totais) {
    QStringList l = {"",
                     "",
                     "MERCADO DO TESTE",
                     "DEMONSTRATIVO DE VALE",
                     kRegua,
                     "|  Nº |NOME DO FUNCIONÁRIO                            | MES/ANO REF.|",
                     kRegua,
                     "|   7 |JOSÉ DA SILVA                                  |  03/2026    |",
                     kRegua,
                     "|Descriçao                             |   Data   |Créditos|Débitos |",
                     kRegua};
    l << corpo << kFecho << totais << "+--------+--------+"
      << ""
      << ""
      << "RECEBI A IMPORTÂNCIA ACIMA"
      << "" << kAssinatura << ""
      << "OBRIGADO"
      << ""
      << "";
    return l;
}

class ValeTest : public ::testing::Test {
protected:
    Impressoras impressoras{QStringList{"VALES"}, "VALES"};
    ImpressoraGravada impressora{impressoras};
};

TEST_F(ValeTest, BodyHasTenLinesUpToTheFirstWithoutDescription) {
    const QStringList tres = {
        "|SALÁRIO REF. MARÇO/2026               |20/03/2026| 1500.00|        |",
        "|VALE                                  |05/03/2026|        |   50.00|",
        "|DESCRIÇÃO LONGA DEMAIS PARA A COLUNA D|          |        |    0.50|"};
    std::vector<LancamentoMes> doze;
    QStringList dozeLinhas;
    for (int i = 1; i <= 12; ++i) {
        doze.push_back({QString("VALE %1").arg(i), "01/03/2026", {}, Money::fromReais(i), {}, {}});
        dozeLinhas << QString("|VALE %1").arg(i).leftJustified(39) + "|01/03/2026|        |" +
                          QString("%1.00").arg(i).rightJustified(8) + "|";
    }
    std::vector<LancamentoMes> comVazia = tresLinhas();
    comVazia.insert(comVazia.begin() + 1, {"", "", Money::fromReais(9), {}, {}, {}});
    struct Caso {
        const char* nome;
        std::vector<LancamentoMes> linhas;
        QStringList corpo;
        QString totais;
    };
    const Caso casos[] = {
        {"three lines and seven fillers", tresLinhas(), tres + QStringList(7, kFiller),
         "| 1500.00|   50.50|"},
        {"twelve lines and no filler", doze, dozeLinhas, "|    0.00|   78.00|"},
        {"a line without description ends the body", comVazia,
         QStringList{tres[0]} + QStringList(9, kFiller), "| 1500.00|    0.00|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        impressora.documentos.clear();
        QString erro;
        ASSERT_TRUE(imprimirVale(impressora, vale(c.linhas), &erro)) << erro.toStdString();
        ASSERT_EQ(impressora.documentos.size(), 1u);
        EXPECT_EQ(impressora.documentos[0].copias, 1);
        EXPECT_EQ(ImpressoraGravada::linhas(impressora.documentos[0]),
                  copia(c.corpo, c.totais) + copia(c.corpo, c.totais));
    }
}

TEST_F(ValeTest, FontsAndColumnsOfEachBlock) {
    impressora.negrito(true);
    ASSERT_TRUE(imprimirVale(impressora, vale(tresLinhas()), nullptr));
    const std::vector<TrechoTexto>& t = impressora.documentos.at(0).trechos;
    auto achar = [&t](const QString& texto, int ocorrencia = 0) -> const TrechoTexto& {
        for (const TrechoTexto& x : t)
            if (x.texto == texto && ocorrencia-- == 0) return x;
        static const TrechoTexto nenhum;
        ADD_FAILURE() << "not printed: " << texto.toStdString();
        return nenhum;
    };
    struct Caso {
        QString texto;
        const char* fonte;
        double tamanho;
        double coluna;
    };
    const Caso casos[] = {
        {"MERCADO DO TESTE", "times new roman", 20, 13},
        {"DEMONSTRATIVO DE VALE", "times new roman", 10, 22},
        {kRegua, "courier NEW", 10, 14},
        {kFiller, "courier NEW", 10, 14},
        {"| 1500.00|   50.50|", "courier NEW", 10, 64},
        {"+--------+--------+", "courier NEW", 10, 64},
        {"RECEBI A IMPORTÂNCIA ACIMA", "courier NEW", 10, 14},
        {kAssinatura, "courier NEW", 10, 14},
        {"OBRIGADO", "courier NEW", 10, 14},
    };
    for (const Caso& c : casos)
        for (int copiaN : {0, 1}) {
            SCOPED_TRACE(c.texto.toStdString());
            const TrechoTexto& x = achar(c.texto, copiaN);
            EXPECT_EQ(x.fonte, c.fonte);
            EXPECT_EQ(x.tamanho, c.tamanho);
            EXPECT_EQ(x.coluna, c.coluna);
            EXPECT_FALSE(x.negrito);
        }
}

TEST_F(ValeTest, RefusedPrintGivesThePrintersReason) {
    impressora.falharProximo = "impressora desligada";
    QString erro;
    EXPECT_FALSE(imprimirVale(impressora, vale(tresLinhas()), &erro));
    EXPECT_EQ(erro, "impressora desligada");
    EXPECT_TRUE(impressora.documentos.empty());
}

TEST_F(ValeTest, PdfHoldsBothCopiesInOneFile) {
    QTemporaryDir pasta;
    ImpressoraQt qt(impressoras, pasta.path(), QPageSize(QPageSize::A4));
    QString erro;
    ASSERT_TRUE(imprimirVale(qt, vale(tresLinhas()), &erro)) << erro.toStdString();
    const QStringList pdfs = QDir(pasta.path()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const QString texto = kv::test::textoDoPdf(pasta.path() + "/" + pdfs[0]);
    for (const char* trecho :
         {"DEMONSTRATIVO DE VALE", "MERCADO DO TESTE", "NOME DO FUNCIONÁRIO",
          "|   7 |JOSÉ DA SILVA", "|SALÁRIO REF. MARÇO/2026               |20/03/2026| 1500.00|",
          "|VALE                                  |05/03/2026|        |   50.00|",
          "|DESCRIÇÃO LONGA DEMAIS PARA A COLUNA D|          |        |    0.50|",
          "| 1500.00|   50.50|", "ASSINATURA:"})
        EXPECT_EQ(texto.count(QString::fromUtf8(trecho)), 2) << trecho << "\n"
                                                             << texto.toStdString();
    EXPECT_EQ(texto.count(kFiller), 14) << texto.toStdString();
}

} // namespace
