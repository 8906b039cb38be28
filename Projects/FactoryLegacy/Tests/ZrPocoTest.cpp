// The POCO base: shared parts, empty copies, the callback guards and the dump.

#include "ZrColumn.h"
#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"
#include "ZrEntityRow.h"
#include "ZrPoco.h"
#include "ZrTestSupport.h"

#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Compared word for word with the text of the exceptions from both callback setters, so the
// wording there and here has to change together.
const char *const kGuardMessage =
    "It is not allowed to use multiple callback instances on a POCO object. Please do not create multiple "
    "FactoryObject instances on the same POCO object. Either share the FactoryObject instance or create a new "
    "POCO object.";

// Makes a new list at each call, so tests cannot affect each other through it. PASSWD and the
// lower-case pass are the two columns whose values the dump masks.
std::shared_ptr<ZrEntityColumns> userColumns()
{
    const auto columns = ZrEntityColumns::create();
    columns->append(ZrColumn::create(QStringLiteral("ID"), ZrSqlType::Integer, true));
    columns->append(ZrColumn::create(QStringLiteral("NAME"), ZrSqlType::String, false));
    columns->append(ZrColumn::create(QStringLiteral("PASSWD"), ZrSqlType::String, false));
    columns->append(ZrColumn::create(QStringLiteral("pass"), ZrSqlType::String, false));
    return columns;
}

// Outside any function because a Qt message handler is a plain function pointer and cannot capture
// a local list.
QStringList s_messages;

// Stands in for Qt's message handler while dumped() runs. A message with a file, line or function
// adds an extra entry before its text, so the comparison of the whole list fails.
void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The dump's messages carry no place.
    if (context.file || context.line || context.function)
        s_messages << QStringLiteral("<with a place>");
    s_messages << message;
}

QStringList dumped(ZrPoco &poco)
{
    // Emptied first, so that a second dump in the same test is not added to the first.
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    poco.dump();
    // The earlier handler goes back before the result is looked at, so later messages do not end
    // up in the list.
    qInstallMessageHandler(previous);
    return s_messages;
}

void noop(const QString &, const ZrSqlVariant &) {}

} // namespace

TEST(ZrPoco, CopiesShareTheRowAndTheEntity)
{
    const auto poco = std::make_shared<ZrPoco>(userColumns());
    ZrPoco copy(*poco);
    // Written through the copy and read through the original: both point to one row.
    copy.row()->setValueForKey(QStringLiteral("ID"), 7);
    EXPECT_EQ(poco->row()->valueForKey(QStringLiteral("ID")), ZrSqlVariant(7));
    EXPECT_EQ(copy.entity(), poco->entity());
    ZrPoco assigned;
    assigned = *poco;
    EXPECT_EQ(assigned.row(), poco->row());

    // One built from a row has its own values.
    ZrPoco fromRow(*poco->row(), poco->entity()->getColumns());
    // The 8 stays in the new object and the original keeps 7, because building from a row copies
    // the values instead of sharing the row.
    fromRow.row()->setValueForKey(QStringLiteral("ID"), 8);
    EXPECT_EQ(poco->row()->valueForKey(QStringLiteral("ID")), ZrSqlVariant(7));

    // Although the object is const, its entity and row can still be changed below: the const
    // accessors hand out pointers to parts that are not const.
    const ZrPoco plain;
    EXPECT_TRUE(plain.entity()->getTableName().isEmpty());
    EXPECT_EQ(plain.entity()->getColumns()->count(), 0);
    plain.entity()->addColum(ZrColumn::create(QStringLiteral("X"), ZrSqlType::String, false));
    plain.row()->setValueForKey(QStringLiteral("X"), QStringLiteral("seen"));  // the row shares the list
    EXPECT_EQ(plain.row()->values().size(), 1);
}

TEST(ZrPoco, CopyEmptyHasTheColumnsAndNothingElse)
{
    const auto columns = userColumns();
    auto poco = std::make_shared<ZrPoco>(columns);
    poco->entity()->setTableName(QStringLiteral("USERS"));
    poco->row()->setValueForKey(QStringLiteral("ID"), 1);
    poco->setValueForKeyCallback(noop);
    const std::shared_ptr<ZrPoco> empty = poco->copyEmpty();
    // The base class leaves the table name behind. A ZrItems copy does have one, since there the
    // class supplies it.
    EXPECT_TRUE(empty->entity()->getTableName().isEmpty());
    // The very same list, not an equal one: a column added to it later shows in both objects.
    EXPECT_EQ(empty->entity()->getColumns(), columns);
    EXPECT_TRUE(empty->row()->values().isEmpty());
    EXPECT_FALSE(empty->getCallbackForSetValueForKey());
    EXPECT_NE(empty->row(), poco->row());
}

TEST(ZrPoco, GuardsRefuseASecondCallback)
{
    ZrPoco poco(userColumns());
    poco.setValueForKeyCallback(noop);
    EXPECT_EQ(ZrTest::exceptionText([&] { poco.setValueForKeyCallback(noop); }), kGuardMessage);
    poco.setValueForKeyCallback({});  // an empty one removes it
    EXPECT_FALSE(poco.getCallbackForSetValueForKey());
    poco.setValueForKeyCallback(noop);

    poco.setValueForKeyValueIsInvalidCallback(noop);
    // This setter differs from the one above: with a callback installed it refuses an empty one
    // too, so the callback cannot be removed this way and is still there afterwards.
    EXPECT_EQ(ZrTest::exceptionText([&] { poco.setValueForKeyValueIsInvalidCallback({}); }), kGuardMessage);
    EXPECT_TRUE(poco.getCallbackForSetValueForKeyIsInvalid());

    // A copy shares the row and so the guard; one built from the row carries the callbacks along.
    ZrPoco copy(poco);
    EXPECT_THROW(copy.setValueForKeyCallback(noop), std::exception);
    ZrPoco fromRow(*poco.row(), poco.entity()->getColumns());
    EXPECT_THROW(fromRow.setValueForKeyValueIsInvalidCallback(noop), std::exception);

    // Without a row nothing is installed, cleared or reported.
    ZrPoco rowless(userColumns());
    rowless.setRow(nullptr);
    rowless.setValueForKeyCallback(noop);
    rowless.setValueForKeyValueIsInvalidCallback(noop);
    rowless.clear();
    EXPECT_FALSE(rowless.getCallbackForSetValueForKey());
    EXPECT_FALSE(rowless.getCallbackForSetValueForKeyIsInvalid());
}

TEST(ZrPoco, ClearWritesNullToEveryColumn)
{
    ZrPoco poco(userColumns());
    QStringList set;
    poco.setValueForKeyCallback([&](const QString &key, const ZrSqlVariant &) { set << key; });
    // None of the columns has a value yet, but clear still reports each of the four, in the order
    // of the list.
    poco.clear();
    EXPECT_EQ(set, (QStringList {"ID", "NAME", "PASSWD", "pass"}));
    // The nulls are stored as entries, so a cleared row has four values where a new row has none.
    EXPECT_EQ(poco.row()->values().size(), 4);
}

TEST(ZrPoco, DumpWritesOneMessagePerValueAndMasksPasswords)
{
    ZrPoco poco(userColumns());
    EXPECT_EQ(dumped(poco), (QStringList {"****************** ZrPoco::dump() *********************",
                                          "*******************************************************"}));

    poco.row()->setValueForKey(QStringLiteral("NAME"), QStringLiteral("Ann \"A\""));
    poco.row()->setValueForKey(QStringLiteral("PASSWD"), QStringLiteral("secret"));
    // The key PASS reaches the column named pass. The dump then shows the column's own spelling,
    // and masks it.
    poco.row()->setValueForKey(QStringLiteral("PASS"), QStringLiteral("secret"));
    // A null still counts as an entry: ID gets its own line with an empty text, which makes four
    // values and, with the two banners, six lines.
    poco.row()->setValueForKey(QStringLiteral("ID"), QString());
    const QStringList lines = dumped(poco);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("****************** ZrPoco::dump() *********************"));
    EXPECT_EQ(lines.last(), QStringLiteral("*******************************************************"));
    QStringList values = lines.mid(1, 4);
    // Sorted so that the test does not depend on the order in which the dump walks the values.
    // Upper case sorts before lower case, so pass comes last.
    values.sort();
    EXPECT_EQ(values, (QStringList {"\"ID\" :  \"\"", "\"NAME\" :  \"Ann \\\"A\\\"\"", "\"PASSWD\" :  \"***\"",
                                    "\"pass\" :  \"***\""}));
    // Looks through all lines at once, so the text may not slip out in a banner or under another
    // key either.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QLatin1String("secret")));

    // Without a row only the banners.
    poco.setRow(nullptr);
    EXPECT_EQ(dumped(poco).size(), 2);
}
