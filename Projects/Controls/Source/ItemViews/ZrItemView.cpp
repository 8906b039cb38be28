/*
 * Wraps a raw item view in a widget that adds stored header settings, selection helpers, context
 * actions and Alt-click editing. Most calls go straight to the raw view; header and sorting go
 * through functions supplied by the subclass. When the raw view reports a new model,
 * bindToNewModel() connects the new selection model and applies column defaults before listeners
 * hear of the change. Mouse events of the viewport drive the cursor shape and the edit requests
 * once contextual editing is allowed.
 */
#include "ZrItemView.h"

#include "ZrItemModelDebuWindow.h"
#include "ZrItemViewCrudModel.h"
#include "ZrItemViewSettingsExtension.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrModernGridsItemViewColumnDefaults.h"
#include "ZrWidgetEnteredLeavedExtension.h"
#include "ZrWidgetMouseExtension.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

struct ZrItemView::Private
{
    // Belongs to the widget through Qt's parent-child tree once the layout has taken it in.
    QAbstractItemView *rawView = nullptr;
    ZrItemViewSettingsExtension *settings = nullptr;
    // QAbstractItemView itself offers neither a header nor sorting, so the subclass says how to
    // reach them.
    HeaderAccessor headerAccessor;
    SortingSwitchFactory sortingSwitchFactory;
    SorterFactory sorterFactory;
    ZrWidgetMouseExtension *mouse = nullptr;
    ZrWidgetEnteredLeavedExtension *enteredLeaved = nullptr;
};

ZrItemView::ZrItemView(QAbstractItemView *rawView, std::shared_ptr<ZrSettingsStore> store,
                       HeaderAccessor headerAccessor, SortingSwitchFactory sortingSwitchFactory,
                       SorterFactory sorterFactory, QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->rawView = rawView;
    // Called before the accessor is moved into d below; afterwards the parameter may no longer be
    // callable.
    QHeaderView *header = headerAccessor(rawView);
    d->settings = new ZrItemViewSettingsExtension(rawView, header, std::move(store));
    d->headerAccessor = std::move(headerAccessor);
    d->sortingSwitchFactory = std::move(sortingSwitchFactory);
    d->sorterFactory = std::move(sorterFactory);
    d->mouse = new ZrWidgetMouseExtension(rawView->viewport());
    d->enteredLeaved = new ZrWidgetEnteredLeavedExtension(rawView->viewport());

    auto *layout = new QHBoxLayout(this);
    layout->setMargin(0);
    layout->addWidget(rawView);

    // With this policy the raw view leaves context menus to its parent, this widget, which shows
    // its own actions as the menu.
    rawView->setContextMenuPolicy(Qt::NoContextMenu);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setFocusProxy(rawView);

    // Connected by name because QAbstractItemView declares no modelChanged signal; the raw view
    // passed in must have one. Slots run in connection order, so bindToNewModel() is done before
    // the signal is passed on to outside listeners.
    connect(rawView, SIGNAL(modelChanged(QAbstractItemModel *)), this, SLOT(bindToNewModel(QAbstractItemModel *)));
    connect(rawView, SIGNAL(modelChanged(QAbstractItemModel *)), this, SIGNAL(modelChanged(QAbstractItemModel *)));
    connect(rawView, &QAbstractItemView::activated, this, &ZrItemView::activated);
    connect(rawView, &QAbstractItemView::clicked, this, &ZrItemView::clicked);
    connect(rawView, &QAbstractItemView::doubleClicked, this, &ZrItemView::doubleClicked);
    connect(rawView, &QAbstractItemView::entered, this, &ZrItemView::entered);
    connect(rawView, &QAbstractItemView::pressed, this, &ZrItemView::pressed);
}

ZrItemView::~ZrItemView() = default;

QAbstractItemView *ZrItemView::rawView() const
{
    return d->rawView;
}

QAbstractItemModel *ZrItemView::model() const
{
    return d->rawView->model();
}

// Setting a model gives the raw view a new selection model, so the pointer should not be kept
// across setModel().
QItemSelectionModel *ZrItemView::selectionModel() const
{
    return d->rawView->selectionModel();
}

QHeaderView *ZrItemView::header() const
{
    return d->headerAccessor(d->rawView);
}

QModelIndex ZrItemView::currentIndex() const
{
    return d->rawView->currentIndex();
}

void ZrItemView::setItemDelegate(QAbstractItemDelegate *delegate)
{
    d->rawView->setItemDelegate(delegate);
}

void ZrItemView::setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate)
{
    d->rawView->setItemDelegateForColumn(column, delegate);
}

void ZrItemView::setHeaderSettingKey(const QString &key, bool storeAsBinary, bool restoreDefaultSorting)
{
    d->settings->setHeaderSettingKey(key, storeAsBinary, restoreDefaultSorting);
}

// Each call builds a new object around the raw view; nothing is cached here.
std::shared_ptr<ZrItemViewCrudModel> ZrItemView::itemsModel(int itemRole)
{
    return std::make_shared<ZrItemViewCrudModel>(d->rawView, itemRole);
}

// Bound to the model set at the time of the call, so a later setModel() does not reach it.
std::shared_ptr<ZrModernGrids::ItemCrudModel> ZrItemView::itemsNonVisualModel(int itemRole) const
{
    return std::make_shared<ZrModernGrids::ItemCrudModel>(model(), itemRole);
}

void ZrItemView::setModel(QAbstractItemModel *model)
{
    d->rawView->setModel(model);
}

void ZrItemView::setCurrentIndex(QModelIndex index)
{
    d->rawView->setCurrentIndex(index);
}

void ZrItemView::sortByColumn(int column, Qt::SortOrder order)
{
    // The factory returns a function bound to the raw view, which is then called with the column
    // and order.
    d->sorterFactory(d->rawView)(column, order);
}

void ZrItemView::scrollTo(QModelIndex index)
{
    d->rawView->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void ZrItemView::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    d->rawView->setSelectionMode(mode);
}

void ZrItemView::setSortingEnabled(bool enable)
{
    d->sortingSwitchFactory(d->rawView)(enable);
}

void ZrItemView::clearSelection()
{
    d->rawView->clearSelection();
}

// Sends the key press directly and waits until it is handled, so the event can live on the stack.
// The raw view's own keyboard navigation decides which item comes next, collapsed branches
// included.
void ZrItemView::sendKey(int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(d->rawView, &event);
}

void ZrItemView::selectPrevious()
{
    if (model())
        sendKey(Qt::Key_Up);
}

void ZrItemView::selectNext()
{
    if (model())
        sendKey(Qt::Key_Down);
}

void ZrItemView::selectFirst()
{
    if (!model())
        return;
    const QModelIndex first = model()->index(0, 0);
    // An empty model gives an invalid index, and the current item then stays as it is.
    if (first.isValid())
        d->rawView->setCurrentIndex(first);
}

void ZrItemView::selectFirstIfNoneSelected()
{
    if (!model() || !selectionModel())
        return;
    // Counts only rows selected in full, so a few selected cells still lead to the first row.
    if (selectionModel()->selectedRows().isEmpty())
        selectFirst();
}

void ZrItemView::selectLast()
{
    if (!model())
        return;
    // Looks at top-level rows only, not at expanded children. With no rows this asks for row -1,
    // which gives an invalid index.
    const QModelIndex last = model()->index(model()->rowCount() - 1, 0);
    if (last.isValid())
        d->rawView->setCurrentIndex(last);
}

void ZrItemView::reset()
{
    d->rawView->reset();
}

// Replaces the selection with whole rows and makes the first or last of them current. The steps
// depend on each other: the current index is picked from the rows just selected.
void ZrItemView::selectItemSelection(QItemSelection selection, bool firstIsCurrent)
{
    QItemSelectionModel *selectionModel = this->selectionModel();
    if (!model() || !selectionModel)
        return;
    // Widening to whole rows is what lets selectedRows() find them, even when the caller passes
    // single cells.
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    selectionModel->clearSelection();
    selectionModel->select(selection, rows);
    const QModelIndexList selected = selectionModel->selectedRows();
    if (!selected.isEmpty())
        selectionModel->setCurrentIndex(firstIsCurrent ? selected.first() : selected.last(),
                                        rows | QItemSelectionModel::Current);
    // Setting the current index may have replaced the selection: select again.
    selectionModel->select(selection, rows);
}

// Works like selectItemSelection(), but for separate indexes, each added to those before it.
void ZrItemView::selectIndexes(QModelIndexList indexes, bool firstIsCurrent)
{
    QItemSelectionModel *selectionModel = this->selectionModel();
    if (!model() || !selectionModel)
        return;
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    selectionModel->clearSelection();
    for (const QModelIndex &index : indexes)
        selectionModel->select(index, rows);
    const QModelIndexList selected = selectionModel->selectedRows();
    if (!selected.isEmpty())
        selectionModel->setCurrentIndex(firstIsCurrent ? selected.first() : selected.last(),
                                        rows | QItemSelectionModel::Current);
    // Selected a second time in case making a row current has dropped the others.
    for (const QModelIndex &index : indexes)
        selectionModel->select(index, rows);
}

// Does nothing when the raw view is not a QTreeView; the other expand and collapse methods behave
// the same way.
void ZrItemView::expand(QModelIndex index)
{
    if (auto *tree = qobject_cast<QTreeView *>(d->rawView))
        tree->expand(index);
}

void ZrItemView::expandAll()
{
    if (auto *tree = qobject_cast<QTreeView *>(d->rawView))
        tree->expandAll();
}

void ZrItemView::collapse(QModelIndex index)
{
    if (auto *tree = qobject_cast<QTreeView *>(d->rawView))
        tree->collapse(index);
}

void ZrItemView::collapseAll()
{
    if (auto *tree = qobject_cast<QTreeView *>(d->rawView))
        tree->collapseAll();
}

// Runs for each model the raw view reports, because the connections belong to the selection model
// that came with it. That selection model must already be in place when the signal arrives.
void ZrItemView::bindToNewModel(QAbstractItemModel *model)
{
    // A null model has neither selection signals nor column defaults.
    if (!model)
        return;
    QItemSelectionModel *selectionModel = d->rawView->selectionModel();
    connect(selectionModel, &QItemSelectionModel::currentRowChanged, this, &ZrItemView::selectedItemChanged);
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this,
            qOverload<QItemSelection, QItemSelection>(&ZrItemView::selectedItemsChanged));
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this,
            &ZrItemView::sendSignalAboutCurrentSelectedItems);
    QHeaderView *header = this->header();
    // Keeps listeners on the header from taking the defaults for changes by the user. The earlier
    // state is put back, rather than plain false, so that a block set further out stays in force.
    const bool blocked = header->blockSignals(true);
    ZrModernGrids::ItemViewColumnDefaults(model, 100).applyTo(header, d->sorterFactory(d->rawView));
    header->blockSignals(blocked);
}

void ZrItemView::sendSignalAboutCurrentSelectedItems()
{
    // Reports the complete set of selected rows, whereas the other overload carries only what was
    // added and removed.
    emit selectedItemsChanged(selectionModel()->selectedRows());
}

// Mouse tracking serves two ends: it delivers moves without a pressed button, and it records
// whether the connections exist. Calling this twice with true first disconnects and then connects
// again, so one move still causes one cursor update. Code that switches tracking on the viewport
// elsewhere would upset this record.
void ZrItemView::setAllowContextualEditing(bool allow)
{
    QWidget *viewport = d->rawView->viewport();
    if (viewport->hasMouseTracking()) {
        disconnect(d->mouse, &ZrWidgetMouseExtension::mouseMoved, this, &ZrItemView::updateCursor);
        disconnect(d->mouse, &ZrWidgetMouseExtension::mousePressed, this, &ZrItemView::forwardEventualContextualClick);
        disconnect(d->enteredLeaved, &ZrWidgetEnteredLeavedExtension::left, this, &ZrItemView::resetCursor);
    }
    viewport->setMouseTracking(allow);
    if (allow) {
        connect(d->mouse, &ZrWidgetMouseExtension::mouseMoved, this, &ZrItemView::updateCursor);
        connect(d->mouse, &ZrWidgetMouseExtension::mousePressed, this, &ZrItemView::forwardEventualContextualClick);
        connect(d->enteredLeaved, &ZrWidgetEnteredLeavedExtension::left, this, &ZrItemView::resetCursor);
    }
}

// The position is in viewport coordinates, as indexAt() expects.
void ZrItemView::updateCursor(QPoint position)
{
    if (!model())
        return;
    const QModelIndex index = d->rawView->indexAt(position);
    if (!index.isValid()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // The hand appears only with Alt held over an item that has contextual edit data. Otherwise
    // the item's own shape is used; without one the value is 0, which is the arrow.
    if (index.data(ZrContextualEditRole).isValid() && QApplication::keyboardModifiers().testFlag(Qt::AltModifier))
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::CursorShape(index.data(ZrItemCursorShapeRole).toInt()));
}

void ZrItemView::resetCursor()
{
    setCursor(Qt::ArrowCursor);
}

// Turns an Alt-press into an edit request for the selected rows, seen in the pressed column. Rows
// without contextual edit data are left out, and if none remain no signal is sent. The pressed
// index itself is passed on without that test.
void ZrItemView::forwardEventualContextualClick(QPoint position)
{
    if (!model() || !QApplication::keyboardModifiers().testFlag(Qt::AltModifier))
        return;
    const QModelIndex index = d->rawView->indexAt(position);
    QModelIndexList editable;
    for (const QModelIndex &row : selectionModel()->selectedRows(index.column())) {
        if (row.data(ZrContextualEditRole).isValid())
            editable.append(row);
    }
    // The press's own position: the cursor may have moved on since.
    if (!editable.isEmpty())
        emit contextualEditRequested(index, editable, d->rawView->viewport()->mapToGlobal(position));
}

void ZrItemView::openDebugWindow()
{
    // Has no parent, so it is a separate window; the delete-on-close attribute is what frees it.
    auto *window = new ZrItemModelDebuWindow(d->rawView->model());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Item-View debug Window"));
    window->resize(1200, 700);
    window->show();
}
