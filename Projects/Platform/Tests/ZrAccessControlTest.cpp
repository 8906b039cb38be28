/*
 * Exercises access control lists on real files and on shares. Most changes go through one helper
 * that reads a list, edits it in memory and writes it back. The outcome is mainly checked by other
 * means: the getfacl program, a child process that tries to open a file as another user, or the
 * share table. The fixture provides a fresh temporary folder with a known mode, from which the
 * expected entries follow. Steps within a test often build on one another, so their order matters.
 */
#include "ZrAccessControl.h"

#include "ZrChildProcess.h"
#include "ZrShareTable.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZrAccessControl;

namespace {

const QString kEveryone = QStringLiteral("S-1-1-0");
const QString kSystem = QStringLiteral("S-1-5-18");
const QString kUsers = QStringLiteral("S-1-5-32-545");
const QString kGuests = QStringLiteral("S-1-5-32-546");

constexpr uint32_t kRead = GenericRead;
constexpr uint32_t kWrite = GenericWrite;
constexpr uint32_t kExecute = GenericExecute;
// The two flags together are the 3 that the share entries are compared with further down.
constexpr uint32_t kInherit = ObjectInherit | ContainerInherit;

// Group numbers differ between systems, so they are looked up by name. A name the system lacks
// gives 4294967295 instead of a read through a null pointer.
uint32_t groupId(const char *name)
{
    const group *found = ::getgrnam(name);
    return found ? found->gr_gid : uint32_t(-1);
}

// The entries as the real getfacl shows them, without comments and effective-rights notes.
QStringList getfacl(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--absolute-names"), path});
    // The failure text is returned as an entry, so a test that compares whole lists shows why the
    // program failed and not just an empty list.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {QStringLiteral("getfacl failed: ") + QString::fromLocal8Bit(process.readAllStandardError())};
    QStringList entries;
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // getfacl puts a tab before a note such as #effective:r--, so the first field is the bare
        // entry.
        const QString entry = line.section(QLatin1Char('\t'), 0, 0).trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

// The first nonzero code ends the sequence, so a failure while reading or editing leaves the
// object unwritten.
uint32_t apply(const QString &object, ObjectType type, const QString &sid, uint32_t mask, AccessMode mode,
               uint32_t inheritance)
{
    ZrAcl acl;
    if (const uint32_t code = getAcl(object, type, &acl))
        return code;
    if (const uint32_t code = setEntriesInAcl({sid, mask, mode, inheritance}, &acl))
        return code;
    return setAcl(object, acl);
}

uint32_t applyToFile(const QString &path, const QString &sid, uint32_t mask, AccessMode mode, uint32_t inheritance = 0)
{
    return apply(path, FileObject, sid, mask, mode, inheritance);
}

// Whether the user nobody (group nogroup) may open the path for reading, tried by a real child.
bool nobodyCanRead(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // The exit code carries the answer, 0 for a successful open and 1 for a refusal. Any other
    // result also counts as not readable.
    return ZrTest::runInChild([&] { return ::open(name.constData(), O_RDONLY) >= 0 ? 0 : 1; }, ZrTest::kNobody) == 0;
}

class ZrAccessControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Traversable for the child that runs as nobody.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        m_folder = m_dir.filePath(QStringLiteral("data"));
        ASSERT_EQ(::mkdir(QFile::encodeName(m_folder).constData(), 0750), 0);
        // The umask cuts down the mode given to mkdir but not the one given to chmod. The exact
        // 0750 matters because the expected lists start from group::r-x and other::---.
        ASSERT_EQ(::chmod(QFile::encodeName(m_folder).constData(), 0750), 0);
    }

    // The mode is set last because the one at creation depends on the umask or the folder's
    // default ACL. On a file with named entries, the group digit of the mode sets the mask.
    QString makeFile(const QString &name, mode_t mode)
    {
        const QString path = QDir(m_folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

    QTemporaryDir m_dir;
    // Members are initialized in the order of declaration, so m_dir must stand before this one,
    // whose value is built from its path.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("state")))};
    QString m_folder;
};

} // namespace

// Well-formed SIDs without a counterpart are told apart from text that is no SID: S-1-0-0 gives
// ErrorNoneMapped, Everyone gives ErrorInvalidSid. A lower-case s is accepted.
TEST(ZrAccessControl, WellKnownSidsMapToLinuxUsersAndGroups)
{
    struct Case
    {
        const char *sid;
        uint32_t code;
        ZrTrustee::Kind kind;
        uint32_t id;
    } cases[] = {
        {"S-1-1-0", 0, ZrTrustee::Others, 0},
        {"S-1-5-18", 0, ZrTrustee::User, 0},
        {"s-1-5-32-544", 0, ZrTrustee::Group, groupId("sudo")},
        {"S-1-5-32-545", 0, ZrTrustee::Group, groupId("users")},
        {"S-1-5-32-546", 0, ZrTrustee::Group, groupId("nogroup")},
        {"S-1-5-6", 0, ZrTrustee::Group, groupId("daemon")},
        {"S-1-0-0", ErrorNoneMapped, ZrTrustee::Others, 0},
        {"S-1-5-3", ErrorNoneMapped, ZrTrustee::Others, 0},
        {"S-1-5-13", ErrorNoneMapped, ZrTrustee::Others, 0},
        {"S-1-5-21-1-2-3-500", ErrorNoneMapped, ZrTrustee::Others, 0},
        {"Everyone", ErrorInvalidSid, ZrTrustee::Others, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sid);
        ZrTrustee trustee;
        ASSERT_EQ(lookupSid(QString::fromLatin1(c.sid), &trustee), c.code);
        if (c.code == 0) {
            EXPECT_EQ(trustee.kind, c.kind);
            // Others stands for no particular id, so the 0 in those rows is not compared.
            if (c.kind != ZrTrustee::Others) {
                EXPECT_EQ(trustee.id, c.id);
            }
        }
    }
}

TEST_F(ZrAccessControlTest, EntriesAreWrittenAsPosixAclsAndInheritableOnesAsDefaults)
{
    ASSERT_EQ(applyToFile(m_folder, kUsers, kRead | kExecute, Grant, kInherit), 0u);
    ASSERT_EQ(applyToFile(m_folder, kSystem, GenericAll, Grant, kInherit), 0u);
    // Without inheritance flags the grant changes the folder's own other entry to r--, while
    // default:other stays at the --- of mode 0750.
    ASSERT_EQ(applyToFile(m_folder, kEveryone, kRead, Grant), 0u);
    // InheritOnly keeps the entry off the folder itself: nogroup is expected among the defaults
    // but not among the access entries.
    ASSERT_EQ(applyToFile(m_folder, kGuests, kRead, Grant, kInherit | InheritOnly), 0u);

    EXPECT_EQ(getfacl(m_folder),
              (QStringList{"user::rwx", "user:root:rwx", "group::r-x", "group:users:r-x", "mask::rwx", "other::r--",
                           "default:user::rwx", "default:user:root:rwx", "default:group::r-x",
                           "default:group:users:r-x", "default:group:nogroup:r--", "default:mask::rwx",
                           "default:other::---"}));

    // New files and folders take the default ACL over.
    const QString file = makeFile(QStringLiteral("new.txt"), 0640);
    // Mode 0640 narrowed the mask to r--, yet the entry itself keeps r-x; getfacl adds the
    // narrower right as a note, which the helper cuts off.
    EXPECT_TRUE(getfacl(file).contains(QStringLiteral("group:users:r-x")));
    EXPECT_TRUE(getfacl(file).contains(QStringLiteral("user:root:rwx")));
    const QString sub = QDir(m_folder).filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QStringList subEntries = getfacl(sub);
    EXPECT_TRUE(subEntries.contains(QStringLiteral("group:users:r-x")));
    // A subfolder takes the defaults over twice, as its own access entries and as defaults for
    // what is created in it.
    EXPECT_TRUE(subEntries.contains(QStringLiteral("default:group:users:r-x")));

    ZrAcl read;
    ASSERT_EQ(getAcl(m_folder, FileObject, &read), 0u);
    EXPECT_TRUE(read.directory);
    // The 5 is r-x as a number, 4 for read plus 1 for execute.
    EXPECT_TRUE(read.access.contains(ZrPosixAce{ZrPosixAce::Group, groupId("users"), 5}));
}

// The rows for Users build on each other: rw- plus execute gives rwx, Set leaves r--, and Deny
// takes read away but keeps the entry as ---. Revoke then removes the entry itself.
TEST_F(ZrAccessControlTest, SetReplacesRevokeRemovesAndDenyTakesRightsAway)
{
    struct Step
    {
        const char *what;
        QString sid;
        uint32_t mask;
        AccessMode mode;
        const char *expected; // the trustee's access entry afterwards, or "" for none
    } steps[] = {
        {"grant", kUsers, kRead | kWrite, Grant, "group:users:rw-"},
        {"grant merges", kUsers, kExecute, Grant, "group:users:rwx"},
        {"set replaces", kUsers, kRead, Set, "group:users:r--"},
        {"deny removes", kUsers, kRead, Deny, "group:users:---"},
        {"revoke drops", kUsers, 0, Revoke, ""},
        {"deny without entry", kGuests, kRead, Deny, "group:nogroup:---"},
        {"deny for everyone", kEveryone, kExecute, Deny, "other::r--"},
    };
    // Gives other r-x beforehand, so that the last row has an execute right to take away and ends
    // at r--.
    ASSERT_EQ(applyToFile(m_folder, kEveryone, kRead | kExecute, Grant), 0u);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(applyToFile(m_folder, step.sid, step.mask, step.mode), 0u);
        const QStringList entries = getfacl(m_folder);
        if (*step.expected)
            EXPECT_TRUE(entries.contains(QLatin1String(step.expected))) << entries.join(' ').toStdString();
        else
            EXPECT_FALSE(entries.join(' ').contains(QLatin1String("group:users"))) << entries.join(' ').toStdString();
    }
}

TEST_F(ZrAccessControlTest, RightsHoldForARealUser)
{
    const QString file = makeFile(QStringLiteral("report.txt"), 0600);
    // Opens the way through the folder first, so the refusal that follows comes from the file's
    // own 0600.
    ASSERT_EQ(applyToFile(m_folder, kEveryone, kRead | kExecute, Grant), 0u);
    EXPECT_FALSE(nobodyCanRead(file));

    ASSERT_EQ(applyToFile(file, kEveryone, kRead, Grant), 0u);
    EXPECT_TRUE(nobodyCanRead(file));

    // nobody is in the group Guests stands for: its empty entry outranks "other". Linux looks
    // at named entries only while the group class holds some right, hence the grant to Users.
    ASSERT_EQ(applyToFile(file, kUsers, kRead, Grant), 0u);
    ASSERT_EQ(applyToFile(file, kGuests, kRead, Deny), 0u);
    EXPECT_FALSE(nobodyCanRead(file));

    ASSERT_EQ(applyToFile(file, kGuests, 0, Revoke), 0u);
    EXPECT_TRUE(nobodyCanRead(file));

    ZrAcl acl;
    ASSERT_EQ(getAcl(m_folder, FileObject, &acl), 0u);
    clearAcl(&acl);
    ASSERT_EQ(setAcl(m_folder, acl), 0u);
    EXPECT_EQ(getfacl(m_folder), (QStringList{"user::rwx", "group::---", "other::---"}));
    // The file still grants read to others, but the folder is now 0700 and nobody can no longer
    // pass through it.
    EXPECT_FALSE(nobodyCanRead(file));
}

TEST_F(ZrAccessControlTest, ShareAclRoundTripsThroughTheShareTable)
{
    ASSERT_EQ(ZrShareTable::add({QStringLiteral("Data"), m_folder, QString(), {}}), 0u);
    const QString guests = kGuests;
    // Three spellings of the share name must reach the same share, and two spellings of the SID
    // the same entry, so read and write for Everyone merge.
    ASSERT_EQ(apply(QStringLiteral("DATA"), Share, kEveryone, kRead, Grant, kInherit), 0u);
    ASSERT_EQ(apply(QStringLiteral("data"), Share, QStringLiteral("s-1-1-0"), kWrite, Grant, kInherit), 0u);
    ASSERT_EQ(apply(QStringLiteral("Data"), Share, kUsers, kRead | kExecute, Set, kInherit), 0u);
    ASSERT_EQ(apply(QStringLiteral("Data"), Share, guests, kWrite, Deny, 0), 0u);

    ZrShareInfo share;
    ASSERT_EQ(ZrShareTable::get(QStringLiteral("Data"), &share), 0u);
    // The denial was applied last but is expected first, ahead of the entries that allow.
    EXPECT_EQ(share.acl, (QList<ZrShareAce>{{guests, kWrite, AccessDenied, 0},
                                            {kEveryone, kRead | kWrite, AccessAllowed, 3},
                                            {kUsers, kRead | kExecute, AccessAllowed, 3}}));
    ZrAcl acl;
    ASSERT_EQ(getAcl(QStringLiteral("Data"), Share, &acl), 0u);
    EXPECT_EQ(acl.share, share.acl);

    ASSERT_EQ(apply(QStringLiteral("Data"), Share, kEveryone, 0, Revoke, 0), 0u);
    ASSERT_EQ(ZrShareTable::get(QStringLiteral("Data"), &share), 0u);
    EXPECT_EQ(share.acl.size(), 2);

    // Still holds the three entries read before the revoke; written back empty, it clears the two
    // left in the share table.
    clearAcl(&acl);
    ASSERT_EQ(setAcl(QStringLiteral("Data"), acl), 0u);
    ASSERT_EQ(ZrShareTable::get(QStringLiteral("Data"), &share), 0u);
    EXPECT_TRUE(share.acl.isEmpty());
}

TEST_F(ZrAccessControlTest, FailuresComeAsWindowsCodes)
{
    ZrAcl acl;
    EXPECT_EQ(getAcl(m_dir.filePath(QStringLiteral("missing")), FileObject, &acl), 2u);
    EXPECT_EQ(getAcl(QStringLiteral("NoSuchShare"), Share, &acl), ZrShareTable::ErrorNetNameNotFound);
    // A type value outside the supported ones and an empty name both count as InvalidParameter.
    EXPECT_EQ(getAcl(m_folder, ObjectType(4), &acl), 87u);
    EXPECT_EQ(getAcl(QString(), FileObject, &acl), 87u);

    ASSERT_EQ(getAcl(m_folder, FileObject, &acl), 0u);
    // Kept to show that a refused entry leaves the list as it was.
    const ZrAcl before = acl;
    EXPECT_EQ(setEntriesInAcl({QStringLiteral("S-1-0-0"), kRead, Grant, 0}, &acl), ErrorNoneMapped);
    EXPECT_EQ(acl.access, before.access);

    // A user who does not own the folder may not change its ACL.
    const int code = ZrTest::runInChild(
        [&] { return int(applyToFile(m_folder, kEveryone, kRead, Grant)); }, ZrTest::kNobody);
    // The child's exit status brings back AccessDenied. It has eight bits, so codes above 255
    // could not be compared this way.
    EXPECT_EQ(code, 5);
}
