#pragma once

#include <QDate>
#include <QWidget>
#include <array>

class QCalendarWidget;
class QPushButton;

namespace kv {

class App;
class Grid;

// "Reduzir estatística": deletes the checkout events of a period inside one month from that
// month's sales log, and the stock exits of the same days. Closing it shows the stock window.
class redestat : public QWidget {
    Q_OBJECT
public:
    explicit redestat(App& app, QWidget* parent = nullptr);

    Grid* GRID2; // "Data início", "Data fim"
    QCalendarWidget* Calendar1;
    std::array<QPushButton*, 2> Command1{}; // "&Reduzir", "&Sair"

    void reduzir();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void escolherData(QDate dia);
    void mensagem(const QString& texto, bool erro = false);

    App& app_;
};

} // namespace kv
