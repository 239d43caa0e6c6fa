#pragma once

#include "finance/contas.h"
#include "platform/grid.h"

#include <QHash>
#include <QWidget>
#include <array>

class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// Lists the money accounts, prints them, deletes one, links each to an expense account, and serves
// as the account picker of the direct movements. Closing it shows the stock window.
class lcontas : public QWidget {
    Q_OBJECT
public:
    explicit lcontas(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // "Nº", "Descrição das Contas", "Nº Contábil" and, hidden, the account's key.
    Grid* grid1 = nullptr;
    Grid* grid_contabil = nullptr; // "Código", "Descrição" of the expense accounts
    // 0 "&Imprimir", 1 "&Excluir", 2 "&Sair".
    std::array<QPushButton*, 3> Command1{};

    // Fills both grids.
    void ler();
    // "&Imprimir": every row, titled with the caption.
    void imprimirgrid();
    // "&Excluir": the account of the active row, after the question.
    void excluir();
    // "&Sair": stores the links (not while picking), unloads, shows the stock window.
    void sair();
    // Picking (primeiro_foco 1 when the window loaded or was shown): hands the row's "Nº" over
    // in codigo_conta_escolhida, unloads and shows the stock window. Otherwise nothing.
    void escolher(int linha);
    bool modoEscolha() const { return escolha_; }

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void modo();
    void fechar();
    void erro(const QString& descricao);

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    bool escolha_ = false;
    QHash<qint64, Conta> lidas_; // each listed account as it was read, by key
};

} // namespace kv
