#pragma once

namespace kv {

class App;

// Opens the App's finance database and customer database when they are not open yet, making
// the tables a store made by an older version lacks. On failure shows "Ocorreu o erro: " with
// the reason (title "TorvaleQX") and returns false.
bool abrirBancosFinanceiro(App& app);

} // namespace kv
