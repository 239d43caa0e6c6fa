#include "product/pproduto.h"

#include <QWidget>

namespace kv {

QWidget* pproduto::construirSazonalidade() {
    return new QWidget(this);
}

void pproduto::prepararSazonalidades() {}

void pproduto::mostrarSazonalidades(const QString& texto) {
    Q_UNUSED(texto);
}

} // namespace kv
