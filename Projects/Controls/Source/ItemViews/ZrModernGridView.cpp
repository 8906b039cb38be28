/*
 * Sets the look of the grid and converts the set of expanded items to and from a list of row
 * paths. Saving and loading walk the model in the same way, depth first along column 0. Paths hold
 * positions, not identities, so they find the same items only if the rows are still in the same
 * order when loaded.
 */
#include "ZrModernGridView.h"

namespace {

QString pathOf(const QModelIndex &index)
{
    QString path;
    // Climbs from the item to the root and puts each step in front: row 1 under top-level row 0
    // gives "/2", then "/1/2".
    for (QModelIndex current = index; current.isValid(); current = current.parent())
        path.prepend(QLatin1Char('/') + QString::number(current.row() + 1));
    return path;
}

} // namespace

ZrModernGridView::ZrModernGridView(QWidget *parent)
    : ZrTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setFrameStyle(QFrame::StyledPanel);
}

ZrModernGridView::~ZrModernGridView() = default;

QStringList ZrModernGridView::saveState(const QModelIndex &parent, QStringList *list)
{
    if (!list) {
        QStringList all;
        saveState(QModelIndex(), &all);
        return all;
    }
    const QAbstractItemModel *viewModel = model();
    if (!viewModel)
        return *list;
    for (int row = 0; row < viewModel->rowCount(parent); ++row) {
        const QModelIndex index = viewModel->index(row, 0, parent);
        if (isExpanded(index))
            list->append(pathOf(index));
        // Collapsed items are searched too, since an item keeps its expanded state while its
        // parent is collapsed.
        if (viewModel->hasChildren(index))
            saveState(index, list);
    }
    return *list;
}

void ZrModernGridView::loadState(const QStringList &paths, const QModelIndex &parent)
{
    const QAbstractItemModel *viewModel = model();
    if (!viewModel)
        return;
    for (int row = 0; row < viewModel->rowCount(parent); ++row) {
        const QModelIndex index = viewModel->index(row, 0, parent);
        if (paths.contains(pathOf(index)))
            expand(index);
        if (viewModel->hasChildren(index))
            loadState(paths, index);
    }
}
