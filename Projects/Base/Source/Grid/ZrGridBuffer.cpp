/*
 * Keeps a grid's rows as a tree of keyed items and announces each locked list change by signal.
 * Callers append or insert keys, and invalidating a row marks it unfetched so that a subclass can
 * load its values again. A change computes its final row number under the mutex and emits after
 * releasing it. Lookups by key end in the row based methods, which take the lock themselves.
 * Awaited keys are a separate list that append checks off as rows arrive.
 */
#include "ZrGridBuffer.h"

#include "ZrLogger.h"
#include "ZrSettingsBuffer.h"
#include "ZrSettingsFiles.h"

#include <QMutexLocker>

#include <memory>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrGridBuffer::ZrGridBuffer(QObject *parent)
    : QObject(parent)
{
    // Registered so that queued connections can carry these types as arguments.
    qRegisterMetaType<ZrGridBuffer::RowLimit>("ZrGridBuffer::RowLimit");
    qRegisterMetaType<ZrGridItem *>("ZrGridItem*");
    // A virtual call in a constructor: this class's version runs, even if a subclass overrides it.
    setRowLimit(SettingsRowLimit);
}

ZrGridBuffer::~ZrGridBuffer()
{
    qDeleteAll(m_rows);
}

ZrGridItem *ZrGridBuffer::indexByKey(ZrSqlKey key)
{
    // Key 0 stands for no key, so rows carrying it cannot be found this way.
    if (key == 0)
        return nullptr;
    for (ZrGridItem *row : qAsConst(m_rows)) {
        if (row->key() == key)
            return row;
        // A row's children are searched before the next top level row; with duplicate keys the
        // first in this order wins.
        if (ZrGridItem *found = row->childByKey(key))
            return found;
    }
    return nullptr;
}

ZrGridItem *ZrGridBuffer::append(ZrSqlKey aKey, ZrGridItem *aParent)
{
    ZrGridItem *item = nullptr;
    int row = 0;
    bool awaited = false;
    {
        QMutexLocker locker(&m_mutex);
        if (aParent) {
            // A new item, not a copy: a copy would get an empty child list for its count -1.
            ZrGridItem fresh(aKey);
            row = aParent->countChildsReal();
            aParent->insertChildIdentity(row, fresh);
            item = &aParent->childAt(row);
        } else {
            item = new ZrGridItem(aKey);
            m_rows.append(item);
            row = m_rows.size() - 1;
        }
        awaited = checkForNotification(aKey);
    }
    if (awaited)
        emit identifierFetched(aKey);
    emit appended(row, aParent);
    return item;
}

// Out of range rows are bounded, and the signal carries the bounded number: with three rows, -1
// becomes 0 and 9 becomes 3. Unlike append, insert does not check the awaited keys.
void ZrGridBuffer::insert(int row, ZrSqlKey key, ZrGridItem *parent)
{
    {
        QMutexLocker locker(&m_mutex);
        if (parent) {
            row = qBound(0, row, parent->countChildsReal());
            ZrGridItem fresh(key);
            parent->insertChildIdentity(row, fresh);
        } else {
            row = qBound(0, row, m_rows.size());
            m_rows.insert(row, new ZrGridItem(key));
        }
    }
    emit appended(row, parent);
}

void ZrGridBuffer::insert(int row, ZrGridItem item, ZrGridItem *parent)
{
    {
        QMutexLocker locker(&m_mutex);
        if (parent) {
            row = qBound(0, row, parent->countChildsReal());
            parent->insertChild(row, item);
        } else {
            row = qBound(0, row, m_rows.size());
            m_rows.insert(row, new ZrGridItem(item));
        }
    }
    emit appended(row, parent);
}

void ZrGridBuffer::insertIdentity(int row, ZrGridItem &source)
{
    {
        QMutexLocker locker(&m_mutex);
        row = qBound(0, row, m_rows.size());
        // The row starts as a placeholder with key 0 and then takes over the source. Its parent is
        // cleared afterwards because indexOf treats an item with a parent as a child and would not
        // search the top level for it.
        auto *item = new ZrGridItem(0);
        m_rows.insert(row, item);
        item->optainIdentity(source);
        item->clearParent();
    }
    emit appended(row, nullptr);
}

void ZrGridBuffer::moveIdentity(int row, ZrGridItem &target)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The row leaves the list, and its item is deleted on return, after the target has taken over
    // its identity.
    std::unique_ptr<ZrGridItem> item(m_rows.takeAt(row));
    target.optainIdentity(*item);
}

void ZrGridBuffer::removeByRow(int row, ZrGridItem *parent)
{
    if (row < 0)
        return;
    bool removed = false;
    {
        QMutexLocker locker(&m_mutex);
        if (parent) {
            if (row < parent->countChildsReal()) {
                parent->removeChild(row);
                removed = true;
            }
        } else if (row < m_rows.size()) {
            delete m_rows.takeAt(row);
            removed = true;
        }
    }
    if (removed)
        emit this->removed(row, parent);
}

// Does not lock here: removeByRow takes the mutex itself, and locking it twice would deadlock. An
// unknown key changes nothing.
void ZrGridBuffer::removeByKey(ZrSqlKey key)
{
    ZrGridItem *item = indexByKey(key);
    if (item)
        removeByRow(indexOf(item), item->parent());
}

ZrGridItem ZrGridBuffer::takeRow(int row, ZrGridItem *parent)
{
    if (parent)
        return parent->takeChild(row);
    if (row < 0 || row >= m_rows.size())
        return ZrGridItem();
    std::unique_ptr<ZrGridItem> item(m_rows.takeAt(row));
    // The copy is made before the unique_ptr deletes the row.
    return ZrGridItem(*item);
}

void ZrGridBuffer::clear()
{
    {
        QMutexLocker locker(&m_mutex);
        qDeleteAll(m_rows);
        m_rows.clear();
    }
    // The items are already deleted at this point, so receivers must drop their item pointers
    // without following them.
    emit cleared();
}

void ZrGridBuffer::invalidateByRow(int row, ZrGridItem *parent, bool silent)
{
    if (row < 0)
        return;
    ZrGridItem *item = nullptr;
    if (parent) {
        try {
            item = &parent->childAt(row);
        } catch (const std::runtime_error &) {
            return;
        }
    } else {
        if (row >= m_rows.size())
            return;
        item = m_rows.at(row);
    }
    // The item stays in place with its key; only its fetched mark and extended data go. The silent
    // flag merely selects which signal is sent.
    item->setFetched(false);
    item->clearExtendedData();
    if (silent)
        emit invalidatedSilent(item);
    else
        emit invalidated(item);
}

void ZrGridBuffer::invalidateByKey(ZrSqlKey key, bool silent)
{
    ZrGridItem *item = indexByKey(key);
    if (item)
        invalidateByRow(indexOf(item), item->parent(), silent);
}

int ZrGridBuffer::indexOf(const ZrGridItem *item) const
{
    if (!item)
        return -1;
    if (item->parent())
        return item->parent()->indexOfChild(item);
    // Compares pointers, not keys, so a copy of a row is not found.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row) == item)
            return row;
    }
    return -1;
}

ZrSqlKey ZrGridBuffer::keyAt(int row, const ZrGridItem *parent) const
{
    if (parent)
        return row >= 0 && row < parent->countChildsReal() ? parent->childAt(row).key() : 0;
    return row >= 0 && row < m_rows.size() ? m_rows.at(row)->key() : 0;
}

bool ZrGridBuffer::isOneMoreRowAllowed() const
{
    // Counts top level rows only; -1 means no limit. With a limit of 2000, one more is allowed at
    // 1999 rows and refused at 2000. append does not check this, so the caller has to ask first.
    return m_maxRows == -1 || m_rows.size() < m_maxRows;
}

// Rows already in the buffer stay, even above the new limit.
void ZrGridBuffer::setRowLimit(ZrGridBuffer::RowLimit aValue)
{
    switch (aValue) {
    case DefaultRowLimit:
        m_maxRows = m_defaultLimit;
        break;
    case SettingsRowLimit: {
        m_maxRows = m_defaultLimit;
        const auto ini = OpenSystemIni(QStringLiteral("GlobalSettings"));
        if (!ini->contains(QStringLiteral("RowLimit")))
            break;
        const QString text = ini->value(QStringLiteral("RowLimit"), QVariant()).toString();
        bool ok = false;
        const int limit = text.trimmed().toInt(&ok);
        // " 500 " gives 500; "0", "-5" and "abc" are logged and leave 2000. A missing entry leaves
        // 2000 without a log line.
        if (ok && limit > 0)
            m_maxRows = limit;
        else
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrGridBuffer::setRowLimit",
                   QStringLiteral("Unusable row limit in the system ini, RowLimit: %1, Used: %2"), text, m_defaultLimit);
        break;
    }
    default:
        m_maxRows = -1;
        break;
    }
}

void ZrGridBuffer::setKey(ZrSqlKey key)
{
    m_awaitedKeys.clear();
    addKey(key);
}

void ZrGridBuffer::setKeys(const QList<int> &keys)
{
    // Replaces the keys awaited so far, whereas addKey extends them.
    m_awaitedKeys.clear();
    for (int key : keys)
        addKey(key);
}

void ZrGridBuffer::addKey(ZrSqlKey key)
{
    if (key != 0)
        m_awaitedKeys.append(key);
}

bool ZrGridBuffer::checkForNotification(ZrSqlKey key)
{
    // Removes one entry, so a key added twice is announced for two appends.
    return m_awaitedKeys.removeOne(key);
}
