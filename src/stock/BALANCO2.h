#pragma once

#include <QWidget>

namespace kv {

class App;

class BALANCO2 : public QWidget {
    Q_OBJECT
public:
    explicit BALANCO2(App& app, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
