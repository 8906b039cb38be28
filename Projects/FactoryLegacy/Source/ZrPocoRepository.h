/*
 * Declares the interface of a store that creates, drops and updates POCOs and may offer change
 * notifications; an implementation must supply all four operations.
 */
#pragma once

#include "ZrFactoryLegacyExport.h"

#include <QSharedPointer>

#include <memory>

// Forward declarations are enough, because the interface handles both types only through shared
// pointers.
class ZrNotifications;
class ZrPoco;

// A store of POCOs.
class ZRFACTORYLEGACY_EXPORT ZrPocoRepository
{
public:
    ZrPocoRepository() = default;
    ZrPocoRepository(const ZrPocoRepository &) = default;
    ZrPocoRepository &operator=(const ZrPocoRepository &) = default;
    virtual ~ZrPocoRepository();

    virtual void create(const std::shared_ptr<ZrPoco> &poco) = 0;
    virtual void drop(const std::shared_ptr<ZrPoco> &poco) = 0;
    virtual void update(const std::shared_ptr<ZrPoco> &poco) = 0;
    // Empty when the store has none.
    virtual QSharedPointer<ZrNotifications> getNotifications() = 0;
};
