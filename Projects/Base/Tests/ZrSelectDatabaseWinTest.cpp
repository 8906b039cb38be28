/*
 * Checks the database selection dialog and the connection test by answering their modal windows
 * from inside the blocking calls. A driver object is set up before each dialog call, looks at or
 * edits the window while the call runs and then closes it, after which the test compares the
 * variables the call was given. The connection test works on ODBC ini files in a temporary folder,
 * which have to be written and announced through the environment before the first connection.
 */
#include "ZrBaseTestSupport.h"

#include "ZrSelectDatabaseWin.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <functional>

#include <dlfcn.h>

namespace {

// This path goes into odbcinst.ini as it stands, so the connection test needs the SQLite ODBC
// library at exactly this place.
const char *const kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Answers the window of the type that a modal run waits for: the handler looks at it once, then
// it is accepted (or rejected). count() is the number of windows that came up.
template <typename Widget>
class Driver
{
public:
    Driver(std::function<void(Widget &)> handler, bool accept)
        : m_driver({ZrTest::ModalDriver::Step(
            [this, handler, accept](QWidget *modal) {
                // A modal window of another type is left alone and answered with false, so the
                // handler is never called with the wrong class.
                auto *widget = qobject_cast<Widget *>(modal);
                if (!widget)
                    return false;
                // The flag is set before the handler runs. A further call of this step, even one
                // from within the handler, still closes the window but doesn't repeat the edits
                // and checks.
                if (!m_seen) {
                    m_seen = true;
                    handler(*widget);
                }
                if (accept)
                    widget->accept();
                else
                    widget->reject();
                return true;
            },
            QString::fromLatin1(Widget::staticMetaObject.className()))})
    {
    }
    int count() const { return m_driver.notices.size(); }

private:
    // Declared before m_driver, whose step uses this flag through the captured this: members are
    // built in this order and destroyed in reverse, so the flag outlives the driver.
    bool m_seen = false;
    ZrTest::ModalDriver m_driver;
};

// Start values for the five variables the dialog reads and writes. None is empty or zero, so a
// lost value shows, and a fresh object serves as the expected state after cancelling.
struct Values
{
    ZrString server = QStringLiteral("db-host");
    ZrString database = QStringLiteral("stock");
    ZrString user = QStringLiteral("reader");
    ZrString password = QStringLiteral("secret");
    int port = 1433;
};

// Looks the field up by its object name and gives null if there is none. The result is a plain
// QWidget because the port is a spin box and the other four are line edits.
QWidget *field(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(QLatin1String(name));
}

// Expects a QLineEdit or a QSpinBox: what isn't a line edit is taken for a spin box.
bool readOnly(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->isReadOnly();
    return qobject_cast<QSpinBox *>(widget)->isReadOnly();
}

} // namespace

TEST(SelectDatabaseDialog, MaskBitsDecideWhichFieldsCanBeEdited)
{
    ZrBaseTest::application();
    struct Case
    {
        int mask;
        QVector<const char *> editable;
    };
    // Each bit is tried alone, so two swapped bits would be noticed, and 31 = 1 + 2 + 4 + 8 + 16
    // opens the five fields together.
    const Case cases[] = {{0, {}},
                          {1, {"server"}},
                          {2, {"database"}},
                          {4, {"user"}},
                          {8, {"password"}},
                          {16, {"port"}},
                          {31, {"server", "database", "user", "password", "port"}}};
    for (const Case &c : cases) {
        Values values;
        Driver<ZrSelectDatabaseWin> driver([&](ZrSelectDatabaseWin &window) {
            for (const char *name : {"server", "database", "user", "password", "port"}) {
                const bool editable = c.editable.contains(name);
                QWidget *widget = field(window, name);
                // A failed ASSERT leaves just this handler. The driver then still accepts the
                // window, so the modal call returns instead of hanging.
                ASSERT_NE(widget, nullptr) << name;
                // A field whose bit is missing has to be both disabled and read-only; one whose
                // bit is set has to be neither.
                EXPECT_EQ(widget->isEnabled(), editable) << c.mask << name;
                EXPECT_EQ(readOnly(widget), !editable) << c.mask << name;
            }
            if (c.mask == 0) {
                EXPECT_EQ(window.windowTitle(), QStringLiteral("Select Database"));
                EXPECT_EQ(qobject_cast<QLineEdit *>(field(window, "password"))->echoMode(), QLineEdit::Password);
                // The values handed in have to be shown even though mask 0 lets none of them be
                // edited.
                EXPECT_EQ(window.server(), QStringLiteral("db-host"));
                EXPECT_EQ(window.port(), 1433);
                ZrBaseTest::screenshot(window, "Database/ZrSelectDatabaseWin-readonly");
            }
        }, true);
        // Accepting without changes still answers true with the values as they were.
        EXPECT_TRUE(SelectDatabaseDialog(nullptr, c.mask, &values.server, &values.database, &values.user,
                                         &values.password, &values.port));
        EXPECT_EQ(driver.count(), 1) << c.mask;
        EXPECT_EQ(values.server, QStringLiteral("db-host"));
        EXPECT_EQ(values.port, 1433);
    }
}

// Makes the same edits twice with mask 31 and varies only the way the window is closed, so any
// difference in the variables comes from accepting or cancelling.
TEST(SelectDatabaseDialog, AcceptingWritesAllFiveBackCancellingNone)
{
    ZrBaseTest::application();
    const auto edit = [](ZrSelectDatabaseWin &window) {
        qobject_cast<QLineEdit *>(field(window, "server"))->setText(QStringLiteral("other-host"));
        qobject_cast<QSpinBox *>(field(window, "port"))->setValue(3050);
        qobject_cast<QLineEdit *>(field(window, "database"))->setText(QStringLiteral("sales"));
        qobject_cast<QLineEdit *>(field(window, "user"))->setText(QStringLiteral("writer"));
        qobject_cast<QLineEdit *>(field(window, "password"))->setText(QStringLiteral("changed"));
    };

    Values accepted;
    {
        Driver<ZrSelectDatabaseWin> driver([&](ZrSelectDatabaseWin &window) {
            edit(window);
            window.adjustSize();
            ZrBaseTest::screenshot(window, "Database/ZrSelectDatabaseWin");
        }, true);
        EXPECT_TRUE(SelectDatabaseDialog(nullptr, 31, &accepted.server, &accepted.database, &accepted.user,
                                         &accepted.password, &accepted.port));
        EXPECT_EQ(driver.count(), 1);
    }
    EXPECT_EQ(accepted.server, QStringLiteral("other-host"));
    EXPECT_EQ(accepted.port, 3050);
    EXPECT_EQ(accepted.database, QStringLiteral("sales"));
    EXPECT_EQ(accepted.user, QStringLiteral("writer"));
    EXPECT_EQ(accepted.password, QStringLiteral("changed"));

    Values cancelled;
    {
        Driver<ZrSelectDatabaseWin> driver([&](ZrSelectDatabaseWin &window) { edit(window); }, false);
        EXPECT_FALSE(SelectDatabaseDialog(nullptr, 31, &cancelled.server, &cancelled.database, &cancelled.user,
                                          &cancelled.password, &cancelled.port));
        EXPECT_EQ(driver.count(), 1);
    }
    const Values untouched;
    EXPECT_EQ(cancelled.server, untouched.server);
    EXPECT_EQ(cancelled.port, untouched.port);
    EXPECT_EQ(cancelled.database, untouched.database);
    EXPECT_EQ(cancelled.user, untouched.user);
    EXPECT_EQ(cancelled.password, untouched.password);
    // The window is gone with the call.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<ZrSelectDatabaseWin *>(top), nullptr);
}

// The driver manager reads where its files are once per process; each test runs in a process of
// its own.
TEST(TestDatabaseConnection, OpensASQLiteSourceAndReportsFailuresOnce)
{
    ZrBaseTest::application();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // True only if the file opened and took the whole text. The local QFile closes at the end of
    // the lambda, so the text is on disk before the driver manager looks for it.
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile file(folder.filePath(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // unixODBC loads its configuration library for each connection and unloads it afterwards,
    // leaving its cache of the ini files behind: kept loaded, the cache stays reachable.
    ASSERT_NE(dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE), nullptr);
    // Defines the driver name SQLite3, which both sources in odbc.ini refer to.
    ASSERT_TRUE(write("odbcinst.ini", QByteArray("[SQLite3]\nDriver = ") + kDriver + "\n"));
    const QByteArray driver = "Driver = SQLite3\n";
    // Stock lies in the existing folder, so SQLite can create its file. Missing points into the
    // subfolder none, which isn't created, so opening it has to fail.
    ASSERT_TRUE(write("odbc.ini", "[Stock]\n" + driver + "Database = " + folder.filePath("stock.db").toLocal8Bit()
                                      + "\n\n[Missing]\n" + driver + "NoCreat = 1\nDatabase = "
                                      + folder.filePath("none/missing.db").toLocal8Bit() + "\n"));
    // ODBCSYSINI names the folder with the two ini files. ODBCINI names a user file that isn't
    // written, and HOME is moved too, so sources set up on the machine don't get in.
    qputenv("ODBCSYSINI", folder.path().toLocal8Bit());
    qputenv("ODBCINI", folder.filePath("user.ini").toLocal8Bit());
    qputenv("HOME", folder.path().toLocal8Bit());

    QStringList texts;
    QStringList titles;
    ZrTest::ModalDriver boxes("", {}, [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        texts << box->text();
        titles << box->windowTitle();
        // The texts are emptied before each failing call, so this holds for the first box of each
        // such call, not just once in the test.
        if (texts.size() == 1)
            ZrBaseTest::screenshot(*box, "Database/TestDatabaseConnection-warning");
    });

    EXPECT_TRUE(TestDatabaseConnection(nullptr, QStringLiteral("Stock"), QString(), QString()));
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('\n'));
    // Qt keeps named connections for the whole process, so none may stay registered under this
    // name after a call, whether it succeeded or failed.
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("SQLServer")));

    const QString prefix = QStringLiteral("An error occurred while opening the connection: ");
    // Missing is configured but can't be opened, while Unknown has no entry in odbc.ini. Both ways
    // to fail have to end in exactly one box.
    for (const char *source : {"Missing", "Unknown"}) {
        texts.clear();
        titles.clear();
        EXPECT_FALSE(TestDatabaseConnection(nullptr, QString::fromLatin1(source), QStringLiteral("user"),
                                            QStringLiteral("wrong")));
        // An ASSERT, because texts[0] is read below and would be out of range without a box.
        ASSERT_EQ(texts.size(), 1) << source;
        EXPECT_EQ(titles.value(0), QStringLiteral("Unable to open database"));
        EXPECT_TRUE(texts[0].startsWith(prefix)) << qPrintable(texts[0]);
        // The driver's own words follow.
        EXPECT_GT(texts[0].size(), prefix.size() + 5) << qPrintable(texts[0]);
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("SQLServer"))) << source;
    }

    // What a user types for user and password stays their value: it adds no attribute of its own
    // (here the database of another source) and may hold ";", "=" and braces.
    for (const QString &user : {QStringLiteral("x;Database=") + folder.filePath(QStringLiteral("stock.db")),
                                QStringLiteral("x};Database=") + folder.filePath(QStringLiteral("stock.db"))}) {
        texts.clear();
        // If the part after the semicolon counted as an attribute, Missing would open stock.db and
        // the call would answer true. The second value starts with a closing brace, which would
        // end a value quoted in braces.
        EXPECT_FALSE(TestDatabaseConnection(nullptr, QStringLiteral("Missing"), user, QString())) << qPrintable(user);
        EXPECT_EQ(texts.size(), 1) << qPrintable(user);
    }
    texts.clear();
    EXPECT_TRUE(TestDatabaseConnection(nullptr, QStringLiteral("Stock"), QStringLiteral("a{b}=c; "),
                                       QStringLiteral("p;w}d=")));
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('\n'));
    // Three attempts were made on Missing, one in the first loop and two in the second, and none
    // may leave a file behind.
    EXPECT_FALSE(QFile::exists(folder.filePath("none/missing.db")));
}
