#pragma once

#include "finance/plano_contas.h"

#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class Grid;
namespace registros {
struct Resultado;
}

// The chart of accounts ("Plano de contas"): the accounts of the finance database, each bound
// to payables, receivables or both, and their sub-accounts. Double clicking a row edits it;
// deleting deactivates it, and typing an inactive row's description again brings it back.
// "&Sair" closes it back to the finance window.
class Form_plano_Contas : public QWidget {
    Q_OBJECT
public:
    explicit Form_plano_Contas(App& app, QWidget* parent = nullptr);

    // Accounts: 1 DESCRICAO, 2 CODIGO, 3 TIPO.
    Grid* grid_plano = nullptr;
    // Sub-accounts of the current account: 1 DESCRICAO, 2 CODIGO, 3 PLANO_CONTAS.
    Grid* grid_sub = nullptr;
    // (0) account description, (1) sub-account description.
    std::array<QLineEdit*, 2> Text1{};
    // Frame "Vinculado": (0) "Ambos", (1) "A Pàgar", (2) "A Receber", by TIPO.
    std::array<QRadioButton*, 3> Option1{};
    // The account of a sub-account: coded items (listas_financeiro.h) after the prompt.
    QComboBox* Combo1 = nullptr;
    // "&Novo", "&Gravar", "&Excluir", "&Sair", "&Cancelar" (shown in the place of "&Novo").
    std::array<QPushButton*, 5> Command1{};
    // Frame "Sub contas": "&Inserir" (captioned "Gra&var" while editing), "&Excluir".
    std::array<QPushButton*, 2> Command2{};
    QFrame* Frame5 = nullptr; // account banner
    QLabel* Label2 = nullptr;
    QFrame* Frame6 = nullptr; // sub-account banner
    QLabel* Label3 = nullptr;

    void Limpar_campos();
    void Carregar_grid();
    void Carregar_combo();
    void Carregar_grid_sub();
    // Saves the account of Text1(0), or deletes the current one when `excluir`.
    void gravar(bool excluir = false);
    // Saves the sub-account of Text1(1), or deletes the current one when `excluir`.
    void gravar_sub(bool excluir = false);

    // The current code: the account's, or the sub-account's while one is edited.
    qint64 codigoAtual() const { return codigo_; }
    bool editando() const { return conta_editada_ || sub_editada_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void moverPlano(int linha, int anterior);
    void editarPlano(int linha);
    void editarSub(int linha);
    void novo();
    void clicarGravar();
    void excluirPlano();
    void cancelar();
    void clicarInserir();
    void excluirSub();
    // The buttons after a save, a delete or a cancel; a sub-account's leaves "&Gravar" enabled.
    void botoesDeEntrada(bool gravarHabilitado);
    // "Tem certeza que desaja excluir o item ...?" about the row last double-clicked.
    bool confirmarExclusao();
    // "&Gravar" and the other writing buttons, never for a read-only operator.
    void habilitar(QPushButton* botao, bool sim);
    int tipoEscolhido() const;
    // Shows why a save stored nothing (`duplicado`, `vazio`: the messages) and puts the focus
    // in `campo`; false when it stored.
    bool recusado(const registros::Resultado& r, const QString& duplicado, const QString& vazio,
                  QLineEdit* campo);
    void falha(const QString& rotina, const QString& erro);

    App& app_;
    bool carregado_ = false;
    bool pode_alterar_ = false;
    qint64 codigo_ = 0; // the current account
    QString descricao_; // of the row last double clicked, for the delete question
    // The rows being edited, kept apart from the current account so that moving in grid_plano
    // while editing does not change which row is saved.
    // The rows being edited, as they were read.
    std::optional<plano::Conta> conta_editada_;
    std::optional<plano::SubConta> sub_editada_;
};

} // namespace kv
