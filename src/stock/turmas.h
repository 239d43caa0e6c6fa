#pragma once

#include <QWidget>

namespace kv {

class App;

class turmas : public QWidget {
    Q_OBJECT
public:
    explicit turmas(App& app, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
