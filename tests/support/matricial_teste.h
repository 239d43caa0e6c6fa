#pragma once

#include <QByteArray>
#include <QList>

namespace kv::test {

// One page of a matrix printout condensed to 132 columns, printed on 10/03/2026, as the printer
// receives it: the title line, the column heads and the rows, the rules and the blank lines
// that fill the page.
inline QByteArray paginaCondensada(const QByteArray& titulo, const QByteArray& cabecalho,
                                   const QList<QByteArray>& linhas) {
    QByteArray pagina;
    auto linha = [&pagina](const QByteArray& l) { pagina += l + "\r\n"; };
    linha("\x1b\x0f");
    linha("10/03/2026 - " + titulo);
    linha("");
    linha(cabecalho);
    linha(QByteArray(123, '=') + " P. 0001");
    for (const QByteArray& l : linhas)
        linha(l);
    linha(QByteArray(132, '='));
    for (qsizetype i = 0; i < 61 - linhas.size(); ++i)
        linha(" ");
    linha("\x1b\x12");
    return pagina;
}

} // namespace kv::test
