#pragma once

#include "platform/dialogs.h"
#include "platform/process.h"

#include <QWidget>
#include <array>
#include <optional>

class QPushButton;

namespace kv {

class App;
class Grid;
struct TotalMaquina;

// "Relatório rápido": the day's sales of the marked checkouts, read one checkout after another
// through the communication program VBDCOM3, with a line per sale and the totals per checkout.
// No menu opens it.
class FASTREL : public QWidget {
    Q_OBJECT
public:
    FASTREL(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    Grid* grid_maquinas; // mark, checkout
    Grid* grid_vendas;   // checkout, coupon, hour, items, total
    Grid* grid_totais;   // checkout, customers, items, total; the last row "TT:"
    // "&Todas", "&Nenhuma", "&Ler o movimento agora", "&Imprimir", "&Sair".
    std::array<QPushButton*, 5> Command1{};

    void marcarTodas(bool marcada);
    void lerMovimento();
    void imprimirgrid();

    // How long a checkout's answer is awaited.
    void setLimiteEspera(int milissegundos) { limiteEspera_ = milissegundos; }
    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Activate();
    void gravarMarca(int linha, bool marcada);
    // Reads one checkout's day into the grids and adds it to `geral`; the message that stops
    // the reading, if any.
    std::optional<Dialogs::Message> lerMaquina(int maquina, TotalMaquina& geral);

    App& app_;
    ProcessRunner& processos_;
    int limiteEspera_ = 60000;
    QString destino_;
};

} // namespace kv
