/*
 * Checks how the screens are turned into a text of rectangles and how the database gives out one
 * id per user and text. Real screen layouts need an X server, so the layout test starts Xvfb and
 * runs this same program again as a child on it; the child writes its text to a file named in an
 * environment variable, and the parent reads that file. The database tests ask for ids twice,
 * through the class or the stored procedure, and count the rows to show that no duplicates were
 * made.
 */
#include "ZrBaseTestSupport.h"

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrTestSupport.h"
#include "ZrVideoResolution.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Set in the child that runs under an X server: the file that receives the layout text.
constexpr char kLayoutFile[] = "ZR_TEST_VIDEO_RESOLUTION_FILE";

// The layout text that this test program reports as a child on an Xvfb with the given screens
// (separate X screens, each at the origin).
QString layoutUnderScreens(const QStringList &sizes)
{
    // applicationFilePath() below needs an application object.
    ZrBaseTest::application();
    const QString xvfbProgram = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfbProgram.isEmpty()) {
        ADD_FAILURE() << "Xvfb comes with the install script";
        return QString();
    }
    // With -displayfd Xvfb picks a free display number itself and writes it to the given
    // descriptor, here its standard output, once it accepts clients. No fixed number can then
    // collide with another server.
    QStringList arguments {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")};
    for (int i = 0; i < sizes.size(); ++i)
        arguments << QStringLiteral("-screen") << QString::number(i) << sizes[i];
    QProcess xvfb;
    xvfb.start(xvfbProgram, arguments);
    QByteArray number;
    // The number may arrive in pieces, so only the line break marks it as complete. The loop also
    // ends when nothing comes for 30 seconds or the server has quit, which the next check reports.
    while (!number.contains('\n') && xvfb.waitForReadyRead(30000))
        number += xvfb.readAllStandardOutput();
    if (!number.contains('\n')) {
        ADD_FAILURE() << xvfb.readAllStandardError().constData();
        return QString();
    }

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("layout.txt"));
    QProcess child;
    QProcessEnvironment environment =
        ZrTest::xcbChildEnvironment(QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
    environment.insert(QString::fromLatin1(kLayoutFile), file);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ZrVideoResolutionChild.*")});
    // ASSERT cannot be used in a function that returns a value. Going on after a failure also
    // makes sure that the server is stopped below.
    EXPECT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // The exit code is 0 as well when the child's test was skipped or the filter matched nothing;
    // only this line proves that it ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    xvfb.terminate();
    xvfb.waitForFinished(30000);
    QFile result(file);
    EXPECT_TRUE(result.open(QIODevice::ReadOnly)) << output.constData();
    return QString::fromUtf8(result.readAll());
}

class ZrVideoResolutionTest : public ZrBaseTest::DatabaseTest
{
};

} // namespace

// Runs only as the child of the test below, on the xcb platform.
TEST(ZrVideoResolutionChild, WritesTheLayoutText)
{
    const QByteArray file = qgetenv(kLayoutFile);
    // In an ordinary run of the whole program the variable is not set, and the test skips itself.
    if (file.isEmpty())
        GTEST_SKIP() << "runs as a child on an X server";
    // QApplication keeps references to argc and argv, so both must outlive it. The child makes its
    // own application so that it runs on the platform its environment names.
    int argc = 1;
    char name[] = "child";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QFile out(QString::fromLocal8Bit(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(ZrVideoResolution::GetCurrentVideoResolution().toUtf8());
}

TEST_F(ZrVideoResolutionTest, ScreensGiveTheirGeometriesInOrderAndTheDatabaseTheFirst64Characters)
{
    EXPECT_EQ(layoutUnderScreens({QStringLiteral("1280x1024x24")}), QStringLiteral("[0,0,1280,1024]"));
    EXPECT_EQ(layoutUnderScreens({QStringLiteral("1920x1080x24"), QStringLiteral("1280x1024x24"),
                                  QStringLiteral("1024x768x24"), QStringLiteral("800x600x24")}),
              QStringLiteral("[0,0,1920,1080],[0,0,1280,1024],[0,0,1024,768],[0,0,800,600]"));

    // Four full-HD screens side by side: 72 characters.
    const QString four = QStringLiteral("[0,0,1920,1080],[1920,0,1920,1080],[3840,0,1920,1080],[5760,0,1920,1080]");
    // The first rectangle has 15 characters, the other three 18 each, and three commas join them:
    // 15 + 54 + 3 = 72. The cut at 64 falls inside the last one, after "[5760,0,19".
    ASSERT_EQ(four.size(), 72);
    connectData();
    const int id = ZrVideoResolution::GetVideoResolutionId(four, 7);
    EXPECT_GT(id, 0);
    // Differing only after the 64th character: the same layout for the database.
    QString other = four;
    // Replaces the last two characters, "0]", at positions 70 and 71, well behind the cut.
    other.replace(70, 2, QStringLiteral("99"));
    EXPECT_EQ(ZrVideoResolution::GetVideoResolutionId(other, 7), id);
    EXPECT_EQ(m_databases.value(QStringLiteral("select resolution from sys_videoresolutions where id = %1;").arg(id)),
              four.left(64));
}

TEST_F(ZrVideoResolutionTest, OneIdPerUserAndText)
{
    connectData();
    const QString text = QStringLiteral("[0,0,1280,1024]");
    const int first = ZrVideoResolution::GetVideoResolutionId(text, 5);
    EXPECT_GT(first, 0);
    EXPECT_EQ(ZrVideoResolution::GetVideoResolutionId(text, 5), first);
    const int otherUser = ZrVideoResolution::GetVideoResolutionId(text, 6);
    EXPECT_NE(otherUser, first);
    const int otherText = ZrVideoResolution::GetVideoResolutionId(QStringLiteral("[-1280,0,1280,1024],[0,0,1280,1024]"), 5);
    EXPECT_NE(otherText, first);
    EXPECT_NE(otherText, otherUser);
    const int empty = ZrVideoResolution::GetVideoResolutionId(QString(), 5);
    EXPECT_GT(empty, 0);
    EXPECT_EQ(ZrVideoResolution::GetVideoResolutionId(QString(), 5), empty);
    // Four rows for six calls: the text for users 5 and 6, the other text and the null text for
    // user 5. The repeated calls added none.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_videoresolutions;")), QStringLiteral("4"));
}

// A program whose snapshot began before another one made the row gets that row's id, and no
// second row.
TEST_F(ZrVideoResolutionTest, AnOlderSnapshotFindsTheRowAnotherProgramMade)
{
    connectData();
    ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    {
        // Reading once starts the transaction's work before the other program writes. The block
        // ends the statement before the transaction is used again.
        ZrNeoSqlStatement start(connection, ZR_SQL_TRACE_LOCATION, transaction,
                                QStringLiteral("select count(*) from sys_videoresolutions"));
        start.executeWaiting();
        ZrSqlVariantList row;
        ASSERT_TRUE(start.fetchRow(row));
    }
    other(QStringLiteral("execute procedure sys_videoresolutions_select(3, 'late'); commit;"));
    const QString made = m_databases.value(QStringLiteral("select id from sys_videoresolutions where id_user = 3;"));
    ASSERT_FALSE(made.isEmpty());

    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction,
                                QStringLiteral("execute procedure sys_videoresolutions_select(?,?)"));
    // The same user and text as in the row made meanwhile, but asked for in the older transaction.
    statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(3), ZrSqlVariant(QStringLiteral("late"))});
    ZrSqlVariantList row;
    ASSERT_TRUE(statement.fetchRow(row));
    EXPECT_EQ(QString::number(row[0].asInt32(0)), made);
    // The commit comes before the count, since a second row made in this transaction would not be
    // visible from outside until then.
    transaction.commitWaiting();
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_videoresolutions;")), QStringLiteral("1"));
}

TEST(ZrVideoResolution, WithoutSessionTheCurrentIdIsZeroWithoutDatabase)
{
    ZrBaseTest::application();
    // No database has been connected in this test, so the 0 has to come without a query.
    EXPECT_EQ(ZrVideoResolution::GetCurrentVideoResolutionId(), 0);
    // Offscreen there is one screen.
    EXPECT_TRUE(ZrVideoResolution::GetCurrentVideoResolution().startsWith(QStringLiteral("[0,0,")));
}
