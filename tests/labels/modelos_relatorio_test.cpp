/*
 * Checks the report templates by laying out known rows and comparing the cells with the expected
 * texts, fonts, colours and frames. The shelf tag and poster tests build a run with execucao, pass
 * it with creport rows to montar and inspect the Relatorio; several also write it to a PDF and
 * read the text back, which covers the drawing as well as the layout. The barcode test goes the
 * longer way: it stores its rows in the database, commits them and runs the report by job key into
 * a recorder. The label sheet has its own entry point, montarPimaco6080, which takes records in
 * place of creport rows.
 */
#include "labels/etiquetas_fixture.h"
#include "labels/relatorios_etiquetas.h"
#include "platform/ean13.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"
#include "support/pdf_texto.h"
#include "support/relatorios_gravados.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::textoDoPdf;

namespace {

// A creport row; a null pointer leaves the column Null.
LinhaCreport linha(std::array<const char*, 6> t) {
    // Fields start out Null and only those with a text are assigned, so a test can tell a column
    // that was never filled from one holding an empty text.
    LinhaCreport l;
    for (int i = 0; i < 6; ++i)
        if (t[i]) l[i] = QString::fromUtf8(t[i]);
    return l;
}

// The barcode test joins the first two fields into a 13-digit code. Here 7 is the right check
// digit: 7 + 3*8 + 9 + 3*1 = 43, and 7 more reaches 50.
const LinhaCreport kArrozCreport =
    linha({"789100000000", "7", "ARROZ TIPO 1 5KG", "PC", "12.50", nullptr});
const LinhaCreport kFeijaoCreport =
    linha({"789100000001", "0", "FEIJAO CARIOCA 1KG", "KG", "7.9", nullptr});
// A product that could not be read: only the price.
const LinhaCreport kIlegivel = linha({nullptr, nullptr, nullptr, nullptr, "3", nullptr});

ExecucaoRelatorio execucao(const char* modelo, std::vector<FormulaRelatorio> formulas = {},
                           QStringList fontes = {}) {
    // The destination has no effect on what these tests look at: they lay the report out and,
    // where needed, write the PDF themselves.
    return {QString::fromLatin1(modelo), DestinoRelatorio::Janela, std::move(formulas),
            std::move(fontes)};
}

Relatorio montar(const ExecucaoRelatorio& e, const std::vector<LinhaCreport>& linhas) {
    // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value. A failed layout is recorded with its message and an empty report comes back, so
    // callers should check the number of cells before indexing them.
    QString erro;
    std::optional<Relatorio> r = montarModelo(e, linhas, &erro);
    EXPECT_TRUE(r) << e.modelo.toStdString() << ": " << erro.toStdString();
    return r.value_or(Relatorio{});
}

// The field of a cell that shows this text; fails the test when none does.
CampoRelatorio campoCom(const CelulaRelatorio& c, const QString& texto) {
    // The first match wins, so a text that appears twice in a cell gives the earlier field. The
    // comparison is exact: "12.50" does not find a field showing "R$ 12.50".
    for (const CampoRelatorio& f : c.campos)
        if (f.texto == texto) return f;
    // The failure is recorded but the test goes on with a default field, so further mismatches on
    // the same field may follow from this one.
    ADD_FAILURE() << "no field shows " << texto.toStdString();
    return {};
}

bool temFigura(const CelulaRelatorio& c) {
    for (const CampoRelatorio& f : c.campos)
        if (!f.imagem.isNull()) return true;
    return false;
}

bool temMoldura(const CelulaRelatorio& c) {
    // Looks at every field and not just the price, so that a frame drawn around something else in
    // the cell is noticed too.
    for (const CampoRelatorio& f : c.campos)
        if (f.moldura) return true;
    return false;
}

// The lines of a page that hold text, their blanks run together.
QStringList linhasComTexto(const QString& pagina) {
    QStringList linhas;
    // Running the blanks together makes the comparison independent of how far apart the columns
    // stand: labels side by side come out as one line with single spaces between their texts.
    for (const QString& l : pagina.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) linhas << l.simplified();
    return linhas;
}

// Gives each test its own temporary directory, removed with the fixture, and a way to turn a
// report into text. The barcode test uses another fixture and therefore repeats these steps
// itself.
class ModelosRelatorioTest : public ::testing::Test {
protected:
    // The report as a PDF, read back; the pages separated by form feeds.
    QString pdf(const Relatorio& r) {
        // The counter goes up before use, giving 1.pdf, 2.pdf and so on, so a test that prints
        // several reports never reads back an earlier one.
        const QString arquivo = pasta.filePath(QStringLiteral("%1.pdf").arg(++pdfs));
        QString erro;
        EXPECT_TRUE(gravarRelatorioPdf(r, arquivo, &erro)) << erro.toStdString();
        return textoDoPdf(arquivo);
    }

    QTemporaryDir pasta;
    int pdfs = 0;
};

// Three rows go through each shelf tag template, the last with nothing but a price. It still has
// to take a label, hence three cells, and the prices must come out exactly as stored, with or
// without the "R$ " in front.
TEST_F(ModelosRelatorioTest, ShelfTagsPrintEveryRowOnTheirSheetWithThePriceAsGiven) {
    struct Caso {
        const char* modelo;
        int colunas, linhas;
        QSizeF etiqueta;
        QString precoArroz, precoFeijao;
        bool moldura;
    };
    // The last two cases share the sheet and the price text and differ only in the frame around
    // the price.
    const Caso casos[] = {
        {"ETIQPRAT.rpt", 2, 10, {101.6, 25.4}, "12.50", "7.9", false},
        {"ETIQP01.rpt", 2, 7, {101.6, 33.87}, "R$ 12.50", "R$ 7.9", true},
        {"ETIQP01S.rpt", 2, 7, {101.6, 33.87}, "R$ 12.50", "R$ 7.9", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        const Relatorio r = montar(execucao(c.modelo), {kArrozCreport, kFeijaoCreport, kIlegivel});
        EXPECT_EQ(r.nome, QString::fromLatin1(c.modelo));
        EXPECT_EQ(r.pagina.id(), QPageSize::Letter);
        EXPECT_EQ(r.colunas, c.colunas);
        EXPECT_EQ(r.linhas, c.linhas);
        EXPECT_EQ(r.celula, c.etiqueta);
        // Fatal on purpose: the lines below index the cells, which would be out of range if a row
        // had been dropped.
        ASSERT_EQ(r.celulas.size(), 3u);
        EXPECT_EQ(campoCom(r.celulas[0], c.precoArroz).moldura, c.moldura);
        EXPECT_EQ(campoCom(r.celulas[1], c.precoFeijao).moldura, c.moldura);
        // With two columns, the first two products share their lines of text, so both names are
        // expected on one line. The code line joins the first two fields with a hyphen and adds
        // the fourth: "789100000000", "7" and "PC" give "789100000000-7 PC".
        const QStringList linhas = linhasComTexto(pdf(r));
        // Across the first row of labels, then the next.
        const QString tudo = linhas.join(QLatin1Char('\n'));
        for (const char* t : {"ARROZ TIPO 1 5KG FEIJAO CARIOCA 1KG", "789100000000-7 PC",
                              "789100000001-0 KG", "12.50", "7.9"})
            EXPECT_TRUE(tudo.contains(QString::fromLatin1(t))) << t << "\n" << tudo.toStdString();
        // The row holds "7.9". Finding "7.90" would mean that the template had reformatted the
        // price.
        EXPECT_FALSE(tudo.contains(QStringLiteral("7.90")));
        // The third row opens the second line of labels, so its price "3" closes the page text.
        // Testing only the end of the line suits the templates with "R$ " and the one without.
        EXPECT_TRUE(linhas.last().endsWith(QStringLiteral("3"))) << linhas.last().toStdString();
    }
}

// A suite of its own, as these tests need no fixture and gtest does not allow TEST and TEST_F
// under one suite name. Letter case is ignored when looking up a template, but the extension is
// required: "etiqprat.RPT" is found and "ETIQPRAT" is not. The label sheet's name is refused as
// well, although montarPimaco6080 gives it to its report.
TEST(ModelosRelatorio, AnUnknownTemplateGivesNothingAndSaysWhich) {
    EXPECT_TRUE(modeloExiste(QStringLiteral("etiqprat.RPT")));
    EXPECT_TRUE(modeloExiste(QStringLiteral("Cartaz3.rpt")));
    for (const char* nome : {"CARTAZ4.rpt", "ETIQPRAT", "pimaco6080.rpt", ""}) {
        EXPECT_FALSE(modeloExiste(QString::fromLatin1(nome))) << nome;
        QString erro;
        // The message repeats the name as it was asked for; for the empty name it ends right after
        // the colon and blank.
        EXPECT_FALSE(montarModelo(execucao(nome), {kArrozCreport}, &erro)) << nome;
        EXPECT_EQ(erro, QStringLiteral("Modelo de relatório não encontrado: ") +
                            QString::fromLatin1(nome));
    }
}

// The barcode labels' template follows configuration items 1 and 22, and the run reads the job's
// rows from creport in the order written.
class CodigoDeBarrasTest : public kv::test::EtiquetasFixture {};

TEST_F(CodigoDeBarrasTest, TheTemplateOfItem22PrintsTheSymbolOrTheDigitsOfEachRow) {
    struct Caso {
        const char* loja;
        const char* sufixo;
        const char* modelo; // null: no such template
        int colunas;
    };
    // Blanks around item 22 are dropped, so " 6180 " selects ETCOD6180.rpt, and an empty item
    // gives plain ETCOD.rpt. In the fourth case the store name in item 1 outweighs the 6181 of
    // item 22. The last case still yields a name, ETCOD9.rpt, which is refused only when the
    // report runs.
    const Caso casos[] = {
        {"MERCADO BOM PRECO", "", "ETCOD.rpt", 3},
        {"MERCADO BOM PRECO", " 6180 ", "ETCOD6180.rpt", 3},
        {"MERCADO BOM PRECO", "6181", "ETCOD6181.rpt", 2},
        {"Supermercado Quiba", "6181", "ETCODQUI.rpt", 3},
        {"MERCADO BOM PRECO", "9", nullptr, 0},
    };
    // 789100000001's check digit is 4: the row's stored 0 makes no symbol.
    ASSERT_TRUE(figuraEan13(QStringLiteral("7891000000010")).isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sufixo);
        item(1, QString::fromLatin1(c.loja));
        item(22, QString::fromLatin1(c.sufixo));
        // The recorder is shared by all the cases; without this the count of one below would fail
        // from the second report on.
        relatorios->emitidos.clear();
        QString chave;
        {
            // The block commits the rows and ends the transaction before the report is run. The
            // key is copied out because the job object does not outlive the block, and the run
            // needs the key to find its rows.
            Transaction t(db());
            TrabalhoCreport trabalho(db(), app().state.nome_maquina);
            trabalho.escrever(kArrozCreport);
            trabalho.escrever(kFeijaoCreport);
            chave = trabalho.chave();
            t.commit();
        }
        const ExecucaoRelatorio e{modeloCodigoBarras(app()), DestinoRelatorio::Impressora, {}, {}};
        QString erro;
        const bool ok = executarRelatorio(app(), db(), e, chave, &erro);
        // A missing template must stop the run before anything is emitted. There is no report to
        // inspect, so the case ends here.
        if (!c.modelo) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(erro, QStringLiteral("Modelo de relatório não encontrado: ETCOD9.rpt"));
            EXPECT_TRUE(relatorios->emitidos.empty());
            continue;
        }
        ASSERT_TRUE(ok) << erro.toStdString();
        ASSERT_EQ(relatorios->emitidos.size(), 1u);
        // Refers into the recorder's list, so it is valid only until the clear at the start of the
        // next case.
        const Relatorio& r = relatorios->emitidos[0].relatorio;
        EXPECT_EQ(r.nome, QString::fromLatin1(c.modelo));
        EXPECT_EQ(r.colunas, c.colunas);
        ASSERT_EQ(r.celulas.size(), 2u);
        // The first row's 7891000000007 is a valid code and becomes a picture, with no digits
        // among the texts. The second row's 7891000000010 fails the check digit, so it has no
        // picture and its digits are printed as the first text instead.
        EXPECT_TRUE(temFigura(r.celulas[0]));
        EXPECT_FALSE(temFigura(r.celulas[1]));
        EXPECT_EQ(RelatoriosGravados::textos(r.celulas[0]),
                  (QStringList{QStringLiteral("ARROZ TIPO 1 5KG"), QStringLiteral("R$ 12.50")}));
        EXPECT_EQ(RelatoriosGravados::textos(r.celulas[1]),
                  (QStringList{QStringLiteral("7891000000010"),
                               QStringLiteral("FEIJAO CARIOCA 1KG"), QStringLiteral("R$ 7.9")}));
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("codigos.pdf"));
        ASSERT_TRUE(gravarRelatorioPdf(r, arquivo, &erro)) << erro.toStdString();
        const QString texto = textoDoPdf(arquivo).simplified();
        for (const char* t :
             {"ARROZ TIPO 1", "R$ 12.50", "7891000000010", "FEIJAO CARIOCA", "R$ 7.9"})
            EXPECT_TRUE(texto.contains(QString::fromLatin1(t))) << t << ": " << texto.toStdString();
        // The labels must follow the order in which the rows were written. indexOf gives -1 for a
        // missing word, which could satisfy this comparison by itself; the loop above reports that
        // case.
        EXPECT_LT(texto.indexOf(QStringLiteral("ARROZ")), texto.indexOf(QStringLiteral("FEIJAO")));
    }
}

// Beyond the order, the values test the lookup: "corcorpo" in small letters must still set the
// body colour, and the title's quotes, apostrophe and accent must reach the page unchanged.
std::vector<FormulaRelatorio> formulasCartazTeste(const char* destaque) {
    // Out of the usual order: the templates find them by name.
    return {{QStringLiteral("CORPRECO"), QStringLiteral("VERMELHO")},
            {QStringLiteral("TITULO"), QStringLiteral("O \"BOM\" D'ÁGUA")},
            {QStringLiteral("corcorpo"), QStringLiteral("AZUL MARINHO")},
            {QStringLiteral("DESTAQUE"), QString::fromLatin1(destaque)},
            {QStringLiteral("CORTITULO"), QStringLiteral("VERDE")}};
}

// Posters use the fields differently from the shelf tags: the third is still the description, but
// the fourth holds the finished price text, "R$ " included, where the tags keep the unit.
const LinhaCreport kCartazArroz =
    linha({nullptr, nullptr, "ARROZ TIPO 1 5KG", "R$ 12.50", nullptr, nullptr});

TEST_F(ModelosRelatorioTest, PostersOneAndThreeFrameThePriceOnlyWhenHighlighted) {
    struct Caso {
        const char* modelo;
        const char* destaque;
        bool moldura;
    };
    // Only "S" brings the frame; "N" and an empty value both leave it out. CARTAZS.rpt has no
    // frame even with "S".
    const Caso casos[] = {
        {"CARTAZ.rpt", "S", true},   {"CARTAZ.rpt", "N", false}, {"CARTAZ.rpt", "", false},
        {"CARTAZS.rpt", "S", false}, {"CARTAZ3.rpt", "S", true}, {"CARTAZ3.rpt", "N", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.destaque);
        const Relatorio r = montar(execucao(c.modelo, formulasCartazTeste(c.destaque)),
                                   {kCartazArroz, kCartazArroz});
        EXPECT_EQ(r.porPagina(), 1);
        EXPECT_EQ(r.orientacao, QPageLayout::Landscape);
        ASSERT_EQ(r.celulas.size(), 2u);
        // The second cell is the one examined, which shows that the formulas apply to later
        // records and not just to the first. The check on the whole cell then makes sure that no
        // other field is framed when the price is not.
        EXPECT_EQ(campoCom(r.celulas[1], QStringLiteral("R$ 12.50")).moldura, c.moldura);
        EXPECT_EQ(temMoldura(r.celulas[1]), c.moldura);
    }
}

TEST_F(ModelosRelatorioTest, PosterOneTakesTheSectionFontsAndTheFormulasColours) {
    const QString titulo = QStringLiteral("O \"BOM\" D'ÁGUA");
    // Each entry reads section, family, size, italic, bold, underline and strikeout, with T or F
    // for the last four. HEADER governs the title, DETAIL the description and FOOTER the price.
    // Blanks around the family are dropped, so " ARIAL " becomes "ARIAL".
    const Relatorio r = montar(execucao("CARTAZ.rpt", formulasCartazTeste("S"),
                                        {QStringLiteral("HEADER;COURIER NEW;60;T;T;T;F"),
                                         QStringLiteral("DETAIL;BAHAMAS;0;F;F;F;F"),
                                         QStringLiteral("FOOTER; ARIAL ;;T;F;F;T")}),
                               {kCartazArroz});
    ASSERT_EQ(r.celulas.size(), 1u);
    const CelulaRelatorio& c = r.celulas[0];
    const CampoRelatorio t = campoCom(c, titulo);
    EXPECT_EQ(t.fonte.family(), QStringLiteral("COURIER NEW"));
    EXPECT_EQ(t.fonte.pointSizeF(), 60);
    EXPECT_TRUE(t.fonte.italic() && t.fonte.bold() && t.fonte.underline());
    EXPECT_FALSE(t.fonte.strikeOut());
    EXPECT_EQ(t.cor, QColor(0, 128, 0));
    const CampoRelatorio d = campoCom(c, QStringLiteral("ARROZ TIPO 1 5KG"));
    EXPECT_EQ(d.fonte.family(), QStringLiteral("BAHAMAS"));
    EXPECT_FALSE(d.fonte.bold() || d.fonte.italic() || d.fonte.underline());
    EXPECT_EQ(d.cor, QColor(0, 0, 128));
    const CampoRelatorio p = campoCom(c, QStringLiteral("R$ 12.50"));
    EXPECT_EQ(p.fonte.family(), QStringLiteral("ARIAL"));
    EXPECT_TRUE(p.fonte.italic() && p.fonte.strikeOut());
    EXPECT_FALSE(p.fonte.bold());
    EXPECT_EQ(p.cor, QColor(220, 0, 0));
    EXPECT_TRUE(p.moldura);
    // A size of 0 or none keeps the template's own, the same whatever the other settings.
    const Relatorio proprio = montar(execucao("CARTAZ.rpt", {}, {}), {kCartazArroz});
    // DETAIL asks for size 0 and FOOTER leaves it empty. Both are compared with a run that has
    // neither fonts nor formulas, so the test need not know the template's sizes.
    EXPECT_EQ(d.fonte.pointSizeF(),
              campoCom(proprio.celulas[0], QStringLiteral("ARROZ TIPO 1 5KG")).fonte.pointSizeF());
    EXPECT_EQ(p.fonte.pointSizeF(),
              campoCom(proprio.celulas[0], QStringLiteral("R$ 12.50")).fonte.pointSizeF());

    const QString texto = pdf(r).simplified();
    // Equality, and not a search, also fixes the order of title, description and price and rules
    // out any extra text on the page.
    EXPECT_EQ(texto, titulo + QStringLiteral(" ARROZ TIPO 1 5KG R$ 12.50"));
}

TEST_F(ModelosRelatorioTest, PosterThreeKeepsItsOwnFontsAndTakesTheColours) {
    const Relatorio r = montar(execucao("CARTAZ3.rpt", formulasCartazTeste("S"),
                                        {QStringLiteral("HEADER;COURIER NEW;10;F;F;T;F")}),
                               {kCartazArroz});
    // The same poster without section fonts serves as the reference. If the HEADER entry had any
    // effect, the title's font would differ from this one in family, size or underline.
    const Relatorio semFontes =
        montar(execucao("CARTAZ3.rpt", formulasCartazTeste("S")), {kCartazArroz});
    ASSERT_EQ(r.celulas.size(), 1u);
    ASSERT_EQ(semFontes.celulas.size(), 1u);
    for (const char* t : {"O \"BOM\" D'ÁGUA", "ARROZ TIPO 1 5KG", "R$ 12.50"}) {
        // The title has a non-ASCII letter, so the source text must be read as UTF-8; as Latin-1
        // its two bytes would become two characters and no field would match.
        const CampoRelatorio f = campoCom(r.celulas[0], QString::fromUtf8(t));
        EXPECT_EQ(f.fonte, campoCom(semFontes.celulas[0], QString::fromUtf8(t)).fonte) << t;
        EXPECT_EQ(f.fonte.family(), QStringLiteral("ARIAL")) << t;
    }
    EXPECT_EQ(campoCom(r.celulas[0], QStringLiteral("O \"BOM\" D'ÁGUA")).cor, QColor(0, 128, 0));
    EXPECT_EQ(campoCom(r.celulas[0], QStringLiteral("R$ 12.50")).cor, QColor(220, 0, 0));
    const QString texto = pdf(r).simplified();
    for (const char* t : {"O \"BOM\" D'ÁGUA", "ARROZ TIPO 1 5KG", "R$ 12.50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << ": " << texto.toStdString();
}

TEST(ModelosRelatorio, EveryOfferedColourHasItsOwnAndAnyOtherNameIsBlack) {
    // Lays out a whole poster titled "T" for each colour name and reads the colour from the title
    // field, so the name goes through the same path as in a real run.
    const auto corDoTitulo = [](const QString& nome) {
        const Relatorio r =
            montar(execucao("CARTAZ.rpt", {{QStringLiteral("TITULO"), QStringLiteral("T")},
                                           {QStringLiteral("CORTITULO"), nome}}),
                   {kCartazArroz});
        return campoCom(r.celulas.at(0), QStringLiteral("T")).cor;
    };
    QSet<QRgb> vistas;
    for (const QString& nome : coresCartaz()) {
        const QColor cor = corDoTitulo(nome);
        // Compares two conditions, so it fails both when another name comes out black and when
        // PRETO does not.
        EXPECT_EQ(cor == QColor(Qt::black), nome == QStringLiteral("PRETO")) << nome.toStdString();
        vistas.insert(cor.rgb());
        // A name in small letters with a blank on each side must give the same colour.
        EXPECT_EQ(corDoTitulo(QStringLiteral(" ") + nome.toLower() + QStringLiteral(" ")), cor)
            << nome.toStdString();
    }
    // The set keeps equal colours once, so its size matches the list only if no two names share a
    // colour.
    EXPECT_EQ(vistas.size(), coresCartaz().size());
    // "VERDE LIMAO" starts with a name that has a colour but is not that name: the whole text has
    // to match, otherwise the title is black.
    for (const char* outro : {"", "LARANJA", "VERDE LIMAO"})
        EXPECT_EQ(corDoTitulo(QString::fromLatin1(outro)), QColor(Qt::black)) << outro;
}

TEST_F(ModelosRelatorioTest, PosterTwoShowsTheCodeOnlyWhenAskedInTheBodysFontAndColour) {
    // The fifth field carries the code and the sixth says whether to show it. The row with "N"
    // also has a code, so its absence from the cell comes from the flag and not from missing data.
    const LinhaCreport comCodigo =
        linha({nullptr, nullptr, "ARROZ TIPO 1 5KG", "R$ 12.50", "789100000000 7", "S"});
    const LinhaCreport semCodigo =
        linha({nullptr, nullptr, "FEIJAO CARIOCA 1KG", "R$ 7.90", "789100000001 4", "N"});
    const LinhaCreport terceiro =
        linha({nullptr, nullptr, "OLEO DE SOJA", "R$ 6.49", "789100000002 1", "S"});
    struct Caso {
        const char* modelo;
        QStringList fontes;
        QString familia;
        double corpo, preco;
        bool italico, negrito, moldura;
    };
    // The price is twice the size of the body: 20 gives 40 and 17.5 gives 35. A size of -10 falls
    // back to the template's 40, and so to 80 for the price, just as with no entry at all. Empty
    // flags keep the template's bold, while an explicit F turns it off; a blank family gives
    // ARIAL.
    const Caso casos[] = {
        {"PROMOC.rpt",
         {QStringLiteral("DETAIL; ARIAL;20;T;T;F;F")},
         "ARIAL",
         20,
         40,
         true,
         true,
         true},
        {"PROMOCS.rpt",
         {QStringLiteral("DETAIL; COURIER NEW;-10;F;F;F;F")},
         "COURIER NEW",
         40,
         80,
         false,
         false,
         false},
        {"PROMOC.rpt", {QStringLiteral("DETAIL; ;17.5;;;;")}, "ARIAL", 17.5, 35, false, true, true},
        {"PROMOCS.rpt", {}, "ARIAL", 40, 80, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.fontes.join(QString()).toStdString());
        const Relatorio r = montar(
            execucao(c.modelo, {{QStringLiteral("CORCORPO"), QStringLiteral("ROXO")}}, c.fontes),
            {comCodigo, semCodigo, terceiro});
        EXPECT_EQ(r.orientacao, QPageLayout::Portrait);
        EXPECT_EQ(r.porPagina(), 2);
        ASSERT_EQ(r.celulas.size(), 3u);
        EXPECT_EQ(RelatoriosGravados::textos(r.celulas[0]),
                  (QStringList{QStringLiteral("ARROZ TIPO 1 5KG"), QStringLiteral("R$ 12.50"),
                               QStringLiteral("789100000000 7")}));
        EXPECT_EQ(RelatoriosGravados::textos(r.celulas[1]),
                  (QStringList{QStringLiteral("FEIJAO CARIOCA 1KG"), QStringLiteral("R$ 7.90")}));
        const CampoRelatorio d = campoCom(r.celulas[0], QStringLiteral("ARROZ TIPO 1 5KG"));
        const CampoRelatorio p = campoCom(r.celulas[0], QStringLiteral("R$ 12.50"));
        EXPECT_EQ(d.fonte.family(), c.familia);
        EXPECT_EQ(d.fonte.pointSizeF(), c.corpo);
        EXPECT_EQ(d.fonte.italic(), c.italico);
        EXPECT_EQ(d.fonte.bold(), c.negrito);
        EXPECT_EQ(p.fonte.family(), c.familia);
        EXPECT_EQ(p.fonte.pointSizeF(), c.preco);
        EXPECT_EQ(p.moldura, c.moldura);
        // Only the body colour was given, and it must reach the price and the code as well as the
        // description.
        for (const CampoRelatorio& f : r.celulas[0].campos)
            EXPECT_EQ(f.cor, QColor(128, 0, 128)) << f.texto.toStdString();
    }
    const Relatorio r = montar(execucao("PROMOC.rpt"), {comCodigo, semCodigo, terceiro});
    const QStringList paginas = pdf(r).split(QLatin1Char('\f'));
    // At least two, because a text that ends in a form feed leaves an empty piece after the last
    // page. With two posters to a page, the third record stands alone on the second.
    ASSERT_GE(paginas.size(), 2);
    EXPECT_EQ(linhasComTexto(paginas[0]),
              (QStringList{QStringLiteral("ARROZ TIPO 1 5KG"), QStringLiteral("R$ 12.50"),
                           QStringLiteral("789100000000 7"), QStringLiteral("FEIJAO CARIOCA 1KG"),
                           QStringLiteral("R$ 7.90")}));
    EXPECT_EQ(linhasComTexto(paginas[1]),
              (QStringList{QStringLiteral("OLEO DE SOJA"), QStringLiteral("R$ 6.49"),
                           QStringLiteral("789100000002 1")}));
}

TEST_F(ModelosRelatorioTest, TheLabelSheetLeavesItsBlankPositionsThenPrintsTheRecordsInOrder) {
    // Made first and required to exist: with an empty symbol the picture checks below would fail
    // for a reason unrelated to the sheet.
    const QByteArray simbolo = figuraEan13(QStringLiteral("7891000000007"));
    ASSERT_FALSE(simbolo.isEmpty());
    const RegistroPimaco arroz{std::nullopt, QStringLiteral("7891000000007"),
                               QStringLiteral("ARROZ 5KG"), QStringLiteral("12.50"), simbolo};
    // Not numeric: no picture and, printed without price, no price.
    const RegistroPimaco feijao{std::nullopt, QStringLiteral("ABC"), QStringLiteral("FEIJAO 1KG"),
                                QString(), QByteArray()};
    // Records with just a number stand for positions already used on the sheet. They keep their
    // cells, without fields, so the first product lands in the third position. The repeated record
    // must give two labels.
    const Relatorio r = montarPimaco6080({RegistroPimaco{1, {}, {}, {}, {}},
                                          RegistroPimaco{2, {}, {}, {}, {}}, arroz, arroz, feijao});
    EXPECT_EQ(r.nome, QStringLiteral("pimaco6080.rpt"));
    EXPECT_EQ(r.pagina.id(), QPageSize::Letter);
    EXPECT_EQ(r.colunas, 3);
    EXPECT_EQ(r.linhas, 10);
    EXPECT_EQ(r.celula, QSizeF(66.68, 25.4));
    ASSERT_EQ(r.celulas.size(), 5u);
    EXPECT_TRUE(r.celulas[0].campos.empty());
    EXPECT_TRUE(r.celulas[1].campos.empty());
    for (int i : {2, 3}) {
        EXPECT_TRUE(temFigura(r.celulas[i]));
        EXPECT_EQ(RelatoriosGravados::textos(r.celulas[i]),
                  (QStringList{QStringLiteral("ARROZ 5KG"), QStringLiteral("R$ 12.50")}));
    }
    // Unlike the barcode templates, the sheet does not print the code as text when there is no
    // picture: "ABC" appears nowhere. An empty price leaves out the "R$ " too.
    EXPECT_FALSE(temFigura(r.celulas[4]));
    EXPECT_EQ(RelatoriosGravados::textos(r.celulas[4]), QStringList{QStringLiteral("FEIJAO 1KG")});

    // The third position of the first row, then the first two of the second.
    const QString texto = pdf(r);
    EXPECT_EQ(linhasComTexto(texto).join(QLatin1Char('|')),
              QStringLiteral("ARROZ 5KG|R$ 12.50|ARROZ 5KG FEIJAO 1KG|R$ 12.50"));
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // Gives the offset of the word in the n-th line that contains it, or -1 when there are fewer
    // such lines. It works on the raw text, since the blanks are what show the label's column.
    const auto coluna = [&](const QString& palavra, int n) -> qsizetype {
        int vista = 0;
        for (const QString& l : linhas)
            if (l.contains(palavra) && ++vista == n) return l.indexOf(palavra);
        return -1;
    };
    EXPECT_GT(coluna(QStringLiteral("ARROZ"), 1), coluna(QStringLiteral("FEIJAO"), 1));
    EXPECT_GT(coluna(QStringLiteral("FEIJAO"), 1), coluna(QStringLiteral("ARROZ"), 2));
    // The three checks work together: the second ARROZ must be at 0, FEIJAO to its right and the
    // first ARROZ further right still. A word that is missing gives -1 and breaks the chain.
    EXPECT_EQ(coluna(QStringLiteral("ARROZ"), 2), 0);
}

} // namespace
