#pragma once

#include "ZrControlsTestSupport.h"
#include "ZrModelContract.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <vector>

// Grid model tests run with an application object (icons, header views).
using ZrModernGridsTest = ZrWidgetTest;

namespace ZrGridsTest {

inline QList<QVariant> items(const QStringList &texts)
{
    QList<QVariant> result;
    for (const QString &text : texts)
        result.append(text);
    return result;
}

// The values of one role down column 0 (or another column) of the top level.
inline QStringList column(const QAbstractItemModel &model, int role = Qt::DisplayRole, int column = 0,
                          const QModelIndex &parent = QModelIndex())
{
    QStringList result;
    for (int row = 0; row < model.rowCount(parent); ++row)
        result.append(model.index(row, column, parent).data(role).toString());
    return result;
}

// The rows of a model index list.
inline std::vector<int> rows(const QModelIndexList &indexes)
{
    std::vector<int> result;
    for (const QModelIndex &index : indexes)
        result.push_back(index.row());
    return result;
}

} // namespace ZrGridsTest

#include <QStandardItemModel>

namespace ZrGridsTest {

// Rows r of three columns showing "r/c", the row item "item r" under Qt::UserRole; row 0 has
// two child rows.
inline void fill(QStandardItemModel &model, int rows = 4)
{
    model.clear();
    model.setHorizontalHeaderLabels({"A", "B", "C"});
    for (int row = 0; row < rows; ++row) {
        QList<QStandardItem *> cells;
        for (int column = 0; column < 3; ++column) {
            auto *cell = new QStandardItem(QString("%1/%2").arg(row).arg(column));
            cell->setData(QString("item %1").arg(row), Qt::UserRole);
            cells.append(cell);
        }
        model.appendRow(cells);
    }
    for (int child = 0; child < 2; ++child) {
        auto *cell = new QStandardItem(QString("0.%1").arg(child));
        cell->setData(QString("child %1").arg(child), Qt::UserRole);
        model.item(0)->appendRow({cell, new QStandardItem("x"), new QStandardItem("y")});
    }
}

// Inserts, removes, changes, sorts and resets the model, as a model tester wants to see.
inline void drive(QStandardItemModel &model)
{
    model.insertRow(1, {new QStandardItem("inserted"), new QStandardItem("i1"), new QStandardItem("i2")});
    model.item(0)->appendRow({new QStandardItem("late child"), new QStandardItem("c1"), new QStandardItem("c2")});
    model.removeRow(2);
    model.setData(model.index(0, 1), "changed");
    model.setData(model.index(1, 0), "moved item", Qt::UserRole);
    model.sort(0, Qt::DescendingOrder);
    model.item(0)->removeRow(0);
    fill(model, 3);
}

} // namespace ZrGridsTest
