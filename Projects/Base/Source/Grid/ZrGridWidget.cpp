/*
 * Combines a tree view, a find bar and a context menu over one shared SQL grid buffer, and turns
 * sorting, marking, locking, key presses and export into calls on the current grid model. A new
 * sort order runs through sort and refresh into a waiting state, in which editing, sorting and
 * column moves are off; the buffer's fetchStarted signal ends that state through
 * handleFetchStarted. Models are exchanged through setModel, which moves the signal connections
 * along and schedules the old model for deletion. Actions are created on first request, and row
 * locks are kept by record id until they are released or the widget goes.
 */
#include "ZrGridWidget.h"

#include "ZrAction.h"
#include "ZrApplicationImpl.h"
#include "ZrCommandWindow.h"
#include "ZrGridDebugWin.h"
#include "ZrGridFindWin.h"
#include "ZrGridModel.h"
#include "ZrHeaderView.h"
#include "ZrHelpAction.h"
#include "ZrHighDpi.h"
#include "ZrIcon.h"
#include "ZrLineEdit.h"
#include "ZrLockObject.h"
#include "ZrLogger.h"
#include "ZrSettings.h"
#include "ZrSqlGridBuffer.h"
#include "ZrStandardActions.h"
#include "ZrTreeView.h"
#include "ZrVBoxLayout.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Keeps the folder of the last export, not the file name; csvExport offers it as the start folder.
const QString kLastSavePath = QStringLiteral("grid.csvExport.lastSavePath");

// Writes the pointer in hex, padded with zeros to at least 8 digits: 0x1a2b becomes 00001a2b and
// null becomes 00000000. Longer 64-bit addresses are not cut.
QString address(const void *pointer)
{
    return QStringLiteral("%1").arg(reinterpret_cast<quintptr>(pointer), 8, 16, QLatin1Char('0'));
}

// The record id of every index, in list order.
QList<int> recordIds(const QList<QModelIndex> &indexes)
{
    // An index without a record id adds 0, since toInt() of an invalid QVariant is 0. Duplicates
    // stay, so the result is as long as the input.
    QList<int> ids;
    ids.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        ids.append(index.data(ZrGridModel::RecordIdRole).toInt());
    return ids;
}

} // namespace

ZrGridWidget::ZrGridWidget(ZrSqlDatabase &database, QWidget *parent)
    : ZrGridWidget(database, &ZrSqlGridBuffer::Create, parent)
{
}

// The factory is called once, before the view exists. The signal connection below needs a buffer
// object, so the factory has to return one.
ZrGridWidget::ZrGridWidget(ZrSqlDatabase &database,
                           const std::function<std::shared_ptr<ZrSqlGridBuffer>()> &bufferFactory, QWidget *parent)
    : ZrWidget(parent)
    , m_database(database)
    , m_buffer(bufferFactory())
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrGridWidget::ZrGridWidget",
           QStringLiteral("ZrGridWidget::ctor, this: %1, buffer: %2").arg(address(this), address(m_buffer.get())));

    // Created without a parent, like the find bar; setLayout below makes both children of this
    // widget, which then deletes them.
    m_view = new ZrTreeView(nullptr);
    // Lets the tree take one row's height for all rows instead of measuring each, so no row may
    // need a height of its own.
    m_view->setUniformRowHeights(true);
    m_view->header()->setSectionsMovable(true);
    m_view->setShowGrid(true);
    m_view->setSortingEnabled(true);
    m_view->setMouseTracking(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is passed on as this widget's own signal below, so it must not open or close
    // a branch as well.
    m_view->setExpandsOnDoubleClick(false);
    m_view->setAnimation(ZrBackgroundAnimationLoad, true);

    m_contextMenu = new QMenu(this);

    m_findBar = new ZrGridFindWin(nullptr);
    m_findBar->setOptionsVisible(false);
    m_findBar->setFilterVisible(false);
    m_findBar->setHelpAction(new ZrHelpAction(static_cast<QObject *>(this), this));
    m_findBar->setBuddy(m_view);

    auto *layout = new ZrVBoxLayout;
    layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(QMargins(0, 0, 0, 0), this));
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, this));
    layout->addWidget(m_findBar);
    layout->addWidget(m_view);
    setLayout(layout);

    // The three filters share eventFilter, which tells them apart by the watched object: the
    // widget and the viewport for context menus, the view for keys.
    installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);

    // This signal ends the waiting state that refresh begins; without it the grid would stay
    // read-only with its animation running.
    connect(m_buffer.get(), SIGNAL(fetchStarted()), this, SLOT(handleFetchStarted()));
    connect(m_view, SIGNAL(activated(QModelIndex)), this, SLOT(handleActivate(QModelIndex)));
    connect(m_view, SIGNAL(changed(QModelIndex, QModelIndex)), this, SLOT(updateCurrentItem(QModelIndex, QModelIndex)));
    connect(m_view, SIGNAL(notifyContextAction(QModelIndex)), this, SLOT(handleContextAction(QModelIndex)));
    connect(m_view, SIGNAL(doubleClicked(QModelIndex)), this, SIGNAL(doubleClicked(QModelIndex)));
    connect(m_findBar, SIGNAL(returnPressed()), this, SLOT(handleReturnPress()));
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance())
        connect(application, SIGNAL(debugRequest()), this, SLOT(onDebugAction()));
}

ZrGridWidget::~ZrGridWidget()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrGridWidget::~ZrGridWidget",
           QStringLiteral("ZrGridWidget::dtor, this: %1, buffer: %2").arg(address(this), address(m_buffer.get())));
    removeEventFilter(this);
    // The debug window has no parent, so nothing else would delete it.
    if (m_debugWin) {
        m_debugWin->deleteLater();
        m_debugWin = nullptr;
    }
    // Locks still held go with the widget, so their rows are free again.
    qDeleteAll(m_rowLocks);
    m_rowLocks.clear();
    // The buffer is shared and can outlive this widget. Its signals are cut before the model goes,
    // so no fetch start reaches a widget that is being taken apart.
    if (m_buffer)
        disconnect(m_buffer.get(), nullptr, this, nullptr);
    // Runs while the find bar, view and buffer still exist, because setModel disconnects signals
    // between them. The old model is deleted later and holds its own shared pointer to its buffer.
    setModel(nullptr);
    m_buffer.reset();
}

// Replaces the model and schedules the previous one for deletion, so callers must not keep using
// the old pointer. Null is allowed and leaves the view without a model.
void ZrGridWidget::setModel(ZrGridModel *model)
{
    ZrGridModel *old = this->model();
    // Setting the same model again must stop here, or the code below would schedule the model in
    // use for deletion.
    if (model && model == old)
        return;
    if (old) {
        disconnect(old, SIGNAL(firstRowsReceived()), this, SLOT(handleFocusQueue()));
        disconnect(old, SIGNAL(sorted(int, Qt::SortOrder)), this, SLOT(sort(int, Qt::SortOrder)));
        disconnect(old, SIGNAL(forNotifyMarkedIndexFetched(QVariant, QModelIndex)), this,
                   SLOT(selectId(QVariant, QModelIndex)));
        disconnect(old, SIGNAL(rowCountChanged(int)), m_findBar, SLOT(updateAmountOfRows(int)));
        old->deleteLater();
    }
    // Removed on each change and made again below for a new model. Without this step a second
    // model would leave two connections, and one change of the limit would call setRowLimit twice.
    if (m_buffer)
        disconnect(m_findBar, SIGNAL(rowLimitChanged(ZrGridBuffer::RowLimit)), m_buffer.get(),
                   SLOT(setRowLimit(ZrGridBuffer::RowLimit)));
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrGridWidget::setModel",
           QStringLiteral("ZrGridWidget::setModel, this: %1, modelOld: %2, modelNew: %3")
               .arg(address(this), address(old), address(model)));
    m_view->setModel(model);
    if (!model)
        return;
    connect(model, SIGNAL(firstRowsReceived()), this, SLOT(handleFocusQueue()));
    connect(model, SIGNAL(sorted(int, Qt::SortOrder)), this, SLOT(sort(int, Qt::SortOrder)));
    connect(model, SIGNAL(forNotifyMarkedIndexFetched(QVariant, QModelIndex)), this,
            SLOT(selectId(QVariant, QModelIndex)));
    connect(model, SIGNAL(rowCountChanged(int)), m_findBar, SLOT(updateAmountOfRows(int)));
    if (m_buffer)
        connect(m_findBar, SIGNAL(rowLimitChanged(ZrGridBuffer::RowLimit)), m_buffer.get(),
                SLOT(setRowLimit(ZrGridBuffer::RowLimit)));
}

// Gives null when the view has no model or one that is not a ZrGridModel, so callers check the
// result before using it.
ZrGridModel *ZrGridWidget::model() { return qobject_cast<ZrGridModel *>(m_view->model()); }

const ZrGridModel *ZrGridWidget::model() const { return qobject_cast<const ZrGridModel *>(m_view->model()); }

ZrTreeView *ZrGridWidget::view() { return m_view; }

const ZrTreeView *ZrGridWidget::view() const { return m_view; }

ZrGridFindWin &ZrGridWidget::findBar() { return *m_findBar; }

std::shared_ptr<ZrSqlGridBuffer> ZrGridWidget::buffer() const { return m_buffer; }

ZrSqlDatabase &ZrGridWidget::database() { return m_database; }

QMenu &ZrGridWidget::contextMenu() { return *m_contextMenu; }

const QPair<int, Qt::SortOrder> &ZrGridWidget::currentSort() const { return m_currentSort; }

// Creates an action on first request and returns the same object from then on; the widget is its
// parent and deletes it. A key outside the switch gives null and is not stored.
ZrAction *ZrGridWidget::getAction(ZrGridWidget::Actions key)
{
    if (ZrAction *action = m_actions.value(key))
        return action;
    ZrAction *action = nullptr;
    switch (key) {
    case CsvExportAction:
        action = new ZrAction(ZrIcon::FromStock(QStringLiteral("action_csv_export"), 16), QString(), this);
        connect(action, SIGNAL(triggered()), this, SLOT(csvExport()));
        break;
    case MultiMarkAction:
        action = new ZrAction(ZrIcon::FromStock(QStringLiteral("action_multimark"), 16), QString(), this);
        action->setCheckable(true);
        // The checked state arrives as aDoNotShowMessage: checking the action shows no notice.
        connect(action, SIGNAL(triggered(bool)), this, SLOT(toggleMultiMark(bool)));
        break;
    case MarkAllAction:
        action = new ZrCheckAllAction(this);
        connect(action, SIGNAL(triggered()), this, SLOT(multiMarkAll()));
        break;
    case MarkNoneAction:
        action = new ZrCheckNoneAction(this);
        connect(action, SIGNAL(triggered()), this, SLOT(multiMarkNone()));
        break;
    case MarkInvertAction:
        action = new ZrCheckInvertAction(this);
        connect(action, SIGNAL(triggered()), this, SLOT(multiMarkInvert()));
        break;
    default:
        return nullptr;
    }
    // Has to come before translateActions, which finds the actions through this map and would
    // otherwise leave the new one without a text.
    m_actions.insert(key, action);
    if (key == CsvExportAction || key == MultiMarkAction)
        translateActions();
    return action;
}

// Looks the actions up in the map instead of calling getAction, so a language change does not
// create actions nobody asked for.
void ZrGridWidget::translateActions()
{
    if (ZrAction *action = m_actions.value(CsvExportAction)) {
        action->setText(tr("CSV-Export"));
        action->setToolTip(tr("Exports the current view as a Csv-File."));
    }
    if (ZrAction *action = m_actions.value(MultiMarkAction)) {
        action->setText(tr("Mark"));
        action->setToolTip(tr("If activated, you are able to select more than one entry."));
    }
}

// Returns whether the trimmed name differs from the current one, so " main " after "main" gives
// false. A first name is just stored, and firstShowEvent applies it through initColumnsInternal;
// replacing an existing name sets the columns up again at once.
bool ZrGridWidget::setColumnSettingName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed == m_columnSettingName)
        return false;
    const bool hadName = !m_columnSettingName.isEmpty();
    m_columnSettingName = trimmed;
    if (hadName)
        initColumnsInternal();
    return true;
}

QString ZrGridWidget::columnSettingName() const { return m_columnSettingName; }

void ZrGridWidget::setMultiMarkSetting(const QString &name) { m_multiMarkSetting = name; }

QString ZrGridWidget::multiMarkSetting() const { return m_multiMarkSetting; }

void ZrGridWidget::setMultiMarkNotifySetting(const QString &name) { m_multiMarkNotifySetting = name; }

QString ZrGridWidget::multiMarkNotifySetting() const { return m_multiMarkNotifySetting; }

void ZrGridWidget::setShowDeletedSetting(const QString &name) { m_showDeletedSetting = name; }

QString ZrGridWidget::showDeletedSetting() const { return m_showDeletedSetting; }

QString ZrGridWidget::progressAverageSetting() const { return QString(); }

void ZrGridWidget::setProgressAverageSetting(const QString &) {}

bool ZrGridWidget::editable() const { return m_editable; }

// Also switches the context menu and the modifier click. A separate setShowContextMenu call
// therefore lasts until the next setEditable, which the start and the end of a wait make too.
void ZrGridWidget::setEditable(bool editable)
{
    m_editable = editable;
    setShowContextMenu(editable);
    setModifierLeftClickAllowed(editable);
}

void ZrGridWidget::setShowContextMenu(bool show) { m_showContextMenu = show; }

void ZrGridWidget::setModifierLeftClickAllowed(bool allowed)
{
    m_modifierLeftClickAllowed = allowed;
    m_view->setMouseTracking(allowed);
}

void ZrGridWidget::setRestoreColumnSorting(bool restore) { m_restoreColumnSorting = restore; }

void ZrGridWidget::setLockType(ZrLockTypes type) { m_lockType = type; }

ZrLockTypes ZrGridWidget::lockType() const { return m_lockType; }

void ZrGridWidget::setCurrentModelIndex(const QModelIndex &index) { m_view->setCurrentIndex(index); }

void ZrGridWidget::invalidateById(int id)
{
    if (ZrGridModel *gridModel = model())
        gridModel->invalidateById(id);
}

// This is the view's current index, which need not be among the marks that markedItems returns.
QModelIndex ZrGridWidget::markedItem() const { return m_view->currentIndex(); }

// Marks in the model take precedence over the selection: with two rows marked and a third
// selected, the two marked ones are returned. The persistent indexes become plain ones here, so
// the list should not be kept across model changes.
QList<QModelIndex> ZrGridWidget::markedItems() const
{
    QList<QModelIndex> result;
    if (const ZrGridModel *gridModel = model()) {
        for (const QPersistentModelIndex &index : gridModel->markedItems())
            result.append(index);
    }
    // Without marks the selected rows count, each by its index in column 0. A view without a model
    // has no selection model, hence the check.
    if (result.isEmpty() && m_view->selectionModel())
        result = m_view->selectionModel()->selectedRows(0);
    return result;
}

QList<int> ZrGridWidget::markedIds() const { return recordIds(markedItems()); }

// Builds the sort expression from what the model's header reports for the sorted column. Without a
// model or an expression both arguments stay as they were; columns is appended to and not cleared,
// so the caller passes in an empty list if it wants just these numbers.
void ZrGridWidget::buildOrderBy(QString &orderBy, QList<int> &columns)
{
    const ZrGridModel *gridModel = model();
    if (!gridModel)
        return;
    const QVariant expression = gridModel->headerData(m_currentSort.first, Qt::Horizontal, OrderByExpressionRole);
    if (!expression.isValid())
        return;
    const QVariant number = gridModel->headerData(m_currentSort.first, Qt::Horizontal, OrderByNumberRole);
    if (number.isValid())
        columns.append(number.toInt());
    // With the expression A.NAME sorted ascending and A.ID as second column, the result is
    // "(A.NAME) asc , (A.ID) desc". The brackets keep a compound expression together in front of
    // its direction.
    QString text = QStringLiteral("(%1) %2")
                       .arg(expression.toString(), m_currentSort.second == Qt::AscendingOrder ? QStringLiteral("asc")
                                                                                             : QStringLiteral("desc"));
    // -1 stands for no second column. The second one is sorted descending whatever the direction
    // of the first, and is left out if it has no expression.
    if (m_secondSortColumn != -1) {
        const QVariant second = gridModel->headerData(m_secondSortColumn, Qt::Horizontal, OrderByExpressionRole);
        if (second.isValid()) {
            text += QStringLiteral(" , (%1) desc").arg(second.toString());
            const QVariant secondNumber = gridModel->headerData(m_secondSortColumn, Qt::Horizontal, OrderByNumberRole);
            if (secondNumber.isValid())
                columns.append(secondNumber.toInt());
        }
    }
    orderBy = text;
}

// take removes the entry and gives null for an unknown id, and deleting null does nothing, so
// callers need not check first.
void ZrGridWidget::releaseLock(int id)
{
    delete m_rowLocks.take(id);
}

// Keeps one lock object per record id. An id that is already locked, or that occurs twice in the
// list, has its old lock deleted and a new one made.
void ZrGridWidget::lockRows(QList<QModelIndex> &indexes)
{
    for (const QModelIndex &index : qAsConst(indexes)) {
        const int id = index.data(ZrGridModel::RecordIdRole).toInt();
        if (m_rowLocks.contains(id))
            releaseLock(id);
        // The lock type is read at this moment, so a later setLockType leaves existing locks as
        // they are.
        auto *lock = new ZrLockObject(m_lockType);
        // Stored before lock() runs, so the map already owns the object if that call throws.
        m_rowLocks.insert(id, lock);
        lock->lock(id);
    }
}

void ZrGridWidget::unlockRow(const QModelIndex &index)
{
    QList<QModelIndex> indexes {index};
    unlockRows(indexes);
}

void ZrGridWidget::unlockRows(QList<QModelIndex> &indexes) { unlockRows(recordIds(indexes)); }

// Ids without a lock are skipped, which also covers an id listed twice: the first pass removes its
// entry. Working by id allows unlocking when the row's index is no longer at hand.
void ZrGridWidget::unlockRows(const QList<int> &ids)
{
    for (int id : ids) {
        ZrLockObject *lock = m_rowLocks.value(id);
        if (!lock)
            continue;
        lock->unlock();
        releaseLock(id);
    }
}

// The first call creates the window but does not show it; onDebugAction toggles its visibility and
// does nothing until this method has run once.
void ZrGridWidget::debugLog(const QString &idSql, const QList<QVariant> &idParams, const QString &dataSql,
                            const QList<QVariant> &dataParams, const QString &childSql,
                            const QList<QVariant> &childParams)
{
    if (!m_debugWin)
        m_debugWin = new ZrGridDebugWin(nullptr);
    m_debugWin->setId(idSql, idParams);
    m_debugWin->setData(dataSql, dataParams);
    m_debugWin->setChild(childSql, childParams);
}

void ZrGridWidget::retranslateUi()
{
    translateActions();
    ZrWidget::retranslateUi();
}

// Prepares for new data and starts no query itself: the count goes to 0 and the wait begins, which
// lasts until the buffer reports fetchStarted.
void ZrGridWidget::refresh()
{
    m_findBar->updateAmountOfRows(0);
    // Read before the wait clears the current row; selectById later puts the view back to this
    // position.
    m_horizontalScrollPosition = m_view->horizontalScrollBar()->value();
    startWaitingForExecution();
}

void ZrGridWidget::csvExport()
{
    QString folder = ZrSettings::instance()->readString(kLastSavePath);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("CSV-Export"), folder,
        tr("All files") + QStringLiteral(" (*.*);;") + tr("CSV-File") + QStringLiteral(" (*.csv)"));
    // An empty name means the dialog was cancelled, and the remembered folder stays unchanged.
    if (fileName.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = m_view->csvExport(fileName, QStringLiteral(";"));
    // Override cursors are stacked, so each one set needs its restore; it happens before the
    // warning, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    // Remembered even if the export failed. For /data/out/list.csv the setting becomes /data/out.
    ZrSettings::write(kLastSavePath, QFileInfo(fileName).path());
    if (!written) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrGridWidget::csvExport",
               QStringLiteral("Export failed. File: %1").arg(fileName));
        QMessageBox::warning(this, tr("CSV-Export"),
                             tr("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(fileName)));
    }
}

// Takes the action's checked state as the truth and brings the model, the saved setting, the three
// mark actions and the selection mode into line with it. A call without a change still updates the
// actions and the selection mode, which firstShowEvent relies on.
void ZrGridWidget::toggleMultiMark(bool aDoNotShowMessage)
{
    ZrGridModel *gridModel = model();
    if (!gridModel)
        return;
    ZrAction *multiMark = getAction(MultiMarkAction);
    const bool old = gridModel->multiMark();
    const bool checked = multiMark->isChecked();
    if (checked != old) {
        gridModel->setMultiMark(checked);
        if (!m_multiMarkSetting.isEmpty())
            ZrSettings::write(m_multiMarkSetting, checked);
    }
    for (Actions key : {MarkAllAction, MarkNoneAction, MarkInvertAction})
        getAction(key)->setEnabled(checked);

    // The model is asked again after setMultiMark, so the notice needs a model that really
    // switched on. It also needs an editable grid and a notify setting that is named and still
    // true.
    if (gridModel->multiMark() && gridModel->multiMark() != old && m_editable && !m_multiMarkNotifySetting.isEmpty()
        && ZrSettings::instance()->readBool(m_multiMarkNotifySetting) && !aDoNotShowMessage) {
        ZrCommandWindow notice(nullptr);
        notice.setCaption(tr("Multi mark enabled"));
        notice.setDescription(tr("Please notice that functions are performed for all marked entrys."), true);
        notice.setOption(tr("Do not show this message again."), false);
        notice.addStockButton(ZrBaseWindow::sbOk, QString());
        notice.execute(this, ZrBaseWindow::wpParentCenter);
        // Storing false makes the readBool test above fail from then on, so the notice stays away.
        if (notice.optionChecked())
            ZrSettings::write(m_multiMarkNotifySetting, false);
    }

    // The || is evaluated before the ?:, so selection is single when multi mark is on or its
    // action is hidden. Several rows can be selected just when the action is visible and switched
    // off.
    m_view->setSelectionMode(gridModel->multiMark() || !multiMark->isVisible() ? QAbstractItemView::SingleSelection
                                                                                : QAbstractItemView::ExtendedSelection);
}

// Like the two methods below, this does nothing while the multi mark action is unchecked, so marks
// cannot be set by a call made outside multi mark mode.
void ZrGridWidget::multiMarkAll()
{
    ZrGridModel *gridModel = model();
    if (gridModel && getAction(MultiMarkAction)->isChecked())
        gridModel->markAllItems();
}

void ZrGridWidget::multiMarkNone()
{
    ZrGridModel *gridModel = model();
    if (gridModel && getAction(MultiMarkAction)->isChecked())
        gridModel->resetMarkeditems();
}

void ZrGridWidget::multiMarkInvert()
{
    ZrGridModel *gridModel = model();
    if (gridModel && getAction(MultiMarkAction)->isChecked())
        gridModel->invertMarkedItems();
}

// Puts the row at the top, then goes back one scroll step so that something of what precedes it
// stays in sight. At the very top the extra step has no effect.
void ZrGridWidget::scrollToTopLess(const QModelIndex &index)
{
    m_view->scrollTo(index, QAbstractItemView::PositionAtTop);
    m_view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

// Looks the id up, then loads its parents and looks again. If the row is still not there, the
// model is asked to report it, and its forNotifyMarkedIndexFetched signal later selects the row
// through selectId.
void ZrGridWidget::selectById(int aId)
{
    ZrGridModel *gridModel = model();
    if (!gridModel)
        return;
    QModelIndex index = gridModel->indexOfId(aId);
    if (!index.isValid()) {
        gridModel->loadParentItems(aId);
        index = gridModel->indexOfId(aId);
        if (!index.isValid()) {
            gridModel->setFetchedNotification(aId);
            return;
        }
    }
    if (gridModel->modelType() == ZrGridModel::Tree && index.parent().isValid()) {
        m_view->updateGeometry();
        // Collects the ancestors with the outermost first: for a row under A and then B the list
        // is A, B, so A is opened before B.
        QList<QModelIndex> chain;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            chain.prepend(parent);
        for (const QModelIndex &parent : qAsConst(chain))
            if (!m_view->isExpanded(parent))
                m_view->expand(parent);
    }
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToTopLess(index);
    // scrollTo can also move the view sideways, so the position saved by refresh is set again.
    m_view->horizontalScrollBar()->setValue(m_horizontalScrollPosition);
}

void ZrGridWidget::selectFirst() { m_view->selectFirst(); }

// Section 1 is the default of the model's multiMarkColumn(). The width is set before
// initColumnsInternal saves the column defaults.
void ZrGridWidget::initColumns(ZrHeaderView &header)
{
    const ZrGridModel *gridModel = model();
    if (gridModel && gridModel->useMultiMark())
        header.resizeSection(1, 26);
}

void ZrGridWidget::initContextMenu(QMenu &) {}

void ZrGridWidget::clearPreview() {}

void ZrGridWidget::firstShowEvent(QShowEvent *event)
{
    bool insideWindow = false;
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // Compares class names through the meta object, so the ZrWindow type need not be known
        // here. A grid outside such a window translates itself on first show.
        if (ancestor->inherits("ZrWindow")) {
            insideWindow = true;
            break;
        }
    }
    if (!insideWindow)
        retranslateUi();
    ZrWidget::firstShowEvent(event);
    // The two calls form a loop: Tab goes from the search field to the view and from there back to
    // the field.
    setTabOrder(&m_findBar->edit(), m_view);
    setTabOrder(m_view, &m_findBar->edit());
    toggleMultiMark(true);
    // The call above creates this action if a model is set; without a model it returns early and
    // the pointer can be null here.
    ZrAction *multiMark = m_actions.value(MultiMarkAction);
    if (multiMark && !m_multiMarkSetting.isEmpty() && ZrSettings::instance()->readBool(m_multiMarkSetting)) {
        {
            // Listeners to the action's toggled signal are kept out while the saved state is
            // restored; the call after the block then applies it once, without the notice.
            const QSignalBlocker blocker(multiMark);
            multiMark->setChecked(true);
        }
        toggleMultiMark(true);
    }
    initColumnsInternal();
    handleFocusQueue();
    initContextMenu(contextMenu());
    translateActions();
}

bool ZrGridWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the event when the menu is switched off; otherwise it goes on to
    // contextMenuEvent.
    if (watched == this && event->type() == QEvent::ContextMenu)
        return !m_showContextMenu;
    if (watched == m_view->viewport() && event->type() == QEvent::ContextMenu) {
        auto *received = static_cast<QContextMenuEvent *>(event);
        // Sent again to this widget, so it passes the check above and the menu switch is decided
        // in one place. The local position still refers to the viewport, which does no harm as the
        // menu opens at the global one.
        QContextMenuEvent forwarded(received->reason(), received->pos(), received->globalPos());
        QApplication::instance()->notify(this, &forwarded);
        return true;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            handleReturnPress();
            // Consumed here, because the view could otherwise emit activated for the same key and
            // reach edit a second time through handleActivate.
            return true;
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
            // An exact match: Ctrl+C is taken, while Ctrl+Shift+C goes on to the view.
            if (modifiers == Qt::ControlModifier) {
                if (key->key() == Qt::Key_C)
                    emit copyPressed();
                else if (key->key() == Qt::Key_V)
                    emit pastePressed();
                else
                    emit cutPressed();
                return true;
            }
            break;
        case Qt::Key_D: {
            const Qt::KeyboardModifiers all = Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier;
            // The mask ignores further modifiers such as the keypad flag, but Alt, Shift and Ctrl
            // must all be held.
            if ((modifiers & all) == all) {
                onDebugAction();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ZrGridWidget::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_contextMenu->actions().isEmpty())
        m_contextMenu->popup(event->globalPos());
}

bool ZrGridWidget::handleContextAction(QModelIndex) { return false; }

// Receives the model's sorted signal; a sort chosen in the view starts a refresh and drops the
// second sort column.
void ZrGridWidget::sort(int aColumnIndex, Qt::SortOrder aOrder) { sort(aColumnIndex, aOrder, true, -1); }

void ZrGridWidget::sort(int aColumnIndex, Qt::SortOrder aOrder, bool aRefresh, int aSecondColumn)
{
    // The model can report a sort that is already in force; stopping here avoids fetching the same
    // order again.
    if (m_currentSort.first == aColumnIndex && m_currentSort.second == aOrder)
        return;
    m_currentSort = qMakePair(aColumnIndex, aOrder);
    m_secondSortColumn = aSecondColumn;
    // With a refresh the indicator is set by stopWaitingForExecution, once the fetch has started.
    // Without one it is set right away, unless the column is -1, which means unsorted.
    if (aRefresh)
        refresh();
    else if (aColumnIndex != -1)
        setSortIndicatorSilently();
}

void ZrGridWidget::setSortIndicatorSilently()
{
    QAbstractItemModel *itemModel = m_view->model();
    // Moving the indicator makes the view call the model's sort. With the model's signals blocked,
    // its sorted signal cannot start another refresh; a null model is fine for the blocker.
    const QSignalBlocker blocker(itemModel);
    m_view->header()->setSortIndicator(m_currentSort.first, m_currentSort.second);
}

void ZrGridWidget::updateCurrentItem(QModelIndex, QModelIndex) {}

void ZrGridWidget::startWaitingForExecution()
{
    // A second call must not run on: it would save the already switched-off editable state, and
    // the grid would stay read-only after the wait.
    if (m_waitingForExecution)
        return;
    m_waitingForExecution = true;
    m_focusBeforeWaiting = focusWidget();
    m_editableBeforeWaiting = m_editable;
    m_view->setSortingEnabled(false);
    m_view->setCurrentIndex(QModelIndex());
    m_view->header()->setSectionsMovable(false);
    m_findBar->setWithholdSignals(true);
    setEditable(false);
    m_view->startAnimation();
}

void ZrGridWidget::stopWaitingForExecution()
{
    ZrGridModel *gridModel = model();
    // setSortingEnabled(true) sorts at once by the header's current indicator. If the model's
    // sorted signal were still connected, that could call refresh and begin a new wait.
    if (gridModel)
        disconnect(gridModel, SIGNAL(sorted(int, Qt::SortOrder)), this, SLOT(sort(int, Qt::SortOrder)));
    m_view->setSortingEnabled(true);
    if (gridModel)
        connect(gridModel, SIGNAL(sorted(int, Qt::SortOrder)), this, SLOT(sort(int, Qt::SortOrder)));
    m_findBar->setWithholdSignals(false);
    m_view->header()->setSectionsMovable(true);
    setEditable(m_editableBeforeWaiting);
    // Focus is given back just to the search field, so that typing there can go on across a
    // refresh.
    if (m_focusBeforeWaiting && m_focusBeforeWaiting == &m_findBar->edit()) {
        m_findBar->edit().setFocus();
        m_focusBeforeWaiting = nullptr;
    }
    m_view->stopAnimation();
    m_view->hideAnimation();
    if (m_currentSort.first != -1)
        setSortIndicatorSilently();
    // Reset last, so a startWaitingForExecution triggered by the steps above returns at once.
    m_waitingForExecution = false;
}

void ZrGridWidget::initColumnsInternal()
{
    ZrHeaderView *header = m_view->headerView();
    if (!header)
        return;
    // Setting up the columns can make the header report changes, which would overwrite the stored
    // layout before it is read. initHeaderModifyConnect connects the slot again at the next fetch
    // start.
    disconnect(header, SIGNAL(modified()), this, SLOT(saveHeaderSettings()));
    initColumns(*header);
    // Taken before the stored layout is loaded, so the defaults come from initColumns and not from
    // the user's changes.
    header->saveColumnDefaults();
    if (m_columnSettingName.isEmpty())
        return;
    const QString text = QString::fromUtf8(ZrSettings::instance()->readBinary(m_columnSettingName));
    if (text.isEmpty())
        return;
    try {
        header->loadColumnState(text, m_restoreColumnSorting);
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrGridWidget::initColumnsInternal",
               QStringLiteral("Unreadable header layout kept out. Setting: %1, Error: %2")
                   .arg(m_columnSettingName, QString::fromLocal8Bit(error.what())));
    }
}

void ZrGridWidget::keyPressEvent(QKeyEvent *aEvent)
{
    const Qt::KeyboardModifiers modifiers = aEvent->modifiers();
    // Ctrl must be held without Shift. Keys handled here still go on to QWidget, which ignores
    // them, so the parent widget sees them too.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier)) {
        switch (aEvent->key()) {
        case Qt::Key_E: edit(nullptr); break;
        case Qt::Key_Plus:
        case Qt::Key_BracketRight:
        case Qt::Key_Insert: add(); break;
        case Qt::Key_Minus:
        case Qt::Key_Delete: deleteItems(0); break;
        default: break;
        }
    }
    QWidget::keyPressEvent(aEvent);
}

void ZrGridWidget::add() {}

void ZrGridWidget::deleteItems(int) {}

// A null pointer means that no index is given, as from Ctrl+E and handleActivate.
// handleReturnPress passes the address of a local index, so the pointer must not be kept after the
// call.
void ZrGridWidget::edit(const QModelIndex *) {}

// Finishes a selectById whose row had not arrived yet. Unlike there, the view goes to the left
// edge instead of the saved position.
void ZrGridWidget::selectId(QVariant, QModelIndex aIndex)
{
    m_view->setCurrentIndex(aIndex);
    scrollToTopLess(aIndex);
    m_view->horizontalScrollBar()->setValue(0);
}

void ZrGridWidget::saveHeaderSettings()
{
    if (m_columnSettingName.isEmpty())
        return;
    // Stored as UTF-8 bytes, the form initColumnsInternal reads back.
    ZrSettings::write(m_columnSettingName, m_view->headerView()->saveColumnState().toUtf8());
}

void ZrGridWidget::initHeaderModifyConnect()
{
    // Runs at every fetch start; without the unique flag each fetch would add a connection and one
    // header change would be saved several times.
    connect(m_view->headerView(), SIGNAL(modified()), this, SLOT(saveHeaderSettings()), Qt::UniqueConnection);
}

void ZrGridWidget::handleFocusQueue()
{
    m_view->selectFirst();
    m_view->horizontalScrollBar()->setValue(0);
}

// Serves both the search field and the view. The signal is sent even if the grid is read-only or
// has no current row, so receivers must expect an invalid index.
void ZrGridWidget::handleReturnPress()
{
    const QModelIndex current = m_view->currentIndex();
    if (m_editable && current.isValid())
        edit(&current);
    emit returnPressed(current);
}

void ZrGridWidget::handleActivate(QModelIndex aIndex)
{
    if (!aIndex.isValid())
        return;
    edit(nullptr);
    emit doubleClicked(aIndex);
}

void ZrGridWidget::onDebugAction()
{
    if (!m_debugWin)
        return;
    m_debugWin->setVisible(!m_debugWin->isVisible());
}

void ZrGridWidget::handleFetchStarted()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrGridWidget::handleFetchStarted",
           QStringLiteral("ZrGridWidget::handleFetchStarted, this: %1, m_impl: %2")
               .arg(address(this), address(m_buffer.get())));
    // Header changes are saved from the first fetch on, so what happens while the columns are
    // being set up is not written to the settings.
    initHeaderModifyConnect();
    stopWaitingForExecution();
    clearPreview();
}

std::vector<int> QModelIndexListToIntArray(const QList<QModelIndex> &indexes)
{
    const QList<int> ids = recordIds(indexes);
    return std::vector<int>(ids.cbegin(), ids.cend());
}

// A QSet has no defined order, so callers must not rely on the order of the result.
std::vector<int> QSetToIntArray(const QSet<int> &values)
{
    return std::vector<int>(values.cbegin(), values.cend());
}
