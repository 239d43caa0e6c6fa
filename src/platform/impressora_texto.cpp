#include "platform/impressora_texto.h"

#include "platform/printers.h"

namespace kv {

ImpressoraTexto::ImpressoraTexto(Impressoras& impressoras) : impressoras_(impressoras) {}

void ImpressoraTexto::acrescentar(const QString& texto, bool fimDeLinha) {
    // A document goes to the printer that was current when its first text was printed.
    if (trechos_.empty()) impressoraDoDocumento_ = impressoras_.atual();
    trechos_.push_back(
        {texto, fonte_, tamanho_, negrito_, italico_, sublinhado_, fimDeLinha, coluna_});
    coluna_.reset();
}

void ImpressoraTexto::linha(const QString& texto) {
    acrescentar(texto, true);
}

void ImpressoraTexto::continuar(const QString& texto) {
    acrescentar(texto, false);
}

void ImpressoraTexto::novaPagina() {
    acrescentar({}, false);
    trechos_.back().novaPagina = true;
}

bool ImpressoraTexto::fimDocumento() {
    erro_.clear();
    if (trechos_.empty()) return true;
    DocumentoTexto documento{impressoraDoDocumento_, copias_, orientacao_, std::move(trechos_)};
    trechos_.clear();
    return imprimir(documento, &erro_);
}

bool enviarTrabalhos(ImpressoraTexto& impressora, const std::vector<TrabalhoTexto>& trabalhos,
                     QString* erro, AposRecusa apos) {
    bool todos = true;
    for (const TrabalhoTexto& trabalho : trabalhos) {
        for (const TrechoTexto& p : trabalho) {
            if (p.novaPagina) {
                impressora.novaPagina();
                continue;
            }
            impressora.fonte(p.fonte);
            impressora.tamanho(p.tamanho);
            impressora.negrito(p.negrito);
            impressora.italico(p.italico);
            impressora.sublinhado(p.sublinhado);
            if (p.coluna) impressora.coluna(*p.coluna);
            if (p.fimDeLinha)
                impressora.linha(p.texto);
            else
                impressora.continuar(p.texto);
        }
        if (!impressora.fimDocumento()) {
            if (todos && erro) *erro = impressora.erro();
            todos = false;
            if (apos == AposRecusa::Parar) break;
        }
    }
    impressora.novoTrabalho();
    return todos;
}

} // namespace kv
