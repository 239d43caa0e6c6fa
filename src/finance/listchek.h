#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// The archive of the cheques the store printed, by due or issue date and a text in one field.
// "&Sair" closes it back to the stock window.
class listchek : public QWidget {
    Q_OBJECT
public:
    explicit listchek(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
