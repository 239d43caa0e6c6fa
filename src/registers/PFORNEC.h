#pragma once

#include <QWidget>

namespace kv {

class App;

// Being written.
class PFORNEC : public QWidget {
    Q_OBJECT
public:
    explicit PFORNEC(App& app, QWidget* parent = nullptr);
};

} // namespace kv
