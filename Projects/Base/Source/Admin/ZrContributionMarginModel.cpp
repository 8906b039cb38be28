/*
 * Presents a list of average wages as a flat, read-only table of display texts. Cells and headers
 * are chosen by the same column numbers, so a new column needs a case in both switches and a
 * higher column count. The rows change only through setAverageWages.
 */
#include "ZrContributionMarginModel.h"

#include "ZrPriceTimeWidget.h"

#include <QLocale>

namespace {
constexpr int columns = 5;
}

ZrContributionMarginModel::ZrContributionMarginModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

ZrContributionMarginModel::~ZrContributionMarginModel() = default;

int ZrContributionMarginModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows; otherwise a tree view would find
    // rows below each cell.
    return parent.isValid() ? 0 : m_wages.size();
}

int ZrContributionMarginModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ZrContributionMarginModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0
        || index.row() >= m_wages.size())
        return QVariant();
    const ZrAverageWage &wage = m_wages.at(index.row());
    switch (index.column()) {
    case 0:
        return tr("Contribution margin %1").arg(wage.getId());
    case 1:
        // The number of decimals follows the time unit. With two digits 12.5 reads "12.50" in an
        // English locale and "12,50" in a German one.
        return QLocale().toString(wage.getPriceValue(), 'f',
                                  ZrPriceTimeWidget::getDigitsForTimeUnit(wage.getTimeUnit()));
    case 2:
        return wage.getCurrency();
    case 3:
        return ZrPriceTimeWidget::getNameForTimeUnit(wage.getTimeUnit(), false);
    case 4:
        return wage.getComment();
    default:
        return QVariant();
    }
}

QVariant ZrContributionMarginModel::headerData(int section, Qt::Orientation orientation,
                                               int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Value");
    case 2:
        return tr("Currency");
    case 3:
        return tr("Time unit");
    case 4:
        return tr("Comment");
    default:
        return QVariant();
    }
}

void ZrContributionMarginModel::setAverageWages(const QList<ZrAverageWage> &wages)
{
    // The list must change between the two reset calls, so that views drop their old indexes
    // before they read new rows.
    beginResetModel();
    m_wages = wages;
    endResetModel();
}
