/*
 * Sets up a row-selecting table and turns Qt's virtual event handlers into signals. Each override
 * emits before or after it hands the event to the base class, and that order decides which state a
 * slot sees. The row-stepping slots all end in QTableView::selectRow(), which ignores a row
 * outside the model. setModel() ties currentRowChanged to the selection model that comes with the
 * new model.
 */
#include "ZrTableView.h"

#include "ZrAbstractItemViewContextActionHandler.h"
#include "ZrHeaderView.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <stdexcept>

// QTableView is the first base, so its viewport exists by the time it is handed to the animation
// base.
ZrTableView::ZrTableView(QWidget *parent)
    : QTableView(parent)
    , ZrBackgroundAnimation(viewport())
{
    auto *header = new ZrHeaderView(Qt::Horizontal, this);
    setHorizontalHeader(header);

    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(QFont()).height());
    // A minimum of one pixel lets ResizeToContents make rows as low as their contents need.
    verticalHeader()->setMinimumSectionSize(1);

    // This pair satisfies the mode check in selectedRow().
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);

    header->setHighlightSections(false);
    header->setSectionsMovable(true);
    // The pointer entering the header has left the rows.
    connect(header, &ZrHeaderView::entered, this, &ZrTableView::left);

    m_delegate.setShowGrid(false);
    setItemDelegate(&m_delegate);

    auto *handler = new ZrAbstractItemViewContextActionHandler(this);
    connect(handler, &ZrAbstractItemViewContextActionHandler::notifyContextActionDelayed, this,
            &ZrTableView::notifyContextAction);

    setAnimation(ZrBackgroundAnimationLoad, false);
}

ZrTableView::~ZrTableView()
{
    // The view must not paint through the delegate member while it goes.
    setItemDelegate(nullptr);
}

void ZrTableView::setContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
}

QMenu *ZrTableView::contextMenu() const
{
    return m_contextMenu;
}

ZrHeaderView *ZrTableView::horizontalHeaderView() const
{
    return qobject_cast<ZrHeaderView *>(horizontalHeader());
}

int ZrTableView::selectedRow() const
{
    if (selectionBehavior() != QAbstractItemView::SelectRows && selectionMode() != QAbstractItemView::SingleSelection)
        throw std::runtime_error("ItemViewSelectedRow() was called when the table is not in row-selection mode.");
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList indexes = selection->selectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.first().row();
}

// The set folds the cells of a row into one entry: one selected row with four visible columns
// gives four indexes but one number.
QSet<int> ZrTableView::selectedRows() const
{
    QSet<int> rows;
    for (const QModelIndex &index : selectedIndexes())
        rows.insert(index.row());
    return rows;
}

QSet<int> ZrTableView::selectedColumns() const
{
    QSet<int> columns;
    for (const QModelIndex &index : selectedIndexes())
        columns.insert(index.column());
    return columns;
}

// The old selection model can outlive the switch, so its connection is cut first; otherwise its
// row changes would still be sent on.
void ZrTableView::setModel(QAbstractItemModel *model)
{
    if (m_currentRowForwarding)
        disconnect(m_currentRowForwarding);
    QTableView::setModel(model);
    if (QItemSelectionModel *selection = selectionModel())
        m_currentRowForwarding = connect(selection, &QItemSelectionModel::currentRowChanged, this,
                                         &ZrTableView::currentRowChanged);
}

void ZrTableView::startAnimation()
{
    ZrBackgroundAnimation::startAnimation();
}

void ZrTableView::stopAnimation()
{
    ZrBackgroundAnimation::stopAnimation();
}

void ZrTableView::showAnimation()
{
    ZrBackgroundAnimation::showAnimation();
}

void ZrTableView::hideAnimation()
{
    ZrBackgroundAnimation::hideAnimation();
}

int ZrTableView::rowCountOfModel() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// Without a current index row() is -1, so the target is -2 and nothing happens.
void ZrTableView::selectPrevious()
{
    const int row = currentIndex().row() - 1;
    if (row >= 0)
        selectRow(row);
}

// Without a current index the target is -1 + 1 = 0, so the first row is selected if there is one.
void ZrTableView::selectNext()
{
    const int row = currentIndex().row() + 1;
    if (row < rowCountOfModel())
        selectRow(row);
}

void ZrTableView::selectFirst()
{
    selectRow(0);
}

// With no rows this asks for row 0, which selectRow() ignores.
void ZrTableView::selectLast()
{
    const int rows = rowCountOfModel();
    selectRow(rows > 0 ? rows - 1 : 0);
}

void ZrTableView::selectPreviousPage()
{
    selectRow(moveCursor(MovePageUp, Qt::NoModifier).row());
}

void ZrTableView::selectNextPage()
{
    selectRow(moveCursor(MovePageDown, Qt::NoModifier).row());
}

// Tests the buttons held, not the one pressed, so a right press with the left button down also
// counts. The signal goes out before the base class updates the selection.
void ZrTableView::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons().testFlag(Qt::LeftButton)) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            emit leftClicked(index);
    }
    QAbstractItemView::mousePressEvent(event);
}

void ZrTableView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->pos());
    QAbstractItemView::mouseMoveEvent(event);
    emit mouseHover(indexAt(event->pos()));
}

void ZrTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit returnPressed();
    QAbstractItemView::keyPressEvent(event);
}

void ZrTableView::enterEvent(QEvent *event)
{
    emit entered();
    QWidget::enterEvent(event);
}

void ZrTableView::leaveEvent(QEvent *event)
{
    emit left();
    QWidget::leaveEvent(event);
}

// The animation goes first, so the cells are painted over it.
void ZrTableView::paintEvent(QPaintEvent *event)
{
    paintAnimation(event);
    QTableView::paintEvent(event);
}

// Accepted even without a menu, so the event does not travel on to the parent widget.
void ZrTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu)
        m_contextMenu->popup(event->globalPos());
    event->accept();
}

// Fires for a column change too, whereas currentRowChanged needs a new row.
void ZrTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    emit changed(current, previous);
}
