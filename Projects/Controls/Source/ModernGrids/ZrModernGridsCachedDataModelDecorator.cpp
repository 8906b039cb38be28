/*
 * Remembers the answers of data by cell and role, so the layers below need not be asked again
 * until a change drops the value. Cells are kept in one Level per parent, where a Row describes a
 * run of places in the parallel keys and values arrays. Changed data and resets drop values,
 * inserted and removed rows shift the Row entries, and moves, column changes and layout changes
 * park the cells on persistent indexes until the change is done. m_structure is raised with each
 * structural change, so that internal ids noted earlier are no longer relied on.
 */
#include "ZrModernGridsCachedDataModelDecorator.h"

#include <algorithm>

using namespace ZrModernGrids;

namespace {

// Column in the upper 32 bits, role in the lower: column 2 with Qt::UserRole (256) gives
// 0x200000100. The casts to quint32 keep a negative role from spreading its sign bits over the
// column.
quint64 cellKey(int column, int role)
{
    return quint64(quint32(column)) << 32 | quint32(role);
}

int keyColumn(quint64 key)
{
    return int(quint32(key >> 32));
}

int keyRole(quint64 key)
{
    return int(quint32(key));
}

} // namespace

CachedDataModelDecorator::CachedDataModelDecorator(QObject *parent)
    : IdentityProxyModel(parent)
{
    setObjectName(readableTypeName(typeid(CachedDataModelDecorator)));
    // Connected before anyone else can listen, so the cache has followed a change before a view
    // reads again. Inserted and removed rows shift the row vectors; rarer moves let persistent
    // indexes carry the cells across.
    connect(this, &QAbstractItemModel::rowsInserted, this, &CachedDataModelDecorator::insertRows);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CachedDataModelDecorator::removeRows);
    // Each about-to signal is paired with its finishing signal. A hold without its partner would
    // leave the cells parked and the cache empty.
    connect(this, &QAbstractItemModel::rowsAboutToBeMoved, this, &CachedDataModelDecorator::holdCells);
    connect(this, &QAbstractItemModel::rowsMoved, this, &CachedDataModelDecorator::placeHeldCells);
    connect(this, &QAbstractItemModel::columnsAboutToBeInserted, this, &CachedDataModelDecorator::holdCells);
    connect(this, &QAbstractItemModel::columnsInserted, this, &CachedDataModelDecorator::placeHeldCells);
    connect(this, &QAbstractItemModel::columnsAboutToBeRemoved, this, &CachedDataModelDecorator::holdCells);
    connect(this, &QAbstractItemModel::columnsRemoved, this, &CachedDataModelDecorator::placeHeldCells);
    connect(this, &QAbstractItemModel::columnsAboutToBeMoved, this, &CachedDataModelDecorator::holdCells);
    connect(this, &QAbstractItemModel::columnsMoved, this, &CachedDataModelDecorator::placeHeldCells);
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, &CachedDataModelDecorator::holdCells);
    connect(this, &QAbstractItemModel::layoutChanged, this, &CachedDataModelDecorator::placeHeldCells);
    // A reset (also the one of a new source) leaves no index whose value could still be answered.
    connect(this, &QAbstractItemModel::modelReset, this, &CachedDataModelDecorator::clearCache);
}

CachedDataModelDecorator::~CachedDataModelDecorator() = default;

QVariant CachedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    return cachedData(index, role);
}

// Answers from the cache or asks the source and stores the result. An invalid QVariant is stored
// like any other value, so an empty role is not asked for again either.
QVariant CachedDataModelDecorator::cachedData(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const quint64 key = cellKey(index.column(), role);
    const quintptr id = index.internalId();
    // Shortcut that avoids index.parent(), which can be costly in a tree. Row, column and internal
    // id together identify an index within a model, so a match proves that the index is a
    // top-level one. A child at the same row and column has another id and goes the long way.
    if (const Value *value = m_topLevel.find(row, key)) {
        if (value->structure == m_structure && value->id == id)
            return value->value;
    }
    const QModelIndex parent = index.parent();
    if (Level *level = levelUnder(parent, false)) {
        if (Value *value = level->find(row, key)) {
            // Ids noted before a structural change are out of date; refreshing both fields lets
            // the next read of a top-level cell take the shortcut again.
            value->id = id;
            value->structure = m_structure;
            return value->value;
        }
    }
    // Looked up again after asking the source, which may have read through this cache.
    const QVariant value = IdentityProxyModel::data(index, role);
    levelUnder(parent, true)->add(row, key, {id, m_structure, value});
    return value;
}

// Children are keyed by persistent index, so a level stays with its parent when rows above are
// inserted or removed. With create false an unknown parent gives null and no empty level is left
// behind.
CachedDataModelDecorator::Level *CachedDataModelDecorator::levelUnder(const QModelIndex &parent, bool create) const
{
    if (!parent.isValid())
        return &m_topLevel;
    const QPersistentModelIndex key(parent);
    auto found = m_children.find(key);
    if (found == m_children.end()) {
        if (!create)
            return nullptr;
        found = m_children.insert(key, Level());
    }
    return &found.value();
}

// Searches the row's run from the place after the last hit, then wraps round to the part before
// it. If roles were cached as display, font, background and are read in that order, each is found
// at the first comparison. A stale next does no harm, as it is checked against the count of this
// row.
CachedDataModelDecorator::Value *CachedDataModelDecorator::Level::find(int row, quint64 key)
{
    if (size_t(row) >= rows.size())
        return nullptr;
    const Row &at = rows[size_t(row)];
    // Cells are mostly read again in the order they were cached; a row holds each key once.
    const quint64 *first = keys.data() + at.offset;
    const int start = next < at.count ? next : 0;
    for (int i = start; i < at.count; ++i) {
        if (first[i] == key) {
            next = i + 1;
            return &values[size_t(at.offset + i)];
        }
    }
    for (int i = 0; i < start; ++i) {
        if (first[i] == key) {
            next = i + 1;
            return &values[size_t(at.offset + i)];
        }
    }
    return nullptr;
}

void CachedDataModelDecorator::Level::add(int row, quint64 key, Value value)
{
    // A value cached while the source was asked (it may read through this cache) stays.
    if (find(row, key))
        return;
    if (size_t(row) >= rows.size())
        rows.resize(size_t(row) + 1);
    Row &at = rows[size_t(row)];
    if (at.count == at.capacity) {
        // Capacities go 4, 8, 16. A full run of 4 at the end of the arrays is simply extended to
        // 8; one in the middle has its 4 cells moved to the end, and the 4 places left behind are
        // counted in unused.
        const int capacity = std::max(4, at.capacity * 2);
        if (size_t(at.offset + at.capacity) == keys.size() && at.capacity > 0) {
            // The last run grows in place (a level filled row by row never moves a run).
        } else {
            // Moved to the end; the old place stays unused until the level is compacted.
            const int offset = int(keys.size());
            keys.resize(keys.size() + size_t(at.count));
            values.resize(values.size() + size_t(at.count));
            for (int i = 0; i < at.count; ++i) {
                keys[size_t(offset + i)] = keys[size_t(at.offset + i)];
                values[size_t(offset + i)] = std::move(values[size_t(at.offset + i)]);
            }
            unused += size_t(at.capacity);
            at.offset = offset;
        }
        keys.resize(size_t(at.offset + capacity));
        values.resize(size_t(at.offset + capacity));
        at.capacity = capacity;
    }
    keys[size_t(at.offset + at.count)] = key;
    values[size_t(at.offset + at.count)] = std::move(value);
    ++at.count;
}

// Removes all roles of one cell and closes the gap in order: columns 1, 2, 1, 3 without column 1
// become 2, 3 with a count of 2. The capacity stays with the row for later values. The row must
// exist in this level; the caller limits it.
void CachedDataModelDecorator::Level::drop(int row, int column)
{
    Row &at = rows[size_t(row)];
    int kept = at.offset;
    for (int i = at.offset; i < at.offset + at.count; ++i) {
        if (keyColumn(keys[size_t(i)]) == column)
            continue;
        keys[size_t(kept)] = keys[size_t(i)];
        values[size_t(kept)] = std::move(values[size_t(i)]);
        ++kept;
    }
    // The places remain allocated, so the leftover values are emptied here to release what they
    // hold.
    for (int i = kept; i < at.offset + at.count; ++i)
        values[size_t(i)].value = QVariant();
    at.count = kept - at.offset;
}

// Rows may end before last, because a level reaches only as far as the highest row cached: with 5
// rows, removing 3 to 9 erases 3 and 4.
void CachedDataModelDecorator::Level::removeRows(int first, int last)
{
    if (size_t(first) >= rows.size())
        return;
    const auto end = rows.begin() + std::min(size_t(last) + 1, rows.size());
    for (auto row = rows.begin() + first; row != end; ++row) {
        for (int i = row->offset; i < row->offset + row->count; ++i)
            values[size_t(i)].value = QVariant();
        unused += size_t(row->capacity);
    }
    rows.erase(rows.begin() + first, end);
    // The unused places are dropped once they are the majority.
    if (unused * 2 <= keys.size())
        return;
    std::vector<quint64> keptKeys;
    std::vector<Value> keptValues;
    keptKeys.reserve(keys.size() - unused);
    keptValues.reserve(keys.size() - unused);
    for (Row &row : rows) {
        const int offset = int(keptKeys.size());
        for (int i = row.offset; i < row.offset + row.count; ++i) {
            keptKeys.push_back(keys[size_t(i)]);
            keptValues.push_back(std::move(values[size_t(i)]));
        }
        // The spare capacity is dropped too, so the next value added to this row makes its run
        // grow again.
        row = {offset, row.count, row.count};
    }
    keys.swap(keptKeys);
    values.swap(keptValues);
    unused = 0;
}

// Leaves the previous source first, as its later changes would otherwise go on clearing values
// that belong to the new one. A null source is passed on and nothing is connected.
void CachedDataModelDecorator::setSourceModel(QAbstractItemModel *source)
{
    if (QAbstractItemModel *previous = sourceModel()) {
        disconnect(previous, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this,
                   SLOT(clearCacheRange(QModelIndex, QModelIndex)));
        disconnect(previous, SIGNAL(modelReset()), this, SLOT(clearCache()));
    }
    QIdentityProxyModel::setSourceModel(source);
    if (source) {
        connect(source, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this,
                SLOT(clearCacheRange(QModelIndex, QModelIndex)));
        connect(source, SIGNAL(modelReset()), this, SLOT(clearCache()));
    }
}

void CachedDataModelDecorator::clearCache()
{
    ++m_structure;
    m_topLevel = Level();
    m_children.clear();
    m_moving.clear();
    // Held cells are gone as well, so the finishing signal of a change already under way finds
    // nothing to place.
    m_holding = false;
}

// Drops the cells in the range whatever their role. The range is given in source indexes, but rows
// and columns are the same in an identity proxy, so they are compared directly; only the parent
// needs mapping.
void CachedDataModelDecorator::clearCacheRange(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QModelIndex first = mapFromSource(topLeft);
    if (!first.isValid() || (m_topLevel.rows.empty() && m_children.isEmpty() && m_moving.empty()))
        return;
    const auto inRange = [&](int row, int column) {
        return row >= topLeft.row() && row <= bottomRight.row() && column >= topLeft.column()
            && column <= bottomRight.column();
    };
    // Every role of a cell goes, and only for a cell that exists.
    const QModelIndex parent = first.parent();
    if (Level *level = levelUnder(parent, false)) {
        // The loop covers cached rows only, so a change reported for a million rows costs no more
        // than what the level holds. An empty level gives -1 and is skipped.
        const int lastRow = std::min(bottomRight.row(), int(level->rows.size()) - 1);
        for (int row = topLeft.row(); row <= lastRow; ++row) {
            const Row &at = level->rows[size_t(row)];
            for (int i = at.offset; i < at.offset + at.count;) {
                const int column = keyColumn(level->keys[size_t(i)]);
                if (inRange(row, column) && first.sibling(row, column).isValid())
                    level->drop(row, column);
                else
                    ++i;
            }
        }
    }
    // Cells parked during a move are in no level, yet their values can become outdated too.
    // Emptied ones are skipped when the cells are placed.
    for (MovingCell &moving : m_moving) {
        const QModelIndex cell = moving.first;
        if (cell.isValid() && inRange(cell.row(), cell.column()) && cell.parent() == parent
            && first.sibling(cell.row(), cell.column()).isValid())
            moving.second.clear();
    }
}

void CachedDataModelDecorator::insertRows(const QModelIndex &parent, int first, int last)
{
    ++m_structure;
    Level *level = levelUnder(parent, false);
    // Blank rows have no cells and are filled on demand. With rows 0 to 9 cached, inserting 3 to 4
    // puts two blanks at 3, and the old row 3 becomes row 5. Past the end there is nothing to
    // shift.
    if (level && size_t(first) < level->rows.size())
        level->rows.insert(level->rows.begin() + first, size_t(last - first + 1), Row());
}

void CachedDataModelDecorator::removeRows(const QModelIndex &parent, int first, int last)
{
    ++m_structure;
    if (Level *level = levelUnder(parent, false))
        level->removeRows(first, last);
    // Levels below the removed rows are not reached by the shift above; their persistent parents
    // have become invalid by now and mark them.
    dropRemovedParents();
}

// Rows under a removed parent can never be asked for again.
void CachedDataModelDecorator::dropRemovedParents()
{
    for (auto child = m_children.begin(); child != m_children.end();) {
        if (child.key().isValid())
            ++child;
        else
            child = m_children.erase(child);
    }
}

// Takes all cells out of the levels before their positions change and ties each to a persistent
// index, which Qt keeps up to date through the change. A second announcement before the first is
// finished adds nothing, as the cells are already held.
void CachedDataModelDecorator::holdCells()
{
    ++m_structure;
    if (m_holding)
        return;
    m_holding = true;
    // Has to come before holding: a removed parent turns into an invalid index, and its cells
    // would then be taken for top-level ones.
    dropRemovedParents();
    const auto hold = [this](const QModelIndex &parent, Level &level) {
        for (size_t row = 0; row < level.rows.size(); ++row) {
            const Row &at = level.rows[row];
            for (int i = at.offset; i < at.offset + at.count; ++i) {
                const int column = keyColumn(level.keys[size_t(i)]);
                if (column < 0)
                    continue; // taken with an earlier value of its cell
                // One persistent index serves all roles of a cell. For columns 2, 3, 2 the first
                // pass collects both entries of column 2 and marks them with column -1, the second
                // takes column 3, and the third finds the mark and goes on.
                MovingCell moving {QPersistentModelIndex(index(int(row), column, parent)), {}};
                for (int other = i; other < at.offset + at.count; ++other) {
                    if (keyColumn(level.keys[size_t(other)]) == column) {
                        moving.second.emplace_back(keyRole(level.keys[size_t(other)]),
                                                   std::move(level.values[size_t(other)].value));
                        level.keys[size_t(other)] = cellKey(-1, 0);
                    }
                }
                // A cell the model no longer has at this position is dropped with its values.
                if (moving.first.isValid())
                    m_moving.push_back(std::move(moving));
            }
        }
    };
    hold(QModelIndex(), m_topLevel);
    for (auto child = m_children.begin(); child != m_children.end(); ++child)
        hold(child.key(), child.value());
    m_topLevel = Level();
    m_children.clear();
}

// Puts the held cells back where their persistent indexes now point. Cells whose row or column was
// removed have an invalid index and are left out.
void CachedDataModelDecorator::placeHeldCells()
{
    ++m_structure;
    if (!m_holding)
        return;
    m_holding = false;
    // Whatever was read and cached between the two signals may be filed under an old position, so
    // it is thrown away first.
    m_topLevel = Level();
    m_children.clear();
    std::vector<MovingCell> moving;
    moving.swap(m_moving);
    for (MovingCell &cell : moving) {
        const QModelIndex index = cell.first;
        if (!index.isValid() || cell.second.empty())
            continue;
        Level &level = *levelUnder(index.parent(), true);
        // Stored with the present id and structure, so the shortcut in cachedData works for these
        // cells from the first read.
        for (auto &role : cell.second)
            level.add(index.row(), cellKey(index.column(), role.first),
                      {index.internalId(), m_structure, std::move(role.second)});
    }
}

CachedColumnBasedDataModelDecorator::CachedColumnBasedDataModelDecorator(int column, QObject *parent)
    : CachedDataModelDecorator(parent), m_column(column)
{
}

// Only this column goes through the cache; other columns are asked of the source on each read. The
// base class slots keep the stored cells in step as before.
QVariant CachedColumnBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (index.column() == m_column)
        return cachedData(index, role);
    return IdentityProxyModel::data(index, role);
}

CachedRoleBasedDataModelDecorator::CachedRoleBasedDataModelDecorator(int role, QObject *parent)
    : CachedDataModelDecorator(parent), m_role(role)
{
}

// Limits the cache to one role in any column, which keeps the run of a row to at most one entry
// per column.
QVariant CachedRoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (role == m_role)
        return cachedData(index, role);
    return IdentityProxyModel::data(index, role);
}

CachedColumnAndRoleBasedDataModelDecorator::CachedColumnAndRoleBasedDataModelDecorator(int column, int role,
                                                                                       QObject *parent)
    : CachedDataModelDecorator(parent), m_column(column), m_role(role)
{
}

// Both must match, so a row holds at most one value here.
QVariant CachedColumnAndRoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (role == m_role && index.column() == m_column)
        return cachedData(index, role);
    return IdentityProxyModel::data(index, role);
}
