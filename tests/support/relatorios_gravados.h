#pragma once

#include "platform/relatorio.h"

#include <QStringList>
#include <vector>

namespace kv {

// Keeps every report sent out, with where it was sent, instead of printing it.
class RelatoriosGravados final : public Relatorios {
public:
    struct Emitido {
        Relatorio relatorio;
        DestinoRelatorio destino;
    };
    std::vector<Emitido> emitidos;
    // The next report fails with this reason, once.
    QString falharProximo;

    bool emitir(const Relatorio& relatorio, DestinoRelatorio destino, QString* erro) override {
        if (!falharProximo.isEmpty()) {
            *erro = falharProximo;
            falharProximo.clear();
            return false;
        }
        emitidos.push_back({relatorio, destino});
        return true;
    }

    // The texts of a cell's fields, in field order; pictures and empty texts left out.
    static QStringList textos(const CelulaRelatorio& celula) {
        QStringList t;
        for (const CampoRelatorio& c : celula.campos)
            if (c.imagem.isNull() && !c.texto.isEmpty()) t << c.texto;
        return t;
    }
};

} // namespace kv
