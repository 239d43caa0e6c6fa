#pragma once

#include "common/handover.h"
#include "registers/fornecedores.h"

#include <QWidget>
#include <array>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// The supplier record window "Pesquisa de Fornecedores": finds a supplier by razão social or
// trade name (contained) or CNPJ (exact), steps through what it found, saves the columns 1 to 14
// and deletes the supplier with its product links. A listing opens it on the supplier of a row
// by code (`abrir_ficha_fornecedor`) and, with `retorno_cadastro` = 1, is rebuilt once after a
// save or a deletion. The result it steps through is its own, the whole table in razão order
// until a search.
class PFORNEC : public QWidget, public FichaFornecedor {
    Q_OBJECT
public:
    explicit PFORNEC(App& app, QWidget* parent = nullptr);

    // Column n of FORNECEDORES, as in the quick register; 0 the hidden code.
    std::array<QLineEdit*, 15> Text1{};
    std::array<QPushButton*, 3> Command1{}; // 0 "&Gravar", 1 "&Sair", 2 "&Excluir"
    QPushButton* novapesquisa = nullptr;    // "&Nova Pesquisa"
    std::array<QPushButton*, 2> OUTRO{};    // 0 "<< &Anterior", 1 "&Próximo >>"

    void abrirFornecedor(qint64 codigo) override;

    // What the focus does as it enters and leaves box n.
    void entrarCaixa(int n);
    void sairCaixa(int n);
    void Command1_Click(int indice);
    void OUTRO_Click(int indice);
    void novapesquisa_Click();
    void LIMPAR();

    // The search kinds whose result the step buttons walk.
    enum class Pesquisa { Razao, Fantasia, Cnpj };
    const std::vector<Fornecedor>& resultado() const { return resultado_; }
    // The row on screen in the result; -1 before its first row.
    int posicao() const { return posicao_; }
    // The text searched, "(TODOS)" when browsing every supplier.
    const QString& chave() const { return chave_; }
    bool carregado() const { return carregado_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Activate();
    void pesquisar(int caixa);
    void carregar(int indice);
    void gravar();
    void excluir();
    // The end of a listing's hand-over: the flag reset, back to the listing.
    void voltarAoChamador();
    // Whether a supplier is on screen for an operator who may change the register; one who may
    // not is told so and the buttons go grey.
    bool podeEscrever();
    // A save or deletion another machine got ahead of: outraMaquinaAlterou for a changed
    // supplier, the not-registered message and a clear window for a removed one. False when it
    // went through.
    bool recusado(GravacaoFornecedor desfecho);
    // A save or deletion refused because another machine changed the supplier: the shared
    // message and the supplier on screen read again.
    void outraMaquinaAlterou();
    // The whole table in razão order; false, having reported it, when it could not be read.
    bool lerTodos();
    void habilitarEscrita(bool carregado);
    void focar(int n);
    void erro(const QString& mensagem);

    App& app_;
    std::vector<Fornecedor> resultado_;
    int posicao_ = -1;
    QString chave_;
    Pesquisa pesquisa_ = Pesquisa::Razao;
    bool carregado_ = false; // a supplier on screen: leaving boxes no longer searches
    bool tratando_ = false;
};

} // namespace kv
