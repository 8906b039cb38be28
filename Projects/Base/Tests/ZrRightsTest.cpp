#include "ZrBaseTestSupport.h"

#include "ZrGroup.h"
#include "ZrLogCapture.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrRights.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseRepository.h"
#include "ZrSqlPerfTrace.h"

#include <algorithm>
#include <functional>

namespace {

using ZrRights::Right;

// Groups G1 (100), G2 (101), G3 (102); the internal group 200 with exactly G1 and G2; user 7
// with its own group in G1.
class ZrRightsTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
        other(ZrBaseTest::rightsGroupRowsSql(true, {{200, 100}, {200, 101}, {100, 0}})
              + QStringLiteral("insert into sys_usergroups (id, name, issystem, isactive) values "
                               "(102, 'G3', 'f', 'T');"));
    }

    QString children(int parent)
    {
        return m_databases
            .isql(QStringLiteral("select cast(list(id_child, ',') as varchar(1000)) from (select id_child from sys_usergroups_hierarchie "
                                 "where id_parent = %1 order by id_child);")
                      .arg(parent))
            .trimmed();
    }
    QString count(const QString &sql) { return m_databases.value(sql); }
};

// The four back-ends of the rights functions, each over the data database.
struct Form
{
    const char *name;
    std::function<Right(const QList<int> &)> matching;
    std::function<Right(const QList<int> &)> create;
    std::function<QSet<int>(const QList<int> &)> explode;
};

QList<Form> forms()
{
    const auto repository = [] { return QSharedPointer<ZrDatabaseRepository>(ZrSqlDatabaseRepository::factory(GetDatabaseData())); };
    const ZrNeoSqlDatabaseConnectionSettings settings(ZrNeoSqlDataDatabase);
    // The shared transaction form commits after each call here.
    const auto shared = [](const auto &call) {
        ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        const auto result = call(connection, transaction);
        transaction.commitWaiting();
        return result;
    };
    return {
        {"repository", [=](const QList<int> &ids) { return ZrRights::GetMatchingGroup(ids, repository()); },
         [=](const QList<int> &ids) { return ZrRights::CreateInternalGroup(ids, repository()); },
         [=](const QList<int> &ids) { return ZrRights::ExplodeInternalGroupsAndCleanUp(ids, repository()); }},
        {"shared transaction",
         [=](const QList<int> &ids) {
             return shared([&](const auto &c, const auto &t) { return ZrRights::GetMatchingGroup(ids, c, t); });
         },
         [=](const QList<int> &ids) {
             return shared([&](const auto &c, const auto &t) { return ZrRights::CreateInternalGroup(ids, c, t); });
         },
         [=](const QList<int> &ids) {
             return shared([&](const auto &c, const auto &t) { return ZrRights::ExplodeInternalGroupsAndCleanUp(ids, c, t); });
         }},
        {"connection settings", [=](const QList<int> &ids) { return ZrRights::GetMatchingGroup(ids, settings); },
         [=](const QList<int> &ids) { return ZrRights::CreateInternalGroup(ids, settings); },
         [=](const QList<int> &ids) { return ZrRights::ExplodeInternalGroupsAndCleanUp(ids, settings); }},
        {"threaded database",
         [](const QList<int> &ids) { return ZrRights::GetMatchingGroup(ids, static_cast<ZrSqlDatabase *>(nullptr)); },
         [](const QList<int> &ids) { return ZrRights::CreateInternalGroup(ids, static_cast<ZrSqlDatabase *>(nullptr)); },
         [](const QList<int> &ids) {
             return ZrRights::ExplodeInternalGroupsAndCleanUp(ids, static_cast<ZrSqlDatabase *>(nullptr));
         }},
    };
}

} // namespace

TEST_F(ZrRightsTest, MatchingGroupsOverEveryBackEnd)
{
    for (const Form &form : forms()) {
        SCOPED_TRACE(form.name);
        other(QStringLiteral("delete from sys_usergroups_hierarchie where id_parent > 500;\n"
                             "delete from sys_usergroups where id > 500;"));
        EXPECT_FALSE(form.matching({}));
        // One id is the right itself, known or not.
        EXPECT_EQ(form.matching({999}), Right(999));
        EXPECT_EQ(form.matching({200}), Right(200));
        EXPECT_EQ(form.matching({101, 100}), Right(200));
        EXPECT_EQ(form.explode({200, 102}), (QSet<int>{100, 101, 102}));
        EXPECT_EQ(form.explode({0}), (QSet<int>{0}));

        // Three groups: a new internal group; an internal group plus a further one matches it.
        const Right three = form.matching({100, 101, 102});
        ASSERT_TRUE(three);
        EXPECT_GT(*three, 500);
        EXPECT_EQ(children(*three), QStringLiteral("100,101,102"));
        EXPECT_EQ(count(QStringLiteral("select issystem || coalesce(name, '-') || coalesce(id_user, -1) from "
                                       "sys_usergroups where id = %1;")
                            .arg(*three)),
                  QStringLiteral("t--1"));
        EXPECT_EQ(form.matching({200, 102}), three);

        EXPECT_FALSE(form.create({}));
        const Right created = form.create({102, 102});
        ASSERT_TRUE(created);
        EXPECT_EQ(children(*created), QStringLiteral("102,102"));
        // Audit columns without a session.
        EXPECT_EQ(count(QStringLiteral("select min(usercreated) || '/' || max(userlastchanged) from "
                                       "sys_usergroups_hierarchie where id_parent = %1;")
                            .arg(*created)),
                  QStringLiteral("-11/-11"));
    }
}

TEST_F(ZrRightsTest, GroupListsAndRolledBackTransactions)
{
    using Group = QSharedPointer<ZrUserAndGroup::ZrGroup>;
    const Group g1(new ZrUserAndGroup::ZrGroup(*GetDatabaseData(), 100));
    const Group g3(new ZrUserAndGroup::ZrGroup(*GetDatabaseData(), 102));
    const Right created = ZrRights::CreateInternalGroup(ZrRights::GroupList{g3, Group(), g1, g3},
                                                        static_cast<ZrSqlDatabase *>(nullptr));
    ASSERT_TRUE(created);
    EXPECT_EQ(children(*created), QStringLiteral("100,102"));
    EXPECT_EQ(ZrRights::GetMatchingGroup(ZrRights::GroupList{g1, g3}, static_cast<ZrSqlDatabase *>(nullptr)), created);

    {
        ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        const Right inside = ZrRights::GetMatchingGroup(QList<int>{101, 102}, connection, transaction);
        ASSERT_TRUE(inside);
        // Seen inside the transaction, gone after its roll-back.
        QList<int> inner = ZrRights::LoadChildGroupIds(inside, connection, transaction);
        std::sort(inner.begin(), inner.end());
        EXPECT_EQ(inner, (QList<int>{101, 102}));
        transaction.rollBackWaiting();
        EXPECT_EQ(count(QStringLiteral("select count(*) from sys_usergroups where id = %1;").arg(*inside)),
                  QStringLiteral("0"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from sys_usergroups_hierarchie where id_child = 101;")),
              QStringLiteral("1"));
}

TEST_F(ZrRightsTest, UsersGroupsAndChildren)
{
    const int own = count(QStringLiteral("select id from sys_usergroups where id_user = 7;")).toInt();
    other(QStringLiteral("insert into sys_usergroups_hierarchie (id_parent, id_child) values (101, 100);"));
    EXPECT_EQ(ZrRights::GetUserGroup(7, static_cast<ZrSqlDatabase *>(nullptr)), Right(own));
    EXPECT_EQ(ZrRights::GetUserGroup(7, ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDataDatabase)), Right(own));
    EXPECT_FALSE(ZrRights::GetUserGroup(99, static_cast<ZrSqlDatabase *>(nullptr)));
    EXPECT_FALSE(ZrRights::GetUserGroup(7, QSharedPointer<ZrDatabaseRepository>()));

    // 0, the own group, G1, and what holds G1: G2 and the internal group.
    QList<int> groups = ZrRights::GetUserGroups(7, static_cast<ZrSqlDatabase *>(nullptr));
    std::sort(groups.begin(), groups.end());
    QList<int> expected {0, own, 100, 101, 200};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(ZrRights::GetUserGroups(99, static_cast<ZrSqlDatabase *>(nullptr)), QList<int>{0});

    EXPECT_TRUE(ZrRights::IsInternalSystemGroupRight(Right(200), static_cast<ZrSqlDatabase *>(nullptr)));
    EXPECT_FALSE(ZrRights::IsInternalSystemGroupRight(Right(own), static_cast<ZrSqlDatabase *>(nullptr)));
    EXPECT_FALSE(ZrRights::IsInternalSystemGroupRight(Right(), static_cast<ZrSqlDatabase *>(nullptr)));
    EXPECT_EQ(ZrRights::ExplodeInternalGroupAndCleanUp(Right(), static_cast<ZrSqlDatabase *>(nullptr)), QList<int>{0});
    EXPECT_EQ(ZrRights::ExplodeInternalGroupAndCleanUp(Right(101), static_cast<ZrSqlDatabase *>(nullptr)),
              QList<int>{101});

    const ZrRights::GroupList loaded = ZrRights::LoadChildGroups(200);
    ASSERT_EQ(loaded.count(), 2);
    EXPECT_EQ(loaded.at(0)->name() + loaded.at(1)->name(), QStringLiteral("G1G2"));
    EXPECT_EQ(loaded.at(0)->linkCount(), 0);
}

// A cycle stored by another client (G1 in G2 and G2 in G1, G3 in itself and holding G2) neither
// breaks the groups of a member nor the recursion check.
TEST_F(ZrRightsTest, StoredCycleKeepsGroupsReadable)
{
    const int own =
        count(QStringLiteral("select id from sys_usergroups where id_user = 7;")).toInt();
    const std::pair<int, int> links[] = {{101, 100}, {100, 101}, {102, 102}, {102, 101}};
    QString sql;
    for (const auto &[parent, child] : links)
        sql += QStringLiteral("insert into sys_usergroups_hierarchie (id_parent, id_child) "
                              "values (%1, %2);\n")
                   .arg(parent)
                   .arg(child);
    other(sql);
    QList<int> groups = ZrRights::GetUserGroups(7, static_cast<ZrSqlDatabase *>(nullptr));
    std::sort(groups.begin(), groups.end());
    QList<int> expected {0, own, 100, 101, 102, 200};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(count(QStringLiteral("select count(*) from get_containing_user_groups(7);")),
              QString::number(expected.size()));

    struct Case
    {
        int group, candidate;
        const char *expected;
    };
    const Case cases[] = {
        {100, 102, "t"}, {101, 101, "t"}, {102, 100, "f"}, {200, 100, "f"}, {100, 200, "t"}};
    for (const Case &c : cases) {
        EXPECT_EQ(count(QStringLiteral("select o_erg from sys_usergroups_has_recursion(%1, %2, 0);")
                            .arg(c.group)
                            .arg(c.candidate)),
                  QLatin1String(c.expected))
            << c.group << " " << c.candidate;
    }
}

TEST_F(ZrRightsTest, DefaultRightsAreWrittenAndReadBack)
{
    other(QStringLiteral("insert into add_main (id) values (1);\ninsert into eml_account_users (id) values (1);\n"
                         "insert into sys_email_settings (id) values (1);\ninsert into pj_project (id) values (1);"));
    struct Container
    {
        const char *table;
        std::function<void(const Right &)> update;
        std::function<Right()> read;
    };
    const Container containers[] = {
        {"add_main", [](const Right &r) { ZrRights::UpdateAddressDefaultEntryRight(1, r); },
         [] { return ZrRights::GetAddressDefaultEntryRight(1); }},
        {"eml_account_users", [](const Right &r) { ZrRights::UpdateInEmailDefaultEntryRight(1, r); },
         [] { return ZrRights::GetInEmailDefaultEntryRight(1); }},
        {"sys_email_settings", [](const Right &r) { ZrRights::UpdateOutEmailDefaultEntryRight(1, r); },
         [] { return ZrRights::GetOutEmailDefaultEntryRight(1); }},
        {"pj_project", [](const Right &r) { ZrRights::UpdateProjectDefaultEntryRight(1, r); },
         [] { return ZrRights::GetProjectDefaultEntryRight(1); }},
    };
    struct Case
    {
        Right right;
        const char *stored;
        Right read;
    };
    const Case cases[] = {{Right(), "<null>", Right()}, {Right(0), "0", Right()}, {Right(7), "7", Right(7)}};
    for (const Container &container : containers) {
        for (const Case &c : cases) {
            container.update(c.right);
            EXPECT_EQ(count(QStringLiteral("select id_default_entry_right from %1 where id = 1;")
                                .arg(QLatin1String(container.table))),
                      QLatin1String(c.stored))
                << container.table;
            EXPECT_EQ(container.read(), c.read) << container.table << " " << c.stored;
        }
    }
    EXPECT_EQ(ZrRights::GetAddressDefaultEntryRight(2), Right());

    EXPECT_EQ(ZrRights::GetProjectsDefaultRight(), Right());
    EXPECT_EQ(ZrRights::GetRightToChangeDefaultRight(), Right(0));
    for (const Case &c : cases) {
        ZrRights::UpdateProjectsDefaultRight(c.right);
        ZrRights::UpdateRightToChangeDefaultRights(c.right);
        EXPECT_EQ(ZrRights::GetProjectsDefaultRight(), c.read) << c.stored;
        EXPECT_EQ(ZrRights::GetRightToChangeDefaultRight(), Right(c.right.value_or(0))) << c.stored;
    }
}

// The id lists of the log line and of the IN condition: decimal, comma-separated, in order.
TEST(ZrRightsIdLists, JoinedInOrder)
{
    struct Case
    {
        QList<int> ids;
        const char *text;
    };
    const Case cases[] = {{{}, ""}, {{3, 17, 5}, "3,17,5"}, {{42}, "42"}, {{-1, 2}, "-1,2"}, {{0, 0}, "0,0"}};
    for (const Case &c : cases) {
        ZrTest::LogCapture log("ZrBase", "ZrRights.cpp");
        EXPECT_FALSE(ZrRights::CreateInternalGroup(c.ids, ZrRights::Repository()));
        EXPECT_EQ(log.lines(), QStringList(QStringLiteral("UserGroupIds: %1, Repository: null").arg(c.text))) << c.text;
    }
}
