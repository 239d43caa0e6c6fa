#pragma once

#include <QWidget>

namespace kv {

class App;

// Being written.
class MOT : public QWidget {
    Q_OBJECT
public:
    explicit MOT(App& app, QWidget* parent = nullptr);
};

} // namespace kv
