#pragma once

#include <QWidget>
#include <array>

class QComboBox;
class QPushButton;

namespace kv {

class App;
class Grid;

// "Sintegra Matricial": the older, reduced sales-log window. It lists the month file's events
// of a period inside one month, a span of hours and one checkout or all, with the sales-log
// listing's columns and colours but no summaries or statistics. Nothing in the program opens it.
class listmat : public QWidget {
    Q_OBJECT
public:
    explicit listmat(App& app, QWidget* parent = nullptr);

    std::array<QPushButton*, 1> Command1{}; // "&Pesquisar agora"
    QComboBox* Combo2;                      // "(Todos Cx)", "Cx.01" .. "Cx.99"
    Grid* GRID2;                            // "Data início", "Data fim"
    Grid* grid3;                            // "Hora início", "Hora fim"
    Grid* grid1;                            // the listing, 13 columns

    // The listing: the suite's point of sale (item 43 "S") or the plain one.
    void listartudo();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void mensagem(const QString& texto);

    App& app_;
};

} // namespace kv
