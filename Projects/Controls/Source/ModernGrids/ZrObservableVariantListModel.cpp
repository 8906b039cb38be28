/*
 * Presents an observable list as a flat Qt model. Edits made through the model go to the list by
 * way of the proxy m_source, and the list's events come back through the handlers set in linkTo,
 * which notify the views; the editing methods therefore send no model signals themselves.
 * setSource swaps the list inside a model reset, and m_bound tells the other methods whether
 * m_source may be called.
 */
#include "ZrObservableVariantListModel.h"

#include "ZrModernGridsIdentityProxyModel.h"

ZrObservableVariantListModel::ZrObservableVariantListModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    setObjectName(ZrModernGrids::readableTypeName(typeid(ZrObservableVariantListModel)));
}

ZrObservableVariantListModel::~ZrObservableVariantListModel()
{
    // This is the reset of the shared pointer, not ZrScope::reset: dropping the last reference
    // destroys the token, which runs its release while m_source still exists.
    for (auto it = listSubscriptions.rbegin(); it != listSubscriptions.rend(); ++it)
        it->reset();
}

void ZrObservableVariantListModel::setSource(const ZrObservableVariantListProxy &source)
{
    beginResetModel();
    // Assigning a proxy leaves the handlers on its events in place, so they are detached first and
    // attached again by linkTo.
    unlinkFrom(m_source);
    m_bound = false;
    try {
        m_source = source;
    } catch (...) {
        // The reset must be closed on failure too, or views would stay in the middle of it;
        // m_bound is still false, so the model reads as empty.
        endResetModel();
        throw;
    }
    linkTo(m_source);
    m_bound = true;
    endResetModel();
}

// Views need the begin call before the list changes and the end call after it, so adding, removing
// and clearing use both events. An update moves no rows and needs only the later one.
void ZrObservableVariantListModel::linkTo(ZrObservableVariantListProxy &proxy)
{
    listSubscriptions[BeforeAdd] = proxy.beforeAdd().attach([this](int row, const QVariant &) {
        beginInsertRows(QModelIndex(), row, row);
    });
    listSubscriptions[BeforeAddBatch] = proxy.beforeAddBatch().attach([this](int row, const QVariant &, int count) {
        // The last row is inclusive: 4 values from row 3 are announced as rows 3 to 6.
        beginInsertRows(QModelIndex(), row, row + count - 1);
    });
    listSubscriptions[AfterAdd] = proxy.afterAdd().attach([this](int, const QVariant &) { endInsertRows(); });
    listSubscriptions[AfterAddBatch] = proxy.afterAddBatch().attach([this](int, const QVariant &, int) {
        endInsertRows();
    });
    listSubscriptions[BeforeRemove] = proxy.beforeRemove().attach([this](int row, const QVariant &) {
        beginRemoveRows(QModelIndex(), row, row);
    });
    listSubscriptions[AfterRemove] = proxy.afterRemove().attach([this](int, const QVariant &) { endRemoveRows(); });
    listSubscriptions[AfterUpdate] = proxy.afterUpdate().attach([this](int row, const QVariant &) {
        const QModelIndex changed = index(row, 0, QModelIndex());
        emit dataChanged(changed, changed, {});
    });
    listSubscriptions[BeforeClear] = proxy.beforeClear().attach([this] { beginResetModel(); });
    listSubscriptions[AfterClear] = proxy.afterClear().attach([this] { endResetModel(); });
}

void ZrObservableVariantListModel::unlinkFrom(ZrObservableVariantListProxy &)
{
    for (QSharedPointer<ZrScope> &subscription : listSubscriptions)
        subscription.reset();
}

int ZrObservableVariantListModel::size() const
{
    // The callables of an unbound proxy are empty, and calling one would throw
    // std::bad_function_call.
    return m_bound ? m_source.size() : 0;
}

QModelIndex ZrObservableVariantListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ZrObservableVariantListModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZrObservableVariantListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : size();
}

int ZrObservableVariantListModel::columnCount(const QModelIndex &) const
{
    return 0;
}

bool ZrObservableVariantListModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid();
}

QVariant ZrObservableVariantListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::UserRole || index.row() >= size())
        return QVariant();
    return m_source.at(index.row());
}

bool ZrObservableVariantListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::UserRole || index.row() >= size())
        return false;
    m_source.update(index.row(), value);
    return true;
}

bool ZrObservableVariantListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || !m_bound || row < 0 || row > size())
        return false;
    for (int i = 0; i < count; ++i)
        m_source.insert(row, QVariant());
    return true;
}

bool ZrObservableVariantListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || !m_bound)
        return false;
    if (count <= 0)
        return true;
    // Comparing with size() - count avoids an overflow of row + count; with 5 rows, row 3 and
    // count 3 fail because 3 > 2.
    if (row < 0 || row > size() - count)
        return false;
    // Last row first, so that the positions still to be removed do not shift.
    for (int current = row + count - 1; current >= row; --current)
        m_source.removeAt(current);
    return true;
}

QModelIndexList ZrObservableVariantListModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                                    Qt::MatchFlags flags) const
{
    if (role != Qt::UserRole)
        return QAbstractItemModel::match(start, role, value, hits, flags);
    QModelIndexList result;
    if (!m_bound)
        return result;
    // -1 asks for all matches, and there cannot be more of them than elements.
    int remaining = hits == -1 ? m_source.size() : hits;
    int from = start.row();
    do {
        const int position = m_source.indexOf(value, from);
        if (position < 0)
            break;
        result.append(index(position, 0, QModelIndex()));
        // Go on behind the hit: with matches at rows 2 and 5 and a start at 0, the searches begin
        // at 0, 3 and 6 while hits remain.
        from = position + 1;
        --remaining;
    } while (remaining > 0);
    return result;
}
