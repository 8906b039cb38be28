/*
 * Releases the cache's notifications before its repository when the state object is destroyed.
 */
#include "ZrPocoDatabaseCachePrivate.h"

#include "ZrNotifications.h"
#include "ZrPocoRepository.h"

ZrPocoDatabaseCachePrivate::ZrPocoDatabaseCachePrivate() = default;

ZrPocoDatabaseCachePrivate::~ZrPocoDatabaseCachePrivate()
{
    notifications.reset();
    repository.reset();
}
