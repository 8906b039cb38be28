#include "ZrBaseTestSupport.h"

using ZrBaseTest::Databases;

// The schema scripts build what the application base reads and writes, and the settings
// trigger records every change of a value with the event name of its context.
TEST(ZrProductSchema, ScriptsBuildBothDatabasesAndTheSettingsTriggerRecordsChanges)
{
    Databases databases;
    QString error;
    ASSERT_TRUE(databases.create(&error)) << qPrintable(error);

    EXPECT_EQ(databases.value(QStringLiteral(
                  "select count(*) from rdb$relations where rdb$relation_name in ('SYS_WORKSTATIONS', 'SYS_LOGINS', "
                  "'SYS_SETTING_NAMES', 'SYS_SETTING_VALUES', 'SYS_SETTING_GROUPS', 'SYS_SETTING_CHANGES', "
                  "'PJ_PROJECT', 'SYS_STARTCENTER_WIDGETS', 'DB_INFO');")),
              QStringLiteral("9"));
    EXPECT_EQ(databases.value(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'FILES';"),
                              databases.filesPath()),
              QStringLiteral("1"));

    bool ok = false;
    const QString output = databases.isql(QStringLiteral(
        "execute procedure sys_setting_add_if_not_exists('a.b', 5, null, null, null, 'I', 'U', 'test');\n"
        "execute procedure sys_setting_write_all('a.b', 17, null, null, null, 42, null, null, null, null);\n"
        "execute procedure sys_setting_write_all('a.b', null, null, null, null, 43, null, null, null, null);\n"
        "commit;\n"
        "select v.value_int || '|' || n.name from sys_setting_values v join sys_setting_names n on n.id = "
        "v.id_setting_name;\n"
        "select count(*) || '|' || min(name) || '|' || min(location) || '|' || min(id_location) from "
        "sys_setting_changes;"),
        &ok);
    ASSERT_TRUE(ok) << qPrintable(output);
    const QStringList lines = output.simplified().split(QLatin1Char(' '));
    // The write without a user context wrote nothing.
    EXPECT_EQ(lines, (QStringList {QStringLiteral("42|a.b"), QStringLiteral("1|a.b|U|17")}));
}
