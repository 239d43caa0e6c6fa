#pragma once

#include "pricing/menor_custo.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class Grid;
class ListaLESSCOST;
class ProcessRunner;

// "Listagem comparativa dos preços de custo": the lowest cost paid in a period against the current
// cost and price, for the groups or products chosen in List1.
class LESSCOST : public QWidget {
    Q_OBJECT
public:
    LESSCOST(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // List1 refilled with "(todos)" and every group ("Por &Grupo") or every product ("Por
    // &Produto"), the first item current and selected.
    void carregarGrupos();
    void carregarProdutos();
    // Leaving TEXT1(i): its text normalised to dd/mm/yyyy, or emptied when it is no date.
    void normalizarData(int i);
    // Text2: the first item that begins with the text becomes the current one.
    void procurar(const QString& texto);
    // "&Listar ".
    void listar();
    // "&Imprimir": titled with the caption and the period.
    void imprimirgrid();
    // "&Sair": unloads the window and the progress window and shows the stock window.
    void sair();

    // The period of TEXT1(0) and TEXT1(1); none while either is no date.
    std::optional<PeriodoCusto> periodo() const;
    // The code an item of List1 stands for; empty for "(todos)" and for groups.
    QString codigoDoItem(int linha) const;

    Grid* grade() const { return grid1; }
    QPushButton* botaoImprimir() const { return Command1[0]; }
    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

    QLabel* Label2[5] = {};
    QLineEdit* TEXT1[2] = {};
    QRadioButton* Option1[2] = {};
    QLineEdit* Text2;
    QListView* List1;
    QPushButton* Command2;
    QLabel* Label5;
    QLabel* Label1;
    Grid* grid1;
    QPushButton* Command1[4] = {};

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualizarListar();
    void primeiroItem();
    std::vector<MenorCusto> lerSelecionados(const PeriodoCusto& periodo);
    void preencher(const std::vector<MenorCusto>& linhas);

    App& app_;
    ProcessRunner& processos_;
    ListaLESSCOST* itens_;
    QString destino_;
};

} // namespace kv
