#pragma once

#include "ZrBaseExport.h"

#include "ZrSessionItem.h"

#include <QString>

// The session table: eight slots, 8512 bytes, laid directly over the shared memory. Callers
// hold the shared memory's lock while they use it.
class ZRBASE_EXPORT ZrSessionInfo
{
public:
    static constexpr int ItemCount = 8;

    ZrSessionInfo() = default;
    ZrSessionInfo(const ZrSessionInfo &other) = default;
    ZrSessionInfo &operator=(const ZrSessionInfo &other);
    ZrSessionInfo &operator=(ZrSessionInfo &&other);

    // The slot 0 to 7, null otherwise.
    ZrSessionItem *getSessionItemAt(int index);
    // The first slot with this login that is not the session manager's; null in the session
    // manager and without an application object.
    ZrSessionItem *findSessionItem(const QString &configFile, const QString &userSign, int userId);
    // The slot with this config file when exactly one slot carries it.
    ZrSessionItem *findSessionItem(const QString &configFile);
    // Joins the login's slot or fills the lowest free one; false when all eight are in use.
    bool createNewSessionItem(const QString &configFile, const QString &userSign, int userId,
                              const QString &applicationName);
    void closeSessionItem(const QString &configFile, const QString &userSign, int userId);

    int getOccupiedSessionItemCountIncludingSessionManager() const;
    int getOccupiedSessionItemCountExcludingSessionManager() const;
    // The lowest free slot, which createNewSessionItem fills; -1 when all are in use.
    int freeSessionItemIndex() const;

private:
    int getOccupiedSessionItemCountExcludingSessionManagerWithEqualConfigFile(const QString &configFile) const;

    ZrSessionItem m_items[ItemCount];
};
