/*
 * Rewrites what a source model shows and accepts through functions that callers register by role
 * and column. Each kind of function has a table of its own; the setters fill the tables, and data,
 * setData, headerData and flags ask the source first and then hand its answer, or the new value,
 * to the function found. With no function found, or an empty one, the source's answer stands.
 */
#include "ZrProxyGridModel.h"

#include "ZrGridItem.h"

#include <list>
#include <map>

namespace {

// Functions by (role, column), -1 meaning any: exact entries in insertion order, then one per
// column, one per role and a default.
template <typename Function>
class ZrProxyFunctionTable
{
public:
    void set(const Function &function, int role, int column)
    {
        // Exact entries are appended, not replaced: after two calls for role 0 and column 2, find
        // still returns the first function until remove drops both. The other three kinds keep the
        // latest function.
        if (role == -1 && column == -1)
            m_default = function;
        else if (role >= 0 && column == -1)
            m_roles[role] = function;
        else if (role == -1 && column >= 0)
            m_columns[column] = function;
        else
            m_exact.push_back(Entry {role, column, function});
    }

    Function find(int role, int column) const
    {
        for (const Entry &entry : m_exact) {
            if (entry.role == role && entry.column == column)
                return entry.function;
        }
        // Columns are asked before roles: with one function for column 2 and one for role 0,
        // find(0, 2) gives the column's. An empty function stored here also ends the search and
        // hides the role's and the default.
        const auto byColumn = m_columns.find(column);
        if (byColumn != m_columns.end())
            return byColumn->second;
        const auto byRole = m_roles.find(role);
        if (byRole != m_roles.end())
            return byRole->second;
        return m_default;
    }

    void remove(int role, int column)
    {
        // For (-1, -1) the last branch runs and matches nothing, since set never puts that pair in
        // the exact list.
        if (column == -1 && role >= 0)
            m_roles.erase(role);
        else if (role == -1 && column >= 0)
            m_columns.erase(column);
        else
            m_exact.remove_if([&](const Entry &entry) { return entry.role == role && entry.column == column; });
    }

private:
    struct Entry {
        int role;
        int column;
        Function function;
    };

    std::list<Entry> m_exact;
    std::map<int, Function> m_roles;
    std::map<int, Function> m_columns;
    Function m_default;
};

} // namespace

class ZrProxyGridModelPrivate
{
public:
    ZrProxyFunctionTable<ZrProxyGridModel::DataFunction> data;
    ZrProxyFunctionTable<ZrProxyGridModel::HeaderFunction> header;
    ZrProxyFunctionTable<ZrProxyGridModel::ItemFlagFunction> itemFlags;
    ZrProxyFunctionTable<ZrProxyGridModel::SetDataFunction> setData;
};

ZrProxyGridModel::ZrProxyGridModel(QObject *parent)
    : QIdentityProxyModel(parent)
    , d(std::make_unique<ZrProxyGridModelPrivate>())
{
}

ZrProxyGridModel::~ZrProxyGridModel() = default;

void ZrProxyGridModel::setProxyFunction(const DataFunction &function, int role, int column)
{
    d->data.set(function, role, column);
}

void ZrProxyGridModel::setHeaderProxyFunction(const HeaderFunction &function, int role, int section)
{
    d->header.set(function, role, section);
}

void ZrProxyGridModel::setItemFlagProxyFunction(const ItemFlagFunction &function, int column)
{
    d->itemFlags.set(function, -1, column);
}

void ZrProxyGridModel::setDataProxyFunction(const SetDataFunction &function, int role, int column)
{
    d->setData.set(function, role, column);
}

ZrProxyGridModel::DataFunction ZrProxyGridModel::getMatchingFunc(int role, int column) const
{
    return d->data.find(role, column);
}

void ZrProxyGridModel::removeProxyFunction(int role, int column)
{
    d->data.remove(role, column);
}

QVariant ZrProxyGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QVariant value = QIdentityProxyModel::data(index, role);
    // An identity proxy's index carries the internal pointer of the source index, so the source
    // must put a ZrGridItem or null there.
    const auto *item = static_cast<const ZrGridItem *>(index.internalPointer());
    if (!item || !item->isFetched())
        return value;
    const DataFunction function = d->data.find(role, index.column());
    return function ? function(index, value, role) : value;
}

bool ZrProxyGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    bool result = QIdentityProxyModel::setData(index, value, role);
    const SetDataFunction function = d->setData.find(role, index.column());
    // The source model has already been given the edit; the function's result replaces the
    // source's.
    if (function)
        result = function(index, value, role);
    return result;
}

QVariant ZrProxyGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return QVariant();
    QVariant value;
    // Without rows index(0, section) is invalid, so an empty grid takes its captions straight from
    // the source.
    if (mapToSource(index(0, section)).isValid())
        value = QIdentityProxyModel::headerData(section, orientation, role);
    else if (sourceModel())
        value = sourceModel()->headerData(section, orientation, role);
    // The orientation takes no part in the lookup: a function for section 1 also answers for the
    // header of row 1.
    const HeaderFunction function = d->header.find(role, section);
    return function ? function(section, value, role) : value;
}

Qt::ItemFlags ZrProxyGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags source = QIdentityProxyModel::flags(index);
    const ItemFlagFunction function = d->itemFlags.find(-1, index.column());
    return function ? function(index, source) : source;
}
