#pragma once

#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "stock/notas_saida_dados.h"

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class ProcessRunner;

// "Cadastro de Notas (SAÍDA)": the client's data and the items of an outgoing note, counted in
// packages of a number of units and priced at cost or sale price; "&Gravar e Imprimir" issues
// the note, prints it (once or twice) and clears the window for the next one. The grid always
// keeps one empty row under the last filled one.
class NFSAIDA : public QWidget {
    Q_OBJECT
public:
    NFSAIDA(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // 0 client, 1 address, 2 telephone, 3 who asked, 4 issue date, 5 due date, 9 total; the
    // other indexes are not used.
    std::array<QLineEdit*, 10> Text1{};
    QLabel* Label2 = nullptr;
    Grid* grid1 = nullptr;
    QListWidget* List1 = nullptr;
    QRadioButton* Option1 = nullptr; // "Preço Custo"
    QRadioButton* Option2 = nullptr; // "Preço Venda"
    QCheckBox* Check3 = nullptr;     // "C/Preço de venda"
    // 0 "&Gravar e Imprimir", 4 "&Calculadora", 5 "&Procurar produtos", 6 "&Depósito para o
    // Salão"; the other indexes are not used.
    std::array<QPushButton*, 7> Command1{};

    // The cursor left cell (linha, coluna) for (nova_linha, nova_coluna); false when a number
    // there does not read.
    bool grid1_LeaveCell(int linha, int coluna, int nova_linha, int nova_coluna);
    void EXCLUIRITEM();
    void gravar();
    void LIMPAR();
    // The pick list's selected line taken into the active row.
    void achou();
    // The note number of the last issue.
    int numeroNota() const { return numero_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The note as the window holds it; none when a typed number was refused (the operator was
    // told why and the cursor put on that cell).
    std::optional<NotaSaida> ler();
    // A number typed in a row's cell, named by the column's caption.
    NumeroDigitado lerCelula(int linha, int coluna) const;
    // The row's packages, units and price into `item`; false, once the operator was told why
    // and the cursor put on the cell, when one is refused or the line would pass the limits.
    bool lerItem(int linha, ItemNota& item);
    bool imprimir(bool comVenda);
    void PESQPRO(int linha);
    void listagemprod(int linha, const QString& texto);
    // false when lerItem refused the row.
    bool calcularLinha(int linha);
    void precoDaOpcao(int linha, const ProdutoNota& produto);
    void somarTotal();
    // Enter in the item grid, on the cell or in its editor.
    void enterNaGrade(int linha, int coluna);
    void sairDaData(int i);
    void cabecalhoPreco();
    void abrirCalculadora();
    // One empty row under the last row with anything in it.
    void ajustarLinhas();
    bool linhaVazia(int linha) const;
    void irPara(int linha, int coluna);

    App& app_;
    ProcessRunner& processos_;
    int numero_ = 0;
    bool movendo_ = false;
    DestaqueLinha destaque_;
    int linhaLista_ = 0;
};

} // namespace kv
