#pragma once

#include "ZrControlsExport.h"

#include <QSortFilterProxyModel>

namespace ZrModernGrids {

// The grids' sort/filter proxy base: case-insensitive filtering, dynamic sort filter on.
class ZRCONTROLS_EXPORT SortFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit SortFilterProxyModel(QObject *parent = nullptr);
    ~SortFilterProxyModel() override;
};

} // namespace ZrModernGrids
