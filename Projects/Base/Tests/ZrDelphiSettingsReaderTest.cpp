/*
 * Checks how settings kept as older section texts in the database are read and carried over into
 * the newer settings store. The fixture writes such texts for the global place, two users and this
 * computer's workstation, along with definitions that say where a setting is looked up. The reader
 * combines definition and texts into one value, and its debug lines are caught to see what it
 * skipped or could not read. The last test goes through the store, which hands out the older value
 * and keeps a copy of its own.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDelphiSettingsReader.h"
#include "ZrSettings.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrStandardSettingsStore.h"
#include "ZrTestDatabase.h"

#include <QStringList>

using ZrBaseTest::Databases;

namespace {

// Debug lines written while it lives.
class DebugLines
{
public:
    // Qt takes a plain function as handler, so the lambda cannot capture this object and the lines
    // have to be static. Two objects alive at once would share the list. While one lives, messages
    // of other kinds are dropped and none reach the former handler.
    DebugLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtDebugMsg)
                s_lines.append(text);
        });
    }
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList DebugLines::s_lines;

// Groups Print (1) and Paper (2); the global text, users 7 (with a zero byte, written through the
// SQL layer) and 8, and workstation 7 of this computer.
class ZrDelphiSettingsReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        // The groups, users and rows to be updated go in first through isql; the blob texts follow
        // over the data connection below.
        other(QStringLiteral(
                  "insert into sys_vargroup (id, groupname) values (1, 'Print');\n"
                  "insert into sys_vargroup (id, groupname) values (2, 'Paper');\n"
                  "insert into sys_users (id, isactive, name, u_us) values (7, 'T', 'anna', 'anna');\n"
                  "insert into sys_users (id, isactive, name, u_us) values (8, 'T', 'bert', 'bert');\n"
                  "insert into sys_workstations (id, name, hostid) values (7, 'here', %1);\n"
                  "insert into sys_settings (id) values (1);")
                  .arg(ZrTest::sqlLiteral(GetHostId(true))));
        // The letters of the location name the places: G the global text, U the user's, S the
        // workstation's. Some rows are there to be odd: a blank location, lower-case letters, and
        // the same name under several ids.
        struct Definition
        {
            int id;
            int group;
            const char *name;
            const char *location;
        } definitions[] = {
            {1, 1, "Copies", "GU"}, {2, 1, "Copies", "UG"}, {3, 1, "Empty", "G"},   {4, 1, "Two", "G"},
            {5, 2, "Tray", "G"},    {6, 1, "Lf", "U"},      {7, 1, "Copies", "  "}, {8, 1, "Station", "S"},
            {9, 1, "Twice", "G"},   {10, 1, "Before", "G"}, {11, 1, "Zero", "U"},   {12, 1, "Copies", " u g "},
            {20, 1, "Legacy", "G"}, {21, 1, "Word", "G"},   {22, 1, "Name", "G"},
        };
        QString sql;
        // Both %1 take the id, so definition 4 gets the default value "d4". A result of that form
        // tells a test that no place had a value.
        for (const Definition &d : definitions)
            sql += QStringLiteral("insert into sys_vardef (id, id_group, variablename, location, defaultvalue) "
                                  "values (%1, %2, '%3', '%4', 'd%1');\n")
                       .arg(d.id)
                       .arg(d.group)
                       .arg(QString::fromLatin1(d.name), QString::fromLatin1(d.location));
        other(sql);

        int sessionId = 0;
        ASSERT_TRUE(ConnectDatabaseData(sessionId, 5, m_databases.dataSettings(), error)) << qPrintable(error);
        // The text holds one special case per entry: Before stands ahead of any header, Two has a
        // second equals sign, Paper has doubled brackets, and Print appears twice with different
        // values for Twice.
        write(QStringLiteral("update sys_settings set settings = ? where id = 1"),
              "Before=x\r\n[Print]\r\nCopies=9\r\nEmpty=\r\nTwo=a=b\r\nTwice=first\r\nLegacy=42\r\nWord=abc\r\n"
              "Name=Box\r\n[[Paper]]\r\nTray=upper\r\n[Print]\r\nTwice=second\r\n");
        // The length has to be given because the text contains a zero byte, at which it would
        // otherwise end: 9 + 10 + 1 + 8 = 28 bytes, line ends included.
        write(QStringLiteral("update sys_users set settings = ? where id = 7"),
              QByteArray("[Print]\r\nCopies=3\r\n\0Zero=1\r\n", 28));
        write(QStringLiteral("update sys_users set settings = ? where id = 8"), "[Print]\nLf=x");
        write(QStringLiteral("update sys_workstations set settings = ? where id = 7"), "[Print]\r\nStation=here");
    }

    // The connection is closed before the databases, a member of the fixture, are destroyed.
    void TearDown() override { DisconnectDatabaseData(); }

    void other(const QString &sql)
    {
        bool ok = false;
        const QString output = m_databases.isql(sql, &ok);
        ASSERT_TRUE(ok) << qPrintable(output);
    }

    // One statement with the text bound as a blob, committed.
    static void write(const QString &sql, const QByteArray &text)
    {
        // Parameters are counted from 0. The commit makes the text visible to the transactions
        // that read it later.
        ZrSqlDatabase *database = GetDatabaseData();
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.prepareWaiting(sql);
        statement.setParam(0, ZrSqlVariant(text));
        statement.executeWaiting();
        transaction.commitWaiting();
    }

    Databases m_databases;
};

// The quotes keep an empty value, shown as '', apart from no value at all, shown as invalid.
std::string text(const QVariant &value)
{
    return value.isValid() ? "'" + value.toString().toStdString() + "'" : "invalid";
}

} // namespace

TEST_F(ZrDelphiSettingsReaderTest, LocationsTextsAndSectionsDecideTheValue)
{
    // The places are read from left to right and a later find replaces an earlier one. Setting 1
    // with "GU" finds 9 in the global text and then 3 for user 7, so 3 remains; setting 2 with
    // "UG" ends at 9. When no place has the entry, the default from the definition is given.
    struct Case
    {
        const char *name;
        int setting;
        int user;
        const char *expected; // "invalid" or the value in quotes
    } cases[] = {
        {"G then U: the user's value wins", 1, 7, "'3'"},
        {"U then G: the global value wins", 2, 7, "'9'"},
        {"user -1 without session finds nothing in the user place", 1, -1, "'9'"},
        {"empty value is a value", 3, 7, "''"},
        {"two = are ignored", 4, 7, "'d4'"},
        {"doubled brackets name the section", 5, 7, "'upper'"},
        {"a lone LF does not split lines", 6, 8, "'d6'"},
        {"blank location gives the default", 7, 7, "'d7'"},
        {"workstation of this computer", 8, 7, "'here'"},
        {"the first of two sections of a name counts", 9, 7, "'first'"},
        {"an entry before the first header is skipped", 10, 7, "'d10'"},
        {"a blob ends at its first zero byte", 11, 7, "'d11'"},
        {"lower-case letters and blanks are skipped", 12, 7, "'d12'"},
        {"missing definition", 99, 7, "invalid"},
    };
    // Declared before the reader, so lines written during its construction are caught as well.
    DebugLines debug;
    ZrDelphiSettingsReader reader;
    for (const Case &c : cases)
        EXPECT_EQ(text(reader.getSettingValue(c.setting, c.user, -1)), c.expected) << c.name;
    EXPECT_TRUE(debug.lines().contains(QStringLiteral("ZrDelphiSettingsReader: entry before the first section skipped: Before")))
        << debug.lines().join('\n').toStdString();

    // A host id without workstation row: the workstation place finds nothing.
    other(QStringLiteral("update sys_workstations set hostid = 'elsewhere' where id = 7;"));
    // A new reader is made after the change of the host id, so that it meets the changed row.
    ZrDelphiSettingsReader elsewhere;
    EXPECT_EQ(text(elsewhere.getSettingValue(8, 7, -1)), "'d8'");
    // With the workstation's id given, the row is found although its host id no longer matches; -1
    // goes by this computer's host id.
    EXPECT_EQ(text(elsewhere.getSettingValue(8, 7, 7)), "'here'");
}

TEST_F(ZrDelphiSettingsReaderTest, AFailingStepIsLoggedAndTheOthersStillRead)
{
    // Dropping the table makes the step that reads the document types fail, while the texts behind
    // setting 1 stay untouched.
    other(QStringLiteral("drop table pj_doctypes;"));
    DebugLines debug;
    ZrDelphiSettingsReader reader(true);
    EXPECT_EQ(text(reader.getSettingValue(1, 7, 7)), "'3'");
    const QStringList lines = debug.lines();
    const QString failed = QStringLiteral(
        "ZrDelphiSettingsReader::readDocumentTypeSettings() : An error occur during the previous statement.");
    // The ASSERT makes sure that the message exists before its position is used to reach the line
    // after it.
    ASSERT_EQ(lines.count(failed), 1) << lines.join('\n').toStdString();
    // The step's message, then the error's own text; no other step failed.
    const int at = lines.indexOf(failed);
    ASSERT_LT(at + 1, lines.size());
    EXPECT_TRUE(lines.at(at + 1).contains(QStringLiteral("pj_doctypes"), Qt::CaseInsensitive))
        << lines.at(at + 1).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("An error occur")).size(), 1);
}

TEST_F(ZrDelphiSettingsReaderTest, WithoutDataConnectionNothingIsRead)
{
    // TearDown calls this once more, so disconnecting without a connection has to be allowed.
    DisconnectDatabaseData();
    DebugLines debug;
    ZrDelphiSettingsReader reader(true);
    EXPECT_EQ(text(reader.getSettingValue(1, 7, -1)), "invalid");
    // The filter keeps the lines that name the reader, so debug output from elsewhere does not
    // count.
    EXPECT_EQ(debug.lines().filter(QStringLiteral("ZrDelphiSettingsReader")),
              QStringList({"ZrDelphiSettingsReader: no data connection, nothing read."}));
}

TEST_F(ZrDelphiSettingsReaderTest, TheStoreTakesTheOlderValueOnceAndKeepsIt)
{
    // The settings object is shared by the whole process, so the switched-off cache and the three
    // registered settings outlast this test.
    ZrSettings *settings = ZrSettings::instance();
    settings->setCache(false);
    settings->useSetting(QStringLiteral("t.legacy"), ZrSettings::User, 0, QString());
    settings->useSetting(QStringLiteral("t.word"), ZrSettings::User, 0, QString());
    settings->useSetting(QStringLiteral("t.name"), ZrSettings::User, QString(), QString());
    ZrStandardSettingsStoreWithDephiSettings store(settings);

    EXPECT_EQ(store.intValueWithDephiSettings(QStringLiteral("t.legacy"), 20), std::optional<int>(42));
    // The fallback 0 differs from 42, so the number read here must have been stored by the call
    // above.
    EXPECT_EQ(settings->readInt(QStringLiteral("t.legacy"), 0), 42);
    EXPECT_EQ(store.stringValueWithDephiSettings(QStringLiteral("t.name"), 22), std::optional<QString>("Box"));
    // "abc" is no number and counts as 0, and that 0 is stored like any other value. Reading it
    // with the fallback 7 tells a stored 0 from a missing one.
    EXPECT_EQ(store.intValueWithDephiSettings(QStringLiteral("t.word"), 21), std::optional<int>(0));
    EXPECT_EQ(settings->readInt(QStringLiteral("t.word"), 7), 0);
    // Without definition: no value, nothing stored.
    EXPECT_EQ(store.intValueWithDephiSettings(QStringLiteral("t.word"), 99), std::nullopt);

    // The older texts gone: the stored values answer.
    other(QStringLiteral("update sys_settings set settings = null;"));
    EXPECT_EQ(store.intValueWithDephiSettings(QStringLiteral("t.legacy"), 20), std::optional<int>(42));
    EXPECT_EQ(store.stringValueWithDephiSettings(QStringLiteral("t.name"), 22), std::optional<QString>("Box"));
}
