/*
 * Decides which source rows pass the filter by turning a cell into text and searching that text
 * with the proxy's regular expression. filterAcceptsRow picks the key column's cell or tries the
 * columns in turn; filterAcceptIndex does the formatting and the search. Sorting is left to the
 * base class, steered by the settings the first constructor makes.
 */
#include "ZrModernGridsLocaleAwareSortFilterProxyModel.h"

#include "ZrModernGridsIdentityProxyModel.h"

#include <QDateTime>

using namespace ZrModernGrids;

LocaleAwareSortFilterProxyModel::LocaleAwareSortFilterProxyModel(const QLocale &locale, QObject *parent)
    : SortFilterProxyModel(parent), m_locale(locale)
{
    setObjectName(readableTypeName(typeid(LocaleAwareSortFilterProxyModel)));
    setSortLocaleAware(true);
    // With grouping, 1234.5 would read 1,234.5 in an English locale and a typed 1234 would not
    // find it.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

LocaleAwareSortFilterProxyModel::LocaleAwareSortFilterProxyModel(QObject *parent)
    : SortFilterProxyModel(parent), m_locale(QLocale::system())
{
}

LocaleAwareSortFilterProxyModel::~LocaleAwareSortFilterProxyModel() = default;

bool LocaleAwareSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QRegExp expression = filterRegExp();
    if (expression.isEmpty())
        return true;
    const QAbstractItemModel *source = sourceModel();
    const int keyColumn = filterKeyColumn();
    // A negative key column searches the whole row: one matching cell in whichever column is
    // enough.
    if (keyColumn < 0) {
        const int columns = source->columnCount(sourceParent);
        for (int column = 0; column < columns; ++column) {
            if (filterAcceptIndex(source->index(sourceRow, column, sourceParent), expression))
                return true;
        }
        return false;
    }
    return filterAcceptIndex(source->index(sourceRow, keyColumn, sourceParent), expression);
}

bool LocaleAwareSortFilterProxyModel::filterAcceptIndex(const QModelIndex &sourceIndex, const QRegExp &expression) const
{
    if (!sourceIndex.isValid())
        return false;
    const QVariant value = sourceIndex.data(filterRole());
    QString text;
    switch (value.userType()) {
    case QMetaType::Double:
        // Six significant digits: 3.14159265 is searched as 3.14159 in an English locale.
        text = m_locale.toString(value.toDouble(), 'g', 6);
        break;
    case QMetaType::QDateTime:
        text = m_locale.toString(value.toDateTime(), QLocale::NarrowFormat);
        break;
    default:
        text = value.toString();
        break;
    }
    return expression.indexIn(text) != -1;
}
