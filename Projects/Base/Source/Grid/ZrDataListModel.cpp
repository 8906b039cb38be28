/*
 * Runs a list's key query and shows its rows under columns described from a second statement, the
 * data statement. execute prepares both, reads the captions, builds the columns, resets the model
 * and only then starts the key query. The data statement is prepared here for its column
 * description and handed to the shared buffer in the constructor. Both statements and the caption
 * lookup work in one read transaction, which is committed when the key fetch finishes. Count,
 * index, parent and header lookups ask the owning list first and fall back to the grid model or to
 * m_columns.
 */
#include "ZrDataListModel.h"

#include "ZrAbstractSqlFilter.h"
#include "ZrDataList.h"
#include "ZrLogger.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QSignalBlocker>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrDataListModel::ZrDataListModel(ZrDataList *list, ZrSqlDatabase &database,
                                 const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent)
    : ZrTableGridModel(buffer, parent)
    , m_list(list)
    , m_database(&database)
    , m_transaction(new ZrSqlTransaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction))
    , m_fetch(new ZrSqlStatementAsync(database, *m_transaction))
    , m_data(new ZrSqlStatementAsync(database, *m_transaction))
{
    // A queued connection can carry the argument of loaded only when its type is registered.
    qRegisterMetaType<QList<ZrSqlGeneratorField>>();
    if (buffer)
        buffer->setStatements(*m_data, *m_fetch, nullptr, nullptr, nullptr);
    // Connected before the list, so with direct connections the model already holds the new
    // columns when ZrDataList::setColumns runs.
    connect(this, &ZrDataListModel::loaded, this, &ZrDataListModel::setHeaders);
    if (m_list)
        connect(this, &ZrDataListModel::loaded, m_list, &ZrDataList::setColumns);
    connect(m_fetch, &ZrSqlStatementAsync::fetchFinished, this, &ZrDataListModel::fetchFinished);
    connect(m_fetch, &ZrSqlStatementAsync::fetchFinished, m_transaction, &ZrSqlTransaction::commitWaiting);
    // The two corner indexes are dropped: views are told that the whole layout changed.
    connect(this, &ZrDataListModel::modelDataChanged, this, [this] { emit layoutChanged(); });
}

ZrDataListModel::~ZrDataListModel()
{
    // Requested in this order so that, on one thread, the event loop deletes both statements
    // before the transaction they were built on.
    m_fetch->deleteLater();
    m_data->deleteLater();
    m_transaction->deleteLater();
}

void ZrDataListModel::execute(const QString &idSql, const QString &dataSql, const ZrAbstractSqlFilter &filter)
{
    if (buffer())
        buffer()->clear();
    {
        // The grid model would announce the statement's columns; this model shows the described
        // ones, announced by the reset below.
        const QSignalBlocker blocker(this);
        m_fetch->prepareWaiting(idSql);
        m_data->prepareWaiting(dataSql);
    }
    // Needs the prepared data statement, whose columns it looks up; loadHeaders in turn needs the
    // captions.
    readCaptions(dataSql);
    const QList<ZrSqlGeneratorField> columns = loadHeaders(filter);
    beginResetModel();
    setHeaders(columns);
    endResetModel();
    emit loaded(columns);
    // Started last, so the columns are in place before the first key arrives.
    m_fetch->execute(filter.wheresParameters(), true);
}

// Pairs statement column i with filter field i by position, so the select list must follow the
// order of the filter's fields. The loop runs over m_captions, which readCaptions fills with one
// entry per statement column.
QList<ZrSqlGeneratorField> ZrDataListModel::loadHeaders(const ZrAbstractSqlFilter &filter)
{
    QList<ZrSqlGeneratorField> columns;
    const QList<ZrSqlFieldInfo> &fields = filter.fields();
    for (int i = 0; i < m_captions.size(); ++i) {
        const QString table = m_data->columnTable(i);
        const QString name = m_data->columnName(i);
        ZrSqlGeneratorField field;
        if (i < fields.size()) {
            field.field = fields.at(i).name;
            field.state = fields.at(i).state;
        } else {
            // More columns than the filter has fields: described from the statement alone.
            field.field = m_data->columnAlias(i);
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrDataListModel::loadHeaders",
                   QStringLiteral("Column without a filter field, Column: %1"), field.field);
        }
        field.qualifiedName = QStringLiteral("%1.%2").arg(table, name);
        field.columnName = name;
        field.displayHeader = m_captions.at(i);
        columns << field;
    }
    // Positions are bounded by the list as it has grown so far, and a later entry at the same
    // position lands in front. With three columns, A at 0 and then B at 0 gives B, A and the
    // three; C at 10 is then bounded to 5 and goes last.
    for (const auto &fixed : qAsConst(m_fixColumns))
        columns.insert(qBound(0, fixed.first, columns.size()), fixed.second);
    return columns;
}

void ZrDataListModel::readCaptions(const QString &dataSql)
{
    if (dataSql == m_captionsSql && !m_captionsSql.isEmpty())
        return;
    // The key is emptied first and set again at the very end, so a read that is left early by an
    // exception is not taken for a finished one next time.
    m_captionsSql.clear();
    m_captions.clear();
    ZrSqlStatement lookup(*m_database, *m_transaction);
    lookup.prepareWaiting(QStringLiteral(
        "Select tf.transname from db_transtables tt left join db_transfields tf on (tt.id = tf.id_table) "
        "where UPPER(tt.tablename) = ? and UPPER(tf.fieldname) = ?;"));
    const int count = m_data->columnCount();
    for (int i = 0; i < count; ++i) {
        lookup.executeWaiting(ZrSqlVariantList {ZrSqlVariant(m_data->columnTable(i)), ZrSqlVariant(m_data->columnName(i))});
        ZrSqlVariantList row;
        // The first row fetched wins; a column without a catalogue entry shows its alias.
        const bool found = lookup.fetchRow(row) && row.count() > 0;
        m_captions << (found ? row.at(0).asString() : m_data->columnAlias(i));
    }
    m_captionsSql = dataSql;
}

// Replaces the columns as a whole. Runs twice per execute with the same list: directly inside the
// model reset and again through loaded.
void ZrDataListModel::setHeaders(QList<ZrSqlGeneratorField> aColumns)
{
    m_columns.clear();
    m_columns.append(aColumns);
}

// Lasts until the next setHeaders, which clears the list; a column that must survive execute
// belongs in insertFixColumn.
void ZrDataListModel::appendColumn(ZrSqlGeneratorField &field)
{
    m_columns.append(field);
}

// Takes effect at the next execute, when loadHeaders merges it in, and is kept for later ones.
void ZrDataListModel::insertFixColumn(int position, ZrSqlGeneratorField &field)
{
    m_fixColumns.append(qMakePair(position, field));
}

bool ZrDataListModel::setHeaderDisplayRole(int section, const QVariant &value)
{
    if (section < 0 || section >= m_columns.visibleCount())
        return false;
    return m_columns.setColumnDisplayHeader(m_columns.at(section).ref, value.toString());
}

QVariant ZrDataListModel::gridData(const QModelIndex &index, int role)
{
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= m_columns.visibleCount())
        return QVariant();
    // The entry at the visible section gives a ref, and the entry at that ref names the field. The
    // value is asked for by field name, so inserted fixed columns do not shift the others' data.
    return getData(m_columns.at(m_columns.at(index.column()).ref).field, index, Qt::DisplayRole);
}

// The order decides who answers: extended data bypasses the list, then the list's hook is asked,
// then the background comes from the grid model. What is left goes to gridData, which answers the
// display role alone.
QVariant ZrDataListModel::data(const QModelIndex &index, int role)
{
    if (role == ExtendedDataRole)
        return ZrTableGridModel::data(index, role);
    QVariant value;
    if (m_list && m_list->data(value, index, role))
        return value;
    if (role == Qt::BackgroundRole)
        return ZrTableGridModel::data(index, role);
    return gridData(index, role);
}

QVariant ZrDataListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    QVariant value;
    if (m_list && m_list->headerData(value, section, orientation, role))
        return value;
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.visibleCount())
        return m_columns.at(m_columns.at(section).ref).displayHeader;
    return QVariant();
}

int ZrDataListModel::columnCount(const QModelIndex &parent) const
{
    // From the hook, -1 means no answer; 0 is an answer and gives an empty model. rowCount follows
    // the same rule.
    const int count = m_list ? m_list->columnCount(parent) : -1;
    return count == -1 ? m_columns.visibleCount() : count;
}

int ZrDataListModel::rowCount(const QModelIndex &parent) const
{
    const int count = m_list ? m_list->rowCount(parent) : -1;
    return count == -1 ? ZrTableGridModel::rowCount(parent) : count;
}

QModelIndex ZrDataListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (m_list) {
        const QModelIndex hooked = m_list->index(row, column, parent);
        // An invalid index counts as no answer, so a list cannot use it to refuse a cell; the grid
        // model then decides.
        if (hooked.isValid())
            return hooked;
    }
    return ZrTableGridModel::index(row, column, parent);
}

QModelIndex ZrDataListModel::parent(const QModelIndex &index) const
{
    if (m_list) {
        const QModelIndex hooked = m_list->parent(index);
        // As in index, an invalid result passes on, so the answer "top level" comes from the grid
        // model.
        if (hooked.isValid())
            return hooked;
    }
    return ZrTableGridModel::parent(index);
}

bool ZrDataListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Unlike data, writing does not ask the list's hooks.
    return ZrTableGridModel::setData(index, value, role);
}
