/*
 * Checks the registry that maps type ids to value-object metas and enum metas. The two kinds are
 * kept apart, so one id can have a meta of each. The tests register under an id and then look the
 * meta up by id or by Qt metatype name; they cover repeated registration, unknown ids and names,
 * and pointers held while the registry grows. All of them share the one instance.
 */
#include "ZrFactoryTestTypes.h"
#include "ZrFactoryType.h"

#include <QMetaType>

#include <gtest/gtest.h>

// Entries are never removed, so every test registers ids of its own.
struct FactoryTypeTestPoint
{
};
// Gives the struct a metatype whose name is the text written here. The macro specialises a Qt
// template and must stand outside every namespace, so the struct cannot live in the unnamed one
// below.
Q_DECLARE_METATYPE(FactoryTypeTestPoint)

namespace {

QSet<int> noValues() { return {}; }
QString noText(int) { return {}; }
// Ignores its text, so a 42 coming back shows that the meta built with this function is the stored
// one.
int answer(const QString &) { return 42; }

} // namespace

TEST(ZrFactoryType, FirstRegistrationWins)
{
    ZrFactoryType &registry = ZrFactoryType::instance();
    registry.registerValueObject(5, makeMeta(5, {{u"a"}, {u"b"}, {u"c"}}));
    // One property against three: the count and the first name tell which of the two metas was
    // kept.
    registry.registerValueObject(5, makeMeta(5, {{u"z"}}));
    ASSERT_NE(registry.getValueObject(5), nullptr);
    EXPECT_EQ(registry.getValueObject(5)->getPropertyCount(), 3);
    EXPECT_EQ(registry.getValueObject(5)->getMetaPropertyName(0), u"a");

    registry.registerEnumObject(5, ZrEnumObjectMeta(5, &noValues, &noText, &answer));
    registry.registerEnumObject(5, ZrEnumObjectMeta());
    ZrEnumObjectMeta *first = const_cast<ZrEnumObjectMeta *>(registry.getEnumObject(5));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fromString("x"), 42);
}

TEST(ZrFactoryType, UnknownIdsGiveNullOrUndefined)
{
    const ZrFactoryType &registry = ZrFactoryType::instance();
    EXPECT_EQ(registry.getValueObject(777777), nullptr);
    EXPECT_EQ(registry.getEnumObject(777777), nullptr);
    // The address is compared: an unknown id gives the shared UNDEFINED object itself, so its
    // caller gets a usable meta instead of null.
    EXPECT_EQ(registry.getValueObjectOrUndefined(777777), &ZrValueObjectMeta::UNDEFINED);
    EXPECT_EQ(registry.getValueObjectOrUndefined(777777)->getTypeId(), 0);
}

TEST(ZrFactoryType, FindsTypesByTheirExactMetatypeName)
{
    ZrFactoryType &registry = ZrFactoryType::instance();
    // Qt hands out this id at run time, on the first call, and ties it to the type's name.
    const int id = qMetaTypeId<FactoryTypeTestPoint>();
    registry.registerValueObject(id, makeMeta(id, {{u"x"}}));
    registry.registerEnumObject(id, ZrEnumObjectMeta(id, &noValues, &noText, &answer));
    // An id Qt does not know has no name: it is found by nothing, not even by the empty name.
    registry.registerValueObject(888888, makeMeta(888888, {}));
    registry.registerEnumObject(888888, ZrEnumObjectMeta());

    EXPECT_EQ(registry.getValueObjectByName("FactoryTypeTestPoint"), registry.getValueObject(id));
    EXPECT_EQ(registry.getEnumObjectByName("FactoryTypeTestPoint"), registry.getEnumObject(id));
    // Without these two checks the comparisons above would also hold if all four pointers were
    // null.
    ASSERT_NE(registry.getValueObject(id), nullptr);
    ASSERT_NE(registry.getEnumObject(id), nullptr);
    // Wrong case, a trailing space, the empty and the null name: a lookup neither folds case nor
    // trims.
    for (const QString &name : {QString("factorytypetestpoint"), QString("FactoryTypeTestPoint "), QString(""),
                                QString()}) {
        EXPECT_EQ(registry.getValueObjectByName(name), nullptr) << qPrintable(name);
        EXPECT_EQ(registry.getEnumObjectByName(name), nullptr) << qPrintable(name);
    }
}

TEST(ZrFactoryType, TheKeyDecidesNotTheMetasOwnId)
{
    ZrFactoryType &registry = ZrFactoryType::instance();
    // Key and meta disagree on purpose, so that the lookups below show which of the two ids is
    // used.
    registry.registerValueObject(900010, makeMeta(900011, {{u"k"}}));
    ASSERT_NE(registry.getValueObject(900010), nullptr);
    EXPECT_EQ(registry.getValueObject(900010)->getTypeId(), 900011);
    EXPECT_EQ(registry.getValueObject(900011), nullptr);
}

TEST(ZrFactoryType, PointersStayValidWhileTheRegistryGrows)
{
    ZrFactoryType &registry = ZrFactoryType::instance();
    registry.registerValueObject(900020, makeMeta(900020, {{u"first", 1}, {u"second", 2}}));
    // Taken before 20000 more entries are added. A container that moved its elements while growing
    // would leave this pointer dangling; the checks below show that a caller may keep it.
    const ZrValueObjectMeta *meta = registry.getValueObject(900020);
    for (int i = 0; i < 10000; ++i) {
        registry.registerValueObject(2000000 + i, makeMeta(2000000 + i, {{u"n", i}}));
        registry.registerEnumObject(2000000 + i, ZrEnumObjectMeta());
    }
    EXPECT_EQ(registry.getValueObject(900020), meta);
    EXPECT_EQ(meta->getTypeId(), 900020);
    EXPECT_EQ(meta->getMetaPropertyName(1), u"second");
    // The last id of the loop, 2000000 + 9999.
    EXPECT_EQ(registry.getValueObject(2009999)->getTypeId(), 2009999);
}
