/*
 * Changes access rights on real folders and on entries of the share table through
 * ZrObjectSecurity, then checks the outcome by other means. Folder rights are read back with the
 * getfacl program or tried out by a child process running as another user, while share rights are
 * read from ZrShareTable. The fixture gives each test a new folder with known permissions, which
 * the exact comparisons rely on. Mind the results: addAccess and its relatives return true on
 * success, but deleteAllAce returns false both on success and when the object can't be read, so
 * the last error has to be checked too.
 */
#include "ZrObjectSecurity.h"

#include "../../Platform/Tests/ZrChildProcess.h"
#include "ZrShareTable.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using S = ZrObjectSecurity;
// On a folder these flags add default entries, which new files inherit, beside the folder's own;
// in the share table they are stored as 3.
const S::InheriteRules kInherit = S::ObjectInherit | S::ContainerInherit;

// The entries as the real getfacl shows them, without comments and effective-rights notes.
QStringList getfacl(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--absolute-names"), path});
    // Returns a list that equals no expected one, so a missing or failing tool shows up as a
    // readable mismatch.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {QStringLiteral("getfacl failed")};
    QStringList entries;
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // getfacl puts a tab before its effective-rights note, so only the text in front of the
        // tab is the entry.
        const QString entry = line.section(QLatin1Char('\t'), 0, 0).trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

class ZrObjectSecurityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir makes its directory for the owner alone. Without this the child running as
        // another user could not reach the folder inside, whatever rights that folder has.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        m_folder = m_dir.filePath(QStringLiteral("Database"));
        ASSERT_EQ(::mkdir(QFile::encodeName(m_folder).constData(), 0755), 0);
        // mkdir's mode is cut by the umask, so chmod sets the exact r-x for group and others that
        // the tests compare with.
        ASSERT_EQ(::chmod(QFile::encodeName(m_folder).constData(), 0755), 0);
    }

    QTemporaryDir m_dir;
    // Must stay below m_dir: members are initialised in order of declaration, and this one uses
    // the directory's path.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("state")))};
    QString m_folder;
};

} // namespace

// Each case fails at a different step or with a different code, and the error text must carry
// both. Trying a trustee that can't be mapped must not leave a partial change on the folder.
TEST_F(ZrObjectSecurityTest, FailuresNameTheStepAndItsCode)
{
    struct Case
    {
        const char *what;
        QString object;
        S::ObjectType type;
        S::SecurityIdentifier trustee;
        const char *error;
    } cases[] = {
        {"missing folder", m_dir.filePath(QStringLiteral("missing")), S::FileObject, S::Everyone,
         "GetNamedSecurityInfo Error: 2"},
        {"empty name", QString(), S::FileObject, S::Everyone, "AddAceToObjectsSecurityDescriptor Error: 87"},
        {"no Linux counterpart", m_folder, S::FileObject, S::NullSid, "ConvertStringSidToSid Error: 1332"},
        {"missing share", QStringLiteral("NoShare"), S::Share, S::Everyone, "GetNamedSecurityInfo Error: 2310"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        S security(c.object, c.type);
        EXPECT_FALSE(security.addAccess(c.trustee, S::Read, kInherit));
        EXPECT_EQ(security.getLastError(), QLatin1String(c.error));
    }
    // The folder stays as it was after a refused trustee.
    EXPECT_EQ(getfacl(m_folder), (QStringList{"user::rwx", "group::r-x", "other::r-x"}));
}

// A value outside the known trustees is a caller's mistake and throws, unlike the failures that
// return false and set the last error. Both ends are tried, 10 above and -1 below.
TEST_F(ZrObjectSecurityTest, TrusteeOutOfRangeThrows)
{
    S security(m_folder, S::FileObject);
    const auto bad = S::SecurityIdentifier(10);
    EXPECT_THROW(security.addAccess(bad, S::Read, {}), std::out_of_range);
    EXPECT_THROW(security.denyAccess(bad, S::Read, {}), std::out_of_range);
    EXPECT_THROW(security.overwriteAccess(bad, S::Read, {}), std::out_of_range);
    EXPECT_THROW(security.removeAllAceForSID(S::SecurityIdentifier(-1)), std::out_of_range);
}

TEST_F(ZrObjectSecurityTest, GrantsMergeAndOverwriteReplaces)
{
    S security(m_folder, S::FileObject);
    // Clears the r-x that SetUp gave to others. Otherwise the execute bit would survive the two
    // grants and the result would be rwx, not rw-.
    ASSERT_TRUE(security.overwriteAccess(S::Everyone, {}, kInherit));
    ASSERT_TRUE(security.addAccess(S::Everyone, S::Read, kInherit));
    ASSERT_TRUE(security.addAccess(S::Everyone, S::Write, kInherit));
    QStringList entries = getfacl(m_folder);
    EXPECT_TRUE(entries.contains(QStringLiteral("other::rw-")));
    EXPECT_TRUE(entries.contains(QStringLiteral("default:other::rw-")));

    // Had this merged like addAccess, the write right from before would remain and the entry would
    // still be rw-.
    ASSERT_TRUE(security.overwriteAccess(S::Everyone, S::Read, kInherit));
    entries = getfacl(m_folder);
    EXPECT_TRUE(entries.contains(QStringLiteral("other::r--")));
    EXPECT_TRUE(entries.contains(QStringLiteral("default:other::r--")));

    // System and LocalSystem are one trustee.
    ASSERT_TRUE(security.addAccess(S::LocalSystem, S::Read, {}));
    ASSERT_TRUE(security.addAccess(S::System, S::Write, {}));
    // The second grant joins the first as rw- under one entry. The filter would match
    // default:user:root as well, so a single hit also shows that a grant without inherit flags
    // makes no default entry.
    EXPECT_EQ(getfacl(m_folder).filter(QStringLiteral("user:root")), QStringList{"user:root:rw-"});
}

// Users gets rights in two calls, one inherited and one not, so removal has to clear both the
// folder's own entry and the default one. Entries of the other two groups must survive.
TEST_F(ZrObjectSecurityTest, RemoveAllAceForSidLeavesOtherTrustees)
{
    S security(m_folder, S::FileObject);
    ASSERT_TRUE(security.addAccess(S::Users, S::Read | S::Execute, kInherit));
    ASSERT_TRUE(security.addAccess(S::Administrators, S::All, kInherit));
    ASSERT_TRUE(security.addAccess(S::Users, S::Write, {}));
    ASSERT_TRUE(security.addAccess(S::Guests, S::Read, {}));

    ASSERT_TRUE(security.removeAllAceForSID(S::Users));
    const QStringList entries = getfacl(m_folder);
    EXPECT_TRUE(entries.filter(QStringLiteral("users")).isEmpty()) << entries.join(' ').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("group:sudo:rwx")));
    EXPECT_TRUE(entries.contains(QStringLiteral("default:group:sudo:rwx")));
    EXPECT_TRUE(entries.contains(QStringLiteral("group:nogroup:r--")));
}

TEST_F(ZrObjectSecurityTest, InstallerSequenceGivesTheGroupsTheirRights)
{
    // What the installer does with its database folder: clear, then grant.
    S security(m_folder, S::FileObject);
    // Gives the clearing step something to remove.
    ASSERT_TRUE(security.addAccess(S::Guests, S::All, kInherit));
    // False means that the write was not refused; the empty last error below confirms that reading
    // didn't fail either.
    EXPECT_FALSE(security.deleteAllAce()) << security.getLastError().toStdString();
    EXPECT_EQ(getfacl(m_folder), (QStringList{"user::rwx", "group::---", "other::---"}));
    EXPECT_TRUE(security.getLastError().isEmpty());

    const QString file = QDir(m_folder).filePath(QStringLiteral("corvella.fdb"));
    const QByteArray name = QFile::encodeName(file);
    // The open is tried in a child under another user, since root would get past the permission
    // bits. The child answers 0 when the open succeeds.
    const auto nobodyCanRead = [&] {
        return ZrTest::runInChild([&] { return ::open(name.constData(), O_RDONLY) >= 0 ? 0 : 1; },
                                  ZrTest::kNobody)
            == 0;
    };
    // Others have no rights on the folder now, so the file can't be reached whatever its own mode
    // is.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(nobodyCanRead());
    // Default entries apply only when a file is created, so the old file has to go for the second
    // one to inherit the new rights.
    QFile::remove(file);

    ASSERT_TRUE(security.addAccess(S::System, S::All, kInherit));
    ASSERT_TRUE(security.addAccess(S::Administrators, S::All, kInherit));
    ASSERT_TRUE(security.addAccess(S::Everyone, S::Read | S::Execute, kInherit));
    EXPECT_EQ(getfacl(m_folder),
              (QStringList{"user::rwx", "user:root:rwx", "group::---", "group:sudo:rwx", "mask::rwx", "other::r-x",
                           "default:user::rwx", "default:user:root:rwx", "default:group::---",
                           "default:group:sudo:rwx", "default:mask::rwx", "default:other::r-x"}));
    // A database file made afterwards inherits the rights.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(nobodyCanRead());
}

TEST_F(ZrObjectSecurityTest, DeleteAllAceResultIsTrueOnlyWhenTheWriteIsRefused)
{
    S missing(m_dir.filePath(QStringLiteral("missing")), S::FileObject);
    // Returns false just as a successful clearing does; only the error text tells the two apart.
    EXPECT_FALSE(missing.deleteAllAce());
    EXPECT_EQ(missing.getLastError(), QStringLiteral("deleteAllAce -> GetNamedSecurityInfoA Error: 2"));

    // nobody may read the root-owned folder's ACL but not write it.
    const int result = ZrTest::runInChild(
        [&] {
            S security(m_folder, S::FileObject);
            if (!security.deleteAllAce())
                return 1;
            return security.getLastError() == QLatin1String("SetNamedSecurityInfo Error: 5") ? 0 : 2;
        },
        ZrTest::kNobody);
    EXPECT_EQ(result, 0);
    // The refused write must leave the permissions from SetUp in place.
    EXPECT_EQ(getfacl(m_folder), (QStringList{"user::rwx", "group::r-x", "other::r-x"}));
}

TEST_F(ZrObjectSecurityTest, ShareAclIsKeptInTheShareTable)
{
    ASSERT_EQ(ZrShareTable::add({QStringLiteral("CorvellaData"), m_folder, QString(), {}}), 0u);
    S security(QStringLiteral("CorvellaData"), S::Share);
    ASSERT_TRUE(security.addAccess(S::Everyone, S::Read | S::Execute, kInherit));
    ASSERT_TRUE(security.addAccess(S::Administrators, S::All, kInherit));
    ASSERT_TRUE(security.denyAccess(S::Guests, S::Write, {}));

    ZrShareInfo share;
    ASSERT_EQ(ZrShareTable::get(QStringLiteral("CorvellaData"), &share), 0u);
    // The denial comes first although it was added last. Read and Execute are combined into
    // 0xa0000000, the third value is 1 for the denial and 0 for grants, and the fourth holds the
    // inherit flags.
    EXPECT_EQ(share.acl, (QList<ZrShareAce>{{QStringLiteral("S-1-5-32-546"), 0x40000000, 1, 0},
                                            {QStringLiteral("S-1-1-0"), 0xa0000000, 0, 3},
                                            {QStringLiteral("S-1-5-32-544"), 0x10000000, 0, 3}}));

    ASSERT_TRUE(security.removeAllAceForSID(S::Everyone));
    ASSERT_EQ(ZrShareTable::get(QStringLiteral("CorvellaData"), &share), 0u);
    EXPECT_EQ(share.acl.size(), 2);

    EXPECT_FALSE(security.deleteAllAce());
    ASSERT_EQ(ZrShareTable::get(QStringLiteral("CorvellaData"), &share), 0u);
    // The share itself is still found; just its list is empty.
    EXPECT_TRUE(share.acl.isEmpty());
}
