/*
 * Checks the salary receipt line by line, first on a recording printer and then in real PDF files.
 * A receipt is built in memory and imprimirReciboSalario writes it into the printer's open job,
 * which becomes a document only when something ends it. In the layout tests the fixture's imprimir
 * does that, and in the pairing tests a ContadorRecibos does. The expected text is spelled out in
 * full, so moving a column or adding a blank line to the layout makes these tests fail.
 */
#include "finance/entrada_funcionario.h"
#include "finance/recibo_salario.h"
#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "support/impressora_gravada.h"
#include "support/pdf_texto.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Amounts are plain digits with a point, so Latin-1 is enough here, while the accented texts below
// go through UTF-8.
Money mRecibo(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

// Both amounts are given for each row, with "0" on the side that does not apply; the receipt
// prints a zero as a blank cell.
LinhaQuinzena linha(const char* descricao, const char* data, const char* credito,
                    const char* debito) {
    return {QString::fromUtf8(descricao),
            QString::fromLatin1(data),
            mRecibo(credito),
            mRecibo(debito),
            false,
            true};
}

// kRegra frames the three-cell upper box and kDivisao the four-cell table under it. In the table
// the description has 38 characters and each amount 8, and the cut and alignment checks below
// depend on those widths.
const char* const kRegra = "+-----+-----------------------------------------------+-------------+";
const char* const kDivisao =
    "+----------+--------------------------------------+--------+--------+";
const char* const kVazia = "|          |                                      |        |        |";

QStringList textos(std::initializer_list<const char*> linhas) {
    QStringList r;
    for (const char* l : linhas)
        r << QString::fromUtf8(l);
    return r;
}

class ReciboSalarioTest : public ::testing::Test {
protected:
    // The lines of the one document the receipt went into.
    QStringList imprimir(const ReciboSalario& r) {
        // Printing leaves the job open, so there is no document until fimDocumento. The size check
        // counts what the fixture's printer has recorded so far, so a second call within one test
        // would fail it.
        imprimirReciboSalario(impressora, r);
        EXPECT_TRUE(impressora.fimDocumento());
        EXPECT_EQ(impressora.documentos.size(), 1u);
        // A failed EXPECT does not leave the function, and back() on an empty vector is undefined,
        // so a job that was not recorded gives an empty list.
        return impressora.documentos.empty()
                   ? QStringList()
                   : ImpressoraGravada::linhas(impressora.documentos.back());
    }

    static ReciboSalario reciboAna() {
        ReciboSalario r;
        // The padding must not reach the paper: the expected heading is the bare name.
        r.loja = QStringLiteral("  MERCADO DO TESTE  ");
        r.funcionario = entradaFuncionario(QStringLiteral("ANA SOUZA"), 7, mRecibo("1500"));
        r.numero = QStringLiteral("7");
        r.dia = QDate(2026, 3, 10);
        // The middle row has neither date nor description and must not be printed, although it
        // carries a credit of 99.
        r.linhas = {linha("SALÁRIO QUINZENAL", "10/03/2026", "750", "0"), linha("", "", "99", "0"),
                    linha("VALE", "05/03/2026", "0", "626.65")};
        // Credits, debits, adjustment and net, in that order: 750.00 - 626.65 = 123.35, and the
        // adjustment of 0.65 brings it to 124.00. The 99 of the blank row is not counted.
        r.totais = {mRecibo("750"), mRecibo("626.65"), mRecibo("0.65"), mRecibo("124")};
        r.texto1 = QStringLiteral("RECEBI A IMPORTÂNCIA ACIMA");
        r.texto2 = QStringLiteral("GUARDE ESTE RECIBO");
        r.linhasAntes = 2;
        r.linhasApos = 1;
        return r;
    }

    // Must stay above impressora, which is built from it: members are initialised in the order
    // they are declared.
    Impressoras impressoras{{QStringLiteral("Laser")}, QStringLiteral("Laser")};
    ImpressoraGravada impressora{impressoras};
};

TEST_F(ReciboSalarioTest, PrintsTheBoxedLayoutWithTheBlankLinesTheFillersAndTheTotals) {
    // Day 10 belongs to the first fortnight, hence 1ª/03/2026. The two empty strings at the top
    // come from linhasAntes and the one at the very end from linhasApos.
    QStringList esperado = textos({"", "", "MERCADO DO TESTE", "DEMONSTRATIVO DE SALÁRIOS", kRegra,
                                   "|  Nº |NOME DO FUNCIONÁRIO                            "
                                   "|QUINZ/MES/ANO|",
                                   kRegra,
                                   "|   7 |ANA SOUZA                                      "
                                   "|  1ª/03/2026 |",
                                   kRegra,
                                   "|   Data   |Descriçao                             "
                                   "|Créditos|Débitos |",
                                   kDivisao,
                                   "|10/03/2026|SALÁRIO QUINZENAL                     "
                                   "|  750.00|        |",
                                   "|05/03/2026|VALE                                  "
                                   "|        |  626.65|"});
    // The table is filled up to ten rows: two are used here, so eight blank ones follow.
    for (int i = 0; i < 8; ++i)
        esperado << QString::fromLatin1(kVazia);
    esperado << textos({kDivisao,
                        "                                                  |  750.00|  626.65|",
                        "                                                  +--------+--------|",
                        "                                          AJUSTE        -->|    0.65|",
                        "                                          VALOR LÍQUIDO -->|  124.00|",
                        "                                                           +--------+",
                        "RECEBI A IMPORTÂNCIA ACIMA", "",
                        "DATA  _____/_____/_________   ASSINATURA: ____________________________",
                        "", "GUARDE ESTE RECIBO", ""});
    EXPECT_EQ(imprimir(reciboAna()), esperado);

    // The store's name in the large serif font, the title beneath it, the box in fixed pitch at
    // the margin.
    const std::vector<TrechoTexto>& t = impressora.documentos.back().trechos;
    // The two leading blank lines take indexes 0 and 1, which puts the store at 2, the title at 3
    // and the box from 4 on. The ASSERT stops the test before a short vector is indexed out of
    // range.
    ASSERT_GT(t.size(), 5u);
    EXPECT_EQ(t[2].fonte, "times new roman");
    EXPECT_EQ(t[2].tamanho, 20);
    EXPECT_EQ(t[2].coluna, 13);
    EXPECT_EQ(t[3].fonte, "times new roman");
    EXPECT_EQ(t[3].tamanho, 10);
    EXPECT_EQ(t[3].coluna, 22);
    // The bound i + 1 < size() leaves the last fragment out of the font check.
    for (size_t i = 4; i + 1 < t.size(); ++i) {
        EXPECT_EQ(t[i].fonte, "courier NEW") << i;
        EXPECT_EQ(t[i].tamanho, 10) << i;
        EXPECT_EQ(t[i].coluna, 14) << i;
    }
}

TEST_F(ReciboSalarioTest, SecondCopySecondFortnightNegativeNetAndMoreLinesThanTheBox) {
    ReciboSalario r = reciboAna();
    r.segundaVia = true;
    // Day 16 already counts as the second fortnight.
    r.dia = QDate(2024, 2, 16);
    r.numero = QStringLiteral("12345");
    // Sixty letters against a name cell of 47: the surplus must be cut, unlike the digits of the
    // number.
    r.funcionario = entradaFuncionario(QString(60, QLatin1Char('X')), 12345, mRecibo("900"));
    r.linhas.clear();
    r.linhas.push_back(
        linha("DESCRIÇÃO COMPRIDA DEMAIS PARA A COLUNA DO RECIBO", "16/02/2024", "1234.5", "0"));
    // With the salary this makes twelve rows, two more than the ten the table is filled to. The
    // debits are 11 x 113.90 = 1252.90, and 1234.50 - 1252.90 gives the net of -18.40.
    for (int i = 0; i < 11; ++i)
        r.linhas.push_back(linha("VALE", "20/02/2024", "0", "113.9"));
    r.totais = {mRecibo("1234.5"), mRecibo("1252.9"), mRecibo("-0.4"), mRecibo("-18.4")};
    r.linhasAntes = 0;
    r.linhasApos = 0;
    const QStringList l = imprimir(r);

    // Two heading lines, seven down to the rule under the column titles, twelve rows without
    // fillers, and eleven from the closing rule to texto2. With both margins at 0 no blank line is
    // added around them.
    ASSERT_EQ(l.size(), 2 + 7 + 12 + 11);
    EXPECT_EQ(l[0], "MERCADO DO TESTE");
    EXPECT_EQ(l[1], "DEMONSTRATIVO DE SALÁRIOS  (2ªVIA)");
    // A number wider than its cell pushes the box rather than losing digits.
    EXPECT_EQ(l[5], "|12345 |" + QString(47, QLatin1Char('X')) + "|  2ª/02/2024 |");
    // The description is cut after 38 characters, in the middle of COLUNA, and does not wrap to
    // another row.
    EXPECT_EQ(l[9].toStdString(),
              "|16/02/2024|DESCRIÇÃO COMPRIDA DEMAIS PARA A COLUN| 1234.50|        |");
    EXPECT_EQ(l[20], "|20/02/2024|VALE                                  |        |  113.90|");
    EXPECT_EQ(l[21], kDivisao);
    EXPECT_EQ(l[22], "                                                  | 1234.50| 1252.90|");
    // Negative figures keep their sign and still end at the same column as positive ones.
    EXPECT_EQ(l[24], "                                          AJUSTE        -->|   -0.40|");
    EXPECT_EQ(l[25], "                                          VALOR LÍQUIDO -->|  -18.40|");
    EXPECT_EQ(l.last(), "GUARDE ESTE RECIBO");
}

TEST_F(ReciboSalarioTest, NoAttributeAnEarlierJobLeftOnTheSharedPrinterReachesTheReceipt) {
    // A report left the printer bold, italic and underlined, and a label run three copies.
    impressora.negrito(true);
    impressora.italico(true);
    impressora.sublinhado(true);
    impressora.copias(3);
    // The test resets nothing itself, so printing the receipt has to clear the three styles and
    // bring the copies back to one.
    imprimir(reciboAna());
    ASSERT_EQ(impressora.documentos.size(), 1u);
    const DocumentoTexto& d = impressora.documentos.front();
    EXPECT_EQ(d.copias, 1);
    for (const TrechoTexto& t : d.trechos)
        EXPECT_FALSE(t.negrito || t.italico || t.sublinhado) << t.texto.toStdString();
}

TEST_F(ReciboSalarioTest, ZeroTotalsPrintBlankCells) {
    ReciboSalario r = reciboAna();
    r.linhas = {linha("SALÁRIO QUINZENAL", "10/03/2026", "0", "0")};
    r.totais = {};
    const QStringList l = imprimir(r);
    // Two blank lines and nine of headings put the first row at index 11; ten table rows and a
    // rule then put the totals at 22.
    EXPECT_EQ(l[11], "|10/03/2026|SALÁRIO QUINZENAL                     |        |        |");
    EXPECT_EQ(l[22], "                                                  |        |        |");
    EXPECT_EQ(l[24], "                                          AJUSTE        -->|        |");
    EXPECT_EQ(l[25], "                                          VALOR LÍQUIDO -->|        |");
}

TEST_F(ReciboSalarioTest, TwoReceiptsMakeOnePrintJobAndAThirdWaitsForItsPairOrTheEnd) {
    ContadorRecibos contador;
    QString erro;
    // The first receipt leaves the job open, the second ends it, and the third starts another that
    // stays open with the count at 1.
    for (int i = 0; i < 3; ++i) {
        imprimirReciboSalario(impressora, reciboAna());
        EXPECT_TRUE(contador.contar(impressora, &erro));
    }
    ASSERT_EQ(impressora.documentos.size(), 1u);
    // Counting in a QStringList compares whole lines, so a title with the second-copy mark would
    // not be counted here.
    EXPECT_EQ(ImpressoraGravada::linhas(impressora.documentos[0])
                  .count(QStringLiteral("DEMONSTRATIVO DE SALÁRIOS")),
              2);
    EXPECT_EQ(contador.contador_recibos(), 1);
    // Ending the run sends the unpaired receipt as a document of its own and clears the count.
    EXPECT_TRUE(contador.encerrar(impressora, &erro));
    ASSERT_EQ(impressora.documentos.size(), 2u);
    EXPECT_EQ(ImpressoraGravada::linhas(impressora.documentos[1])
                  .count(QStringLiteral("DEMONSTRATIVO DE SALÁRIOS")),
              1);
    EXPECT_EQ(contador.contador_recibos(), 0);

    // A refused job is reported and the count starts again.
    imprimirReciboSalario(impressora, reciboAna());
    EXPECT_TRUE(contador.contar(impressora, &erro));
    imprimirReciboSalario(impressora, reciboAna());
    // Set only before the second receipt is counted, because that is the call that ends the job
    // and can be refused.
    impressora.falharProximo = QStringLiteral("sem papel");
    EXPECT_FALSE(contador.contar(impressora, &erro));
    EXPECT_EQ(erro, "sem papel");
    EXPECT_EQ(contador.contador_recibos(), 0);
    EXPECT_EQ(impressora.documentos.size(), 2u);
}

TEST(ReciboSalarioPdf, TwoReceiptsShareOnePdfAndTheThirdStartsTheNext) {
    // Declared before the printer so that it is destroyed after it: the folder is deleted with
    // this object.
    QTemporaryDir pasta;
    Impressoras impressoras{{QStringLiteral("Laser")}, QStringLiteral("Laser")};
    ImpressoraQt impressora(impressoras, pasta.path(), QPageSize(QPageSize::A4));
    ContadorRecibos contador;
    QString erro;
    ReciboSalario r;
    r.loja = QStringLiteral("MERCADO DO TESTE");
    r.numero = QStringLiteral("7");
    r.funcionario = entradaFuncionario(QStringLiteral("ANA SOUZA"), 7, mRecibo("1500"));
    r.dia = QDate(2026, 3, 20);
    r.linhas = {linha("SALÁRIO QUINZENAL", "20/03/2026", "750", "0"),
                linha("VALE", "21/03/2026", "0", "626.65")};
    r.totais = {mRecibo("750"), mRecibo("626.65"), mRecibo("0.65"), mRecibo("124")};
    for (int i = 0; i < 3; ++i) {
        imprimirReciboSalario(impressora, r);
        // An ASSERT, because the checks on the files below mean nothing once a job has failed.
        ASSERT_TRUE(contador.contar(impressora, &erro)) << erro.toStdString();
    }
    ASSERT_TRUE(contador.encerrar(impressora, &erro)) << erro.toStdString();

    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Laser-1.pdf"), QStringLiteral("Laser-2.pdf")}));
    const QString primeiro = textoDoPdf(pasta.filePath(QStringLiteral("Laser-1.pdf")));
    const QString segundo = textoDoPdf(pasta.filePath(QStringLiteral("Laser-2.pdf")));
    EXPECT_EQ(primeiro.count(QStringLiteral("DEMONSTRATIVO DE SALÁRIOS")), 2);
    EXPECT_EQ(segundo.count(QStringLiteral("DEMONSTRATIVO DE SALÁRIOS")), 1);
    // The box's contents on paper (the text reader guesses blanks, so they are left out).
    auto semBrancos = [](QString t) { return t.remove(QLatin1Char(' ')); };
    // With blanks removed, an empty amount cell shows as two bars in a row. Each text is expected
    // once because the second file holds a single receipt.
    for (const char* l : {"|7|ANASOUZA|2ª/03/2026|", "|20/03/2026|SALÁRIOQUINZENAL|750.00||",
                          "|21/03/2026|VALE||626.65|", "VALORLÍQUIDO-->|124.00|"})
        EXPECT_EQ(semBrancos(segundo).count(QString::fromUtf8(l)), 1) << l << "\n"
                                                                      << segundo.toStdString();
}

} // namespace
} // namespace kv::test
