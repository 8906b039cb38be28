#pragma once

// What the tests of the application base share: one application object for the whole program
// (the singletons' clean-up runs when it goes), product databases on the fixture's server, and
// isql-fb as the second program that looks at and changes them.

#include "ZrDatabaseConnectionSettings.h"
#include "ZrModalDriver.h"
#include "ZrTestDatabase.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

class ZrSqlDatabase;

// Texts compared as UTF-8 so that a failure shows them.
#define EXPECT_QEQ(actual, expected) EXPECT_EQ(QString(actual).toStdString(), QString(expected).toStdString())

namespace ZrBaseTest {

// Makes the program's application object on first use; it lives until the tests end.
QApplication *application();

// Sets the program's arguments after its name (as QCoreApplication::arguments() reports them).
void setArguments(const QList<QByteArray> &arguments);

// Saves the widget's picture as "<name>.png" in the tests' screenshot folder.
void screenshot(QWidget &widget, const char *name);

// The stored form of a password as python3's hashlib makes it: SHA-1 over the Windows-1252 bytes
// of the user id, the password and the product's suffix.
QString pythonPasswordHash(int userId, const QString &password);

// Processes events until done() or the time is up.
bool waitFor(const std::function<bool()> &done, int milliseconds = 20000);

// Returns once the worker thread of the connection has handled what was queued to it before: an
// event registration of the connection is then on the server.
void settle(ZrSqlDatabase &database);

// A square picture of one colour in an image format Qt writes ("PNG", "BMP"), for blob columns.
QByteArray pictureBytes(int size, const QColor &colour, const char *format);
// The bytes as an SQL hex literal, x'...'.
QString hexLiteral(const QByteArray &bytes);

// A data database (product schema) and a files database on the fixture's server.
class Databases
{
public:
    // False, with the reason in error, when the server or isql-fb failed.
    bool create(QString *error);

    ZrDatabaseConnectionSettings dataSettings(const QString &user = QString(), const QString &password = QString()) const;
    ZrDatabaseConnectionSettings filesSettings() const;
    const ZrTest::FirebirdServer &server() const { return m_server; }
    QString dataPath() const { return m_dataPath; }
    QString filesPath() const { return m_filesPath; }

    // Runs statements through isql-fb as SYSDBA (or the given user) on the data database and
    // returns its output, or the error text with ok false.
    QString isql(const QString &sql, bool *ok = nullptr, const QString &user = QString(),
                 const QString &password = QString(), const QString &path = QString()) const;
    // The first value of the first row of a query, read by isql-fb, as trimmed text.
    QString value(const QString &sql, const QString &path = QString()) const;

private:
    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zrb-XXXXXX")};
    ZrTest::FirebirdServer m_server;
    QString m_dataPath;
    QString m_filesPath;
};

// Tests on databases made for each test. connectData() connects the data database; both
// connections end after the test.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void connectData();
    // Statements through isql-fb, a second attachment; the test fails when they fail.
    void other(const QString &sql);

    Databases m_databases;
};

// Database tests of settings: the data database connected and the settings working for user
// kSettingsUser with the cache off, so that every read goes to the database; the previous user
// context and the cache come back after the test.
class SettingsTest : public DatabaseTest
{
protected:
    static constexpr int kSettingsUser = 5;

    void SetUp() override;
    void TearDown() override;

private:
    int m_previousUser = 0;
};

// Statements for isql-fb that write the users and groups the group windows are tested on: user
// 10 "Anna Berg" with her own group 105 in place of the one the schema makes, the groups 101
// "Admins" ("Top group"), 102 named as given and the inactive 103 "Old sales".
QString groupRowsSql(const QString &groupName102);

// Statements for isql-fb that write the users and groups the rights are tested on: user 7 "anna"
// with the own group the schema makes for her, the groups G1 (100) and G2 (101), the internal
// group 200 and the given links (parent, child), where child 0 is anna's own group. Groups made
// afterwards get ids above 500.
QString rightsGroupRowsSql(bool g2Active, const QList<QPair<int, int>> &links);

// Takes the URLs the desktop would open, for the schemes of web pages and mail, instead of a
// browser or mail program.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace ZrBaseTest
