#pragma once

#include <QWidget>

namespace kv {

class App;

// Being written.
class pprod2 : public QWidget {
    Q_OBJECT
public:
    explicit pprod2(App& app, QWidget* parent = nullptr);
};

} // namespace kv
