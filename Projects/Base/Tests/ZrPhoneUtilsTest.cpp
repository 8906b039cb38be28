#include "ZrBaseTestSupport.h"

#include "ZrPhoneUtils.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlTransaction.h"

TEST(ZrPhoneUtils, CanonicalForms)
{
    struct Case
    {
        const char *number;
        const char *country;
        const char *area;
        const char *ignore;
        const char *expected;
    };
    const Case cases[] = {
        {"", "+49", "221", "0", ""},
        {"0221 12345", "+49", "221", "", "+4922112345"},
        {"12345", "+49", "221", "", "+4922112345"},
        {"0044 20 7946", "+49", "221", "", "+44207946"},
        {"0 0221 12345", "+49", "221", "0", "+4922112345"},
        {"+49 (221) 123-45", "+49", "221", "", "+4922112345"},
        {"[0221]/123 45", "+49", "221", "", "+4922112345"},
        {"Tel 0221", "+49", "221", "", "+49221"},
        {"9 0221 1", "+49", "221", "9", "+492211"},
        {"0221 12345", "", "", "", "22112345"},
        {"0044 20", "", "", "", "+4420"},
    };
    for (const Case &c : cases) {
        ZrPhoneNumber number(QString::fromUtf8(c.number));
        EXPECT_EQ(number.canonical(QLatin1String(c.country), QLatin1String(c.area), QLatin1String(c.ignore)),
                  QLatin1String(c.expected))
            << c.number;
    }

    const struct
    {
        const char *number;
        bool valid;
    } validity[] = {{"+49 (221) 123-45", true}, {"12a", false}, {"12|3", true}, {"", false},
                    {"0221/12345", true},       {"12_3", false}, {"12.3", false}};
    for (const auto &c : validity)
        EXPECT_EQ(ZrPhoneNumber(QLatin1String(c.number)).isValid(), c.valid) << c.number;

    ZrPhoneNumber slash(QStringLiteral("0221/12345"));
    EXPECT_TRUE(slash == ZrPhoneNumber(QStringLiteral("0221 12345")));
    ZrPhoneNumber spaced(QStringLiteral("0221 12345"));
    EXPECT_FALSE(spaced == ZrPhoneNumber(QStringLiteral("+4922112345")));

    const struct
    {
        const char *text;
        const char *expected;
    } prefixes[] = {{"0049", "+49"}, {"+ 49", "+49"}, {"+0049", "+49"}, {"+00", "+"},
                    {"0", "0"},      {"", ""},        {"+49", "+49"},   {"49", "49"}};
    for (const auto &c : prefixes)
        EXPECT_EQ(normalizeInternationalPrefix(QLatin1String(c.text)), QLatin1String(c.expected)) << c.text;
}

namespace {

class ZrPhoneUtilsDatabaseTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        other(QStringLiteral(
            "insert into sys_countries (areacode, isoa2, name) values ('+49', 'DE', 'Deutschland');\n"
            "insert into sys_countries (areacode, isoa2, name) values ('0043', 'AT', 'Oesterreich');\n"
            "insert into sys_countries (areacode, isoa2, name) values ('', 'XX', 'Nirgendwo');\n"
            "insert into add_main (id, name, countrycode, country) values (1, 'Code', 'DE', null);\n"
            "insert into add_main (id, name, countrycode, country) values (2, 'Name', 'ZZ', 'Oesterreich');\n"
            "insert into add_main (id, name, countrycode, country) values (3, 'None', 'ZZ', 'Atlantis');\n"
            "insert into add_contact (id, id_main, name) values (11, 1, 'Anna');\n"
            "insert into add_contact (id, id_main, name) values (12, 2, 'Bert');\n"
            "insert into SYS_NATIONAL_PHONECODE (phonecode, country_id) values ('0221', 9101);\n"
            "insert into SYS_NATIONAL_PHONECODE (phonecode, country_id) values ('030', 9101);\n"
            "insert into SYS_NATIONAL_PHONECODE (phonecode, country_id) values ('01', 9102);"));
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

TEST_F(ZrPhoneUtilsDatabaseTest, CountryCodesOfAddressesContactsAndTheInstallation)
{
    struct Case
    {
        int id;
        bool contact;
        const char *expected;
    };
    const Case cases[] = {{1, false, "+49"}, {2, false, "+43"}, {3, false, ""}, {99, false, ""},
                          {11, true, "+49"}, {12, true, "+43"}, {99, true, ""}};
    for (const Case &c : cases) {
        const QString code = c.contact ? iacFromContact(c.id, nullptr) : iacFromAddress(c.id, nullptr);
        EXPECT_EQ(code, QLatin1String(c.expected)) << c.id << (c.contact ? " contact" : " address");
    }
    // In a transaction of the caller, which stays open.
    ZrSqlTransaction transaction(*GetDatabaseData(), ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    EXPECT_EQ(iacFromContact(12, &transaction), QStringLiteral("+43"));
    EXPECT_TRUE(transaction.isStarted());

    EXPECT_EQ(GetCountryCodes(*GetDatabaseData()), (QSet<QString> {QStringLiteral("+49"), QStringLiteral("0043")}));

    ZrSettings *settings = ZrSettings::instance();
    settings->useSetting(QStringLiteral("cti.localCountryCode"), ZrSettings::Global, QString(), QString());
    EXPECT_EQ(iacFromSettings(), QStringLiteral("+49"));
    for (const auto &stored : {std::make_pair("49", "+49"), std::make_pair("0043", "+43"), std::make_pair("+41", "+41")}) {
        ASSERT_TRUE(settings->writeString(QStringLiteral("cti.localCountryCode"), QLatin1String(stored.first)));
        EXPECT_EQ(iacFromSettings(), QLatin1String(stored.second)) << stored.first;
    }
}

TEST_F(ZrPhoneUtilsDatabaseTest, AreaCodesAreReadOncePerCountry)
{
    EXPECT_EQ(GetCityCodes(9101), (QSet<QString> {QStringLiteral("0221"), QStringLiteral("030")}));
    EXPECT_EQ(GetCityCodes(9102), QSet<QString> {QStringLiteral("01")});
    EXPECT_TRUE(GetCityCodes(9103).isEmpty());
    other(QStringLiteral("delete from SYS_NATIONAL_PHONECODE;\n"
                         "insert into SYS_NATIONAL_PHONECODE (phonecode, country_id) values ('089', 9103);"));
    EXPECT_EQ(GetCityCodes(9101), (QSet<QString> {QStringLiteral("0221"), QStringLiteral("030")}));
    // A country without codes is asked again.
    EXPECT_EQ(GetCityCodes(9103), QSet<QString> {QStringLiteral("089")});
}
