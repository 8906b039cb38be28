#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <functional>

namespace ZrModernGrids {

using SortFunction = std::function<void(int, Qt::SortOrder)>;
using SortWithModelFunction = std::function<void(int, Qt::SortOrder, QAbstractItemModel *)>;

// Turns sort into a call of a callable and announces it; the rows change through the source.
class ZRCONTROLS_EXPORT SortModelDecorator : public IdentityProxyModel
{
    Q_OBJECT

public:
    explicit SortModelDecorator(SortFunction sort, QObject *parent = nullptr);
    // The callable receives this decorator as its model.
    explicit SortModelDecorator(SortWithModelFunction sort, QObject *parent = nullptr);
    ~SortModelDecorator() override;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void sortChanged(int column, Qt::SortOrder order);

private:
    SortFunction m_sort;
};

} // namespace ZrModernGrids
