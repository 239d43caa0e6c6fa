#pragma once

#include "platform/db.h"
#include "pricing/arredondamento.h"

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// "Arredondamento": the cents-rounding rules of the percent readjust, one row each ("Sendo",
// "Mudar para"), ordered by the cents they hold. Each cell typed is stored at once; a new row is
// stored when its first cell is; rows are deleted one by one.
class reg_arre : public QWidget {
    Q_OBJECT
public:
    reg_arre(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // Reads the rules again into the grid.
    void ler();
    // "&Incluir": an empty row at the end, its "Sendo" cell active.
    void incluir();
    // "&Excluir": deletes the active row's rule.
    void excluir();

    QLabel* Label1;
    Grid* vaSpread1;
    QPushButton* Incluir;
    QPushButton* Excluir;

private:
    // The operator left a cell changed: stored when it holds two digits, else put back.
    void gravarCelula(int linha, int coluna);
    bool aberto();
    // A rule changed or deleted by another machine since the read: said, and the rules read
    // again.
    void outraMaquina();

    App& app_;
    Database banco_;
    std::vector<LinhaArredondamento> linhas_; // the grid's rows, sequencia 0 while unsaved
};

} // namespace kv
