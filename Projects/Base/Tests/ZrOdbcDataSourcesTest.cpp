/*
 * Checks the list of ODBC data source names against ini files written to a temporary folder.
 * Environment variables point the driver manager at that folder, so they must be set before the
 * first call that lists names.
 */
#include "ZrOdbcDataSources.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const char *const kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // A short or failed write gives false; the file closes on return, before anything reads it.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

// The driver manager reads where its files are once per process; each test runs in a process of
// its own.
TEST(ZrOdbcEnumAvailableDsn, NamesOfTheUserAndSystemFilesInFileOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray driver = QByteArray("Driver = ") + kDriver + "\nDatabase = /nonexistent.db\n";
    ASSERT_TRUE(writeText(folder.filePath("odbcinst.ini"), QByteArray("[SQLite3]\nDriver = ") + kDriver + "\n"));
    ASSERT_TRUE(writeText(folder.filePath("odbc.ini"),
                          "[Zeta]\n" + driver + "\n[Alpha]\n" + driver + "\n[Mitte Ä]\n" + driver));
    ASSERT_TRUE(writeText(folder.filePath("user.ini"), "[Own]\n" + driver));
    qputenv("ODBCSYSINI", folder.path().toLocal8Bit());
    qputenv("ODBCINI", folder.filePath("user.ini").toLocal8Bit());
    qputenv("HOME", folder.path().toLocal8Bit());

    const QStringList names = ZrOdbcEnumAvailableDsn();
    ASSERT_EQ(names.size(), 4) << qPrintable(names.join(", "));
    EXPECT_TRUE(names.contains("Own"));
    // The place of the user's entry is left open. Zeta before Alpha shows that the system names
    // are not sorted.
    QStringList system = names;
    system.removeAll("Own");
    // Each byte of the UTF-8 name becomes one character, so the Ä counts as two.
    EXPECT_EQ(system, (QStringList {"Zeta", "Alpha", QString::fromLatin1("Mitte \xc3\x84")}));
}

TEST(ZrOdbcEnumAvailableDsn, NoFilesGiveAnEmptyList)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qputenv("ODBCSYSINI", folder.path().toLocal8Bit());
    // This file is never created, and HOME points to the empty folder too, so no real user's
    // sources get in.
    qputenv("ODBCINI", folder.filePath("none.ini").toLocal8Bit());
    qputenv("HOME", folder.path().toLocal8Bit());
    EXPECT_TRUE(ZrOdbcEnumAvailableDsn().isEmpty());
}
