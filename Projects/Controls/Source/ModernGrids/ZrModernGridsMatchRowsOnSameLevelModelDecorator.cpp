/*
 * Searches one level of a model downwards from the start row for one role, and leaves other roles
 * to Qt's own match. The callable alone decides what is a hit. The match flags play no part for
 * that role, so the search does not wrap round to the rows above the start.
 */
#include "ZrModernGridsMatchRowsOnSameLevelModelDecorator.h"

using namespace ZrModernGrids;

// Keeps the base's name.
MatchRowsOnSameLevelModelDecorator::MatchRowsOnSameLevelModelDecorator(int role,
                                                                       std::function<bool(QVariant, QVariant)> compare,
                                                                       QObject *parent)
    : IdentityProxyModel(parent), m_role(role), m_compare(std::move(compare))
{
}

MatchRowsOnSameLevelModelDecorator::~MatchRowsOnSameLevelModelDecorator() = default;

QModelIndexList MatchRowsOnSameLevelModelDecorator::match(const QModelIndex &start, int role, const QVariant &value,
                                                          int hits, Qt::MatchFlags flags) const
{
    if (role != m_role)
        return QIdentityProxyModel::match(start, role, value, hits, flags);
    QModelIndexList result;
    if (!value.isValid() || !start.isValid())
        return result;
    const int rows = rowCount(start.parent());
    // Minus one asks for every match, and the row count is a limit that cannot run out early: from
    // row 3 of 10, hits is 10 for 7 rows.
    if (hits == -1)
        hits = rows;
    for (int row = start.row(); row < rows; ++row) {
        const QModelIndex candidate = start.sibling(row, 0);
        const QVariant rowValue = candidate.data(m_role);
        // Rows without a value are passed over before the callable sees them.
        if (!rowValue.isValid())
            continue;
        if (m_compare(value, rowValue)) {
            result.append(candidate);
            --hits;
        }
        if (hits <= 0)
            break;
    }
    return result;
}
