#pragma once

#include "finance/pagamento_cpagar.h"
#include "platform/grid.h"

#include <QHash>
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

// Lists the payables of a due-date period with their totals and the forecast of the coming days;
// corrects, deletes and pays them in the grid, prints them and sends them to a workbook. Closing
// it shows the stock window.
class lstcpag : public QWidget {
    Q_OBJECT
public:
    explicit lstcpag(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The period (0, 1), the account filter (2) and some words of the description (3).
    std::array<QLineEdit*, 4> Text1{};
    QComboBox* Combo2;     // "(Todos)" and the expense accounts
    QComboBox* Combo1;     // "Contas de saída"
    QPushButton* Command2; // "&Listar agora"
    QPushButton* Command3; // "&Recalcular"
    QPushButton* Command4; // "Lançar &contas a pagar"
    // "&Imprimir" (0), "&Excluir" (2), "&Gravar Alterações" (3), "&Sair" (5), "Enviar para
    // e&xcel" (6).
    std::array<QPushButton*, 7> Command1{};
    QLabel* Label4;
    std::array<QLabel*, 3> Label1{};
    Grid* grid1;
    Grid* grid2;

    void LIMPAR();
    // "&Listar agora": clears and searches.
    void relendo();
    // "&Recalcular".
    void CALCULAR();
    // "&Gravar Alterações".
    void gravaralteracoes();
    // "&Excluir": the payable of the active row.
    void excluir();
    // "&Imprimir".
    void imprimir();
    // "Enviar para e&xcel".
    void pexcel();
    // "&Sair".
    void sair();
    // A double click on a cell: the payment aids in columns 5 to 7, else the invoice.
    void duploClique(int linha, int coluna);
    // The invoice behind the row's description, in the viewer.
    void remontar(int linha);
    // A click on an item of Combo1.
    void combo1Click();
    // The cursor left cell (linhaAntiga, colunaAntiga) for a cell of row linhaNova.
    void sairCelula(int linhaAntiga, int colunaAntiga, int linhaNova);
    // Leaving a period box: the date normalised, the earliest or latest due date when empty.
    void normalizarPeriodo(int indice);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void protegido(const std::function<void()>& acao, const QString& prefixo = {});
    void novapesquisa();
    // Stores the row: its payment when marked, else its edits.
    void gravar(int linha);
    void mostrarErro(const QString& prefixo, const QString& erro);
    // After a save: the rows it stored are what is read now; a row another machine changed or
    // deleted is read again (or leaves the grid), with the message.
    void depoisDeGravar(const ResultadoCpagar& r);
    // Grid row `linha` with the payable as it is stored now; gone, the row leaves the grid.
    void relerLinha(int linha, qint64 chave);
    int linhaDaChave(qint64 chave) const;
    void formatarValor(int linha, int coluna, const QString& campo);

    App& app_;
    ProcessRunner& processos_;
    bool semContas_ = false;
    bool emRegra_ = false;
    // The listed payables as they were read, by key: a save writes only over these.
    QHash<qint64, CpagarLido> lidas_;
    // The first key typed into Text1(0), (1), (2) after LIMPAR replaces the text.
    std::array<bool, 3> preenchida_{};
};

} // namespace kv
