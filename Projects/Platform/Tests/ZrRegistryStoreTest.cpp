/*
 * Exercises the registry store through handles: calls return 0 or an error code, and keys are
 * handed out by openKey and createKey. The fixture gives each test an empty store under a
 * temporary root and closes the handles gathered in m_open at the end; a test that calls createKey
 * directly adds its handle to that list itself. Several tests write through one handle and read
 * through another, which checks what was stored. Privileges, a second user and simultaneous
 * writers are tried in forked children, which share the store on disk with the test and answer by
 * exit code.
 */
#include "ZrRegistryStore.h"

#include "ZrChildProcess.h"
#include "ZrPrivileges.h"
#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ZrRegistryStore;

namespace {

class ZrRegistryStoreTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the handles are closed while the store's root
    // still exists. Results are ignored, since a handle may belong to a key that the test has
    // deleted.
    void TearDown() override
    {
        for (const Key key : m_open)
            closeKey(key);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the test therefore goes on with whatever createKey left in key, 0 if it wrote
    // nothing.
    Key create(Key parent, const QString &path, uint32_t access = KeyAllAccess)
    {
        Key key = 0;
        EXPECT_EQ(createKey(parent, path, access, &key), 0u) << path.toStdString();
        m_open.push_back(key);
        return key;
    }

    // Hands the code back unchecked, so tests can also expect a failure. Only a handle that was
    // really opened is kept for closing; key must not be null, as it is read after success.
    uint32_t open(Key parent, const QString &path, uint32_t access, Key *key)
    {
        const uint32_t code = openKey(parent, path, 0, access, key);
        if (code == 0)
            m_open.push_back(*key);
        return code;
    }

    // Counts the index up until enumKey returns an error of any kind. A handle without read rights
    // thus gives an empty list and no failure, so callers need one that may read.
    QStringList subKeys(Key key)
    {
        QStringList names;
        QString name;
        for (uint32_t i = 0; enumKey(key, i, &name) == 0; ++i)
            names.append(name);
        return names;
    }

    // Declared ahead of m_root, which takes its path from here, and destroyed after it.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
    std::vector<Key> m_open;
};

} // namespace

TEST_F(ZrRegistryStoreTest, ValuesOfEveryTypeRoundTripAsRawBytes)
{
    // Data is stored byte for byte, so the texts are written out as UTF-16 in little-endian order:
    // "h\0i\0\0\0" is h, i and a two-byte terminator, 6 bytes in all. Lengths are given because
    // the literals contain zero bytes. The last type, 0x1234, shows that a type number without a
    // name is kept too.
    struct Case
    {
        const char *name;
        uint32_t type;
        QByteArray data;
    } cases[] = {
        {"Text", String, QByteArray("h\0i\0\0\0", 6)},
        {"Expand", ExpandString, QByteArray("%\0P\0%\0\0\0", 8)},
        {"Bytes", Binary, QByteArray("\x01\x02\x03\x04\x05", 5)},
        {"Empty", Binary, QByteArray()},
        {"Number", Dword, QByteArray("\x2a\0\0\0", 4)},
        {"Multi", MultiString, QByteArray("a\0\0\0b\0\0\0\0\0", 10)},
        {"Big", Qword, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"", String, QByteArray("d\0\0\0", 4)}, // the key's default value
        {"Odd", 0x1234, QByteArray("\xff", 1)},
    };
    const Key key = create(CurrentUser, QStringLiteral("Software\\Corvella\\Types"));
    for (const Case &c : cases)
        ASSERT_EQ(setValue(key, QString::fromLatin1(c.name), c.type, c.data), 0u) << c.name;

    // A second handle reads what the first wrote.
    Key reader = 0;
    ASSERT_EQ(open(CurrentUser, QStringLiteral("Software\\Corvella\\Types"), KeyRead, &reader), 0u);
    for (const Case &c : cases) {
        uint32_t type = 0;
        // Filled beforehand so that the case Empty proves the buffer is cleared and not just left
        // alone.
        QByteArray data("stale");
        ASSERT_EQ(queryValue(reader, QString::fromLatin1(c.name), &type, &data), 0u) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
    // Values are listed in the order they were set, and the default value takes part under its
    // empty name.
    uint32_t index = 0;
    QString name;
    while (enumValue(reader, index, &name, nullptr, nullptr) == 0) {
        EXPECT_EQ(name, QString::fromLatin1(cases[index].name));
        ++index;
    }
    EXPECT_EQ(index, std::size(cases));
    EXPECT_EQ(enumValue(reader, index, &name, nullptr, nullptr), uint32_t(ZrWindowsError::NoMoreItems));
    // Null outputs are allowed, which makes the call a plain test for existence.
    EXPECT_EQ(queryValue(reader, QStringLiteral("Missing"), nullptr, nullptr), uint32_t(ZrWindowsError::FileNotFound));
}

TEST_F(ZrRegistryStoreTest, NamesCompareWithoutCaseAndKeepTheirCase)
{
    const Key key = create(LocalMachine, QStringLiteral("SOFTWARE\\MixedCase\\Inner"));
    ASSERT_EQ(setValue(key, QStringLiteral("InstallPath"), String, "a"), 0u);
    // Differs from the first name only in case, so it replaces type and data of the same value
    // while the first spelling stays.
    ASSERT_EQ(setValue(key, QStringLiteral("INSTALLPATH"), Binary, "b"), 0u);

    Key other = 0;
    // Starts as true so that the false below must have come from createKey.
    bool created = true;
    ASSERT_EQ(createKey(LocalMachine, QStringLiteral("software\\mixedcase\\INNER"), KeyRead, &other, &created), 0u);
    m_open.push_back(other);
    EXPECT_FALSE(created);
    uint32_t type = 0;
    QByteArray data;
    ASSERT_EQ(queryValue(other, QStringLiteral("installpath"), &type, &data), 0u);
    EXPECT_EQ(type, uint32_t(Binary));
    EXPECT_EQ(data, QByteArray("b"));
    QString name;
    ASSERT_EQ(enumValue(other, 0, &name, nullptr, nullptr), 0u);
    EXPECT_EQ(name, QStringLiteral("InstallPath"));
    // Nothing at index 1 proves that the second setValue added no second value.
    EXPECT_EQ(enumValue(other, 1, &name, nullptr, nullptr), uint32_t(ZrWindowsError::NoMoreItems));

    Key software = 0;
    ASSERT_EQ(open(LocalMachine, QStringLiteral("Software"), KeyRead, &software), 0u);
    // Creating the key again in lower case neither renamed it nor added a sibling.
    EXPECT_EQ(subKeys(software), QStringList{QStringLiteral("MixedCase")});
}

TEST_F(ZrRegistryStoreTest, OpenFailsForMissingKeysAndCreateMakesEveryLevel)
{
    Key key = 0;
    EXPECT_EQ(openKey(CurrentUser, QStringLiteral("Software\\A\\B"), 0, KeyRead, &key), uint32_t(ZrWindowsError::FileNotFound));
    bool created = false;
    // The backslash at the end adds no nameless level, and the missing keys Software, A and B are
    // made in one call.
    ASSERT_EQ(createKey(CurrentUser, QStringLiteral("Software\\A\\B\\"), KeyRead, &key, &created), 0u);
    m_open.push_back(key);
    EXPECT_TRUE(created);
    // key now becomes the handle of A. The handle of B is not lost, since it was put on the list
    // above.
    EXPECT_EQ(open(CurrentUser, QStringLiteral("Software\\A"), KeyRead, &key), 0u);
    EXPECT_EQ(subKeys(key), QStringList{QStringLiteral("B")});
    // An empty sub-key opens the parent's own key again.
    Key same = 0;
    ASSERT_EQ(open(key, QString(), KeyRead, &same), 0u);
    EXPECT_EQ(subKeys(same), QStringList{QStringLiteral("B")});
    EXPECT_EQ(closeKey(same), 0u);
    // A handle is good for one close; the second is refused and does not pass silently.
    EXPECT_EQ(closeKey(same), uint32_t(ZrWindowsError::InvalidHandle));
    // Taken off the list because it is closed already. The search finds it, as open() put it
    // there.
    m_open.erase(std::find(m_open.begin(), m_open.end(), same));
    // A predefined root was not opened by anyone, yet closing it counts as success.
    EXPECT_EQ(closeKey(LocalMachine), 0u);
}

TEST_F(ZrRegistryStoreTest, AccessMaskOfTheHandleIsEnforced)
{
    const Key writer = create(CurrentUser, QStringLiteral("Software\\Access"));
    ASSERT_EQ(setValue(writer, QStringLiteral("V"), Dword, QByteArray(4, '\0')), 0u);

    Key reader = 0;
    // The 32-bit view flag does not lead to a separate tree: the value written without it is read
    // through this handle further down.
    ASSERT_EQ(open(CurrentUser, QStringLiteral("Software\\Access"), KeyRead | Wow64_32Key, &reader), 0u);
    EXPECT_EQ(setValue(reader, QStringLiteral("V"), Dword, QByteArray(4, '\1')), uint32_t(ZrWindowsError::AccessDenied));
    EXPECT_EQ(deleteValue(reader, QStringLiteral("V")), uint32_t(ZrWindowsError::AccessDenied));
    Key child = 0;
    // The rights of the parent handle decide, whatever access is asked for the new key.
    EXPECT_EQ(createKey(reader, QStringLiteral("Child"), KeyAllAccess, &child), uint32_t(ZrWindowsError::AccessDenied));
    EXPECT_EQ(deleteTree(reader, QString()), uint32_t(ZrWindowsError::AccessDenied));

    Key writeOnly = 0;
    // Write access does not include reading, so the two are tested apart.
    ASSERT_EQ(open(CurrentUser, QStringLiteral("Software\\Access"), KeyWrite, &writeOnly), 0u);
    EXPECT_EQ(queryValue(writeOnly, QStringLiteral("V"), nullptr, nullptr), uint32_t(ZrWindowsError::AccessDenied));
    EXPECT_EQ(enumKey(writeOnly, 0, nullptr), uint32_t(ZrWindowsError::AccessDenied));

    QByteArray data;
    ASSERT_EQ(queryValue(reader, QStringLiteral("V"), nullptr, &data), 0u);
    // Still the four zero bytes, so the refused calls above changed nothing.
    EXPECT_EQ(data, QByteArray(4, '\0'));
    EXPECT_EQ(queryValue(0x1234, QStringLiteral("V"), nullptr, nullptr), uint32_t(ZrWindowsError::InvalidHandle));
}

TEST_F(ZrRegistryStoreTest, DeleteTreeRemovesEverythingBelowAndDeleteKeyOnlyLeaves)
{
    const Key a = create(CurrentUser, QStringLiteral("Software\\A"));
    create(CurrentUser, QStringLiteral("Software\\A\\Test\\Deep\\Deeper"));
    create(CurrentUser, QStringLiteral("Software\\A\\Keep"));
    const Key test = create(CurrentUser, QStringLiteral("Software\\A\\Test"));
    ASSERT_EQ(setValue(test, QStringLiteral("X"), String, "x"), 0u);

    // AccessDenied here comes from the key having sub-keys, not from missing rights; KEEP, which
    // has none, is deleted by the same call below.
    EXPECT_EQ(deleteKey(CurrentUser, QStringLiteral("Software\\A\\Test")), uint32_t(ZrWindowsError::AccessDenied));
    Key parent = 0;
    // Opened with no rights at all, and deleting a named tree through it still works. With an
    // empty name the handle's own rights count, as the access test shows.
    ASSERT_EQ(open(CurrentUser, QStringLiteral("Software\\A"), 0, &parent), 0u);
    EXPECT_EQ(deleteTree(parent, QStringLiteral("test")), 0u);
    EXPECT_EQ(subKeys(a), QStringList{QStringLiteral("Keep")});
    EXPECT_EQ(deleteTree(parent, QStringLiteral("Test")), uint32_t(ZrWindowsError::FileNotFound));
    // The handle of the deleted key is stale now.
    EXPECT_EQ(setValue(test, QStringLiteral("X"), String, "y"), ErrorKeyDeleted);

    EXPECT_EQ(deleteKey(a, QStringLiteral("KEEP")), 0u);
    EXPECT_TRUE(subKeys(a).isEmpty());

    // An empty sub-key clears the key but keeps it.
    ASSERT_EQ(setValue(a, QStringLiteral("V"), String, "v"), 0u);
    create(a, QStringLiteral("Child"));
    EXPECT_EQ(deleteTree(a, QString()), 0u);
    EXPECT_TRUE(subKeys(a).isEmpty());
    // The value is gone along with the child, while the handle stays usable: the error is about
    // the value and not about a deleted key.
    EXPECT_EQ(queryValue(a, QStringLiteral("V"), nullptr, nullptr), uint32_t(ZrWindowsError::FileNotFound));
    Key again = 0;
    EXPECT_EQ(open(CurrentUser, QStringLiteral("Software\\A"), KeyRead, &again), 0u);
}

// What is written below ClassesRoot must be found below SOFTWARE\Classes of LocalMachine, so both
// paths lead to one key and not to copies.
TEST_F(ZrRegistryStoreTest, ClassesRootIsTheMachineClassesKey)
{
    const Key pdf = create(ClassesRoot, QStringLiteral("pdf"));
    ASSERT_EQ(setValue(pdf, QStringLiteral("Content Type"), String, "x"), 0u);
    Key machine = 0;
    ASSERT_EQ(open(LocalMachine, QStringLiteral("SOFTWARE\\Classes\\pdf"), KeyRead, &machine), 0u);
    EXPECT_EQ(queryValue(machine, QStringLiteral("content type"), nullptr, nullptr), 0u);
    EXPECT_EQ(rootName(ClassesRoot), QStringLiteral("HKEY_CLASSES_ROOT"));
    EXPECT_EQ(rootName(CurrentConfig), QStringLiteral("HKEY_CURRENT_CONFIG"));
    // A root that rootName has no name for gives an empty string.
    EXPECT_EQ(rootName(0x80000004u), QString());
}

TEST_F(ZrRegistryStoreTest, SaveAndRestoreNeedPrivilegesAndRoundTripAKey)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving and restoring keys needs root";
    const Key source = create(CurrentUser, QStringLiteral("Software\\Saved"));
    ASSERT_EQ(setValue(source, QStringLiteral("Name"), String, QByteArray("n\0\0\0", 4)), 0u);
    const Key sub = create(source, QStringLiteral("Sub\\Inner"));
    ASSERT_EQ(setValue(sub, QStringLiteral("Count"), Dword, QByteArray("\x07\0\0\0", 4)), 0u);
    const QString file = m_dir.filePath(QStringLiteral("saved.hive"));

    // Run in a child: enabled privileges stay enabled for the life of the process.
    const int result = ZrTest::runInChild([&] {
        // Even with a handle that has full access, saving is refused until the privilege is
        // enabled. The handle opened by the parent works here because fork copies the memory of
        // the process.
        if (saveKey(source, file) != ZrWindowsError::PrivilegeNotHeld)
            return 1;
        if (ZrPrivileges::enable(QStringLiteral("SeNoSuchPrivilege")) != ZrPrivileges::ErrorNoSuchPrivilege)
            return 2;
        // Privilege names are matched without regard to case.
        if (ZrPrivileges::enable(QStringLiteral("sebackupprivilege")) != 0 || saveKey(source, file) != 0)
            return 3;
        // An existing file is not overwritten, so saving twice to one name fails the second time.
        if (saveKey(source, file) != ZrWindowsError::AlreadyExists)
            return 4;
        Key target = 0;
        // The value Old is there so that the checks after the child can tell replacing from
        // merging.
        if (createKey(LocalMachine, QStringLiteral("SOFTWARE\\Restored"), KeyAllAccess, &target) != 0
            || setValue(target, QStringLiteral("Old"), String, "o") != 0)
            return 5;
        // The backup privilege enabled before does not cover restoring, which needs its own.
        if (restoreKey(target, file, ForceRestore) != ZrWindowsError::PrivilegeNotHeld)
            return 6;
        if (ZrPrivileges::enable(QStringLiteral("SeRestorePrivilege")) != 0 || restoreKey(target, file, ForceRestore) != 0)
            return 7;
        if (restoreKey(target, file + QStringLiteral(".missing"), 0) != ZrWindowsError::FileNotFound)
            return 8;
        return 0;
    });
    // An ASSERT, since the checks below need the file and the key that the child made.
    ASSERT_EQ(result, 0);

    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The file holds a copy of the key's contents, so group and others get no access to it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Key restored = 0;
    ASSERT_EQ(open(LocalMachine, QStringLiteral("SOFTWARE\\Restored"), KeyRead, &restored), 0u);
    QByteArray data;
    // Restoring replaces what the target held; a merge would have left this value in place.
    EXPECT_EQ(queryValue(restored, QStringLiteral("Old"), nullptr, nullptr), uint32_t(ZrWindowsError::FileNotFound));
    ASSERT_EQ(queryValue(restored, QStringLiteral("name"), nullptr, &data), 0u);
    EXPECT_EQ(data, QByteArray("n\0\0\0", 4));
    Key inner = 0;
    ASSERT_EQ(open(restored, QStringLiteral("Sub\\Inner"), KeyRead, &inner), 0u);
    uint32_t type = 0;
    ASSERT_EQ(queryValue(inner, QStringLiteral("Count"), &type, &data), 0u);
    EXPECT_EQ(type, uint32_t(Dword));
    EXPECT_EQ(data, QByteArray("\x07\0\0\0", 4));
}

TEST_F(ZrRegistryStoreTest, RestoreRefusesAFileThatIsNoSavedKey)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "restoring keys needs root";
    const QString file = m_dir.filePath(QStringLiteral("bogus.hive"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Readable JSON with a foreign format, so the refusal must come from checking the content and
    // not from a failed parse alone.
    out.write("{\"format\": \"something else\"}");
    out.close();
    const Key key = create(CurrentUser, QStringLiteral("Software\\Target"));
    ASSERT_EQ(setValue(key, QStringLiteral("Keep"), String, "k"), 0u);
    const int result = ZrTest::runInChild([&] {
        // The result needs no check: without the privilege restoreKey would return another code
        // and the child would exit with 1.
        ZrPrivileges::enable(QStringLiteral("SeRestorePrivilege"));
        return restoreKey(key, file, 0) == ErrorBadRegistryFile ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    // The file is refused before the target is touched, so its old value survives.
    EXPECT_EQ(queryValue(key, QStringLiteral("Keep"), nullptr, nullptr), 0u);
}

TEST_F(ZrRegistryStoreTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kValues = 15;
    // Made before the fork, since the children open this key and would fail if it were missing.
    create(CurrentUser, QStringLiteral("Software\\Race"));
    // Builds the work of one child. Its names start with its tag, a0 to a14 or b0 to b14, so the
    // children never overwrite each other and a missing entry can only mean a lost update.
    const auto writer = [](char tag) {
        // The tag is captured by value because the returned function is called after the parameter
        // is gone.
        return [tag] {
            Key key = 0;
            if (openKey(CurrentUser, QStringLiteral("Software\\Race"), 0, KeyWrite, &key) != 0)
                return 1;
            for (int i = 0; i < kValues; ++i) {
                if (setValue(key, QStringLiteral("%1%2").arg(QLatin1Char(tag)).arg(i), Dword, QByteArray(4, tag)) != 0)
                    return 2;
                Key sub = 0;
                if (createKey(CurrentUser, QStringLiteral("Software\\Race\\%1%2").arg(QLatin1Char(tag)).arg(i), KeyRead, &sub) != 0)
                    return 3;
                closeKey(sub);
            }
            return 0;
        };
    };
    // Forked by hand because runInChild waits for its child to end, which would run the two
    // writers one after the other.
    std::vector<pid_t> children;
    for (const char tag : {'a', 'b'}) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(writer(tag)());
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Key key = 0;
    ASSERT_EQ(open(CurrentUser, QStringLiteral("Software\\Race"), KeyRead, &key), 0u);
    // Two writers with 15 sub-keys each make 30, and the same sum holds for the values.
    EXPECT_EQ(subKeys(key).size(), 2 * kValues);
    uint32_t values = 0;
    // Null outputs turn the enumeration into a count, and the index at which it fails is the
    // number of values.
    while (enumValue(key, values, nullptr, nullptr, nullptr) == 0)
        ++values;
    EXPECT_EQ(values, uint32_t(2 * kValues));
}

TEST_F(ZrRegistryStoreTest, NonRootProcessReadsButCannotWriteMachineKeys)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    // Opens the temporary directory to others. Without it the child could not reach the store, and
    // the read in step 3 would fail.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const Key machine = create(LocalMachine, QStringLiteral("SOFTWARE\\Corvella"));
    ASSERT_EQ(setValue(machine, QStringLiteral("Version"), String, "1"), 0u);

    const int result = ZrTest::runInChild(
        [] {
            Key key = 0;
            // Refused when the key is opened, before any write is tried.
            if (openKey(LocalMachine, QStringLiteral("SOFTWARE\\Corvella"), 0, KeyWrite, &key) != ZrWindowsError::AccessDenied)
                return 1;
            // Asking for read access does not help, since the key is missing and making it would
            // be a write.
            if (createKey(LocalMachine, QStringLiteral("SOFTWARE\\Other"), KeyRead, &key) != ZrWindowsError::AccessDenied)
                return 2;
            if (openKey(LocalMachine, QStringLiteral("SOFTWARE\\Corvella"), 0, KeyRead, &key) != 0)
                return 3;
            QByteArray data;
            if (queryValue(key, QStringLiteral("Version"), nullptr, &data) != 0 || data != "1")
                return 4;
            // Even a handle with all rights cannot change what the process may not write.
            if (setValue(LocalMachine, QStringLiteral("X"), String, "x") != ZrWindowsError::AccessDenied)
                return 5;
            if (deleteTree(LocalMachine, QStringLiteral("SOFTWARE")) != ZrWindowsError::AccessDenied)
                return 6;
            return 0;
        },
        ZrTest::kNobody);
    EXPECT_EQ(result, 0);
    Key check = 0;
    // The refused deletion of SOFTWARE must have left the tree whole, so root still finds its key.
    EXPECT_EQ(open(LocalMachine, QStringLiteral("SOFTWARE\\Corvella"), KeyRead, &check), 0u);
}
