/*
 * Extends QTreeView with marking, row stepping, cached actions and CSV export, and reports input
 * and model events as signals. In extended selection mode changeMarkOfAll() and markIndex() work
 * on the selection, otherwise they write Qt::CheckStateRole into the model; the level and subtree
 * variants write check states in either mode. Stepping looks up a top-level index and passes it to
 * setCurrentIndex(). Press, double-click, model and selection overrides run the base class first,
 * so slots see the updated view; key, move, enter and leave signals go out before it.
 */
#include "ZrTreeView.h"

#include "ZrAbstractItemModel.h"
#include "ZrAbstractItemViewContextActionHandler.h"
#include "ZrHeaderView.h"
#include "ZrStandardActions.h"
#include "ZrStyledItemDelegate.h"
#include "ZrWaiting.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QTextStream>

// The frame shape is read here, once, as the one setFrameIsVisible(true) goes back to.
ZrTreeView::ZrTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_frameShape(frameShape())
{
    setDisplayWidget(viewport());
    setHeader(new ZrHeaderView(Qt::Horizontal, this));
    // Qt then takes one row's height for all rows, which keeps large trees fast but requires the
    // delegate to give every row the same height.
    setUniformRowHeights(true);
    m_delegate = new ZrStyledItemDelegate(this);
    setItemDelegate(m_delegate);
    auto *handler = new ZrAbstractItemViewContextActionHandler(this);
    connect(handler, &ZrAbstractItemViewContextActionHandler::notifyContextActionDelayed, this,
            &ZrTreeView::notifyContextAction);
}

ZrTreeView::~ZrTreeView() = default;

// Each action is connected when it is made, so a cached one must not be connected again. Clearing
// the cache in retranslateUi() makes the next request build a new action.
ZrAction *ZrTreeView::addContextFunction(ContextFunctions function)
{
    // value() gives null for a function that has not been requested yet.
    if (ZrAction *cached = m_contextFunctions.value(function))
        return cached;
    ZrAction *action = nullptr;
    switch (function) {
    case CheckAll:
        action = new ZrCheckAllAction(this);
        connect(action, &QAction::triggered, this, &ZrTreeView::markAll);
        break;
    case CheckNone:
        action = new ZrCheckNoneAction(this);
        connect(action, &QAction::triggered, this, &ZrTreeView::unMarkAll);
        break;
    case MarkAllOfSameLevel:
        action = new ZrMarkAllOfSameLevelAction(this);
        connect(action, &QAction::triggered, this, &ZrTreeView::markAllOfCurIndexLevel);
        break;
    case UnmarkAllOfSameLevel:
        action = new ZrUnmarkAllOfTheSameLevelAction(this);
        connect(action, &QAction::triggered, this, &ZrTreeView::unMarkAllOfCurIndexLevel);
        break;
    case MarkCurrentAndChildren:
        action = new ZrMarkCurrentAndChildsAction(this);
        connect(action, &QAction::triggered, this, &ZrTreeView::markCurIndexAndChildren);
        break;
    case UnmarkCurrentAndChildren:
        action = new ZrUnmarkCurrentAndChildsAction(this);
        connect(action, &QAction::triggered, this, &ZrTreeView::unMarkCurIndexAndChildren);
        break;
    case ExpandAll:
        action = new ZrExpandAllAction(this);
        // Connected to the view's own slot rather than QTreeView's, so that the menu action shows
        // the wait cursor too.
        connect(action, &QAction::triggered, this, &ZrTreeView::expandAll);
        break;
    case CollapseAll:
        action = new ZrCollapseAllAction(this);
        connect(action, &QAction::triggered, this, &QTreeView::collapseAll);
        break;
    default:
        // Returns before the insert, so unknown values leave no null entry in the cache.
        return nullptr;
    }
    m_contextFunctions.insert(function, action);
    return action;
}

void ZrTreeView::changeMarkOfAll(Qt::CheckState state)
{
    QAbstractItemModel *itemModel = model();
    if (!itemModel)
        return;
    // In this mode the selection is the mark and no check state is written. Any state other than
    // Checked, PartiallyChecked included, clears the selection.
    if (selectionMode() == QAbstractItemView::ExtendedSelection) {
        if (state == Qt::Checked)
            selectAll();
        else
            clearSelection();
        return;
    }
    for (int row = 0; row < itemModel->rowCount(); ++row)
        changeMarkOfIndexAndChildren(itemModel->index(row, 0), state);
}

// Writes the parent before its children and goes down through the whole subtree. The given index
// is written in its own column, the descendants in column 0. The result of setData() is not looked
// at, so a row that refuses the state does not stop the walk.
void ZrTreeView::changeMarkOfIndexAndChildren(const QModelIndex &index, Qt::CheckState state)
{
    QAbstractItemModel *itemModel = model();
    if (!itemModel || !index.isValid())
        return;
    itemModel->setData(index, static_cast<int>(state), Qt::CheckStateRole);
    for (int row = 0; row < itemModel->rowCount(index); ++row)
        changeMarkOfIndexAndChildren(itemModel->index(row, 0, index), state);
}

// Covers the index itself and its siblings but not their children. For a top-level index the
// parent is invalid, which stands for the root, so all top-level rows are written.
void ZrTreeView::changeMarkOfIndexLevel(const QModelIndex &index, Qt::CheckState state)
{
    QAbstractItemModel *itemModel = model();
    if (!itemModel || !index.isValid())
        return;
    const QModelIndex parent = index.parent();
    for (int row = 0; row < itemModel->rowCount(parent); ++row) {
        const QModelIndex sibling = itemModel->index(row, 0, parent);
        if (sibling.isValid())
            itemModel->setData(sibling, static_cast<int>(state), Qt::CheckStateRole);
    }
}

void ZrTreeView::markIndex(const QModelIndex &index)
{
    QAbstractItemModel *itemModel = model();
    QItemSelectionModel *selection = selectionModel();
    if (!itemModel || !selection || !index.isValid())
        return;
    if (selectionMode() == QAbstractItemView::ExtendedSelection) {
        // Adds the row to the selection and leaves the current index where it is.
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return;
    }
    // Persistent: the row may move or go before the queued call runs.
    const QPersistentModelIndex target(index);
    // Using the selection model as context object drops the queued call if that model is deleted
    // first, so the captured pointer is not used after its end. The check state below is therefore
    // written before the row becomes current.
    QMetaObject::invokeMethod(
        selection,
        [selection, target] {
            if (target.isValid())
                selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        },
        Qt::QueuedConnection);
    itemModel->setData(index, static_cast<int>(Qt::Checked), Qt::CheckStateRole);
}

// Relies on the model's index() to return an invalid index for a row out of range, such as -1. The
// first, last, next and previous lookups lean on this instead of checking bounds themselves.
QModelIndex ZrTreeView::getIndexOfRow(int row) const
{
    const QAbstractItemModel *itemModel = model();
    if (!itemModel)
        return QModelIndex();
    const QModelIndex index = itemModel->index(row, 0);
    return index.isValid() ? index : QModelIndex();
}

QModelIndex ZrTreeView::getIndexOfFirstRow() const
{
    return getIndexOfRow(0);
}

// An empty model gives row 0 - 1 = -1 and so an invalid index.
QModelIndex ZrTreeView::getIndexOfLastRow() const
{
    return model() ? getIndexOfRow(model()->rowCount() - 1) : QModelIndex();
}

QModelIndex ZrTreeView::getIndexOfNextRow() const
{
    return getIndexOfNextRow(currentIndex());
}

// Only the row number of the index is used: for a child in row 2 the result is top-level row 3,
// not the child's next sibling.
QModelIndex ZrTreeView::getIndexOfNextRow(const QModelIndex &index) const
{
    return index.isValid() ? getIndexOfRow(index.row() + 1) : QModelIndex();
}

QModelIndex ZrTreeView::getIndexOfPreviousRow() const
{
    return getIndexOfPreviousRow(currentIndex());
}

// From row 0 this asks for row -1, which ends as an invalid index.
QModelIndex ZrTreeView::getIndexOfPreviousRow(const QModelIndex &index) const
{
    return index.isValid() ? getIndexOfRow(index.row() - 1) : QModelIndex();
}

QModelIndex ZrTreeView::getIndexOfRowMatching(const std::function<bool(const QModelIndex &)> &predicate) const
{
    // Calling an empty std::function would throw, so it counts as no match.
    if (!predicate)
        return QModelIndex();
    QModelIndex found;
    // The callback returns true to go on and false to stop, so the walk ends at the first match;
    // without one, found stays invalid.
    forEachModelIndexOfColumnRecursively(
        [&](const QModelIndex &index) {
            if (!predicate(index))
                return true;
            found = index;
            return false;
        },
        QModelIndex(), 0);
    return found;
}

bool ZrTreeView::forEachModelIndexOfColumnRecursively(const std::function<bool(const QModelIndex &)> &callback,
                                                      const QModelIndex &parent, int column) const
{
    const QAbstractItemModel *itemModel = model();
    // Without a model the answer is the same as for a walk that no callback stopped.
    if (!itemModel)
        return true;
    return ZrAbstractItemModel::ForEachModelIndexOfColumnRecursively(*itemModel, callback, parent, column);
}

namespace {

// Quoting each field lets it hold separators and line breaks; a"b becomes "a""b", and an empty
// value becomes a pair of quotes.
QString csvField(const QVariant &value)
{
    QString text = value.toString();
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Walks the model rather than the view, so children of collapsed rows are written too. Nothing in
// a line shows its depth. With the separator ; the values a and b give "a";"b"; and then the line
// end.
void writeCsvRows(QTextStream &out, const QAbstractItemModel &model, const QModelIndex &parent,
                  const QList<int> &columns, const QString &separator)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column : columns)
            out << csvField(model.index(row, column, parent).data(Qt::DisplayRole)) << separator;
        out << "\r\n";
        // Children hang on column 0, whichever columns are exported.
        writeCsvRows(out, model, model.index(row, 0, parent), columns, separator);
    }
}

} // namespace

bool ZrTreeView::csvExport(const QString &fileName, const QString &separator)
{
    QFile file(fileName);
    // Opened without the Text flag, so the CR LF written below is not translated; an existing file
    // is overwritten.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The map sorts by visual index, which puts the columns in displayed order. With logical
    // columns 0, 1, 2 shown as 2, 1, 0 and column 1 hidden, it holds 0 to 2 and 2 to 0, so columns
    // is 2, 0.
    QMap<int, int> visibleByVisualIndex;
    const QHeaderView *columnHeader = header();
    for (int logical = 0; logical < columnHeader->count(); ++logical) {
        if (!columnHeader->isSectionHidden(logical))
            visibleByVisualIndex.insert(columnHeader->visualIndex(logical), logical);
    }
    const QList<int> columns = visibleByVisualIndex.values();

    QTextStream out(&file);
    const QAbstractItemModel *itemModel = model();
    for (int column : columns)
        out << csvField(itemModel->headerData(column, Qt::Horizontal, Qt::DisplayRole)) << separator;
    out << "\r\n";
    if (itemModel)
        writeCsvRows(out, *itemModel, QModelIndex(), columns, separator);
    out.flush();
    // Both the stream and the file buffer data, so a write error such as a full disk may show up
    // only on flushing. The stream is flushed first, as its text has to reach the file before
    // file.flush() can write it.
    const bool written = out.status() == QTextStream::Ok && file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    // Closing can fail as well, so the error is read once more.
    return written && file.error() == QFileDevice::NoError;
}

ZrHeaderView *ZrTreeView::headerView() const
{
    return qobject_cast<ZrHeaderView *>(header());
}

bool ZrTreeView::getShowGrid() const
{
    return m_delegate->getShowGrid();
}

void ZrTreeView::setShowGrid(bool show)
{
    if (m_delegate->setShowGrid(show))
        update();
}

// Showing brings back the shape the frame had at construction, not one set later.
void ZrTreeView::setFrameIsVisible(bool visible)
{
    setFrameShape(visible ? m_frameShape : QFrame::NoFrame);
}

void ZrTreeView::retranslateUi()
{
    // The actions stay children of the view; the next request makes them in the current language.
    m_contextFunctions.clear();
}

void ZrTreeView::expandAll()
{
    // A named local, so it lasts until the expansion is done.
    const ZrWaiting waiting;
    QTreeView::expandAll();
}

bool ZrTreeView::selectPrevious()
{
    const QModelIndex index = getIndexOfPreviousRow();
    return index.isValid() && setCurrentIndex(index);
}

// False on the last row and also without a current index; unlike ZrTableView::selectNext(), it
// does not start at the first row then.
bool ZrTreeView::selectNext()
{
    const QModelIndex index = getIndexOfNextRow();
    return index.isValid() && setCurrentIndex(index);
}

// False for an empty model and also when the first row is already current.
bool ZrTreeView::selectFirst()
{
    const QModelIndex index = getIndexOfFirstRow();
    return index.isValid() && setCurrentIndex(index);
}

bool ZrTreeView::selectLast()
{
    const QModelIndex index = getIndexOfLastRow();
    return index.isValid() && setCurrentIndex(index);
}

void ZrTreeView::selectRow(int row)
{
    const QModelIndex index = getIndexOfRow(row);
    if (index.isValid())
        setCurrentIndex(index);
}

void ZrTreeView::markAll()
{
    changeMarkOfAll(Qt::Checked);
}

void ZrTreeView::unMarkAll()
{
    changeMarkOfAll(Qt::Unchecked);
}

void ZrTreeView::markAllOfCurIndexLevel()
{
    changeMarkOfIndexLevel(currentIndex(), Qt::Checked);
}

void ZrTreeView::unMarkAllOfCurIndexLevel()
{
    changeMarkOfIndexLevel(currentIndex(), Qt::Unchecked);
}

void ZrTreeView::markCurIndexAndChildren()
{
    changeMarkOfIndexAndChildren(currentIndex(), Qt::Checked);
}

void ZrTreeView::unMarkCurIndexAndChildren()
{
    changeMarkOfIndexAndChildren(currentIndex(), Qt::Unchecked);
}

void ZrTreeView::startAnimation()
{
    ZrBackgroundAnimation::startAnimation();
}

// Hides the animation as well, which ZrTableView leaves to a separate call.
void ZrTreeView::stopAnimation()
{
    ZrBackgroundAnimation::stopAnimation();
    hideAnimation();
}

void ZrTreeView::setRootIsDecorated(bool show)
{
    QTreeView::setRootIsDecorated(show);
}

// Hides the base function, which is not virtual: a call through a QTreeView pointer skips the
// comparison. True means the request was passed on, not that the base view accepted the index.
bool ZrTreeView::setCurrentIndex(const QModelIndex &index)
{
    if (index == currentIndex())
        return false;
    QAbstractItemView::setCurrentIndex(index);
    return true;
}

void ZrTreeView::timerEvent(QTimerEvent *event)
{
    QScrollBar *bar = horizontalScrollBar();
    if (!bar) {
        QTreeView::timerEvent(event);
        return;
    }
    // Qt's delayed scrolling must not move the view sideways.
    const int value = bar->value();
    QTreeView::timerEvent(event);
    // Any sideways shift made by the base timer handling is undone; vertical scrolling is kept.
    if (bar->value() != value)
        bar->setValue(value);
}

// The index is invalid when the press hits no row, and the signals are sent even so; receivers
// have to check it.
void ZrTreeView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->pos());
    switch (event->button()) {
    case Qt::LeftButton:
        emit mouseLeftClicked(index);
        break;
    case Qt::RightButton:
        emit mouseRightClicked(event->globalPos(), index);
        // Limited to single selection, since making the index current in another mode could
        // replace a selection of several rows. The signal has already gone out by then.
        if (index.isValid() && selectionMode() == QAbstractItemView::SingleSelection)
            setCurrentIndex(index);
        break;
    case Qt::MiddleButton:
        emit mouseMidClicked(index);
        break;
    default:
        break;
    }
}

// The base class may expand or collapse the row first, so the index is looked up in the resulting
// layout.
void ZrTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->pos());
    switch (event->button()) {
    case Qt::LeftButton:
        emit mouseLeftDoubleClicked(index);
        break;
    case Qt::RightButton:
        emit mouseRightDoubleClicked(event->globalPos(), index);
        break;
    case Qt::MiddleButton:
        emit mouseMidDoubleClicked(index);
        break;
    default:
        break;
    }
}

void ZrTreeView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->pos());
    QTreeView::mouseMoveEvent(event);
}

void ZrTreeView::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl; Ctrl+Shift+A goes on to the base class. The key is used
    // up here, as the base class's own select-all would otherwise run as well, but keyPressed is
    // still sent.
    if (m_multiSelection && event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        markAll();
        emit keyPressed(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit returnPressed();
    // The signal carries the raw event pointer, which is valid only during this call, so receivers
    // need a direct connection.
    emit keyPressed(event);
    QTreeView::keyPressEvent(event);
}

void ZrTreeView::enterEvent(QEvent *event)
{
    emit entered();
    QWidget::enterEvent(event);
}

void ZrTreeView::leaveEvent(QEvent *event)
{
    emit left();
    QWidget::leaveEvent(event);
}

// When paintAnimation() returns true it replaces the rows, whereas ZrTableView paints its cells in
// either case.
void ZrTreeView::paintEvent(QPaintEvent *event)
{
    if (!paintAnimation(event))
        QTreeView::paintEvent(event);
}

void ZrTreeView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
}

// The signal leaves out the roles, so receivers cannot tell which kind of data changed.
void ZrTreeView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles)
{
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    emit notifyDataChanged(topLeft, bottomRight);
}

// Sent after the base class has taken in the rows, so a slot can already work with them in the
// view.
void ZrTreeView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QTreeView::rowsInserted(parent, start, end);
    emit notifyRowsInserted(parent, start, end);
}

void ZrTreeView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit changedSelection(selected, deselected);
}

// Either index may be invalid, for example previous when the first row becomes current.
void ZrTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    emit changed(current, previous);
}

void ZrTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, options, index);
}

void ZrTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QTreeView::drawBranches(painter, rect, index);
}
