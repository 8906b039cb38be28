/*
 * Checks the wizard page that asks for the server share of a new workstation. Shares with chosen
 * versions and missing files are created in the sandbox, entered on the page and saved; an
 * accepted share fills the settings, a rejected one leaves them alone and produces a message.
 * Another test places an ini file in the current folder, from which the page presets the share
 * while it is being constructed. The last one follows a stored database password from the share's
 * ini through the application's environment to the connection settings, in a child process, and
 * watches the log on the way.
 */
#include "ZrWorkstationChooseShare.h"

#include "SetupZrSettings.h"
#include "ZrAppType.h"
#include "ZrCoreApplication.h"
#include "ZrCrypt.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrEnvironment.h"
#include "ZrInstallLog.h"
#include "ZrLogger.h"
#include "ZrWorkstationPagesTestSupport.h"
#include "../Wizard/ZrPageTestSupport.h"

#include <gtest/gtest.h>

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/StringQueueAppender.hh>

#include <QLabel>
#include <QLineEdit>

namespace {

using Setup::ZrSettings;
using namespace ZrWorkstationPagesTest;

class ChooseShareTest : public ZrPageTest::PageTest
{
protected:
    QLineEdit *field(QWidget &page) { return page.findChild<QLineEdit *>(); }

    // The word-wrapped label below the share row.
    QLabel *messageLabel(QWidget &page)
    {
        const QList<QLabel *> labels = page.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        return labels.isEmpty() ? nullptr : labels.last();
    }

    ZrInstallLog m_log{QString()};
};

// Restores the current folder when it goes.
class ScopedCurrentFolder
{
public:
    // The old folder is remembered before the change. The new one is created first, since changing
    // into a folder that does not exist fails.
    explicit ScopedCurrentFolder(const QString &folder)
        : m_previous(QDir::currentPath())
    {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    ~ScopedCurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

} // namespace

TEST_F(ChooseShareTest, OnlyAShareOfThisVersionIsAccepted)
{
    const QString invalid = "The share your have choosen is not a valid Corvella Roradi 7.4 share. Please correct your input.";
    const struct
    {
        const char *name;
        const char *version; // of the program; null: none
        const char *missing; // a file left out
        bool valid;
    } cases[] = {
        {"7.4.3.9", "7.4.3.9", nullptr, true},
        {"7.4", "7.4", nullptr, true},
        {"7.3", "7.3.0.0", nullptr, false},
        {"8.4", "8.4.0.0", nullptr, false},
        {"no-version", nullptr, nullptr, false},
        {"no-controls", "7.4.0.1", "libZrControls.so", false},
        {"no-core", "7.4.0.1", "libZrCore.so", false},
        {"no-program", "7.4.0.1", "CorvellaRoradi", false},
        {"no-ini", "7.4.0.1", "Workstation.ini", false},
        {"empty", nullptr, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString share;
        // False only for the case "empty", whose path therefore stays empty and tests saving
        // without any input.
        if (!c.missing || *c.missing) {
            share = root(QStringLiteral("shares/") + QLatin1String(c.name));
            writeShare(share, c.version);
            if (c.missing) {
                ASSERT_TRUE(QFile::remove(share + QLatin1Char('/') + QLatin1String(c.missing)));
            }
        }
        ZrSettings settings(stWorkstationsInstall);
        // A value to recognise: after a rejected input it must still be there, which shows that
        // the page did not store the bad share.
        settings.setServerShare(QStringLiteral("/kept"));
        ZrWorkstationChooseShare page(&settings, ZrPageTest::wizardTexts(), &m_log);
        field(page)->setText(share);
        EXPECT_EQ(page.saveSettings(), c.valid);
        if (c.valid) {
            EXPECT_EQ(settings.serverShare(), share);
            // Neither database file is entered on the page; both have to come out of the share
            // that was just accepted.
            EXPECT_EQ(settings.data1DatabaseFile(), "server/3051:/srv/db/Data.fdb");
            EXPECT_EQ(settings.filesDatabaseFile(), "server/3051:/srv/db/Files.fdb");
            EXPECT_EQ(settings.appDataShareName(), share + "/AppData");
            EXPECT_TRUE(page.lastMessage().isEmpty());
        } else {
            EXPECT_EQ(settings.serverShare(), "/kept");
            EXPECT_EQ(page.lastMessage(), invalid);
            EXPECT_TRUE(messageLabel(page)->text().contains(invalid)) << messageLabel(page)->text().toStdString();
            if (QLatin1String(c.name) == QLatin1String("7.3"))
                screenshot(page, QStringLiteral("workstation-choose-share-invalid"));
            // Typing removes the message shown; the last message is kept.
            field(page)->setText(share + "/");
            EXPECT_TRUE(messageLabel(page)->text().isEmpty());
            EXPECT_EQ(page.lastMessage(), invalid);
        }
    }
}

TEST_F(ChooseShareTest, WorkstationSetupIniPresetsTheShare)
{
    // Blanks around the equals sign are dropped, and with several matching lines the last one
    // wins. That holds for an empty value too: "/srv/first" followed by an empty line of the same
    // name leaves the preset instead of going back to the first. The name is compared with its
    // letter case, so the lower-case line is ignored.
    const struct
    {
        QByteArray ini;
        QString share;
    } cases[] = {
        {"[Setup]\r\nCorvellaRoradiShare  =  \\\\server\\CorvellaProgram\r\n", "\\\\server\\CorvellaProgram"},
        {"CorvellaRoradiShare=/srv/first\nCorvellaRoradiShare=/srv/last\n", "/srv/last"},
        // Only the beginning of the line is compared, after its blanks are simplified.
        {"   CorvellaRoradiShareOld = /srv/old  share \n", "/srv/old share"},
        {"corvellaroradishare=/srv/lower\n", "/preset"},
        {"CorvellaRoradiShare=/srv/first\nCorvellaRoradiShare=\n", "/preset"},
        {"", "/preset"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        const QString folder = root(QStringLiteral("current"));
        writeFile(folder + QStringLiteral("/WorkstationSetup.ini"), c.ini);
        // Must come before the page is built, because the constructor looks for the ini in the
        // current folder. At the end of each pass the previous folder is restored.
        ScopedCurrentFolder current(folder);
        ZrSettings settings(stWorkstationsInstall);
        settings.setServerShare(QStringLiteral("/preset"));
        ZrWorkstationChooseShare page(&settings, ZrPageTest::wizardTexts(), &m_log);
        // Checked before showPage, so the value can only have been set during construction.
        EXPECT_EQ(settings.serverShare(), c.share);
        page.showPage();
        EXPECT_EQ(field(page)->text(), c.share);
    }
}

TEST_F(ChooseShareTest, PageIsSkippedForAnExistingWorkstation)
{
    ZrSettings settings(stWorkstationsInstall);
    ZrWorkstationChooseShare page(&settings, ZrPageTest::wizardTexts(), &m_log);
    EXPECT_TRUE(page.isPageActive(false));
    // Set after the page was built: the page has to ask the settings each time and must not
    // remember its first answer.
    settings.setUpdateExistingWorkstation(true);
    EXPECT_FALSE(page.isPageActive(false));
    settings.setServerShare(root("share"));
    page.showPage();
    screenshot(page, QStringLiteral("workstation-choose-share"));
}

// The database login goes into the application object's environment: a process of its own
// runs on one.
TEST_F(ChooseShareTest, StoredPasswordReachesTheConnectionAndNoLog)
{
    runChildTest("ChooseShareChild.StoredPassword", "ZR_TEST_CHOOSE_SHARE_ROOT", root());
}

TEST(ChooseShareChild, StoredPassword)
{
    const QByteArray root = qgetenv("ZR_TEST_CHOOSE_SHARE_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the child of StoredPasswordReachesTheConnectionAndNoLog";
    const QString folder = QFile::decodeName(root);
    // These variables point into the sandbox and are set before the application object exists, so
    // it sees them from its first access and stays out of the user's own folders.
    ZrTest::ScopedEnvironment sandbox("ZR_PLATFORM_ROOT", root);
    ZrTest::ScopedEnvironment runtime("XDG_RUNTIME_DIR", root + "/runtime");
    ZrTest::ScopedEnvironment data("XDG_DATA_HOME", root + "/data");
    ZrTest::ScopedEnvironment config("XDG_CONFIG_HOME", root + "/config");
    static int argc = 1;
    static char name[] = "WorkstationSetup";
    static char *argv[] = {name, nullptr};
    ZrCoreApplication application(argc, argv, ZrAppType::Installer);

    log4cpp::Category &rootCategory = log4cpp::Category::getRoot();
    // The category takes over the appender, and the appender takes over its layout, so neither is
    // deleted by hand.
    auto *appender = new log4cpp::StringQueueAppender("capture");
    auto *layout = new log4cpp::PatternLayout;
    layout->setConversionPattern("%m");
    appender->setLayout(layout);
    rootCategory.addAppender(appender);
    // The lowest level in use here lets debug messages through as well, as the password must not
    // appear in those either.
    rootCategory.setPriority(log4cpp::Priority::DEBUG);

    const QString plain = QStringLiteral("s3cr3t-Pass");
    // Encrypted with the same user name that is written to the ini below, as the connection has
    // only that login to recover the plain text from.
    const QString stored = ZrCrypt::Encrypt(plain, QStringLiteral("ROR_USER"));
    const QString share = folder + QStringLiteral("/share");
    writeShare(share);
    // The section's name inside an earlier value is no section.
    writeFile(share + QStringLiteral("/CorvellaRoradi.ini"),
              "[Start]\r\nHint=the login is under [Firebird]\r\nUserName=x\r\n"
              "[Firebird]\r\nUserName=ROR_USER\r\nPassword=" + stored.toLatin1() + "\r\n[Other]\r\nPassword=x\r\n");

    ZrSettings settings(stWorkstationsInstall);
    ZrInstallLog log{QString()};
    ZrWorkstationChooseShare page(&settings, ZrPageTest::wizardTexts(), &log);
    // The share is put straight into the settings; showPage carries it into the input field, and
    // saveSettings works from there.
    settings.setServerShare(share);
    page.showPage();
    ASSERT_TRUE(page.saveSettings());

    auto *environment = dynamic_cast<ZrEnvironment *>(application.environment());
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(QString(environment->roradiIni()), share + QStringLiteral("/CorvellaRoradi.ini"));
    EXPECT_EQ(QString(environment->databaseUserName()), QStringLiteral("ROR_USER"));
    // The environment holds the password in its stored form. Only the connection settings further
    // down give the plain text.
    EXPECT_EQ(QString(environment->databasePassword()), stored);
    ZrDatabaseEnvironment database(application.environment(), QString(), QString());
    ZrDatabaseConnectionSettings connection = database.dataConnectionSettings();
    EXPECT_EQ(connection.user(), QStringLiteral("ROR_USER"));
    EXPECT_EQ(connection.password(), plain);

    int lines = 0;
    // The queue is taken by reference and emptied while it is read, counting the lines. Both the
    // plain and the encrypted form are searched for in each of them.
    for (auto &queue = appender->getQueue(); !queue.empty(); queue.pop(), ++lines) {
        const QString line = QString::fromStdString(queue.front());
        EXPECT_FALSE(line.contains(plain) || line.contains(stored)) << line.toStdString();
    }
    // Without at least one captured line the loop above would have checked nothing and still
    // passed.
    EXPECT_GT(lines, 0);
    // This also deletes the appender, because the category owns it, so its queue must not be used
    // afterwards.
    rootCategory.removeAppender(appender);
}
