#pragma once

#include "ZrCoreExport.h"

#include <QSortFilterProxyModel>

#include <memory>

class ZrWindowManagerWindowListModel;
class ZrWindowManagerWindowListModelItem;

// For the window switcher: the open dock windows, tabbed ones included, whose logical parent is
// the window set by setShowOnlyDocksAndTabsFilterForHandle (none until it is set).
// It shares the source model, sorts by the last activation once sort is called, and shows only
// the source's first column. GUI thread only.
class ZRCORE_EXPORT ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel(
        const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent);
    ~ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    void setShowOnlyDocksAndTabsFilterForHandle(unsigned int handleId);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ZrWindowManagerWindowListModelItem *itemOfRow(int sourceRow,
                                                  const QModelIndex &sourceParent) const;

    std::shared_ptr<ZrWindowManagerWindowListModel> m_model;
    unsigned int m_filterHandleId = 0;
};
