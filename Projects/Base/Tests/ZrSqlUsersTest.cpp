/*
 * Looks up a user's alias and name by id, once through the user repository and once through the
 * generic entity mapper, and compares both with the same inserted rows. The fixture inserts those
 * rows before it connects the data database; the test then reads over that connection. Both routes
 * must agree on user 10, and both must give an empty result for an id without a row.
 */
#include "ZrBaseTestSupport.h"

#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlEntities.h"
#include "ZrSqlEntitiesBuilder.h"
#include "ZrSqlEntitiesBuilderWithDatabase.h"
#include "ZrSqlEntityResult.h"
#include "ZrSqlUserWithAliasAndName.h"
#include "ZrSqlUsers.h"

namespace {

class ZrSqlUsersTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // checked here before the databases are used.
        if (HasFatalFailure())
            return;
        // User 11 has null in both text columns: it must be found, with empty strings for alias
        // and name.
        other(QStringLiteral("insert into sys_users (id, u_us, name) values (10, 'AB', 'Anna Berg');\n"
                             "insert into sys_users (id, u_us, name) values (11, null, null);"));
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

TEST_F(ZrSqlUsersTest, UsersByIdDirectAndThroughTheEntityMapper)
{
    const ZrSqlUsers users(GetDatabaseData());
    const ZrUsers &repository = users;
    const auto anna = repository.oneWithAliasAndName(10);
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->id(), 10);
    EXPECT_EQ(anna->alias(), QStringLiteral("AB"));
    EXPECT_EQ(anna->name(), QStringLiteral("Anna Berg"));
    const auto unnamed = users.oneWithAliasAndName(11);
    ASSERT_TRUE(unnamed);
    EXPECT_TRUE(unnamed->alias().isEmpty());
    EXPECT_TRUE(unnamed->name().isEmpty());
    EXPECT_FALSE(users.oneWithAliasAndName(99));

    const auto structure = SqlUserWithAliasAndNameStructure();
    // A second call must yield a structure equal to the first.
    EXPECT_EQ(structure, SqlUserWithAliasAndNameStructure());
    const auto entities = ZrSqlEntitiesBuilder::For(structure)
                              .withDatabase(ZrSqlDatabaseForEntities::Create(GetDatabaseData()))
                              .build();
    const auto result = entities->selectOne({{0, QVariant(10)}});
    // Dereferencing an empty optional is undefined, so the test must stop here if no row came
    // back.
    ASSERT_TRUE(result.has_value());
    const ZrSqlUserWithAliasAndName mapped(*result);
    EXPECT_EQ(mapped.id(), 10);
    EXPECT_EQ(mapped.alias(), QStringLiteral("AB"));
    EXPECT_EQ(mapped.name(), QStringLiteral("Anna Berg"));
    EXPECT_FALSE(entities->selectOne({{0, QVariant(99)}}).has_value());

    // An absent user is stored as user 1.
    const std::shared_ptr<const ZrUserWithAliasAndName> user42 = std::make_shared<ZrUserWithAliasAndName>(42, "x", "y");
    EXPECT_EQ(ZrSqlUserWithAliasAndName::OptionalUserToId(user42), QVariant(42));
    EXPECT_EQ(ZrSqlUserWithAliasAndName::OptionalUserToId(std::nullopt), QVariant(1));
}
