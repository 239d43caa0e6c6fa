#pragma once

#include "platform/grid.h"
#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace kv {

class App;

// "Balanço por listagem": the products of a group, or of the whole catalogue, listed with an
// empty count column; the counts typed there are saved at once, optionally zeroing the listed
// group's products that were not counted. Closing shows the stock window again.
class ballista : public QWidget {
    Q_OBJECT
public:
    explicit ballista(App& app, QWidget* parent = nullptr);

    QComboBox* Combo1;     // "Grupos"
    QPushButton* Command2; // "&Listar"
    Grid* GRID500;         // search cells: code, description
    Grid* grid1;           // code, description, count, stock
    // Option1[1] "Somente os &Contados", Option1[0] "&Zerar todo estoque".
    std::array<QRadioButton*, 2> Option1{};
    std::array<QPushButton*, 2> Command1{}; // "&Gravar", "&Sair"

    // "&Listar": the list of the chosen group.
    void ler();
    // A search cell changed: the first matching row becomes the search result.
    void pesquisar(int coluna, const QString& texto);
    int resultadoPesquisa() const { return resultado_; }
    void gravar();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();

    App& app_;
    // The group of the list on screen, which the zeroing applies to; none before the first.
    std::optional<QString> grupoListado_;
    int resultado_ = 0;
    DestaqueLinha destaque_;
};

} // namespace kv
