#include "ZrBaseTestSupport.h"

#include "ZrComboBox.h"
#include "ZrIsDemoDatabaseQuery.h"
#include "ZrLineEdit.h"
#include "ZrLogin.h"
#include "ZrLoginWin.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlPerfTrace.h"
#include "ZrToolBarButton.h"
#include "ZrTranslationService.h"
#include "ZrTranslationSettingsService.h"

#include <QtCore/private/qabstractfileengine_p.h>
#include <QtCore/private/qfsfileengine_p.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <log4cpp/Category.hh>

#include <cstring>
#include <memory>

namespace {

// Everything Qt's message handler receives while it lives: qDebug and the logger's mirror.
class CapturedMessages
{
public:
    // The handler is a plain function pointer without user data, which is why record(), lines and
    // s_previous are static. Two instances alive at once would share s_previous, so the second
    // would overwrite the handler saved by the first.
    CapturedMessages() { s_previous = qInstallMessageHandler(record); }
    ~CapturedMessages() { qInstallMessageHandler(s_previous); }
    // Not emptied by the constructor or destructor: text from an earlier capture in the same
    // process is still in here.
    static QStringList lines;

private:
    // Drops severity and context and does not call the previous handler, so messages go to the
    // list instead of the usual output during a capture.
    static void record(QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; }
    static QtMessageHandler s_previous;
};
QStringList CapturedMessages::lines;
QtMessageHandler CapturedMessages::s_previous = nullptr;

// Serves one resource path from a real file instead.
class ResourceReplacement : public QAbstractFileEngineHandler
{
public:
    // The QAbstractFileEngineHandler base registers the object on construction and removes it on
    // destruction, so the swap lasts exactly as long as this object's scope.
    ResourceReplacement(QString resource, QString file)
        : m_resource(std::move(resource)), m_file(std::move(file))
    {
    }
    QAbstractFileEngine *create(const QString &fileName) const override
    {
        // The path must match character for character. A null result tells Qt to go on to its
        // other handlers and the normal engines; a returned engine belongs to the caller.
        return fileName == m_resource ? new QFSFileEngine(m_file) : nullptr;
    }

private:
    QString m_resource;
    QString m_file;
};

// Offers a fixed list of languages and activates nothing.
class FixedLanguages : public ZrTranslationService
{
public:
    explicit FixedLanguages(QList<QLocale> locales)
        : m_locales(std::move(locales))
    {
    }
    QList<QLocale> getAvailableLanguages() override { return m_locales; }
    // Returns a null pointer, so a window in these tests gets no translation manager from here.
    QSharedPointer<ZrTranslationManager> activateLanguage(const QLocale &) override { return {}; }

private:
    QList<QLocale> m_locales;
};

// Keeps the chosen language in memory: a change made through the setter lasts as long as this
// object and reaches no settings storage.
class StoredLanguage : public ZrTranslationSettingsService
{
public:
    explicit StoredLanguage(QString language)
        : m_language(std::move(language))
    {
    }
    QString getChoosenLanguage() const override { return m_language; }
    void setChoosenLanguage(const QString &language) override { m_language = language; }

private:
    QString m_language;
};

// Users: anna (7, "geheim"), bert (8, "€uro"), carl (9, inactive, "pw"), dora (10, clear text
// "klar" as an old table keeps it).
class ZrLoginWinTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function. Without this check the
        // inserts below would run against a database that was not prepared.
        if (HasFatalFailure())
            return;
        // The ids are fixed because the user id goes into the hash: the same password gives a
        // valid stored form just for the id it was hashed with. Dora is inactive like Carl, and
        // her passwd stays the literal text until a test converts it.
        other(QStringLiteral("insert into sys_users (id, isactive, name, u_us, passwd) values (7, 'T', 'Anna', 'anna', '%1');\n"
                             "insert into sys_users (id, isactive, name, u_us, passwd) values (8, 'T', 'Bert', 'bert', '%2');\n"
                             "insert into sys_users (id, isactive, name, u_us, passwd) values (9, 'F', 'Carl', 'carl', '%3');\n"
                             "insert into sys_users (id, isactive, name, u_us, passwd) values (10, 'F', 'Dora', 'dora', 'klar');")
                  .arg(ZrBaseTest::pythonPasswordHash(7, QStringLiteral("geheim")), ZrBaseTest::pythonPasswordHash(8, QString::fromUtf8("\u20acuro")),
                       ZrBaseTest::pythonPasswordHash(9, QStringLiteral("pw"))));
        m_database = std::make_unique<ZrSqlDatabase>(m_databases.dataSettings(), false);
    }

    // Builds a window that has neither been set up nor shown, which is enough for the direct check
    // methods. The window gets the raw pointer to m_database; the fixture keeps ownership and
    // outlives the windows held by a test body.
    std::unique_ptr<ZrLoginWin> window(QList<QLocale> locales = {}, const QString &stored = QString())
    {
        return std::make_unique<ZrLoginWin>(nullptr, m_database.get(),
                                            QSharedPointer<ZrIsDemoDatabaseQuery>::create(m_database.get()),
                                            QSharedPointer<FixedLanguages>::create(std::move(locales)),
                                            QSharedPointer<StoredLanguage>::create(stored));
    }

    // A window over a configuration file with a title, shown and ready for typing.
    std::unique_ptr<ZrLoginWin> shownWindow(const QString &sign)
    {
        QSettings ini(m_config.filePath(QStringLiteral("Workstation.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("GlobalSettings/Title"), QStringLiteral("Testfirma"));
        // Writes the title to disk now, because ini lives until the end of this function and
        // setup() is about to be pointed at the same file.
        ini.sync();
        auto win = window();
        win->setup(m_config.path(), QStringLiteral("Workstation.ini"), sign);
        win->show();
        // EXPECT instead of ASSERT, since a fatal assertion can be used just in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win.get(), 10000));
        return win;
    }

    // Looks the field up by type and object name. findChild gives null when either differs, and
    // the callers use the result at once, so renaming a field in the window means changing the
    // names here too.
    static ZrLineEdit *edit(ZrLoginWin &win, const char *name) { return win.findChild<ZrLineEdit *>(QLatin1String(name)); }
    static void click(ZrLoginWin &win, const char *name)
    {
        QTest::mouseClick(win.findChild<ZrToolBarButton *>(QLatin1String(name)), Qt::LeftButton);
    }

    // Declared in the fixture so that it is destroyed after the windows, which are local to the
    // test bodies and point to it.
    std::unique_ptr<ZrSqlDatabase> m_database;
    // A new empty folder for each test, as the framework builds a new fixture object every time.
    // Workstation.ini exists in it only after shownWindow().
    QTemporaryDir m_config;
};

// Runs each pair of sign and password twice through the same window: silently, where no modal
// window may remain, and with errors shown, where the exact notice counts. Both runs must give the
// same answer.
TEST_F(ZrLoginWinTest, CheckUserLoginTable)
{
    struct Case
    {
        const char *sign;
        const char *password;
        bool ok;
        // -1 means that the id is not compared for this row.
        int userId;
        // Null means that no notice may appear.
        const char *message;
    };
    const char *const wrong = "Unrecognized user name or password.";
    // The sign is trimmed and compared without regard to case, so "  ANNA\t" finds user 7, while
    // the password must match exactly: "Geheim" and "geheim " both fail. "?uro" must not pass for
    // "€uro", as the euro sign has its own place in Windows-1252. An unknown sign gets a different
    // text from a wrong password, but a blank sign gets the text for a wrong password.
    const Case cases[] = {
        {"anna", "geheim", true, 7, nullptr},
        {"  ANNA\t", "geheim", true, 7, nullptr},
        {"aNNa", "Geheim", false, -1, wrong},
        {"anna", "", false, -1, wrong},
        {"anna", "geheim ", false, -1, wrong},
        {"bert", "\u20acuro", true, 8, nullptr},
        {"bert", "?uro", false, -1, wrong},
        {"carl", "pw", false, -1,
         "Access to your Account has been temporarily disabled. Please contact your system administrator."},
        {"nobody", "geheim", false, -1, "Unrecognized user name."},
        {"   ", "geheim", false, 0, wrong},
        {"dora", "klar", false, -1, "Access to your Account has been temporarily disabled. Please contact your system administrator."},
    };
    auto win = window();
    for (const Case &c : cases) {
        // Silent first: no window at all.
        EXPECT_EQ(win->checkUserLogin(QString::fromUtf8(c.sign), QString::fromUtf8(c.password), QString(), false), c.ok)
            << c.sign << " / " << c.password;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (c.userId >= 0) {
            EXPECT_EQ(win->userId(), c.userId) << c.sign;
        }

        // Created after the silent run and anew for each row, so its notices belong to this one
        // call.
        ZrTest::ModalDriver driver("ZrLoginWin-warning");
        EXPECT_EQ(win->checkUserLogin(QString::fromUtf8(c.sign), QString::fromUtf8(c.password), QString(), true), c.ok);
        if (c.message) {
            // Has to be fatal: at(0) on an empty list would abort the whole test program.
            ASSERT_EQ(driver.notices.size(), 1) << c.sign;
            EXPECT_EQ(driver.notices.at(0).description, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(driver.notices.isEmpty()) << c.sign;
        }
    }

    // The id comes back through the pointer. The failed second call must overwrite the 8 from the
    // first with 0, so a caller cannot go on with the previous user.
    int userId = -1;
    EXPECT_TRUE(win->loginWithCommandLine(QStringLiteral("Bert"), QString::fromUtf8("\u20acuro"), &userId));
    EXPECT_EQ(userId, 8);
    EXPECT_FALSE(win->loginWithCommandLine(QStringLiteral("Bert"), QStringLiteral("euro"), &userId));
    EXPECT_EQ(userId, 0);
}

// Its stored form was made with "?" for every character Windows-1252 lacks; no other password
// with such characters logs in to it.
TEST_F(ZrLoginWinTest, PasswordOutsideWindows1252NeverLogsIn)
{
    other(QStringLiteral("insert into sys_users (id, isactive, name, u_us, passwd) values (11, "
                         "'T', 'Erin', 'erin', '%1');")
              .arg(ZrBaseTest::pythonPasswordHash(11, QStringLiteral("??????"))));
    auto win = window();
    for (const char *password : {"пароль", "密码密码密码"}) {
        EXPECT_FALSE(win->checkUserLogin(QStringLiteral("erin"), QString::fromUtf8(password),
                                         QString(), false))
            << password;
        EXPECT_EQ(win->userId(), 0) << password;
        ZrTest::ModalDriver driver("ZrLoginWin-unsupported");
        EXPECT_FALSE(win->checkUserLogin(QStringLiteral("erin"), QString::fromUtf8(password),
                                         QString(), true));
        ASSERT_EQ(driver.notices.size(), 1) << password;
        EXPECT_EQ(driver.notices.at(0).description,
                  QStringLiteral("The password contains characters that are not supported."));
    }
    // Starts at -1 so that the 0 expected below proves that the function wrote it.
    int userId = -1;
    EXPECT_FALSE(
        win->loginWithCommandLine(QStringLiteral("erin"), QString::fromUtf8("пароль"), &userId));
    EXPECT_EQ(userId, 0);
    // The literal question marks do log in, which shows that the account works and that the
    // refusals above came from the characters.
    EXPECT_TRUE(
        win->loginWithCommandLine(QStringLiteral("erin"), QStringLiteral("??????"), &userId));
    EXPECT_EQ(userId, 11);
}

// A file where the user's folder belongs fails the check after the right password: the
// login gets no user, not user 0.
TEST_F(ZrLoginWinTest, FailedUserFolderFailsTheLogin)
{
    QTemporaryDir appData;
    // The template folder is there, so the plain file named "anna" is what stands in the way of
    // creating the user's folder.
    ASSERT_TRUE(QDir().mkpath(appData.filePath(QStringLiteral("UserData/default"))));
    QFile blocker(appData.filePath(QStringLiteral("UserData/anna")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto win = window();
    // Unlike a wrong password, this failure is reported in both modes: one notice is expected even
    // with showErrors set to false.
    for (bool showErrors : {false, true}) {
        ZrTest::ModalDriver driver("ZrLoginWin-userfolder");
        EXPECT_FALSE(win->checkUserLogin(QStringLiteral("anna"), QStringLiteral("geheim"),
                                         appData.path(), showErrors));
        EXPECT_EQ(win->userId(), 0);
        ASSERT_EQ(driver.notices.size(), 1) << showErrors;
        EXPECT_EQ(driver.notices.at(0).description,
                  QStringLiteral("Failed to create user directory '%1'!")
                      .arg(QDir::toNativeSeparators(blocker.fileName())));
    }
    // The obstacle must still be a file; the login may not delete or replace it to get its folder.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

// Takes the database through three states: active users with passwords, one active user with an
// empty password, then two of them. Just the middle state may log in without asking.
TEST_F(ZrLoginWinTest, SilentLoginOnlyForTheSingleActiveUserWithoutPassword)
{
    auto win = window();
    int userId = -1;
    // anna and bert have passwords.
    EXPECT_FALSE(win->checkSilentAdminLogin(userId));
    EXPECT_EQ(userId, 0);

    // Anna and Bert are switched off, and Carl and Dora were inactive from the start, which leaves
    // 11 as the one active user. User 12 also has an empty password but is inactive, so it must
    // not count.
    other(QStringLiteral("update sys_users set isactive = 'F' where id in (7, 8);\n"
                         "insert into sys_users (id, isactive, u_us, passwd) values (11, 'T', 'admin', '%1');\n"
                         "insert into sys_users (id, isactive, u_us, passwd) values (12, 'F', 'gast', '%2');")
              .arg(ZrBaseTest::pythonPasswordHash(11, QString()), ZrBaseTest::pythonPasswordHash(12, QString())));
    EXPECT_TRUE(win->checkSilentAdminLogin(userId));
    EXPECT_EQ(userId, 11);

    // With 11 and 12 both active the choice is no longer unique. The id must go back from 11 to 0
    // along with the refusal.
    other(QStringLiteral("update sys_users set isactive = 'T' where id = 12;"));
    EXPECT_FALSE(win->checkSilentAdminLogin(userId));
    EXPECT_EQ(userId, 0);
}

// Uses a single window for three attempts, so text left in the fields carries over from one to the
// next. The two failures must leave the window open, and the last attempt closes it.
TEST_F(ZrLoginWinTest, WindowRightAndWrongPasswordAndUnknownUser)
{
    auto win = shownWindow(QStringLiteral("anna"));
    EXPECT_EQ(edit(*win, "client")->text(), QStringLiteral("Testfirma"));
    EXPECT_EQ(edit(*win, "sign")->text(), QStringLiteral("anna"));
    EXPECT_EQ(edit(*win, "password")->echoMode(), QLineEdit::Password);
    // The sign is already filled in, so typing can start in the password field.
    EXPECT_EQ(win->focusWidget(), edit(*win, "password"));
    EXPECT_EQ(win->configFilePath(), QDir::toNativeSeparators(m_config.filePath(QStringLiteral("Workstation.ini"))));

    {
        // The driver has to exist before the click, because the notice it collects is opened as a
        // result of that click.
        ZrTest::ModalDriver driver("ZrLoginWin-wrong");
        QTest::keyClicks(edit(*win, "password"), QStringLiteral("falsch"));
        ZrBaseTest::screenshot(*win, "ZrLoginWin");
        click(*win, "ok");
        // Runs the event loop until the notice arrives; the test does not count on the check being
        // finished when the click returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.notices.isEmpty(); }, 10000));
        EXPECT_EQ(driver.notices.at(0).description, QStringLiteral("Unrecognized user name or password."));
        EXPECT_TRUE(win->isVisible());
    }
    {
        ZrTest::ModalDriver driver("ZrLoginWin-unknown");
        // The password field still holds "falsch", yet the notice must be the one for an unknown
        // user.
        edit(*win, "sign")->setText(QStringLiteral("niemand"));
        click(*win, "ok");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.notices.isEmpty(); }, 10000));
        EXPECT_EQ(driver.notices.at(0).description, QStringLiteral("Unrecognized user name."));
        EXPECT_TRUE(win->isVisible());
    }

    edit(*win, "sign")->setText(QStringLiteral(" Anna "));
    // keyClicks adds to the text already there, so without clearing, the field would hold
    // "falschgeheim".
    edit(*win, "password")->clear();
    QTest::keyClicks(edit(*win, "password"), QStringLiteral("geheim"));
    // Return in the password field has to work like the ok button.
    QTest::keyClick(edit(*win, "password"), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !win->isVisible(); }, 10000));
    EXPECT_EQ(win->result(), QDialog::Accepted);
    EXPECT_EQ(win->userId(), 7);
    // The blanks are gone but the capital letter stays, although u_us holds "anna".
    EXPECT_EQ(win->sign(), QStringLiteral("Anna"));
}

TEST_F(ZrLoginWinTest, CancelEndsTheModalRunWithZero)
{
    auto win = window();
    win->setup(m_config.path(), QStringLiteral("Missing.ini"), QStringLiteral("anna"));
    // No title: the file name is shown.
    EXPECT_EQ(edit(*win, "client")->text(), QStringLiteral("Missing.ini"));
    // Keeps the password from being entered again should the step be called more than once.
    bool typed = false;
    // Set up before exec(), which blocks until the dialog is closed; the cancel click has to come
    // from inside that loop. The step leaves modal windows other than the login window alone.
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [&](QWidget *modal) {
            if (modal != win.get())
                return false;
            if (!typed) {
                typed = true;
                QTest::keyClicks(edit(*win, "password"), QStringLiteral("geheim"));
            }
            click(*win, "cancel");
            return true;
        },
        QStringLiteral("the login window"))});
    // 0 is QDialog::Rejected. The right password was in the field, but cancelling must still leave
    // the window without a user.
    EXPECT_EQ(win->exec(), 0);
    EXPECT_EQ(win->userId(), 0);
}

TEST_F(ZrLoginWinTest, LanguagesOfferedWithNamesAndStoredChoice)
{
    // The order matters: the box is expected to keep it, so the indexes below, including 2 for the
    // stored fr_FR, refer to this list.
    const QList<QLocale> locales {QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")),
                                  QLocale(QStringLiteral("fr_FR")), QLocale(QStringLiteral("ja_JP"))};
    auto win = window(locales, QStringLiteral("fr_FR"));
    win->setup(m_config.path(), QStringLiteral("Workstation.ini"), QStringLiteral("anna"));
    auto *box = win->findChild<ZrComboBox *>(QStringLiteral("language"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 4);
    // Equal names once, different ones both; a language missing from the list by its own name.
    EXPECT_EQ(box->itemText(0), QStringLiteral("English*"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("German (Deutsch)"));
    EXPECT_EQ(box->itemText(2), QString::fromUtf8("French (Fran\u00e7ais)*"));
    EXPECT_EQ(box->itemText(3), QLocale(QStringLiteral("ja_JP")).nativeLanguageName() + QLatin1Char('*'));
    EXPECT_EQ(box->currentIndex(), 2);
    // The country's flag; none for a locale whose country has no flag file.
    EXPECT_EQ(box->itemIcon(1).pixmap(16, 11).toImage(),
              QIcon(QStringLiteral("/usr/share/flags/countries/16x11/de.png")).pixmap(16, 11).toImage());
    EXPECT_FALSE(box->itemIcon(2).isNull());
    EXPECT_TRUE(box->toolTip().startsWith(QStringLiteral("(*) Deutsch:")));

    auto unchosen = window(locales, QStringLiteral("xx_XX"));
    unchosen->setup(m_config.path(), QStringLiteral("Workstation.ini"), QStringLiteral("anna"));
    auto *other = unchosen->findChild<ZrComboBox *>(QStringLiteral("language"));
    // No entry matches xx_XX, so the selection falls back to the system's locale if it is offered
    // and otherwise to the first entry. The expected index is worked out here because it depends
    // on the machine running the test.
    const int system = locales.indexOf(QLocale::system());
    EXPECT_EQ(other->currentIndex(), system >= 0 ? system : 0);
}

TEST_F(ZrLoginWinTest, PasswordFunctions)
{
    // HashPassword: the size first, then the stored form with its zero byte.
    struct Case
    {
        int userId;
        const char *password;
        QString utf8;
    };
    // HashPassword takes bytes in Windows-1252, where \x80 is the euro sign. The third column
    // gives the same password as a QString for the comparison value.
    const Case cases[] = {{7, "geheim", QStringLiteral("geheim")},
                          {8, "\x80uro", QString::fromUtf8("\u20acuro")},
                          {3, "", QString()}};
    for (const Case &c : cases) {
        char hash[48];
        // The filler makes stray writes visible: the result takes indexes 0 to 39 and its zero
        // byte index 40, so index 41 must still be 'x'.
        std::memset(hash, 'x', sizeof hash);
        // A size of 41 is not accepted: the call sets it to 40 and leaves the buffer alone. The
        // second call passes that 40 and gets the hash. The size thus counts characters without
        // the zero byte, and the buffer needs one byte more.
        int size = 41;
        HashPassword(c.userId, c.password, hash, &size);
        EXPECT_EQ(size, 40);
        EXPECT_EQ(hash[0], 'x');
        HashPassword(c.userId, c.password, hash, &size);
        EXPECT_EQ(QString::fromLatin1(hash), ZrBaseTest::pythonPasswordHash(c.userId, c.utf8)) << c.userId;
        EXPECT_EQ(hash[41], 'x');
    }
    char untouched[48] = "keep";
    // Already the accepted size, so the null argument is the sole reason for each of the three
    // calls to write nothing.
    int size = 40;
    HashPassword(7, nullptr, untouched, &size);
    HashPassword(7, "geheim", nullptr, &size);
    HashPassword(7, "geheim", untouched, nullptr);
    EXPECT_STREQ(untouched, "keep");

    // HashPasswordOfUser takes no database argument, so the connection is made first.
    connectData();
    HashPasswordOfUser(9, "neu\x80");
    EXPECT_EQ(m_databases.value(QStringLiteral("select passwd from sys_users where id = 9;")),
              ZrBaseTest::pythonPasswordHash(9, QString::fromUtf8("neu\u20ac")));
    HashPasswordOfUser(9, nullptr);

    // Clear text becomes the stored form once; a second run changes nothing.
    const QString anna = ZrBaseTest::pythonPasswordHash(7, QStringLiteral("geheim"));
    const QString dora = ZrBaseTest::pythonPasswordHash(10, QStringLiteral("klar"));
    // A clear text outside Windows-1252 stays: its "?" form would let "??????" in.
    other(QString::fromUtf8("update sys_users set isactive = 'T' where id = 10;\n"
                            "insert into sys_users (id, isactive, name, u_us, passwd) values (12, "
                            "'T', 'Erin', 'erin', 'пароль');"));
    ZrSqlDatabase database(m_databases.dataSettings(), true);
    // The second run would hash the hash if stored forms were not recognised. Anna's value covers
    // the same case in the first run, as it was hashed from the start.
    for (int run = 0; run < 2; ++run) {
        ConvertPasswordToHash(database);
        EXPECT_EQ(m_databases.value(QStringLiteral("select passwd from sys_users where id = 10;")), dora) << run;
        EXPECT_EQ(m_databases.value(QStringLiteral("select passwd from sys_users where id = 7;")), anna) << run;
        EXPECT_EQ(m_databases.value(QStringLiteral("select passwd from sys_users where id = 12;")),
                  QString::fromUtf8("пароль"))
            << run;
    }
    // Dora's old password must still work after the conversion; this needs the update above that
    // made her active. Erin's row was left as clear text, and six question marks must not open it.
    auto win = window();
    EXPECT_TRUE(win->checkUserLogin(QStringLiteral("dora"), QStringLiteral("klar"), QString(), false));
    EXPECT_FALSE(
        win->checkUserLogin(QStringLiteral("erin"), QStringLiteral("??????"), QString(), false));
}

TEST_F(ZrLoginWinTest, UserDirectoryFromTheTemplateAndNeverOutside)
{
    QTemporaryDir appData;
    // The nested folder and file check that the template is copied with its subfolders.
    ASSERT_TRUE(QDir().mkpath(appData.filePath(QStringLiteral("UserData/default/Layouts"))));
    QFile file(appData.filePath(QStringLiteral("UserData/default/Layouts/start.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<layout/>");
    file.close();

    EXPECT_TRUE(EnsureUserDirectory(QStringLiteral("anna"), appData.path()));
    EXPECT_TRUE(QFile::exists(appData.filePath(QStringLiteral("UserData/anna/Layouts/start.xml"))));
    // An existing folder is kept as it is.
    QFile::remove(appData.filePath(QStringLiteral("UserData/anna/Layouts/start.xml")));
    // Succeeds without copying again: if the template were merged into an existing folder, the
    // start.xml removed above would be back.
    EXPECT_TRUE(EnsureUserDirectory(QStringLiteral("anna"), appData.path()));
    EXPECT_FALSE(QFile::exists(appData.filePath(QStringLiteral("UserData/anna/Layouts/start.xml"))));

    // An empty sign or an empty base path is refused, as there is no folder name to build from it.
    EXPECT_FALSE(EnsureUserDirectory(QString(), appData.path()));
    EXPECT_FALSE(EnsureUserDirectory(QStringLiteral("anna"), QString()));

    // Most of these would lead away from a folder directly below UserData: "../x" lands beside it,
    // "." is UserData itself and ".." its parent. The backslash is refused on every platform, and
    // so is a name that merely ends in dots.
    for (const char *sign : {"../x", "a/b", "a\\b", ".", "..", "x.."}) {
        ZrTest::ModalDriver driver("ZrLoginWin-userdirectory");
        EXPECT_FALSE(EnsureUserDirectory(QString::fromLatin1(sign), appData.path())) << sign;
        ASSERT_EQ(driver.notices.size(), 1) << sign;
        EXPECT_TRUE(driver.notices.at(0).description.startsWith(QStringLiteral("Failed to create user directory")));
    }
    // Checks the disk as well as the return values: the refused signs may not have left anything,
    // neither beside UserData nor in it. entryList sorts by name, hence "anna" before "default".
    EXPECT_EQ(QDir(appData.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {QStringLiteral("UserData")});
    EXPECT_EQ(QDir(appData.filePath(QStringLiteral("UserData"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList {QStringLiteral("anna"), QStringLiteral("default")}));

    // A successful check makes the directory of the trimmed sign.
    auto win = window();
    EXPECT_TRUE(win->checkUserLogin(QStringLiteral(" bert "), QString::fromUtf8("\u20acuro"), appData.path(), false));
    EXPECT_EQ(win->userId(), 8);
    EXPECT_TRUE(QFile::exists(appData.filePath(QStringLiteral("UserData/bert/Layouts/start.xml"))));
}

// Needs no database, so it does without the fixture. The functions return 0 for success and 1 for
// refusal, while release() returns the number of references left.
TEST(ZrLoginCreate, ReferencesAndInterface)
{
    EXPECT_EQ(ZrLoginCreate(nullptr), 1);
    ZrILogin *login = nullptr;
    ASSERT_EQ(ZrLoginCreate(&login), 0);
    ASSERT_NE(login, nullptr);
    auto *object = static_cast<ZrLogin *>(login);
    EXPECT_EQ(object->refCount(), 1);

    void *found = nullptr;
    // A successful query hands out a further reference, so the count goes from 1 to 2 and the
    // caller owes one more release().
    EXPECT_EQ(login->queryX(ZrILoginId, &found), 0);
    EXPECT_EQ(found, static_cast<void *>(login));
    EXPECT_EQ(object->refCount(), 2);
    // A copy of the valid id with just its last byte changed, so the comparison has to cover the
    // whole id. The refused query must leave the pointer null and add no reference.
    ZrID other = ZrILoginId;
    other.data4[7] = 2;
    found = nullptr;
    EXPECT_EQ(login->queryX(other, &found), 1);
    EXPECT_EQ(found, nullptr);

    EXPECT_EQ(login->release(), 1);
    // Gives up the last reference; neither login nor object may be used after this.
    EXPECT_EQ(login->release(), 0);
}

// Turns tracing and logging up fully, goes through the login and hashing paths with known
// passwords, then searches both outputs for the passwords and their hashes.
TEST_F(ZrLoginWinTest, NeitherLogNorSqlTraceHoldsPasswordsOrHashes)
{
    QTemporaryDir traceDir;
    const QString trace = traceDir.filePath(QStringLiteral("trace.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(trace));
    log4cpp::Category::getRoot().setPriority(log4cpp::Priority::DEBUG);
    // The caller owns the returned vector but not the categories in it. Each one is set
    // separately, because a category with a priority of its own does not take the root's.
    std::unique_ptr<std::vector<log4cpp::Category *>> categories(log4cpp::Category::getCurrentCategories());
    for (log4cpp::Category *category : *categories)
        category->setPriority(log4cpp::Priority::DEBUG);
    // Installed before the window is built, so messages from its construction and setup are caught
    // too.
    CapturedMessages messages;

    {
        auto win = shownWindow(QStringLiteral("anna"));
        QTest::keyClicks(edit(*win, "password"), QStringLiteral("falsch"));
        {
            ZrTest::ModalDriver driver("ZrLoginWin-traced");
            click(*win, "ok");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.notices.isEmpty(); }, 10000));
        }
        edit(*win, "password")->clear();
        QTest::keyClicks(edit(*win, "password"), QStringLiteral("geheim"));
        QTest::keyClick(edit(*win, "password"), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !win->isVisible(); }, 10000));
        EXPECT_EQ(win->userId(), 7);
        int userId = 0;
        EXPECT_TRUE(win->loginWithCommandLine(QStringLiteral("bert"), QString::fromUtf8("\u20acuro"), &userId));
        EXPECT_FALSE(win->checkSilentAdminLogin(userId));
    }
    // Covers the two paths that write hashes without a window: setting one user's password and
    // converting clear text in the table.
    connectData();
    HashPasswordOfUser(9, "Kennwort9");
    other(QStringLiteral("update sys_users set isactive = 'T', passwd = 'Kennwort10' where id = 10;"));
    ZrSqlDatabase database(m_databases.dataSettings(), true);
    ConvertPasswordToHash(database);
    // Proves that the conversion really took place; otherwise the missing hash in the outputs
    // would say nothing.
    ASSERT_EQ(m_databases.value(QStringLiteral("select passwd from sys_users where id = 10;")),
              ZrBaseTest::pythonPasswordHash(10, QStringLiteral("Kennwort10")));

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString traced = QString::fromUtf8(file.readAll());
    const QString logged = CapturedMessages::lines.join(QLatin1Char('\n'));
    // The run was traced and logged at all.
    EXPECT_TRUE(traced.contains(QStringLiteral("sys_users"), Qt::CaseInsensitive));
    EXPECT_FALSE(logged.isEmpty());
    // Includes the hash of the wrong attempt, since a check may calculate it even though it is
    // stored nowhere, and the hashes of an empty password for users 7 and 8.
    const QString secrets[] = {QStringLiteral("geheim"),
                               QStringLiteral("falsch"),
                               QString::fromUtf8("\u20acuro"),
                               QStringLiteral("Kennwort9"),
                               ZrBaseTest::pythonPasswordHash(7, QStringLiteral("geheim")),
                               ZrBaseTest::pythonPasswordHash(7, QStringLiteral("falsch")),
                               ZrBaseTest::pythonPasswordHash(8, QString::fromUtf8("\u20acuro")),
                               ZrBaseTest::pythonPasswordHash(9, QStringLiteral("Kennwort9")),
                               ZrBaseTest::pythonPasswordHash(10, QStringLiteral("Kennwort10")),
                               ZrBaseTest::pythonPasswordHash(7, QString()),
                               ZrBaseTest::pythonPasswordHash(8, QString())};
    for (const QString &secret : secrets) {
        // Ignoring case also finds a hash written with capital letters.
        EXPECT_FALSE(traced.contains(secret, Qt::CaseInsensitive)) << secret.toStdString();
        EXPECT_FALSE(logged.contains(secret, Qt::CaseInsensitive)) << secret.toStdString();
    }
}

TEST_F(ZrLoginWinTest, LanguageFileReadWithItsByteOrderMarkAndBadLinesSkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LanguageNames.csv"));
    {
        // The inner block flushes the stream and closes the file before the window reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream stream(&file);
        // The byte order mark becomes the first character of the file. If the reader kept it, the
        // first name would not be plain "German".
        stream.setCodec("UTF-16LE");
        stream.setGenerateByteOrderMark(true);
        // A valid line has seven fields separated by tabs. The English line lacks the last one,
        // the blank line has to be passed over silently, and German comes twice to show which
        // entry is kept.
        stream << "German\tDeutsch\tde\tdeu\tDE\tLatn\tltr\n"
               << "English\tEnglish\ten\teng\tUS\tLatn\n"
               << "\n"
               << QString::fromUtf8("Japanese\t\u65e5\u672c\u8a9e\tja\tjpn\tJP\tJpan\tltr\n")
               << "German\tHochdeutsch\tde\tdeu\tDE\tLatn\tltr\n";
    }
    // Must be in place before the window loads its language names, and stays until the end of the
    // test.
    ResourceReplacement replacement(QStringLiteral(":/Texts/LanguageNames.csv"), path);
    CapturedMessages messages;

    auto win = window({QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("ja_JP"))});
    win->setup(m_config.path(), QStringLiteral("Workstation.ini"), QStringLiteral("anna"));
    auto *box = win->findChild<ZrComboBox *>(QStringLiteral("language"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    // The later line of a code wins; the six-field line counts as missing.
    EXPECT_EQ(box->itemText(0), QStringLiteral("German (Hochdeutsch)"));
    EXPECT_EQ(box->itemText(1), QLocale(QStringLiteral("en_US")).nativeLanguageName() + QLatin1Char('*'));
    EXPECT_EQ(box->itemText(2), QString::fromUtf8("Japanese (\u65e5\u672c\u8a9e)*"));
    // Comparing the whole filtered list also proves that the blank line gave no such message.
    EXPECT_EQ(CapturedMessages::lines.filter(QStringLiteral("Invalid column count")),
              QStringList {QStringLiteral("Invalid column count in LanguageNames.csv, Line: "
                                          "'English\tEnglish\ten\teng\tUS\tLatn'")});
}

TEST_F(ZrLoginWinTest, OneSilentOkPerProcessOnTheSampleDatabase)
{
    // The db_info row marks the database as the sample one, and user 20 has an empty password, so
    // the window can log in without typing.
    other(QStringLiteral("insert into db_info (infotype, infovalue) values (1, 'demo');\n"
                         "insert into sys_users (id, isactive, name, u_us, passwd) values (20, 'T', 'Zr', 'zr', '%1');")
              .arg(ZrBaseTest::pythonPasswordHash(20, QString())));

    auto first = window();
    first->setup(m_config.path(), QStringLiteral("Workstation.ini"), QStringLiteral("zr"));
    // Connected before show(). wait() needs a signal that arrives after it is called, which works
    // because the check is queued and not run inside show().
    QSignalSpy firstAccepted(first.get(), &QDialog::accepted);
    {
        ZrTest::ModalDriver driver("ZrLoginWin-silent");
        first->show();
        ASSERT_TRUE(firstAccepted.wait(10000));
        EXPECT_TRUE(driver.notices.isEmpty());
    }
    EXPECT_EQ(first->userId(), 20);
    EXPECT_FALSE(first->isVisible());

    // Same database, user and setup as the first window, so the one difference is that this
    // process has already had its silent login. For the same reason the first half depends on no
    // earlier silent login in this process.
    auto second = window();
    second->setup(m_config.path(), QStringLiteral("Workstation.ini"), QStringLiteral("zr"));
    QSignalSpy secondAccepted(second.get(), &QDialog::accepted);
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get(), 10000));
    // A requested check is queued: once the posted events are through it would have run.
    QCoreApplication::sendPostedEvents();
    // Handles whatever the posted events set off in turn, before the counts below are taken as
    // final.
    QCoreApplication::processEvents();
    EXPECT_EQ(secondAccepted.count(), 0);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->userId(), 0);
    EXPECT_EQ(firstAccepted.count(), 1);
}

} // namespace
