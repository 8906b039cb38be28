/*
 * Writes raw bytes into a registry store under a temporary ZR_PLATFORM_ROOT and reads them back
 * through ZrRegistryKey. The fixture keeps a writable handle to Software\Test, while the tests
 * open the same key a second time as the reader. They cover the conversion of each stored type,
 * the order of subkey names, the caching inside a reader, and how missing keys and missing rights
 * are reported.
 */
#include "ZrRegistryReader.h"

#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace ZrRegistryStore;

namespace {

class ZrRegistryReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(createKey(CurrentUser, "Software\\Test", KeyAllAccess, &m_key), 0u);
    }
    void TearDown() override { closeKey(m_key); }

    void set(const QString &name, uint32_t type, const QByteArray &data)
    {
        ASSERT_EQ(setValue(m_key, name, type, data), 0u) << name.toStdString();
    }

    // Declared ahead of m_root because that member's initializer uses its path.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
    Key m_key = 0;
};

QByteArray utf16(const QString &text)
{
    // Two bytes for each UTF-16 unit and no terminator. Callers append the zero bytes themselves,
    // which lets them store unterminated strings too.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

TEST_F(ZrRegistryReaderTest, ValuesConvertByType)
{
    using Bytes = std::vector<uint8_t>;
    using Strings = std::vector<std::wstring>;
    set("", String, utf16("default") + QByteArray(2, 0));
    set("Path", ExpandString, utf16("%SystemRoot%\\x") + QByteArray(2, 0));
    set("Unterminated", String, utf16("ab"));
    set("Odd", String, utf16("ab") + QByteArray(2, 0) + QByteArray(1, 'z'));
    set("Short", String, QByteArray(1, 'x'));
    set("Dword", Dword, QByteArray::fromHex("78563412"));
    set("ShortDword", Dword, QByteArray::fromHex("7856"));
    set("Qword", Qword, QByteArray::fromHex("0807060504030201"));
    set("BigEndian", DwordBigEndian, QByteArray::fromHex("12345678"));
    set("Binary", Binary, QByteArray::fromHex("00ff"));
    set("Multi", MultiString, utf16("a") + QByteArray(2, 0) + utf16("b") + QByteArray(4, 0));
    set("MultiEmpty", MultiString, QByteArray(2, 0));
    set("MultiUnterminated", MultiString, utf16("a") + QByteArray(2, 0) + utf16("bc"));

    // Opened after all values are written, because a reader keeps the state it first read.
    ZrRegistryKey key(CurrentUser, L"Software\\Test", KeyRead);
    const struct Case
    {
        std::wstring name;
        // Data that does not fit its type is still returned. "Odd" has seven bytes: "ab", a
        // terminator and a stray byte that is dropped. "Short" has one byte, less than a UTF-16
        // unit, and becomes an empty string. 78 56 34 12 is read low byte first as 0x12345678, but
        // the two bytes of "ShortDword" are too few for a number and stay bytes, as does the
        // big-endian type.
        ZrRegistryValue expected;
    } cases[] = {
        {L"", std::wstring(L"default")},
        {L"Path", std::wstring(L"%SystemRoot%\\x")},
        {L"Unterminated", std::wstring(L"ab")},
        {L"Odd", std::wstring(L"ab")},
        {L"Short", std::wstring()},
        {L"Dword", uint32_t(0x12345678)},
        {L"ShortDword", Bytes{0x78, 0x56}},
        {L"Qword", uint64_t(0x0102030405060708)},
        {L"BigEndian", Bytes{0x12, 0x34, 0x56, 0x78}},
        {L"Binary", Bytes{0x00, 0xff}},
        {L"Multi", Strings{L"a", L"b"}},
        {L"MultiEmpty", Strings{}},
        {L"MultiUnterminated", Strings{L"a", L"bc"}},
    };
    for (const Case &c : cases) {
        const ZrRegistryValue *value = key.value(c.name);
        ASSERT_NE(value, nullptr) << QString::fromStdWString(c.name).toStdString();
        EXPECT_EQ(*value, c.expected) << QString::fromStdWString(c.name).toStdString();
    }
    EXPECT_EQ(key.values().size(), std::size(cases));
    // Value names are matched with their case, unlike key paths, where "software\\test" opens
    // "Software\\Test".
    EXPECT_EQ(key.value(L"path"), nullptr);
    EXPECT_NE(key.value(L"Path"), nullptr);
}

TEST_F(ZrRegistryReaderTest, SubKeysSortByCodeUnitAndCachesKeepTheirFirstState)
{
    Key child = 0;
    // The last two names are U+FFFD and U+1F600. By code point U+1F600 is the larger, but in
    // UTF-16 it starts with the unit D83D, which is below FFFD, so it sorts first. "B" (0x42)
    // comes before "a" (0x61) for the same reason: units are compared, not letters.
    for (const char *name : {"a", "B", "\xef\xbf\xbd", "\xf0\x9f\x98\x80"}) {
        ASSERT_EQ(createKey(m_key, QString::fromUtf8(name), KeyAllAccess, &child), 0u);
        closeKey(child);
    }
    set("V", Dword, QByteArray(4, 0));
    ZrRegistryKey key(CurrentUser, L"Software\\Test", KeyRead);
    const ZrRegistryKey::Names expected{L"B", L"a", QString::fromUtf8("\xf0\x9f\x98\x80").toStdWString(),
                                        QString::fromUtf8("\xef\xbf\xbd").toStdWString()};
    ASSERT_EQ(key.subKeyNames().size(), 4u);
    EXPECT_TRUE(std::equal(key.subKeyNames().begin(), key.subKeyNames().end(), expected.begin()));
    EXPECT_EQ(key.values().size(), 1u);

    // The reader has already listed its subkeys and values, so what is added from here on stays
    // invisible to this object.
    ASSERT_EQ(createKey(m_key, "Later", KeyAllAccess, &child), 0u);
    closeKey(child);
    set("W", Dword, QByteArray(4, 0));
    EXPECT_EQ(key.subKeyNames().size(), 4u);
    EXPECT_EQ(key.values().size(), 1u);
    EXPECT_EQ(key.value(L"W"), nullptr);
}

TEST_F(ZrRegistryReaderTest, EmptyKeysMissingKeysAndNullHandles)
{
    ZrRegistryKey empty(CurrentUser, L"Software\\Test", KeyRead);
    EXPECT_TRUE(empty.subKeyNames().empty());
    EXPECT_TRUE(empty.values().empty());
    EXPECT_EQ(empty.value(L"x"), nullptr);

    // openRegistryKey reports a missing key as a null result, whereas the constructor below throws
    // for the same path.
    EXPECT_EQ(openRegistryKey(CurrentUser, L"Software\\Missing", KeyRead), nullptr);
    EXPECT_NE(openRegistryKey(CurrentUser, L"software\\test", KeyRead), nullptr);
    try {
        ZrRegistryKey missing(CurrentUser, L"Software\\Missing", KeyRead);
        FAIL() << "no exception";
    } catch (const registry_exception &error) {
        EXPECT_STREQ(error.what(), "RegOpenKeyExW");
        // The exception carries the failed call as its text and the system's error code: 2 for a
        // key that does not exist, 5 further down for a missing right.
        EXPECT_EQ(error.errorCode, 2);
    }
    EXPECT_EQ(ZrTest::exceptionText([] { ZrRegistryKey key(HKEY(0)); }),
              "ZrRegistryKey::ZrRegistryKey called with nullptr key");

    // A key without the right to enumerate: the subkey query fails and is not cached.
    ZrRegistryKey valuesOnly(CurrentUser, L"Software\\Test", QueryValue);
    // Opening with QueryValue alone succeeds; the missing right shows when the subkeys are asked
    // for.
    try {
        valuesOnly.subKeyNames();
        FAIL() << "no exception";
    } catch (const registry_exception &error) {
        EXPECT_STREQ(error.what(), "RegQueryInfoKeyW");
        EXPECT_EQ(error.errorCode, 5);
    }
}
