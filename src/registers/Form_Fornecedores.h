#pragma once

#include <QWidget>

namespace kv {

class App;

// Being written.
class Form_Fornecedores : public QWidget {
    Q_OBJECT
public:
    explicit Form_Fornecedores(App& app, QWidget* parent = nullptr);
};

} // namespace kv
