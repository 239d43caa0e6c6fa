#pragma once

#include "platform/impressora_texto.h"

#include <QStringList>
#include <vector>

namespace kv {

// Keeps every document sent to it, with the printer that was current, instead of printing.
class ImpressoraGravada final : public ImpressoraTexto {
public:
    using ImpressoraTexto::ImpressoraTexto;

    std::vector<DocumentoTexto> documentos;
    // The next document fails with this reason, once.
    QString falharProximo;

    // Each document's lines as printed: the texts of a line joined, one text per line end.
    static QStringList linhas(const DocumentoTexto& documento) {
        QStringList linhas;
        QString atual;
        for (const TrechoTexto& t : documento.trechos) {
            atual += t.texto;
            if (t.fimDeLinha) {
                linhas << atual;
                atual.clear();
            }
        }
        if (!atual.isEmpty()) linhas << atual;
        return linhas;
    }

protected:
    bool imprimir(const DocumentoTexto& documento, QString* erro) override {
        if (!falharProximo.isEmpty()) {
            *erro = falharProximo;
            falharProximo.clear();
            return false;
        }
        documentos.push_back(documento);
        return true;
    }
};

} // namespace kv
