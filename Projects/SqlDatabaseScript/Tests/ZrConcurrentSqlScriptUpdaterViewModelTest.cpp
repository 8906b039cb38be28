// The view model of the update dialogs against the fixture's server, with isql-fb running the
// scripts and a second isql-fb as another attachment.
#include "ZrConcurrentSqlScriptUpdaterViewModel.h"
#include "ZrTestSupport.h"

#include "ZrScriptTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the view model against a real Firebird database: it counts the other attachments, allows
// or refuses the update by that count, and passes on the progress of the scripts. SetUp creates a
// fresh database for each test, settings() points the model to it, and script() writes files that
// insert their own version into db_version. Counting and updating go on in the background, so the
// tests collect signals in lists and wait for these to grow. The signals are connected before
// initialize, and the update starts only after the first count has arrived.
class ViewModel : public ZrScriptTest::ApplicationTest
{
protected:
    void SetUp() override
    {
        ZrTest::useFirebirdTestConfiguration();
        QString error;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        m_path = m_folder.filePath(QStringLiteral("data.fdb"));
        ASSERT_TRUE(ZrTest::createTestDatabase(m_path, &m_server, &error)) << qPrintable(error);
    }

    ZrDatabaseConnectionSettings settings() const
    {
        return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                            QStringLiteral("UTF8"), QString(), QString(), QString());
    }

    ZrSqlScriptFile script(int major, int minor, int build)
    {
        // Two digits each for major and minor and four for the build: script(7, 5, 12) gives
        // upd_e07050012.sql, which the model lists as 7.5.12.
        const QString path = m_folder.filePath(QStringLiteral("upd_e%1%2%3.sql")
                                                   .arg(major, 2, 10, QLatin1Char('0'))
                                                   .arg(minor, 2, 10, QLatin1Char('0'))
                                                   .arg(build, 4, 10, QLatin1Char('0')));
        EXPECT_TRUE(ZrScriptTest::writeFile(
            path, QStringLiteral("INSERT INTO db_version VALUES (%1, %2, %3);\nCOMMIT;\n").arg(major).arg(minor).arg(build).toUtf8()));
        return ZrSqlScriptFile(path);
    }

    static bool waitFor(const std::function<bool()> &done, int milliseconds = 20000)
    {
        return ZrTest::waitUntil(done, milliseconds);
    }

    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zrvm-XXXXXX")};
    ZrTest::FirebirdServer m_server;
    QString m_path;
};

} // namespace

TEST_F(ViewModel, CountsOtherAttachmentsAndAllowsTheUpdateOnlyWithoutThem)
{
    ZrConcurrentSqlScriptUpdaterViewModel model(ZrVersion(7, 5, 0, 12), {script(7, 4, 9), script(7, 5, 12)}, settings());
    EXPECT_EQ(model.neededVersionsAsStrings(), (QStringList {QStringLiteral("7.4.9"), QStringLiteral("7.5.12")}));
    // -1 stands for "not counted yet" and differs from 0, nobody else connected. Until a count
    // arrives the update is refused, but no users are reported either.
    EXPECT_EQ(model.activeDatabaseSessions(), -1);
    EXPECT_FALSE(model.isUpdateAllowed());
    EXPECT_FALSE(model.shouldDisplayActiveUsers());
    EXPECT_TRUE(model.isCloseAllowed());

    QList<int> counts;
    QObject::connect(&model, &ZrConcurrentSqlScriptUpdaterViewModel::activeDatabaseSessionsChanged,
                     [&counts](int amount) { counts << amount; });
    model.initialize();
    ASSERT_TRUE(waitFor([&counts] { return !counts.isEmpty(); }));
    // The model's own access to the database is not part of the count, otherwise an unused
    // database could not give 0.
    EXPECT_EQ(counts, QList<int> {0});
    EXPECT_TRUE(model.isUpdateAllowed());

    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // isql-fb reads the password from this variable, which keeps it off the command line.
    environment.insert(QStringLiteral("ISC_PASSWORD"), m_server.password);
    holder.setProcessEnvironment(environment);
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(ZrTest::isqlProgram(),
                 {QStringLiteral("-q"), QStringLiteral("-user"), m_server.user, m_server.connectionString(m_path)});
    ASSERT_TRUE(holder.waitForStarted());
    // The input stays open after the statement, so isql-fb waits for more and keeps its
    // attachment. Closing the channel below ends it.
    holder.write("select count(*) from db_version;\n");
    // The outcome is asserted only after the holder has been closed, so the process is ended in
    // order even if the second count never came.
    const bool counted = waitFor([&counts] { return counts.size() >= 2; }, 15000);
    holder.closeWriteChannel();
    holder.waitForFinished();
    ASSERT_TRUE(counted);
    EXPECT_EQ(counts, (QList<int> {0, 1}));
    EXPECT_FALSE(model.isUpdateAllowed());
    EXPECT_TRUE(model.shouldDisplayActiveUsers());
    ASSERT_TRUE(waitFor([&counts] { return counts.size() >= 3; }, 15000));
    // Equal counts in a row are not reported again.
    QTest::qWait(4500);
    EXPECT_EQ(counts, (QList<int> {0, 1, 0}));
}

TEST_F(ViewModel, ReportsEachStartedScriptThenItsCountAndStopsCounting)
{
    const QList<ZrSqlScriptFile> scripts {script(7, 4, 1), script(7, 4, 2), script(7, 4, 3)};
    ZrConcurrentSqlScriptUpdaterViewModel model(ZrVersion(7, 4, 0, 3), scripts, settings());
    // All four signals write into one list, which makes their order among each other part of the
    // check and not just the order within each signal.
    QStringList events;
    QObject::connect(&model, &ZrConcurrentSqlScriptUpdaterViewModel::startedExecutingScript,
                     [&events](const QString &version) { events << version; });
    QObject::connect(&model, &ZrConcurrentSqlScriptUpdaterViewModel::amountScriptsExecutedChanged,
                     [&events](int amount) { events << QString::number(amount); });
    QObject::connect(&model, &ZrConcurrentSqlScriptUpdaterViewModel::finished,
                     [&events] { events << QStringLiteral("finished"); });
    QObject::connect(&model, &ZrConcurrentSqlScriptUpdaterViewModel::finishedSuccessfully,
                     [&events] { events << QStringLiteral("successfully"); });
    QList<int> counts;
    QObject::connect(&model, &ZrConcurrentSqlScriptUpdaterViewModel::activeDatabaseSessionsChanged,
                     [&counts](int amount) { counts << amount; });
    model.initialize();
    ASSERT_TRUE(waitFor([&counts] { return !counts.isEmpty(); }));

    model.startUpdate();
    // Checked without waiting: startUpdate itself must lock both the update and the closing before
    // it returns.
    EXPECT_FALSE(model.isUpdateAllowed());
    EXPECT_FALSE(model.isCloseAllowed());
    ASSERT_TRUE(waitFor([&events] { return events.contains(QStringLiteral("successfully")); }, 60000));
    // The amount follows the start of its script and precedes the start of the next one, so 1
    // appears between 7.4.1 and 7.4.2.
    EXPECT_EQ(events, (QStringList {QStringLiteral("7.4.1"), QStringLiteral("1"), QStringLiteral("7.4.2"),
                                    QStringLiteral("2"), QStringLiteral("7.4.3"), QStringLiteral("3"),
                                    QStringLiteral("finished"), QStringLiteral("successfully")}));
    EXPECT_TRUE(model.isCloseAllowed());
    // Closing is possible again after the end, but a second update is not, although the last count
    // was 0.
    EXPECT_FALSE(model.isUpdateAllowed());
    EXPECT_FALSE(model.shouldDisplayActiveUsers());
    // Counting stopped with the update.
    QTest::qWait(2500);
    EXPECT_EQ(counts, QList<int> {0});
}
