#include "platform/money.h"
#include "pricing/respostas_cotacao.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>

using namespace kv;

namespace {

struct CasoNome {
    const char* fornecedor;
    const char* planilha;
};

TEST(PlanilhaCotacao, TheSheetNameHasNoCharacterExcelRefusesAndFitsItsLimit) {
    const CasoNome casos[] = {
        {"DISTRIBUIDORA SOL", "FOR->DISTRIBUIDORA SOL"},
        {"A/B\\C?D*E[F]G:H", "FOR->A B C D E F G H"},
        {"DOIS??", "FOR->DOIS  "},
        // Cut, the name keeps a mark of its whole: names that begin alike part.
        {"FRUTAS E VERDURAS DO VALE LTDA", "FOR->FRUTAS E VERDURAS DO~1B76"},
        {"ARMAZEM DO ZE D'AGUA'", "FOR->ARMAZEM DO ZE D'AGUA"},
        {"EMPORIO DA FAMILIA SOUZA'S MERCADO", "FOR->EMPORIO DA FAMILIA S~1C9B"},
        {"DISTRIBUIDORA DE ALIMENTOS NORTE", "FOR->DISTRIBUIDORA DE ALI~783C"},
        {"DISTRIBUIDORA DE ALIMENTOS SUL", "FOR->DISTRIBUIDORA DE ALI~2B6B"},
        {"", "FOR->"},
    };
    QTemporaryDir dir;
    lxw_workbook* wb = workbook_new(QFile::encodeName(dir.filePath("n.xlsx")).constData());
    ASSERT_NE(wb, nullptr);
    for (const CasoNome& c : casos) {
        SCOPED_TRACE(c.fornecedor);
        const QString nome = nomePlanilhaFornecedor(QString::fromUtf8(c.fornecedor));
        EXPECT_EQ(nome, QString::fromUtf8(c.planilha));
        EXPECT_LE(nome.size(), 30);
        EXPECT_EQ(workbook_validate_sheet_name(wb, nome.toUtf8().constData()), LXW_NO_ERROR);
    }
    workbook_close(wb);
}

TEST(PlanilhaCotacao, TheWorkbookIsNamedByTheDateBoxTheStoreAsConfiguredAndTheSupplier) {
    EXPECT_EQ(nomeArquivoCotacao("10/03/2026", "LOJA TESTE ", "DISTRIBUIDORA SOL"),
              "10_03_2026_LOJA TESTE  PARA DISTRIBUIDORA SOL");
    EXPECT_EQ(nomeArquivoCotacao("1/3/2026", "L", "S"), "1/_/2_2026_L PARA S");
}

TEST(PlanilhaCotacao, GridCellsAndAnswersConvertBothWays) {
    LinhaCotacao l;
    l.codigo = QStringLiteral(" 7890000000112 ");
    l.produto = QStringLiteral("TOMATE");
    l.ultimoPreco = Money::fromCents(450);
    l.ultimaData = QDate(2026, 2, 20);
    EXPECT_EQ(celulasDaLinha(l),
              (QStringList{"7890000000112", "TOMATE", "4.50", "20/02/2026", "", "", ""}));
    LinhaCotacao livre;
    livre.codigo = QStringLiteral("3");
    livre.produto = QStringLiteral("OVOS");
    EXPECT_EQ(celulasDaLinha(livre), (QStringList{"3", "OVOS", "", "- x -", "", "", ""}));

    const RespostaCotacao a = respostaDasCelulas({"3", "OVOS", "", "- x -", "12,5", "", ""});
    EXPECT_EQ(a.chave, 0);
    EXPECT_FALSE(a.ultimoPreco);
    EXPECT_FALSE(a.ultimaData.isValid());
    EXPECT_EQ(a.oferecido, Money::fromCents(1250));
    const RespostaCotacao b =
        respostaDasCelulas({"7890000000112", "TOMATE", "4.50", "20/02/2026", "", "17", ""});
    EXPECT_EQ(b.chave, 17);
    EXPECT_EQ(b.ultimoPreco, Money::fromCents(450));
    EXPECT_EQ(b.ultimaData, QDate(2026, 2, 20));
    EXPECT_TRUE(b.oferecido.isZero());

    RespostaCotacao c = b;
    c.oferecido = Money::fromUnits(12345);
    EXPECT_EQ(celulasDaResposta(c),
              (QStringList{"7890000000112", "TOMATE", "4.50", "20/02/2026", "1.2345", "17", ""}));
    EXPECT_EQ(respostaDasCelulas(celulasDaResposta(c)).oferecido, c.oferecido)
        << "a second save keeps the four decimals";
    // So does the last price.
    c.ultimoPreco = Money::fromUnits(12345);
    EXPECT_EQ(celulasDaResposta(c).at(2), "1.2345");
    EXPECT_EQ(respostaDasCelulas(celulasDaResposta(c)).ultimoPreco, c.ultimoPreco);
}

TEST(PlanilhaCotacao, AnOfferShowsTwoDecimalsOrAllItHas) {
    EXPECT_EQ(textoOferta(Money()), "0.00");
    EXPECT_EQ(textoOferta(Money::fromCents(410)), "4.10");
    EXPECT_EQ(textoOferta(Money::fromUnits(12340)), "1.234");
    EXPECT_EQ(textoOferta(Money::fromUnits(12345)), "1.2345");
}

// An offer cell as the supplier's program left it, and what the grid receives (or "recusada").
struct CasoOferta {
    const char* texto;
    bool numero;
    const char* oferta;
};

TEST(PlanilhaCotacao, OffersAreReadAsNumbersWithACommaAsThePoint) {
    const CasoOferta casos[] = {
        {"3,75", false, "3.75"},
        {" 2 ", false, "2.00"},
        {"2.5", true, "2.50"},
        {"0.01", true, "0.01"},
        {"1E-2", false, "0.01"},
        {"0", true, "0.00"},
        {"", false, ""},
        {"4.12345", true, "4.1235"},
        {"R$ 5", false, "recusada"},
        {"1.234,50", false, "recusada"},
        {"-0,01", false, "recusada"},
        {"5.", false, "5.00"},
        {"abc", false, "recusada"},
        {"inf", false, "recusada"},
    };
    QTemporaryDir dir;
    for (const CasoOferta& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString caminho = dir.filePath("oferta.xlsx");
        lxw_workbook* wb = workbook_new(QFile::encodeName(caminho).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "FOR->SOL");
        worksheet_write_string(ws, 2, 0, "7890000000112", nullptr);
        if (c.numero)
            worksheet_write_number(ws, 2, 3, QString::fromLatin1(c.texto).toDouble(), nullptr);
        else if (*c.texto)
            worksheet_write_string(ws, 2, 3, c.texto, nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

        const ImportacaoOfertas imp =
            lerOfertasDaPlanilha(caminho, QStringLiteral("SOL"), {"4", "7890000000112"});
        if (QLatin1String(c.oferta) == QLatin1String("recusada")) {
            EXPECT_EQ(imp.resultado, ImportacaoOfertas::Resultado::CelulasRecusadas);
            EXPECT_TRUE(imp.mensagem.contains("D3: ")) << imp.mensagem.toStdString();
            EXPECT_TRUE(imp.ofertas.isEmpty());
        } else {
            ASSERT_EQ(imp.resultado, ImportacaoOfertas::Resultado::Aplicar)
                << imp.mensagem.toStdString();
            ASSERT_EQ(imp.ofertas.size(), 2);
            EXPECT_FALSE(imp.ofertas.at(0)) << "a line the sheet lacks keeps its offer";
            ASSERT_TRUE(imp.ofertas.at(1));
            EXPECT_EQ(*imp.ofertas.at(1), QString::fromLatin1(c.oferta));
        }
    }
}

TEST(PlanilhaCotacao, ACodeTheModelListsTwiceTakesItsRowsInTurn) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("duas.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "for->sol");
    for (lxw_row_t r : {2, 3}) {
        worksheet_write_string(ws, r, 0, "7890000000112", nullptr);
        worksheet_write_number(ws, r, 3, r, nullptr);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    const ImportacaoOfertas imp = lerOfertasDaPlanilha(caminho, QStringLiteral("SOL"),
                                                       {"7890000000112", "1", "7890000000112"});
    ASSERT_EQ(imp.resultado, ImportacaoOfertas::Resultado::Aplicar) << imp.mensagem.toStdString();
    ASSERT_EQ(imp.ofertas.size(), 3);
    EXPECT_EQ(imp.ofertas.at(0).value_or("nada"), "2.00");
    EXPECT_FALSE(imp.ofertas.at(1));
    EXPECT_EQ(imp.ofertas.at(2).value_or("nada"), "3.00");
}

TEST(PlanilhaCotacao, ALongListOfRefusedCellsIsCutWithTheirCount) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("muitas.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "FOR->SOL");
    for (lxw_row_t r = 2; r < 102; ++r)
        worksheet_write_string(ws, r, 0, "999", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const ImportacaoOfertas imp = lerOfertasDaPlanilha(caminho, QStringLiteral("SOL"), {"1"});
    ASSERT_EQ(imp.resultado, ImportacaoOfertas::Resultado::CelulasRecusadas);
    EXPECT_TRUE(imp.mensagem.contains("A42: \"999\""));
    EXPECT_FALSE(imp.mensagem.contains("A43: "));
    EXPECT_TRUE(imp.mensagem.endsWith("... e mais 60 células recusadas."));
}

// A supplier's workbook of one sheet "FOR->SOL" of the given rows, with these shared strings
// (no strings entry when empty), each entry deflated as given.
void gravarPlanilhaCrua(const QString& caminho, const QByteArray& linhas,
                        const QByteArray& textos) {
    zipFile z = zipOpen(QFile::encodeName(caminho).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    const QList<std::pair<const char*, QByteArray>> entradas{
        {"xl/workbook.xml",
         R"(<workbook xmlns:r="r"><sheets><sheet name="FOR-&gt;SOL" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData>" + linhas + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", textos}};
    for (const auto& [nome, dados] : entradas) {
        if (dados.isEmpty()) continue;
        ASSERT_EQ(zipOpenNewFileInZip(z, nome, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(z, dados.constData(), unsigned(dados.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

// A workbook the reader cannot trust is refused whole, naming the file and where the fault
// lies; no offer of it reaches the grid.
TEST(PlanilhaCotacao, BadWorkbooksAreRefusedWhole) {
    QByteArray muitosTextos = "<sst>";
    for (int i = 0; i < 3000; ++i)
        muitosTextos += "<si><t>" + QByteArray::number(i * 7919) + "</t></si>";
    muitosTextos += "</sst>";
    const QByteArray linha3 =
        R"(<row r="3"><c r="A3" t="s"><v>0</v></c><c r="D3" t="s"><v>1</v></c></row>)";
    struct Caso {
        const char* arquivo;
        QByteArray linhas;
        QByteArray textos;
        qsizetype danificar; // offset past the strings entry's name to spoil; 0: none
        const char* mensagem;
    } casos[] = {
        {"indice.xlsx",
         R"(<row r="3"><c r="A3" t="s"><v>0</v></c><c r="D3" t="s"><v>7</v></c></row>)",
         "<sst><si><t>7890000000112</t></si><si><t>3,75</t></si></sst>", 0,
         "Planilha FOR->SOL, célula D3: o texto compartilhado \"7\" não existe"},
        {"indice-decimal.xlsx",
         R"(<row r="3"><c r="A3" t="s"><v>0</v></c><c r="D3" t="s"><v>0.0</v></c></row>)",
         "<sst><si><t>7890000000112</t></si><si><t>3,75</t></si></sst>", 0,
         "Planilha FOR->SOL, célula D3: o texto compartilhado \"0.0\" não existe"},
        {"sem-textos.xlsx",
         linha3,
         {},
         0,
         "Planilha FOR->SOL, célula A3: o texto compartilhado \"0\" não existe"},
        {"textos-danificados.xlsx", linha3, muitosTextos, 300,
         "Textos da pasta de trabalho danificados: "},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString caminho = dir.filePath(QString::fromLatin1(c.arquivo));
        gravarPlanilhaCrua(caminho, c.linhas, c.textos);
        if (c.danificar) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            const qsizetype i = bytes.indexOf("xl/sharedStrings.xml") + c.danificar;
            bytes[i] = char(bytes[i] ^ 0x55);
            f.seek(0);
            f.write(bytes);
        }
        const ImportacaoOfertas imp =
            lerOfertasDaPlanilha(caminho, QStringLiteral("SOL"), {"7890000000112"});
        EXPECT_EQ(imp.resultado, ImportacaoOfertas::Resultado::ArquivoRecusado);
        EXPECT_TRUE(imp.mensagem.startsWith("Não foi possível ler a planilha " +
                                            QString::fromLatin1(c.arquivo) + ": " +
                                            QString::fromUtf8(c.mensagem)))
            << imp.mensagem.toStdString();
        EXPECT_TRUE(imp.ofertas.isEmpty());
    }
}

} // namespace
