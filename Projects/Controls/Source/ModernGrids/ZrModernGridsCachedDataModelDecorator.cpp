#include "ZrModernGridsCachedDataModelDecorator.h"

#include <algorithm>

using namespace ZrModernGrids;

namespace {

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

QVariant CachedDataModelDecorator::cachedData(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const quint64 key = cellKey(index.column(), role);
    const quintptr id = index.internalId();
    if (size_t(row) < m_topLevel.size()) {
        const Cells &cells = m_topLevel[size_t(row)];
        const auto found = std::find(cells.keys.begin(), cells.keys.end(), key);
        if (found != cells.keys.end()) {
            const Value &value = cells.values[size_t(found - cells.keys.begin())];
            if (value.structure == m_structure && value.id == id)
                return value.value;
        }
    }
    const QModelIndex parent = index.parent();
    if (Cells *cells = cellsAt(parent, row, false)) {
        const auto found = std::find(cells->keys.begin(), cells->keys.end(), key);
        if (found != cells->keys.end()) {
            Value &value = cells->values[size_t(found - cells->keys.begin())];
            value.id = id;
            value.structure = m_structure;
            return value.value;
        }
    }
    // Looked up again after asking the source, which may have read through this cache.
    const QVariant value = QAbstractProxyModel::data(index, role);
    Cells &cells = *cellsAt(parent, row, true);
    cells.keys.push_back(key);
    cells.values.push_back({id, m_structure, value});
    return value;
}

CachedDataModelDecorator::Rows *CachedDataModelDecorator::rowsUnder(const QModelIndex &parent, bool create) const
{
    if (!parent.isValid())
        return &m_topLevel;
    const QPersistentModelIndex key(parent);
    auto found = m_children.find(key);
    if (found == m_children.end()) {
        if (!create)
            return nullptr;
        found = m_children.insert(key, Rows());
    }
    return &found.value();
}

CachedDataModelDecorator::Cells *CachedDataModelDecorator::cellsAt(const QModelIndex &parent, int row,
                                                                   bool create) const
{
    Rows *rows = rowsUnder(parent, create);
    if (!rows)
        return nullptr;
    if (size_t(row) >= rows->size()) {
        if (!create)
            return nullptr;
        rows->resize(size_t(row) + 1);
    }
    return &(*rows)[size_t(row)];
}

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
    m_topLevel.clear();
    m_children.clear();
    m_moving.clear();
    m_holding = false;
}

void CachedDataModelDecorator::clearCacheRange(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QModelIndex first = mapFromSource(topLeft);
    if (!first.isValid() || (m_topLevel.empty() && m_children.isEmpty() && m_moving.empty()))
        return;
    const auto inRange = [&](int row, int column) {
        return row >= topLeft.row() && row <= bottomRight.row() && column >= topLeft.column()
            && column <= bottomRight.column();
    };
    // Every role of a cell goes, and only for a cell that exists.
    const QModelIndex parent = first.parent();
    if (Rows *rows = rowsUnder(parent, false)) {
        const int lastRow = std::min(bottomRight.row(), int(rows->size()) - 1);
        for (int row = topLeft.row(); row <= lastRow; ++row) {
            Cells &cells = (*rows)[size_t(row)];
            for (size_t at = 0; at < cells.keys.size();) {
                const int column = keyColumn(cells.keys[at]);
                if (!inRange(row, column) || !first.sibling(row, column).isValid()) {
                    ++at;
                    continue;
                }
                size_t kept = 0;
                for (size_t entry = 0; entry < cells.keys.size(); ++entry) {
                    if (keyColumn(cells.keys[entry]) == column)
                        continue;
                    cells.keys[kept] = cells.keys[entry];
                    cells.values[kept] = std::move(cells.values[entry]);
                    ++kept;
                }
                cells.keys.resize(kept);
                cells.values.resize(kept);
            }
        }
    }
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
    Rows *rows = rowsUnder(parent, false);
    if (rows && size_t(first) < rows->size())
        rows->insert(rows->begin() + first, size_t(last - first + 1), Cells());
}

void CachedDataModelDecorator::removeRows(const QModelIndex &parent, int first, int last)
{
    ++m_structure;
    Rows *rows = rowsUnder(parent, false);
    if (rows && size_t(first) < rows->size())
        rows->erase(rows->begin() + first, rows->begin() + std::min(size_t(last) + 1, rows->size()));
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

void CachedDataModelDecorator::holdCells()
{
    ++m_structure;
    if (m_holding)
        return;
    m_holding = true;
    dropRemovedParents();
    const auto hold = [this](const QModelIndex &parent, Rows &rows) {
        for (size_t row = 0; row < rows.size(); ++row) {
            Cells &cells = rows[row];
            std::vector<bool> taken(cells.keys.size(), false);
            for (size_t at = 0; at < cells.keys.size(); ++at) {
                if (taken[at])
                    continue;
                const int column = keyColumn(cells.keys[at]);
                MovingCell moving {QPersistentModelIndex(index(int(row), column, parent)), {}};
                for (size_t entry = at; entry < cells.keys.size(); ++entry) {
                    if (!taken[entry] && keyColumn(cells.keys[entry]) == column) {
                        taken[entry] = true;
                        moving.second.emplace_back(keyRole(cells.keys[entry]), std::move(cells.values[entry].value));
                    }
                }
                if (moving.first.isValid())
                    m_moving.push_back(std::move(moving));
            }
        }
    };
    hold(QModelIndex(), m_topLevel);
    for (auto child = m_children.begin(); child != m_children.end(); ++child)
        hold(child.key(), child.value());
    m_topLevel.clear();
    m_children.clear();
}

void CachedDataModelDecorator::placeHeldCells()
{
    ++m_structure;
    if (!m_holding)
        return;
    m_holding = false;
    m_topLevel.clear();
    m_children.clear();
    std::vector<MovingCell> moving;
    moving.swap(m_moving);
    for (MovingCell &cell : moving) {
        const QModelIndex index = cell.first;
        if (!index.isValid() || cell.second.empty())
            continue;
        Cells &cells = *cellsAt(index.parent(), index.row(), true);
        for (auto &role : cell.second) {
            cells.keys.push_back(cellKey(index.column(), role.first));
            cells.values.push_back({index.internalId(), m_structure, std::move(role.second)});
        }
    }
}

CachedColumnBasedDataModelDecorator::CachedColumnBasedDataModelDecorator(int column, QObject *parent)
    : CachedDataModelDecorator(parent), m_column(column)
{
}

QVariant CachedColumnBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (index.column() == m_column)
        return cachedData(index, role);
    return QAbstractProxyModel::data(index, role);
}

CachedRoleBasedDataModelDecorator::CachedRoleBasedDataModelDecorator(int role, QObject *parent)
    : CachedDataModelDecorator(parent), m_role(role)
{
}

QVariant CachedRoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (role == m_role)
        return cachedData(index, role);
    return QAbstractProxyModel::data(index, role);
}

CachedColumnAndRoleBasedDataModelDecorator::CachedColumnAndRoleBasedDataModelDecorator(int column, int role,
                                                                                       QObject *parent)
    : CachedDataModelDecorator(parent), m_column(column), m_role(role)
{
}

QVariant CachedColumnAndRoleBasedDataModelDecorator::data(const QModelIndex &index, int role) const
{
    if (role == m_role && index.column() == m_column)
        return cachedData(index, role);
    return QAbstractProxyModel::data(index, role);
}
