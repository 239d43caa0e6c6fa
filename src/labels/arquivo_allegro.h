#pragma once

#include "labels/etiquetas.h"
#include "product/etiquetas_servico.h"

#include <vector>

namespace kv {

class App;

// The label text file "ALLEGRO.TXT" that an outside label program prints: one line per label,
// in Windows-1252 with CRLF, five fixed-width fields with the separator of configuration item 29
// between them. The single labels are added to the file; a batch that has lines starts it anew.

struct CamposAllegro {
    QString loja;
    QString codigo;
    QString digito;
    QString descricao;
    QString unidade;
    Money preco;
};
QString linha_etiqueta_allegro(const ConfigEtiquetas& config, const CamposAllegro& campos);

// The product on screen of the product record or the new-product register (`janela`), as many
// lines as asked, added to the file; a sale price box the reader refuses is warned of and
// nothing is added.
void datamax1(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela);
// The product record's batch tab and the changed-price listing: one line per marked product.
// False when the file could not be written (shown) or no product gave a line (told, and the file
// left as it was).
bool datamax1_1(App& app, const std::vector<LinhaEtiqueta>& linhas);
// The general listing: each row's count of lines, the count stored in ETIQUETAS; false as above.
bool datamax1(App& app, const std::vector<LinhaEtiqueta>& linhas);

} // namespace kv
