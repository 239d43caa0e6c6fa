#pragma once

#include "finance/despesas.h"
#include "platform/grid.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// The expense accounts the payables are booked to: lists them, adds and changes one through the
// entry grid, deletes the ticked one and prints the list. "&Sair" closes it back to the stock
// window.
class contasapg : public QWidget {
    Q_OBJECT
public:
    explicit contasapg(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // GRID1's columns; GRID2 has the first six.
    enum Coluna { kId = 1, kCodigo, kDescricao, kVariavelOuFixa, kDia, kValor, kEsta };

    Grid* GRID1; // the accounts; "Esta" ticks the one to change or delete
    Grid* GRID2; // the entry row; an ID of 0 or blank makes a new account
    // "&Gravar" (0), "&Excluir" (1), "&Alterar" (2), "&Imprimir" (3), "&Sair" (4).
    std::array<QPushButton*, 5> Command1{};

    // Lists every account by code and empties the entry row.
    void LISTAR();
    // Stores the entry row and lists again.
    void gravar();
    // The uppermost ticked account into the entry row.
    void alterar();
    // Deletes the uppermost ticked account once the operator confirms.
    void excluir();
    // The list on paper: the grid printout, or the matrix printout when item 51 is "S".
    void imprimir();
    void MATRICIAL();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // The uppermost row whose "Esta" is ticked; 0 when none is.
    int primeiraMarcada() const;
    // Says why a save or a deletion did not happen; true when it did.
    bool concluido(const ResultadoDespesa& r);
    // Runs a handler; a failure is shown and the window goes on.
    void protegido(const std::function<void()>& acao);

    App& app_;
    ProcessRunner& processos_;
    // The accounts as listed, and the one "&Alterar" brought to the entry row as it was read:
    // its save is refused when another machine changed it since.
    std::vector<Despesa> lista_;
    std::optional<Despesa> lida_;
    QString valorTrazido_; // the value cell as "&Alterar" brought the account in
    QString destino_;
};

} // namespace kv
