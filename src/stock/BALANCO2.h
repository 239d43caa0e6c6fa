#pragma once

#include "platform/grid.h"
#include "platform/process.h"
#include "stock/contagem_balcao.h"

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {

class App;

// "Balanço (SALÃO E DEPÓSITO)": counters type their counts of the sales floor and the
// store-room product by product, looked up in the snapshot written when the window opens; the
// counts are listed per group, cleared, and added to the stock by the conciliation, which closes
// the window. Closing shows the stock window again.
class BALANCO2 : public QWidget {
    Q_OBJECT
public:
    BALANCO2(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QLineEdit* Text1;    // "Data da coleta dos dados:"
    QLineEdit* Text12;   // "Nome do digitador:"
    QLineEdit* Text2;    // code
    QLineEdit* Text3;    // description
    QLineEdit* Text4;    // floor quantity
    QLineEdit* Text5;    // store-room quantity
    QLabel* Label_salao; // the floor quantity's heading
    QCheckBox* Check1;   // "Lista&r sempre"
    // Option3[0] "&Depósito", Option3[1] "Salã&o": the place the counter's list shows.
    std::array<QRadioButton*, 2> Option3{};
    QPushButton* Command9; // "&Últimos Lançamentos"
    QListWidget* List1;
    QComboBox* Combo1;                      // "Grupos/Setores"
    QRadioButton* Option1;                  // "Códi&go"
    QRadioButton* Option2;                  // "D&escrição"
    std::array<QPushButton*, 2> Command2{}; // "Lis&tar Salão", "&Listar Depósito"
    QPushButton* Command3;                  // "&Imprimir"
    QPushButton* Command8;                  // "Imprimir só res&umo"
    QPushButton* Command4;                  // "Zer&ar contagem atual Salão"
    QPushButton* Command5;                  // "&Zerar contagem atual Depósito"
    QPushButton* Command1;                  // "Zerar quantidades atuais do estoque &PRINCIPAL."
    QPushButton* Command7; // "&Conciliar a contagem atual no estoque PRINCIPAL e sair"
    QPushButton* Command6; // "&Sair"
    Grid* GRID1;
    Grid* GRID2;             // the summary, printed only
    QLabel* Label_descricao; // the description of GRID1's current row

    const RetratoLocal& retrato() const { return retrato_; }
    // Where the printouts of GRID1 and GRID2 go (printer names or ".pdf" paths); empty: the
    // current printer.
    void setDestinoImpressao(const QString& grade1, const QString& grade2) {
        destino_ = {grade1, grade2};
    }

    void SAITEXT2();
    // Each false when the quantity typed was refused: the operator was told why and the cursor
    // is back in the field.
    bool saitext4();
    bool SAITEXT5();
    void ultimosLancamentos();
    void listar(LocalContagem local);
    void imprimir(bool soResumo);
    void zerarContagemSalao();
    void zerarContagemDeposito();
    void zerarEstoquePrincipal();
    void CONCILIAR_ESTOQUE();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    // The showing and every return to the window: every group, the floor's controls by the
    // setting.
    void ativar();
    void mostrarControlesSalao();
    void sairDoCampo(QLineEdit* campo, bool teclado);
    void enter(QLineEdit* campo);
    // A recorded count's field: read, shown as its product, stored; false when refused.
    bool gravarQuantidade(QLineEdit* campo, LocalContagem local);
    bool perguntar(const QString& texto);
    void destacar(int linha);

    App& app_;
    // Never used to run a program: these printouts have no matrix-printer road.
    ProcessRunner& processos_;
    RetratoLocal retrato_;
    // The product the code field found, until it gets the focus again.
    std::optional<BuscaBalcao> encontrado_;
    // The fields whose action is still due on this visit.
    QList<QLineEdit*> pendentes_;
    // The field that had the focus when a message box or another window took it.
    QLineEdit* saiuDaJanela_ = nullptr;
    QString palavraTitulo_; // "SALÃO" or "DEPÓSITO" after a listing
    std::array<QString, 2> destino_;
    DestaqueLinha destaque_;
};

} // namespace kv
