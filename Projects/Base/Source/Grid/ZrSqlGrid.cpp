/*
 * Shows rows from the database that two statements supply: the id statement gives the keys and
 * their order, the data statement the columns of a row by its id. ZrSqlGrid forwards to its
 * private object, which links buffer, grid model, sort model, proxy model and view. Both
 * statements must be set before load(), which prepares them and starts the id statement;
 * handleFetchFinished later marks the wanted rows. Column numbers and header sections differ, so
 * header calls go through translate or reversTranslate. Failures to set or load a statement are
 * pushed on an error stack and answered with false.
 */
#include "ZrSqlGrid.h"
#include "ZrSqlGrid_p.h"

#include "ZrCommandWindow.h"
#include "ZrGridColumnManager.h"
#include "ZrGridItem.h"
#include "ZrGridManager.h"
#include "ZrHeaderView.h"
#include "ZrIcon.h"
#include "ZrProxyGridModel.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlGridContextMenu.h"
#include "ZrSqlGridModel.h"
#include "ZrSqlGridSortModel.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"
#include "ZrStockIcon.h"
#include "ZrTreeView.h"

#include <QAction>
#include <QDropEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace {

const QString s_showInfoBoxSetting = QStringLiteral("base.sqlgrid.sortmode.showInfoBoxOnActivation");
// Item user data of the sort model: the shown and the stored position text.
const int s_gridShownPosition = 101;
const int s_gridStoredPosition = 102;
const int s_positionColumnWidth = 35;

// A command window of the grid: the first button added answers 1.
int askGrid(QWidget *parent, const QString &caption, const QString &description,
            const QList<QPair<QString, ZrIcon>> &buttons)
{
    ZrCommandWindow window;
    window.setCaption(caption);
    window.setDescription(description, true);
    for (const auto &button : buttons)
        window.addButton(button.first, button.second, QString(), true);
    return window.execute(parent, ZrBaseWindow::wpScreenCenter);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZrSqlGridPrivate

ZrSqlGridPrivate::ZrSqlGridPrivate(ZrSqlGrid *grid, const std::shared_ptr<ZrSqlGridBuffer> &buffer)
    : QObject(grid)
    , q(grid)
    , m_gridManager(new ZrGridManager(grid))
    , m_columnManager(new ZrGridColumnManager(grid))
    , m_view(new ZrTreeView(grid))
    , m_contextMenu(nullptr)
    , m_buffer(buffer ? buffer : ZrSqlGridBuffer::Create())
    , m_proxyModel(new ZrProxyGridModel(this))
    , m_gridModel(new ZrSqlGridModel(m_buffer, this))
    , m_sortModel(new ZrSqlGridSortModel(m_buffer, m_columnManager, m_gridManager, this))
{
    m_contextMenu = new ZrSqlGridContextMenu(grid, this);
    // Without a database no statement is created; load() and setDataSql() test for this and report
    // an error.
    if (ZrSqlDatabase *database = GetDatabaseData()) {
        m_transaction = new ZrSqlTransaction(
            *database, ZrSqlTraceLocation("ZrSqlGrid_p", 100, "ZrSqlGridPrivate::ZrSqlGridPrivate"),
            ZrSqlReadTransaction);
        m_idStatement = new ZrSqlStatementAsync(*database, *m_transaction);
        m_dataStatement = new ZrSqlStatementAsync(*database, *m_transaction);
        m_buffer->setStatements(*m_dataStatement, *m_idStatement, nullptr, nullptr, nullptr);
    }
    m_buffer->setMaxRows(2000);

    m_sortModel->setSourceModel(m_gridModel);
    m_proxyModel->setSourceModel(m_sortModel);
    m_view->setModel(m_proxyModel);

    m_view->setUniformRowHeights(true);
    m_view->setRootIsDecorated(false);
    m_view->setShowGrid(true);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->header()->setSectionsMovable(true);
    m_view->setSortingEnabled(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->viewport()->installEventFilter(this);

    connect(m_view, &QWidget::customContextMenuRequested, this, &ZrSqlGridPrivate::displayContextMenu);
    m_gridManager->setHeaderView(m_view->headerView());
    m_gridModel->setColumnManager(m_columnManager);
    // Queued, so the handler runs from the event loop and not inside the buffer's own emit.
    connect(m_buffer.get(), &ZrSqlGridBuffer::fetchFinished, this, &ZrSqlGridPrivate::handleFetchFinished,
            Qt::QueuedConnection);
    connect(m_buffer.get(), &ZrSqlGridBuffer::fetchStarted, m_gridModel, &ZrSqlGridModel::clearChecks);
    connect(m_buffer.get(), &ZrGridBuffer::identifierFetched, this, &ZrSqlGridPrivate::markById);
    connect(m_gridManager, &ZrGridManager::allowingSortModeChanged, this, &ZrSqlGridPrivate::handleAllowSortChange);
    connect(m_gridManager, &ZrGridManager::sortModeChanged, this, &ZrSqlGridPrivate::handleEnableSortChange);
    connect(m_columnManager, &ZrGridColumnManager::beforeVisibilityChanged, this,
            &ZrSqlGridPrivate::handleBeforeColumnVisibilityChange);
    connect(m_columnManager, &ZrGridColumnManager::afterVisibilityChanged, this,
            &ZrSqlGridPrivate::handleAfterColumnVisibilityChange);
    if (ZrHeaderView *header = m_view->headerView()) {
        connect(m_columnManager, &ZrGridColumnManager::afterVisibilityChanged, header,
                &ZrHeaderView::rebuildContextMenu);
        connect(m_columnManager, &ZrGridColumnManager::multiMarkVisibilityChanged, header,
                &ZrHeaderView::rebuildContextMenu);
    }
    connect(m_sortModel, &ZrSqlGridSortModel::selectRequested, this, &ZrSqlGridPrivate::selectRows,
            Qt::QueuedConnection);
}

ZrSqlGridPrivate::~ZrSqlGridPrivate()
{
    // The statements were made on the transaction, so they are scheduled first; Qt runs deferred
    // deletions in the order they were posted.
    if (m_dataStatement)
        m_dataStatement->deleteLater();
    if (m_idStatement)
        m_idStatement->deleteLater();
    if (m_transaction)
        m_transaction->deleteLater();
}

bool ZrSqlGridPrivate::eventFilter(QObject *watched, QEvent *event)
{
    // The sort model moves the dropped rows itself: the view must not remove them afterwards, as
    // it does after a move it thinks was a copy.
    if (watched == m_view->viewport() && event->type() == QEvent::Drop && m_sortModel->isSortEnabled()) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QModelIndex at = m_view->indexAt(drop->pos());
        int row = m_view->model()->rowCount();
        if (at.isValid()) {
            const QRect rect = m_view->visualRect(at);
            // The upper half of a row inserts before it, the lower half after it: on row 4 this
            // gives 4 or 5. A drop below the last row keeps the row count and so goes to the end.
            row = drop->pos().y() < rect.center().y() ? at.row() : at.row() + 1;
        }
        m_sortModel->dropMimeData(drop->mimeData(), Qt::MoveAction, row, 0, QModelIndex());
        // After a drag that ends as a MoveAction, QAbstractItemView removes the selected rows.
        // Reporting a copy keeps the rows that dropMimeData has just handled.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ZrSqlGridPrivate::pushError(const QString &message)
{
    m_errors.push(message);
}

QString ZrSqlGridPrivate::orderByClause() const
{
    // A custom clause wins over the header's sort, even when its text is empty, which gives a
    // statement without an order. The text is appended as it stands, so it must bring its own
    // "order by".
    if (m_customOrderClause)
        return m_customOrderBy;
    if (m_sortIndex >= 0 && m_sortIndex < m_columnManager->columns()) {
        // The sort index is a header section; translate gives the column behind it. A column with
        // the sort text c.name in descending order yields "order by c.name desc"; one with an
        // empty sort text yields nothing.
        const int column = m_columnManager->translate(m_sortIndex);
        if (column >= 0 && column < m_columnManager->columns()) {
            const QString sort = m_columnManager->getInfo(column).getSort();
            if (!sort.isEmpty())
                return QStringLiteral("order by %1 %2")
                    .arg(sort, m_sortOrder == Qt::DescendingOrder ? QStringLiteral("desc") : QStringLiteral("asc"));
        }
    }
    return QString();
}

QString ZrSqlGridPrivate::idQuery() const
{
    return QStringLiteral("%1 %2").arg(m_idRecord.statementSql(), orderByClause());
}

void ZrSqlGridPrivate::markRow(int row)
{
    if (row < 0)
        return;
    if (row < m_buffer->rowCount(nullptr)) {
        const QModelIndex index = m_view->model()->index(row, 0);
        if (index.isValid()) {
            m_view->markIndex(index);
            m_rowMarked = true;
            return;
        }
    }
    // Not there or not announced yet: marked after the fetch.
    m_pendingRows << row;
}

void ZrSqlGridPrivate::markById(ZrSqlKey aId)
{
    // A key the buffer does not hold is handed to it with addKey; its identifierFetched signal is
    // connected to this method, so marking is tried again when a key arrives.
    if (ZrGridItem *item = m_buffer->indexByKey(aId))
        markRow(m_buffer->indexOf(item));
    else
        m_buffer->addKey(aId);
}

void ZrSqlGridPrivate::selectRows(QList<int> aRows)
{
    q->clearSelection();
    for (int row : aRows)
        markRow(row);
}

// Ends a load: the outer proxy is told of its extra rows, waiting rows are marked, and if no row
// was marked since load() the first one is selected. The commit comes last, as both statements
// work in this transaction.
void ZrSqlGridPrivate::handleFetchFinished()
{
    if (m_outerProxy) {
        const int outer = m_outerProxy->rowCount();
        const int inner = m_proxyModel->rowCount();
        // An outer proxy may count rows of its own: with 10 inner and 12 outer rows it is asked
        // for insertRows(10, 2).
        if (outer > inner)
            m_outerProxy->insertRows(inner, outer - inner, QModelIndex());
    }
    // markRow can put a row back on the waiting list, so the loop runs over a copy of the emptied
    // list.
    const QList<int> rows = m_pendingRows;
    m_pendingRows.clear();
    for (int row : rows) {
        if (row < m_buffer->rowCount(nullptr))
            markRow(row);
    }
    // Rows still not announced are dropped.
    m_pendingRows.clear();
    if (!m_rowMarked)
        m_view->selectFirst();
    if (m_transaction)
        m_transaction->commitRetainingWaiting();
}

void ZrSqlGridPrivate::displayContextMenu(QPoint aPoint)
{
    if (m_gridManager->isSortModeEnabled())
        return;
    m_contextMenu->menu()->popup(m_view->viewport()->mapToGlobal(aPoint));
}

bool ZrSqlGridPrivate::setSearchCondition(const QString &condition, const ZrSqlVariantList &parameters)
{
    // The result tells whether a reload is worthwhile. The condition reaches the rows only with
    // the next load(), which this method does not start.
    if (condition == m_idRecord.searchCondition && parameters == m_idRecord.searchParameters)
        return false;
    m_idRecord.searchCondition = condition;
    m_idRecord.searchParameters = parameters;
    return true;
}

int ZrSqlGridPrivate::multiMarkSection() const
{
    return m_columnManager->reversTranslate(m_gridModel->multiMarkColumn());
}

void ZrSqlGridPrivate::moveMultiMarkColumn(bool front)
{
    QHeaderView *header = m_view->header();
    const int section = multiMarkSection();
    if (section < 0 || section >= header->count())
        return;
    if (front) {
        header->moveSection(header->visualIndex(section), 0);
        header->resizeSection(section, 26);
    } else {
        // Home is the visual place with the same number as the logical section: section 5 goes
        // back to place 5, wherever it was dragged.
        header->moveSection(header->visualIndex(section), section);
    }
}

// Order matters around the check column: it is moved home before the model gives up multi-marking,
// and to the front only after the model has switched it on. In MultiMark the view itself stays in
// single selection, because the marks are kept by the grid model.
void ZrSqlGridPrivate::setSelectionMode(ZrSqlGrid::SelectionMode mode)
{
    if (mode == m_selectionMode)
        return;
    if (m_selectionMode == ZrSqlGrid::MultiMark)
        moveMultiMarkColumn(false);
    m_selectionMode = mode;
    m_view->setSelectionMode(mode == ZrSqlGrid::ExtendedSelection ? QAbstractItemView::ExtendedSelection
                                                                  : QAbstractItemView::SingleSelection);
    m_gridModel->setMultiMarkEnabled(mode == ZrSqlGrid::MultiMark);
    if (mode == ZrSqlGrid::MultiMark)
        moveMultiMarkColumn(true);
    emit q->selectionModeChanged(mode);
}

// Runs before a column is shown or hidden and takes the check column out;
// handleAfterColumnVisibilityChange puts it back. m_selectionMode stays MultiMark in between,
// which is how the second handler knows what to restore.
void ZrSqlGridPrivate::handleBeforeColumnVisibilityChange()
{
    if (m_selectionMode != ZrSqlGrid::MultiMark)
        return;
    moveMultiMarkColumn(false);
    m_gridModel->setMultiMarkEnabled(false);
}

void ZrSqlGridPrivate::handleAfterColumnVisibilityChange()
{
    if (m_selectionMode != ZrSqlGrid::MultiMark)
        return;
    m_gridModel->setMultiMarkEnabled(true);
    moveMultiMarkColumn(true);
}

// Takes over a sort section and order, asking first when sort mode is on and ask is set. Refusing
// ends sort mode, which may bring up the question about unsaved changes, but the new order is
// applied in both cases.
void ZrSqlGridPrivate::setCurrentSortIndex(int index, Qt::SortOrder order, bool refresh, bool ask)
{
    if (index == m_sortIndex && order == m_sortOrder)
        return;
    if (ask && m_gridManager->isSortModeEnabled()) {
        QString question = tr("Do you want to adopt the sort order of this column to the nummeration?");
        if (m_sortModel->hasSortChanged())
            question = QStringLiteral("%1 Your current changes would be lost!").arg(question);
        const int answer = askGrid(q, tr("Adopt the numeration"), question,
                                   {{tr("Yes, adopt the numeration"), ZrStockIcon::action_ok()},
                                    {tr("No, leave the sort mode"), ZrStockIcon::action_cancel()}});
        if (answer != 1)
            m_gridManager->setEnableSortMode(false);
    }
    // Set before the indicator: with sorting enabled the indicator makes the view sort its model,
    // and a sorted() signal that comes back finds equal values and returns at the first test.
    m_sortIndex = index;
    m_sortOrder = order;
    m_view->header()->setSortIndicator(index, order);
    if (refresh)
        q->load();
}

// Shows or hides the position column. Before hiding, its section is moved home while it is still
// there; after showing, the section is looked up again, because it may differ once the column is
// visible.
void ZrSqlGridPrivate::handleAllowSortChange(bool aAllowed)
{
    QHeaderView *header = m_view->header();
    const int position = m_columnManager->sortNumberColumn();
    if (position < 0)
        return;
    int section = m_columnManager->reversTranslate(position);
    if (!aAllowed && section < header->count())
        header->moveSection(header->visualIndex(section), section);
    m_columnManager->setVisible(position, aAllowed);
    if (aAllowed) {
        section = m_columnManager->reversTranslate(position);
        // Place 0 belongs to the check column when multi-marking is on, so the position column
        // takes place 1 then and 0 otherwise.
        if (section < header->count())
            header->moveSection(header->visualIndex(section), m_gridModel->multiMark() ? 1 : 0);
        sizePositionColumn();
    }
}

void ZrSqlGridPrivate::sizePositionColumn()
{
    const int position = m_columnManager->sortNumberColumn();
    if (position < 0)
        return;
    const int section = m_columnManager->reversTranslate(position);
    if (section >= 0 && section < m_view->header()->count())
        m_view->header()->resizeSection(section, s_positionColumnWidth);
}

// Switches sort mode in three steps: explain it on entry or settle unsaved moves on exit, set up
// dragging in the view, then switch the sort model. The exit question has to come before the sort
// model is switched off, since saveNumbering still works with it.
void ZrSqlGridPrivate::handleEnableSortChange(bool aEnabled)
{
    if (aEnabled && ZrSettings::instance()->readBool(s_showInfoBoxSetting)) {
        ZrCommandWindow window;
        window.setCaption(tr("Sort mode activated"));
        window.setDescription(tr("You have activated the sort mode.") + QStringLiteral("<br/>")
                                  + tr("Now you are able to sort by dragging an item and dropping it between another one."),
                              true);
        window.setOption(tr("Do not show this again"), true);
        window.addStockButton(ZrBaseWindow::sbOk, QString());
        window.execute(q, ZrBaseWindow::wpScreenCenter);
        if (window.optionChecked())
            ZrSettings::write(s_showInfoBoxSetting, false);
    }
    if (!aEnabled && m_sortModel->hasSortChanged()) {
        const int answer =
            askGrid(q, tr("Leave the sort mode"),
                    tr("Your are about to leave the sort mode.") + QStringLiteral("<br/>")
                        + tr("Do you want to submit all changes to the database?"),
                    {{tr("Yes, save changes"), ZrStockIcon::action_ok()},
                     {tr("No, discard changes"), ZrStockIcon::action_cancel()}});
        if (answer == 1)
            saveNumbering();
        else
            q->load();
        // Either way the moves are settled: they have been numbered, or load() fetches the rows
        // again. Clearing the flag keeps the question from coming twice.
        m_sortModel->resetSortingChanged();
    }
    m_view->setDropIndicatorShown(aEnabled);
    m_view->setDragEnabled(aEnabled);
    m_view->setAcceptDrops(aEnabled);
    m_view->viewport()->setAcceptDrops(aEnabled);
    m_view->setDragDropMode(aEnabled ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    // Dragging works on the view's selection, not on check marks. The grid stays in
    // ExtendedSelection when sort mode ends.
    if (m_selectionMode == ZrSqlGrid::MultiMark)
        setSelectionMode(ZrSqlGrid::ExtendedSelection);
    m_sortModel->setSortEnabled(aEnabled);
    // Rows are moved within their numbering, so the grid is loaded in ascending order of it. ask
    // is false, because sort mode is already on and the question would come up.
    if (aEnabled)
        setCurrentSortIndex(m_columnManager->sortNumberColumn() - 1, Qt::AscendingOrder, true, false);
}

// Compares each row's place with its stored number and reports the differences through itemSorted;
// no statement is run here, so storing them is left to the receivers. Starting by one, rows
// holding 1, 3, 2 give no signal for the first, old 3 and new 2 for the second, old 2 and new 3
// for the third.
void ZrSqlGridPrivate::saveNumbering()
{
    const int sortColumn = m_columnManager->sortColumn();
    const bool byOne = m_columnManager->isSortStartingByOne();
    const int rows = m_buffer->rowCount(nullptr);
    for (int row = 0; row < rows; ++row) {
        // Rows not loaded yet are read first: a drop may have shifted them too.
        ZrGridItem *item = m_buffer->rowAt(row, nullptr, true);
        if (!item || sortColumn < 0 || sortColumn >= item->countData())
            continue;
        const int oldId = item->dataAt(sortColumn).asVariant().toInt();
        const int newId = byOne ? row + 1 : row;
        if (oldId == newId)
            continue;
        item->dataAt(sortColumn) = ZrSqlVariant(newId);
        item->setUserData(s_gridShownPosition, QVariant());
        // The position text counts from one in both schemes: the fifth row has newId 5 or 4 and
        // gets 5 either way.
        item->setUserData(s_gridStoredPosition,
                          ZrGridModel::number(m_sortModel->index(row, 0), byOne ? newId : newId + 1));
        m_sortModel->updatePosCol(row);
        emit itemSorted(item->key(), oldId, newId);
    }
}

// ---------------------------------------------------------------------------------------------
// ZrSqlGrid

ZrSqlGrid::ZrSqlGrid(QWidget *parent, const std::shared_ptr<ZrSqlGridBuffer> &buffer)
    : ZrWidget(parent)
{
    // selectRows takes a list of int over a queued connection, for which Qt must be able to copy
    // the argument by its registered type. The private object makes that connection, so this comes
    // first.
    qRegisterMetaType<QList<int>>();
    d = new ZrSqlGridPrivate(this, buffer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->m_view);

    connect(d, &ZrSqlGridPrivate::itemSorted, this, &ZrSqlGrid::itemSorted);
    connect(d->m_gridModel, &ZrGridModel::sorted, this,
            [this](int column, Qt::SortOrder order) { setCurrentSortIndex(column, order, true); });
    connect(d->m_gridModel, &ZrSqlGridModel::checksChanged, this, &ZrSqlGrid::selectionChanged);
    connect(d->m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ZrSqlGrid::selectionChanged);
    connect(d->m_view, &QAbstractItemView::doubleClicked, this, &ZrSqlGrid::editRequested);
    connect(d->m_view, &ZrTreeView::notifyContextAction, this, &ZrSqlGrid::handleContextAction);
}

ZrSqlGrid::~ZrSqlGrid()
{
    // The models go with the private object, before the view that shows them.
    d->m_view->blockSignals(true);
    // The dying models would otherwise change the selection and emit signals into a grid that is
    // being taken down.
    if (d->m_view->selectionModel())
        d->m_view->selectionModel()->blockSignals(true);
    delete d;
    d = nullptr;
}

bool ZrSqlGrid::setIdSql(const QString &sql, const ZrSqlVariantList &parameters)
{
    ZrSqlGridStatement record;
    record.sql = sql;
    record.parameters = parameters;
    if (!record.isValid()) {
        d->pushError(tr("Id-Statement: The combination of parameters in the statement and the parameter list does "
                        "not match."));
        return false;
    }
    // The whole record is replaced, so a search condition set before goes with it and has to be
    // set again. An invalid statement leaves the old record in place.
    d->m_idRecord = record;
    return true;
}

bool ZrSqlGrid::setDataSql(const QString &sql, bool prepare, const ZrSqlVariantList &parameters)
{
    d->m_dataPrepared = false;
    ZrSqlGridStatement record;
    record.sql = sql;
    record.parameters = parameters;
    if (sql.isEmpty()) {
        d->pushError(tr("Data-Statement: Statement should not be empty."));
        return false;
    }
    // Without parameters one ? is enough; otherwise there must be fewer parameters than places.
    // For "where a = ? and id = ?" one parameter passes and two are refused, as no place would be
    // left for the id.
    const unsigned int places = static_cast<unsigned int>(sql.count(QLatin1Char('?')));
    // One place stays for the row id, which the buffer binds to the last parameter.
    if (parameters.count() == 0 ? places == 0 : parameters.count() >= places) {
        d->pushError(tr("Data-Statement: One parameter must be empty or you have not set any parameter."));
        return false;
    }
    // Stored before preparing: when only the preparation fails, the result is false but load()
    // will use the new statement.
    d->m_dataRecord = record;
    if (!prepare)
        return true;
    if (!d->m_dataStatement) {
        d->pushError(tr("Error preparing data statement: %1").arg(tr("No database connection")));
        return false;
    }
    try {
        d->m_dataStatement->prepareWaiting(sql);
        d->m_columnManager->gatherColumnInfo(d->m_dataStatement);
        d->m_dataPrepared = true;
        return true;
    } catch (const ZrSqlException &exception) {
        d->pushError(tr("Error preparing data statement: %1").arg(exception.detailedMessage()));
        return false;
    }
}

QString ZrSqlGrid::sqlID() const
{
    return d->idQuery();
}

ZrSqlVariantList ZrSqlGrid::sqlIDParameters() const
{
    return d->m_idRecord.statementParameters();
}

void ZrSqlGrid::setCustomOrderBy(const QString &orderBy)
{
    // Text and switch are separate: an empty text turns the custom clause off, while
    // setCustomOrderClause can turn it off and on later without losing the text.
    d->m_customOrderClause = !orderBy.isEmpty();
    if (orderBy != d->m_customOrderBy)
        d->m_customOrderBy = orderBy;
}

void ZrSqlGrid::setCustomOrderClause(bool enabled)
{
    d->m_customOrderClause = enabled;
}

bool ZrSqlGrid::isCustomOrderClauseEnabled() const
{
    return d->m_customOrderClause;
}

// Starts a fetch in a fixed order: drop the old state, prepare the data statement and learn its
// columns, then build the id statement from them. beforeLoaded() is emitted even if the load
// fails; loaded() only says that the id statement was started, not that rows are there.
bool ZrSqlGrid::load()
{
    emit beforeLoaded();
    // Rows waiting to be marked belong to the old result. Marks for the new one must be asked for
    // after load() has got past this point, not before.
    d->m_pendingRows.clear();
    d->m_buffer->setKeys({});
    d->m_rowMarked = false;
    if (!d->m_idRecord.isValid() || d->m_dataRecord.sql.isEmpty() || !d->m_idStatement) {
        d->pushError(tr("The id and data statements need to be set before calling load!"));
        return false;
    }
    d->m_buffer->clear();
    d->m_idStatement->reset();
    // A reset statement is a new one: the data statement is prepared again.
    d->m_dataStatement->reset();
    d->m_dataPrepared = false;
    try {
        if (!d->m_dataPrepared) {
            d->m_dataStatement->prepareWaiting(d->m_dataRecord.sql);
            d->m_columnManager->gatherColumnInfo(d->m_dataStatement);
            d->m_dataPrepared = true;
        }
        ZrHeaderView *header = d->m_view->headerView();
        const bool hadDefaults = header && !header->columnDefaults().isEmpty();
        const bool stored = d->m_gridManager->loadHeaderSettings();
        // The first layout gives every section the same width; without a stored layout the
        // position column of sort mode keeps its own, in the defaults as well.
        if (header && !hadDefaults && !header->columnDefaults().isEmpty() && !stored
            && d->m_gridManager->isSortModeAllowed()) {
            d->sizePositionColumn();
            header->saveColumnDefaults();
        }
    } catch (const ZrSqlException &exception) {
        d->pushError(tr("Error preparing data statement: %1").arg(exception.detailedMessage()));
        return false;
    }

    // Hidden deleted rows: the sign is a parameter, never part of the text.
    d->m_idRecord.deletedCondition.clear();
    d->m_idRecord.deletedParameters = ZrSqlVariantList();
    if (ZrGridColumn *column = d->m_columnManager->showDeletedColumn()) {
        if (!d->m_contextMenu->showDeletedAction()->isChecked()) {
            // The condition is added only while the menu action is unchecked. Both %1 become the
            // identifier: c.isdeleted gives "(c.isdeleted is null or c.isdeleted = ?)" and one
            // parameter.
            d->m_idRecord.deletedCondition = QStringLiteral("(%1 is null or %1 = ?)").arg(column->getIdentifier());
            d->m_idRecord.deletedParameters << ZrSqlVariant(d->m_columnManager->showDeletedSignTrue());
        }
    }

    // Fixed values fill the first places: two of them go to 0 and 1, and place 2 is left for the
    // row id. They are set on each load, because the statement was reset above.
    const ZrSqlVariantList fixed = d->m_dataRecord.statementParameters();
    for (unsigned int i = 0; i < fixed.count(); ++i)
        d->m_dataStatement->setParam(static_cast<int>(i), fixed[i]);

    try {
        // Only now can the text be built: the order clause and the deletion condition depend on
        // the columns gathered above.
        d->m_idStatement->prepareWaiting(d->idQuery());
    } catch (const ZrSqlException &exception) {
        d->pushError(tr("Error preparing id statement: %1").arg(exception.detailedMessage()));
        return false;
    }
    d->m_idStatement->execute(d->m_idRecord.statementParameters(), true);
    emit loaded();
    return true;
}

void ZrSqlGrid::append(int id)
{
    d->m_gridModel->insertRow(id, 0, d->m_gridModel->rowCount());
}

void ZrSqlGrid::removeRow(int row)
{
    d->m_gridModel->removeRow(d->m_gridModel->index(row, 0));
}

std::shared_ptr<ZrSqlGridBuffer> ZrSqlGrid::buffer() const
{
    return d->m_buffer;
}

ZrGridColumnManager *ZrSqlGrid::columnManager() const
{
    return d->m_columnManager;
}

ZrGridManager *ZrSqlGrid::manager() const
{
    return d->m_gridManager;
}

ZrSqlGridContextMenu *ZrSqlGrid::menu() const
{
    return d->m_contextMenu;
}

ZrTreeView *ZrSqlGrid::view() const
{
    return d->m_view;
}

QAbstractItemModel *ZrSqlGrid::model()
{
    // The inner proxy is returned even when setProxyModel has put another proxy between it and the
    // view.
    return d->m_proxyModel;
}

const QAbstractItemModel *ZrSqlGrid::model() const
{
    return d->m_proxyModel;
}

void ZrSqlGrid::setColumnNames(const QStringList &names)
{
    d->m_gridModel->setColumnNames(names);
    emit columnNamesChanged();
}

int ZrSqlGrid::currentId() const
{
    // View rows are used as buffer rows without mapping, so a proxy set from outside must keep
    // their order. 0 stands for no current row.
    const QModelIndex current = d->m_view->currentIndex();
    if (!current.isValid())
        return 0;
    return d->m_buffer->keyAt(current.row(), nullptr);
}

QList<int> ZrSqlGrid::currentIds() const
{
    if (d->m_selectionMode == MultiMark)
        return d->m_gridModel->checkedIds();
    QList<int> ids;
    if (QItemSelectionModel *selection = d->m_view->selectionModel()) {
        for (const QModelIndex &index : selection->selectedRows(0))
            ids << d->m_buffer->keyAt(index.row(), nullptr);
    }
    return ids;
}

void ZrSqlGrid::selectById(int id)
{
    d->markById(id);
}

void ZrSqlGrid::selectByRow(int row)
{
    d->markRow(row);
}

void ZrSqlGrid::clearSelection()
{
    d->m_view->changeMarkOfAll(Qt::Unchecked);
}

ZrSqlGrid::SelectionMode ZrSqlGrid::selectionMode() const
{
    return d->m_selectionMode;
}

void ZrSqlGrid::setSelectionMode(SelectionMode mode)
{
    d->setSelectionMode(mode);
}

void ZrSqlGrid::setHandleContextActionFunction(const std::function<void(const QModelIndex &)> &function)
{
    m_contextActionFunction = function;
}

bool ZrSqlGrid::handleContextAction(QModelIndex index)
{
    if (!index.isValid() || !m_contextActionFunction)
        return false;
    m_contextActionFunction(index);
    return true;
}

void ZrSqlGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() & Qt::ControlModifier) {
        if (key == Qt::Key_Plus || key == Qt::Key_Insert)
            emit addRequested();
        else if (key == Qt::Key_Minus || key == Qt::Key_Delete)
            emit removeRequested();
        else if (key == Qt::Key_E)
            emit editRequested();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit editRequested();
    }
    // Also called for keys handled above: QWidget ignores the event, so the parent widget gets it
    // as well.
    QWidget::keyPressEvent(event);
}

void ZrSqlGrid::setCurrentSortIndex(int aIndex, Qt::SortOrder aOrder)
{
    setCurrentSortIndex(aIndex, aOrder, true);
}

void ZrSqlGrid::setCurrentSortIndex(int aIndex, Qt::SortOrder aOrder, bool aRefresh)
{
    d->setCurrentSortIndex(aIndex, aOrder, aRefresh, true);
}

void ZrSqlGrid::setEnableHeaderSettings(bool aEnabled)
{
    d->m_gridManager->setEnableHeaderSettings(aEnabled);
}

void ZrSqlGrid::setSectionVisible(unsigned int column, bool visible)
{
    d->m_columnManager->setVisible(static_cast<int>(column), visible);
}

void ZrSqlGrid::moveSection(unsigned int column, unsigned int &position)
{
    const ZrGridColumn info = d->m_columnManager->getInfo(static_cast<int>(column));
    if (!info.isVisible())
        return;
    QHeaderView *header = d->m_view->header();
    const int section = d->m_columnManager->reversTranslate(static_cast<int>(column));
    header->moveSection(header->visualIndex(section), static_cast<int>(position));
    // Hidden columns do not use up a place. Placing columns 0, 1 and 2 in turn from position 0,
    // with column 1 hidden, puts the visible two at 0 and 1 and leaves position at 2.
    ++position;
}

void ZrSqlGrid::resizeSection(unsigned int column, unsigned int width)
{
    if (!d->m_columnManager->getInfo(static_cast<int>(column)).isVisible())
        return;
    d->m_view->header()->resizeSection(d->m_columnManager->reversTranslate(static_cast<int>(column)),
                                       static_cast<int>(width));
}

unsigned int ZrSqlGrid::logicalToVisualIndex(unsigned int section) const
{
    return static_cast<unsigned int>(d->m_view->header()->visualIndex(static_cast<int>(section)));
}

void ZrSqlGrid::setProxyFunction(const ZrProxyGridModel::DataFunction &function, int role, int column)
{
    // Functions live in the inner proxy, so they survive a change of the outer one, which then
    // sees the rewritten values.
    d->m_proxyModel->setProxyFunction(function, role, column);
}

void ZrSqlGrid::setDataProxyFunction(const ZrProxyGridModel::SetDataFunction &function, int role, int column)
{
    d->m_proxyModel->setDataProxyFunction(function, role, column);
}

void ZrSqlGrid::setHeaderProxyFunction(const ZrProxyGridModel::HeaderFunction &function, int role, int section)
{
    d->m_proxyModel->setHeaderProxyFunction(function, role, section);
}

void ZrSqlGrid::setItemFlagProxyFunction(const ZrProxyGridModel::ItemFlagFunction &function, int column)
{
    d->m_proxyModel->setItemFlagProxyFunction(function, column);
}

void ZrSqlGrid::removeProxyFunction(int role, int column)
{
    d->m_proxyModel->removeProxyFunction(role, column);
}

void ZrSqlGrid::setProxyModel(QIdentityProxyModel *proxy)
{
    // The replaced proxy is only unhooked, not deleted; that stays with its owner.
    if (d->m_outerProxy)
        d->m_outerProxy->setSourceModel(nullptr);
    d->m_outerProxy = proxy;
    if (proxy) {
        proxy->setSourceModel(d->m_proxyModel);
        d->m_view->setModel(proxy);
    } else {
        d->m_view->setModel(d->m_proxyModel);
    }
    // A view creates a new selection model for a new model, so the signal is connected again. When
    // the model was already set, the selection model stays the same and UniqueConnection prevents
    // a second connection.
    connect(d->m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ZrSqlGrid::selectionChanged,
            Qt::UniqueConnection);
}

const QStack<QString> &ZrSqlGrid::errorStack() const
{
    return d->m_errors;
}

QString ZrSqlGrid::lastError() const
{
    // A later success does not empty the stack, so the text tells about the last call only if that
    // call returned false.
    return d->m_errors.isEmpty() ? QString() : d->m_errors.top();
}

// ---------------------------------------------------------------------------------------------
// Header and data functions

QVariant _d_headerData_Creationdate(int, const QVariant &, int)
{
    // The header functions from here on ignore section, value and role, so they must be registered
    // for the one role they fit: under role -1 this text would also be the answer for icons, fonts
    // and sizes.
    return QObject::tr("Creationdate");
}

QVariant _d_headerData_Lastchangedate(int, const QVariant &, int)
{
    return QObject::tr("Lastchangedate");
}

QVariant _d_headerData_Name(int, const QVariant &, int)
{
    return QObject::tr("Name");
}

QVariant _d_headerData_Sortid(int, const QVariant &, int)
{
    return QObject::tr("sort id");
}

QVariant _d_headerData_Usercreated(int, const QVariant &, int)
{
    return QObject::tr("Usercreated");
}

QVariant _d_headerData_Userlastchanged(int, const QVariant &, int)
{
    return QObject::tr("Userlastchanged");
}

QVariant _d_headerData_id(int, const QVariant &, int)
{
    return QObject::tr("ID");
}

QVariant _d_headerData_user_deco(int, const QVariant &, int)
{
    // The variant must hold a QIcon, the type Qt's header painting looks for under the decoration
    // role, so the ZrIcon is cast first.
    return QVariant::fromValue(static_cast<QIcon>(ZrIcon::FromStock(QStringLiteral("user_green"), 16)));
}
