/*
 * Manages a table of eight login slots shared between programs: a login already in the table is
 * joined, a new one takes a free slot, and closing drops one reference. Joining and closing go
 * through the same three-part lookup, so both must be given the same config file, sign and user
 * id. A slot is free when its reference count is 0. The lookups pass over the session manager's
 * slots.
 */
#include "ZrSessionInfo.h"

#include "ZrAppType.h"
#include "ZrCoreApplication.h"

#include <type_traits>

// Eight slots of 1064 bytes make 8512, which leaves no room for a further member.
static_assert(sizeof(ZrSessionInfo) == 8512, "the shared layout is fixed");
static_assert(std::is_standard_layout<ZrSessionInfo>::value, "the table lies directly over shared memory");

namespace {

// The session manager neither reuses nor releases another program's login.
bool lookupsAllowed()
{
    const ZrCoreApplication *application = ZrCoreApplication::instance();
    return application && application->applicationType() != ZrAppType::SessionManager;
}

} // namespace

ZrSessionInfo &ZrSessionInfo::operator=(const ZrSessionInfo &other)
{
    for (int i = 0; i < ItemCount; ++i)
        m_items[i] = other.m_items[i];
    return *this;
}

ZrSessionInfo &ZrSessionInfo::operator=(ZrSessionInfo &&other)
{
    return *this = static_cast<const ZrSessionInfo &>(other);
}

ZrSessionItem *ZrSessionInfo::getSessionItemAt(int index)
{
    return index >= 0 && index < ItemCount ? &m_items[index] : nullptr;
}

ZrSessionItem *ZrSessionInfo::findSessionItem(const QString &configFile, const QString &userSign, int userId)
{
    if (!lookupsAllowed())
        return nullptr;
    // The probe cuts its texts to the field sizes just as a stored slot does, so a seven-character
    // sign still matches the five characters kept.
    const ZrSessionItem probe(configFile, userSign, userId, QString());
    for (ZrSessionItem &item : m_items) {
        if (item == probe && !item.getApplicationIsSessionManager())
            return &item;
    }
    return nullptr;
}

ZrSessionItem *ZrSessionInfo::findSessionItem(const QString &configFile)
{
    if (!lookupsAllowed())
        return nullptr;
    // If slots 2 and 5 both carry the file, the count is 2 for each of them and the result is
    // null, because the file alone cannot tell the logins apart.
    for (ZrSessionItem &item : m_items) {
        if (item.getIniFilePathEquals(configFile) && !item.getApplicationIsSessionManager()
            && getOccupiedSessionItemCountExcludingSessionManagerWithEqualConfigFile(configFile) == 1)
            return &item;
    }
    return nullptr;
}

bool ZrSessionInfo::createNewSessionItem(const QString &configFile, const QString &userSign, int userId,
                                         const QString &applicationName)
{
    // Joining keeps the slot's application name. In the session manager this lookup gives null, so
    // it takes a slot of its own each time.
    if (ZrSessionItem *item = findSessionItem(configFile, userSign, userId)) {
        item->addRef();
        return true;
    }
    const int index = freeSessionItemIndex();
    if (index < 0)
        return false;
    m_items[index].setSession(configFile, userSign, userId, applicationName);
    return true;
}

void ZrSessionInfo::closeSessionItem(const QString &configFile, const QString &userSign, int userId)
{
    if (ZrSessionItem *item = findSessionItem(configFile, userSign, userId))
        item->release();
}

int ZrSessionInfo::getOccupiedSessionItemCountIncludingSessionManager() const
{
    int count = 0;
    for (const ZrSessionItem &item : m_items)
        count += item.refCount() != 0 ? 1 : 0;
    return count;
}

int ZrSessionInfo::getOccupiedSessionItemCountExcludingSessionManager() const
{
    int count = 0;
    for (const ZrSessionItem &item : m_items)
        count += item.refCount() != 0 && !item.getApplicationIsSessionManager() ? 1 : 0;
    return count;
}

int ZrSessionInfo::freeSessionItemIndex() const
{
    for (int i = 0; i < ItemCount; ++i) {
        if (m_items[i].refCount() == 0)
            return i;
    }
    return -1;
}

// Does not look at the reference count: a released slot has an empty path and so drops out,
// provided configFile is not empty.
int ZrSessionInfo::getOccupiedSessionItemCountExcludingSessionManagerWithEqualConfigFile(const QString &configFile) const
{
    int count = 0;
    for (const ZrSessionItem &item : m_items)
        count += item.getIniFilePathEquals(configFile) && !item.getApplicationIsSessionManager() ? 1 : 0;
    return count;
}
