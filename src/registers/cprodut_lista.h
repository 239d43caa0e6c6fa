#pragma once

#include "registers/novo_produto.h"

#include <QAbstractTableModel>
#include <vector>

namespace kv {

// The product list: one row per product, column 0 the code-led entries and column 1 the
// description-led ones. Each column is an order of the rows by its own text, so that both views
// read from the one model and a typed beginning is found by a binary search; an entry is
// written only when a view shows it, so a large catalogue costs its read and two sorts.
class ModeloListaCadastro : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void preencher(std::vector<LinhaListaCadastro> linhas);
    void esvaziar() { preencher({}); }

    QString entrada(int coluna, int linha) const;
    // The first row of the column whose entry is not below `texto`.
    int primeiraNaoMenor(int coluna, const QString& texto) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel) const override;

private:
    std::vector<LinhaListaCadastro> linhas_;
    std::vector<int> ordem_[2];
};

} // namespace kv
