#pragma once

#include <QString>

class QProcess;

namespace kv::test {

// Two copies of the program working on one store at once, as two processes: the test program
// runs itself twice more, each time only the test `teste` ("Suite.Name"), with the copy's name
// ("A" or "B") and the store's program folder in the environment, and expects both to end
// well. In a copy, copiaAtual() gives its name; in the test itself it is empty.
void rodarDuasCopias(const QString& teste, const QString& pasta);
QString copiaAtual();
QString pastaDaCopia();
// Waits, in a copy, until the other copy is ready too, so that their work interleaves.
void esperarOutraCopia();
// Starts one copy named `nome` running only `teste`, as rodarDuasCopias starts each.
void iniciarCopia(QProcess& processo, const QString& teste, const QString& pasta,
                  const QString& nome);

} // namespace kv::test
