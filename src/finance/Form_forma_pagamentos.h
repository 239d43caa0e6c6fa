#pragma once

#include "registers/grupos.h"

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;

// One window, two registers, by `modo_grupos` when it loads: the payment methods of the finance
// database ("Cadastro de forma de pagamentos"), or, with modo_grupos -1, the product groups of
// the main database ("Cadastro de Grupos"), where typing searches. Unloading it sets
// modo_grupos back to 0; "&Sair" closes it back to the stock window in both modes.
class Form_forma_pagamentos : public QWidget {
    Q_OBJECT
public:
    explicit Form_forma_pagamentos(App& app, QWidget* parent = nullptr);
    ~Form_forma_pagamentos() override;

    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr; // "Descrição", "Descrição/Pesquisar" for groups
    // 1 description, 2 code (INDICE or CODIGO).
    Grid* grid_pagamento = nullptr;
    QLabel* Label2 = nullptr;
    // "&Novo", "&Gravar", "&Excluir", "&Sair".
    std::array<QPushButton*, 4> Command1{};

    // Payment methods.
    void Carregar_grid();
    void gravar();
    void Excluir_tipo_pagamento();
    // Groups.
    void CarregarGrupos();
    void PesquisarGrupos();
    void GravarGrupos();
    void ExcluirGrupos();

    bool modoGrupos() const { return grupos_; }
    bool editando() const { return editando_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void novo();
    void clicarGravar();
    void excluir();
    void sair();
    void lembrar(int linha);
    void editar(int linha);
    // Fills the grid with the groups.
    void preencher(const std::vector<grupos::Grupo>& linhas);
    void habilitar(QPushButton* botao, bool sim);
    void falha(const QString& rotina, const QString& erro);

    App& app_;
    bool carregado_ = false;
    bool grupos_ = false;
    bool pode_alterar_ = false;
    // The row last clicked.
    qint64 codigo_ = 0;
    QString descricao_;
    // The payment method being edited after a double click.
    bool editando_ = false;
    qint64 indice_ = 0;
    QString lida_; // its description as double clicked
};

} // namespace kv
