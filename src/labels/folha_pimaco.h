#pragma once

#include <QString>
#include <vector>

namespace kv {

class App;

enum class FolhaPimaco {
    Impressa,
    SemQuantidade, // "Preciso da quantidade de etiquetas!", or why the typed count was refused,
                   // was shown: the focus goes to the count
    InicialRecusada, // why the typed first position was refused was shown: the focus goes there
    Falhou,        // the reason was shown as "Ocorreu o erro: "; nothing printed
};

// "Imprimir Cód. EAN Pimaco 6080": the EAN-13 label sheet of the products of the 12-digit
// codes, in order, `quantidade` labels each, starting at label position `inicial` (the
// positions before it left blank), with the price when `comPreco`. `inicial` and `quantidade`
// are the boxes' texts, read as typed numbers are (whole, not negative; an empty first position
// is the first).
FolhaPimaco imprimirPimaco6080(App& app, const std::vector<QString>& codigos,
                               const QString& inicial, const QString& quantidade, bool comPreco);

} // namespace kv
