#pragma once
// Opening a list grid's cell editor as the user does (F2 on the cell).
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

inline QLineEdit* OpenCellEditor(QTableWidget& grid, int row, int column)
{
    // editors closed before are gone
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.setCurrentCell(row, column);
    QTest::keyClick(&grid, Qt::Key_F2);
    return grid.viewport()->findChild<QLineEdit*>();
}
