#pragma once

namespace kv {

class App;

// Registers the point-of-sale link windows: the coupon cancellations "TVLCCUP", "CANCCUP" and
// "CCUPYANC", one of which the stock menu opens by the kind of point of sale, the card-payment
// and X reports, the accounting export, and the archiving, restore and reduction of the
// sales logs.
void registrarJanelasPos(App& app);

} // namespace kv
