#pragma once

namespace kv {

struct RunState;

// Month names, days per month (February by the two-digit year `ano_2digitos`) and weekday names.
void preencher_meses(RunState& s);

} // namespace kv
