#pragma once

#include <QWidget>

namespace kv {

class App;

class LSDEPSAL : public QWidget {
    Q_OBJECT
public:
    explicit LSDEPSAL(App& app, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
