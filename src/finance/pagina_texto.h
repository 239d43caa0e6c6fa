#pragma once

#include "analysis/impressos_logs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

// The fonts and left column of the older finance module's printouts.
inline const QString kFonteTitulo = QStringLiteral("times new roman");
inline const QString kFonteFixa = QStringLiteral("courier NEW");
inline constexpr double kColunaEsquerda = 4;

// A print job of those printouts as the printer receives it: the font in force goes with every
// text.
class PaginaTexto {
public:
    void fonte(const QString& nome, double tamanho) {
        fonte_ = nome;
        tamanho_ = tamanho;
    }
    void negrito(bool b) { negrito_ = b; }
    void italico(bool b) { italico_ = b; }
    void linha(const QString& texto, std::optional<double> coluna = kColunaEsquerda) {
        pecas_.push_back({texto, fonte_, tamanho_, negrito_, italico_, false, true, coluna});
    }
    void vazia() { linha({}, std::nullopt); }
    // The top of a page: the store's name large at column 3, the window's caption in bold
    // italic at column 4, an empty line; the type is plain again after it.
    void titulos(const QString& loja, const QString& titulo) {
        fonte(kFonteTitulo, 20);
        linha(loja.trimmed(), 3);
        fonte(kFonteTitulo, 12);
        negrito(true);
        italico(true);
        linha(titulo, 4);
        vazia();
        negrito(false);
        italico(false);
    }
    // The rest of a listing's page header, in the fixed type: the day and the page number
    // between empty lines, then the column titles between two rules.
    void titulosColunas(const QString& hoje, int pagina, const QString& regua,
                        const QString& colunas) {
        fonte(kFonteFixa, 10);
        vazia();
        linha(hoje + QStringLiteral(" Pg.: ") + QString::number(pagina));
        vazia();
        linha(regua);
        linha(colunas);
        linha(regua);
    }
    // A page turned inside the same job.
    void novaPagina() {
        TrechoTexto t;
        t.novaPagina = true;
        pecas_.push_back(t);
    }
    // The job so far; the page starts empty again for the next one.
    TrabalhoTexto fim() {
        TrabalhoTexto t = std::move(pecas_);
        pecas_.clear();
        return t;
    }

private:
    QString fonte_ = kFonteTitulo;
    double tamanho_ = 10;
    bool negrito_ = false;
    bool italico_ = false;
    TrabalhoTexto pecas_;
};

// The rows of a listing laid out under their page header, `porPagina` to a page: `cabecalho`
// writes the header of the page it is given (from 1), `linha` writes row i (from 0). A full page
// with rows still to come closes with `regua` and then ends its own job (`trabalhoPorPagina`) or
// turns the page. Returns the jobs ended so; the last page stays open in `p` for the totals.
inline std::vector<TrabalhoTexto> paginarLinhas(PaginaTexto& p, qsizetype linhas, int porPagina,
                                                bool trabalhoPorPagina, const QString& regua,
                                                const std::function<void(qsizetype)>& linha,
                                                const std::function<void(int)>& cabecalho) {
    std::vector<TrabalhoTexto> trabalhos;
    int pagina = 1;
    cabecalho(pagina);
    int naPagina = 0;
    for (qsizetype i = 0; i < linhas; ++i) {
        linha(i);
        if (++naPagina < porPagina || i + 1 == linhas) continue;
        p.linha(regua);
        if (trabalhoPorPagina)
            trabalhos.push_back(p.fim());
        else
            p.novaPagina();
        naPagina = 0;
        cabecalho(++pagina);
    }
    return trabalhos;
}

// Cell `coluna` (from 1) of a printed grid row; empty past its end.
inline QString celulaImpressa(const QStringList& linha, int coluna) {
    return coluna >= 1 && coluna <= linha.size() ? linha.at(coluna - 1) : QString();
}

} // namespace kv
