#pragma once

#include "finance/grade_lancamento.h"
#include "finance/lancamento.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace kv {

class App;

// What the payables and receivables entry windows share: the banner over the entry grid, the
// "&Gravar" / "&Sair" row and when "&Gravar" is enabled, the keys typed into the grid, a cell
// left, a row removed, the batch stored, and the way out: back to the invoice window that
// opened it, otherwise to the stock window. Each window adds its columns' rules and its store.
class JanelaLancamento : public QWidget {
    Q_OBJECT
public:
    GradeLancamento* grid1;
    // Label1[9]: how to remove a row; the other labels of the array are not used.
    std::array<QLabel*, 10> Label1{};
    // "&Gravar", "&Sair".
    std::array<QPushButton*, 2> Command1{};

    // Leaving a cell for another: row colours, the window's checks and column rules, a locked
    // row only enabling "&Gravar". Positions -1 (or 0) stand for none.
    void deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova);
    // A key typed into the grid outside a cell editor; false when it is swallowed.
    bool teclaNaGrade(int tecla);
    // A double click: removes the active row.
    void EXCLUIRITEM();
    // Empties the grid down to one empty row.
    void LIMPAR();
    // "&Gravar": stores the rows, then closes back to the caller or starts a new batch.
    void gravarClicado();
    // "&Sair".
    void sairClicado();
    // Back to the invoice window named in `form_chamador`; any other caller: nothing.
    void sair();

    // 0 while the next key typed into column 1 replaces the date there.
    int data_1_preenchida = 0;

protected:
    struct Definicao {
        QString nome; // in the registry
        QString titulo;
        // The grid's headings (the last, hidden, empty) and widths in pixels.
        QStringList colunas;
        QList<int> larguras;
        // The invoice windows it goes back to.
        QStringList chamadores;
        // The amount's column; the payment's date, the amount paid and "Paga" follow it.
        int colunaValor;
    };
    JanelaLancamento(App& app, const Definicao& definicao, QWidget* parent);

    // A cell of a row still there, left: false when the window sent the cursor back.
    virtual bool conferirDeixada(int col, int linha);
    // The rules of column `col` once its cell, in an unlocked row, was left; `mesmaLinha` when
    // the cursor stays on that row.
    virtual void regrasDaColuna(int col, int linha, bool mesmaLinha) = 0;
    // Stores the grid's rows.
    virtual ResultadoLancamentoGrade gravarLinhas() = 0;

    // "Paga" of row `linha` left: a mark there fills the payment's date and amount, where blank,
    // with the due date and the amount; a dated row is locked, the cursor goes to column 1 of
    // the last row and "&Gravar" is enabled.
    void pagaDeixada(int linha);
    void habilitarGravar();
    void protegido(const std::function<void()>& acao);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    App& app_;
    const bool pode_;

private:
    bool voltarAoChamador();

    const QString nome_;
    const QStringList chamadores_;
    const int colunaValor_;
};

} // namespace kv
