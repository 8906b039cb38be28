// The recorded versions of db_version, read from databases of the fixture's Firebird server.

#include "ZrDatabaseVersionsTestSupport.h"
#include "ZrSqlExecutionException.h"
#include "ZrStandardSqlDatabaseVersions.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using ZrScriptTest::joined;
using ZrScriptTest::readable;

class StandardSqlDatabaseVersions : public ZrScriptTest::VersionsDatabaseTest
{
};

TEST_F(StandardSqlDatabaseVersions, AnswersFromTheRecordedRows)
{
    struct Case
    {
        const char *what;
        QStringList rows;
        QStringList all;
        QString newest; // empty: none
        QStringList between; // 7.3.0.5 to 7.4.0.9
    } cases[] = {
        {"empty table", {}, {}, {}, {}},
        {"rows, duplicates and NULLs",
         {"7, 4, 9", "7, 3, 5", "7, 4, 10", "7, 3, 4", "7, 4, 9", "7, 4, NULL", "NULL, NULL, NULL", "6, 9, 99"},
         // A NULL column reads as 0; the table sorts NULL first, as 0 would.
         {"0.0.0.0", "6.9.0.99", "7.3.0.4", "7.3.0.5", "7.4.0.0", "7.4.0.9", "7.4.0.9", "7.4.0.10"},
         "7.4.0.10",
         // Both bounds included, the duplicate twice; a NULL column fails the range condition.
         {"7.3.0.5", "7.4.0.9", "7.4.0.9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setVersionRows(c.rows);
        const auto versions = ZrStandardSqlDatabaseVersions::New(connection());
        EXPECT_EQ(readable(versions->all()), joined(c.all));
        const std::optional<ZrVersion> newest = versions->newest();
        EXPECT_EQ((newest ? newest->complete() : QString()).toStdString(), c.newest.toStdString());
        EXPECT_EQ(readable(versions->between(ZrVersion(7, 3, 5), ZrVersion(7, 4, 9))), joined(c.between));
        EXPECT_TRUE(versions->between(ZrVersion(7, 4, 9), ZrVersion(7, 3, 5)).isEmpty());
        const bool recorded = !c.rows.isEmpty();
        EXPECT_EQ(versions->exists(ZrVersion(7, 4, 9)), recorded);
        // The third component is not in the table and is not compared.
        EXPECT_EQ(versions->exists(ZrVersion(7, 4, 3, 9)), recorded);
        EXPECT_FALSE(versions->exists(ZrVersion(7, 4, 8)));
    }
}

TEST_F(StandardSqlDatabaseVersions, MissingTableThrowsExecutionExceptionWithTheServersText)
{
    setVersionRows({}, false);
    const auto versions = ZrStandardSqlDatabaseVersions::New(connection());
    const std::function<void()> calls[] = {
        [&] { versions->all(); },
        [&] { versions->newest(); },
        [&] { versions->between(ZrVersion(7, 3, 5), ZrVersion(7, 4, 9)); },
        [&] { versions->exists(ZrVersion(7, 4, 9)); },
    };
    for (const auto &call : calls) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const ZrSqlExecutionException &e) {
            EXPECT_NE(std::string(e.what()).find("DB_VERSION"), std::string::npos) << e.what();
        }
    }
}

} // namespace
