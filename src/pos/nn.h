#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Importador de dados externos": adds to the catalogue the products of another system's
// database (table produtoS_st) whose codes it does not have yet. No menu opens it.
class nn : public QWidget {
    Q_OBJECT
public:
    explicit nn(App& app, QWidget* parent = nullptr);

    QLineEdit* Text1;      // the source database's full name
    QPushButton* Command1; // "Importar"

    void importar();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
