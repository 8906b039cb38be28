/*
 * Describes the columns of a SELECT and tracks which of them are shown. gatherColumnInfo reads
 * names, types and table aliases from the statement, appends the sort number column and hides it
 * through setVisible, which rebuilds the map from visible position to column index that translate
 * and reversTranslate read. Sort expressions live in the gathered columns, so setSortColumn
 * belongs after gathering: a new SQL text discards them. The rebuild covers the stored columns
 * alone; registerMultiMarkColumn puts its entry on top of the finished map.
 */
#include "ZrGridColumnManager.h"

#include "ZrLogger.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"

#include <QRegularExpression>
#include <QStringList>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// The select items before the first word "from", each cut to its first word (the expression
// without its result alias).
QStringList selectItems(const QString &text)
{
    static const QRegularExpression fromWord(QStringLiteral("\\bfrom\\b"));
    const int from = text.indexOf(fromWord);
    const QString head = from < 0 ? text : text.left(from);
    QStringList items;
    // "a.x as y, b.z" gives "a.x" and "b.z". The split knows nothing of brackets, so gatherAlias
    // swaps sub-selects for placeholders before it comes here.
    for (const QString &part : head.split(QLatin1Char(','), Qt::KeepEmptyParts))
        items.append(part.simplified().section(QLatin1Char(' '), 0, 0));
    return items;
}

// The alias of the first item that is the field or qualifies it as "alias.field"; false when no
// item names the field.
bool aliasFromItems(const QStringList &items, const QString &field, QString &alias)
{
    const QString suffix = QLatin1Char('.') + field;
    for (const QString &item : items) {
        if (item.compare(field, Qt::CaseInsensitive) == 0) {
            alias.clear();
            return true;
        }
        // The size check demands something in front of the dot: for the field "id", "t.id" gives
        // the alias "t", while a bare ".id" is passed over.
        if (item.size() > suffix.size() && item.endsWith(suffix, Qt::CaseInsensitive)) {
            alias = item.left(item.size() - suffix.size());
            return true;
        }
    }
    return false;
}

void removeAll(QString &text, const QString &part)
{
    if (!part.isEmpty())
        text.remove(part);
}

} // namespace

ZrGridColumnManager::ZrGridColumnManager(QObject *parent)
    : QObject(parent)
{
}

bool ZrGridColumnManager::gatherColumnInfo(ZrSqlStatement *statement)
{
    if (!statement)
        return false;
    const QString sql = statement->sql();
    if (sql == m_sql)
        return true;
    // Stored before the columns are read, so a statement that fails to describe itself is not
    // asked again until its SQL text changes.
    m_sql = sql;
    m_columns.clear();
    m_visibleMap.clear();

    int count = 0;
    try {
        count = statement->columnCount();
    } catch (const ZrSqlException &exception) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrGridColumnManager::gatherColumnInfo",
               QStringLiteral("No columns, Error: %1"), QString::fromLocal8Bit(exception.what()));
    }
    for (int i = 0; i < count; ++i) {
        ZrGridColumn column;
        column.index = i;
        // A throw keeps the fields read so far and leaves the others at their defaults. The column
        // is appended regardless, so index i in m_columns stays column i of the statement.
        try {
            column.name = statement->columnName(i).toLower();
            column.table = statement->columnTable(i).toLower();
            column.alias = gatherAlias(column.name, m_sql).toLower();
            column.type = statement->columnType(i);
            column.subType = statement->columnSubType(i);
            column.label = statement->columnAlias(i).toLower();
            column.queryColumn = true;
        } catch (const ZrSqlException &exception) {
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrGridColumnManager::gatherColumnInfo",
                   QStringLiteral("Column described in part, Column: %1, Error: %2"), i,
                   QString::fromLocal8Bit(exception.what()));
        }
        m_columns.append(column);
    }

    // The size before the append is the index of the column about to be added: three query columns
    // give 3, and columns() then returns 4.
    m_sortNumberColumn = m_columns.size();
    ZrGridColumn sortNumber;
    sortNumber.queryColumn = false;
    m_columns.append(sortNumber);
    setVisible(m_sortNumberColumn, false);
    emit columnsGathered();
    return true;
}

QString ZrGridColumnManager::gatherAlias(const QString &field, const QString &select) const
{
    QString text = select.trimmed();
    const QString name = field.trimmed();
    if (!text.startsWith(QLatin1String("select")) || name.isEmpty())
        return QString();

    // Each sub-select is cut out with what follows it up to the next comma and stands in the
    // text as "$SUBSEL$-k".
    QString work = text;
    QStringList subSelects;
    // With "select a.x, (select b.y from b) as z, c.w from a", work is first cut down to start at
    // the bracket, the bracket is "(select b.y from b)" and the piece runs on to " as z". The text
    // becomes "select a.x, $SUBSEL$-0, c.w from a", whose items give the field "w" the alias "c".
    for (int k = 0; k < work.count(QLatin1Char('(')); ++k) {
        removeAll(work, work.left(work.indexOf(QLatin1Char('('))));
        const QString bracket = work.left(work.indexOf(QLatin1Char(')'))) + QLatin1Char(')');
        removeAll(work, bracket);
        const int comma = work.indexOf(QLatin1Char(','));
        const QString piece = bracket + (comma < 0 ? work : work.left(comma));
        subSelects.append(piece);
        text.replace(piece, QStringLiteral("$SUBSEL$-%1").arg(k));
    }

    text.remove(QLatin1String("select"), Qt::CaseInsensitive);
    QString alias;
    if (aliasFromItems(selectItems(text), name, alias))
        return alias;

    // A field that no outer item names is looked up in the cut-out pieces, in the order they were
    // found; in the example above "y" gets the alias "b".
    for (QString subSelect : qAsConst(subSelects)) {
        if (subSelect.startsWith(QLatin1Char('(')))
            subSelect.remove(QLatin1Char('('));
        if (subSelect.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            subSelect.remove(QLatin1String("select"), Qt::CaseInsensitive);
        if (aliasFromItems(selectItems(subSelect), name, alias))
            return alias;
    }
    return QString();
}

int ZrGridColumnManager::visibleColumns() const
{
    int count = 0;
    for (const ZrGridColumn &column : m_columns) {
        if (column.visible)
            ++count;
    }
    return count;
}

ZrGridColumn *ZrGridColumnManager::info(int column)
{
    // The pointer leads into m_columns itself, so it must not be kept across a gathering that
    // clears and refills the vector.
    return column >= 0 && column < m_columns.size() ? &m_columns[column] : nullptr;
}

ZrGridColumn ZrGridColumnManager::getInfo(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : ZrGridColumn();
}

int ZrGridColumnManager::translate(int position) const
{
    return m_visibleMap.value(position, position);
}

int ZrGridColumnManager::reversTranslate(int column) const
{
    // With columns 0 to 3 and column 1 hidden the map holds 0:0, 1:2 and 2:3, so column 2 is found
    // at position 1. A hidden column has no entry and comes back unchanged.
    for (auto it = m_visibleMap.constBegin(); it != m_visibleMap.constEnd(); ++it) {
        if (it.value() == column)
            return it.key();
    }
    return column;
}

void ZrGridColumnManager::setVisible(int column, bool visible)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Receivers of this signal still see the old flag and map; the two signals below come after
    // the rebuild, when translate already gives the new positions. They are emitted even if the
    // flag does not change.
    emit beforeVisibilityChanged(column, visible);
    m_columns[column].visible = visible;
    rebuildVisibleMap();
    emit columnVisibilityChanged(column, visible);
    emit afterVisibilityChanged(column, visible);
}

void ZrGridColumnManager::rebuildVisibleMap()
{
    m_visibleMap.clear();
    int position = 0;
    for (int index = 0; index < m_columns.size(); ++index) {
        if (m_columns.at(index).visible)
            m_visibleMap.insert(position++, index);
    }
}

void ZrGridColumnManager::revertVisibilities()
{
    for (int index = 0; index < m_columns.size(); ++index) {
        if (!m_columns.at(index).visible)
            setVisible(index, true);
    }
}

void ZrGridColumnManager::registerMultiMarkColumn(bool aRegister)
{
    if (aRegister) {
        // The entry sits one position behind the visible columns and points one past the stored
        // ones: with 3 of 4 columns visible, position 3 maps to column 4, for which info returns
        // null.
        m_multiMarkColumn = visibleColumns();
        m_visibleMap.insert(m_multiMarkColumn, columns());
    } else {
        if (!m_visibleMap.isEmpty())
            m_visibleMap.remove(m_multiMarkColumn);
        m_multiMarkColumn = -1;
    }
    emit multiMarkVisibilityChanged(aRegister);
}

void ZrGridColumnManager::setSortColumn(int column, const QString &sort, bool startingByOne)
{
    m_sortColumn = column;
    m_sortStartingByOne = startingByOne;
    // The index and the start flag are kept even without a matching column, but the expressions
    // need gathered columns to be stored in.
    if (column < 0 || column >= m_columns.size() || m_sortNumberColumn < 0)
        return;
    m_columns[column].sort = sort;
    m_columns[m_sortNumberColumn].sort = sort;
    setVisible(column, false);
}

void ZrGridColumnManager::setShowDeletedColumn(int column, const QString &signFalse, const QString &signTrue)
{
    m_deletedColumn = column;
    m_deletedSignFalse = signFalse;
    m_deletedSignTrue = signTrue;
}

ZrGridColumn *ZrGridColumnManager::showDeletedColumn()
{
    // The index is taken unchecked by the setter; info turns -1, or an index beyond the current
    // columns, into null.
    return info(m_deletedColumn);
}
