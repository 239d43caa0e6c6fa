#include "product/pproduto.h"

#include <QWidget>

namespace kv {

QWidget* pproduto::construirFrame1() {
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->hide();
    return Frame1;
}

void pproduto::preencherMotivos() {}

} // namespace kv
