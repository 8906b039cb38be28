#pragma once

#include "ZrControlsExport.h"

#include <QDateTime>
#include <QSortFilterProxyModel>

// Hides rows whose date (display text of the filter key column) lies before a minimum date,
// while enabled.
class ZRCONTROLS_EXPORT ZrMinimumDateSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ZrMinimumDateSortFilterProxyModel(const QDateTime &minimumDate = QDateTime(), QObject *parent = nullptr);
    ~ZrMinimumDateSortFilterProxyModel() override;

    bool isEnabled() const;
    void setEnabled(bool enabled);
    QDateTime minimumDate() const;
    void setMinimumDate(const QDateTime &minimumDate);

public slots:
    void toggleEnabled();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QDateTime m_minimumDate;
    bool m_enabled = false;
};
