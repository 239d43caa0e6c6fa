/*
 * Lays out sales reports and best-seller listings as jobs, lists of text pieces that each carry
 * their own font, size, style and column; nothing is sent to a printer here. relatoriosVendas
 * builds up to three reports from the flags in its data, and listagemMaisVendidos builds one job
 * per page of rows. Both work through a Trabalho, whose settings stay in force from line to line,
 * so the order of setter calls and lines decides the look. Cells pass through small helpers that
 * either cut a text to its column or let a figure run over it.
 */
#include "analysis/impressos_logs.h"

#include "platform/money.h"

#include <optional>

namespace kv {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");
const QString kTimes = QStringLiteral("Times New Roman");
// Wider than the longest regular listing row, which takes 13 + 40 + 10 + 10 characters and three
// bars, 76 in all.
constexpr int kComprimentoRegua = 117;
constexpr double kMargem = 4; // the reports' and lists' left column

// Lays out one job: the font in force is copied into every piece, as the printer keeps it
// from one line to the next.
class Trabalho {
public:
    void fonte(const QString& nome) { fonte_ = nome; }
    void tamanho(double pontos) { tamanho_ = pontos; }
    void negrito(bool b) { negrito_ = b; }
    void italico(bool b) { italico_ = b; }
    void sublinhado(bool b) { sublinhado_ = b; }
    // A setter called after this line does not reach back to it, because the piece holds copies of
    // the settings.
    void linha(const QString& texto, std::optional<double> coluna = kMargem) {
        pecas_.push_back({texto, fonte_, tamanho_, negrito_, italico_, sublinhado_, true, coluna});
    }
    // An empty text with no column at all, unlike a line at the default margin; it still carries
    // the font in force.
    void vazia() { linha({}, std::nullopt); }
    // Moves the pieces out, so the job is finished: assign a fresh Trabalho before adding lines
    // again.
    TrabalhoTexto fim() { return std::move(pecas_); }

private:
    QString fonte_ = kArial;
    double tamanho_ = 10;
    bool negrito_ = false;
    bool italico_ = false;
    bool sublinhado_ = false;
    TrabalhoTexto pecas_;
};

// Columns count from 1. One outside the row gives an empty text, so a short row prints blanks
// instead of reading past its end.
QString celulaRelatorio(const QStringList& linha, int coluna) {
    return coluna >= 1 && coluna <= linha.size() ? linha.at(coluna - 1) : QString();
}

// A grid cell shown with two decimals, as the amounts are printed.
QString duasCasasRelatorio(const QString& texto) {
    return Money::readNumber(texto).toString();
}

// A code, quantity or amount right-aligned in n: one longer is printed whole, as a cut would
// print another code (a 13-digit barcode in 12) or another figure (123456.78 in 8).
QString figura(const QString& texto, int n) {
    return texto.rightJustified(n);
}

// A row without cells counts as empty too, as does one whose cells hold only blanks.
bool vazia(const QStringList& linha) {
    for (const QString& c : linha)
        if (!c.trimmed().isEmpty()) return false;
    return true;
}

QString periodoRelatorio(const DadosRelatorioVendas& d) {
    return QStringLiteral("Período: ") + d.dataInicial + QStringLiteral(" - ") + d.dataFinal;
}

// Report 1: the sales summary, the groups and the checkouts.
TrabalhoTexto relatorioGrupos(const DadosRelatorioVendas& d) {
    Trabalho t;
    t.fonte(kArial);
    t.tamanho(18);
    t.vazia();
    t.linha(QStringLiteral("Relatório de vendas"));
    t.tamanho(10);
    t.linha(periodoRelatorio(d) + QStringLiteral(" entre ") + d.horaInicial +
            QStringLiteral(" e ") + d.horaFinal + QStringLiteral(" Emitido em ") + d.emitido);
    t.vazia();

    t.fonte(kCourier);
    t.tamanho(11);
    // The underline stays in force to the end of this job, through the changes of font and size
    // below.
    t.sublinhado(true);
    QString titulos;
    // The titles are decoded from UTF-8 before they are measured, so "C.Crédito" counts as 9
    // characters and fits its column whole.
    for (const char* s : {"Ticket", "C.Crédito", "Cheque", "OUTROS", "Dinheiro", "Total"})
        titulos += alinharDireita(QString::fromUtf8(s), 9) + QLatin1Char(' ');
    for (const char* s : {"% Lucro", " Cancel.", " Lucro", " Custo"})
        titulos += alinharDireita(QString::fromUtf8(s), 9);
    t.linha(titulos);
    // GRID10 begins with the card and then the ticket: each amount goes under its own title.
    static const int ordem[] = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    QString valores;
    // Widths mirror the title line: six columns of 9 plus a blank, then four of 9, 96 characters
    // in all. The first pass takes cell 2 for "Ticket", the second cell 1 for "C.Crédito". Change
    // both loops together.
    for (int i = 0; i < 10; ++i) {
        valores += figura(duasCasasRelatorio(celulaRelatorio(d.resumo, ordem[i])), 9);
        if (i < 6) valores += QLatin1Char(' ');
    }
    t.linha(valores);
    t.vazia();

    t.linha(QStringLiteral("Desempenho dos grupos"));
    t.tamanho(10);
    for (int r = 0; r < d.grupo.size(); ++r) {
        const QStringList& g = d.grupo.at(r);
        t.linha(alinharDireita(QString::number(r + 1), 2) + QLatin1Char(' ') +
                alinharEsquerda(celulaRelatorio(g, 1), 20) + QLatin1Char(' ') +
                figura(celulaRelatorio(g, 2), 8) + QLatin1Char(' ') +
                alinharDireita(celulaRelatorio(g, 3), 5));
    }

    t.fonte(kArial);
    t.tamanho(18);
    t.linha(QStringLiteral("Relatório do movim dos Check-outs"));
    t.fonte(kCourier);
    t.tamanho(11);
    t.vazia();
    t.linha(QStringLiteral("Desempenho dos Check-outs"));
    t.vazia();
    t.tamanho(10);
    // The checkout number is trimmed first because figura never cuts: blanks around it would count
    // towards the width and push the amount to the right.
    for (const QStringList& c : d.checkouts)
        t.linha(figura(celulaRelatorio(c, 1).trimmed(), 2) + QLatin1Char(' ') +
                    figura(celulaRelatorio(c, 2), 13),
                10);
    return t.fim();
}

// The ranking lines of the 20 best sellers: the rows there are, at most 20.
void melhores(Trabalho& t, const LinhasGrade& linhas) {
    // The caller sets the font and size beforehand. Code, quantity and total may overrun their
    // columns, while the description is cut to 20 and the last cell to 5 characters, so "12.345"
    // prints as "12.34", cut and not rounded.
    for (int r = 0; r < linhas.size() && r < 20; ++r) {
        const QStringList& l = linhas.at(r);
        t.linha(alinharDireita(QString::number(r + 1), 2) + QLatin1Char(' ') +
                figura(celulaRelatorio(l, 1), 12) + QLatin1Char(' ') +
                alinharEsquerda(celulaRelatorio(l, 2), 20) + QLatin1Char(' ') +
                figura(celulaRelatorio(l, 3), 10) + QLatin1Char(' ') +
                figura(celulaRelatorio(l, 4), 13) + QLatin1Char(' ') +
                alinharDireita(celulaRelatorio(l, 5), 5));
    }
}

// Report 2: the 20 best sellers by value and by quantity.
TrabalhoTexto relatorioMelhores(const DadosRelatorioVendas& d) {
    Trabalho t;
    t.fonte(kArial);
    t.tamanho(18);
    t.vazia();
    t.linha(QStringLiteral("Relatório dos 20 mais vendidos"));
    t.fonte(kCourier);
    t.tamanho(11);
    t.sublinhado(true);
    t.linha(periodoRelatorio(d) + QStringLiteral(" Emitido em ") + d.emitido);
    t.vazia();
    t.linha(QStringLiteral("Desempenho por valor"));
    t.tamanho(10);
    melhores(t, d.porValor);
    t.tamanho(11);
    t.linha(QStringLiteral("Desempenho por quantidade"));
    t.vazia();
    t.tamanho(10);
    melhores(t, d.porQuantidade);
    return t.fim();
}

// The figures of one statistic, a label and its total per line; empty rows left out.
void figuras(Trabalho& t, const LinhasGrade& linhas) {
    for (const QStringList& l : linhas)
        if (!vazia(l))
            t.linha(alinharEsquerda(celulaRelatorio(l, 1), 10) + QLatin1Char(' ') +
                    figura(celulaRelatorio(l, 2), 13));
}

// Report 3: the sales by hour and by day.
TrabalhoTexto relatorioHorasDias(const DadosRelatorioVendas& d) {
    Trabalho t;
    t.fonte(kArial);
    t.tamanho(18);
    t.vazia();
    t.linha(QStringLiteral("Relatório de vendas por hora  e por dia"));
    t.tamanho(10);
    t.linha(periodoRelatorio(d) + QStringLiteral(" Horário: ") + d.horaInicial +
            QStringLiteral(" - ") + d.horaFinal + QStringLiteral(" Emitido em ") + d.emitido);
    t.vazia();

    t.fonte(kCourier);
    t.tamanho(11);
    t.sublinhado(true);
    t.vazia();
    t.linha(QStringLiteral("Vendas nos horários"));
    // Without a single non-blank label the strip is left out. Each label takes 6 characters, so
    // "07:00" gets one blank before it and neighbours stay apart.
    if (!vazia(d.rotulosHoras)) {
        QString rotulos;
        for (const QString& r : d.rotulosHoras)
            rotulos += alinharDireita(r, 6);
        t.tamanho(9);
        t.linha(rotulos, 7);
    }
    t.tamanho(10);
    figuras(t, d.horas);
    t.tamanho(11);
    t.linha(QStringLiteral("Vendas nos dias"));
    t.tamanho(10);
    figuras(t, d.dias);
    return t.fim();
}

// What differs between listings: the title, the rows per page, and whether rows and heading go
// without a description.
struct Modelo {
    QString titulo;
    int porPagina;
    bool tresColunas;
};

Modelo modelo(ListagemMaisVendidos tipo) {
    switch (tipo) {
    case ListagemMaisVendidos::PorValor:
        return {QStringLiteral("Listagem dos mais vendidos por Valor"), 45, false};
    case ListagemMaisVendidos::PorQuantidadeNova:
    case ListagemMaisVendidos::PorQuantidade:
        return {QStringLiteral("Listagem dos mais vendidos por Quantidade"), 55, false};
    case ListagemMaisVendidos::NaoEncontrados:
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value outside the listed cases.
        break;
    }
    return {QStringLiteral("Listagem dos códigos dos produtos não encontrados"), 55, true};
}

// `cabecalho_listagem`: the top of each page.
void cabecalhoPagina(Trabalho& t, const Modelo& m, const CabecalhoListagem& c, int pagina) {
    // Sets every attribute anew, so a page's top does not depend on what was printed before it.
    t.fonte(kTimes);
    t.tamanho(20);
    t.negrito(false);
    t.italico(false);
    t.sublinhado(false);
    t.linha(c.loja.trimmed(), 3);
    t.tamanho(12);
    t.negrito(true);
    t.italico(true);
    t.linha(m.titulo);
    t.negrito(false);
    t.italico(false);
    // Courier at 10 stays in force for the listing rows that follow; their bars line up with the
    // heading only in a fixed-width font.
    t.fonte(kCourier);
    t.tamanho(10);
    t.linha(QStringLiteral("Período de ") + c.dataInicial + QStringLiteral(" até ") + c.dataFinal +
            QStringLiteral(" Emitido em:") + c.emitido + QStringLiteral(" Pg.: ") +
            QString::number(pagina));
    t.linha(linhaRegua());
    // The list of products not found has no description: its heading has its three columns.
    t.linha(
        m.tresColunas
            ? QStringLiteral("Codigo       |    Quant.|     Valor")
            : QStringLiteral(
                  "Codigo       |Descricao                               |    Quant.|    Valor"));
    t.linha(linhaRegua());
}

// The widths 13, 40 and 10 must match the heading in cabecalhoPagina. Without a description the
// quantity and value move up to cells 2 and 3.
QString linhaListagem(const QStringList& l, bool tresColunas) {
    const QString bar = QStringLiteral("|");
    if (tresColunas)
        return figura(celulaRelatorio(l, 1), 13) + bar +
               figura(celulaRelatorio(l, 2).trimmed(), 10) + bar +
               figura(duasCasasRelatorio(celulaRelatorio(l, 3)), 10);
    return figura(celulaRelatorio(l, 1), 13) + bar + alinharEsquerda(celulaRelatorio(l, 2), 40) +
           bar + figura(celulaRelatorio(l, 3).trimmed(), 10) + bar +
           figura(duasCasasRelatorio(celulaRelatorio(l, 4)), 10);
}

} // namespace

// A row of macrons (U+00AF), which forms a line near the top of the character cells.
QString linhaRegua() {
    return QString(kComprimentoRegua, QChar(0x00AF));
}

// Gives exactly n characters: a longer text keeps its left part, so "1234567" in 5 becomes
// "12345". Use figura where losing digits would change the meaning.
QString alinharDireita(const QString& texto, int n) {
    return texto.size() >= n ? texto.left(n) : texto.rightJustified(n);
}

// The last argument makes leftJustified cut a text longer than n, so the columns after it stay in
// place.
QString alinharEsquerda(const QString& texto, int n) {
    return texto.leftJustified(n, QLatin1Char(' '), true);
}

// The jobs come in a fixed order. curvaAbc alone gives the first two reports; together with grupos
// the first is still made once. Hours and days share the third, so either flag prints both.
std::vector<TrabalhoTexto> relatoriosVendas(const DadosRelatorioVendas& d) {
    std::vector<TrabalhoTexto> trabalhos;
    if (d.grupos || d.curvaAbc) trabalhos.push_back(relatorioGrupos(d));
    if (d.curvaAbc) trabalhos.push_back(relatorioMelhores(d));
    if (d.porHora || d.porDia) trabalhos.push_back(relatorioHorasDias(d));
    return trabalhos;
}

std::vector<TrabalhoTexto> listagemMaisVendidos(ListagemMaisVendidos tipo,
                                                const CabecalhoListagem& cabecalho,
                                                const LinhasGrade& linhas) {
    std::vector<TrabalhoTexto> trabalhos;
    // No rows means no job, not a page with only a heading.
    if (linhas.isEmpty()) return trabalhos;
    const Modelo m = modelo(tipo);
    int pagina = 1;
    Trabalho t;
    cabecalhoPagina(t, m, cabecalho, pagina);
    int contadas = 0;
    for (const QStringList& l : linhas) {
        t.linha(linhaListagem(l, m.tresColunas));
        // A full page is closed with a rule and becomes its own job. With 100 rows by value, at 45
        // per page, three jobs result, holding 45, 45 and 10 rows.
        if (++contadas == m.porPagina) {
            t.linha(linhaRegua());
            trabalhos.push_back(t.fim());
            // Needed because fim has moved the pieces out of t; the next heading starts from an
            // empty list.
            t = Trabalho();
            cabecalhoPagina(t, m, cabecalho, ++pagina);
            contadas = 0;
        }
    }
    t.linha(linhaRegua());
    trabalhos.push_back(t.fim());
    return trabalhos;
}

} // namespace kv
