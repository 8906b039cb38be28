#pragma once

#include "ZrControlsExport.h"

#include <QModelIndex>
#include <QSortFilterProxyModel>

// A sort and filter proxy that can instead show only the marked rows: those whose check state
// in the filter key column is Qt::Checked.
class ZRCONTROLS_EXPORT ZrMultiMarkFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ZrMultiMarkFilterProxyModel(QObject *parent = nullptr);
    ~ZrMultiMarkFilterProxyModel() override;

public slots:
    void showAll();
    void onlyShowMarkedRows(bool checked);
    // Filters again, for example after marks have changed.
    void runFilter();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_onlyMarked = false;
};
