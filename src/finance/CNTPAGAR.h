#pragma once

#include <QWidget>

namespace kv {

class App;

// Types new payables row by row, one row per bill or instalment, and saves the batch. "&Sair"
// closes it back to the stock window, or to the invoice window that opened it.
class CNTPAGAR : public QWidget {
    Q_OBJECT
public:
    explicit CNTPAGAR(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
