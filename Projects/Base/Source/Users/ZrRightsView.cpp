/*
 * Edits one right as a list of users and groups, held in a ZrRightsModel and shown through a
 * filtering proxy. setGroup and setGroupId turn a right into the groups to show; add, remove and
 * removeAll work on that list, raise the changed flag and emit changed(); getGroup and groupId
 * turn the list back into a single id. The tree view hands out proxy indexes, which must be mapped
 * before they reach the model.
 */
#include "ZrRightsView.h"

#include "ZrBaseWindow.h"
#include "ZrGroup.h"
#include "ZrGroupSelectionWin.h"
#include "ZrHierarchalSortFilterProxyModel.h"
#include "ZrItemTreeView.h"
#include "ZrItemViewToolbar.h"
#include "ZrRights.h"
#include "ZrRightsModel.h"
#include "ZrSqlConnections.h"
#include "ZrStandardActions.h"
#include "ZrIcon.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Throws instead of returning null, so callers can use the reference without a check; the
// exception passes out through setGroupId and add.
ZrSqlDatabase &dataConnection()
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw std::runtime_error("No data connection");
    return *database;
}

QSharedPointer<ZrUserAndGroup::ZrGroup> loadedGroup(int id)
{
    auto group = QSharedPointer<ZrUserAndGroup::ZrGroup>::create(dataConnection(), id);
    group->loadFromDatabase(ZrUserAndGroup::InfoDataOnly);
    return group;
}

} // namespace

// The raw pointers refer to Qt children of the ZrRightsView, which deletes them; this struct does
// not own them.
struct ZrRightsView::Private
{
    ZrRightsModel *model = nullptr;
    ZrHierarchalSortFilterProxyModel *proxy = nullptr;
    ZrItemTreeView *view = nullptr;
    ZrAddAction *addAction = nullptr;
    ZrDeleteAction *removeAction = nullptr;
    QAction *removeAllAction = nullptr;
    // Cleared by setGroup and set by the edit slots. It is a flag and not a comparison, so
    // removing a group and adding it again still counts as changed.
    bool changed = false;
    std::function<void()> openOptions;
};

ZrRightsView::ZrRightsView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    d->proxy = new ZrHierarchalSortFilterProxyModel(this);
    d->model = new ZrRightsModel(this);
    d->proxy->setSourceModel(d->model);
    d->view = new ZrItemTreeView(this);
    d->view->setModel(d->proxy);
    d->view->header()->setStretchLastSection(true);

    d->addAction = new ZrAddAction(this);
    d->addAction->setToolTip(tr("Add a new User/Group"));
    connect(d->addAction, &QAction::triggered, this, &ZrRightsView::add);
    d->removeAction = new ZrDeleteAction(this);
    d->removeAction->setToolTip(tr("Remove a User/Group"));
    connect(d->removeAction, &QAction::triggered, this, &ZrRightsView::remove);
    d->removeAllAction = new QAction(this);
    d->removeAllAction->setToolTip(tr("Remove all Users/Groups"));
    d->removeAllAction->setIcon(ZrIcon::FromStock(QStringLiteral("action_delete_all"), 16));
    connect(d->removeAllAction, &QAction::triggered, this, &ZrRightsView::removeAll);

    m_toolbar = new ZrItemViewToolbar(d->view, this);
    m_toolbar->addInMemorySearch(d->proxy, std::nullopt);
    m_toolbar->addActionAtCenter(d->addAction);
    m_toolbar->addActionAtCenter(d->removeAction);
    m_toolbar->addActionAtCenter(d->removeAllAction);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(d->view);
    // Focus given to this widget goes to the toolbar, so a window can put the view as a whole into
    // its tab order.
    setFocusProxy(m_toolbar);
}

ZrRightsView::~ZrRightsView() = default;

void ZrRightsView::setGroup(const QSharedPointer<ZrUserAndGroup::ZrGroup> &group)
{
    if (!group)
        return;
    d->changed = false;
    QList<QSharedPointer<ZrUserAndGroup::ZrGroup>> groups;
    // A system group with user id 0 is opened up into its child groups, while a user's own group
    // or an ordinary one becomes a single row. An ordinary group with id 0 leaves the list empty,
    // and the model then shows its placeholder.
    if (group->isSystem() && group->userId() == 0)
        groups = ZrRights::LoadChildGroups(group->id());
    else if (group->id() > 0)
        groups.append(group);
    d->model->setGroups(groups);
}

void ZrRightsView::setGroupId(int id)
{
    setGroup(loadedGroup(id));
}

int ZrRightsView::getGroup() const
{
    return groupId().value_or(0);
}

// An empty list returns before the matching, so a view that shows only the placeholder does not
// create an internal group. getGroup folds the nullopt into 0.
std::optional<int> ZrRightsView::groupId() const
{
    const auto groups = d->model->groups();
    if (groups.isEmpty())
        return std::nullopt;
    return ZrRights::GetMatchingGroup(groups, static_cast<ZrSqlDatabase *>(nullptr)).value_or(0);
}

bool ZrRightsView::isChanged() const
{
    return d->changed;
}

bool ZrRightsView::containsCurrentUser() const
{
    return d->model->containsCurrentUser();
}

// Acts on the three edit actions only; loading with setGroup and reading with getGroup work as
// before.
void ZrRightsView::setReadOnly(bool readOnly)
{
    d->addAction->setEnabled(!readOnly);
    d->removeAction->setEnabled(!readOnly);
    d->removeAllAction->setEnabled(!readOnly);
}

void ZrRightsView::setOpenOptionsDelegate(const std::function<void()> &openOptions)
{
    d->openOptions = openOptions;
}

void ZrRightsView::addShowFullScreenAction(ZrShowFullscreenAction *action)
{
    m_toolbar->addActionAtCenter(action);
}

void ZrRightsView::add()
{
    d->changed = true;
    QSet<int> shown;
    for (const auto &group : d->model->groups())
        shown.insert(group->id());
    ZrGroupSelectionWin selection(dataConnection(), shown, true, 0);
    if (selection.execModal(this, ZrBaseWindow::wpParentCenter)) {
        QList<QSharedPointer<ZrUserAndGroup::ZrGroup>> groups;
        for (int id : selection.selected())
            groups.append(loadedGroup(id));
        // The selection replaces the list and is not added to it: with 4 and 9 shown and 9 and 12
        // chosen, the view then holds 9 and 12. The groups are all loaded before this point, so a
        // failed load leaves the old list in place.
        d->model->setGroups(groups);
    }
    emit changed();
}

void ZrRightsView::remove()
{
    // Each removal shifts the rows below it, so plain indexes would go stale. With rows 1 and 3
    // selected, the persistent index of row 3 points to row 2 once row 1 is gone.
    QList<QPersistentModelIndex> rows;
    for (const QModelIndex &index : d->view->selectionModel()->selectedRows(0))
        rows.append(QPersistentModelIndex(d->proxy->mapToSource(index)));
    for (const QPersistentModelIndex &row : rows) {
        // An index turns invalid when its row already went away with an earlier removal, such as a
        // member below a removed group.
        if (row.isValid())
            d->model->removeRow(row);
    }
    d->changed = true;
    emit changed();
}

void ZrRightsView::removeAll()
{
    d->model->clear();
    d->changed = true;
    emit changed();
}

void ZrRightsView::openOptionsDialog()
{
    if (d->openOptions)
        d->openOptions();
}

// Ctrl+O opens the options, also with further modifiers held. The event is accepted for other keys
// too, so a key that arrives here does not travel on to the parent widget.
void ZrRightsView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_O && (event->modifiers() & Qt::ControlModifier))
        openOptionsDialog();
    event->accept();
}
