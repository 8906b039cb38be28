/*
 * Fills one reusable QMenu from the bar's buttons, the owner's action list and three built-in
 * actions, and carries those three out on the grid. The private object holds the list and the
 * built-in actions, and its slots receive their signals. menu() must be called before each
 * showing, since it alone copies the current list and the grid's selection mode into the menu.
 */
#include "ZrSqlGridContextMenu.h"

#include "ZrAction.h"
#include "ZrGridColumnManager.h"
#include "ZrSqlGrid.h"
#include "ZrSqlGridBar.h"
#include "ZrSqlGridModel.h"
#include "ZrSqlGrid_p.h"
#include "ZrStockIcon.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"

#include <QAction>
#include <QMenu>

ZrSqlGridContextMenuPrivate::ZrSqlGridContextMenuPrivate(ZrSqlGrid *grid)
    : m_grid(grid)
    , m_menu(new QMenu(grid))
    , m_multiMark(new QAction(ZrIcon::FromStock(QStringLiteral("action_multimark"), 16), tr("Multimark"), this))
    , m_showDeleted(new QAction(tr("Show deleted"), this))
    , m_invert(new QAction(ZrStockIcon::check_invert(16), tr("Invert"), this))
{
    m_multiMark->setCheckable(true);
    m_showDeleted->setCheckable(true);
    m_showDeleted->setChecked(false);
}

void ZrSqlGridContextMenuPrivate::handleSelectionModeChange(bool aState)
{
    // Unchecking gives ExtendedSelection, whatever mode was set before multi-mark.
    m_grid->setSelectionMode(aState ? ZrSqlGrid::MultiMark : ZrSqlGrid::ExtendedSelection);
}

void ZrSqlGridContextMenuPrivate::handleShowDeletedChange()
{
    // The new state is not passed on; it can be read through showDeletedAction().
    m_grid->load();
}

void ZrSqlGridContextMenuPrivate::handleInvertSelection()
{
    ZrTreeView *view = m_grid->view();
    if (m_grid->selectionMode() == ZrSqlGrid::MultiMark) {
        QAbstractItemModel *model = m_grid->model();
        const int column = m_grid->d_func()->multiMarkSection();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, column);
            // Each top-level row is switched by the state of its own check cell, so a mixed grid
            // ends with the opposite marks.
            const bool checked = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            view->changeMarkOfIndexAndChildren(cell, checked ? Qt::Unchecked : Qt::Checked);
        }
    } else if (QItemSelectionModel *selection = view->selectionModel()) {
        selection->select(selection->selection(), QItemSelectionModel::Toggle);
    }
}

ZrSqlGridContextMenu::ZrSqlGridContextMenu(ZrSqlGrid *grid, QObject *parent)
    : QObject(parent)
    , d(new ZrSqlGridContextMenuPrivate(grid))
{
    // Connected after the private constructor has set the initial check states, so these neither
    // change the grid's mode nor load it.
    connect(d->m_multiMark, &QAction::toggled, d, &ZrSqlGridContextMenuPrivate::handleSelectionModeChange);
    connect(d->m_invert, &QAction::triggered, d, &ZrSqlGridContextMenuPrivate::handleInvertSelection);
    connect(d->m_showDeleted, &QAction::toggled, d, &ZrSqlGridContextMenuPrivate::handleShowDeletedChange);
}

ZrSqlGridContextMenu::~ZrSqlGridContextMenu()
{
    // The private object has no parent. Its three actions go with it, while the menu is a child of
    // the grid.
    delete d;
}

void ZrSqlGridContextMenu::addAction(QAction *action)
{
    // The list holds bare pointers and takes no ownership, so an action must be removed here
    // before it is deleted.
    d->m_actions.append(action);
}

void ZrSqlGridContextMenu::insertAction(int index, QAction *action)
{
    // With three actions, index 9 becomes 3 and appends, and -1 becomes 0.
    d->m_actions.insert(qBound(0, index, d->m_actions.size()), action);
}

void ZrSqlGridContextMenu::removeAction(int index)
{
    if (index >= 0 && index < d->m_actions.size())
        d->m_actions.removeAt(index);
}

void ZrSqlGridContextMenu::removeAction(QAction *action)
{
    // Removes the first occurrence; an action added twice stays once.
    d->m_actions.removeOne(action);
}

void ZrSqlGridContextMenu::addSeparator()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    d->m_actions.append(separator);
}

QMenu *ZrSqlGridContextMenu::menu()
{
    QMenu *menu = d->m_menu;
    // QMenu deletes just the actions it owns, here the separators it made itself; the actions of
    // the bar, the owner and this class survive.
    menu->clear();
    if (d->m_gridBar) {
        bool added = false;
        for (ZrToolButton *button : d->m_gridBar->buttons()) {
            // A button without a default action has nothing to offer the menu and is left out.
            if (QAction *action = button->defaultAction()) {
                menu->addAction(action);
                added = true;
            }
        }
        if (added)
            menu->addSeparator();
    }
    for (QAction *action : qAsConst(d->m_actions))
        menu->addAction(action);
    // Added without a check, since QMenu by default collapses neighbouring separators and hides
    // those at the ends.
    menu->addSeparator();
    if (d->m_grid->columnManager()->showDeletedColumn())
        menu->addAction(d->m_showDeleted);
    if (d->m_grid->selectionMode() != ZrSqlGrid::SingleSelection) {
        {
            // Without the blocker, unchecking here would call handleSelectionModeChange and force
            // the grid into ExtendedSelection merely because the menu was opened.
            const QSignalBlocker blocker(d->m_multiMark);
            d->m_multiMark->setChecked(d->m_grid->selectionMode() == ZrSqlGrid::MultiMark);
        }
        menu->addAction(d->m_multiMark);
        menu->addAction(d->m_invert);
        menu->addSeparator();
        ZrTreeView *view = d->m_grid->view();
        if (QAction *all = view->addContextFunction(ZrTreeView::CheckAll))
            menu->addAction(all);
        if (QAction *none = view->addContextFunction(ZrTreeView::CheckNone))
            menu->addAction(none);
    }
    return menu;
}

QAction *ZrSqlGridContextMenu::activateMultiMarkAction() const
{
    return d->m_multiMark;
}

const QAction *ZrSqlGridContextMenu::showDeletedAction() const
{
    return d->m_showDeleted;
}

void ZrSqlGridContextMenu::setGridBar(ZrSqlGridBar *bar)
{
    // With a null bar the menu starts with the owner's actions.
    d->m_gridBar = bar;
}
