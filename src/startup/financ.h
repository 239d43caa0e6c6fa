#pragma once

#include "startup/menus.h"

#include <QMainWindow>

class QFrame;
class QLabel;

namespace kv {

class App;

// The main window of the finance side: the store, the operator and the reseller, and the menu
// bar of the finance windows; "&Estoque" hands over to the stock window.
class financ : public QMainWindow {
    Q_OBJECT
public:
    explicit financ(App& app, QWidget* parent = nullptr);

    // What the window does each time it becomes the active window.
    void ativar();
    // A menu entry by its path of captions joined by "|", as in the menu table.
    QAction* acao(const QString& caminho) const { return menu_.acao(caminho); }
    // Runs a menu entry as its click does.
    void clicar(const QString& caminho);

    QLabel* Label6;
    QLabel* usuario;
    QLabel* revenda;
    QFrame* Frame1; // "Carregando Estoque", shown while handing over
    QLabel* Label2;

protected:
    bool event(QEvent* e) override;

private:
    void carregar();
    void executar(const ItemMenu& item);
    void abrindoSalarios();
    void estoque();
    void sair();
    // The rows of a query decide the entries of one rule; a failing query leaves them as they were.
    void habilitarPorLinhas(const QString& sql, unsigned regraHabilita, unsigned regraDesabilita);

    App& app_;
    MenuConstruido menu_;
};

} // namespace kv
