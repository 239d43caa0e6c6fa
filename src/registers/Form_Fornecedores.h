#pragma once

#include "platform/grid.h"
#include "registers/fornecedores.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;

// The supplier register "Fornecedores": find a supplier by razão social, trade name or CNPJ/CPF,
// open, edit or delete it, or type a new one; the supplier on screen lists its last incoming
// invoices, which open in the invoice viewer.
class Form_Fornecedores : public QWidget {
    Q_OBJECT
public:
    explicit Form_Fornecedores(App& app, QWidget* parent = nullptr);
    ~Form_Fornecedores() override;

    // The record boxes by their numbers; Text1(14), the remarks, takes several lines and is a
    // QPlainTextEdit, the others QLineEdits. Text1(13) is hidden and holds nothing.
    std::array<QWidget*, 17> Text1{};
    QString texto(int caixa) const;
    void definirTexto(int caixa, const QString& valor);
    QCheckBox* Check4; // "Inativo", hidden: shows STATUS, never written

    // 0 "&Novo", 1 "&Gravar", 2 "&Listar", 3 "&Sair", 4 "E&xcluir", 5 "&Imprimir" and
    // 6 "&Excel" (both hidden).
    std::array<QPushButton*, 7> Command1{};

    // The search panel, laid over the record.
    QFrame* Frame5;
    std::array<QRadioButton*, 3> Option1{}; // razão, fantasia, CNPJ/CPF
    QLineEdit* Text2;
    Grid* grid_pesquisa; // the eighth column, hidden, holds CODIGO

    Grid* grid1; // "Ultimas compras"

    // -1 while an existing supplier is open, 0 for a new one.
    int modoEdicao() const { return modo_edicao; }
    // The CODIGO of the supplier on screen; 0 when none is open.
    qint64 codigoAtual() const { return codigo_; }

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Form_Fornecedores.cpp: the controls, the buttons, the save and the deletion.
    void construirTela();
    QWidget* construirFicha();
    void construirFrame5();
    void ligarEventos();
    void Form_Load();
    void Form_Activate();
    void Command1_Click(int indice);
    void novo();
    void listar();
    void gravar();
    void Gravar_fornecedor();
    void excluir();
    bool recusarSemPermissao();
    void habilitarCaixas(bool habilitar);
    void limparCaixas();
    Fornecedor lerCaixas() const;
    // Appends the failure to "Log_fornecedor.txt" and shows it.
    void registrarErro(const QString& mensagem, const QString& rotina);

    // Form_Fornecedores_pesquisa.cpp: the search, opening a supplier and its last purchases.
    void ligarEventosPesquisa();
    void carregafornecedores();
    void limparPesquisa();
    void abrirDaPesquisa(int linha);
    // Shows the supplier as stored and keeps it as read; false, having said so, when it cannot.
    bool carregarFornecedor(qint64 codigo);
    // A save or deletion refused because another machine changed the supplier: the shared
    // message and the supplier read again.
    void outraMaquinaAlterou();
    void ComprasFornecedor();
    void grid1_DblClick(int linha);
    bool teclaPesquisa(QObject* objeto, QEvent* evento);
    void realcarAposOrdenar();

    App& app_;
    qint64 codigo_ = 0;
    Fornecedor lido_; // the supplier on screen as it was read, for the save to compare
    int modo_edicao = 0;
    DestaqueLinha destaque_;
    QWidget* ficha_ = nullptr;
    QColor corJanela_;
};

} // namespace kv
