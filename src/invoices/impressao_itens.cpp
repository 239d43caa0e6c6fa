/*
 * Lays the items of an invoice out on a print grid, under a block of header lines, and hands the
 * grid to the printing routine. The layout value decides the captions, the hidden columns, the
 * lines per item and the name of the print setup, so a new layout has to be handled in each of
 * these places. The grid is cleared and rebuilt on each call, and nothing of its earlier content
 * is kept.
 */
#include "invoices/impressao_itens.h"

#include "common/imprimirgrid.h"
#include "invoices/nota_trabalho.h"
#include "platform/grid.h"

#include <array>

namespace kv::impressao_itens {

namespace {

// The order follows the item grid, because montarGrade copies cells under the same column number.
// The array sizes also set the number of columns printed.
constexpr std::array<const char*, 20> kTitulosXml = {
    "CódigoDígito", "Cod.Forn.",  "Descrição", "Grupo",    "UN",        "Unid.",  "Quant.",
    "Qt.Total",     "V.Unitário", "V.Total",   "Em Estoq", "Custo Ant", "+/- % ", "C.Calc.",
    "Venda Atual",  "% L",        "V.Suger.",  "",         "Alíq.",     "V.Prom."};
constexpr std::array<const char*, 19> kTitulosSem = {
    "CódigoDígito", "Cod.Forn.",  "Descrição",   "Unid.",  "Qt.",        "Qtd.Tot.", "Valor R$",
    "P.Custo",      "Qt.Atual",   "C.Atual",     "+/- % ", "P.Unitário", "Total R$", "P.Atual",
    "% L",          "P.Sugerido", "PRECOGERADO", "Alíq.",  "Prom."};
// Columns 11 to 19 of the layout with taxes: each caption names the value of both lines.
constexpr std::array<const char*, 9> kTitulosComImpostos = {"+/- %        PIS",
                                                            "P.Unitário   COFINS",
                                                            "Total R$       IPI",
                                                            "P.Atual  CFOP",
                                                            "% Luc  CST",
                                                            "P.Sugerido  NCM",
                                                            "",
                                                            "Alíq.   B.Calc.ICM",
                                                            "Promoção  Calc.ICMS"};

// The second line of an item with taxes: print column and item column.
constexpr std::array<std::pair<int, int>, 8> kImpostos = {
    {{11, 20}, {12, 21}, {13, 22}, {14, 23}, {15, 24}, {16, 25}, {18, 26}, {19, 27}}};

// Also the size of the header array in montarGrade, so a line added there needs this number
// raised.
constexpr int kLinhasCabecalho = 10;

// `primeira` is the column of the first caption, which lets a second set replace only part of the
// captions already written.
template <std::size_t N>
void titular(Grid& grade, const std::array<const char*, N>& titulos, int primeira) {
    for (std::size_t i = 0; i < N; ++i)
        grade.setText(0, primeira + int(i), QString::fromUtf8(titulos[i]));
}

// Without a default case, the compiler can warn when a new layout has no name here.
QString membro(Layout layout) {
    switch (layout) {
    case Layout::XmlSemImpostos:
        return QStringLiteral("NFENTRAUTO/imprimirgrid_SEM_IMPOSTOS");
    case Layout::DigitadaSemImpostos:
        return QStringLiteral("NFENTR/imprimirgrid_SEM_IMPOSTOS");
    case Layout::DigitadaComImpostos:
        return QStringLiteral("NFENTR/IMPRIMIRGRID_COM_IMPOSTOS");
    }
    return {};
}

} // namespace

void montarGrade(Grid& grade, Layout layout, const CabecalhoItens& cabecalho,
                 const GridModel& itens, int linhas) {
    const bool xml = layout == Layout::XmlSemImpostos;
    const int ncols = xml ? int(kTitulosXml.size()) : int(kTitulosSem.size());
    grade.clear();
    grade.setMaxCols(ncols);
    // The layouts hide different columns, so all are shown first. Otherwise a column hidden for an
    // earlier layout could stay hidden.
    for (int c = 1; c <= ncols; ++c)
        grade.setColHidden(c, false);
    if (xml) {
        titular(grade, kTitulosXml, 1);
        for (int c : {5, 14, 18})
            grade.setColHidden(c, true);
    } else {
        titular(grade, kTitulosSem, 1);
        // The first ten captions serve both typed layouts. Only columns 11 to 19 are written over.
        if (layout == Layout::DigitadaComImpostos) titular(grade, kTitulosComImpostos, 11);
        for (int c : {2, 17})
            grade.setColHidden(c, true);
    }

    // The XML window prints its money boxes "0.00"; the typed window as they stand.
    auto valor = [xml](const QString& t) {
        return xml ? regras_nota::lerValor(t).toString(2) : t.trimmed();
    };
    const std::array<std::pair<const char*, QString>, kLinhasCabecalho> bloco = {{
        {"CGC FORNECEDOR:", cabecalho.cnpj.trimmed()},
        {"Fantasia:", cabecalho.nome.trimmed()},
        {"Nº Nota", cabecalho.numero.trimmed()},
        {"Série:", cabecalho.serie.trimmed()},
        {"Data Emissão:", cabecalho.emissao.trimmed()},
        {"Valor Liq.:", valor(cabecalho.valorLiquido)},
        {"Valor ICMS:", valor(cabecalho.valorIcms)},
        {"Valor IPI:", valor(cabecalho.valorIpi)},
        {"Valor Total:", valor(cabecalho.valorTotal)},
        {"Observação:", xml ? QString() : cabecalho.observacao.trimmed()},
    }};
    const bool comImpostos = layout == Layout::DigitadaComImpostos;
    // The typed layouts need one more row for the closing mark. Five items take 15 rows from XML,
    // 16 typed, and 21 typed with taxes.
    grade.setMaxRows(kLinhasCabecalho + linhas * (comImpostos ? 2 : 1) + (xml ? 0 : 1));
    for (int r = 1; r <= kLinhasCabecalho; ++r) {
        grade.setText(r, 1, QString::fromUtf8(bloco[r - 1].first));
        // Values go into column 3 because column 2 is hidden in the typed layouts.
        grade.setText(r, 3, bloco[r - 1].second);
    }

    int r = kLinhasCabecalho;
    for (int item = 1; item <= linhas; ++item) {
        ++r;
        for (int c = 1; c <= ncols; ++c) {
            if (xml && c == col_nota::Unidade) continue;
            // A promotion price shown in light red is left blank on paper. The colour of the cell
            // is what decides, so repainting it in the item grid changes the print.
            if (xml && c == col_nota::VPromocao &&
                itens.foreColor(item, c) == NotaTrabalho::kVermelhoClaro)
                continue;
            grade.setText(r, c, itens.text(item, c));
        }
        if (comImpostos) {
            ++r;
            // The taxes sit in item columns 20 to 27, beyond those copied above, and are printed
            // under columns 11 to 19. Column 17 is hidden, so the pairs pass over it.
            for (const auto& [destino, origem] : kImpostos)
                grade.setText(r, destino, itens.text(item, origem));
        }
    }
    // `r` is the last row written, so with no items the mark falls in row 11, right under the
    // header.
    if (!xml) grade.setText(r + 1, ncols, QStringLiteral("-"));
}

// The grid must be filled before it is printed, and the same layout has to choose both its content
// and its setup. The caller's grid keeps the printed content afterwards, and the result is the one
// imprimirgrid returns.
bool imprimirItens(App& app, ProcessRunner& processos, Grid& grade, Layout layout,
                   const CabecalhoItens& cabecalho, const GridModel& itens, int linhas,
                   const QString& titulo, const QString& destino) {
    montarGrade(grade, layout, cabecalho, itens, linhas);
    return imprimirgrid(app, processos, grade, impressaoGrade(membro(layout)), titulo.trimmed(),
                        destino);
}

} // namespace kv::impressao_itens
