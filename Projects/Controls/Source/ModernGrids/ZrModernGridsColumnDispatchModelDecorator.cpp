#include "ZrModernGridsColumnDispatchModelDecorator.h"

#include "ZrModernGridsKnownValue.h"

namespace {

const QString kColumnsFormat = QStringLiteral("%1 (Columns: %2)");

// The column model's index of a cell: along the cell's row path, parents in column 0.
QModelIndex columnModelIndex(const QAbstractItemModel *columnModel, const QModelIndex &index)
{
    const QModelIndex parent = index.parent();
    return columnModel->index(index.row(), index.column(),
                              parent.isValid() ? columnModelIndex(columnModel, parent) : QModelIndex());
}

} // namespace

using namespace ZrModernGrids;

ColumnDispatchModelDecorator::ColumnDispatchModelDecorator(const QList<QAbstractItemModel *> &columns, QObject *parent)
    : IdentityProxyModel(parent), m_columns(columns)
{
    setObjectName(kColumnsFormat.arg(readableTypeName(typeid(ColumnDispatchModelDecorator))).arg(columns.size()));
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, &ColumnDispatchModelDecorator::forgetDirectColumns);
}

ColumnDispatchModelDecorator::~ColumnDispatchModelDecorator() = default;

QList<QAbstractItemModel *> ColumnDispatchModelDecorator::columns() const
{
    return m_columns;
}

QVariant ColumnDispatchModelDecorator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return QVariant();
    // The exported helpers are not inlined; a known column and role is found here.
    const size_t column = size_t(index.column());
    if (isDirect(column)) {
        const std::vector<const IdentityProxyModel *> &layers = m_layers[column];
        const size_t start = knownStart(column, role);
        if (start < layers.size()) {
            // A value read from this model above, at this cell, that every layer of the column
            // passes on is what the layers and the source answer too.
            if (const KnownValue *known = KnownValue::readFrom(this, index)) {
                if (knownStart(column, known->role()) == layers.size()) {
                    const KnownValue alike(*known, source(), layers.data(), layers.size());
                    return layers[start]->data(layers[start]->indexAtSamePlace(index), role);
                }
            }
            return layers[start]->data(layers[start]->indexAtSamePlace(index), role);
        }
        return source()->data(sourceIndex(index), role);
    }
    const QAbstractItemModel *columnModel = m_columns.at(index.column());
    return columnModel->data(columnModelIndex(columnModel, index), role);
}

const QVariant *ColumnDispatchModelDecorator::storedData(const QModelIndex &index, int role) const
{
    const StoredData *stored = storedSource();
    if (!stored || !index.isValid() || index.column() >= m_columns.size())
        return nullptr;
    const size_t column = size_t(index.column());
    if (!isDirect(column) || knownStart(column, role) != m_layers[column].size())
        return nullptr;
    return stored->storedData(sourceIndex(index), role);
}

const IdentityProxyModel *ColumnDispatchModelDecorator::directColumn(int column) const
{
    if (!m_directColumnsKnown) {
        // Every index of this model carries the internal pointer of its source's index at the
        // same place, and so does every model of a structure-keeping chain over that source.
        auto *self = const_cast<ColumnDispatchModelDecorator *>(this);
        m_directColumns.assign(size_t(m_columns.size()), nullptr);
        m_layers.assign(size_t(m_columns.size()), {});
        m_starts.assign(size_t(m_columns.size()), {});
        const QAbstractItemModel *source = sourceModel();
        for (int i = 0; source && i < m_columns.size(); ++i) {
            const auto *top = qobject_cast<const IdentityProxyModel *>(m_columns.at(i));
            for (const QAbstractItemModel *layer = top; layer != source;) {
                const auto *decorator = qobject_cast<const IdentityProxyModel *>(layer);
                if (!decorator || !decorator->keepsSourceStructure()) {
                    top = nullptr;
                    m_layers[size_t(i)].clear();
                    break;
                }
                m_layers[size_t(i)].push_back(decorator);
                connect(decorator, &QAbstractProxyModel::sourceModelChanged, self,
                        &ColumnDispatchModelDecorator::forgetDirectColumns, Qt::UniqueConnection);
                connect(decorator, &QObject::destroyed, self, &ColumnDispatchModelDecorator::forgetDirectColumns,
                        Qt::UniqueConnection);
                layer = decorator->sourceModel();
            }
            m_directColumns[size_t(i)] = top;
        }
        m_directColumnsKnown = true;
    }
    return m_directColumns[size_t(column)];
}

size_t ColumnDispatchModelDecorator::knownStart(size_t column, int role) const
{
    for (const std::pair<int, size_t> &known : m_starts[column]) {
        if (known.first == role)
            return known.second;
    }
    return startLayer(int(column), role);
}

// Which layers pass a column and role on is fixed when they are built, so it is asked once per
// column and role.
size_t ColumnDispatchModelDecorator::startLayer(int column, int role) const
{
    const std::vector<const IdentityProxyModel *> &layers = m_layers[size_t(column)];
    size_t start = 0;
    while (start < layers.size() && layers[start]->passesDataOn(column, role))
        ++start;
    m_starts[size_t(column)].emplace_back(role, start);
    return start;
}

void ColumnDispatchModelDecorator::forgetDirectColumns()
{
    m_directColumnsKnown = false;
}

QVariant ColumnDispatchModelDecorator::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    return m_columns.at(section)->headerData(section, orientation, role);
}
