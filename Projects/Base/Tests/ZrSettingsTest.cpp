/*
 * Runs the settings object against a real test database: typed reads and writes, defaults, the
 * cache, change events, the detached state, the C-style functions and the stores built on top. The
 * fixture connects as user 5 on workstation 7, and each test registers its names with useSetting
 * before it writes them. A second program is played by isql, whose changes go around the settings
 * object and its cache. Tests therefore switch the cache off or wait for database events before
 * they expect to see such changes.
 */
#include "ZrBaseTestSupport.h"

#include "ZrSettings.h"
#include "ZrSettingsCache.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrSqlEvents.h"
#include "ZrStandardSettingsStore.h"

#include <QPointer>
#include <QSignalSpy>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

using ZrBaseTest::Databases;

namespace {

class ZrDatabaseSettings : public ::testing::Test
{
protected:
    // The workstation row carries this machine's host id and goes in before the connection is
    // made, which lets the session find itself as workstation 7. The settings instance is fetched
    // last, when there is a connection for it to use.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        bool ok = false;
        m_databases.isql(QStringLiteral("insert into sys_workstations(id, name, hostid) values (7, 'here', %1);")
                             .arg(ZrTest::sqlLiteral(GetHostId(true))),
                         &ok);
        ASSERT_TRUE(ok);
        int sessionId = 0;
        ASSERT_TRUE(ConnectDatabaseData(sessionId, 5, m_databases.dataSettings(), error)) << qPrintable(error);
        m_settings = ZrSettings::instance();
    }

    // Runs before the members are destroyed, so the connection is closed while m_databases still
    // exists.
    void TearDown() override { DisconnectDatabaseData(); }

    // Runs statements of another program through isql-fb.
    void other(const QString &sql)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next statement.
        bool ok = false;
        const QString output = m_databases.isql(sql, &ok);
        ASSERT_TRUE(ok) << qPrintable(output);
    }

    Databases m_databases;
    // Not owned. It is the instance for the open connection; after a disconnect a test has to ask
    // instance() again.
    ZrSettings *m_settings = nullptr;
};

} // namespace

TEST_F(ZrDatabaseSettings, TypedReadsAndWritesInTheUserContext)
{
    // Detached settings would return the caller's defaults and refuse writes, so the expectations
    // below make sense only when connected.
    ASSERT_FALSE(m_settings->isDetached());
    m_settings->useSetting(QStringLiteral("t.string"), ZrSettings::User, QStringLiteral("d"), QStringLiteral("s"));
    m_settings->useSetting(QStringLiteral("t.int"), ZrSettings::User, 3, QString());
    m_settings->useSetting(QStringLiteral("t.double"), ZrSettings::User, 1.5, QString());
    m_settings->useSetting(QStringLiteral("t.bool"), ZrSettings::User, true, QString());
    m_settings->useSetting(QStringLiteral("t.binary"), ZrSettings::User, QByteArray("x"), QString());

    // Registered and never written: the definition's default, not the caller's; a binary setting
    // has no default column.
    EXPECT_EQ(m_settings->readInt(QStringLiteral("t.int"), 7), 3);
    EXPECT_EQ(m_settings->readString(QStringLiteral("t.string")), QStringLiteral("d"));
    EXPECT_DOUBLE_EQ(m_settings->readDouble(QStringLiteral("t.double")), 1.5);
    EXPECT_TRUE(m_settings->readBool(QStringLiteral("t.bool")));
    EXPECT_EQ(m_settings->readBinary(QStringLiteral("t.binary")), QByteArray());
    // The caller's default counts only for a name that was never registered, and writing such a
    // name is refused instead of creating it.
    EXPECT_EQ(m_settings->readInt(QStringLiteral("t.unknown"), 7), 7);
    EXPECT_FALSE(m_settings->writeInt(QStringLiteral("t.unknown"), 1));

    // Umlauts and the euro sign show that text survives the way to the database and back.
    EXPECT_TRUE(m_settings->writeString(QStringLiteral("t.string"), QStringLiteral("Grüße €")));
    EXPECT_TRUE(m_settings->writeInt(QStringLiteral("t.int"), -42));
    EXPECT_TRUE(m_settings->writeDouble(QStringLiteral("t.double"), 2.25));
    EXPECT_TRUE(m_settings->writeBool(QStringLiteral("t.bool"), true));
    // The length is given because the data starts with a zero byte; without it the array would end
    // up empty.
    EXPECT_TRUE(m_settings->writeBinary(QStringLiteral("t.binary"), QByteArray("\x00\x01\xff", 3)));
    // An int into a double setting throws before any SQL runs.
    EXPECT_THROW(m_settings->writeInt(QStringLiteral("t.double"), 3), std::exception);

    // Read back with the cache off: every read goes to the database.
    m_settings->setCache(false);
    EXPECT_EQ(m_settings->readString(QStringLiteral("t.string")), QStringLiteral("Grüße €"));
    EXPECT_EQ(m_settings->readInt(QStringLiteral("t.int"), 0), -42);
    EXPECT_DOUBLE_EQ(m_settings->readDouble(QStringLiteral("t.double")), 2.25);
    EXPECT_TRUE(m_settings->readBool(QStringLiteral("t.bool")));
    // A bool read as text shows the stored letter, which the loop over other spellings below
    // builds on.
    EXPECT_EQ(m_settings->readString(QStringLiteral("t.bool")), QStringLiteral("T"));
    EXPECT_EQ(m_settings->readBinary(QStringLiteral("t.binary")), QByteArray("\x00\x01\xff", 3));
    // Asks the table directly, so a value that went to the wrong column could not hide behind a
    // matching read.
    EXPECT_EQ(m_databases.value(QStringLiteral("select value_double from sys_setting_values v join sys_setting_names "
                                               "n on n.id = v.id_setting_name where n.name = 't.double';")),
              QStringLiteral("2.250000000000000"));

    // Only "T" is true.
    for (const char *stored : {"t", "TRUE", "F", ""}) {
        // The column is changed behind the settings object, which works here because the cache is
        // still off.
        other(QStringLiteral("update sys_setting_values set value_bool = '%1' where id_setting_name = "
                             "(select id from sys_setting_names where name = 't.bool');")
                  .arg(QLatin1String(stored)));
        EXPECT_FALSE(m_settings->readBool(QStringLiteral("t.bool"))) << stored;
    }

    // The host interface and the plain functions go through the same settings.
    ZrString text;
    m_settings->readStringSetting(ZrString(QStringLiteral("t.string")), text);
    EXPECT_EQ(QString(text), QStringLiteral("Grüße €"));
    // The plain function takes no settings object, yet the value 9 lands in the same setting that
    // had -42 before.
    writeIntSetting("t.int", 9);
    EXPECT_EQ(readIntSetting("t.int"), 9);

    // A cleared value reads as the default again; a definition without one as the type's zero.
    EXPECT_TRUE(m_settings->clearSetting(QStringLiteral("t.int")));
    EXPECT_EQ(m_settings->readInt(QStringLiteral("t.int"), 7), 3);
    // The stored value had to be cleared first, as it would win over any default. With the default
    // gone too, the read gives 0 and still not the caller's 7, because the name is registered.
    other(QStringLiteral("update sys_setting_names set default_int = null where name = 't.int';"));
    EXPECT_EQ(m_settings->readInt(QStringLiteral("t.int"), 7), 0);
}

TEST_F(ZrDatabaseSettings, ANullCachedBeforeRegistrationDoesNotHideTheStoredValue)
{
    // The name is unknown at this point, so the cache keeps a null for it. The procedures below
    // then register it and store a value for user 5, and useSetting has to make the next read look
    // again.
    EXPECT_EQ(m_settings->readString(QStringLiteral("late.name")), QString());
    other(QStringLiteral("execute procedure sys_setting_add_if_not_exists('late.name', null, null, null, null, 'S', "
                         "'U', null);\n"
                         "execute procedure sys_setting_write_all('late.name', 5, null, null, null, null, 'stored', "
                         "null, null, null);"));
    m_settings->useSetting(QStringLiteral("late.name"), ZrSettings::User, QString(), QString());
    EXPECT_EQ(m_settings->readString(QStringLiteral("late.name")), QStringLiteral("stored"));
}

TEST_F(ZrDatabaseSettings, ChangesOfAnotherProgramInUserAndWorkstationContextReachSettingChanged)
{
    ASSERT_EQ(m_settings->getWorkstationContext(), 7);
    // One setting per context, because a change is announced separately for a user and for a
    // workstation.
    m_settings->useSetting(QStringLiteral("c.user"), ZrSettings::User, 0, QString());
    m_settings->useSetting(QStringLiteral("c.station"), ZrSettings::Workstation, QString(), QString());
    EXPECT_EQ(m_settings->readInt(QStringLiteral("c.user"), -1), 0);
    EXPECT_EQ(m_settings->readString(QStringLiteral("c.station")), QString());

    // Keyed by setting name, so a repeated signal for one name overwrites its entry and the size
    // counts distinct names.
    QMap<QString, QString> changes;
    QObject::connect(m_settings, &ZrSettings::settingChanged,
                     [&changes](const QString &name, const ZrSqlVariant &value) { changes.insert(name, value.asString()); });
    // The event registrations reach the server first.
    ZrBaseTest::settle(*GetDatabaseData());
    // Three writes but only two expected changes: 11 for user 5 and 'ws' for workstation 7 belong
    // to this session, while 99 for user 6 must not show up under c.user.
    other(QStringLiteral("execute procedure sys_setting_write_all('c.user', 5, null, null, null, 11, null, null, null, "
                         "null);\n"
                         "execute procedure sys_setting_write_all('c.user', 6, null, null, null, 99, null, null, null, "
                         "null);\n"
                         "execute procedure sys_setting_write_all('c.station', null, 7, null, null, null, 'ws', null, "
                         "null, null);"));
    EXPECT_TRUE(ZrBaseTest::waitFor([&changes] { return changes.size() == 2; }));
    EXPECT_EQ(changes.value(QStringLiteral("c.user")), QStringLiteral("11"));
    EXPECT_EQ(changes.value(QStringLiteral("c.station")), QStringLiteral("ws"));
    // The cached 0 read earlier must have been replaced along with the signal.
    EXPECT_EQ(m_settings->readInt(QStringLiteral("c.user"), -1), 11);

    // Locked: the event waits for unlockUpdates.
    changes.clear();
    m_settings->lockUpdates();
    auto *cache = m_settings->findChild<ZrSettingsCache *>();
    ASSERT_NE(cache, nullptr);
    // The spy listens below the settings object, on the raw database events. Without proof that
    // the event arrived, an empty change list would only show that nothing had happened yet.
    QSignalSpy arrived(cache->events(), &ZrSqlEvents::eventRaised);
    other(QStringLiteral("execute procedure sys_setting_write_all('c.user', 5, null, null, null, 12, null, null, null, "
                         "null);"));
    ASSERT_TRUE(ZrBaseTest::waitFor([&arrived] {
        for (const QList<QVariant> &event : arrived) {
            // Events of other contexts may arrive too, so only the one named for user 5 ends the
            // wait.
            if (event.at(0).toString() == ZrSettingsCache::eventName(ZrSettings::User, 5))
                return true;
        }
        return false;
    }, 30000)) << "the change event of user 5 did not arrive";
    EXPECT_TRUE(changes.isEmpty());
    // The held change is delivered inside this call: the next line checks for 12 without waiting.
    m_settings->unlockUpdates();
    EXPECT_EQ(changes.value(QStringLiteral("c.user")), QStringLiteral("12"));
}

TEST_F(ZrDatabaseSettings, WithoutADataConnectionSettingsAreDetached)
{
    DisconnectDatabaseData();
    // m_settings was fetched while connected, so the instance is asked for again after the
    // disconnect.
    ZrSettings *settings = ZrSettings::instance();
    EXPECT_TRUE(settings->isDetached());
    EXPECT_EQ(settings->cache()->events(), nullptr);
    // Contexts are kept in memory and work without a database; clearContexts sets the user back to
    // -1.
    settings->setUserContext(3);
    EXPECT_EQ(settings->getUserContext(), 3);
    settings->useSetting(QStringLiteral("t.int"), ZrSettings::User, 3, QString());
    // Registration has no effect while detached: the caller's 7 comes back, where the connected
    // test gets the definition's 3.
    EXPECT_EQ(settings->readInt(QStringLiteral("t.int"), 7), 7);
    EXPECT_EQ(settings->readString(QStringLiteral("t.int")), QString());
    EXPECT_FALSE(settings->writeInt(QStringLiteral("t.int"), 1));
    EXPECT_FALSE(settings->clearSetting(QStringLiteral("t.int")));
    settings->clearContexts();
    EXPECT_EQ(settings->getUserContext(), -1);
}

TEST_F(ZrDatabaseSettings, MultipleSettingsForHostsProjectContextAndGeometryNames)
{
    m_settings->useSetting(QStringLiteral("m.bool"), ZrSettings::User, false, QString());
    m_settings->useSetting(QStringLiteral("m.int"), ZrSettings::User, 0, QString());
    m_settings->useSetting(QStringLiteral("m.double"), ZrSettings::Global, 0.0, QString());
    m_settings->useSetting(QStringLiteral("m.string"), ZrSettings::Workstation, QString(), QString());
    m_settings->useSetting(QStringLiteral("x.windowGeometry"), ZrSettings::User, QByteArray(), QString());

    // Longer than the 512 characters that a read hands back, so the cut becomes visible.
    const QString longText(600, QLatin1Char('a'));
    QByteArray longBytes = longText.toLatin1();
    // Names, types and values are parallel arrays, each ended by a null pointer. The fifth entry
    // names m.bool again with the unknown type X and the value 0; if it were written, the first
    // slot would not read back as 1.
    char *names[] = {const_cast<char *>("m.bool"), const_cast<char *>("m.int"), const_cast<char *>("m.double"),
                     const_cast<char *>("m.string"), const_cast<char *>("m.bool"), nullptr};
    char *types[] = {const_cast<char *>("B"), const_cast<char *>("I"), const_cast<char *>("D"),
                     const_cast<char *>("S"), const_cast<char *>("X"), nullptr};
    char *written[] = {const_cast<char *>("on"), const_cast<char *>("12"), const_cast<char *>("2.5"),
                       longBytes.data(), const_cast<char *>("0"), nullptr};
    writeMultipleSettings(names, types, written);
    // The slots start as null, so a slot that is skipped can be told from one that was filled.
    char *read[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(readMultipleSettings(names, types, read), 0);
    // The text is rebuilt from the typed value and not kept as written: "on" comes back as "1" and
    // "2.5" with six decimals.
    EXPECT_STREQ(read[0], "1");
    EXPECT_STREQ(read[1], "12");
    EXPECT_STREQ(read[2], "2.500000");
    EXPECT_EQ(std::strlen(read[3]), 512u);
    EXPECT_EQ(read[4], nullptr); // an unknown type leaves its slot alone
    // The caller owns the returned strings and releases them with free, which accepts the null
    // slots as well.
    for (char *value : read)
        std::free(value);

    // "yes" is not taken as true. The setting was true from "on" before, so reading false proves
    // that the write took place.
    char *yes[] = {const_cast<char *>("yes"), const_cast<char *>("12"), const_cast<char *>("2.5"),
                   const_cast<char *>("x"), const_cast<char *>("0"), nullptr};
    writeMultipleSettings(names, types, yes);
    EXPECT_FALSE(m_settings->readBool(QStringLiteral("m.bool")));

    other(QStringLiteral("insert into pj_project(id, projectpath, isdeleted) values (3, '/p/Alive', 'F');\n"
                         "insert into pj_project(id, projectpath, isdeleted) values (4, '/p/gone', 'D');"));
    // The path is matched without regard to case.
    m_settings->setProjectContextFromPath(QStringLiteral("/P/ALIVE"));
    EXPECT_EQ(m_settings->getProjectContext(), 3);
    // A deleted project is not found, and the context falls to 0 instead of staying at 3.
    m_settings->setProjectContextFromPath(QStringLiteral("/p/gone"));
    EXPECT_EQ(m_settings->getProjectContext(), 0);

    // Only x.windowGeometry was registered by this test. The four other names are expected anyway,
    // the m. names must be absent, and the comparison covers the order too.
    EXPECT_EQ(ZrSettings::GetGeometrySettingNames(),
              (QStringList {QStringLiteral("base.choosePasteContentWin.geometry"), QStringLiteral("icon.window.geometry"),
                            QStringLiteral("x.windowGeometry"),
                            QStringLiteral("cad.converter.ruvExport.dialogExportRuvGeometry"),
                            QStringLiteral("addresses.doublets.doubletSearchWindowGeometry")}));
}

TEST_F(ZrDatabaseSettings, StoresTreatZeroAndEmptyAsNoValue)
{
    m_settings->useSetting(QStringLiteral("s.int"), ZrSettings::User, 0, QString());
    m_settings->useSetting(QStringLiteral("s.text"), ZrSettings::User, QString(), QString());
    m_settings->useSetting(QStringLiteral("cti.localAreaCode"), ZrSettings::User, QString(), QString());
    auto store = std::make_shared<ZrStandardSettingsStore>(m_settings);
    // Zero and the empty text are really written here, yet the store reports them as having no
    // value.
    store->setInt(QStringLiteral("s.int"), 0);
    store->setString(QStringLiteral("s.text"), QString());
    EXPECT_EQ(store->intValue(QStringLiteral("s.int")), std::nullopt);
    EXPECT_EQ(store->stringValue(QStringLiteral("s.text")), std::nullopt);
    // A missing bool reads as false, whereas the other getters return no value at all.
    EXPECT_EQ(store->booleanValue(QStringLiteral("s.missing")), std::optional<bool>(false));
    EXPECT_EQ(store->binaryValue(QStringLiteral("s.missing")), std::nullopt);
    store->setInt(QStringLiteral("s.int"), 4);
    EXPECT_EQ(store->intValue(QStringLiteral("s.int")), std::optional<int>(4));

    // Shares the store instead of copying its values, so the area code written below is seen
    // without a reload.
    ZrStandardCtiSettingsStore cti(store);
    EXPECT_EQ(cti.areaCode(), QString());
    EXPECT_EQ(cti.outPrefix(), QString());
    store->setString(QStringLiteral("cti.localAreaCode"), QStringLiteral("030"));
    EXPECT_EQ(cti.areaCode(), QStringLiteral("030"));
}
