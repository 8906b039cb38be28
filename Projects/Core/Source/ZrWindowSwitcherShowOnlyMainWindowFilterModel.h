#pragma once

#include "ZrCoreExport.h"

#include <QSortFilterProxyModel>

#include <memory>

class ZrWindowManagerWindowListModel;
class ZrWindowManagerWindowListModelItem;

// For the window switcher: the windows other than docks whose logical parent is the program's
// main window handle.
// It shares the source model, sorts by the last activation once sort is called, and shows only
// the source's first column. GUI thread only.
class ZRCORE_EXPORT ZrWindowSwitcherShowOnlyMainWindowFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    ZrWindowSwitcherShowOnlyMainWindowFilterModel(
        const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent);
    ~ZrWindowSwitcherShowOnlyMainWindowFilterModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ZrWindowManagerWindowListModelItem *itemOfRow(int sourceRow,
                                                  const QModelIndex &sourceParent) const;

    std::shared_ptr<ZrWindowManagerWindowListModel> m_model;
};
