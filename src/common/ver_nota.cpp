/*
 * Puts the invoice's keys into the shared run state first, because the modal call blocks until the
 * viewer closes.
 */
#include "common/ver_nota.h"

#include "startup/app.h"

namespace kv {

void verNota(App& app, const NotaParaVer& nota) {
    RunState& s = app.state;
    s.nome_fornecedor_nota = nota.nome;
    s.numero_nota = nota.numero;
    s.serie_nota = nota.serie;
    s.cnpj_fornecedor_nota = nota.cnpj;
    s.modo_abertura = 1;
    app.windows().showModal(QStringLiteral("LSNFENTR"));
}

} // namespace kv
