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
            if (index.data(m_sortIdRole).toInt() != rowToSortId(row))
                model->setData(index, rowToSortId(row), m_sortIdRole);
        }
        handled.insert(parent);
    }
}

void ZrItemMoveUpDownViewModel::moveUp()
{
    if (!m_view->model() || !m_view->selectionModel())
        return;
    ensureValidSortIds();
    QAbstractItemModel *model = m_view->model();
    QItemSelection ranges = m_view->selectionModel()->selection();
    std::sort(ranges.begin(), ranges.end());
    int blocked = -1;
    QPersistentModelIndex blockedParent;
    for (const QItemSelectionRange &range : ranges) {
        const int top = range.top();
        const int bottom = range.bottom();
        const QModelIndex parent = range.parent();
        if (s_logger.canLog(ZrLogger::Debug))
            s_logger.log(ZrLogger::Debug, "ZrItemMoveUpDownViewModel::moveUp", __LINE__,
                         QString("Top: %1, Bottom: %2").arg(top).arg(bottom));
        // A block holds back only the blocks of its own parent.
        if (parent != blockedParent) {
            blocked = -1;
            blockedParent = parent;
        }
        if (top == 0 || top - 1 == blocked) {
            blocked = bottom;
            continue;
        }
        const QPersistentModelIndex above = model->index(top - 1, 0, parent);
        for (int row = top; row <= bottom; ++row)
            model->setData(model->index(row, 0, parent), rowToSortId(row - 1), m_sortIdRole);
        model->setData(above, rowToSortId(bottom), m_sortIdRole);
        blocked = bottom - 1;
    }
}

void ZrItemMoveUpDownViewModel::moveDown()
{
    if (!m_view->model() || !m_view->selectionModel())
        return;
    ensureValidSortIds();
    QAbstractItemModel *model = m_view->model();
    QItemSelection ranges = m_view->selectionModel()->selection();
    std::sort(ranges.begin(), ranges.end());
    std::reverse(ranges.begin(), ranges.end());
    int blocked = -1;
    QPersistentModelIndex blockedParent;
    for (const QItemSelectionRange &range : ranges) {
        const int top = range.top();
        const int bottom = range.bottom();
        const QModelIndex parent = range.parent();
        if (s_logger.canLog(ZrLogger::Debug))
            s_logger.log(ZrLogger::Debug, "ZrItemMoveUpDownViewModel::moveDown", __LINE__,
                         QString("Top: %1, Bottom: %2").arg(top).arg(bottom));
        if (parent != blockedParent) {
            blocked = -1;
            blockedParent = parent;
        }
        if (bottom + 1 == model->rowCount(parent) || bottom + 1 == blocked) {
            blocked = top;
            continue;
        }
        const QPersistentModelIndex below = model->index(bottom + 1, 0, parent);
        for (int row = bottom; row >= top; --row)
            model->setData(model->index(row, 0, parent), rowToSortId(row + 1), m_sortIdRole);
        model->setData(below, rowToSortId(top), m_sortIdRole);
        blocked = top + 1;
    }
}
