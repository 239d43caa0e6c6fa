#pragma once

#include "invoices/exclusao_nota.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// "Listagem de Notas Fiscais (ENTRADA)": one posted incoming invoice, found by its supplier's
// CNPJ, its number and, when typed, its series; its header, items, observation and the old
// payables that refer to it. It prints the invoice and deletes it with what posting left.
//
// Opened from the stock window's menu, the operator types the keys; opened by another window
// through the viewer protocol (verNota: `modo_abertura` = 1 and the keys in the run state), it
// fills them and searches at once, then leaves the four key fields in order as the queued Tab
// keys did, so that an invoice handed over without a CNPJ is found through the supplier's name.
class LSNFENTR : public QWidget {
    Q_OBJECT
public:
    LSNFENTR(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // Where "&Imprimir" prints: a printer's name or a ".pdf" path; empty: the current printer.
    void setDestinoImpressao(const QString& destino) { destino_impressao_ = destino; }
    // The keys of the invoice on display; nothing before a search found one or after LIMPAR.
    const std::optional<ChaveNotaEntrada>& notaExibida() const { return exibida_; }

    // CNPJ, trade name, number, series, emission day, net value, ICMS, IPI, total.
    std::array<QLineEdit*, 9> Text1{};
    QLabel* Label4;        // the operator who posted it
    QPlainTextEdit* Text3; // the observation
    QLabel* Label2;        // the description of the row the cursor is on
    Grid* grid1;           // the items
    Grid* grid2;           // the open payables or cash-flow entries
    QPushButton* Command2; // "&Imprimir"
    QPushButton* Command3; // "&Excluir esta nota fiscal"
    QPushButton* Command4; // "&Sair"

    // A header field entered and left.
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);
    // The search of the keys in the fields; a found invoice replaces the display.
    void pesquisar();
    void LIMPAR();
    void TRAVAR();
    void LIBERAR();
    // The supplier by the CNPJ field, and by the start of the name field.
    void pesqfor();
    void pesqforNOME();
    void imprimirgrid();
    void Command3_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Activate();
    void CARREGAR(const NotaVista& nota);
    void pintar(QLineEdit* campo, const QColor& cor);
    // Closes the viewer; `estoque`: the stock window is shown in both modes.
    void fechar(bool estoque);
    void erro(const QString& mensagem);

    App& app_;
    ProcessRunner& processos_;
    QString destino_impressao_;
    std::optional<ChaveNotaEntrada> exibida_;
    // A field's leave handling moves the focus itself: those moves are no leaving by the
    // operator.
    bool tratando_ = false;
    bool fechando_ = false;
    bool mostrar_estoque_ = false;
};

} // namespace kv
