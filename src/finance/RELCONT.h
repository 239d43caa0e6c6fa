#pragma once

#include "platform/grid.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv {

class App;
class ProcessRunner;
struct FiltroContabil;
struct ResultadoContabil;

// The accountant's report: the open payables and the paid ones of a period by expense account,
// each as a summary and a detail, printed and exported. "&Sair" shows the stock window.
class RELCONT : public QWidget {
    Q_OBJECT
public:
    explicit RELCONT(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> Text1{}; // "Período de:" and "até"
    QListWidget* List1;                // the expense accounts
    // "&Todas" (0), "Nen&huma" (1).
    std::array<QPushButton*, 2> Command2{};
    // "Data e conta" (0), "Conta e data" (1).
    std::array<QRadioButton*, 2> Option1{};
    // "Pesq&uisar" (0), "Imprimir" (2), "&Imprimir abaixo" (3), "&Sair" (4).
    std::array<QPushButton*, 5> Command1{};
    // Paid tab: "Pesquisar" (0), "<<p/Excel" (1), "Imp&rimir" (2), "Im&primir abaixo" (3),
    // "abaixo p/Excel" (4); payables tab: "<<p/Excel" (5), "abaixo p/Excel" (6).
    std::array<QPushButton*, 7> Command3{};
    QTabWidget* SSTab1;
    Grid* GRID1; // payables summary
    Grid* grid2; // payables detail
    Grid* grid3; // paid summary
    Grid* GRID4; // paid detail

    // "Pesq&uisar" of the payables tab.
    void pesquisarPagar();
    // "Pesquisar" of the paid tab.
    void pesquisarPagas();
    // A click on a summary grid: the detail grid's first row of the same date and account.
    void resumoClicado(const Grid& resumo, Grid& detalhe);
    // The payables tab's printout of its upper (1) or lower (2) grid.
    void imprimirgrid(int grade);
    // The paid tab's printout of its upper (1) or lower (2) grid.
    void imprimirgridpagas(int grade);
    // The four exports: GRID1, grid2, grid3, GRID4.
    void p_excellg1();
    void p_excellg2();
    void p_excellg3();
    void p_excellg4();
    void sair();

    // Where the grid printouts go: a printer's name or a ".pdf" path; empty for the current
    // printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The checks both searches make, then the search itself into the tab's two grids.
    void pesquisar(Grid& resumo, Grid& detalhe,
                   const std::function<ResultadoContabil(const FiltroContabil&)>& busca,
                   std::vector<QStringList> (*linhasResumo)(const ResultadoContabil&),
                   std::vector<QStringList> (*linhasDetalhe)(const ResultadoContabil&),
                   int valoresResumo, int valoresDetalhe);
    void preencher(Grid& grade, const std::vector<QStringList>& linhas, int colunaValores);
    void exportar(const QString& membro, const QString& prefixo, const Grid& grade);
    void protegido(const std::function<void()>& acao);
    QString loja() const;

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    // The code of each item of List1, as the item gives it back.
    QStringList codigos_;
};

} // namespace kv
