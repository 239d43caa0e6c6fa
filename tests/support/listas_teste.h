#pragma once

#include "finance/listas_financeiro.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace kv::test {

// Chooses the coded list item whose shown text is `texto`, as the operator does.
inline void escolherItem(QComboBox* lista, const QString& texto) {
    for (int i = 0; i < lista->count(); ++i)
        if (listas::textoDoItem(lista->itemText(i)) == texto) {
            lista->setCurrentIndex(i);
            emit lista->activated(i);
            return;
        }
    ADD_FAILURE() << "no item " << texto.toStdString();
}

} // namespace kv::test
