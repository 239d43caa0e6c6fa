#pragma once

#include "analysis/impressos_logs.h"

#include <QString>
#include <QStringList>
#include <optional>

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

// Cell `coluna` (from 1) of a printed grid row; empty past its end.
inline QString celulaImpressa(const QStringList& linha, int coluna) {
    return coluna >= 1 && coluna <= linha.size() ? linha.at(coluna - 1) : QString();
}

} // namespace kv
