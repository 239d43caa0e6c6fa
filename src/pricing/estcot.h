#pragma once

#include "platform/grid.h"
#include "pricing/montagem_cotacao.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QStringListModel;

namespace kv {

class App;
class ProcessRunner;

// "Montagem da cotação": builds the product list of the model in use from the product register
// (upper list) and free descriptions, into the lower grid that is saved as the model's lines
// and printed for the suppliers with an empty offer column.
class estcot : public QWidget {
    Q_OBJECT
public:
    estcot(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The model the window works on, as it read it when it loaded.
    const QString& modelo() const { return modelo_; }

    // The showing and every return to the window: the saved list of the model reloaded into the
    // grid; unsaved rows are dropped.
    void ativar();
    void lercotacao();
    // "&Listar do cadastro" and "Listar produtos em &falta".
    void lerprodutos();
    void listarFalta();
    // "Todos" and "Nenhum" of the upper list.
    void selecionarTodos(bool todos);
    // "&Adicionar à lista abaixo".
    void relacionar();
    // "R&emover da lista abaixo".
    void remover_abaixo();
    // A free description typed into Text1, when the box is left holding text.
    void descricaoLivre();
    // "&Gravar a listagem de produtos": true when the list was stored.
    bool gravarlistagem();
    // "&Remover todos os produtos listados".
    void removerTodos();
    // "&Imprimir".
    void imprimirgrid();
    // "&Sair".
    void sair();
    // A double click on a row takes it off the grid.
    void excluirLinha(int linha);

    // The product code of each line of the upper list, in the list's order.
    const QList<ItemMontagem>& itensLista() const { return itens_; }

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label3;
    QListView* List1;
    QLabel* Label5;
    QComboBox* Combo1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2[3] = {};
    QRadioButton* Option1[2] = {};
    Grid* grid1;
    QLabel* Label4;
    QPushButton* Command6[4] = {};

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void listar(bool falta);
    void mostrarContagem();
    QList<int> linhasSelecionadas() const;
    void tornarAtual(int linha);
    void erro(const QString& descricao);

    App& app_;
    ProcessRunner& processos_;
    QString modelo_;
    QString destino_;
    QStringListModel* modeloList1_;
    QList<ItemMontagem> itens_;
    // The model's lines as last read or stored, which the save expects to find stored.
    QList<QStringList> lidas_;
    DestaqueLinha destaque_;
};

} // namespace kv
