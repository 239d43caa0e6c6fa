#pragma once

#include <QWidget>

class QPushButton;

namespace kv {

class App;

// A stand-in of the store-room to sales-floor transfer window "DEPLOJA", which the stock
// subsystem provides: the invoice window shows it modally and hands nothing over. Until the
// real window is registered, this empty one with its "&Sair" keeps the button working.
class DEPLOJA : public QWidget {
    Q_OBJECT
public:
    explicit DEPLOJA(App& app, QWidget* parent = nullptr);

    QPushButton* Command1; // "&Sair"

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
