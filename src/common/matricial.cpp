/*
 * Prints rows as plain text for a matrix printer. layoutMatricial turns a window's name into
 * columns, widths and title style; with such a layout, MATRICIAL has escreverMatricial write the
 * text file, makes sure a print script exists and starts the shell on it. Those steps share erro:
 * once it is set, the later ones are skipped and the message is shown at the end. Widths count
 * characters, so columns line up only in a fixed-width font.
 */
#include "common/matricial.h"

#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/files.h"
#include "platform/process.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kv {

namespace {

using Forma = LayoutMatricial::Forma;
using Titulos = LayoutMatricial::Titulos;

constexpr int kLinhasPorPagina = 59;
// The blank lines after the closing rule are this number less the rows counted on the last page.
constexpr int kFimDePagina = 61;
// Lengths of the '=' rules before extra_condensado is added. The page rule is followed by " P. "
// and at least four digits, so its line takes 78 characters against 79 for the final rule.
constexpr int kRegraPagina = 70;
constexpr int kRegraFinal = 79;

// The text file's path arrives as the first argument; without one the script looks for
// IMPRESSO.TXT in its working directory. The raw option matters because the file may carry printer
// control codes.
const char* const kScriptPadrao =
    "#!/bin/sh\n"
    "# Sends the matrix printout to the default printer as raw text.\n"
    "exec lp -o raw \"${1:-IMPRESSO.TXT}\"\n";

// The text fitted into exactly `largura` characters: left-justified for "L", right-justified
// for "R"; a longer text keeps its first characters.
QString ajustar(const QString& texto, int largura, QChar alinhamento) {
    // The cut comes first because the justify calls only pad and would leave a longer text at its
    // full length. In 7 characters with "R", "12,50" gets two blanks in front.
    const QString corte = texto.left(largura);
    return alinhamento == QLatin1Char('R') ? corte.rightJustified(largura, QLatin1Char(' '))
                                           : corte.leftJustified(largura, QLatin1Char(' '));
}

// Ends each line in CR LF. The results of write are not looked at here; with the QSaveFile that
// MATRICIAL passes, a failed write makes commit fail, and the error is reported there.
class Escritor {
public:
    explicit Escritor(QIODevice& saida) : saida_(saida) {}
    void linha(const QString& texto) {
        saida_.write(toCp1252(texto));
        saida_.write("\r\n", 2);
    }
    // For control codes, which go out as they are, without the conversion to code page 1252.
    void bytes(const QByteArray& b) {
        saida_.write(b);
        saida_.write("\r\n", 2);
    }

private:
    QIODevice& saida_;
};

} // namespace

// Builds the date, title and column title lines once and repeats them on each page. An empty range
// still gives a full header, the closing rule and 61 blank lines.
void escreverMatricial(QIODevice& saida, const LayoutMatricial& layout, const QString& data,
                       const QString& titulo, const FonteMatricial& fonte) {
    Escritor out(saida);
    const QList<ColunaMatricial>& colunas = layout.colunas;
    // Printed columns count from 0 and grid columns from 1. Without a coluna_grade above 0 a
    // column reads the grid column at its own position; in "qtdMprd" the third one names 4 and so
    // skips grid column 3.
    auto colunaDaGrade = [&](int i) {
        const int g = colunas.at(i).coluna_grade;
        return g > 0 ? g : i + 1;
    };

    QString linhaTitulos;
    for (int i = 0; i < colunas.size(); ++i) {
        const ColunaMatricial& c = colunas.at(i);
        // When the source gives no titulo_coluna, the layout's own titles are used, even if they
        // are empty.
        const QString texto = layout.titulos_da_grade && fonte.titulo_coluna
                                  ? fonte.titulo_coluna(colunaDaGrade(i))
                                  : c.titulo;
        const QChar alinhamento = layout.titulos == Titulos::ComoColuna ? c.alinhamento
                                  : layout.titulos == Titulos::ADireita ? QLatin1Char('R')
                                                                        : QLatin1Char('L');
        // Titles get a blank after each column in both forms. "GERALGRP" therefore has a title
        // line of 5+20+5 plus 3 blanks, 33 characters, and rows of 32, with the same column
        // starts.
        linhaTitulos += ajustar(texto, c.largura, alinhamento) + QLatin1Char(' ');
    }

    const QString titulo1 = tirar_acentos(data + QStringLiteral(" - ") + titulo);
    linhaTitulos = tirar_acentos(linhaTitulos);
    int pagina = 0;
    // Captures by reference, so the title lines must be final before the first call, and pagina
    // rises with each header, starting at 0001.
    auto cabecalho = [&] {
        out.linha(titulo1);
        out.linha(QString());
        out.linha(linhaTitulos);
        ++pagina;
        out.linha(QString(kRegraPagina + layout.extra_condensado, QLatin1Char('=')) +
                  QStringLiteral(" P. ") +
                  QStringLiteral("%1").arg(pagina, 4, 10, QLatin1Char('0')));
    };

    // Goes out before the first header so that the whole printout is affected. It takes a line of
    // its own, since bytes adds CR LF.
    if (layout.extra_condensado > 0) out.bytes(QByteArray("\x1b\x0f"));
    cabecalho();
    int contador = 0;
    for (int r = fonte.linha_inicial; r <= fonte.linha_final; ++r) {
        // The row that brings the count to 59 starts a new page and is printed there after the
        // count returns to 0. So page 1 holds 58 rows and later full pages 59: 130 rows split into
        // 1 to 58, 59 to 117 and 118 to 130.
        if (++contador == kLinhasPorPagina) {
            contador = 0;
            for (int i = 0; i < 3; ++i)
                out.linha(QStringLiteral(" "));
            cabecalho();
        }
        QString linha;
        for (int i = 0; i < colunas.size(); ++i) {
            const ColunaMatricial& c = colunas.at(i);
            // Fixa puts the blank between columns, Tabela after each one, the last included; both
            // start their columns where the titles do.
            if (i > 0 && layout.forma == Forma::Fixa) linha += QLatin1Char(' ');
            linha += ajustar(fonte.celula(r, colunaDaGrade(i)), c.largura, c.alinhamento);
            if (layout.forma == Forma::Tabela) linha += QLatin1Char(' ');
        }
        // Runs on the finished line, after the widths are set, so the columns stay aligned only if
        // it keeps the number of characters.
        out.linha(tirar_acentos(linha));
    }
    out.linha(QString(kRegraFinal + layout.extra_condensado, QLatin1Char('=')));
    // Fills up the last page. With 10 rows and no extra_condensado, 4 header lines, 10 rows, the
    // rule and 51 blanks make 66 lines. The count never passes 58, so at least 3 blanks follow.
    for (int i = 0; i < kFimDePagina - contador; ++i)
        out.linha(QStringLiteral(" "));
    // Sent after the last line, so that the setting made at the start does not carry over to the
    // next job on the printer.
    if (layout.extra_condensado > 0) out.bytes(QByteArray("\x1b\x12"));
}

// Success is judged by erro alone: true means that no step reported an error, not that the paper
// came out, because the script runs detached.
bool MATRICIAL(App& app, ProcessRunner& processos, const LayoutMatricial& layout,
               const QString& titulo, const FonteMatricial& fonte) {
    QString erro;
    {
        // The inner block ends before the message opens, so the hourglass is not active while the
        // user reads it.
        Ampulheta ampulheta;
        const Paths& paths = app.paths();
        const QString texto = paths.resolve(QStringLiteral("C:\\tvl\\IMPRESSO.TXT"));
        const QString script = paths.resolve(QStringLiteral("C:\\tvl\\IMPRESSO.BAT"));
        const QString pasta = paths.resolve(QStringLiteral("C:\\TVL\\"));

        QSaveFile arquivo(texto);
        if (arquivo.open(QIODevice::WriteOnly)) {
            escreverMatricial(arquivo, layout, dataNaTela(app.clock().today()), titulo, fonte);
            // QSaveFile replaces the target only on commit, so a failed write leaves the previous
            // IMPRESSO.TXT as it was.
            if (!arquivo.commit()) erro = arquivo.errorString() + QStringLiteral(": ") + texto;
        } else {
            erro = arquivo.errorString() + QStringLiteral(": ") + texto;
        }

        // A script that is already there is used unchanged, which keeps local edits to it.
        if (erro.isEmpty() && !QFileInfo::exists(script)) {
            // The root is joined directly to the rest of the path, so raiz_instalacao has to end
            // in a separator, as the default "C:\" does.
            const QString raiz = app.state.raiz_instalacao.isEmpty() ? QStringLiteral("C:\\")
                                                                     : app.state.raiz_instalacao;
            const QString origem =
                paths.resolve(raiz + QStringLiteral("TORVALE\\DADOS\\IMPRESSO.BAT"));
            // A missing source and a failed copy are treated alike: both fall through to the
            // built-in script.
            const bool copiado = QFileInfo::exists(origem) && QFile::copy(origem, script);
            if (!copiado) {
                QSaveFile padrao(script);
                if (!padrao.open(QIODevice::WriteOnly) || padrao.write(kScriptPadrao) < 0 ||
                    !padrao.commit())
                    erro = padrao.errorString() + QStringLiteral(": ") + script;
            }
        }
        // The shell gets the script as an argument, so the file needs no execute permission.
        if (erro.isEmpty())
            processos.startDetached(QStringLiteral("/bin/sh"), {script, texto}, pasta, &erro);
    }
    if (erro.isEmpty()) return true;
    app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
    return false;
}

// Names are compared exactly, case included. An unknown name returns a layout without columns,
// with which escreverMatricial would print each row as an empty line, so callers should test
// colunas first.
LayoutMatricial layoutMatricial(const QString& membro, const RunState& s) {
    using C = ColunaMatricial;
    const QChar L = QLatin1Char('L');
    const QChar R = QLatin1Char('R');
    // Added to both rules: the page rule becomes 123 '=' and the closing one 132. Any value above
    // 0 also makes the writer send the control codes.
    constexpr int kCondensado = 53;
    LayoutMatricial l;
    // Sets the title style each time, so a window that differs must change it after this call, as
    // "FASTREL" does.
    auto fixa = [&](QList<C> colunas) {
        l.colunas = std::move(colunas);
        l.forma = Forma::Fixa;
        l.titulos = Titulos::AEsquerda;
    };
    // Titles left-justified in some windows of the table form, like their column in the others.
    auto tabela = [&](QList<C> colunas, int extra, Titulos titulos = Titulos::ComoColuna) {
        l.colunas = std::move(colunas);
        l.forma = Forma::Tabela;
        l.titulos = titulos;
        l.extra_condensado = extra;
    };

    if (membro == QLatin1String("GERALGRP")) {
        fixa({{"CODIGO", 5, R}, {"DESCRICAO", 20, L}, {"% LUCRO", 5, R}});
    } else if (membro == QLatin1String("GERALFRN")) {
        // Starts at grid column 2; column 1 is not printed.
        fixa({{"RAZAO SOCIAL", 28, L, 2},
              {"NOME FANTASIA", 18, L, 3},
              {"CNPJ", 19, L, 4},
              {"TELEFONE", 11, L, 5}});
    } else if (membro == QLatin1String("RELCONT/MATRICIAL")) {
        fixa({{"DATA", 14, L}, {"CONTA", 20, L}, {"VALOR", 10, L}});
    } else if (membro == QLatin1String("RELCONT/MATRICIAL2")) {
        fixa({{"DATA", 14, L}, {"CONTA", 20, L}, {"DESCRICAO", 20, L}, {"VALOR", 9, L}});
    } else if (membro == QLatin1String("TABPVEN2")) {
        tabela({{"CODIGO", 14, L},
                {"DESCRICAO", 35, L},
                {"UNID.", 4, L},
                {"VENDA", 7, R},
                {"CUSTO", 7, R},
                {"QT.", 7, R}},
               0, Titulos::AEsquerda);
    } else if (membro == QLatin1String("FASTREL")) {
        fixa({{"Maq", 3, R}, {"Clientes", 10, R}, {"Itens", 10, R}, {"Total", 10, R}});
        l.titulos = Titulos::ADireita;
    } else if (membro == QLatin1String("qtdAprd")) {
        fixa({{"CODIGO", 14, R},
              {"DESCRICAO", 20, L},
              {"QT.", 5, R},
              {"ETQ", 4, R},
              {"GRUPO", 7, L},
              {"CUSTO", 7, R},
              {"VENDA", 7, R}});
    } else if (membro == QLatin1String("pproduto")) {
        fixa({{{}, 10, L}, {{}, 10, L}, {{}, 10, L}, {{}, 10, L}});
        // The column titles above are empty because the real ones are read from the grid when
        // printing.
        l.titulos_da_grade = true;
    } else if (membro == QLatin1String("qtdMprd")) {
        // Code, description, current stock and minimum; the purchase price is not printed.
        fixa({{"CODIGO", 14, L, 1},
              {"DESCRICAO", 20, L, 2},
              {"QT.ATUAL", 9, L, 4},
              {"QT.MIN", 9, L, 5}});
    } else if (membro == QLatin1String("PRECALT")) {
        fixa({{"CODIGO", 14, L}, {"DESCRICAO", 20, L}, {"P.ANTIGO", 9, L}, {"P.NOVO", 9, L}});
    } else if (membro == QLatin1String("GERALPRD")) {
        fixa({{"CODIGO", 14, L},
              {"DESCRICAO", 20, L},
              {"ULT.FORNEC.", 15, L},
              {"GRUPO", 10, L},
              {"UN", 3, L},
              {"TRIB", 2, R},
              {"ET.", 3, R}});
    } else if (membro == QLatin1String("tbpcusto")) {
        tabela({{"CODIGO", 14, L},
                {"DESCRICAO", 25, L},
                {"FORNECEDOR", 20, L},
                {"CUSTO", 8, R},
                {"VENDA", 9, R},
                {"Q.T.", 6, R},
                {"TT.CUSTO", 8, R},
                {"TT.VENDA", 10, R},
                {"SALDO", 9, R}},
               46, Titulos::AEsquerda);
    } else if (membro == QLatin1String("TABPVEND")) {
        QList<C> colunas = {{"CODIGO", 14, L}, {"DESCRICAO", 40, L}, {"GRUPO", 20, L},
                            {"QT.", 7, R},     {"VENDA", 7, R},      {"PROM.", 7, R}};
        // Without the four extra prices a row takes 95 characters plus 6 blanks, 101. Each price
        // adds 7 and a blank, which gives 133, one more than the closing rule, and that last
        // character is a blank.
        if (s.itemSim(36))
            colunas << C{"P.1", 7, R} << C{"P.2", 7, R} << C{"P.3", 7, R} << C{"P.4", 7, R};
        tabela(colunas, kCondensado, Titulos::AEsquerda);
    } else if (membro == QLatin1String("entrasai/MATRICIAL2")) {
        // The exits grid's fourth column is the current stock, which this printout leaves out.
        tabela({{"DATA", 10, L, 1},
                {"CODIGO", 14, R, 2},
                {"DESCRICAO", 30, L, 3},
                {"QT.", 5, R, 5},
                {"VENDA", 8, R, 6},
                {"ORIGEM/MOTIVO", 35, L, 7},
                {"GRUPO", 10, L, 8}},
               kCondensado);
    } else if (membro == QLatin1String("entrasai/MATRICIAL")) {
        tabela({{"DATA", 10, L},
                {"ORIGEM/MOTIVO", 28, L},
                {"NF.", 4, R},
                {"S.", 3, R},
                {"CODIGO", 14, R},
                {"DESCRICAO", 25, L},
                {"QT.", 5, R},
                {"CUSTO", 6, R},
                {"VENDA", 6, R},
                {"% LUC", 5, R},
                {"TT.CUSTO", 8, R},
                {"TT.VENDA", 8, R}},
               kCondensado);
    } else if (membro == QLatin1String("CODFORN")) {
        // The first column holds the deletion marks.
        tabela({{"COD.FORN.", 8, R, 2}, {"CODIGO", 14, R, 3}, {"DESCRICAO", 30, L, 4}}, 0);
    } else if (membro == QLatin1String("LSTSAIDA")) {
        tabela({{"DATA", 12, L}, {"FORNECEDOR", 30, L}, {"N.FISCAL", 10, R}, {"VALOR", 10, R}}, 0);
    } else if (membro == QLatin1String("LSTPROM")) {
        // The promotion's start and the normal price under the titles that name them.
        tabela({{"CODIGO", 14, L, 1},
                {"DESCRICAO", 30, L, 2},
                {"INICIO", 10, R, 6},
                {"PROM.", 7, R, 4},
                {"NORMAL", 7, R, 7}},
               0);
    } else if (membro == QLatin1String("TDPRECOS")) {
        tabela({{"DATA/HORA", 19, L},
                {"FORNECEDOR", 20, L},
                {"P.V.ANT.", 8, R},
                {"P.C.ANT.", 8, R},
                {"P.V.ATUAL", 9, R},
                {"P.C.ATUAL", 9, R}},
               0);
    } else if (membro == QLatin1String("lstprofo")) {
        tabela({{"CODIGO", 14, L},
                {"DESCRICAO", 30, L},
                {"CUSTO", 7, R},
                {"QT.", 7, R},
                {"D.EMISSAO", 11, L},
                {"VENDA", 7, R},
                {"% LUC.", 7, R},
                {"QT.MIN.", 7, R}},
               kCondensado);
    } else if (membro == QLatin1String("LESSCOST")) {
        // Cells are found by position and not by title, so DATA and FORNECEDOR can each appear
        // twice.
        tabela({{"CODIGO", 13, R},
                {"DESCRICAO", 25, L},
                {"C.ANT.", 7, R},
                {"DATA", 10, R},
                {"FORNECEDOR", 18, L},
                {"C.ATUAL", 7, R},
                {"DATA", 10, R},
                {"FORNECEDOR", 18, L},
                {"% DIF.", 5, R},
                {"P.VENDA", 7, R},
                {"% LUC.", 5, R}},
               kCondensado);
    } else if (membro == QLatin1String("DESATIV")) {
        // Each printed column heads what it prints: the sale price after the tax situation.
        tabela({{"CODIGO", 14, R, 1},
                {"DESCRICAO", 35, L, 2},
                {"ULTIMO FORNECEDOR", 20, L, 4},
                {"GRUPO", 20, L, 5},
                {"UNID.", 4, L, 6},
                {"S.TRIB", 4, R, 7},
                {"P.VENDA", 10, R, 3},
                {"ETIQ", 4, R, 8}},
               kCondensado);
    } else if (membro == QLatin1String("contasapg")) {
        // The grid's first column is the hidden key; the due day holds up to 7 ("15/20").
        tabela({{"CODIGO", 13, L, 2},
                {"DESCRICAO", 25, L, 3},
                {"F/V", 5, L, 4},
                {"DIA", 7, R, 5},
                {"VALOR", 10, R, 6}},
               kCondensado);
    } else if (membro == QLatin1String("viewnota") || membro == QLatin1String("viewnot2")) {
        tabela({{"DATA", 12, L},
                {"FORNECEDOR", 30, L},
                {"N.FISCAL", 10, R},
                {"SERIE", 7, R},
                {"VALOR", 10, R}},
               0);
    } else if (membro == QLatin1String("viewnot2/Command5")) {
        // The product-receipt list of viewnot2, all eight columns, condensed.
        tabela({{"PRODUTO", 30, L},
                {"ENTRADA", 10, L},
                {"FORNECEDOR", 25, L},
                {"N.FISCAL", 10, R},
                {"EMISSAO", 10, L},
                {"QUANT.", 8, R},
                {"C.UNIT.", 10, R},
                {"C.TOTAL", 12, R}},
               kCondensado);
    } else if (membro == QLatin1String("LSNFENTR")) {
        tabela({{"FORNEC./CODIGO", 14, L},
                {"DESCRICAO", 25, L},
                {"UNID.", 5, R},
                {"QT.", 7, R},
                {"TOTAL", 7, R},
                {"VALOR", 7, R},
                {"CUSTO", 7, R},
                {"ACRESC.", 7, R},
                {"P.FINAL", 7, R},
                {"TOTAL", 7, R},
                {"P.VD.ANT.", 7, R},
                {"% LUC", 7, R},
                {"VENDA", 7, R}},
               kCondensado);
    }
    return l;
}

} // namespace kv
