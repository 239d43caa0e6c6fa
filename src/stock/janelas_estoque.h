#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the stock windows: the four counts ("BALANCO2", "turmas", "balanco", "ballista"),
// the store-room/sales-floor transfer "DEPLOJA" and its listing "LSDEPSAL", the stock position
// "tbpcusto" with its valuation windows "POSINV" and "INVENT", the quantity listings "qtdAprd"
// and "qtdMprd", the customer orders and the outgoing notes.
void registrarJanelasEstoque(App& app, ProcessRunner& processos);

} // namespace kv
