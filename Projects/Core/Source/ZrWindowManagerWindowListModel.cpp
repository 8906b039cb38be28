/*
 * Turns the signals of registered window handles into table rows and change notices. Registration
 * first connects a handle's signals, then appends its item; from then on a signal looks the row up
 * again by handle id and either reports changed data, stamps an activation or removes the row. The
 * items and the connection lists are two stores under the same id, so both must be changed
 * together. Lookups are linear scans, and an unknown window gives the end iterator.
 */
#include "ZrWindowManagerWindowListModel.h"

#include <algorithm>

ZrWindowManagerWindowListModel::ZrWindowManagerWindowListModel()
{
    qRegisterMetaType<ZrWindowManagerWindowListModelItem *>("ZrWindowManagerWindowListModelItem*");
    // Room for 25 rows up front spares early reallocations; it is not a limit.
    m_items.reserve(25);
}

ZrWindowManagerWindowListModel::~ZrWindowManagerWindowListModel()
{
    // This drops only the connection objects; the links themselves are cut by the QObject base
    // destructor, which runs after this body.
    m_connections.clear();
    m_items.clear();
}

// A table: rows and columns hang below the root only, so views do not see an endless tree.
int ZrWindowManagerWindowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int ZrWindowManagerWindowListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ZrWindowManagerWindowListModel::data(const QModelIndex &index, int role) const
{
    // Rows and columns count from zero, so with two rows an index for row 2 is already refused
    // here.
    if (!index.isValid() || index.row() > rowCount() - 1 || index.column() > columnCount() - 1)
        return {};
    ZrWindowManagerWindowListModelItem *item = m_items[static_cast<size_t>(index.row())].get();
    if (!item)
        return {};
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return item->title();
        if (role == Qt::DecorationRole)
            return item->icon();
    } else {
        // Column 1 takes only title and icon from the logical parent. The timestamp and item roles
        // fall through to the shared code below and describe the row's own window, but without a
        // parent every role is empty.
        const ZrGlobalWindowHandle::Pointer parent = item->handle()->logicalParent();
        if (!parent)
            return {};
        if (role == Qt::DisplayRole)
            return parent->windowTitle();
        if (role == Qt::DecorationRole)
            return parent->windowIcon();
    }
    if (role == lastActiveTimestampRole)
        return QVariant::fromValue<quint64>(item->lastActiveTimestamp());
    if (role == itemRole)
        return QVariant::fromValue(item);
    return {};
}

Qt::ItemFlags ZrWindowManagerWindowListModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index);
}

void ZrWindowManagerWindowListModel::registerWindowHandle(
    const ZrGlobalWindowHandle::Pointer &handle)
{
    // A second registration of the same id is ignored, which also keeps its signals from being
    // connected twice. The handle must not be null, as its id is read here.
    if (exists(handle))
        return;
    connectWindow(handle);
    // The count before the append is the new row's number: with three rows present, the new one is
    // row 3. Views must be told before the vector changes.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_items.push_back(std::make_unique<ZrWindowManagerWindowListModelItem>(handle));
    endInsertRows();
}

void ZrWindowManagerWindowListModel::unregisterWindowHandle(
    const ZrGlobalWindowHandle::Pointer &handle)
{
    // The id is taken once at the start and serves both lookups, in the connection map and in the
    // items.
    const unsigned int id = handle->handleId();
    const auto connections = m_connections.find(id);
    if (connections == m_connections.end())
        return;
    for (const QMetaObject::Connection &connection : qAsConst(*connections)) {
        if (connection)
            disconnect(connection);
    }
    // The entry goes before the row does, so a repeated call for this id, even from a slot
    // reacting to the removal, ends at the lookup above.
    m_connections.erase(connections);
    const auto position = find(id);
    if (position == m_items.end())
        return;
    // The distance from the start is the row number; the rows behind it move up by one after the
    // erase.
    const int row = static_cast<int>(position - m_items.cbegin());
    beginRemoveRows(QModelIndex(), row, row);
    // Released after the row is gone: the item may hold the handle's last share.
    std::unique_ptr<ZrWindowManagerWindowListModelItem> removed
        = std::move(m_items[static_cast<size_t>(row)]);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
}

bool ZrWindowManagerWindowListModel::isWindowHandleRegistred(
    const ZrGlobalWindowHandle::Pointer &handle) const
{
    return isWindowHandleRegistred(handle->handleId());
}

bool ZrWindowManagerWindowListModel::isWindowHandleRegistred(unsigned int id) const
{
    // Id 0 means no window and is refused without a scan.
    return id != 0 && find(id) != m_items.end();
}

ZrGlobalWindowHandle::Pointer ZrWindowManagerWindowListModel::getHandle(unsigned int id) const
{
    // An unregistered id gives an empty pointer, so callers have to test the result.
    const auto position = find(id);
    return position == m_items.end() ? ZrGlobalWindowHandle::Pointer() : (*position)->handle();
}

ZrGlobalWindowHandle::Pointer ZrWindowManagerWindowListModel::getHandle(QWidget *window) const
{
    const auto position = find(window);
    return position == m_items.end() ? ZrGlobalWindowHandle::Pointer() : (*position)->handle();
}

void ZrWindowManagerWindowListModel::connectWindow(const ZrGlobalWindowHandle::Pointer &handle)
{
    using H = ZrGlobalWindowHandle;
    ZrGlobalWindowHandle *plain = handle.get();
    // The subscript creates the list for this id; unregisterWindowHandle later finds it there and
    // treats a missing entry as not registered.
    QList<QMetaObject::Connection> &connections = m_connections[handle->handleId()];
    const QVector<int> itemOnly{itemRole};
    // This lambda and the next capture a share of the handle, so the handle lives at least until
    // these connections are cut. The others need only the plain pointer, since a connection ends
    // with its sender.
    connections << connect(plain, &H::windowDestroyed, this,
                           [this, handle] { unregisterWindowHandle(handle); });
    connections << connect(plain, &H::windowActiveStateChanged, this, [this, handle](bool active) {
        if (active)
            setWindowOnTop(handle);
    });
    connections << connect(plain, &H::windowTitleChanged, this, [this, plain] {
        updateModelItem(plain, {Qt::DisplayRole, itemRole});
    });
    connections << connect(plain, &H::windowIconChanged, this, [this, plain] {
        updateModelItem(plain, {Qt::DecorationRole, itemRole});
    });
    // These signals change neither title nor icon, so only the item role is reported; listeners
    // then read the new state from the item.
    const auto update = [this, plain, itemOnly] { updateModelItem(plain, itemOnly); };
    connections << connect(plain, &H::windowStateChanged, this, update);
    connections << connect(plain, &H::windowTopLevelStateChanged, this, update);
    connections << connect(plain, &H::windowShown, this, update);
    connections << connect(plain, &H::windowHidden, this, update);
    connections << connect(plain, &H::windowClosed, this, update);
    connections << connect(plain, &H::windowEnabledStateChanged, this, update);
}

bool ZrWindowManagerWindowListModel::exists(const ZrGlobalWindowHandle::Pointer &handle) const
{
    return find(handle) != m_items.end();
}

ZrWindowManagerWindowListModel::Items::const_iterator
ZrWindowManagerWindowListModel::find(const ZrGlobalWindowHandle::Pointer &handle) const
{
    return find(handle->handleId());
}

ZrWindowManagerWindowListModel::Items::const_iterator
ZrWindowManagerWindowListModel::find(const ZrGlobalWindowHandle *handle) const
{
    return find(handle->handleId());
}

ZrWindowManagerWindowListModel::Items::const_iterator
ZrWindowManagerWindowListModel::find(unsigned int id) const
{
    // Handles are compared by id, not by pointer; the overloads taking a handle end up here too.
    return std::find_if(m_items.cbegin(), m_items.cend(),
                        [id](const auto &item) { return item->handle()->handleId() == id; });
}

ZrWindowManagerWindowListModel::Items::const_iterator
ZrWindowManagerWindowListModel::find(HWND window) const
{
    return std::find_if(m_items.cbegin(), m_items.cend(), [window](const auto &item) {
        // The pointer is a variant, copied to a local because get_if needs an address. It yields
        // null for a row that holds the other kind of window, and such a row never matches.
        const auto pointer = item->handle()->internalWindowPointer();
        const HWND *held = std::get_if<HWND>(&pointer);
        return held && *held == window;
    });
}

ZrWindowManagerWindowListModel::Items::const_iterator
ZrWindowManagerWindowListModel::find(QWidget *window) const
{
    return std::find_if(m_items.cbegin(), m_items.cend(), [window](const auto &item) {
        const auto pointer = item->handle()->internalWindowPointer();
        QWidget *const *held = std::get_if<QWidget *>(&pointer);
        return held && *held == window;
    });
}

QModelIndex ZrWindowManagerWindowListModel::getModelIndex(Items::const_iterator position,
                                                          int column) const
{
    // The end iterator becomes an invalid index, which callers can test instead of comparing
    // iterators.
    if (position == m_items.end())
        return {};
    return index(static_cast<int>(position - m_items.cbegin()), column);
}

void ZrWindowManagerWindowListModel::setWindowOnTop(const ZrGlobalWindowHandle::Pointer &handle)
{
    // The stamp is set before the signal goes out, so a slot that reads the timestamp role gets
    // the new time.
    const auto position = find(handle);
    if (position == m_items.end())
        return;
    (*position)->setLastAciveTimestamp();
    const QModelIndex changed = getModelIndex(position);
    emit dataChanged(changed, changed, {lastActiveTimestampRole, itemRole});
}

void ZrWindowManagerWindowListModel::updateModelItem(ZrGlobalWindowHandle *handle,
                                                     const QVector<int> &roles)
{
    // For a handle that has no row both indexes are invalid and nothing is emitted; otherwise the
    // notice spans both columns of its row.
    const auto position = find(handle);
    const QModelIndex first = getModelIndex(position, 0);
    const QModelIndex last = getModelIndex(position, 1);
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last, roles);
}
