/*
 * Tests the registry classes against a store kept in a temporary folder. Values go in through one
 * layer and are checked at another: what ZrRegistry writes is read raw from ZrRegistryStore, and
 * raw data is read back through ZrRegistry, so a matching mistake in writing and reading cannot go
 * unseen. Besides values, the tests cover removal, access rights, roots, backup and the log. Two
 * tests start this program again, with a variable that selects a mode of the child test, which
 * then works on the same store in a process of its own.
 */
#include "ZrRegistry.h"
#include "ZrRegistryOperation.h"

#include "ZrPrivileges.h"
#include "ZrRegistryStore.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>

#include <unistd.h>

// The test framework finds PrintTo through the namespace of the printed type. QString lives in the
// global namespace, so these two stay outside the unnamed one, where they would not be found.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A list with "a" and "b" prints as {"a", "b"}: join puts the inner quotes, prepend and append the
// outer ones. An empty list prints as {""}.
static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QLatin1String("\", \"")).prepend('"').append('"').toStdString() << '}';
}

namespace {

using R = ZrIRegistry;

const char kChildVariable[] = "ZR_TEST_REGISTRY_CHILD";
const QString kPath = QStringLiteral("Software\\Corvella\\Test");

QByteArray utf16(const char16_t *text, int units)
{
    QByteArray data;
    for (int i = 0; i < units; ++i) {
        data.append(char(text[i] & 0xff));
        data.append(char(text[i] >> 8));
    }
    return data;
}

bool keyExists(R::WinKeyRoot root, const QString &path)
{
    ZrRegistryStore::Key key = 0;
    // Opens without creating, unlike a read through ZrRegistry, so asking does not change the
    // answer.
    if (ZrRegistryStore::openKey(root, path, 0, ZrRegistryStore::KeyRead, &key) != 0)
        return false;
    ZrRegistryStore::closeKey(key);
    return true;
}

// The value as the store holds it; false when it is missing.
bool rawValue(const QString &path, const QString &name, uint32_t *type, QByteArray *data)
{
    ZrRegistryStore::Key key = 0;
    if (ZrRegistryStore::openKey(R::HKEY_CURRENT_USER, path, 0, ZrRegistryStore::KeyRead, &key) != 0)
        return false;
    // The result is kept first so that the key is closed whether or not the value was found. type
    // and data may be null when only the presence matters.
    const bool found = ZrRegistryStore::queryValue(key, name, type, data) == 0;
    ZrRegistryStore::closeKey(key);
    return found;
}

// Creates the key when needed and stores the bytes as given, even when they do not fit the type. A
// failing ASSERT leaves only this helper, not the calling test, which goes on.
void setRawValue(const QString &path, const QString &name, uint32_t type, const QByteArray &data)
{
    ZrRegistryStore::Key key = 0;
    ASSERT_EQ(ZrRegistryStore::createKey(R::HKEY_CURRENT_USER, path, ZrRegistryStore::KeyAllAccess, &key), 0u);
    ASSERT_EQ(ZrRegistryStore::setValue(key, name, type, data), 0u);
    ZrRegistryStore::closeKey(key);
}

// Runs the child test of this program in a new process with the given mode; its exit code.
int runChild(const QString &mode)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), mode);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The link /proc/self/exe leads to the file of the running program, whatever name or folder it
    // was started by.
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=ZrRegistryChild.*")});
    // -1 stands for a child that did not start, did not end within 60 seconds or crashed; an exit
    // code of 0 means that its checks passed.
    if (!child.waitForStarted() || !child.waitForFinished(60000))
        return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

struct LogLine
{
    QtMsgType type;
    QString text;
};
std::vector<LogLine> g_log;

// The logger mirrors its messages into Qt's handler as QDebug quotes them.
QString quoted(QString text)
{
    // Backslashes come first; the other way round, the ones added before quotes would be doubled
    // in turn: a"b must become a\"b and not a\\"b.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Keeps only lines logged under this function name, so messages from elsewhere cannot shift
    // the positions in g_log. Those are dropped, not passed on.
    if (qstrcmp(context.function, "ZrRegistry::write") == 0)
        g_log.push_back({type, text});
}

class ZrRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Declared before m_root, whose value is taken from it. Each test of this fixture gets a fresh
    // folder and with it an empty store, and child processes inherit the variable.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
};

} // namespace

TEST(ZrRegistryRoots, RootNamesAreSplitOffCaseSensitively)
{
    // The rows show that a root name without a backslash is accepted too, that a name in the wrong
    // case is no root, and that a leading backslash is dropped even when no root is found.
    struct Case
    {
        const char *text;
        R::WinKeyRoot root;
        const char *rest; // what extractKeyRoot leaves
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\X", R::HKEY_CURRENT_USER, "Software\\X"},
        {"HKEY_LOCAL_MACHINE\\Software\\A", R::HKEY_LOCAL_MACHINE, "Software\\A"},
        {"HKEY_CLASSES_ROOT\\.Mod", R::HKEY_CLASSES_ROOT, ".Mod"},
        {"HKEY_CURRENT_CONFIG\\System", R::HKEY_CURRENT_CONFIG, "System"},
        {"HKEY_USERS", R::HKEY_USERS, ""},
        {"HKEY_current_user\\X", R::HKEY_NONE, "HKEY_current_user\\X"},
        {"Software\\A", R::HKEY_NONE, "Software\\A"},
        {"\\Software", R::HKEY_NONE, "Software"},
        {"", R::HKEY_NONE, ""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        QString path = text;
        // extractKeyRoot shortens its argument in place, so it works on a copy; getKeyRoot only
        // reports the root.
        EXPECT_EQ(ZrRegistry::extractKeyRoot(path), c.root) << c.text;
        EXPECT_EQ(path, QString::fromLatin1(c.rest)) << c.text;
        EXPECT_EQ(ZrRegistry::getKeyRoot(text), c.root) << c.text;
    }

    // The installer records "root\path" and splits it again.
    for (const R::WinKeyRoot root : {R::HKEY_CLASSES_ROOT, R::HKEY_CURRENT_USER, R::HKEY_LOCAL_MACHINE, R::HKEY_USERS,
                                     R::HKEY_CURRENT_CONFIG}) {
        QString full = QStringLiteral("%1\\%2").arg(ZrRegistry::keyRootToString(root), kPath);
        EXPECT_EQ(ZrRegistry::extractKeyRoot(full), root);
        EXPECT_EQ(full, kPath);
    }
    // Neither this number nor HKEY_NONE is one of the five roots above, and both give an empty
    // text.
    EXPECT_EQ(ZrRegistry::keyRootToString(R::WinKeyRoot(0x80000004u)), QString());
    EXPECT_EQ(ZrRegistry::keyRootToString(R::HKEY_NONE), QString());
}

TEST_F(ZrRegistryTest, ValuesAreStoredAsTheSystemStoresThemAndReadBack)
{
    struct Case
    {
        const char *name;
        QVariant value;
        R::WinValueType type;
        QByteArray stored;
        // What reading gives back, which can differ from value: expandable text comes back as a
        // list even when a single text was written, and the text "42" stored as REG_DWORD as the
        // number 42.
        QVariant read;
    } cases[] = {
        {"Text", QStringLiteral("h\u00e9"), R::REG_SZ, utf16(u"h\u00e9", 3), QStringLiteral("h\u00e9")},
        {"EmptyText", QString(), R::REG_SZ, utf16(u"", 1), QString()},
        {"Expand", QStringList{"C:\\a", "C:\\b"}, R::REG_EXPAND_SZ, utf16(u"C:\\a;C:\\b", 10),
         QStringList{"C:\\a", "C:\\b"}},
        {"ExpandOne", QStringLiteral("%PATH%"), R::REG_EXPAND_SZ, utf16(u"%PATH%", 7), QStringList{"%PATH%"}},
        {"Bytes", QByteArray("\x01\x00\x02\xff\x05", 5), R::REG_BINARY, QByteArray("\x01\x00\x02\xff\x05", 5),
         QByteArray("\x01\x00\x02\xff\x05", 5)},
        {"NoBytes", QByteArray(), R::REG_BINARY, QByteArray(), QByteArray()},
        {"Number", -2, R::REG_DWORD, QByteArray("\xfe\xff\xff\xff", 4), -2},
        {"NumberText", QStringLiteral("42"), R::REG_DWORD, QByteArray("\x2a\0\0\0", 4), 42},
        {"Big", qlonglong(0x0102030405060708), R::REG_QWORD, QByteArray("\x08\x07\x06\x05\x04\x03\x02\x01", 8),
         qlonglong(0x0102030405060708)},
        {"Multi", QStringList{"a", "b"}, R::REG_MULTI_SZ, utf16(u"a\0b\0", 5), QStringList{"a", "b"}},
        {"MultiEmptyLast", QStringList{"a", ""}, R::REG_MULTI_SZ, utf16(u"a\0\0", 4), QStringList{"a", ""}},
        {"MultiEmptyOnly", QStringList{""}, R::REG_MULTI_SZ, utf16(u"\0", 2), QStringList{""}},
    };
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_WRITE);
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(registry.write(name, c.value, c.type)) << c.name;

        uint32_t type = 0;
        QByteArray data;
        ASSERT_TRUE(rawValue(kPath, name, &type, &data)) << c.name;
        EXPECT_EQ(type, uint32_t(c.type)) << c.name;
        EXPECT_EQ(data.toHex(), c.stored.toHex()) << c.name;

        // The same value is read in three ways, through a new object, the static function and an
        // operation, and must be equal each time.
        const R::IRegValue value = ZrRegistry(R::HKEY_CURRENT_USER, kPath, R::KEY_READ).read(name);
        EXPECT_EQ(value.value, c.read) << c.name;
        EXPECT_EQ(value.type, c.type) << c.name;
        EXPECT_EQ(value.key, name) << c.name;
        EXPECT_EQ(value.path, kPath) << c.name;
        EXPECT_EQ(ZrRegistry::read(kPath, name, R::HKEY_CURRENT_USER, R::KEY_READ).value, c.read) << c.name;
        EXPECT_EQ(ZrRegistryOperation::create(R::HKEY_CURRENT_USER, kPath, R::KEY_READ)->read(name).value, c.read)
            << c.name;
    }
}

TEST_F(ZrRegistryTest, WritesThatCannotBeStoredFailAndWriteNothing)
{
    struct Case
    {
        QVariant value;
        uint32_t type;
    } cases[] = {
        {QStringList(), R::REG_EXPAND_SZ},
        {QStringList(), R::REG_MULTI_SZ},
        {7, R::REG_DWORD_BIG_ENDIAN},
        {QStringLiteral("x"), R::REG_NONE},
        {QStringLiteral("x"), R::REG_LINK},
        {QStringLiteral("x"), 12},
    };
    // Opened for writing, so a refusal below comes from the value or the type and not from missing
    // access.
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_WRITE);
    for (const Case &c : cases) {
        EXPECT_FALSE(registry.write(QStringLiteral("V"), c.value, R::WinValueType(c.type))) << c.type;
        EXPECT_FALSE(ZrRegistry::write(kPath, QStringLiteral("V"), c.value, R::WinValueType(c.type),
                                       R::HKEY_CURRENT_USER, R::KEY_WRITE))
            << c.type;
        EXPECT_FALSE(rawValue(kPath, QStringLiteral("V"), nullptr, nullptr)) << c.type;
    }
    EXPECT_FALSE(registry.writeStringMultiRow(QStringLiteral("V"), {}));
    EXPECT_FALSE(registry.writeStringExpanded(QStringLiteral("V"), {}));
    EXPECT_FALSE(rawValue(kPath, QStringLiteral("V"), nullptr, nullptr));
}

TEST_F(ZrRegistryTest, DataWrittenByOthersIsReadByItsType)
{
    struct Case
    {
        const char *name;
        uint32_t type;
        // In a REG_MULTI_SZ an entry counts only with its terminator, so a\0b loses "b", while
        // plain text without one is kept whole, as in "ab". Plain text stops at the first
        // terminator. Three bytes hold one full unit, and the odd byte is dropped.
        QByteArray data;
        // Numbers need their full size: a REG_DWORD of 8 bytes is read from its first 4, giving 5,
        // while 2 bytes give an invalid QVariant. So do types that ZrRegistry does not interpret,
        // such as REG_NONE.
        QVariant read;
    } cases[] = {
        {"MultiTerminated", R::REG_MULTI_SZ, utf16(u"a\0b\0\0", 5), QStringList{"a", "b"}},
        {"MultiEmptyEntries", R::REG_MULTI_SZ, utf16(u"a\0\0\0", 4), QStringList{"a", ""}},
        {"MultiUnterminated", R::REG_MULTI_SZ, utf16(u"a\0b", 3), QStringList{"a"}},
        {"MultiNoTerminator", R::REG_MULTI_SZ, utf16(u"a\0", 2), QStringList{"a"}},
        {"MultiEmpty", R::REG_MULTI_SZ, QByteArray(), QStringList()},
        {"TextUnterminated", R::REG_SZ, utf16(u"ab", 2), QStringLiteral("ab")},
        {"TextTwoStrings", R::REG_SZ, utf16(u"a\0b\0", 4), QStringLiteral("a")},
        {"TextOddSize", R::REG_SZ, QByteArray("a\0b", 3), QStringLiteral("a")},
        {"ExpandEmptyParts", R::REG_EXPAND_SZ, utf16(u"a;;b;\0", 6), QStringList{"a", "", "b", ""}},
        {"DwordLong", R::REG_DWORD, QByteArray("\x05\0\0\0\x09\x09\x09\x09", 8), 5},
        {"DwordShort", R::REG_DWORD, QByteArray("\x05\0", 2), QVariant()},
        {"QwordShort", R::REG_QWORD, QByteArray("\x05\0\0\0", 4), QVariant()},
        {"BigEndian", R::REG_DWORD_BIG_ENDIAN, QByteArray("\0\0\0\x05", 4), QVariant()},
        {"None", R::REG_NONE, QByteArray("x", 1), QVariant()},
        {"Unknown", 0x1234, QByteArray("x", 1), QVariant()},
    };
    for (const Case &c : cases)
        setRawValue(kPath, QString::fromLatin1(c.name), c.type, c.data);
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_READ);
    for (const Case &c : cases) {
        const R::IRegValue value = registry.read(QString::fromLatin1(c.name));
        EXPECT_EQ(value.value, c.read) << c.name;
        // The type is reported as stored, even where the value could not be read.
        EXPECT_EQ(uint32_t(value.type), c.type) << c.name;
    }
}

TEST_F(ZrRegistryTest, TypedReadsConvertWhateverTheStoredType)
{
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_ALL_ACCESS);
    ASSERT_TRUE(registry.writeInt32(QStringLiteral("Dword"), 42));
    ASSERT_TRUE(registry.writeString(QStringLiteral("Text"), QStringLiteral("42")));
    ASSERT_TRUE(registry.writeStringExpanded(QStringLiteral("Expand"), {QStringLiteral("C:\\a"), QStringLiteral("C:\\b")}));
    ASSERT_TRUE(registry.writeInt64(QStringLiteral("Qword"), Q_INT64_C(-5000000000)));

    // The number 42 is read as the text "42" and the other way round; one text also serves as a
    // list of one entry.
    EXPECT_EQ(registry.readString(QStringLiteral("Dword")), QStringLiteral("42"));
    EXPECT_EQ(registry.readInt32(QStringLiteral("Text")), 42);
    EXPECT_EQ(registry.readStringMultiRow(QStringLiteral("Text")), QStringList{QStringLiteral("42")});
    EXPECT_EQ(registry.readStringExpanded(QStringLiteral("Expand")),
              (QStringList{QStringLiteral("C:\\a"), QStringLiteral("C:\\b")}));
    EXPECT_EQ(registry.readStringMultiRow(QStringLiteral("Expand")), registry.readStringExpanded(QStringLiteral("Expand")));
    EXPECT_EQ(registry.readString(QStringLiteral("Expand")), QString()) << "a list of two is no text";
    EXPECT_EQ(registry.readInt64(QStringLiteral("Qword")), Q_INT64_C(-5000000000));
    EXPECT_EQ(ZrRegistry::readInt64(kPath, QStringLiteral("Qword"), R::HKEY_CURRENT_USER, R::KEY_READ),
              Q_INT64_C(-5000000000));

    // Missing values read as empty values of each kind.
    const QString missing = QStringLiteral("Missing");
    EXPECT_EQ(registry.readInt32(missing), 0);
    EXPECT_EQ(registry.readInt64(missing), 0);
    EXPECT_EQ(registry.readString(missing), QString());
    EXPECT_TRUE(registry.readStringMultiRow(missing).isEmpty());
    EXPECT_TRUE(registry.readBinary(missing).isEmpty());
    // The typed reads above cannot tell a missing value from a stored 0 or empty text. read() can:
    // its value is invalid, and path and key stay empty.
    const R::IRegValue value = registry.read(missing);
    EXPECT_FALSE(value.value.isValid());
    EXPECT_TRUE(value.path.isEmpty());
    EXPECT_TRUE(value.key.isEmpty());

    // Path-and-key forms work below the same root, whatever the object's own path.
    ZrRegistry elsewhere(R::HKEY_CURRENT_USER, QStringLiteral("Software\\Other"), R::KEY_ALL_ACCESS);
    // The path given here replaces Software\Other; it is not added below it.
    EXPECT_EQ(elsewhere.readInt32(kPath, QStringLiteral("Dword")), 42);
    EXPECT_TRUE(elsewhere.writeBinary(kPath, QStringLiteral("Bytes"), QByteArray("xyz")));
    EXPECT_EQ(registry.readBinary(QStringLiteral("Bytes")), QByteArray("xyz"));
    EXPECT_EQ(elsewhere.read(kPath, QStringLiteral("Bytes")).path, kPath);
}

TEST_F(ZrRegistryTest, DefaultAccessorWorksOnTheCurrentUsersRootKey)
{
    ZrRegistry registry;
    EXPECT_EQ(registry.keyRoot(), R::HKEY_CURRENT_USER);
    EXPECT_EQ(registry.currentPath(), QString());
    EXPECT_EQ(registry.accessType(), R::KEY_READ);

    // An empty path means the root key itself, which is where an accessor without arguments looks.
    setRawValue(QString(), QStringLiteral("X"), R::REG_SZ, utf16(u"top\0", 4));
    EXPECT_EQ(registry.readString(QStringLiteral("X")), QStringLiteral("top"));

    ZrRegistry writer(R::HKEY_CURRENT_USER, kPath, R::KEY_WRITE);
    EXPECT_TRUE(writer.writeDefault(QStringLiteral("x")));
    EXPECT_EQ(ZrRegistry(R::HKEY_CURRENT_USER, kPath, R::KEY_READ).readDefault(), QStringLiteral("x"));
    EXPECT_EQ(registry.readDefault(kPath), QStringLiteral("x"));
    EXPECT_EQ(ZrRegistry::readDefault(kPath, R::HKEY_CURRENT_USER, R::KEY_READ), QStringLiteral("x"));
    EXPECT_EQ(registry.readString(kPath, QString()), QStringLiteral("x")) << "the default value is named \"\"";

    // Setters only store; nothing is opened or created.
    EXPECT_TRUE(registry.setPath(R::HKEY_USERS, QStringLiteral("Nowhere\\Key")));
    EXPECT_TRUE(registry.setAccessType(R::KEY_WRITE));
    EXPECT_TRUE(registry.setKeyRoot(R::HKEY_CURRENT_USER));
    EXPECT_TRUE(registry.setPath(QStringLiteral("Nowhere\\Key")));
    EXPECT_FALSE(keyExists(R::HKEY_CURRENT_USER, QStringLiteral("Nowhere")));
    const ZrRegistry copy = registry;
    EXPECT_EQ(copy.currentPath(), QStringLiteral("Nowhere\\Key"));
    EXPECT_EQ(copy.accessType(), R::KEY_WRITE);
}

TEST_F(ZrRegistryTest, ReadingAMissingKeyCreatesItEmpty)
{
    const QString path = QStringLiteral("Software\\New\\Deeper");
    // Even read access creates the key with the levels missing above it, here New and Deeper; the
    // value stays missing and reads as empty text.
    EXPECT_EQ(ZrRegistry(R::HKEY_CURRENT_USER, path, R::KEY_READ).readString(QStringLiteral("V")), QString());
    EXPECT_TRUE(keyExists(R::HKEY_CURRENT_USER, path));
}

TEST_F(ZrRegistryTest, WriteThroughAReadOnlyKeyFailsAndIsLogged)
{
    // This value makes the later empty read meaningful: the value is there, so only the access can
    // be the reason.
    setRawValue(kPath, QStringLiteral("Other"), R::REG_SZ, utf16(u"o\0", 2));
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);

    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_READ);
    const bool written = registry.writeInt32(QStringLiteral("V"), 5);
    const bool staticWritten =
        ZrRegistry::writeInt32(kPath, QStringLiteral("W"), 6, R::HKEY_CURRENT_USER, R::KEY_READ);
    const bool textWritten = registry.writeString(QStringLiteral("X"), QStringLiteral("y"));
    // The handler goes back before the first check, since a failing ASSERT would leave the test
    // with it still installed.
    qInstallMessageHandler(previous);

    EXPECT_FALSE(written);
    EXPECT_FALSE(staticWritten);
    EXPECT_FALSE(textWritten);
    EXPECT_FALSE(rawValue(kPath, QStringLiteral("V"), nullptr, nullptr));
    EXPECT_FALSE(rawValue(kPath, QStringLiteral("W"), nullptr, nullptr));
    EXPECT_EQ(ZrRegistry(R::HKEY_CURRENT_USER, kPath, R::KEY_WRITE).readString(QStringLiteral("Other")), QString())
        << "a key opened for writing only cannot be read";
    // Only the member writes log; INFO is on in a default configuration.
    ASSERT_EQ(g_log.size(), 4u);
    // Two member writes give two lines each, an attempt and a failure: 0 and 1 for V, 2 and 3 for
    // X. The static write of W adds none. The size is asserted first because a shorter log would
    // be read past its end.
    EXPECT_EQ(g_log[0].type, QtInfoMsg);
    EXPECT_EQ(g_log[0].text, quoted(QStringLiteral("write to registry: path=\"Software\\Corvella\\Test\", key=\"V\", "
                                            "value=\"5\", type=\"4\"")));
    EXPECT_EQ(g_log[1].type, QtWarningMsg);
    EXPECT_EQ(g_log[1].text, quoted(QStringLiteral("write to registry failed: path=\"Software\\Corvella\\Test\", "
                                            "key=\"V\", value=\"5\", type=\"4\"")));
    EXPECT_EQ(g_log[3].text, quoted(QStringLiteral("write to registry failed: path=\"Software\\Corvella\\Test\", "
                                            "key=\"X\", value=\"y\", type=\"1\"")));
}

TEST_F(ZrRegistryTest, RegistryViewFlagsAreAccepted)
{
    // Writes and reads with the 64-bit and the 32-bit flag are paired in all four ways, V1 to V4.
    // What one view writes the other finds, so both work on the same values.
    const R::WinAccessType writes[] = {R::KEY_WRITE | R::KEY_WOW64_64KEY, R::KEY_WRITE | R::KEY_WOW64_32KEY};
    const R::WinAccessType reads[] = {R::KEY_READ | R::KEY_WOW64_64KEY, R::KEY_READ | R::KEY_WOW64_32KEY};
    int n = 0;
    for (const R::WinAccessType write : writes) {
        for (const R::WinAccessType read : reads) {
            const QString name = QStringLiteral("V%1").arg(++n);
            EXPECT_TRUE(ZrRegistry(R::HKEY_CURRENT_USER, kPath, write).writeInt32(name, n)) << n;
            EXPECT_EQ(ZrRegistry(R::HKEY_CURRENT_USER, kPath, read).readInt32(name), n) << n;
            EXPECT_TRUE(ZrRegistry::removeKey(kPath, name, R::HKEY_CURRENT_USER, write)) << n;
        }
    }
}

TEST_F(ZrRegistryTest, UnknownRootsFailEveryOperation)
{
    // None of these numbers is an accepted root. Access is asked for in full, so the failures come
    // from the root alone.
    for (const uint32_t value : {0u, 0x80000004u, 0x80000006u, 0x100u}) {
        const R::WinKeyRoot root = R::WinKeyRoot(value);
        ZrRegistry registry(root, kPath, R::KEY_ALL_ACCESS);
        EXPECT_FALSE(registry.writeString(QStringLiteral("V"), QStringLiteral("x"))) << value;
        EXPECT_EQ(registry.readString(QStringLiteral("V")), QString()) << value;
        EXPECT_FALSE(registry.read(QStringLiteral("V")).value.isValid()) << value;
        EXPECT_FALSE(registry.removeKey(QStringLiteral("V"))) << value;
        EXPECT_FALSE(ZrRegistry::removePath(root, kPath, R::KEY_NO_ACCESS)) << value;
        // The setter of an operation opens the key at once and so reports the failure, while the
        // setters of ZrRegistry only store.
        EXPECT_FALSE(ZrRegistryOperation::create(root, kPath, R::KEY_READ)->setPath(kPath)) << value;
    }
}

TEST_F(ZrRegistryTest, RemovePathDeletesTheTreeAndLeavesItsParent)
{
    ZrRegistry registry(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A"), R::KEY_ALL_ACCESS);
    ASSERT_TRUE(registry.writeString(QStringLiteral("Keep"), QStringLiteral("k")));
    ASSERT_TRUE(registry.writeString(QStringLiteral("Software\\A\\Test"), QStringLiteral("V"), QStringLiteral("v")));
    // The three-argument form takes a full path below the root, not one below Software\A, and
    // creates the levels in between.
    ASSERT_TRUE(registry.writeString(QStringLiteral("Software\\A\\Test\\Sub\\Deep"), QStringLiteral("V"), QStringLiteral("v")));

    // The key was created as "Test" and is removed as "test": names are matched without regard to
    // case. The subkeys Sub and Deep go with it, and KEY_NO_ACCESS is enough for the removal.
    EXPECT_TRUE(ZrRegistry::removePath(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A\\test"), R::KEY_NO_ACCESS));
    EXPECT_FALSE(keyExists(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A\\Test")));
    EXPECT_EQ(registry.readString(QStringLiteral("Keep")), QStringLiteral("k"));

    // A missing parent is created; the key itself was not there to delete.
    EXPECT_FALSE(registry.removePath(QStringLiteral("Software\\Gone\\Test")));
    EXPECT_TRUE(keyExists(R::HKEY_CURRENT_USER, QStringLiteral("Software\\Gone")));

    // A trailing "\" empties the parent but keeps it.
    ASSERT_TRUE(registry.writeString(QStringLiteral("Software\\A\\Child"), QStringLiteral("V"), QStringLiteral("v")));
    EXPECT_TRUE(registry.removePath(QStringLiteral("Software\\A\\")));
    EXPECT_TRUE(keyExists(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A")));
    EXPECT_FALSE(keyExists(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A\\Child")));
    EXPECT_EQ(registry.readString(QStringLiteral("Keep")), QString());

    // Never the whole root.
    for (const QString &path : {QString(), QStringLiteral("\\"), QStringLiteral("\\\\")})
        EXPECT_FALSE(ZrRegistry::removePath(R::HKEY_CURRENT_USER, path, R::KEY_ALL_ACCESS)) << path.toStdString();
    EXPECT_TRUE(keyExists(R::HKEY_CURRENT_USER, QStringLiteral("Software\\Gone")));
}

TEST_F(ZrRegistryTest, RemoveKeyDeletesOneValue)
{
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_ALL_ACCESS);
    ASSERT_TRUE(registry.writeString(QStringLiteral("X"), QStringLiteral("x")));
    ASSERT_TRUE(registry.writeString(QStringLiteral("Y"), QStringLiteral("y")));
    // Value names ignore case too: "x" removes "X", so the second attempt finds nothing.
    EXPECT_TRUE(registry.removeKey(QStringLiteral("x")));
    EXPECT_FALSE(registry.removeKey(QStringLiteral("X"))) << "already gone";
    EXPECT_EQ(registry.readString(QStringLiteral("Y")), QStringLiteral("y"));
    EXPECT_TRUE(ZrRegistry::removeKey(kPath, QStringLiteral("Y"), R::HKEY_CURRENT_USER, R::KEY_WRITE));
    EXPECT_FALSE(rawValue(kPath, QStringLiteral("Y"), nullptr, nullptr));
    EXPECT_FALSE(ZrRegistry(R::HKEY_CURRENT_USER, kPath, R::KEY_READ).removeKey(QStringLiteral("Z")));
}

TEST_F(ZrRegistryTest, OperationKeepsOneKeyOpenUntilEnd)
{
    ASSERT_TRUE(ZrRegistry::writeString(QStringLiteral("Software\\A"), QStringLiteral("X"), QStringLiteral("x"),
                                        R::HKEY_CURRENT_USER, R::KEY_WRITE));

    const std::shared_ptr<ZrRegistryOperation> operation =
        ZrRegistryOperation::create(R::HKEY_CURRENT_USER, QString(), R::KEY_ALL_ACCESS);
    // An empty path here means the key the operation holds, and without one there is nothing to
    // delete from.
    EXPECT_FALSE(operation->removeKey(QString(), QStringLiteral("X"))) << "no key held yet";
    EXPECT_TRUE(operation->setPath(QStringLiteral("Software\\A")));
    EXPECT_TRUE(operation->removeKey(QString(), QStringLiteral("X")));
    EXPECT_FALSE(rawValue(QStringLiteral("Software\\A"), QStringLiteral("X"), nullptr, nullptr));

    EXPECT_TRUE(operation->writeInt32(QStringLiteral("N"), 7));
    operation->end();
    operation->end();
    EXPECT_EQ(operation->readInt32(QStringLiteral("N")), 7) << "the next call opens the key again";
    EXPECT_EQ(operation->readInt32(QStringLiteral("Software\\A"), QStringLiteral("N")), 7);

    EXPECT_EQ(operation->read(QStringLiteral("N")).path, QStringLiteral("Software\\A"));

    // Setting members opens at once; an unknown root leaves no key held.
    EXPECT_TRUE(operation->setAccessType(R::KEY_READ));
    EXPECT_FALSE(operation->setKeyRoot(R::WinKeyRoot(0)));
    // The failed change has also let go of the key held before, so the removal has nothing to work
    // on, although N still exists.
    EXPECT_FALSE(operation->removeKey(QString(), QStringLiteral("N")));
    EXPECT_TRUE(operation->setPath(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A")));
    EXPECT_FALSE(operation->writeInt32(QStringLiteral("Software\\A"), QStringLiteral("N"), 8)) << "opened for reading";

    ZrRegistryOperation plain;
    EXPECT_EQ(plain.readInt32(QStringLiteral("Software\\A"), QStringLiteral("N")), 7);

    ZrRegistry registry(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A"), R::KEY_READ);
    EXPECT_EQ(registry.begin()->readInt32(QStringLiteral("N")), 7);
    EXPECT_EQ(ZrRegistry::begin(R::HKEY_CURRENT_USER, QStringLiteral("Software\\A"), R::KEY_READ)->readInt32(QStringLiteral("N")), 7);
}

TEST_F(ZrRegistryTest, PrivilegeListsStopAtTheFirstFailure)
{
    ZrRegistry registry;
    EXPECT_TRUE(registry.setPrivilegs({}));
    EXPECT_FALSE(registry.setPrivileg(nullptr));
    EXPECT_FALSE(registry.setPrivileg(L"SeNoSuchPrivilege"));
    // A fresh process, so no earlier test has enabled anything.
    EXPECT_EQ(runChild(QStringLiteral("privileges")), 0);
}

TEST_F(ZrRegistryTest, BackupAndRestoreTheKeyWithEverythingBelowIt)
{
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_ALL_ACCESS);
    // A process that may not enable both privileges cannot run this test, so it is skipped and not
    // failed.
    if (!registry.setPrivilegs({L"SeBackupPrivilege", L"SeRestorePrivilege"}))
        GTEST_SKIP() << "needs an administrator (root)";
    ASSERT_TRUE(registry.writeString(QStringLiteral("Text"), QStringLiteral("t")));
    ASSERT_TRUE(registry.writeStringMultiRow(kPath + QStringLiteral("\\Sub"), QStringLiteral("M"),
                                             {QStringLiteral("a"), QStringLiteral("b")}));
    const QString file = m_dir.filePath(QStringLiteral("test.hiv"));
    ASSERT_TRUE(registry.backup(file));
    EXPECT_FALSE(registry.backup(file)) << "an existing file is not overwritten";

    // One value is changed, one added and one subkey removed, so the restore below has to undo
    // each kind of change.
    ASSERT_TRUE(registry.writeString(QStringLiteral("Text"), QStringLiteral("changed")));
    ASSERT_TRUE(registry.writeInt32(QStringLiteral("Added"), 1));
    ASSERT_TRUE(ZrRegistry::removePath(R::HKEY_CURRENT_USER, kPath + QStringLiteral("\\Sub"), R::KEY_NO_ACCESS));

    EXPECT_TRUE(ZrRegistry::restore(R::HKEY_CURRENT_USER, kPath, file, R::KEY_ALL_ACCESS));
    EXPECT_EQ(registry.readString(QStringLiteral("Text")), QStringLiteral("t"));
    // A restore replaces the content of the key and does not merge: a value added after the backup
    // is gone.
    EXPECT_FALSE(registry.read(QStringLiteral("Added")).value.isValid());
    EXPECT_EQ(registry.readStringMultiRow(kPath + QStringLiteral("\\Sub"), QStringLiteral("M")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // Restored elsewhere, under another name.
    EXPECT_TRUE(ZrRegistry::restore(R::HKEY_CURRENT_USER, QStringLiteral("Software\\Copy"), file, R::KEY_READ));
    // The saved content is not tied to its old path, so Test comes back as Copy, with Sub below
    // it.
    EXPECT_EQ(ZrRegistry::readStringMultiRow(QStringLiteral("Software\\Copy\\Sub"), QStringLiteral("M"),
                                             R::HKEY_CURRENT_USER, R::KEY_READ),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    const QString bad = m_dir.filePath(QStringLiteral("bad.hiv"));
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a saved key");
    out.close();
    EXPECT_FALSE(registry.restore(bad));
    EXPECT_FALSE(registry.restore(m_dir.filePath(QStringLiteral("missing.hiv"))));
    EXPECT_EQ(registry.readString(QStringLiteral("Text")), QStringLiteral("t"));
}

TEST_F(ZrRegistryTest, SecondProcessReadsWhatTheFirstWrote)
{
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_ALL_ACCESS);
    ASSERT_TRUE(registry.writeString(QStringLiteral("Text"), QStringLiteral("h\u00e9llo")));
    ASSERT_TRUE(registry.writeStringMultiRow(QStringLiteral("Multi"), {QStringLiteral("a"), QString(), QStringLiteral("b")}));
    ASSERT_TRUE(registry.writeStringExpanded(QStringLiteral("Expand"), {QStringLiteral("x"), QStringLiteral("y")}));
    ASSERT_TRUE(registry.writeInt32(QStringLiteral("Dword"), -7));
    ASSERT_TRUE(registry.writeInt64(QStringLiteral("Qword"), Q_INT64_C(1) << 40));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    ASSERT_TRUE(registry.writeBinary(QStringLiteral("Bytes"), QByteArray("\0\x01\x02", 3)));
    ASSERT_TRUE(registry.writeDefault(QStringLiteral("d")));

    ASSERT_EQ(runChild(QStringLiteral("reader")), 0);
    // registry was created before the child ran and must still see what the child wrote.
    EXPECT_EQ(registry.readString(QStringLiteral("FromChild")), QStringLiteral("seen"));
    EXPECT_FALSE(keyExists(R::HKEY_CURRENT_USER, kPath + QStringLiteral("\\Doomed")));
}

// The child half of the tests above; does nothing unless started by them.
TEST(ZrRegistryChild, RunsTheModeItWasStartedFor)
{
    // This is a plain test without the fixture: a fresh folder of its own would hide the parent's
    // store, which it reaches through the inherited variable.
    const QByteArray mode = qgetenv(kChildVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as the child of a registry test";
    // Read access is enough for the checks; the writes below use static functions that are given
    // their own.
    ZrRegistry registry(R::HKEY_CURRENT_USER, kPath, R::KEY_READ);
    if (mode == "reader") {
        EXPECT_EQ(registry.readString(QStringLiteral("Text")), QStringLiteral("h\u00e9llo"));
        EXPECT_EQ(registry.readStringMultiRow(QStringLiteral("Multi")),
                  (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
        EXPECT_EQ(registry.readStringExpanded(QStringLiteral("Expand")), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        EXPECT_EQ(registry.readInt32(QStringLiteral("Dword")), -7);
        EXPECT_EQ(registry.readInt64(QStringLiteral("Qword")), Q_INT64_C(1) << 40);
        EXPECT_EQ(registry.readBinary(QStringLiteral("Bytes")), QByteArray("\0\x01\x02", 3));
        EXPECT_EQ(registry.readDefault(), QStringLiteral("d"));
        EXPECT_TRUE(ZrRegistry::writeString(kPath, QStringLiteral("FromChild"), QStringLiteral("seen"),
                                            R::HKEY_CURRENT_USER, R::KEY_WRITE));
        // Created and removed again here; the parent checks that the key is gone for it as well.
        EXPECT_TRUE(ZrRegistry::writeInt32(kPath + QStringLiteral("\\Doomed"), QStringLiteral("V"), 1,
                                           R::HKEY_CURRENT_USER, R::KEY_WRITE));
        EXPECT_TRUE(ZrRegistry::removePath(R::HKEY_CURRENT_USER, kPath + QStringLiteral("\\Doomed"), R::KEY_NO_ACCESS));
    } else if (mode == "privileges") {
        // Placed in the parent's temporary folder, so it disappears together with the test that
        // started the child.
        const QString file = QDir(qEnvironmentVariable("ZR_PLATFORM_ROOT")).filePath(QStringLiteral("child.hiv"));
        EXPECT_FALSE(ZrPrivileges::isEnabled(QStringLiteral("SeBackupPrivilege")));
        EXPECT_FALSE(registry.backup(file)) << "the backup privilege is not enabled";
        EXPECT_FALSE(QFile::exists(file));
        // The unknown name comes first: had the list gone on after the failure, a process run as
        // root would now have the backup privilege enabled.
        EXPECT_FALSE(registry.setPrivilegs({L"SeNoSuchPrivilege", L"SeBackupPrivilege"}));
        EXPECT_FALSE(ZrPrivileges::isEnabled(QStringLiteral("SeBackupPrivilege"))) << "the second was not tried";
        // Run as root, the backup refused above now succeeds, which shows that the privilege alone
        // made the difference.
        if (::geteuid() == 0) {
            EXPECT_TRUE(registry.setPrivileg(L"SeBackupPrivilege"));
            EXPECT_TRUE(registry.backup(file));
        } else {
            EXPECT_FALSE(registry.setPrivileg(L"SeBackupPrivilege")) << "not held by the token";
        }
    } else {
        // A mistyped mode must fail, since a child that checked nothing would otherwise report
        // success to its parent.
        ADD_FAILURE() << "unknown mode " << mode.constData();
    }
}
