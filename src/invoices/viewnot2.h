#pragma once

#include "invoices/viewnota.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace kv {

// "Listagem de Notas Fiscais": on the tab "&POR DATA DE ENTRADA" the invoices of value by entry
// date, bonus invoices painted green and out of the total unless "S&omar as bonificações" is
// ticked, or those alone with "Somente Bonificações"; on the tab "POR R&ECEBIMENTO DE PRODUTO"
// the received product lines of the period, with each product's subtotal and the grand total.
class viewnot2 : public JanelaListaNotas {
    Q_OBJECT
public:
    viewnot2(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // "Lis&tar": the product receipts of the period into GRID3.
    void listarRecebimentos();
    // "Imp&rimir": GRID3 as it is.
    void imprimirRecebimentos();

    QCheckBox* Check1;
    QCheckBox* Check2;
    QTabWidget* SSTab1;
    Grid* GRID3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;

protected:
    ListaNotas lista() const override;
    bool somarBonificacoes() const override;
    void mostrarTotal(Money total) override;
    QString tituloImpressao() const override;

private:
    // " (COM Bonif.)" or " (SEM Bonif.)" + " - " + the period, the end of both titles.
    static QString fimDoTitulo(bool comBonificacoes, const QString& periodo);

    // The period and the bonus option GRID3's receipts were listed under.
    QString periodoRecebimentos_;
    bool bonificacoesRecebimentos_ = false;
};

} // namespace kv
