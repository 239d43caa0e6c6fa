#pragma once

#include <QWidget>

namespace kv {

class App;

class LOGIST : public QWidget {
    Q_OBJECT
public:
    explicit LOGIST(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
