#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QFrame;
class QPushButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// "Trocar Código dos Produtos": every product by description, with new codes and descriptions
// typed in the grid and saved together by "&Gravar".
class trocacod : public QWidget {
    Q_OBJECT
public:
    trocacod(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // Fills the list anew with every product by description; unsaved changes are dropped.
    void LER_TUDO();
    // A cell of the list changed by the operator.
    void celulaAlterada(int linha, int coluna);
    // Search box: the first row whose description begins with the text becomes active.
    void pesquisar(const QString& texto);
    // "&Gravar": every marked row through the code change, then a new fill.
    void gravar();
    // "&Sair sem gravar".
    void sair();

    // Column 5 (hidden) keeps each row's code as stored, so that it moves with its row when the
    // list is sorted.
    static constexpr int kColunaAnterior = 5;

    QFrame* FRAME2;
    Grid* grid1;
    Grid* GRID500;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    App& app_;
    ProcessRunner& processos_;
    // The description each product had when the list was read, by its code as stored: the
    // save checks that it still has it.
    QHash<QString, QString> descricoesLidas_;
    // The stored check digit of each product, by code as stored.
    QHash<QString, QString> digitosLidos_;
};

} // namespace kv
