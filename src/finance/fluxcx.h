#pragma once

#include <QWidget>

namespace kv {

class App;

// Lists the cash-flow entries of a period, money out or money in, with their totals, and prints
// them. Closing it shows the stock window.
class fluxcx : public QWidget {
    Q_OBJECT
public:
    explicit fluxcx(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
