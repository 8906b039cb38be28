#pragma once

#include "ZrModernGridsSortFilterProxyModel.h"

#include <QLocale>

namespace ZrModernGrids {

// Sorts case-insensitively and locale-aware; the filter matches each cell's text as the user
// sees it, numbers and date-times formatted by the stored locale (without group separators).
class ZRCONTROLS_EXPORT LocaleAwareSortFilterProxyModel : public SortFilterProxyModel
{
public:
    LocaleAwareSortFilterProxyModel(const QLocale &locale, QObject *parent);
    // Stores the system locale and keeps the base's settings.
    explicit LocaleAwareSortFilterProxyModel(QObject *parent = nullptr);
    ~LocaleAwareSortFilterProxyModel() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool filterAcceptIndex(const QModelIndex &sourceIndex, const QRegExp &expression) const;

    QLocale m_locale;
};

} // namespace ZrModernGrids
