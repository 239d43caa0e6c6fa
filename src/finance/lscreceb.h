#pragma once

#include "platform/grid.h"

#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// Lists the open receivables of a period and records their receipt into an account; prints
// and exports the list. Closing it shows the stock window.
class lscreceb : public QWidget {
    Q_OBJECT
public:
    explicit lscreceb(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The period (0, 1) and part of the description (3); there is no Text1(2).
    std::array<QLineEdit*, 4> Text1{};
    QComboBox* Combo1;     // "Contas"
    QPushButton* Command2; // "&Listar agora"
    // "&Imprimir" (0), "&Sair" (3), "Enviar para o e&xcel" (4).
    std::array<QPushButton*, 5> Command1{};
    QLabel* Label5; // the description of the row the cursor enters
    QLabel* Label1; // the sorting banner
    QLabel* Label4; // the total
    Grid* grid1;

    // Empties both period boxes and makes the next key typed into each replace its text.
    void LIMPAR();
    // "&Listar agora": lists when both period boxes are filled.
    void listarAgora();
    // The listing of the period and filter as the boxes hold them.
    void ler();
    // A click on a column title: sorts by it and remembers it.
    void ordenar(int coluna);
    // A click on an item of Combo1.
    void combo1Click();
    // The cursor moved from (linhaAntiga, colunaAntiga) to (linha, coluna).
    void sairCelula(int linha, int coluna, int linhaAntiga, int colunaAntiga);
    // The receipt of the row as typed in columns 4 to 6; false when the cursor must stay.
    bool receber(int linha);
    // Leaving a period box: the date normalised, or empty.
    void normalizarPeriodo(int indice);
    // "&Imprimir".
    void imprimir();
    // "Enviar para o e&xcel".
    void pexcel();
    // "&Sair".
    void sair();

    int colunaOrdenacao() const { return colunaOrdenacao_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void acao(const std::function<void()>& f);
    void ordenarLinhas();

    App& app_;
    ProcessRunner& processos_;
    int colunaOrdenacao_ = 1;
    bool emRegra_ = false;
    bool saindo_ = false;
    // data_1_preenchida, data_2_preenchida.
    std::array<bool, 2> preenchida_{};
};

} // namespace kv
