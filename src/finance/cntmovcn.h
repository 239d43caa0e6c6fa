#pragma once

#include <QWidget>

namespace kv {

class App;

// Moves money between accounts: the movements typed in the grid are saved at once, each lowering
// the origin's balance and raising the destination's. "&Sair" closes it back to the stock window.
class cntmovcn : public QWidget {
    Q_OBJECT
public:
    explicit cntmovcn(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
