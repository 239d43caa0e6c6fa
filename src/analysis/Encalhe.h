#pragma once

#include "common/handover.h"
#include "platform/numero_digitado.h"
#include "platform/process.h"

#include <QDate>
#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;

// "Produtos SEM movimentação no período": the products whose last sale (outgoing note or
// checkout) lies before a day, to print, deactivate or delete the marked ones in one go. A
// double click on a row opens the product record, whose save lists again. Closing it shows the
// stock window again.
class Encalhe : public QWidget, public RetornoListagem {
    Q_OBJECT
public:
    Encalhe(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QLineEdit* Text4; // "A partir de "
    QLineEdit* Text2; // "Quantos dias para trás:"
    QLineEdit* Text1; // "Até:", computed
    Grid* grid5;
    Grid* grid_impressao;
    // "&Listar", "&Marcar todos", "Desmarcar &todos", "&Desativar marcados", "&Sair",
    // "&Excluir marcados".
    std::array<QPushButton*, 6> Command5{};
    QPushButton* Command6; // "&Imprimir seleção"

    void ListarEncalhados();
    void marcarTodos(bool marcar);
    void desativarMarcados();
    void excluirMarcados();
    void imprimirgrid05();
    void alterar(int linha);

    void reconstruirListagem() override { ListarEncalhados(); }

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QStringList marcados() const;
    // "Quantos dias para trás:" as typed.
    NumeroDigitado diasEncalhe() const;
    void esvaziar();
    // After a removal: the products left out, named, and the list read again.
    void avisarAlterados(const QString& mensagem);

    App& app_;
    // The limit of the list shown: a removal takes only products still without movement then.
    QDate limiteListado_;
    ProcessRunner& processos_;
    QString destino_;
};

} // namespace kv
