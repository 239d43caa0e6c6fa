#include "product/pproduto.h"

#include <QWidget>

namespace kv {

void pproduto::construirAbaNcm(QWidget* aba) {
    Q_UNUSED(aba);
}

void pproduto::abrirNcm(OrigemNcm origem) {
    origem_ncm = origem;
}

} // namespace kv
