#pragma once

#include <QString>
#include <functional>

namespace kv {

class Dialogs;

// Runs a window's action; what it throws is shown as "Ocorreu o erro: " + its description
// (critical icon, the given title) and the window goes on. False when it failed.
bool protegido(Dialogs& dialogs, const QString& titulo, const std::function<void()>& acao);

} // namespace kv
