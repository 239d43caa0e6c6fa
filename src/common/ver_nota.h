#pragma once

#include <QString>

namespace kv {

class App;

// A posted invoice as a window's row names it, for the invoice viewer "LSNFENTR".
struct NotaParaVer {
    QString nome;   // the supplier's name
    QString numero; // the invoice number
    QString serie;  // kept for the caller's sake; the viewer shows every series of the number
    QString cnpj;   // as NFISCAL stores it; empty when the row has none
};

// The viewer's caller side: hands the keys over in `nome_fornecedor_nota`, `numero_nota`,
// `serie_nota` and `cnpj_fornecedor_nota`, sets `modo_abertura` = 1 and shows the viewer
// modally; returns once it has closed.
void verNota(App& app, const NotaParaVer& nota);

} // namespace kv
