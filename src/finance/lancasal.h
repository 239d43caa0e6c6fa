#pragma once

#include "finance/quinzena.h"
#include "finance/recibo_salario.h"
#include "platform/numero_digitado.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// One employee's fortnight: half the salary, other credits and debits, the net rounded up to whole
// reais with the rounding carried to the next fortnight, and the salary receipt. "&Sair" closes it
// back to the stock window.
class lancasal : public QWidget {
    Q_OBJECT
public:
    explicit lancasal(App& app, ProcessRunner& processos, QWidget* parent = nullptr);
    ~lancasal() override;

    // "(escolha um funcionário)", then the active employees' entries sorted by their text.
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr; // salary
    QLabel* Label3 = nullptr; // half salary
    // 1 "Descrição", 2 "Data ", 3 "Créditos", 4 "Débitos", 5 (hidden) "1" when printed.
    Grid* grid1 = nullptr;
    QCalendarWidget* Calendar1 = nullptr;
    QLabel* Label5 = nullptr; // the fortnight's caption
    // 1 the label, 2 "Entradas", 3 "Saídas": line 1 the sums, line 2 "Ajuste", line 3 "TOTAL:".
    Grid* grid2 = nullptr;
    QLineEdit* Text1 = nullptr;  // emission date
    QCheckBox* Check1 = nullptr; // "Imprimir novamente"
    // (0) "&Sair", (1) "&Calculadora", (2) the receipt, (3) save without receipt, (4) all.
    std::array<QPushButton*, 5> Command2{};

    void Form_Activate();
    // Combo1 click: the chosen employee's fortnight of the chosen date.
    void listar();
    void Calendar1_Click(const QDate& dia);
    // The totals of grid1's lines, rounded.
    void arredondamento();
    // Command2(2): the receipt of the chosen employee, saved with it unless already printed.
    void emitirRecibo();
    // Command2(3).
    void gravarSemRecibo();
    // Command2(4): every employee's receipt.
    void recibosDeTodos();
    void calculadora();
    // Command2(0).
    void sair();

    // The chosen employee's number (empty for the prompt).
    const QString& numero_funcionario() const { return numero_funcionario_; }
    const QDate& dataEscolhida() const { return dataEscolhida_; }
    // grid2's tag: "1" when every listed line is printed.
    const QString& tagTotais() const { return tag_; }
    int contador_recibos() const { return contador_.contador_recibos(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarTela();
    void legendaQuinzena();
    void limparTotais(const QColor& cor);
    std::vector<LinhaQuinzena> linhasDaGrade() const;
    NumeroDigitado valorSalario(int linha, int coluna) const;
    bool temDataEmissao();
    // The chosen employee's receipt and, for an open fortnight, its save; false on failure.
    bool reciboDoEscolhido(bool auditarSegundaVia);
    // A second copy of a printed fortnight's receipt.
    bool segundaVia(bool auditar);
    // The lines to save, their missing dates filled in; none (after a message) on a bad date.
    std::optional<GravacaoQuinzena> gravacao(bool comRecibo);
    ReciboSalario recibo(bool segundaVia) const;
    void imprimir(const ReciboSalario& r);
    void encerrarImpressao();
    void falha(const QString& erro);
    // A save that found the fortnight changed by another machine: told, and listed again.
    void alteradaPorOutra();
    void habilitar(QPushButton* botao, bool sim);

    App& app_;
    ProcessRunner& processos_;
    bool podeGravar_ = false;
    QString numero_funcionario_;
    QDate dataEscolhida_;
    // The fortnight on the grid and the date its new lines take.
    Quinzena quinzenaListada_;
    QDate dataListagem_;
    bool listada_ = false;        // an employee's fortnight was read and is on the grid
    int linhaAjuste_ = 0;         // grid line of the carried adjustment, 0 for none
    int linhaAjusteGuardada_ = 0; // grid line of the adjustment stored before, 0 for none
    // The stored rows and the carry the listing read, which a save finds unchanged.
    QStringList guardadas_;
    Money ajusteLido_;
    QString tag_;
    TotaisQuinzena totais_;
    ContadorRecibos contador_;
};

} // namespace kv
