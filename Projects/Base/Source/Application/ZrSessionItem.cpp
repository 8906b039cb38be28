/*
 * Stores one login as fixed-size text fields and a reference count, with no pointers, so that
 * several processes can read the same bytes. Texts go in through writeText, which cuts and
 * zero-fills, and come out through readText as fresh strings that the comparisons use. setSession
 * fills a slot and takes a reference, addRef takes another, and release gives one back. Nothing
 * here locks, so changes need the caller's lock.
 */
#include "ZrSessionItem.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// The members follow each other without padding: 4 + 12 + 522 + 522 + 4 = 1064. Changing a field
// length or the order of the fields breaks the layout for the other processes.
static_assert(sizeof(ZrSessionItem) == 1064, "the shared layout is fixed");
static_assert(std::is_standard_layout<ZrSessionItem>::value && std::is_trivially_copyable<ZrSessionItem>::value,
              "the slot lies directly over shared memory");

namespace {

template <int N>
void writeText(char16_t (&field)[N], const QString &text)
{
    // One unit is kept back for the closing zero: the six-unit sign field stores "ABCDEFG" as
    // "ABCDE". Zeroing the whole field first removes the rest of a longer earlier text.
    const int length = qMin(text.size(), N - 1);
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.utf16(), size_t(length) * sizeof(char16_t));
}

// Up to the first zero, never past the field: another process may have written it.
template <int N>
QString readText(const char16_t (&field)[N])
{
    int length = 0;
    // The bound is tested first, so a field without a zero is read up to N units and not beyond.
    while (length < N && field[length] != 0)
        ++length;
    return QString::fromUtf16(field, length);
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ZrSessionItem::ZrSessionItem()
    : m_userId(0)
    , m_refCount(0)
{
    // Zeroed as well, so that a slot made outside shared memory reads as a free one.
    std::memset(m_userSign, 0, sizeof(m_userSign));
    std::memset(m_configFile, 0, sizeof(m_configFile));
    std::memset(m_applicationName, 0, sizeof(m_applicationName));
}

ZrSessionItem::ZrSessionItem(const QString &configFile, const QString &userSign, int userId,
                             const QString &applicationName)
    : ZrSessionItem()
{
    setSession(configFile, userSign, userId, applicationName);
}

bool ZrSessionItem::operator==(const ZrSessionItem &other) const
{
    // The id comes first because it is cheap; the texts are built only when it matches.
    // Application name and reference count do not take part.
    return getUserIdEquals(other) && getUserSignEquals(other) && getIniFilePathEquals(other);
}

void ZrSessionItem::setSession(const QString &configFile, const QString &userSign, int userId,
                               const QString &applicationName)
{
    m_userId = userId;
    writeText(m_userSign, userSign);
    writeText(m_configFile, configFile);
    writeText(m_applicationName, applicationName);
    // Adds to the count rather than setting it to 1, so the slot should be free beforehand.
    addRef();
}

void ZrSessionItem::addRef()
{
    ++m_refCount;
}

void ZrSessionItem::release()
{
    // A count of 0 also lands here and stays 0, so a surplus release cannot take it below zero.
    if (m_refCount < 2) {
        m_userId = 0;
        std::memset(m_userSign, 0, sizeof(m_userSign));
        std::memset(m_configFile, 0, sizeof(m_configFile));
        std::memset(m_applicationName, 0, sizeof(m_applicationName));
        m_refCount = 0;
    } else {
        --m_refCount;
    }
}

QString ZrSessionItem::getUserSign() const
{
    return readText(m_userSign);
}

QString ZrSessionItem::getIniFilePath() const
{
    return readText(m_configFile);
}

QString ZrSessionItem::getApplicationName() const
{
    return readText(m_applicationName);
}

bool ZrSessionItem::getUserIdEquals(int userId) const
{
    return m_userId == userId;
}

bool ZrSessionItem::getUserIdEquals(const ZrSessionItem &other) const
{
    return m_userId == other.m_userId;
}

bool ZrSessionItem::getUserSignEquals(const QString &userSign) const
{
    return sameText(getUserSign(), userSign);
}

bool ZrSessionItem::getUserSignEquals(const ZrSessionItem &other) const
{
    return sameText(getUserSign(), other.getUserSign());
}

bool ZrSessionItem::getIniFilePathEquals(const QString &configFile) const
{
    return sameText(getIniFilePath(), configFile);
}

bool ZrSessionItem::getIniFilePathEquals(const ZrSessionItem &other) const
{
    return sameText(getIniFilePath(), other.getIniFilePath());
}

bool ZrSessionItem::getApplicationNameEquals(const QString &applicationName) const
{
    return sameText(getApplicationName(), applicationName);
}

bool ZrSessionItem::getApplicationNameEquals(const ZrSessionItem &other) const
{
    return sameText(getApplicationName(), other.getApplicationName());
}

bool ZrSessionItem::getApplicationIsSessionManager() const
{
    // The stored name is the only mark of the session manager's slot; a free slot has an empty
    // name and gives false.
    return getApplicationNameEquals(QStringLiteral("Corvella Session Manager"));
}
