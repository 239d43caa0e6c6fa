#pragma once

#include "platform/retorno_janela.h"

#include <QScopedValueRollback>
#include <QString>
#include <QWidget>

namespace kv {

class App;
class DbError;
class ProcessRunner;

// What the two best-price windows share: their messages, the return to the window from another
// window of the program, which runs Form_Activate as the showing does, and "&Sair".
class JanelaMelhoresPrecos : public QWidget {
    Q_OBJECT
public:
    // The showing of the window and every return to it.
    virtual void Form_Activate() = 0;
    // "&Sair": unloads the window and shows the stock window.
    void sair();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    JanelaMelhoresPrecos(App& app, ProcessRunner& processos, const QString& nome, QWidget* parent);

    // A warning titled "Pellaro Sistemas".
    void aviso(const QString& texto);
    // "Ocorreu o erro: " and the engine's text.
    void erro(const DbError& e);
    // Held while one of the window's own boxes or printouts is open: its closing is no return
    // to the window.
    [[nodiscard]] QScopedValueRollback<int> emDialogo() { return retorno_->emDialogo(); }

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    App& app_;
    ProcessRunner& processos_;
    QString destino_;

private:
    QString nome_;
    RetornoJanela* retorno_;
};

} // namespace kv
