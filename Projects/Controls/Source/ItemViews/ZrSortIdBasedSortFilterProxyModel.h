#pragma once

#include "ZrModernGridsLocaleAwareSortFilterProxyModel.h"

// Orders rows by a sort number held in a role: positive numbers first, ascending, then every
// row with 0, a negative number or none.
class ZRCONTROLS_EXPORT ZrSortIdBasedSortFilterProxyModel : public ZrModernGrids::LocaleAwareSortFilterProxyModel
{
public:
    ZrSortIdBasedSortFilterProxyModel(int role, const QLocale &locale, QObject *parent);
    ~ZrSortIdBasedSortFilterProxyModel() override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int m_role;
};
