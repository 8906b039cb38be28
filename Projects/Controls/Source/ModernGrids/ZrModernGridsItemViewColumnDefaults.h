#pragma once

#include "ZrControlsExport.h"

#include <Qt>

#include <functional>

class QAbstractItemModel;
class QHeaderView;
class QTableView;
class QTreeView;

namespace ZrModernGrids {

// Carries a model's column defaults (hidden, width, default sort order from its horizontal
// header data) into a view's header and a sort function.
class ZRCONTROLS_EXPORT ItemViewColumnDefaults
{
public:
    using SortFunction = std::function<void(int, Qt::SortOrder)>;

    ItemViewColumnDefaults(const QAbstractItemModel *model, int defaultWidth);

    void applyTo(QHeaderView *header, const SortFunction &sort) const;
    void applyTo(QTableView *view) const;
    void applyTo(QTreeView *view) const;

private:
    const QAbstractItemModel *m_model;
    int m_defaultWidth;
};

} // namespace ZrModernGrids
