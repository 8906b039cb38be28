#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTreeView>

#include <functional>

// The header, sorting switch and sorter of a raw view that is a tree view.
namespace ZrItemTreeViewAccessors {

inline QHeaderView *header(QAbstractItemView *view)
{
    return static_cast<QTreeView *>(view)->header();
}

inline std::function<void(bool)> sortingSwitch(QAbstractItemView *view)
{
    auto *tree = static_cast<QTreeView *>(view);
    return [tree](bool enable) { tree->setSortingEnabled(enable); };
}

inline std::function<void(int, Qt::SortOrder)> sorter(QAbstractItemView *view)
{
    auto *tree = static_cast<QTreeView *>(view);
    return [tree](int column, Qt::SortOrder order) { tree->sortByColumn(column, order); };
}

} // namespace ZrItemTreeViewAccessors
