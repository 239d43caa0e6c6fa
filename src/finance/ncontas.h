#pragma once

#include <QWidget>

namespace kv {

class App;

// A credit customer's current account: limit, debt, free balance and cheques; new cheques are
// typed against the free balance and saved with a receivable each.
class ncontas : public QWidget {
    Q_OBJECT
public:
    explicit ncontas(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
