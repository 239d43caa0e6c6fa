#include "product/pproduto.h"

#include <QWidget>

namespace kv {

void pproduto::construirAbaLote(QWidget* aba) {
    Q_UNUSED(aba);
}

void pproduto::prepararListasLote() {}

} // namespace kv
