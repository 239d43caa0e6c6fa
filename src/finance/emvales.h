#pragma once

#include "finance/receitas_despesas.h"
#include "platform/numero_digitado.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;

// One employee's account for one reference month: the salary, the vouchers and other entries with
// a running balance; saves the month and prints the voucher. "&Sair" closes it back to the finance
// window.
class emvales : public QWidget {
    Q_OBJECT
public:
    explicit emvales(App& app, QWidget* parent = nullptr);

    QLineEdit* Text5 = nullptr; // reference month "MM/YYYY"
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr; // the chosen employee's number
    QLabel* Label3 = nullptr; // his salary
    QPushButton* Command2 = nullptr;
    Grid* grid1 = nullptr;
    Grid* grid2 = nullptr;
    QLineEdit* Text2 = nullptr; // payment date
    // "&Gravar", "&Sair", "Gravar e &Imprimir".
    std::array<QPushButton*, 3> Command1{};

    // The chosen employee's number; empty while the prompt is chosen.
    QString numero_funcionario;
    // 1: choosing an employee lists his month; a voucher sets it to 0 until "Listar" is used.
    int resposta_sim_nao = 0;

    void Listar();
    // The running balances and the totals over the lines.
    void recalcular();
    void gravar();
    void gravarEImprimir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montar();
    void carregar();
    void limparVista();
    void escolherFuncionario();
    void sairReferencia();
    // The line where the described lines end: the first without a description.
    int fimDasLinhas() const;
    std::vector<LancamentoMes> linhasDaVista() const;
    // The view's lines as a save writes them.
    std::vector<LancamentoMes> linhasAGravar() const;
    NumeroDigitado valorVale(int linha, int coluna) const;
    // The checks both saves share; the month when they pass.
    std::optional<QDate> conferir(QString* pagamento);
    bool regravar(std::vector<LancamentoMes>& linhas, const QDate& mes, const QString& pagamento,
                  const std::function<void()>& antesDeConfirmar);
    void aviso(const QString& texto);
    void falha(const QString& erro);
    bool podeGravar() const;

    App& app_;
    // The month's rows as the listing read them, which a save finds unchanged.
    std::vector<LancamentoMes> lidas_;
    // Those rows as the view showed them after the listing.
    std::vector<LancamentoMes> mostradas_;
};

} // namespace kv
