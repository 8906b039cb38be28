/*
 * Adapts a ZrSqlNotifications registry to the ZrNotifications interface. A registration puts a
 * dispatcher into the registry and the caller's callback into a table under the registration's id;
 * a reported change is looked up there by its id and passed on with its type converted. The
 * returned SqlScope holds the registry's scope for the caller.
 */
#include "ZrSqlDatabaseNotifications.h"

#include "ZrEntityInfo.h"

#include <utility>

QSharedPointer<ZrSqlDatabaseNotifications::SqlScope>
ZrSqlDatabaseNotifications::SqlScope::factory(QSharedPointer<ZrSqlNotifications::Scope> scope)
{
    return QSharedPointer<SqlScope>(new SqlScope(std::move(scope)));
}

ZrSqlDatabaseNotifications::SqlScope::SqlScope(QSharedPointer<ZrSqlNotifications::Scope> scope)
    : m_scope(std::move(scope))
{
}

ZrSqlDatabaseNotifications::SqlScope::~SqlScope() = default;

// The registry is borrowed, not owned, and must outlive the calls to add and remove.
ZrSqlDatabaseNotifications::ZrSqlDatabaseNotifications(ZrSqlNotifications *registry)
    : m_registry(registry)
    , m_callbacks(std::make_shared<Callbacks>())
{
}

// The copy gets a table of its own with the same entries, while dispatchers registered earlier go
// on using the original's table.
ZrSqlDatabaseNotifications::ZrSqlDatabaseNotifications(const ZrSqlDatabaseNotifications &other)
    : ZrDatabaseNotifications(other)
    , m_registry(other.m_registry)
    , m_callbacks(std::make_shared<Callbacks>(*other.m_callbacks))
{
}

// The table itself moves, so its dispatchers still find it. The source gets a new empty one,
// because the other methods use the pointer unchecked.
ZrSqlDatabaseNotifications::ZrSqlDatabaseNotifications(ZrSqlDatabaseNotifications &&other) noexcept
    : ZrDatabaseNotifications(std::move(other))
    , m_registry(other.m_registry)
    , m_callbacks(std::exchange(other.m_callbacks, std::make_shared<Callbacks>()))
{
}

ZrSqlDatabaseNotifications &ZrSqlDatabaseNotifications::operator=(const ZrSqlDatabaseNotifications &other)
{
    if (this != &other) {
        // The table is overwritten in place, not replaced, so dispatchers registered through this
        // object still reach it.
        m_registry = other.m_registry;
        *m_callbacks = *other.m_callbacks;
    }
    return *this;
}

ZrSqlDatabaseNotifications &ZrSqlDatabaseNotifications::operator=(ZrSqlDatabaseNotifications &&other) noexcept
{
    if (this != &other) {
        m_registry = other.m_registry;
        m_callbacks = std::exchange(other.m_callbacks, std::make_shared<Callbacks>());
    }
    return *this;
}

ZrSqlDatabaseNotifications::~ZrSqlDatabaseNotifications() = default;

QSharedPointer<ZrNotifications::Scope> ZrSqlDatabaseNotifications::add(std::shared_ptr<ZrEntityInfo> info,
                                                                        QFlags<Type> types, Callback callback)
{
    QFlags<ZrSqlNotifications::Type> wanted;
    // The flags carry over by number, so both enumerations must agree: Update and Delete, 2 and 4,
    // become 6.
    for (const Type type : {Create, Update, Delete}) {
        if (types.testFlag(type))
            wanted |= ZrSqlNotifications::Type(int(type));
    }
    // Held weakly, so a dispatcher still in the registry does not keep the table alive and drops
    // changes once it is gone.
    const std::weak_ptr<Callbacks> table = m_callbacks;
    const auto dispatch = [table](const ZrSqlNotifications::Result &change) {
        const std::shared_ptr<Callbacks> callbacks = table.lock();
        if (!callbacks)
            return;
        const auto found = callbacks->constFind(change.id);
        if (found == callbacks->constEnd() || !*found)
            return;
        // A copy: the callback may remove its own entry.
        const Callback callback = *found;
        callback(Result {change.id, change.idRef, Type(int(change.type))});
    };
    const QSharedPointer<ZrSqlNotifications::Scope> scope =
        m_registry->add(info->getTableName(), wanted, dispatch, QString(), 1);
    // The id comes from the registry's scope, so the callback can only be stored after
    // registering.
    m_callbacks->insert(scope->getId(), std::move(callback));
    return SqlScope::factory(scope);
}

void ZrSqlDatabaseNotifications::remove(int id)
{
    m_registry->remove(id);
    m_callbacks->remove(id);
}
