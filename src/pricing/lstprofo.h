#pragma once

#include "common/listagem.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace kv {

// "Listagem de Produtos por Fornecedor": the products linked to one supplier, chosen by trade
// name, with the cost, date and markup of each product's latest link; or only its shortages.
class lstprofo : public Listagem {
    Q_OBJECT
public:
    lstprofo(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QLabel* Label1;    // "Fornecedor...."
    QComboBox* Combo1; // the trade names
    QCheckBox* Check1; // "Que estão na quantidade mínima (falta)"

    // Fills the supplier list and selects its first name.
    void PREENCHEFORNECEDOR();
    // "&Listar" (Command1): the products of the chosen supplier.
    void reconstruirListagem() override;
    void relendo() override;
    // "&Imprimir" (Command2): grid print or matrix print, titled with the supplier.
    void imprimirgrid() override;
    // "Produtos de " + the supplier listed.
    QString tituloRelatorio() const;

protected:
    Consulta consulta() override;

private:
    QString fornecedorListado_;
};

} // namespace kv
