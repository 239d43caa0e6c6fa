#pragma once

#include <QWidget>

namespace kv {

class App;

// Types new receivables row by row and saves the batch; a row already received goes straight
// into the cash flow. "&Sair" closes it back to the stock window, or to the invoice window
// that opened it.
class cntreceb : public QWidget {
    Q_OBJECT
public:
    explicit cntreceb(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
