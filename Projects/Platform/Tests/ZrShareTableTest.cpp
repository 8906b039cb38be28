/*
 * Checks the table of shared folders: adding, reading, changing, listing and removing entries, and
 * turning a local path into a \\host\share name. The table is kept in a JSON document below
 * ZR_PLATFORM_ROOT, which the fixture points at a "state" folder next to the "data" folders that
 * get shared. Names are matched without case, while the spelling given at creation is kept. The
 * tests also pin down that a refused or failed call leaves the stored table as it was.
 */
#include "ZrShareTable.h"

#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

class ZrShareTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("data/db/sub")));
        m_data = m_dir.filePath(QStringLiteral("data"));
    }

    QTemporaryDir m_dir;
    // Built from m_dir, so it has to be declared after it; members are initialised in the order of
    // declaration.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("state")))};
    QString m_data;
};

} // namespace

TEST_F(ZrShareTableTest, AddGetSetEnumerateAndRemove)
{
    // The path is given with a trailing slash and is expected back without it below, so add()
    // stores a normalised path.
    ZrShareInfo share{QStringLiteral("CorvellaData"), m_data + QStringLiteral("/"), QStringLiteral("Data"),
                      {{QStringLiteral("S-1-1-0"), 0x1200a9, 0, 3}}};
    ASSERT_EQ(ZrShareTable::add(share), 0u);
    EXPECT_EQ(ZrShareTable::add({QStringLiteral("CORVELLADATA"), m_data, {}, {}}), ZrShareTable::ErrorDuplicateShare);

    ZrShareInfo read;
    ASSERT_EQ(ZrShareTable::get(QStringLiteral("corvelladata"), &read), 0u);
    EXPECT_EQ(read.name, QStringLiteral("CorvellaData"));
    EXPECT_EQ(read.path, m_data);
    EXPECT_EQ(read.remark, QStringLiteral("Data"));
    EXPECT_EQ(read.acl, share.acl);

    // set() finds the share without regard to case but does not rename it: the listing below still
    // shows "CorvellaData", now with two access entries.
    read.name = QStringLiteral("CORVELLADATA");
    read.acl.append({QStringLiteral("S-1-5-32-544"), 0x1f01ff, 0, 3});
    ASSERT_EQ(ZrShareTable::set(read), 0u);
    ASSERT_EQ(ZrShareTable::add({QStringLiteral("Second"), m_data + QStringLiteral("/db"), {}, {}}), 0u);
    QList<ZrShareInfo> shares;
    ASSERT_EQ(ZrShareTable::enumerate(&shares), 0u);
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[0].name, QStringLiteral("CorvellaData"));
    EXPECT_EQ(shares[0].acl.size(), 2);
    EXPECT_EQ(shares[1].name, QStringLiteral("Second"));

    EXPECT_EQ(ZrShareTable::remove(QStringLiteral("second")), 0u);
    EXPECT_EQ(ZrShareTable::remove(QStringLiteral("second")), ZrShareTable::ErrorNetNameNotFound);
    EXPECT_EQ(ZrShareTable::get(QStringLiteral("Second"), &read), ZrShareTable::ErrorNetNameNotFound);
    // set() changes existing shares only; it does not create one that was removed.
    EXPECT_EQ(ZrShareTable::set({QStringLiteral("Second"), m_data, {}, {}}), ZrShareTable::ErrorNetNameNotFound);
}

// Names with either kind of slash are refused, as is an empty one. With a good name the folder has
// to exist, and an empty path counts as a missing folder.
TEST_F(ZrShareTableTest, AddRefusesBadNamesAndMissingFolders)
{
    struct Case
    {
        QString name;
        QString path;
        uint32_t expected;
    } cases[] = {
        {QString(), m_data, ZrShareTable::ErrorInvalidName},
        {QStringLiteral("a/b"), m_data, ZrShareTable::ErrorInvalidName},
        {QStringLiteral("a\\b"), m_data, ZrShareTable::ErrorInvalidName},
        {QStringLiteral("ok"), m_data + QStringLiteral("/missing"), ZrShareTable::ErrorUnknownDevDir},
        {QStringLiteral("ok"), QString(), ZrShareTable::ErrorUnknownDevDir},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrShareTable::add({c.name, c.path, {}, {}}), c.expected) << c.name.toStdString();
    QList<ZrShareInfo> shares;
    ASSERT_EQ(ZrShareTable::enumerate(&shares), 0u);
    // None of the refused shares may have reached the table.
    EXPECT_TRUE(shares.isEmpty());
}

TEST_F(ZrShareTableTest, AnEntryNumberOutOfRangeMakesTheTableCorrupt)
{
    ASSERT_EQ(ZrShareTable::add({QStringLiteral("Data"), m_data, {}, {{QStringLiteral("S-1-1-0"), 0x1200a9, 0, 3}}}), 0u);
    QFile document(m_dir.filePath(QStringLiteral("state/machine/shares.json")));
    ASSERT_TRUE(document.open(QIODevice::ReadWrite));
    // 1179817 is 0x1200a9, the mask of the entry added above. 1e300 is valid JSON but far beyond
    // 32 bits, so parsing succeeds and the range check has to catch it.
    const QByteArray corrupt = document.readAll().replace("1179817", "1e300");
    // The new text is two characters shorter per replacement, so the file is emptied first and no
    // old bytes stay behind the new end.
    ASSERT_TRUE(document.resize(0));
    document.write(corrupt);
    document.close();

    ZrShareInfo share;
    EXPECT_EQ(ZrShareTable::get(QStringLiteral("Data"), &share), ZrWindowsError::InvalidData);
    QList<ZrShareInfo> shares;
    EXPECT_EQ(ZrShareTable::enumerate(&shares), ZrWindowsError::InvalidData);
    EXPECT_EQ(ZrShareTable::add({QStringLiteral("Other"), m_data, {}, {}}), ZrWindowsError::InvalidData);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    // Even the attempt to add a share must leave the corrupt bytes in place.
    EXPECT_EQ(document.readAll(), corrupt);
}

// The shares overlap on purpose: everything below db lies in both Data and Db, and the longer
// folder has to win. The files need not exist, as the paths are only translated.
TEST_F(ZrShareTableTest, UniversalNameUsesTheDeepestShare)
{
    ASSERT_EQ(ZrShareTable::add({QStringLiteral("Data"), m_data, {}, {}}), 0u);
    ASSERT_EQ(ZrShareTable::add({QStringLiteral("Db"), m_data + QStringLiteral("/db"), {}, {}}), 0u);
    const QString host = QStringLiteral("\\\\") + QSysInfo::machineHostName();
    struct Case
    {
        QString path;
        uint32_t code;
        // "db/../other" is resolved before the search, so it belongs to Data and not to Db.
        // "database" begins with the same text as the shared "data" but is another folder, so a
        // match has to end at a path separator.
        QString expected;
    } cases[] = {
        {m_data + QStringLiteral("/file.txt"), 0, host + QStringLiteral("\\Data\\file.txt")},
        {m_data, 0, host + QStringLiteral("\\Data")},
        {m_data + QStringLiteral("/db/sub/x.fdb"), 0, host + QStringLiteral("\\Db\\sub\\x.fdb")},
        {m_data + QStringLiteral("/db/../other"), 0, host + QStringLiteral("\\Data\\other")},
        {m_data + QStringLiteral("base"), ZrShareTable::ErrorNotConnected, QString()},
        {QStringLiteral("/elsewhere"), ZrShareTable::ErrorNotConnected, QString()},
    };
    for (const Case &c : cases) {
        QString universal;
        EXPECT_EQ(ZrShareTable::universalName(c.path, &universal), c.code) << c.path.toStdString();
        // On failure the output string stays empty.
        EXPECT_EQ(universal, c.expected) << c.path.toStdString();
    }
}
