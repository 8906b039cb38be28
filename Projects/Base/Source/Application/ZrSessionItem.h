#pragma once

#include "ZrBaseExport.h"

#include <QString>
#include <QtGlobal>

// One slot of the session table that the suite's programs on one computer share in shared
// memory: a fixed little-endian layout of 1064 bytes, read and written by several processes.
class ZRBASE_EXPORT ZrSessionItem
{
public:
    ZrSessionItem();
    ZrSessionItem(const QString &configFile, const QString &userSign, int userId, const QString &applicationName);
    ZrSessionItem(const ZrSessionItem &other) = default;
    ZrSessionItem &operator=(const ZrSessionItem &other) = default;

    // Same user id, user sign and config file (texts ignoring case).
    bool operator==(const ZrSessionItem &other) const;
    bool operator!=(const ZrSessionItem &other) const { return !(*this == other); }

    void setSession(const QString &configFile, const QString &userSign, int userId, const QString &applicationName);
    void addRef();
    // The last reference clears the slot.
    void release();
    int refCount() const { return m_refCount; }
    bool getIsFree() const { return m_refCount == 0; }

    int getUserId() const { return m_userId; }
    QString getUserSign() const;
    QString getIniFilePath() const;
    QString getApplicationName() const;

    bool getUserIdEquals(int userId) const;
    bool getUserIdEquals(const ZrSessionItem &other) const;
    bool getUserSignEquals(const QString &userSign) const;
    bool getUserSignEquals(const ZrSessionItem &other) const;
    bool getIniFilePathEquals(const QString &configFile) const;
    bool getIniFilePathEquals(const ZrSessionItem &other) const;
    bool getApplicationNameEquals(const QString &applicationName) const;
    bool getApplicationNameEquals(const ZrSessionItem &other) const;

    bool getApplicationIsSessionManager() const;

    static constexpr int UserSignLength = 6;
    static constexpr int PathLength = 261;

private:
    qint32 m_userId;
    char16_t m_userSign[UserSignLength];
    char16_t m_configFile[PathLength];
    char16_t m_applicationName[PathLength];
    qint32 m_refCount;
};
