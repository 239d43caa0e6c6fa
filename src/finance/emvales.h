#pragma once

#include <QWidget>

namespace kv {

class App;

// One employee's account for one reference month: the salary, the vouchers and other entries with
// a running balance; saves the month and prints the voucher. "&Sair" closes it back to the finance
// window.
class emvales : public QWidget {
    Q_OBJECT
public:
    explicit emvales(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
