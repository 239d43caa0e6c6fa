#pragma once

#include "platform/grid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {

// The operator opens the cell with F2, types over what it holds and leaves it with Tab.
inline void teclarNaGrade(Grid* grade, int linha, int col, const QString& texto) {
    grade->setFocus();
    grade->setActiveCell(linha, col);
    QTest::keyClick(grade, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (texto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

} // namespace kv::test
