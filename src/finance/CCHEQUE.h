#pragma once

#include "finance/cheques_recebidos.h"
#include "platform/grid.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace kv {

class App;

// The cheques received from customers: search, change of situation and observation, replacement by
// new cheques, and the purge of old waiting ones. "&Sair" closes it back to the stock window.
class CCHEQUE : public QWidget {
    Q_OBJECT
public:
    explicit CCHEQUE(App& app, QWidget* parent = nullptr);

    // Columns of the criteria grid, of the result grid and of the replacement grid.
    enum CriterioCol {
        kCritVencimento = 1,
        kCritValor,
        kCritBanco,
        kCritConta,
        kCritAgencia,
        kCritNumero,
        kCritSituacao,
        kCritOperador
    };
    enum ResultadoCol {
        kEntrada = 1,
        kVencimento,
        kValor,
        kSituacao,
        kModalidade,
        kBanco,
        kConta,
        kAgencia,
        kNumero,
        kCorrentista,
        kTerceiros,
        kTelefone,
        kOperador,
        kMatricula,
        kCliente,
        kObs,
        kId
    };
    enum TrocaCol {
        kTrocaValor = 1,
        kTrocaBanco,
        kTrocaConta,
        kTrocaAgencia,
        kTrocaNumero,
        kTrocaCorrentista,
        kTrocaTerceiros,
        kTrocaTelefone,
        kTrocaVencimento,
        kTrocaObs
    };

    Grid* grid2;           // the search criteria
    QPushButton* Command2; // "&Pesquisar"
    Grid* grid1;           // the cheques found
    QFrame* Frame2;
    Grid* GRID3;       // situation, new observation, present observation
    QLineEdit* Text1;  // days of the purge
    QCheckBox* Check1; // ticking it asks to purge, confirmed by the operator
    QFrame* Frame1;
    Grid* grid_trocar_cheques;
    // "&Gravar", "&Sair", "&Trocar o cheque acima por outro(s)".
    std::array<QPushButton*, 3> Command1{};

    // Deletes the waiting cheques due the days back, when the box is ticked and the operator
    // confirms their count and sum.
    void APAGARCHEQUES();
    void pesquisar();
    void gravar();
    void trocar_cheque();
    void trocar_cheque_e_gravar();
    // "&Gravar": the replacement when a replacement row has a value, else the situation.
    void gravarClicado();

    // The result row selected by its number (the first of a block of whole rows); 0 for none.
    int linhaSelecionada() const;
    // A click on the number of a result row.
    void selecionarLinha(int linha);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The cheque of a result row as the search read it.
    cheques::SituacaoLida lidaNaLinha(int linha) const;
    void criterioDeixado(int coluna);
    void trocaDeixada(int linha, int coluna);
    void copiarParaTroca(int linha, int coluna);
    void gravarConfiguracao();
    // Runs a handler; a failure is shown and the window goes on.
    void protegido(const std::function<void()>& acao);
    void aviso(const QString& texto);
    void erro(const QString& descricao);

    App& app_;
    // The situation cell as the selection of a cheque left it: a cheque whose situation the list
    // lacks keeps it while the operator does not choose another.
    QString situacaoMostrada_;
};

} // namespace kv
