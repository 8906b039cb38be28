#pragma once

#include "ZrCoreExport.h"

#include <QSortFilterProxyModel>

#include <memory>

class ZrWindowManagerWindowListModel;
class ZrWindowManagerWindowListModelItem;

// The window list: valid windows by their visible, hidden and closed state (visible and hidden
// ones, not closed ones, by default); a dock window is labelled with its logical parent's title.
// It shares the source model, sorts by the last activation once sort is called, and shows only
// the source's first column. GUI thread only.
class ZRCORE_EXPORT ZrWindowManagerWindowListSortFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    ZrWindowManagerWindowListSortFilterModel(
        const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent);
    ~ZrWindowManagerWindowListSortFilterModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Stored only: they take effect at the next filtering (after invalidate, for one).
    void setShowVisibleWindows(bool show);
    void setShowHiddenWindows(bool show);
    void setShowClosedWindows(bool show);
    bool showVisibleWindows() const;
    bool showHiddenWindows() const;
    bool showClosedWindows() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ZrWindowManagerWindowListModelItem *itemOfRow(int sourceRow,
                                                  const QModelIndex &sourceParent) const;

    std::shared_ptr<ZrWindowManagerWindowListModel> m_model;
    bool m_showVisibleWindows = true;
    bool m_showHiddenWindows = true;
    bool m_showClosedWindows = false;
};
