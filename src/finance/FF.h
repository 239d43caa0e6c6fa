#pragma once

#include <QWidget>

namespace kv {

class App;

// Registers a money account (cash box or bank account) with its initial balance, or edits one.
class FF : public QWidget {
    Q_OBJECT
public:
    explicit FF(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
