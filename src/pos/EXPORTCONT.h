#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;

// "Exportador/Importador contábil": writes for the store's accountant the file of every product
// with its quantity sold in three chosen months; only the export exists. Closing it shows the
// stock window again.
class EXPORTCONT : public QWidget {
    Q_OBJECT
public:
    explicit EXPORTCONT(App& app, QWidget* parent = nullptr);

    std::array<QLineEdit*, 3> Text2{};      // "Mes/ano", MM/YYYY
    std::array<QPushButton*, 2> Command1{}; // "&Criar arquivo", "&Sair"
    Grid* GRID1;

    void criarArquivo();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
