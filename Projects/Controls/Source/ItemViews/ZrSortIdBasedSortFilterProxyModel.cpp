/*
 * Supplies the row comparison for the base proxy's sort, reading both sort numbers through the one
 * role fixed at construction.
 */
#include "ZrSortIdBasedSortFilterProxyModel.h"

ZrSortIdBasedSortFilterProxyModel::ZrSortIdBasedSortFilterProxyModel(int role, const QLocale &locale,
                                                                     QObject *parent)
    : LocaleAwareSortFilterProxyModel(locale, parent)
    , m_role(role)
{
}

ZrSortIdBasedSortFilterProxyModel::~ZrSortIdBasedSortFilterProxyModel() = default;

bool ZrSortIdBasedSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int a = left.data(m_role).toInt();
    const int b = right.data(m_role).toInt();
    // With 3 and 0 the left row goes first; 0 against 3 and 0 against -1 both give false, so
    // unnumbered rows tie.
    return a >= 1 && (b <= 0 || a < b);
}
