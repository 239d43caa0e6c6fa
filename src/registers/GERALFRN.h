#pragma once

#include "common/listagem.h"
#include "registers/listagens_fornecedores.h"

#include <QHash>

class QPushButton;

namespace kv {

// "Listagem Geral de Fornecedores": every supplier by legal name, its CNPJ brought into the mask
// (and stored so), the legal and trade names, CNPJ and telephone editable in the grid, each row
// opening in the supplier record.
class GERALFRN : public Listagem {
    Q_OBJECT
public:
    explicit GERALFRN(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The CNPJ normalisation, then the fill.
    void relendo() override;
    // The supplier record on the active row's supplier.
    void alterar() override;

    QPushButton* Command1[4] = {};

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    // The operator changed a cell of the row: the row's four columns go to the supplier.
    void gravarLinha(int linha);
    // The row's cells again as stored (after a refused or failed write); a supplier no longer
    // there: the whole list read again.
    void restaurarLinha(int linha, qint64 codigo);

    // Each listed supplier's four columns as stored: the save writes only what the operator
    // changed, while the supplier still holds what was read; a CNPJ cell the operator did not
    // touch keeps the stored CGC (a CPF stays unmasked).
    QHash<qint64, LinhaGeralFornecedor> lidas_;
    bool gravando_ = false;
};

} // namespace kv
