#pragma once

#include "pricing/cotacao.h"

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// "Lançamento de Cotação": one supplier's answers to the model in use, typed or exchanged as a
// workbook.
class estcot2 : public QWidget {
    Q_OBJECT
public:
    estcot2(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The chosen supplier: the list's text, trimmed.
    QString fornecedor() const;
    // The suppliers' list, the first one chosen, with an empty grid.
    void lerfornecedores();
    // The model's lines, not answered yet.
    void lercotacao();
    // The chosen supplier's stored answers, or the model's lines when it has none.
    void VAI();
    // "&Gravar": every line stored for the chosen supplier in one go, then the grid emptied.
    void gravar();
    // "Apagar &ESTA cotação": every answer of the current model, after the question.
    void apagar();
    // "&Imprimir a listagem de produtos": the selected rows, or all of them.
    void imprimirgrid();
    // "Enviar p/ E&xcel".
    void p_excell();
    // "&Importar": the offers of the supplier's workbook onto the lines of their codes.
    void Do_exel();
    void sair();

    Grid* grade() const { return grid1; }
    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

    QLabel* Label1;
    QComboBox* Combo1;
    QPushButton* Command1;
    QLabel* Label2;
    Grid* grid1;
    QLabel* Label3;
    QLineEdit* Text2;
    QPushButton* Command6[6] = {};

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The showing and every return to the window: the grid emptied, the supplier list read
    // again with the focus.
    void ativar();
    void limparGrade();
    void destacarLinha(int linha);
    void preencher(const QList<QStringList>& linhas);
    bool podeGravar();

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    // The supplier's answers the grid was filled from, which the save expects to find stored.
    QList<RespostaCotacao> lidas_;
};

} // namespace kv
