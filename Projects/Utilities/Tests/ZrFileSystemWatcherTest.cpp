/*
 * Tests a watcher that compares listings of one directory and sends the differences as a single
 * signal with the added, removed and changed names. setDirectory takes the snapshot that later
 * listings are compared with; changes on disk are reported after a settle time, which needs a
 * running event loop. Halt objects hold reports back until the last of them ends, and with
 * update-now set that end makes the report at once. The fixture records the signals in a spy, and
 * the tests use halts to get a listing without waiting.
 */
#include "ZrFileSystemWatcher.h"

#include "ZrChildRole.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

QStringList sortedNames(QStringList list)
{
    list.sort();
    return list;
}

struct WatcherReport
{
    QStringList added;
    QStringList removed;
    QStringList changed;
};

// Each test gets a fresh directory, watcher and spy. Signal numbers and counts run from SetUp on
// and are never reset within a test.
class ZrFileSystemWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without a
        // directory.
        ASSERT_TRUE(m_dir.isValid());
        m_watcher = ZrFileSystemWatcher::Create();
        m_spy = std::make_unique<QSignalSpy>(
            m_watcher.get(), &ZrFileSystemWatcher::notifyFilesAddedRemovedOrChanged);
    }
    void TearDown() override
    {
        m_spy.reset();
        m_watcher.reset();
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool create(const QString &name) const
    {
        // The file is closed by the QFile destructor on return, so the watcher sees it complete
        // and not held open by this process.
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }
    // The report of the i-th signal, each list sorted.
    WatcherReport report(int i) const
    {
        const QList<QVariant> &arguments = m_spy->at(i);
        return {sortedNames(arguments.at(0).toStringList()),
                sortedNames(arguments.at(1).toStringList()),
                sortedNames(arguments.at(2).toStringList())};
    }
    // An update at once, as the end of a halt with update-now set makes one.
    void updateNow()
    {
        // The halt ends with this function and updates in its destructor, so callers can check the
        // spy right after. This works only while no other halt on the watcher is alive.
        ZrFileSystemWatcherHalt halt = m_watcher->halt();
        halt.setUpdateNow(true);
    }
    bool waitForSignals(int count)
    {
        // The count is tested first because the signal may already be there. Otherwise the event
        // loop runs for up to 30 seconds; count is the total so far, not the number of new
        // signals.
        return m_spy->count() >= count
            || QTest::qWaitFor([&] { return m_spy->count() >= count; }, 30000);
    }

    // Declared first, so the application is built before the other members and destroyed after
    // them.
    ZrChildRole::Application m_application;
    QTemporaryDir m_dir;
    std::shared_ptr<ZrFileSystemWatcher> m_watcher;
    std::unique_ptr<QSignalSpy> m_spy;
};

} // namespace

TEST_F(ZrFileSystemWatcherTest, FilesCreatedTogetherComeInOneSignal)
{
    // Created before the snapshot, so it must not appear in the report.
    ASSERT_TRUE(create(QStringLiteral("before")));
    m_watcher->setDirectory(QDir(m_dir.path()));
    ASSERT_TRUE(create(QStringLiteral("a")));
    ASSERT_TRUE(create(QStringLiteral("b")));
    ASSERT_TRUE(create(QStringLiteral("c")));
    ASSERT_TRUE(waitForSignals(1));
    EXPECT_EQ(report(0).added, (QStringList{"a", "b", "c"}))
        << "files there before setDirectory are no news";
    EXPECT_EQ(report(0).removed, QStringList());
    EXPECT_EQ(report(0).changed, QStringList());
    EXPECT_FALSE(m_spy->wait(1500)) << "the burst made one update";
}

TEST_F(ZrFileSystemWatcherTest, NewTimeIsChangedRenameIsRemovedPlusAddedSameListingIsNothing)
{
    ASSERT_TRUE(create(QStringLiteral("a")));
    ASSERT_TRUE(create(QStringLiteral("b")));
    m_watcher->setDirectory(QDir(m_dir.path()));

    // As touch does: both times at once. Qt's directory watch hears attribute changes of the
    // files in it; a new modification time alone (a write) reaches it as IN_MODIFY, which it
    // does not watch.
    const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path(QStringLiteral("a"))).constData(), times, 0),
        0);
    ASSERT_TRUE(waitForSignals(1));
    EXPECT_EQ(report(0).changed, QStringList{"a"});
    EXPECT_EQ(report(0).added, QStringList());
    EXPECT_EQ(report(0).removed, QStringList());

    // Files are matched by name alone, so a rename looks like one file gone and another come, both
    // in the same signal.
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("b")), path(QStringLiteral("c"))));
    ASSERT_TRUE(waitForSignals(2));
    EXPECT_EQ(report(1).added, QStringList{"c"});
    EXPECT_EQ(report(1).removed, QStringList{"b"});
    EXPECT_EQ(report(1).changed, QStringList());

    updateNow();
    // An update that finds no difference sends no signal, even when it is forced.
    EXPECT_EQ(m_spy->count(), 2) << "nothing differs";
}

TEST_F(ZrFileSystemWatcherTest, FilterChangeReportsExcludedFilesAsRemovedAndAdmittedAsAdded)
{
    ASSERT_TRUE(create(QStringLiteral("a.pdf")));
    ASSERT_TRUE(create(QStringLiteral("b.txt")));
    m_watcher->setDirectory(QDir(m_dir.path()));
    // The result tells whether the filters changed: a new watcher has none, so setting an empty
    // list changes nothing.
    EXPECT_FALSE(m_watcher->setFileFilters({}));
    EXPECT_TRUE(m_watcher->setFileFilters({QStringLiteral("*.pdf")}));
    EXPECT_FALSE(m_watcher->setFileFilters({QStringLiteral("*.pdf")}));
    EXPECT_EQ(m_spy->count(), 0) << "filters take effect with the next listing";

    updateNow();
    ASSERT_EQ(m_spy->count(), 1);
    // b.txt is still on disk; "removed" means that it dropped out of the filtered listing.
    EXPECT_EQ(report(0).removed, QStringList{"b.txt"});
    EXPECT_EQ(report(0).added, QStringList());

    // Swapping the filter turns both files round, and one listing reports b.txt as added and a.pdf
    // as removed together.
    EXPECT_TRUE(m_watcher->setFileFilters({QStringLiteral("*.txt")}));
    updateNow();
    ASSERT_EQ(m_spy->count(), 2);
    EXPECT_EQ(report(1).added, QStringList{"b.txt"});
    EXPECT_EQ(report(1).removed, QStringList{"a.pdf"});
}

TEST_F(ZrFileSystemWatcherTest, HaltsHoldReportsBackUntilTheLastEnds)
{
    m_watcher->setDirectory(QDir(m_dir.path()));
    {
        ZrFileSystemWatcherHalt first = m_watcher->halt();
        ZrFileSystemWatcherHalt second = m_watcher->halt();
        EXPECT_EQ(first.getFileWatcher(), m_watcher);
        first.setUpdateNow(true);
        second.setUpdateNow(true);
        ASSERT_TRUE(create(QStringLiteral("a")));
        // Waiting runs the event loop, so a report that wasn't held back would have had time to
        // arrive.
        EXPECT_FALSE(m_spy->wait(1500)) << "halted";
        {
            // The move takes the halt out of first, and ended gives it up at the closing brace. Of
            // two halts one is left, held by second; first no longer counts when it is destroyed.
            ZrFileSystemWatcherHalt ended = std::move(first);
        }
        EXPECT_EQ(m_spy->count(), 0) << "one halt still lives";
    }
    ASSERT_EQ(m_spy->count(), 1) << "emitted within the last halt's destructor";
    EXPECT_EQ(report(0).added, QStringList{"a"});

    // Without update-now the report follows within the settle time, also without a change.
    {
        ZrFileSystemWatcherHalt halt = m_watcher->halt();
        ASSERT_TRUE(create(QStringLiteral("b")));
        EXPECT_FALSE(m_spy->wait(1500));
    }
    // Checked before the event loop runs again: without update-now the end of the halt only
    // schedules the report.
    EXPECT_EQ(m_spy->count(), 1);
    ASSERT_TRUE(waitForSignals(2));
    EXPECT_EQ(report(1).added, QStringList{"b"});
}

TEST_F(ZrFileSystemWatcherTest, AssignmentBetweenHaltsOfTheSameWatcherKeepsOneCount)
{
    m_watcher->setDirectory(QDir(m_dir.path()));
    ZrFileSystemWatcherHalt target = m_watcher->halt();
    ZrFileSystemWatcherHalt source = m_watcher->halt();
    source.setUpdateNow(true);
    // Both sides hold a halt on the same watcher, so the assignment must give one up: the count
    // goes from 2 to 1 without touching 0, which would have reported too early. The update-now
    // flag moves along.
    target = std::move(source);
    EXPECT_EQ(source.getFileWatcher(), nullptr);
    EXPECT_EQ(m_spy->count(), 0);

    ASSERT_TRUE(create(QStringLiteral("a")));
    // Ending the one count left, with the source's update-now flag, reports at once.
    target = ZrFileSystemWatcherHalt(nullptr);
    ASSERT_EQ(m_spy->count(), 1) << "the watcher stayed halted";
    EXPECT_EQ(report(0).added, QStringList{"a"});

    // Onto a halt of another watcher, the target's own halt ends first.
    std::shared_ptr<ZrFileSystemWatcher> other = ZrFileSystemWatcher::Create();
    ZrFileSystemWatcherHalt ofOther = other->halt();
    ZrFileSystemWatcherHalt ofThis = m_watcher->halt();
    ofThis.setUpdateNow(true);
    ASSERT_TRUE(create(QStringLiteral("b")));
    // ofThis holds the only halt on m_watcher and has update-now set, so giving it up reports b
    // within this assignment. After that it carries the halt on other.
    ofThis = std::move(ofOther);
    ASSERT_EQ(m_spy->count(), 2);
    EXPECT_EQ(report(1).added, QStringList{"b"});
    EXPECT_EQ(ofThis.getFileWatcher(), other);
}

TEST_F(ZrFileSystemWatcherTest, HaltThatOutlivesItsWatcherDoesNothing)
{
    m_watcher->setDirectory(QDir(m_dir.path()));
    ZrFileSystemWatcherHalt halt = m_watcher->halt();
    halt.setUpdateNow(true);
    // Stays usable after the last shared pointer is gone, because the object is only marked for
    // deletion and lives on until the deferred delete is delivered.
    ZrFileSystemWatcher *raw = m_watcher.get();
    m_spy.reset();
    m_watcher.reset();
    // The halt holds no owning reference, so it can't keep the watcher alive, and it notices when
    // the watcher is gone.
    EXPECT_EQ(halt.getFileWatcher(), nullptr);
    EXPECT_THROW(ZrFileSystemWatcherHalt{raw}, std::bad_weak_ptr)
        << "no shared pointer owns it any more";
    // Must be set up before the deferred delete is delivered, while raw still points to a live
    // object; it turns null when that object is destroyed.
    QPointer<ZrFileSystemWatcher> watched(raw);
    // No event loop runs here, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "destroyed by deleteLater";
}

TEST_F(ZrFileSystemWatcherTest, TriggerReportsExistingFilesOnTheNextPassOrAfterTheHalt)
{
    ASSERT_TRUE(create(QStringLiteral("a")));
    ASSERT_TRUE(create(QStringLiteral("b")));
    m_watcher->setDirectory(QDir(m_dir.path()));
    m_watcher->triggerOnExistingFilesInDirectory();
    EXPECT_EQ(m_spy->count(), 0) << "queued, not at once";
    ASSERT_TRUE(waitForSignals(1));
    EXPECT_EQ(report(0).added, (QStringList{"a", "b"}));

    {
        ZrFileSystemWatcherHalt halt = m_watcher->halt();
        halt.setUpdateNow(true);
        // A trigger during a halt isn't lost: it waits and is carried out when the halt ends.
        m_watcher->triggerOnExistingFilesInDirectory();
        EXPECT_FALSE(m_spy->wait(1000));
    }
    ASSERT_EQ(m_spy->count(), 2);
    // Both names come again although nothing changed on disk, since a trigger reports the files
    // present and not a difference.
    EXPECT_EQ(report(1).added, (QStringList{"a", "b"}));
}

TEST_F(ZrFileSystemWatcherTest, MissingDirectoryStopsNotificationsAndKeepsTheOldState)
{
    ASSERT_TRUE(create(QStringLiteral("a")));
    m_watcher->setDirectory(QDir(m_dir.path()));
    m_watcher->setDirectory(QDir(path(QStringLiteral("missing"))));
    // A missing directory isn't taken over, so the watcher keeps its old directory along with the
    // old snapshot.
    EXPECT_EQ(m_watcher->getDirectory().absolutePath(), QDir(m_dir.path()).absolutePath());

    ASSERT_TRUE(create(QStringLiteral("b")));
    EXPECT_FALSE(m_spy->wait(1500)) << "watching nothing";
    // The forced update still lists the old directory. File a is in the snapshot and stays
    // unmentioned; only b is new.
    updateNow();
    ASSERT_EQ(m_spy->count(), 1);
    EXPECT_EQ(report(0).added, QStringList{"b"}) << "compared with the old snapshot";
    EXPECT_EQ(report(0).removed, QStringList());
}

TEST_F(ZrFileSystemWatcherTest, FileHeldOpenByAnotherProcessIsLeftOutUntilItIsClosed)
{
    ASSERT_TRUE(create(QStringLiteral("held")));
    ASSERT_TRUE(create(QStringLiteral("free")));
    EXPECT_TRUE(m_watcher->setIgnoreBlockedFiles(true));
    EXPECT_FALSE(m_watcher->setIgnoreBlockedFiles(true));
    // No other process holds a file yet, so both names enter the snapshot.
    m_watcher->setDirectory(QDir(m_dir.path()));

    // The child's report goes to a directory of its own, so that writing it doesn't change the
    // watched one.
    QTemporaryDir reports;
    const QString report = reports.filePath(QStringLiteral("report"));
    QProcess child;
    child.start(
        ZrChildRole::program(),
        ZrChildRole::arguments(QStringLiteral("hold"), report, path(QStringLiteral("held"))));
    ASSERT_TRUE(ZrChildRole::waitForReports(report, 1)) << "the child holds the file from here on";
    updateNow();
    ASSERT_EQ(m_spy->count(), 1);
    // The file still exists, but a listing that leaves out blocked files no longer has it. The
    // this-> is needed because the local string report hides the member function.
    EXPECT_EQ(this->report(0).removed, QStringList{"held"});
    EXPECT_EQ(this->report(0).added, QStringList());

    child.kill();
    // The system closes the child's files as the process ends, so the listing must wait for that
    // end or it could still find the file blocked.
    ASSERT_TRUE(child.waitForFinished(30000));
    updateNow();
    ASSERT_EQ(m_spy->count(), 2);
    EXPECT_EQ(this->report(1).added, QStringList{"held"});
    EXPECT_EQ(this->report(1).removed, QStringList());
}
