/*
 * Tests reading program variables whose values lie as ini text in database columns. A definition
 * row gives a variable its name, its group, which names the ini section, and its location, which
 * picks the table holding the text. The fixture first stores definitions and settings, then
 * connects the data connection that the tests pass to each read. The tests cover defaults and type
 * conversion, the choice of row by location, and how a section header is recognised.
 */
#include "ZrBaseTestSupport.h"

#include "ZrParamEngine.h"
#include "ZrSqlConnections.h"


namespace {

// Stores the rows before connecting. The settings tables hold the same key, Where, with a
// different value each, so the value read tells which row was used.
class ZrParamEngineTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here; the same holds for the script below.
        if (HasFatalFailure())
            return;
        // Group 2 has no section anywhere; variable 9 is in group 7, which does not exist.
        other(QStringLiteral(
            "insert into sys_vargroup values (1, 'Common');\n"
            "insert into sys_vargroup values (2, 'Nowhere');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (1, 1, 'Flag', 'G', 'false');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (2, 1, 'One', '', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (3, 1, 'Count', null, '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (4, 1, 'Word', 'G', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (5, 1, 'Missing', 'G', 'x');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (6, 2, 'Flag', 'G', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (9, 7, 'Flag', 'G', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (10, 1, 'Where', 'user', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (11, 1, 'Where', 'Station', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (12, 1, 'Where', 'o', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (13, 1, 'Where', 'Global', '');\n"
            "insert into sys_vardef (id, id_group, variablename, location, defaultvalue) values (14, 1, 'Where', '', '');\n"
            "insert into sys_settings values (1, '[Other]' || ascii_char(10) || 'Flag=false' || ascii_char(10) ||\n"
            "  '[Common]' || ascii_char(10) || 'Flag = TRUE ; set by hand' || ascii_char(10) || 'One=1' ||\n"
            "  ascii_char(10) || 'Count=abc' || ascii_char(10) || 'Word= Grüße ' || ascii_char(10) || 'Where=global');\n"
            "insert into sys_users (id, name, settings) values (4, 'u', '[Common]' || ascii_char(10) || 'Where=user');\n"
            "insert into sys_workstations (id, name, settings) values (5, 'w', '[Common]' || ascii_char(10) || "
            "'Where=station');\n"
            "insert into pj_project (id, name, settings) values (6, 'p', '[Common]' || ascii_char(10) || "
            "'Where=project');"));
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

TEST_F(ZrParamEngineTest, GlobalReadsAndTheirDefaults)
{
    // Variable 1 reads "Flag = TRUE ; set by hand": blanks and the trailing comment are dropped,
    // and the earlier Flag=false under [Other] must not be taken.
    ZrSqlDatabase &database = *GetDatabaseData();
    // Only a text "true" in any case is true; the stored default of the variable is not used.
    EXPECT_TRUE(ZrParamEngine::readGlobalBool(1, database, false));
    // The stored text is "1", which is not "true", so the result is false although the default
    // passed is true.
    EXPECT_FALSE(ZrParamEngine::readGlobalBool(2, database, true));
    // Variable 99 has no definition. Asking with both defaults shows that the answer is the one
    // passed in.
    EXPECT_TRUE(ZrParamEngine::readGlobalBool(99, database, true));
    EXPECT_FALSE(ZrParamEngine::readGlobalBool(99, database, false));
    EXPECT_TRUE(ZrParamEngine::readGlobalBool(5, database, true));

    EXPECT_EQ(ZrParamEngine::readGlobalInt(2, database, 5), 1);
    // "abc" is no number and gives 0, not 5: the default stands in for a missing value, not for an
    // unreadable one.
    EXPECT_EQ(ZrParamEngine::readGlobalInt(3, database, 5), 0);
    // The blanks around the stored word are cut off and its umlaut survives.
    EXPECT_EQ(ZrParamEngine::readGlobalString(4, database, QStringLiteral("d")), QStringLiteral("Grüße"));
    EXPECT_EQ(ZrParamEngine::readGlobalString(5, database, QStringLiteral("d")), QStringLiteral("d"));

    // A group without a section: null, whatever the default; the typed reads then give theirs.
    EXPECT_TRUE(ZrParamEngine::readGlobalValue(6, database, QVariant(5)).isNull());
    EXPECT_EQ(ZrParamEngine::readGlobalInt(6, database, 5), 5);
    // A missing section key, variable or group: the default.
    EXPECT_EQ(ZrParamEngine::readGlobalValue(5, database, QVariant(5)), QVariant(5));
    EXPECT_EQ(ZrParamEngine::readGlobalValue(99, database, QVariant(5)), QVariant(5));
    EXPECT_EQ(ZrParamEngine::readGlobalValue(9, database, QVariant(5)), QVariant(5));
}

TEST_F(ZrParamEngineTest, TheLocationPicksTheRow)
{
    ZrSqlDatabase &database = *GetDatabaseData();
    // The locationId is the key of the row in the table that the variable's location selects.
    // Variables 13 and 14 get 4, the key of an existing user, yet read the global text, so the id
    // has no effect there. User 77 does not exist, and variable 10 then gives the default instead
    // of falling back to the global value.
    struct Case
    {
        int id;
        int locationId;
        const char *expected;
    };
    const Case cases[] = {
        {10, 4, "user"},    {11, 5, "station"}, {12, 6, "project"},
        {13, 4, "global"},  {14, 4, "global"},  {10, 77, "default"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrParamEngine::readValue(c.id, database, c.locationId, QStringLiteral("default")).toString(),
                  QLatin1String(c.expected))
            << c.id << " " << c.locationId;
    }
    // No global row: the default.
    other(QStringLiteral("delete from sys_settings;"));
    // The same variable gave "global" in the loop above, so a read must not answer from a value
    // kept from before the deletion.
    EXPECT_EQ(ZrParamEngine::readValue(13, database, 0, QStringLiteral("default")).toString(), QStringLiteral("default"));
    EXPECT_EQ(ZrParamEngine::readGlobalString(2, database, QStringLiteral("d")), QStringLiteral("d"));
}

// The section is found by its header line only; a "[Common]" in a value or a comment is text.
TEST_F(ZrParamEngineTest, OnlyAHeaderLineStartsTheSection)
{
    ZrSqlDatabase &database = *GetDatabaseData();
    struct Case
    {
        const char *settings;
        const char *expected; // nullptr: null, the section is missing
    };
    // A lone "[Common]" has the section but not the key and gives the default, while "[common]"
    // does not match and gives null, as if the section were absent. Blanks around a header, a
    // comment after it and CRLF line ends are accepted.
    const Case cases[] = {
        {"[Other]\nNote=see [Common]\n", nullptr},
        {"[Other]\nNote=x ; moved to [Common]\n", nullptr},
        {"[Other]\nNote=see [Common]\n[Common]\nWhere=late\n", "late"},
        {"[Other]\nWhere=other\n[Common]\r\nWhere=crlf\r\n", "crlf"},
        {"[Other]\n  [Common]  \nWhere=indented", "indented"},
        {"[Common] ; commented\nWhere=commented", "commented"},
        {"[Common]", "default"},
        {"[common]\nWhere=lower", nullptr},
    };
    // Starts above user 4 from the fixture and goes up by one per case, so each text gets a row of
    // its own.
    int user = 100;
    for (const Case &c : cases) {
        // Line breaks become ascii_char calls joined to the text: "a\nb" turns into 'a' ||
        // ascii_char(10) || 'b'. A single quote in a case would end the literal early, as quotes
        // are not doubled.
        QString literal = QStringLiteral("'%1'").arg(QString::fromUtf8(c.settings));
        literal.replace(QLatin1Char('\n'), QLatin1String("' || ascii_char(10) || '"))
            .replace(QLatin1Char('\r'), QLatin1String("' || ascii_char(13) || '"));
        // The first arg fills both %1 places, giving id 100 and name 'u100'. The literal goes in
        // last, so a percent sign in it would not be taken for a place marker.
        other(QStringLiteral("insert into sys_users (id, name, settings) values (%1, 'u%1', %2);").arg(user).arg(literal));
        // Variable 10 has the location 'user', so the id passed selects the row just inserted.
        const QVariant value = ZrParamEngine::readValue(10, database, user, QStringLiteral("default"));
        if (c.expected)
            EXPECT_EQ(value.toString(), QLatin1String(c.expected)) << c.settings;
        else
            EXPECT_TRUE(value.isNull()) << c.settings << " gave " << qPrintable(value.toString());
        ++user;
    }
}
