#include "registers/cprodut_lista.h"

#include <algorithm>
#include <future>
#include <numeric>

namespace kv {

void ModeloListaCadastro::preencher(std::vector<LinhaListaCadastro> linhas) {
    beginResetModel();
    linhas_ = std::move(linhas);
    const std::size_t n = linhas_.size();
    // The entries begin with these texts, padded with blanks, which sort before any character
    // of a code or a description: the keys sort as the entries do.
    std::vector<QString> codigo(n), descricao(n);
    for (std::size_t i = 0; i < n; ++i)
        codigo[i] = (linhas_[i].cod_produto + linhas_[i].digito).left(14);
    for (std::vector<int>& o : ordem_) {
        o.resize(n);
        std::iota(o.begin(), o.end(), 0);
    }
    // The two orders are independent: the code order is sorted beside the description order,
    // which costs the most, so that a large catalogue waits for one sort only.
    std::future<void> porCodigo = std::async(std::launch::async, [&] {
        std::stable_sort(ordem_[0].begin(), ordem_[0].end(),
                         [&](int a, int b) { return codigo[a] < codigo[b]; });
    });
    for (std::size_t i = 0; i < n; ++i)
        descricao[i] = linhas_[i].descricao.toUpper().left(41);
    std::stable_sort(ordem_[1].begin(), ordem_[1].end(), [&](int a, int b) {
        const int c = QString::compare(descricao[a], descricao[b]);
        return c != 0 ? c < 0 : codigo[a] < codigo[b];
    });
    porCodigo.get();
    endResetModel();
}

QString ModeloListaCadastro::entrada(int coluna, int linha) const {
    const LinhaListaCadastro& l = linhas_[ordem_[coluna][linha]];
    return coluna == 0 ? entradaPorCodigo(l) : entradaPorDescricao(l);
}

int ModeloListaCadastro::primeiraNaoMenor(int coluna, const QString& texto) const {
    int de = 0, ate = rowCount();
    while (de < ate) {
        const int meio = de + (ate - de) / 2;
        if (entrada(coluna, meio) < texto)
            de = meio + 1;
        else
            ate = meio;
    }
    return de;
}

int ModeloListaCadastro::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloListaCadastro::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 2;
}

QVariant ModeloListaCadastro::data(const QModelIndex& i, int papel) const {
    if (!i.isValid() || papel != Qt::DisplayRole) return {};
    return entrada(i.column(), i.row());
}

} // namespace kv
