#pragma once

#include "ZrDatabaseNotifications.h"
#include "ZrFactoryLegacyExport.h"
#include "ZrSqlNotifications.h"

#include <QHash>
#include <QSharedPointer>

#include <memory>

// Notifications through the SQL layer's row-change registry, which must outlive this object.
// The registry's dispatchers reach the callback table only through a weak reference: a change
// reported after this object is gone, or for an id without a callback, calls nothing.
class ZRFACTORYLEGACY_EXPORT ZrSqlDatabaseNotifications : public ZrDatabaseNotifications
{
public:
    class ZRFACTORYLEGACY_EXPORT SqlScope : public ZrNotifications::Scope
    {
    public:
        static QSharedPointer<SqlScope> factory(QSharedPointer<ZrSqlNotifications::Scope> scope);
        SqlScope(const SqlScope &other) = default;
        SqlScope(SqlScope &&other) noexcept = default;
        SqlScope &operator=(const SqlScope &other) = default;
        SqlScope &operator=(SqlScope &&other) noexcept = default;
        ~SqlScope();

    private:
        explicit SqlScope(QSharedPointer<ZrSqlNotifications::Scope> scope);

        QSharedPointer<ZrSqlNotifications::Scope> m_scope;
    };

    explicit ZrSqlDatabaseNotifications(ZrSqlNotifications *registry);
    // A copy has its own table with the same callbacks; a move takes the table over.
    ZrSqlDatabaseNotifications(const ZrSqlDatabaseNotifications &other);
    ZrSqlDatabaseNotifications(ZrSqlDatabaseNotifications &&other) noexcept;
    ZrSqlDatabaseNotifications &operator=(const ZrSqlDatabaseNotifications &other);
    ZrSqlDatabaseNotifications &operator=(ZrSqlDatabaseNotifications &&other) noexcept;
    ~ZrSqlDatabaseNotifications() override;

    QSharedPointer<Scope> add(std::shared_ptr<ZrEntityInfo> info, QFlags<Type> types, Callback callback) override;
    void remove(int id) override;

private:
    using Callbacks = QHash<int, Callback>;

    ZrSqlNotifications *m_registry;
    std::shared_ptr<Callbacks> m_callbacks;
};
