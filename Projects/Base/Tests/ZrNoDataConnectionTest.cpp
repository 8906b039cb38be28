/*
 * Makes calls that need the application's data connection while none is set, and checks that each
 * gives its failure value and logs a warning. A table pairs a display name and the source file to
 * capture with a predicate that makes the call and judges its answer. The parameterised test takes
 * an index into that table, so a new row becomes a new test without further code.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCommonColors.h"
#include "ZrDataCache.h"
#include "ZrDelphiCommonColors.h"
#include "ZrGlobalCommonColorsFactory.h"
#include "ZrGroup.h"
#include "ZrLogCapture.h"
#include "ZrPhoneUtils.h"
#include "ZrRights.h"
#include "ZrSqlConnections.h"
#include "ZrUser.h"

#include <functional>
#include <iterator>
#include <memory>

namespace NoDataConnectionTests {

struct Case
{
    const char *name;
    const char *sourceFile;
    // Makes the call only when the test body invokes it, so everything it logs falls inside the
    // capture; true means the failure value came back.
    std::function<bool()> failed;
};

const Case cases[] = {
    {"ZrGlobalCommonColorsFactory::factory", "ZrGlobalCommonColorsFactory.cpp",
     [] { return ZrGlobalCommonColorsFactory().factory() == nullptr; }},
    {"CreateCommonColors", "ZrDelphiCommonColors.cpp", [] { return CreateCommonColors() == nullptr; }},
    {"ZrDataCache::get", "ZrDataCache.cpp",
     [] {
         ZrDataCache cache(QStringLiteral("select name from sys_users where id = ?"), QStringLiteral("sys_users"),
                           true);
         return cache.get(ZrSqlVariant(1)).isNull();
     }},
    {"ZrUser::loadFromDatabase", "ZrUser.cpp",
     [] {
         ZrUserAndGroup::ZrUser user(5);
         user.loadFromDatabase(ZrUserAndGroup::InfoAll);
         return user.name().isEmpty();
     }},
    {"ZrUser::saveToDatabase", "ZrUser.cpp",
     [] {
         ZrUserAndGroup::ZrUser user(5);
         user.setName(QStringLiteral("Anna"), ZrUserAndGroup::ItemModified);
         return !user.saveToDatabase(ZrUserAndGroup::InfoAll);
     }},
    {"ZrUser::getGroup", "ZrUser.cpp",
     [] {
         const ZrUserAndGroup::ZrUser user(5);
         // The unique_ptr owns the returned group, so a group returned against expectation is
         // still freed.
         return std::unique_ptr<ZrUserAndGroup::ZrGroup>(user.getGroup()) == nullptr;
     }},
    {"iacFromAddress", "ZrPhoneUtils.cpp", [] { return iacFromAddress(5, nullptr).isEmpty(); }},
    {"iacFromContact", "ZrPhoneUtils.cpp", [] { return iacFromContact(50, nullptr).isEmpty(); }},
    {"GetCityCodes", "ZrPhoneUtils.cpp", [] { return GetCityCodes(9201).isEmpty(); }},
    {"UpdateAddressDefaultEntryRight", "ZrRights.cpp",
     [] {
         // No result is looked at here, so the log check alone decides this case.
         ZrRights::UpdateAddressDefaultEntryRight(5, 3);
         return true;
     }},
};

class ZrNoDataConnection : public ::testing::TestWithParam<int>
{
};

// Every entry that reaches for the application's data connection answers plainly without one:
// the call's failure value, and a warning in its source file's log.
TEST_P(ZrNoDataConnection, EntryAnswersItsFailureValueAndLogsIt)
{
    ZrBaseTest::application();
    // Stops before the call if a connection exists, as the predicates would then prove nothing.
    ASSERT_EQ(GetDatabaseData(), nullptr);
    const Case &c = cases[GetParam()];
    ZrTest::LogCapture log("ZrBase", c.sourceFile);
    EXPECT_TRUE(c.failed()) << c.name;
    EXPECT_NE(log.find(QStringLiteral("No data database")), -1) << c.name << ": " << qPrintable(log.lines().join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Entries, ZrNoDataConnection, ::testing::Range(0, int(std::size(cases))),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // Test names may not contain colons: "ZrUser::getGroup" becomes
                             // "ZrUsergetGroup". The shortened names must stay unique.
                             QString name = QString::fromLatin1(cases[info.param].name);
                             return name.remove(QStringLiteral("::")).toStdString();
                         });

} // namespace NoDataConnectionTests
