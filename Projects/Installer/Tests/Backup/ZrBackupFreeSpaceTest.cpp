/*
 * Checks which storage warning the backup's free-space check shows and what it returns for each
 * answer. The need expected per destination volume is the sum of its databases plus the largest of
 * them once more. Exact volume sizes come from tmpfs mounts: one test starts this program again in
 * a private mount namespace, and the child test mounts the volumes there and does the comparisons.
 * A modal driver answers each warning while the check is still waiting, and notes its contents in
 * a Warning for the expectations that follow.
 */
#include "ZrBackupFreeSpace.h"

#include "../Tools/ZrToolsTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "ZrCommandWindow.h"
#include "ZrSvgWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

namespace {

// 64 bits wide, so that products such as 4 * kGiB do not overflow an int.
constexpr qint64 kGiB = qint64(1) << 30;

// Resizing sets the length without writing data, so databases of several GiB take almost no disk
// space. Fails when the folder does not exist.
bool makeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// What the storage warning showed: its title and per row the icon file and the text.
struct Warning
{
    // Each row is the icon's base name, a space and the label's text, such as "tick On drive ...".
    QString title;
    QString headline;
    QStringList rows;
};

// Answers the storage warning with the button of the given text (empty: closes it) and notes
// what it showed.
ZrTest::ModalDriver::Step answer(Warning &seen, const QString &button)
{
    // The step keeps a reference to seen, which must outlive the driver. The noted flag keeps rows
    // from being added twice if the step runs again for the same window.
    return [&seen, button, noted = false](QWidget *modal) mutable {
        auto *window = qobject_cast<ZrCommandWindow *>(modal);
        if (!window)
            return false;
        if (!noted) {
            noted = true;
            seen.title = window->windowTitle();
            const QList<QLabel *> labels = window->findChildren<QLabel *>();
            for (QLabel *label : labels) {
                if (label->text().startsWith(QLatin1String("<b>The storage")))
                    seen.headline = label->text();
            }
            // Icons and row labels are matched by position: the number of rows noted so far is the
            // index of the next icon. A row without an icon gets an empty name, which fails the
            // comparison.
            QStringList icons;
            for (ZrSvgWidget *icon : window->findChildren<ZrSvgWidget *>())
                icons << QFileInfo(icon->objectName()).baseName();
            for (QLabel *label : labels) {
                if (label->text().startsWith(QLatin1String("On drive")))
                    seen.rows << icons.value(seen.rows.size()) + QLatin1Char(' ') + label->text();
            }
            QDir().mkpath(QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Backup"));
            // Named by the number of rows, so a later warning with as many rows overwrites the
            // picture.
            window->grab().save((QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Backup/storage-warning-%1.png")).arg(seen.rows.size()));
        }
        if (button.isEmpty())
            window->close();
        else
            ZrWizardTest::clickButton(window, button);
        return true;
    };
}

// Only probes: it runs "true" in a new mount namespace and leaves this process where it is. Both
// root and a working unshare are needed, as containers may refuse the call even to root.
bool inPrivateMountNamespace()
{
    return ::geteuid() == 0
           && QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) == 0;
}

} // namespace

TEST(ZrBackupFreeSpace, NothingToCheckOrRoomEverywhereShowsNothing)
{
    ZrToolsTest::application();
    QTemporaryDir dir;
    ASSERT_TRUE(makeSparseFile(dir.filePath("Data1.fdb"), 4096));
    ZrTest::ModalDriver driver;
    // 1 means that the backup may go on, whether nothing was short or the user chose Continue.
    EXPECT_EQ(checkBackupFreeSpace(nullptr, {}), 1);
    // A database that cannot be read counts as nothing.
    EXPECT_EQ(checkBackupFreeSpace(nullptr, {{dir.filePath("Data1.fdb"), dir.filePath("Data1.fbk")},
                                             {dir.filePath("missing/Files.fdb"), dir.filePath("Files.fbk")}}),
              1);
    EXPECT_TRUE(driver.boxes().isEmpty());

    // A destination whose volume cannot be told: its free space is unknown, so it is short.
    Warning seen;
    ZrTest::ModalDriver warned({answer(seen, QStringLiteral("Continue"))});
    EXPECT_EQ(checkBackupFreeSpace(nullptr, {{dir.filePath("Data1.fdb"), QString()}}), 1);
    // One database of 4096 bytes counts twice, as the sum and as the largest: 8192 bytes, shown as
    // 8.19 kB.
    EXPECT_EQ(seen.rows, QStringList{QStringLiteral("exclamation On drive <b></b> approximately <b>8.19 kB</b> are expected "
                                                    "to be needed.<br>But only <font color=\"red\"><b>unknown</b></font> "
                                                    "are available.")});
}

TEST(ZrBackupFreeSpace, VolumesOfExactSizes)
{
    if (!inPrivateMountNamespace())
        GTEST_SKIP() << "needs root and a private mount namespace for its tmpfs volumes";
    // The child gets this folder through the environment and mounts its volumes below it. The
    // mounts disappear with the child's namespace, leaving plain folders that can be removed here.
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_TEST_BACKUP_SPACE_MOUNTS"), dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the child's mounts out of this process's view. unshare then
    // executes this same program with a filter for the child test alone.
    child.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                            QStringLiteral("private"), QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                                            QStringLiteral("--gtest_filter=ZrBackupFreeSpace.VolumesOfExactSizesChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child also exits with 0, so the passed count must show that the test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(ZrBackupFreeSpace, VolumesOfExactSizesChild)
{
    const QString base = qEnvironmentVariable("ZR_TEST_BACKUP_SPACE_MOUNTS");
    // In an ordinary run of all tests the variable is unset and this test skips, so it mounts
    // nothing outside the private namespace.
    if (base.isEmpty())
        GTEST_SKIP() << "runs as the child of VolumesOfExactSizes";
    ZrToolsTest::application();
    // Volumes of 12, 13 and 1 GiB (tmpfs takes its pages only when written).
    const QStringList names{QStringLiteral("Vol12"), QStringLiteral("vol13"), QStringLiteral("Vol1")};
    // Matched with names by index; tmpfs reads the suffix g as GiB, so "size=12g" gives 12 GiB.
    const QList<int> sizes{12, 13, 1};
    for (int i = 0; i < names.size(); ++i) {
        const QString mountPoint = base + QLatin1Char('/') + names[i];
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        const QByteArray options = "size=" + QByteArray::number(sizes[i]) + "g";
        ASSERT_EQ(::mount("none", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, options.constData()), 0);
    }
    // Sparse databases of 4, 1, 3 and 1 GiB: two entries, main and Files each.
    const QString db = base + QStringLiteral("/db");
    // The databases lie outside the mounted volumes, so they take nothing from the free space
    // under test.
    ASSERT_TRUE(QDir().mkpath(db));
    const QStringList databases{db + "/Data1.fdb", db + "/Files.fdb", db + "/Test1.fdb", db + "/TestFiles.fdb"};
    const QList<int> dbSizes{4, 1, 3, 1};
    for (int i = 0; i < databases.size(); ++i)
        ASSERT_TRUE(makeSparseFile(databases[i], dbSizes[i] * kGiB));
    // Sends database i to volumes[i], so the list needs one volume name for each of the four
    // databases.
    const auto itemsTo = [&](const QStringList &volumes) {
        QList<ZrBackupSpaceItem> items;
        for (int i = 0; i < databases.size(); ++i)
            items.append({databases[i], base + QLatin1Char('/') + volumes[i] + QStringLiteral("/backup%1.fbk").arg(i)});
        return items;
    };
    const QString vol12 = base + QStringLiteral("/Vol12/");
    const QString vol1 = base + QStringLiteral("/Vol1/");
    // Sizes are shown in decimal units: 13 GiB is 13.96 GB and 12 GiB is 12.88 GB.
    const QString shortRow = QStringLiteral("On drive <b>%1</b> approximately <b>%2</b> are expected to be needed.<br>"
                                            "But only <font color=\"red\"><b>%3</b></font> are available.");
    // A volume with room has the green figure and no "But only".
    const QString roomRow = QStringLiteral("On drive <b>%1</b> approximately <b>%2</b> are expected to be needed.<br>"
                                           "<font color=\"green\"><b>%3</b></font> are available.");
    const QString all12 = QStringLiteral("Vol12");
    const QString all13 = QStringLiteral("vol13");

    // 9 GiB of backups plus the largest, 4 GiB: 13 GiB do not fit into 12 GiB.
    {
        // Declared before the driver, whose step writes into it.
        Warning seen;
        ZrTest::ModalDriver driver({answer(seen, QStringLiteral("Continue"))});
        EXPECT_EQ(checkBackupFreeSpace(nullptr, itemsTo({all12, all12, all12, all12})), 1);
        EXPECT_TRUE(driver.allStepsDone());
        EXPECT_EQ(seen.title, QStringLiteral("Storage warning"));
        EXPECT_EQ(seen.headline,
                  QStringLiteral("<b>The storage space available for the backup will probably not be sufficient.</b>"));
        EXPECT_EQ(seen.rows, QStringList{QStringLiteral("exclamation ") + shortRow.arg(vol12, "13.96 GB", "12.88 GB")});
    }
    // Exactly enough: nothing shown.
    {
        ZrTest::ModalDriver driver;
        // Needed and free are both 13 GiB, so equality has to count as enough.
        EXPECT_EQ(checkBackupFreeSpace(nullptr, itemsTo({all13, all13, all13, all13})), 1);
    }
    // Two volumes in ascending order, also the one with room; Cancel gives 0, closing -1.
    for (const QString &button : {QStringLiteral("Cancel"), QString()}) {
        Warning seen;
        ZrTest::ModalDriver driver({answer(seen, button)});
        // Vol12 gets 4 + 1 GiB plus the largest, 4, so 9 GiB or 9.66 GB. Vol1 gets 3 + 1 plus 3,
        // so 7 GiB or 7.52 GB, against 1.07 GB free.
        const int result = checkBackupFreeSpace(nullptr, itemsTo({all12, all12, QStringLiteral("Vol1"), QStringLiteral("Vol1")}));
        EXPECT_EQ(result, button.isEmpty() ? -1 : 0);
        EXPECT_TRUE(driver.allStepsDone());
        // Vol1 comes first although the items name Vol12 first, so the rows follow the volume's
        // path and not the order of the items.
        EXPECT_EQ(seen.rows, (QStringList{QStringLiteral("exclamation ") + shortRow.arg(vol1, "7.52 GB", "1.07 GB"),
                                          QStringLiteral("tick ") + roomRow.arg(vol12, "9.66 GB", "12.88 GB")}));
    }
}
