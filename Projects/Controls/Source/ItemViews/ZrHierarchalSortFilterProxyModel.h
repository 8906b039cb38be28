#pragma once

#include "ZrControlsExport.h"

#include <QSortFilterProxyModel>

// Keeps a row when it or any descendant matches; sorting keeps the source order (reversed
// when descending).
class ZRCONTROLS_EXPORT ZrHierarchalSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ZrHierarchalSortFilterProxyModel(QObject *parent = nullptr);
    ~ZrHierarchalSortFilterProxyModel() override;

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool filterAcceptsRowOfSomeChild(const QModelIndex &sourceIndex) const;
};
