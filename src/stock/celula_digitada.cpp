#include "stock/celula_digitada.h"

#include "platform/grid.h"

#include <QAbstractItemDelegate>
#include <QMetaObject>
#include <QWidget>

namespace kv {

void entregarCelula(Grid& grade, QObject* objeto) {
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (!editor || editor->parent() != grade.viewport()) return;
    // The view's own slots, reached through its meta-object: they are not public.
    QMetaObject::invokeMethod(&grade, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(
        &grade, "closeEditor", Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

} // namespace kv
