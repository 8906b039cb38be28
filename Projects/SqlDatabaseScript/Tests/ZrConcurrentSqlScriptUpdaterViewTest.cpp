// The "Database Update" dialog over its real view model: the fixture's server, a stand-in update
// tool first on the search path, isql-fb attachments as the other users.
#include "ZrConcurrentSqlScriptUpdaterView.h"
#include "ZrSqlScriptUpdaterLabels.h"

#include "ZrHighDpi.h"
#include "ZrModalDriver.h"
#include "ZrScriptTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Operates the update dialog as a user would and checks its labels, buttons, message boxes and
// result code. The fixture puts its own folder first on PATH and tool() writes a script named
// isql-fb there, so each test decides how an update script behaves, while attach() opens real
// sessions on the database. In the tests that expect message boxes a BoxCloser is created before
// the dialog is shown, because a modal box would otherwise wait for an answer. Those tests click
// Update once the button is enabled and then wait for the dialog or the boxes to change. Pictures
// are saved along the way.
bool waitFor(const std::function<bool()> &done, int milliseconds = 20000)
{
    return QTest::qWaitFor(done, milliseconds);
}

void screenshot(QWidget &widget, const QString &name)
{
    const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Database");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// What one message box said, copied from the driver's notice so that it can be checked after the
// box has gone.
struct Box
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// Answers every message box that shows up ("OK") and keeps what it said, with a picture of it.
class BoxCloser
{
public:
    BoxCloser()
        : m_driver("", {}, [](QWidget *modal) {
            // Other modal widgets get no picture. Spaces are taken out of the title for the file
            // name, so "Update finished" ends in box-Updatefinished.png. Boxes with the same title
            // share one file, and the later picture replaces the earlier one.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                screenshot(*box, QStringLiteral("ZrConcurrentSqlScriptUpdaterView-box-")
                                     + box->windowTitle().remove(QLatin1Char(' ')));
        })
    {
    }
    // Builds a new list from the driver's notices on each call, in the order they were noted. A
    // list already returned does not grow, so a wait has to call this again each time.
    QList<Box> boxes() const
    {
        QList<Box> boxes;
        for (const ZrTest::ModalDriver::Notice &notice : m_driver.notices) {
            if (notice.isMessageBox)
                boxes.append({notice.caption, notice.description, notice.icon});
        }
        return boxes;
    }

private:
    ZrTest::ModalDriver m_driver;
};

class UpdaterView : public ::testing::Test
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
        m_tools = m_folder.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(m_tools));
        m_formerPath = qgetenv("PATH");
        qputenv("PATH", m_tools.toLocal8Bit() + ':' + m_formerPath);
    }

    void TearDown() override { qputenv("PATH", m_formerPath); }

    ZrDatabaseConnectionSettings settings() const
    {
        return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                            QStringLiteral("UTF8"), QString(), QString(), QString());
    }

    ZrSqlScriptFile script(int major, int minor, int build)
    {
        // For example, script(7, 4, 9) gives upd_e07040009.sql, which the dialog shows as 7.4.9.
        const QString path = m_folder.filePath(QStringLiteral("upd_e%1%2%3.sql")
                                                   .arg(major, 2, 10, QLatin1Char('0'))
                                                   .arg(minor, 2, 10, QLatin1Char('0'))
                                                   .arg(build, 4, 10, QLatin1Char('0')));
        EXPECT_TRUE(ZrScriptTest::writeFile(path, "COMMIT;\n"));
        return ZrSqlScriptFile(path);
    }

    // The stand-in for isql-fb that the view model finds first on the search path.
    void tool(const QByteArray &body)
    {
        // A failed ASSERT leaves only this function and not the test that called it.
        ASSERT_TRUE(ZrScriptTest::writeTool(m_tools + QStringLiteral("/isql-fb"), body));
    }

    std::unique_ptr<QProcess> attach()
    {
        auto holder = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ISC_PASSWORD"), m_server.password);
        // With the changed PATH a lookup of isql-fb would meet the test's own script, which opens
        // no attachment.
        environment.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(m_formerPath));
        holder->setProcessEnvironment(environment);
        holder->setProcessChannelMode(QProcess::MergedChannels);
        holder->start(ZrTest::isqlProgram(),
                      {QStringLiteral("-q"), QStringLiteral("-user"), m_server.user, m_server.connectionString(m_path)});
        // An ASSERT needs a function that returns void, so a failed start is only noted here and
        // the process is returned all the same.
        EXPECT_TRUE(holder->waitForStarted());
        // The input is left open, so isql-fb stays connected until the caller closes the write
        // channel.
        holder->write("select count(*) from rdb$database;\n");
        return holder;
    }

    // The text must match exactly, including the ampersand that marks the shortcut key: "&Update",
    // not "Update". Gives null if no button below the dialog has it.
    static QPushButton *button(QDialog &dialog, const QString &text)
    {
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // QApplication keeps a reference to the argument count and uses the argument array for as long
    // as it lives. These members are therefore declared before it, which also means that they are
    // destroyed after it.
    int m_argc = 1;
    char m_name[16] = "scripttests";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application {m_argc, m_argv};
    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zruv-XXXXXX")};
    ZrTest::FirebirdServer m_server;
    QString m_path;
    QString m_tools;
    QByteArray m_formerPath;
};

} // namespace

TEST_F(UpdaterView, ListsTheMissingVersionsAndWarnsWhileOthersAreConnected)
{
    tool("exit 0\n");
    ZrConcurrentSqlScriptUpdaterView view(ZrVersion(7, 6, 0, 1), {script(7, 4, 9), script(7, 5, 12), script(7, 6, 1)},
                                          settings());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Database Update"));
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("missingVersions"))->text(), QStringLiteral("7.4.9, 7.5.12, 7.6.1"));
    auto *progress = view.findChild<QProgressBar *>();
    EXPECT_EQ(progress->minimum(), 0);
    // One step for each script. A reset QProgressBar holds one less than its minimum, here -1, and
    // the next check accepts that as well as 0.
    EXPECT_EQ(progress->maximum(), 3);
    // Nothing started yet: the bar is still in its reset state.
    EXPECT_LT(progress->value(), progress->minimum() + 1);
    QPushButton *update = button(view, QStringLiteral("&Update"));
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->isEnabled());
    auto *warning = view.findChild<QLabel *>(QStringLiteral("activeSessions"));
    // Before show() no child is visible, so isVisible() would prove nothing. isHidden() tells that
    // the label itself was hidden.
    EXPECT_TRUE(warning->isHidden());
    const QList<ZrBoldLabel *> bold = view.findChildren<ZrBoldLabel *>();
    ASSERT_EQ(bold.size(), 2);
    // 75 is QFont::Bold on the weight scale where normal text has 50.
    EXPECT_EQ(bold[0]->font().weight(), 75);
    auto *caption = view.findChild<ZrCaptionLabel *>();
    EXPECT_EQ(caption->text(), QStringLiteral("Database Update"));
    // The expected size goes through the same DPI helper as the label's, so the check does not
    // depend on the scale of the screen.
    EXPECT_EQ(caption->styleSheet(), QStringLiteral("font-size: %1px; font-weight: bold;")
                                         .arg(ZrHighDpi::getDpiAdjustedHeight(14, caption)));
    EXPECT_TRUE(view.findChild<ZrHtmlLabel *>()->wordWrap());

    // Two other users: no update, the warning with their number.
    std::unique_ptr<QProcess> first = attach();
    std::unique_ptr<QProcess> second = attach();
    view.show();
    ASSERT_TRUE(waitFor([&] { return warning->isVisible(); }, 30000));
    // The two sessions may be counted one after the other, so the warning can first appear with a
    // different number. The full text is compared only once it says 2.
    ASSERT_TRUE(waitFor([&] { return warning->text().contains(QLatin1String(" 2 ")); }, 30000)) << qPrintable(warning->text());
    EXPECT_EQ(warning->text(), QStringLiteral("There are still 2 users logged in, a database-update is not possible."));
    EXPECT_FALSE(update->isEnabled());
    // The warning takes its place in the layout before the picture is taken.
    auto *notice = view.findChild<ZrHtmlLabel *>();
    ASSERT_TRUE(waitFor([&] { return warning->geometry().top() > notice->geometry().bottom(); }));
    screenshot(view, QStringLiteral("ZrConcurrentSqlScriptUpdaterView-users"));

    // The end of its input makes isql-fb quit, which ends the attachment. The button then comes
    // back through a later count, with no action on the dialog.
    for (QProcess *holder : {first.get(), second.get()}) {
        holder->closeWriteChannel();
        holder->waitForFinished();
    }
    ASSERT_TRUE(waitFor([&] { return update->isEnabled(); }, 30000));
    EXPECT_FALSE(warning->isVisible());
    screenshot(view, QStringLiteral("ZrConcurrentSqlScriptUpdaterView"));
}

TEST_F(UpdaterView, CancelAndEscapeAreRefusedWhileAScriptRuns)
{
    // The script runs until the test lets it end.
    const QString release = m_folder.filePath(QStringLiteral("release"));
    tool(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.1; done\nexit 0\n").arg(release).toUtf8());
    ZrConcurrentSqlScriptUpdaterView view(ZrVersion(7, 4, 0, 9), {script(7, 4, 9)}, settings());
    BoxCloser closer;
    view.show();
    QPushButton *update = button(view, QStringLiteral("&Update"));
    ASSERT_TRUE(waitFor([&] { return update->isEnabled(); }, 30000));
    update->click();
    auto *running = view.findChild<QLabel *>(QStringLiteral("runningScript"));
    // The version in this label is the sign that the script has really begun, which the refusals
    // below depend on.
    ASSERT_TRUE(waitFor([&] { return running->text() == QStringLiteral("7.4.9"); }));
    EXPECT_FALSE(update->isEnabled());
    screenshot(view, QStringLiteral("ZrConcurrentSqlScriptUpdaterView-running"));

    button(view, QStringLiteral("&Cancel"))->click();
    // Each refusal is awaited on its own, so the first box can be put down to the button and the
    // second one to the key.
    ASSERT_TRUE(waitFor([&] { return closer.boxes().size() == 1; }));
    // QDialog treats Escape as a rejection. Sending the event straight to the dialog makes the
    // test independent of which widget has the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &escape);
    ASSERT_TRUE(waitFor([&] { return closer.boxes().size() == 2; }));
    for (const Box &box : closer.boxes()) {
        EXPECT_EQ(box.title, QStringLiteral("Update still running"));
        EXPECT_EQ(box.text, QStringLiteral("You can't close this dialog while the update is running."));
    }
    EXPECT_TRUE(view.isVisible());
    // Rejected is 0, which is also the result of a dialog that has not been closed yet. It is the
    // visibility check above that shows the dialog is still open.
    EXPECT_EQ(view.result(), int(QDialog::Rejected));

    ASSERT_TRUE(ZrScriptTest::writeFile(release, ""));
    ASSERT_TRUE(waitFor([&] { return !view.isVisible(); }, 30000));
    EXPECT_EQ(view.result(), int(QDialog::Accepted));
    // Two refusals and the report of success. The assertion also guards the access to index 2
    // below.
    ASSERT_EQ(closer.boxes().size(), 3);
    EXPECT_EQ(closer.boxes()[2].title, QStringLiteral("Update finished"));
    EXPECT_EQ(closer.boxes()[2].text, QStringLiteral("The database has been successfully updated."));
    EXPECT_EQ(view.findChild<QProgressBar *>()->value(), 1);
}

TEST_F(UpdaterView, AFailingScriptIsReportedOnceAndRejects)
{
    tool("printf 'first line\\r\\nsecond line' >&2\nexit 1\n");
    ZrConcurrentSqlScriptUpdaterView view(ZrVersion(7, 4, 0, 2), {script(7, 4, 1), script(7, 4, 2)}, settings());
    BoxCloser closer;
    view.show();
    QPushButton *update = button(view, QStringLiteral("&Update"));
    ASSERT_TRUE(waitFor([&] { return update->isEnabled(); }, 30000));
    update->click();
    ASSERT_TRUE(waitFor([&] { return !view.isVisible(); }, 30000));
    EXPECT_EQ(view.result(), int(QDialog::Rejected));
    // The dialog may be gone before the box has been noted, so the box gets a wait of its own.
    ASSERT_TRUE(waitFor([&] { return !closer.boxes().isEmpty(); })) << "no message box reported the failure";
    // Time for a second report, which must not come.
    QTest::qWait(500);
    ASSERT_EQ(closer.boxes().size(), 1);
    EXPECT_EQ(closer.boxes()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(closer.boxes()[0].icon, QMessageBox::Critical);
    // The tool ends its first line with a carriage return and a line feed, and the pair must give
    // one break, not two.
    EXPECT_TRUE(closer.boxes()[0].text.endsWith(QStringLiteral("<code>first line<br/>second line</code>")))
        << qPrintable(closer.boxes()[0].text);
    // Only the beginning and the end of the text are fixed; what stands between them is left open.
    EXPECT_TRUE(closer.boxes()[0].text.startsWith(QStringLiteral("An error occured while executing the update-scripts.")));
    // The bar stands at 1 although the first script failed: it counts scripts that were started,
    // and the second one was not.
    EXPECT_EQ(view.findChild<QProgressBar *>()->value(), 1);
}

// The tool's text is shown as text: markup characters escaped, every kind of line end a break.
TEST_F(UpdaterView, TheErrorTextIsShownAsPlainLines)
{
    // The three line ends differ: a line feed, a lone carriage return, and both together. The
    // shell's printf turns the escapes into the real characters.
    tool("printf 'first\\nsecond <eof>\\rthird & \"x\"\\r\\nlast' >&2\nexit 1\n");
    ZrConcurrentSqlScriptUpdaterView view(ZrVersion(7, 4, 0, 2), {script(7, 4, 1)}, settings());
    BoxCloser closer;
    view.show();
    QPushButton *update = button(view, QStringLiteral("&Update"));
    ASSERT_TRUE(waitFor([&] { return update->isEnabled(); }, 30000));
    update->click();
    ASSERT_TRUE(waitFor([&] { return !closer.boxes().isEmpty(); })) << "no message box reported the failure";
    // Four lines give three breaks. The markup characters have to be escaped before the breaks are
    // put in, or the breaks would be escaped as well.
    EXPECT_TRUE(closer.boxes()[0].text.endsWith(
        QStringLiteral("<code>first<br/>second &lt;eof&gt;<br/>third &amp; &quot;x&quot;<br/>last</code>")))
        << qPrintable(closer.boxes()[0].text);
}

TEST_F(UpdaterView, TheNoticeLinkRunsTheBackupProgramAndWaitsForIt)
{
    tool("exit 0\n");
    // The stand-in lies beside the test program (shared by the runs, so written atomically) and
    // writes the marker its caller names after a pause.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/CorvellaBackupManager");
    {
        QSaveFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nsleep 1\necho done > \"$ZR_BACKUP_MARKER\"\n");
        // Set before the commit, so that the program is already executable when it appears under
        // its final name.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(file.commit());
    }
    const QString marker = m_folder.filePath(QStringLiteral("marker"));
    // The program started by the dialog inherits this variable and learns from it where to write.
    qputenv("ZR_BACKUP_MARKER", marker.toLocal8Bit());
    ZrConcurrentSqlScriptUpdaterView view(ZrVersion(7, 4, 0, 9), {script(7, 4, 9)}, settings());
    auto *notice = view.findChild<ZrHtmlLabel *>(QStringLiteral("notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(QLatin1String("<a href=\"backup\">Corvella Backup Manager</a>")));
    // Whatever the link: the program runs, and the call returns only after it ended.
    emit notice->linkActivated(QStringLiteral("anything"));
    // Read without any waiting: the program sleeps for a second before it writes, so the text is
    // there only if the signal's handler waited for its end. The line end comes from echo.
    EXPECT_EQ(ZrScriptTest::readFile(marker), QByteArray("done\n"));
}
