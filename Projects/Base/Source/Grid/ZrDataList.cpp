/*
 * Ties a find box, a column chooser and a tree view to a model that reads its rows through SQL.
 * loadData puts the find text into the filter, and execute turns the filter into an id statement
 * and a data statement for the model. When rows arrive, defaultState selects the first one if
 * m_selectFirstRow asks for it, and finishTransaction announces the end of the load. A subclass
 * has to call setFilter before the first show, since showEvent attaches the model and starts
 * loading.
 */
#include "ZrDataList.h"

#include "ZrAbstractSqlFilter.h"
#include "ZrComboBox.h"
#include "ZrDataListModel.h"
#include "ZrHBoxLayout.h"
#include "ZrKeySequenceFilter.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrLogger.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlVariant.h"
#include "ZrTreeView.h"
#include "ZrVBoxLayout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrDataList::ZrDataList(ZrSqlDatabase &database, ZrWidget *parent)
    : ZrWidget(parent)
    , m_buffer(ZrSqlGridBuffer::Create())
{
    m_view = new ZrTreeView;
    m_findEdit = new ZrLineEdit;
    m_findLabel = new ZrLabel;
    m_chooser = new ZrComboBox;
    m_model = new ZrDataListModel(this, database, m_buffer, nullptr);

    m_findLabel->setBuddy(m_findEdit);
    setEnableEditingFinished(true);

    auto *findRow = new ZrHBoxLayout;
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(m_findLabel);
    findRow->addWidget(m_findEdit);
    findRow->addWidget(m_chooser);
    auto *box = new ZrVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(findRow);
    box->addWidget(m_view);
    setLayout(box);

    m_allColumnsKey = QStringLiteral("*");
    // Sets m_allColumnsCaption, which the next line needs. Called from a constructor, it does not
    // reach a subclass's override, so a subclass has to set its own texts.
    retranslateUi();
    m_chooser->addItem(m_allColumnsCaption, m_allColumnsKey);

    m_view->setIndentation(0);
    m_view->setUniformRowHeights(true);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setTabOrder(m_findEdit, m_view);

    connect(m_findEdit, &ZrLineEdit::delayedEditFinished, this, &ZrDataList::loadData);
    connect(m_findEdit, &ZrLineEdit::keyPressed, this, &ZrDataList::keyPressUpOrDown);
    connect(m_findEdit, &ZrLineEdit::returnPressed, this, &ZrDataList::returnPressed);
    // A blocking prepare is what reports the data statement as prepared.
    if (ZrSqlStatementAsync *data = m_buffer->getDataStatement()) {
        // The slot is virtual, so the subclass's setColumnWidth is what runs.
        connect(data, &ZrSqlStatement::preparedWaiting, this, &ZrDataList::setColumnWidth);
        connect(data, &ZrSqlStatement::preparedWaiting, this, &ZrDataList::setFirstRowUpdated);
    }
    connect(this, &ZrDataList::dataChanged, m_model, &ZrDataListModel::modelDataChanged);
    connect(this, &ZrDataList::reloadData, this, &ZrDataList::loadData);
    connect(m_model, &ZrGridModel::rowsUpdated, this, &ZrDataList::defaultState);
    connect(m_model, &ZrDataListModel::fetchFinished, this, &ZrDataList::finishTransaction);
    connect(m_view, &ZrTreeView::returnPressed, this, &ZrDataList::returnPressed);
}

ZrDataList::~ZrDataList()
{
    // The view is a child widget and outlives this destructor body, so it has to let go of the
    // model before the model is deleted.
    m_view->setModel(nullptr);
    delete m_model;
}

void ZrDataList::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_findLabel->setText(tr("&Find:"));
    m_allColumnsCaption = tr("Full search");
}

bool ZrDataList::headerData(QVariant &, int, Qt::Orientation, int) const
{
    return false;
}

bool ZrDataList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return m_model->setData(index, value, role);
}

int ZrDataList::columnCount(const QModelIndex &) const
{
    // A negative count declines, since 0 would be a valid answer.
    return -1;
}

bool ZrDataList::data(QVariant &, const QModelIndex &, int)
{
    return false;
}

QModelIndex ZrDataList::index(int, int, const QModelIndex &)
{
    return QModelIndex();
}

QModelIndex ZrDataList::parent(const QModelIndex &)
{
    return QModelIndex();
}

int ZrDataList::rowCount(const QModelIndex &) const
{
    return -1;
}

QString ZrDataList::searchString() const
{
    return m_findEdit->text();
}

// Loads at once rather than after the typing pause.
void ZrDataList::setSearchString(const QString &text)
{
    m_findEdit->setText(text);
    loadData();
}

void ZrDataList::setFocusOnEditField()
{
    m_findEdit->setFocus();
}

void ZrDataList::setEnableEditingFinished(bool on)
{
    m_findEdit->setDelayedEdit(on, 500);
}

// Each call adds one more filter to the find box and keeps the earlier ones; Qt asks the latest
// first.
void ZrDataList::setKeySequenceFilter(int key, Qt::KeyboardModifier modifier)
{
    auto *filter = new ZrKeySequenceFilter(key, modifier, this);
    connect(filter, &ZrKeySequenceFilter::keySequenceFiltered, this, &ZrDataList::keyFiltered);
    m_findEdit->installEventFilter(filter);
}

// The point is in viewport coordinates; where no row lies, indexAt gives an invalid index.
void ZrDataList::setCurrentIndexByPoint(const QPoint &point)
{
    m_view->setCurrentIndex(m_view->indexAt(point));
}

void ZrDataList::invalidateCurrentRow()
{
    // The role alone carries the request, so the value is empty.
    m_model->setData(m_view->currentIndex(), QVariant(), ZrGridModel::InvalidateRowRole);
}

ZrSqlDatabase &ZrDataList::database() const
{
    return m_model->database();
}

// Keeps only a pointer to the filter, which must therefore live as long as the list may load.
// Nothing is loaded here.
void ZrDataList::setFilter(ZrAbstractSqlFilter &filter, const QString &dataFields, const QString &idField)
{
    m_filter = &filter;
    m_dataFields = dataFields;
    m_idField = idField;
}

void ZrDataList::execute(ZrAbstractSqlFilter &filter, const QString &dataFields, const QString &idField)
{
    const QString idSql = filter.sql(idField, QString(), nullptr);
    // With idField "id" the condition is "id = ?", which limits the data statement to the id given
    // as its parameter.
    const QString dataSql = filter.baseSql(dataFields, QStringLiteral("%1 = ?").arg(idField), nullptr);
    // An unchanged statement text is not prepared again, so the load itself asks for row 0 too.
    m_selectFirstRow = true;
    m_model->execute(idSql, dataSql, filter);
}

void ZrDataList::appendColumn(ZrSqlGeneratorField &field)
{
    m_model->appendColumn(field);
}

void ZrDataList::insertFixColumn(int position, ZrSqlGeneratorField &field)
{
    m_model->insertFixColumn(position, field);
}

bool ZrDataList::setHeaderDisplayRole(int section, const QVariant &value)
{
    return m_model->setHeaderDisplayRole(section, value);
}

QVariant ZrDataList::getData(const QString &field, const QModelIndex &index, int role)
{
    return m_model->getData(field, index, role);
}

QVariant ZrDataList::gridData(const QModelIndex &index, int role)
{
    return m_model->gridData(index, role);
}

QModelIndex ZrDataList::indexOfId(int id)
{
    return m_model->indexOfId(id);
}

QModelIndex ZrDataList::createIndex(int row, int column, void *pointer)
{
    return m_model->createModelIndex(row, column, pointer);
}

int ZrDataList::modelRowCount() const
{
    return m_model->rowCount(QModelIndex());
}

void ZrDataList::setColumns(QList<ZrSqlGeneratorField> aColumns)
{
    m_chooser->clear();
    m_chooser->addItem(m_allColumnsCaption, m_allColumnsKey);
    for (const ZrSqlGeneratorField &column : qAsConst(aColumns)) {
        if (int(column.state) & ZrDataColumns::Searchable)
            m_chooser->addItem(column.displayHeader, column.field);
    }
    // The full search entry counts as well: one searchable column makes 2 and leaves nothing to
    // choose, so the chooser is hidden; two make 3 and show it.
    m_chooser->setVisible(m_chooser->count() > 2);
}

void ZrDataList::loadData()
{
    if (!m_filter) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDataList::loadData", QStringLiteral("No filter set, nothing loaded"));
        return;
    }
    // Comes before the find text and the chosen column are read, so what a directly connected slot
    // changes there still counts for this load.
    emit beforeLoad();
    // If setColumns refills the chooser during execute, the current index changes. Disconnected,
    // that starts no second load from within this one; the choice is saved here and put back
    // afterwards.
    disconnect(m_chooser, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZrDataList::loadData);
    m_filter->clear();
    const int chosen = m_chooser->currentIndex();
    const QString text = m_findEdit->text();
    if (!text.isEmpty()) {
        // The entry's data is either the full search key or the field name of one column, as
        // setColumns stored it.
        const QString key = m_chooser->currentData(Qt::UserRole).toString();
        if (key == m_allColumnsKey)
            m_filter->setFilterAll(ZrSqlVariant(text));
        else
            m_filter->setFilterByName(key, ZrSqlVariant(text));
    }
    execute(*m_filter, m_dataFields, m_idField);
    m_chooser->setCurrentIndex(chosen);
    // The constructor does not make this connection, so a change of the chooser starts loading
    // only after a first load has run.
    connect(m_chooser, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZrDataList::loadData);
}

void ZrDataList::keyPressUpOrDown(QKeyEvent *aEvent)
{
    bool delivered = false;
    switch (aEvent->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        QCoreApplication::sendEvent(m_view, aEvent);
        delivered = true;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Without exactly Ctrl, Home and End stay with the find box and move its text cursor.
        if (aEvent->modifiers() == Qt::ControlModifier) {
            QCoreApplication::sendEvent(m_view, aEvent);
            delivered = true;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A fresh event drops the modifiers, so the view sees a plain page key. sendEvent delivers
        // at once and takes no ownership, so the event may live on the stack.
        QKeyEvent page(QEvent::KeyPress, aEvent->key(), Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(m_view, &page);
        delivered = true;
        break;
    }
    default:
        break;
    }
    if (delivered) {
        // Drops the pending delayed edit: moving through the list does not reload it.
        setEnableEditingFinished(false);
        setEnableEditingFinished(true);
    }
}

bool ZrDataList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // Space in the view reaches the find box as Ctrl+Space, where a filter from
        // setKeySequenceFilter can catch it. Returning false lets the view handle the original key
        // as well.
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QString(), false, 1);
        QCoreApplication::sendEvent(m_findEdit, &space);
        return false;
    }
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            // Qt owns the event and it is gone after delivery, so a slot must use the pointer
            // directly and not through a queued connection. True keeps the click from the view,
            // which leaves its selection as it was.
            emit mouseContextMenueEvent(static_cast<QMouseEvent *>(event));
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit mouseDblClickEvent(static_cast<QMouseEvent *>(event));
            return true;
        }
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void ZrDataList::showEvent(QShowEvent *)
{
    // The view has no model until the first show, so only that show loads; hiding and showing the
    // list again keeps its rows.
    if (m_model && !m_view->model()) {
        m_view->setModel(m_model);
        loadData();
    }
}

void ZrDataList::defaultState()
{
    // An update before the first row is there keeps the selection pending.
    const QModelIndex first = m_model->index(0, 0);
    if (!m_selectFirstRow || !first.isValid())
        return;
    m_view->setCurrentIndex(first);
    // Cleared so that rows arriving later do not pull the user's selection back to the top.
    m_selectFirstRow = false;
    m_findEdit->setFocus();
}

void ZrDataList::finishTransaction()
{
    // Follows the model's fetchFinished, not the return of loadData, so code that needs the
    // fetched rows should wait for afterLoad.
    emit afterLoad();
}

void ZrDataList::setFirstRowUpdated()
{
    // Arms defaultState again: the next update that finds a row 0 selects it.
    m_selectFirstRow = true;
}
