#pragma once

#include "ZrFactoryLegacyExport.h"

#include <QFlags>
#include <QSharedPointer>

#include <functional>
#include <memory>

class ZrEntityInfo;

// The change notifications of a database, as a repository hands them out: a callback per
// registration, called once per inserted, updated or deleted row of a table.
class ZRFACTORYLEGACY_EXPORT ZrNotifications
{
public:
    // A registration lasts while a shared pointer to its scope is held.
    class ZRFACTORYLEGACY_EXPORT Scope
    {
    public:
        Scope() = default;
        Scope(const Scope &) = default;
        Scope &operator=(const Scope &) { return *this; }
        Scope &operator=(Scope &&) noexcept { return *this; }
    };

    enum Type { Create = 1, Update = 2, Delete = 4 };
    Q_DECLARE_FLAGS(Types, Type)

    struct Result
    {
        int id;
        int idRef;
        Type type;
    };

    using Callback = std::function<void(const Result &)>;

    ZrNotifications() = default;
    ZrNotifications(const ZrNotifications &) = default;
    ZrNotifications &operator=(const ZrNotifications &) = default;
    virtual ~ZrNotifications();

    virtual QSharedPointer<Scope> add(std::shared_ptr<ZrEntityInfo> info, QFlags<Type> types, Callback callback) = 0;
    // Ends the registration with the id at once.
    virtual void remove(int id) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZrNotifications::Types)
