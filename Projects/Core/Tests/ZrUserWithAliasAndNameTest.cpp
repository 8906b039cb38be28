/*
 * Checks how nameAndAlias() joins a user's name and alias, and that a copy keeps the id, alias and
 * name.
 */
#include "ZrUserWithAliasAndName.h"

#include <gtest/gtest.h>

TEST(ZrUserWithAliasAndName, NameAndAliasLeavesOutOnlyAnEmptyAlias)
{
    // The rows with %1 and %2 show that placeholder-like text in either input comes through
    // unchanged.
    struct Case
    {
        const char *name;
        const char *alias;
        const char *expected;
    } cases[] = {
        {"Jane Doe", "JD", "Jane Doe (JD)"},
        {"Jane Doe", "", "Jane Doe"},
        {"Jane Doe", " ", "Jane Doe ( )"},
        {"", "JD", " (JD)"},
        {"100%2 sure", "x", "100%2 sure (x)"},
        {"n", "%1", "n (%1)"},
    };
    for (const Case &c : cases) {
        // The constructor takes the alias before the name, the reverse of the table's column
        // order.
        const ZrUserWithAliasAndName user(5, QString::fromLatin1(c.alias),
                                          QString::fromLatin1(c.name));
        EXPECT_EQ(user.nameAndAlias(), QLatin1String(c.expected)) << c.name << "/" << c.alias;
    }
    const ZrUserWithAliasAndName user(42, QStringLiteral("al"), QStringLiteral("Name"));
    const ZrUserWithAliasAndName copy = user;
    EXPECT_EQ(copy.id(), 42);
    EXPECT_EQ(copy.alias(), QLatin1String("al"));
    EXPECT_EQ(copy.name(), QLatin1String("Name"));
}
