/*
 * Checks what happens at program start when the version recorded in the database is equal to,
 * older or newer than the program's, and how the update dialog behaves. The version check runs in
 * a separate probe program, whose printed lines are compared with the expected ones. The dialog is
 * built directly in the test process, while an isql process holds a second attachment to the same
 * database. Both work on a temporary database that is filled through isql before use. The last
 * test covers the helper that places a widget on the screen.
 */
#include "ZrDatabaseVersionCheck.h"

#include "ZrBaseTestSupport.h"
#include "ZrSqlScriptUpdateNeededDialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A test database whose db_version holds the given rows ("7, 4, 9" and the like).
class VersionedDatabase
{
public:
    // Has to succeed before the other methods are of use, since it fills in the server data and
    // the path they read. On failure the error text says which step gave up, isql's own output
    // included.
    bool create(const QStringList &versions, QString *error)
    {
        ZrBaseTest::application();
        if (!m_folder.isValid() || !ZrTest::firebirdServer(m_server, error))
            return false;
        m_path = m_folder.filePath(QStringLiteral("data.fdb"));
        if (!ZrTest::createTestDatabase(m_path, &m_server, error))
            return false;
        // Each entry becomes the value list of one row: "7, 4, 9" gives VALUES (7, 4, 9). The
        // single commit at the end makes the rows visible to later connections.
        QString sql;
        for (const QString &version : versions)
            sql += QStringLiteral("INSERT INTO db_version VALUES (%1);\n").arg(version);
        return isql(sql + QStringLiteral("COMMIT;\n"), error);
    }

    bool isql(const QString &sql, QString *output) const
    {
        // The four texts are put in by one call, so a percent sign with a digit inside the SQL or
        // the password is not taken for a further placeholder.
        const QString input = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\n%4")
                                  .arg(ZrTest::sqlLiteral(m_server.connectionString(m_path)),
                                       ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password), sql);
        // The -b option makes isql stop at the first failing statement with an exit code other
        // than 0, which is what turns an SQL error into false here.
        return ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                       input.toUtf8(), output)
               == 0;
    }

    ZrDatabaseConnectionSettings settings() const
    {
        return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                            QStringLiteral("UTF8"), QString(), QString(), QString());
    }

    const ZrTest::FirebirdServer &server() const { return m_server; }
    QString path() const { return m_path; }
    QString folder() const { return m_folder.path(); }

private:
    // The folder and the database in it are deleted together with this object, so it has to
    // outlive the processes that use the database.
    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zrv-XXXXXX")};
    ZrTest::FirebirdServer m_server;
    QString m_path;
};

// Runs the probe from a program folder of its own with the given update scripts.
QStringList runProbe(const VersionedDatabase &database, const QMap<QString, QByteArray> &scripts)
{
    // The program gets a folder below the database's own, with the update scripts in Updates
    // beside it, so the result does not depend on scripts lying near the built probe.
    const QString program = database.folder() + QStringLiteral("/Program/CorvellaProbe");
    QDir().mkpath(database.folder() + QStringLiteral("/Program/Updates"));
    // QFile::copy refuses to overwrite, so a probe left by an earlier call on the same database
    // has to go first.
    QFile::remove(program);
    if (!QFile::copy(QString::fromUtf8(ZR_VERSION_CHECK_PROBE), program))
        return {QStringLiteral("<probe not copied>")};
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
        QFile file(database.folder() + QStringLiteral("/Program/Updates/") + it.key());
        if (!file.open(QIODevice::WriteOnly))
            return {QStringLiteral("<script not written>")};
        file.write(it.value());
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment and not among the arguments, which hold the host,
    // the path and the user.
    environment.insert(QStringLiteral("ZR_PROBE_PASSWORD"), database.server().password);
    // The offscreen platform lets the probe open its dialogs without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {database.server().hostAndPort(), database.path(), database.server().user});
    // After two minutes the probe counts as hung. The second wait lets the killed process end
    // before its object is destroyed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {QStringLiteral("<probe timed out>"), QString::fromUtf8(process.readAll())};
    }
    // Standard error is left out, so warnings printed there do not disturb the comparison. The
    // markers returned by the failing branches above match no expected output, so the case fails
    // and shows the reason.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Records 7.4.9 as an update script would, which lets the outdated case check afterwards that the
// script was really run.
const QByteArray s_update = "INSERT INTO db_version VALUES (7, 4, 9);\nCOMMIT;\n";

} // namespace

TEST(ZrDatabaseVersionCheck, GoesOnUpdatesOrRefusesByTheRecordedVersions)
{
    struct Case
    {
        const char *name;
        QStringList versions;
        QStringList output;
    };
    // The table holds three parts: 7, 4, 10 is 7.4.0.10, newer than the program.
    const QList<Case> cases {
        {"current", {QStringLiteral("7, 4, 8"), QStringLiteral("7, 4, 9")}, {QStringLiteral("result=1")}},
        {"outdated",
         {QStringLiteral("7, 4, 8")},
         {QStringLiteral("dialog=Database Update needed centred=1"), QStringLiteral("revealed=1"),
          QStringLiteral("box=Update finished"), QStringLiteral("result=1")}},
        {"newer",
         {QStringLiteral("7, 4, 9"), QStringLiteral("7, 4, 10")},
         {QStringLiteral("box=Invalid database version"), QStringLiteral("result=0")}},
    };
    // The database is made anew in each round, so a row added by the update cannot reach the next
    // case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VersionedDatabase database;
        QString error;
        ASSERT_TRUE(database.create(c.versions, &error)) << qPrintable(error);
        // The same script is offered in all three cases; what decides is the recorded versions.
        // With 7.4.8 as the newest row, script 07 04 0009 is due; with 7.4.9 present the probe
        // goes straight on.
        EXPECT_EQ(runProbe(database, {{QStringLiteral("upd_e07040009.sql"), s_update}}), c.output);
        if (QByteArray(c.name) == "outdated") {
            QString output;
            ASSERT_TRUE(database.isql(QStringLiteral("SELECT COUNT(*) FROM db_version WHERE verbuild = 9;"), &output));
            // isql prints a column heading and a line before the number, so the last word is the
            // count. It has to be 1: the script ran, and ran once.
            EXPECT_EQ(output.simplified().section(QLatin1Char(' '), -1), QStringLiteral("1"));
        }
    }
}

TEST(ZrSqlScriptUpdateNeededDialog, ListsFiveVersionsALineAndRefusesTheUpdateWhileOthersAreAttached)
{
    VersionedDatabase database;
    QString error;
    ASSERT_TRUE(database.create({QStringLiteral("7, 4, 0")}, &error)) << qPrintable(error);
    QList<ZrSqlScriptFile> scripts;
    // The build is padded to four digits, so build 1 gives upd_e07040001.sql, which the dialog
    // shows as 7.4.1. The test passes paths alone and writes no such files.
    for (int build = 1; build <= 7; ++build)
        scripts << ZrSqlScriptFile(database.folder() + QStringLiteral("/upd_e0704%1.sql").arg(build, 4, 10, QLatin1Char('0')));

    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_PASSWORD"), database.server().password);
    holder.setProcessEnvironment(environment);
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-user"), database.server().user,
                                         database.server().connectionString(database.path())});
    ASSERT_TRUE(holder.waitForStarted());
    // A started process need not be connected yet. Waiting for the output of a query lets the
    // attachment come up before the dialog counts the users.
    holder.write("select count(*) from db_version;\n");
    ASSERT_TRUE(ZrBaseTest::waitFor([&holder] { return holder.bytesAvailable() > 0; }));

    // The third part of the version is 0 and is not shown: 7, 4, 0, 9 appears as 7.4.9.
    ZrSqlScriptUpdateNeededDialog dialog(ZrVersion(7, 4, 0, 9), scripts, database.settings());
    bool listed = false;
    for (auto *label : dialog.findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1String("missing database update scripts:"))) {
            listed = true;
            // Seven scripts make a first line of five and, after the break, a second line of two.
            EXPECT_TRUE(label->text().contains(
                QLatin1String("<td>7.4.9</td></tr><tr><td>missing database update scripts:</td><td>7.4.1, 7.4.2, "
                              "7.4.3, 7.4.4, 7.4.5<br>7.4.6, 7.4.7</td>")))
                << qPrintable(label->text());
        }
    }
    EXPECT_TRUE(listed);

    QPushButton *update = nullptr;
    for (auto *button : dialog.findChildren<QPushButton *>()) {
        // The text of a button includes the ampersand that marks its access key.
        if (button->text() == QLatin1String("&Update"))
            update = button;
    }
    ASSERT_NE(update, nullptr);
    dialog.show();
    EXPECT_FALSE(update->isVisible());
    // Qt delivers window shortcuts to the active window alone, so the dialog is made active before
    // the keys are sent.
    QApplication::setActiveWindow(&dialog);
    QTest::keyClick(&dialog, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(update->isVisible());
    const QString warning = QStringLiteral("<b>There are still 1 users logged in, a database-update is not possible.</b>");
    QLabel *warningLabel = nullptr;
    // The label is sought afresh in each round, since the dialog shows the warning after a count
    // that runs on its own time. The pointer found is used again below.
    const bool warned = ZrBaseTest::waitFor([&] {
        for (auto *label : dialog.findChildren<QLabel *>()) {
            if (label->text() == warning && label->isVisible())
                warningLabel = label;
        }
        return warningLabel != nullptr;
    });
    // The other isql is ended before the ASSERT leaves the test.
    if (!warned)
        holder.kill();
    ASSERT_TRUE(warned);
    EXPECT_FALSE(update->isEnabled());

    // Once the other attachment is gone the next count allows the update.
    holder.closeWriteChannel();
    // isql ends when its input does, and waiting for that makes sure its attachment is no longer
    // held by a running process.
    holder.waitForFinished();
    EXPECT_TRUE(ZrBaseTest::waitFor([update] { return update->isEnabled(); }, 15000));
    EXPECT_FALSE(warningLabel->isVisible());
    dialog.reject();
}

TEST(ZrWidgetToScreenAlignment, PlacesTheWidgetOnItsFirstShowOnly)
{
    ZrBaseTest::application();
    QWidget widget;
    widget.resize(200, 100);
    new ZrWidgetToScreenAlignment(&widget, Qt::AlignRight | Qt::AlignBottom);
    widget.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is the last column inside the screen. On a screen 1920 wide it is 1919, and a
    // widget 200 wide that ends there starts at 1720, which is 1919 - 199; the height works the
    // same way with 99.
    EXPECT_EQ(widget.pos(), QPoint(screen.right() - 199, screen.bottom() - 99));
    widget.hide();
    widget.move(10, 20);
    widget.show();
    // A second placement would have moved the widget back to the corner, so a position chosen
    // after the first show is kept.
    EXPECT_EQ(widget.pos(), QPoint(10, 20));
}
