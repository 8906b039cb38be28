/*
 * Checks how a ZrSqlScriptFile reads a version out of its file name and when two such objects
 * count as equal. Names that fit the rule are compared with a ZrVersion built by hand, names that
 * break it must raise ZrInvalidScriptFileName, and equality is tested on the path, not on the
 * version. No test creates a file, so the paths need not exist.
 */
#include "ZrInvalidScriptFileName.h"
#include "ZrSqlScriptFile.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(ZrSqlScriptFile, VersionComesFromTheFirstSecondAndFourthDigitPair)
{
    // The third digit pair is dropped: 07 04 12 09 gives 7.4.9. Text between the eight digits and
    // .sql is accepted, even a ninth digit.
    struct Case
    {
        const char *path;
        int major, minor, build;
    } cases[] = {
        {"/opt/Updates/upd_e07040009.sql", 7, 4, 9},
        {"upd_e99999999.sql", 99, 99, 99},
        {"upd_e00000000.sql", 0, 0, 0},
        {"upd_e07041209_indexes.sql", 7, 4, 9},
        {"upd_e070400091.sql", 7, 4, 9},
        {"/some dir/upd_e07040009 with blanks.sql", 7, 4, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const ZrVersion version = ZrSqlScriptFile(QString::fromUtf8(c.path)).version();
        EXPECT_EQ(version.compare(ZrVersion(c.major, c.minor, 0, c.build)), 0) << version.complete().toStdString();
    }
    EXPECT_EQ(ZrSqlScriptFile(QStringLiteral("upd_e07040009.sql")).version().readable(), QStringLiteral("7.4.9"));
}

TEST(ZrSqlScriptFile, NameOutsideTheRuleThrowsWithExactlyTheName)
{
    // Each name breaks one part of the rule, such as letter case, digit count, the dot, or extra
    // text before or after.
    const char *names[] = {
        "upd_e07040009.SQL", "Upd_e07040009.sql",     "upd_e0704000.sql",   "upd_e0704009.sql",
        "upd_e07040009sql",  "upd_e07040009.sql ",    "x_upd_e07040009.sql", "upd_e07040009.sql.bak",
        "UPD_E07040009.SQL", "upd_e０７040009.sql", // full-width digits
    };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const ZrSqlScriptFile script(QStringLiteral("/tmp/") + QString::fromUtf8(name));
        try {
            script.version();
            ADD_FAILURE() << "no exception";
        } catch (const ZrInvalidScriptFileName &e) {
            // The folder /tmp/ must not appear in the text. what() is decoded as local 8-bit, so
            // the full-width name survives only under a locale that can encode it, such as UTF-8.
            EXPECT_EQ(QString::fromLocal8Bit(e.what()), QString::fromUtf8(name));
        }
        // Nothing is cached: every call throws again.
        EXPECT_THROW(script.version(), ZrInvalidScriptFileName);
    }
}

TEST(ZrSqlScriptFile, EqualityComparesAbsolutePathsExactly)
{
    // A relative path is taken against the current directory.
    EXPECT_TRUE(ZrSqlScriptFile(QStringLiteral("upd_e07040009.sql"))
                == ZrSqlScriptFile(QFileInfo(QDir::currentPath() + QStringLiteral("/upd_e07040009.sql"))));
    EXPECT_TRUE(ZrSqlScriptFile(QStringLiteral("/a/notes.txt")) == ZrSqlScriptFile(QStringLiteral("/a/notes.txt")));
    EXPECT_FALSE(ZrSqlScriptFile(QStringLiteral("/a/upd_e07040009.sql"))
                 == ZrSqlScriptFile(QStringLiteral("/A/upd_e07040009.sql")));
    // Versions may be equal while the files are not.
    const ZrSqlScriptFile first(QStringLiteral("/a/upd_e07040009.sql"));
    // 07 04 11 09 differs from 07 04 00 09 only in the dropped third pair, so both read as 7.4.9.
    const ZrSqlScriptFile second(QStringLiteral("/a/upd_e07041109.sql"));
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first.version().compare(second.version()), 0);
}

} // namespace
