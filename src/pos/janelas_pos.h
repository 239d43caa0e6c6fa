#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the point-of-sale link windows: the coupon cancellations "TVLCCUP", "CANCCUP" and
// "CCUPYANC", one of which the stock menu opens by the kind of point of sale, the card-payment
// and X reports, the accounting export, and the archiving, restore and reduction of the
// sales logs; and the quick report "FASTREL" and the external import "nn", which no menu opens.
void registrarJanelasPos(App& app, ProcessRunner& processos);

} // namespace kv
