/*
 * Takes a list of scheduled deletions through two simulated boots in one test: paths are scheduled
 * under the first boot id, survive a removal run under that same id and are dealt with once the id
 * has changed. The store's root and the files to delete are separate folders of one temporary
 * directory.
 */
#include "ZrPendingDeletes.h"

#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A failed ASSERT here leaves only this function; the test itself goes on.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(ZrPendingDeletes, ANextBootRemovesWhatWasScheduledWithoutFollowingLinks)
{
    QTemporaryDir dir;
    ZrTest::ScopedEnvironment root("ZR_PLATFORM_ROOT", QFile::encodeName(dir.filePath("state")));
    const QDir base(dir.filePath("work"));
    ASSERT_TRUE(base.mkpath("empty"));
    ASSERT_TRUE(base.mkpath("full"));
    ASSERT_TRUE(base.mkpath("outside"));
    touch(base.filePath("file"));
    touch(base.filePath("full/kept"));
    touch(base.filePath("outside/target"));
    touch(base.filePath("outside/through"));
    ASSERT_TRUE(QFile::link(base.filePath("outside/target"), base.filePath("link")));
    ASSERT_TRUE(QFile::link(base.filePath("outside"), base.filePath("linkedFolder")));

    ZrPendingDeletes::setBootIdForTesting("first boot");
    const QStringList paths{base.filePath("file"), base.filePath("empty"), base.filePath("full"),
                            base.filePath("link"), base.filePath("linkedFolder/through")};
    for (const QString &path : paths)
        ASSERT_EQ(ZrPendingDeletes::schedule(path), 0u) << path.toStdString();
    // A relative path is turned down and must not appear in the list read next.
    EXPECT_EQ(ZrPendingDeletes::schedule("relative/path"), 87u);
    QStringList scheduled;
    ASSERT_EQ(ZrPendingDeletes::scheduled(&scheduled), 0u);
    EXPECT_EQ(scheduled, paths);

    // The same boot removes nothing.
    ZrPendingDeletes::removeScheduledOfEarlierBoots();
    EXPECT_TRUE(QFile::exists(base.filePath("file")));

    ZrPendingDeletes::setBootIdForTesting("second boot");
    // Scheduled after the boot id changed, so the removal run has an entry it must leave alone.
    ASSERT_EQ(ZrPendingDeletes::schedule(base.filePath("outside/target")), 0u);
    ZrPendingDeletes::removeScheduledOfEarlierBoots();
    ZrPendingDeletes::setBootIdForTesting(QString());

    EXPECT_FALSE(QFileInfo::exists(base.filePath("file")));
    EXPECT_FALSE(QFileInfo::exists(base.filePath("empty")));
    // The full folder stays because it is not empty. The link goes but its target remains, and so
    // does the file whose path leads through linkedFolder.
    EXPECT_TRUE(QFileInfo::exists(base.filePath("full/kept")));
    EXPECT_FALSE(QFileInfo(base.filePath("link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(base.filePath("outside/target")));
    EXPECT_TRUE(QFileInfo::exists(base.filePath("outside/through")));
    // Only the entry of the current boot is left.
    ASSERT_EQ(ZrPendingDeletes::scheduled(&scheduled), 0u);
    // Entries that could not be carried out, such as the full folder, are dropped as well.
    EXPECT_EQ(scheduled, QStringList{base.filePath("outside/target")});
}
