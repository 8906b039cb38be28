/*
 * Checks that a property list keeps order and duplicates, answers neutral values outside its range
 * and survives copying, and that an enum description forwards to the functions it was built with.
 * The list tests send their objects through walk, which records the tags in visiting order;
 * because the tags in the test data equal the positions, one comparison of tags proves the order.
 * The enum tests use three colour functions as the forwarding targets.
 */
#include "ZrEnumObjectMeta.h"
#include "ZrFactoryTestTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// With the default of -1 the callback stops nowhere, because the test tags start at 0.
std::vector<int> walk(const ZrValueObjectMeta &meta, int stopAt = -1)
{
    std::vector<int> seen;
    const bool finished = meta.forEachMetaProperty([&](const ZrValueObjectMetaProperty &property) {
        seen.push_back(property.tag);
        return property.tag != stopAt;
    });
    // The walk must report false exactly when the callback stopped it: stopping at 1 over tags 0,
    // 1, 2 records 0, 1 and expects false.
    EXPECT_EQ(finished, stopAt < 0 || std::find(seen.begin(), seen.end(), stopAt) == seen.end());
    return seen;
}

} // namespace

TEST(ZrValueObjectMeta, KeepsPropertiesInOrderWithDuplicates)
{
    // The two "a" entries differ in type and tag, so merging them or looking up by name instead of
    // by index would show.
    const ZrValueObjectMeta meta = makeMeta(
        7, {{u"a", 1, {QMetaType::Int}, 0}, {u"b", "d", {QMetaType::QString}, 1}, {u"a", 2, {QMetaType::Double}, 2}});
    EXPECT_EQ(meta.getTypeId(), 7);
    EXPECT_EQ(meta.getPropertyCount(), 3);
    EXPECT_EQ(walk(meta), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(meta.getMetaPropertyName(2), u"a");
    EXPECT_EQ(meta.getPropertyType(1).typeId, QMetaType::QString);
    EXPECT_EQ(meta.getPropertyType(2).typeId, QMetaType::Double);

    // Out of range: an empty name and a default type information.
    for (int index : {-1, 3, 1000}) {
        EXPECT_TRUE(meta.getMetaPropertyName(index).isEmpty()) << index;
        EXPECT_EQ(meta.getPropertyType(index).typeId, 0) << index;
    }
}

TEST(ZrValueObjectMeta, WalkStopsWhenTheCallbackAnswersFalse)
{
    const ZrValueObjectMeta meta = makeMeta(1, {{u"a", {}, {}, 0}, {u"b", {}, {}, 1}, {u"c", {}, {}, 2}});
    EXPECT_EQ(walk(meta, 1), (std::vector<int>{0, 1}));
    EXPECT_TRUE(meta.forEachMetaProperty({})) << "an empty callback visits nothing";
    EXPECT_TRUE(walk(ZrValueObjectMeta::UNDEFINED).empty());
    EXPECT_EQ(ZrValueObjectMeta::UNDEFINED.getTypeId(), 0);
    EXPECT_EQ(ZrValueObjectMeta::UNDEFINED.getPropertyCount(), 0);
}

TEST(ZrValueObjectMeta, CopyOutlivesTheOriginal)
{
    auto original = std::make_unique<ZrValueObjectMeta>(makeMeta(3, {{u"x", 5, {}, 0}, {u"y", 6, {}, 1}}));
    ZrValueObjectMeta copy = *original;
    // Starting from UNDEFINED, whose id is 0, makes the later id of 3 proof that the assignment
    // replaced the content.
    ZrValueObjectMeta assigned = ZrValueObjectMeta::UNDEFINED;
    assigned = *original;
    // Destroying the source before the checks exposes a copy that still points into it.
    original.reset();
    for (const ZrValueObjectMeta *meta : {&copy, &assigned}) {
        EXPECT_EQ(meta->getTypeId(), 3);
        EXPECT_EQ(meta->getMetaPropertyName(0), u"x");
        EXPECT_EQ(meta->getMetaPropertyName(1), u"y");
        EXPECT_EQ(walk(*meta), (std::vector<int>{0, 1}));
    }
}

TEST(ZrValueObjectMetaProperty, DefaultIsEmptyAndNull)
{
    const ZrValueObjectMetaProperty property;
    EXPECT_TRUE(property.name.isEmpty());
    EXPECT_TRUE(property.defaultValue.isNull());
    EXPECT_EQ(property.tag, 0);
    EXPECT_EQ(property.typeInfo.typeId, 0);
}

namespace {

QSet<int> colourValues() { return {1, 2, 3}; }
QString colourText(int value) { return value == 1 ? "red" : value == 2 ? "green" : value == 3 ? "blue" : QString(); }
// Answers -1 for unknown text, which differs from the 0 of a meta without functions.
int colourValue(const QString &text) { return text == "red" ? 1 : text == "green" ? 2 : text == "blue" ? 3 : -1; }

} // namespace

TEST(ZrEnumObjectMeta, CallsItsFunctions)
{
    ZrEnumObjectMeta meta(11, &colourValues, &colourText, &colourValue);
    EXPECT_EQ(meta.getValues(), (QSet<int>{1, 2, 3}));
    EXPECT_EQ(meta.toString(2), "green");
    EXPECT_EQ(meta.fromString("blue"), 3);
    EXPECT_EQ(meta.fromString("pink"), -1);

    ZrEnumObjectMeta copy(meta);
    ZrEnumObjectMeta moved(std::move(copy));
    EXPECT_EQ(moved.toString(1), "red");
    ZrEnumObjectMeta assigned;
    // The target starts without functions, so a correct answer below can come only from the moved
    // ones.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.fromString("red"), 1);
}

TEST(ZrEnumObjectMeta, WithoutFunctionsAnswersEmptyValues)
{
    ZrEnumObjectMeta meta;
    EXPECT_TRUE(meta.getValues().isEmpty());
    EXPECT_TRUE(meta.toString(1).isNull());
    EXPECT_EQ(meta.fromString("red"), 0);
}
