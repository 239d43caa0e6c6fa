#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Lists the payables of a due-date period with their totals and the forecast of the coming days;
// corrects, deletes and pays them in the grid, prints them and sends them to a workbook. Closing
// it shows the stock window.
class lstcpag : public QWidget {
    Q_OBJECT
public:
    explicit lstcpag(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
