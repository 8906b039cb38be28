/*
 * Declares a notifications type that adds only its special member functions to its base.
 */
#pragma once

#include "ZrFactoryLegacyExport.h"
#include "ZrNotifications.h"

// The notifications of a database connection.
class ZRFACTORYLEGACY_EXPORT ZrDatabaseNotifications : public ZrNotifications
{
public:
    ZrDatabaseNotifications() = default;
    ZrDatabaseNotifications(const ZrDatabaseNotifications &) = default;
    // Without this line the declared destructor and copy operations would suppress moving, and
    // moves would copy.
    ZrDatabaseNotifications(ZrDatabaseNotifications &&) noexcept = default;
    ZrDatabaseNotifications &operator=(const ZrDatabaseNotifications &) = default;
    ZrDatabaseNotifications &operator=(ZrDatabaseNotifications &&) noexcept = default;
    ~ZrDatabaseNotifications() override;
};
