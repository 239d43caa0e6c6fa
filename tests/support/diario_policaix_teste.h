#pragma once

#include <QString>
#include <vector>

namespace kv::test {

// One record of a POLICAIX journal as the checkout reads it back.
struct RegistroPolicaix {
    QString tipo;       // "07", "09", "11", "17" or another type passed through
    int cupom = 0;      // positions 3-8 of "07", "09", "11", "17"
    QString hora;       // "07": positions 25-28
    QString codigo;     // "09", "17": positions 29-44
    int quantidade = 0; // "09", "17": positions 45-50
    bool pesado = false;
    qint64 centavos = 0; // "11": positions 41-50
};

// Every line of the journal file parsed as the checkout would: Windows-1252, each line ended by
// CR LF, the numbered fields all digits, position 91 of an item blank or "1". Throws
// std::runtime_error naming the file and the line of the first fault.
std::vector<RegistroPolicaix> lerDiarioPolicaix(const QString& caminho);

} // namespace kv::test
