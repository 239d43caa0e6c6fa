#pragma once

#include "platform/grid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {

// The cell editor open in the grid, if any.
inline QLineEdit* editorDaGrade(Grid* g) {
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// The operator moves to a cell and types: the first key opens the cell's editor and goes into
// it, the rest are typed there, and Tab takes the text into the cell. An editor Tab opens on the
// next cell is left with Escape.
inline void digitarNaCelula(Grid* g, int linha, int coluna, const QString& texto) {
    ASSERT_FALSE(texto.isEmpty());
    g->setFocus();
    g->setCurrentIndex(g->cells().index(linha - 1, coluna - 1));
    QTest::keyClick(g, texto.at(0).toLatin1());
    QLineEdit* editor = editorDaGrade(g);
    ASSERT_NE(editor, nullptr) << "no editor opened in cell " << linha << "," << coluna;
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    if (QLineEdit* seguinte = editorDaGrade(g)) QTest::keyClick(seguinte, Qt::Key_Escape);
    QCoreApplication::processEvents();
}

} // namespace kv::test
