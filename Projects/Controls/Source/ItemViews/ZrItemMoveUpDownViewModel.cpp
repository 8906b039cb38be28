/*
 * Reorders rows by rewriting sort ids rather than moving rows in the model. Each move first makes
 * the ids match the current rows, then walks the selected ranges from the target edge and
 * exchanges each block with the row next to it. The visible order changes only when a sorting
 * model reacts to the new ids.
 */
#include "ZrItemMoveUpDownViewModel.h"

#include "ZrItemView.h"
#include "ZrLogger.h"

#include <QItemSelectionModel>
#include <QSet>

#include <algorithm>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

ZrItemMoveUpDownViewModel::ZrItemMoveUpDownViewModel(ZrItemView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
}

ZrItemMoveUpDownViewModel::~ZrItemMoveUpDownViewModel() = default;

void ZrItemMoveUpDownViewModel::setSortIdRole(int role)
{
    m_sortIdRole = role;
}

// Gives the children of each parent in the selection the ids 1, 2, 3 and so on in their present
// order. The model and the selection model must exist; move() checks both.
void ZrItemMoveUpDownViewModel::ensureValidSortIds()
{
    QAbstractItemModel *model = m_view->model();
    QSet<QPersistentModelIndex> handled;
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection()) {
        const QPersistentModelIndex parent(range.parent());
        if (handled.contains(parent))
            continue;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            // Rows that already have the right id are not written, which spares needless change
            // signals.
            if (index.data(m_sortIdRole).toInt() != rowToSortId(row))
                model->setData(index, rowToSortId(row), m_sortIdRole);
        }
        handled.insert(parent);
    }
}

void ZrItemMoveUpDownViewModel::moveUp()
{
    move(-1, "ZrItemMoveUpDownViewModel::moveUp");
}

void ZrItemMoveUpDownViewModel::moveDown()
{
    move(1, "ZrItemMoveUpDownViewModel::moveDown");
}

// Moves every selected block one row by step (-1 up, 1 down), the blocks nearest the target
// edge first; a block that cannot move holds back the next one of its own parent.
void ZrItemMoveUpDownViewModel::move(int step, const char *function)
{
    if (!m_view->model() || !m_view->selectionModel())
        return;
    // The exchange below computes ids from row numbers, so it is only right when each id is row +
    // 1.
    ensureValidSortIds();
    QAbstractItemModel *model = m_view->model();
    QItemSelection ranges = m_view->selectionModel()->selection();
    // Ranges order by parent before row, so those of one parent are handled together.
    std::sort(ranges.begin(), ranges.end());
    if (step > 0)
        std::reverse(ranges.begin(), ranges.end());
    int blocked = -1;
    QPersistentModelIndex blockedParent;
    for (const QItemSelectionRange &range : ranges) {
        const int top = range.top();
        const int bottom = range.bottom();
        const QModelIndex parent = range.parent();
        if (s_logger.canLog(ZrLogger::Debug))
            s_logger.log(ZrLogger::Debug, function, __LINE__, QString("Top: %1, Bottom: %2").arg(top).arg(bottom));
        if (parent != blockedParent) {
            blocked = -1;
            blockedParent = parent;
        }
        // The block's row next to its neighbour, and the row at its other end.
        const int leading = step < 0 ? top : bottom;
        const int trailing = step < 0 ? bottom : top;
        const int neighbour = leading + step;
        // At the edge the block stays and its far row is remembered. With rows 0 and 1 selected as
        // separate ranges, moving up holds row 0, sets blocked to 0 and so holds row 1 too,
        // instead of letting them swap.
        if (neighbour < 0 || neighbour == model->rowCount(parent) || neighbour == blocked) {
            blocked = trailing;
            continue;
        }
        // Held persistently, since the writes in the loop may make a sorting proxy move this row
        // before its own id is written.
        const QPersistentModelIndex other = model->index(neighbour, 0, parent);
        // Moving rows 2 to 3 up gives them the ids 2 and 3, and the neighbour in row 1 then gets
        // id 4.
        for (int row = leading; row != trailing - step; row -= step)
            model->setData(model->index(row, 0, parent), rowToSortId(row + step), m_sortIdRole);
        model->setData(other, rowToSortId(trailing), m_sortIdRole);
        blocked = trailing + step;
    }
}
