#pragma once

#include "finance/contas_correntes.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;

// A credit customer's current account: limit, debt, free balance and cheques; new cheques are
// typed against the free balance and saved with a receivable each.
class ncontas : public QWidget {
    Q_OBJECT
public:
    explicit ncontas(App& app, QWidget* parent = nullptr);

    enum Coluna {
        kVencimento = 1, // "Dt.Vencimento"
        kBanco,          // "Banco"
        kConta,          // "Conta Corrente"
        kNumero,         // "Número Cheque"
        kValor,          // "Valor R$"
        kSituacao,       // "Situação"
        kObs,            // "Obs"
        kMarca           // hidden: "-1" for a cheque loaded from the table
    };

    // Name, limit, stored debt, free balance, amount to split.
    std::array<QLineEdit*, 5> Text1{};
    QLineEdit* totaldevido;
    QLineEdit* devolvidos;
    QLineEdit* totalutil;
    // "&Gravar", "&Cobrança Bancária", "&Imprimir", "&Atualizar Limite".
    std::array<QPushButton*, 4> Command1{};
    QPushButton* Command2; // "Ficha do &Cliente"
    QPushButton* Command3; // "Pesquisar &Outro Cliente"
    // Label1[9]: how to remove a row; Label1[0] to [4] caption the Text1 boxes, [5] to [7] the
    // totals.
    std::array<QLabel*, 10> Label1{};
    Grid* grid1;

    // The customer found by the last search.
    const std::optional<ClienteCredito>& cliente() const { return cliente_; }

    void TRAVAR();
    void LIMPAR();
    void LIBERAR();
    // The totals boxes from the grid; the totals are returned for the checks of a typed value.
    TotaisContaCorrente CALCULAR();
    // The customer search on the name typed into Text1(0).
    void pesqcli();
    // The customer's cheques into the grid.
    void contas();

    // A Text1 box gains or loses the focus (the window's own focus moves, not a visit to
    // another window).
    void focoNoCampo(int indice);
    void saidaDoCampo(int indice);
    // Leaving cell (colAntiga, linhaAntiga) for (colNova, linhaNova); -1 stands for none, and a
    // new row of -1 for the focus leaving the grid.
    void deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova);
    // The focus leaves the grid: its cell is left, then the grid is disabled.
    void saidaDaGrade();
    // A key typed into the grid outside a cell editor; false when it is swallowed.
    bool teclaNaGrade(int tecla);
    // A double click on a cell: the row leaves the grid (nothing is deleted).
    void EXCLUIRITEM(int linha, int col);

    void gravar();
    void atualizar();
    void imprimir();
    void outroCliente();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void focoMudou(QWidget* antes, QWidget* agora);
    bool daJanela(const QWidget* w) const;
    void fundo(QLineEdit* campo, const QColor& cor);
    void regrasDaColuna(int col, int linha, int colNova, int linhaNova);
    void pintarLinha(int linha);
    void acrescentarLinha();
    void ativar(int linha, int col);
    void focar(QWidget* w);
    void aviso(const QString& texto);
    void protegido(const std::function<void()>& acao);

    App& app_;
    bool pode_;
    std::optional<ClienteCredito> cliente_;
    // The window moving the cursor or the focus itself: nothing is being left by the operator.
    bool movendo_ = false;
};

} // namespace kv
