#pragma once

#include <QWidget>

namespace kv {

class App;

// The cheques received from customers: search, change of situation and observation, replacement by
// new cheques, and the purge of old waiting ones. "&Sair" closes it back to the stock window.
class CCHEQUE : public QWidget {
    Q_OBJECT
public:
    explicit CCHEQUE(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
