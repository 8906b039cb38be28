#include "ZrEditorVariableManager.h"
#include "ZrTextEditorLegacyVariableToIntern.h"

#include <gtest/gtest.h>

namespace {

using Map = std::map<QString, QString>;

} // namespace

TEST(ZrEditorVariableManager, PairsHeaderWithFirstRow)
{
    struct Case
    {
        const char *header;
        const char *values;
        Map expected;
    } cases[] = {
        // A short row pairs the missing columns with empty values.
        {"a-b;c", "1", {{"ab", "1"}, {"c", ""}}},
        {"a;b", "1;2;3", {{"a", "1"}, {"b", "2"}}},
        // The first column of a name wins.
        {"a-b;ab", "1;2", {{"ab", "1"}}},
        {"\"x;y\";z", "\"1;2\";\"say \"\"hi\"\"\"", {{"x;y", "1;2"}, {"z", "say \"hi\""}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrEditorVariableManager::getPairFromStrings(QString::fromUtf8(c.header), QString::fromUtf8(c.values)),
                  c.expected)
            << c.header;
}

TEST(ZrEditorVariableManager, DatasetWithoutDataRowGivesEmptyMap)
{
    EXPECT_TRUE(ZrEditorVariableManager::getPairFromDataset(QStringLiteral("a;b")).empty());
    EXPECT_TRUE(ZrEditorVariableManager::getPairFromDataset(QString()).empty());
    // Only the first data row counts.
    const Map expected{{"a", "1"}};
    EXPECT_EQ(ZrEditorVariableManager::getPairFromDataset(QStringLiteral("a\r\n1\r\n2")), expected);
}

TEST(ZrEditorVariableManager, MappingTranslatesLegacyNames)
{
    auto mapping = std::make_shared<ZrTextEditorLegacyVariableToIntern>(
        QList<QSharedPointer<ZrCommunicationTypeInfo>>());
    const Map map = ZrEditorVariableManager::getPairFromStrings(QStringLiteral("Adresse-PLZ;Un-known"),
                                                                QStringLiteral("12345;x"), mapping);
    EXPECT_EQ(map.at(mapping->nameForLegacyVariable(QStringLiteral("Adresse-PLZ"))), QStringLiteral("12345"));
    // Names the mapping does not know keep their "-".
    EXPECT_EQ(map.at(QStringLiteral("Un-known")), QStringLiteral("x"));
}
