#pragma once

#include <QWidget>

class QAction;
class QMenuBar;

namespace kv {

class App;
class ProcessRunner;

// The quotations hub "Cotações": a menu bar whose items show the models window and the four
// quotation windows, not modally; the hub stays loaded behind them.
class COTACAO : public QWidget {
    Q_OBJECT
public:
    COTACAO(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QMenuBar* barra;
    QAction* escolher;
    QAction* montar;
    QAction* lancar;
    QAction* melhores;
    QAction* agrupar;
    QAction* sair;

private:
    QAction* item(const QString& nome, const QString& texto, const QString& janela);
    void sair_Click();

    App& app_;
};

} // namespace kv
