/*
 * Checks value objects in two forms: ZrValueObjectJson, which keeps a JSON object, and Point,
 * whose values sit in C++ members. The registered metas say which properties a type has and what
 * an absent one answers. The tests write through the accessors, applyFromJson() or
 * applyFromObject() and compare the result as compact JSON text. The last test leaves the registry
 * aside and uses a meta directly.
 */
#include "ZrFactoryTestTypes.h"
#include "ZrFactoryType.h"
#include "ZrValueObjectJson.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Registered once per process, before any object of them is made.
enum TypeId : int {
    TypeAB = 900100, // a (default 0), b (default "d")
    // Has the same properties as TypeAB, so that only the id can make applyFromObject() refuse a
    // source.
    TypeOther = 900101,
    TypePoint = 900102, // backed by C++ members
    TypeLater = 900103, // registered only after an object of it was made
    Unregistered = 900199,
};

// A value object with its values in C++ members; a property's tag names its member.
class Point : public ZrValueObjectBase
{
public:
    // Used as tags in the registration below and as cases in both accessors, so the three places
    // must agree. X is 0, which is also the tag of a property that names none.
    enum Member { X, Label, Weight };

    Point()
        : ZrValueObjectBase(TypePoint)
    {
    }

    int x = 0;
    // Empty stands for JSON null in both directions.
    std::optional<QString> label;
    double weight = 1.0;

    // Chooses the member by tag, not by name; the meta has already found the property. A tag
    // without a member answers undefined.
    QJsonValue getMetaPropertyValue(const ZrValueObjectMetaProperty &property) const override
    {
        switch (property.tag) {
        case X:
            return x;
        case Label:
            return label ? QJsonValue(*label) : QJsonValue(QJsonValue::Null);
        case Weight:
            return weight;
        }
        return QJsonValue(QJsonValue::Undefined);
    }

    // Answers whether the member changed; applyFromJson() builds its own answer on these results.
    // Storing the value without the comparison would report a change for equal values too.
    bool setMetaPropertyValue(const ZrValueObjectMetaProperty &property, const QJsonValue &value) override
    {
        switch (property.tag) {
        case X:
            return assign(x, value.toInt());
        case Label:
            // Anything but a string clears the label, null included; this is how {"label":null}
            // resets it.
            return assign(label, value.isString() ? std::optional<QString>(value.toString()) : std::nullopt);
        case Weight:
            return assign(weight, value.toDouble());
        }
        return false;
    }

private:
    // T is deduced from both arguments, so the value must have exactly the member's type; the
    // label's case therefore builds a std::optional<QString>.
    template <typename T>
    static bool assign(T &member, const T &value)
    {
        if (member == value)
            return false;
        member = value;
        return true;
    }
};

// Text that does not parse, or is no object, silently gives an empty object, so a slip in a table
// row acts like {}.
QJsonObject json(const char *jsonText)
{
    return QJsonDocument::fromJson(jsonText).object();
}

// QJsonObject keeps its keys sorted, so the expected texts list them in that order, whatever the
// order of writing. A whole double is written without a fraction: 1.0 becomes 1.
std::string jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

class ZrValueObjectJsonTest : public ::testing::Test
{
protected:
    // gtest calls this once before the first test of the suite. It has to come first because an
    // object takes its meta at construction.
    static void SetUpTestSuite()
    {
        ZrFactoryType &registry = ZrFactoryType::instance();
        registry.registerValueObject(TypeAB, makeMeta(TypeAB, {{u"a", 0}, {u"b", "d"}}));
        registry.registerValueObject(TypeOther, makeMeta(TypeOther, {{u"a", 0}, {u"b", "d"}}));
        // The empty braces hold the place of the type information so that the tag can follow; in
        // the label's entry the first pair is a null default value.
        registry.registerValueObject(
            TypePoint, makeMeta(TypePoint, {{u"x", 0, {}, Point::X}, {u"label", {}, {}, Point::Label},
                                            {u"weight", 1.0, {}, Point::Weight}}));
    }
};

} // namespace

TEST_F(ZrValueObjectJsonTest, UnregisteredTypeHasNoProperties)
{
    ZrValueObjectJson object(Unregistered, json(R"({"a":1,"x":null})"));
    const ZrValueObjectJson other(Unregistered, json(R"({"a":2})"));
    // An unregistered type gets the undefined meta, whose id is 0, not 900199. With no properties
    // there is nothing to apply, even from an object of the same kind, yet the stored JSON is kept
    // as it is.
    EXPECT_EQ(object.getTypeId(), 0);
    EXPECT_FALSE(object.applyFromJson(json(R"({"a":5,"b":"e"})")));
    EXPECT_FALSE(object.applyFromObject(other));
    EXPECT_EQ(jsonText(object.toJson()), R"({"a":1,"x":null})");
}

TEST_F(ZrValueObjectJsonTest, MetaIsFixedWhenTheObjectIsMade)
{
    const ZrValueObjectJson before(TypeLater);
    ZrFactoryType::instance().registerValueObject(TypeLater, makeMeta(TypeLater, {{u"a", 0}}));
    const ZrValueObjectJson after(TypeLater);
    // The object made before the registration goes on with the undefined meta; only the one made
    // after it sees the new type.
    EXPECT_EQ(before.getTypeId(), 0);
    EXPECT_EQ(after.getTypeId(), int(TypeLater));
}

TEST_F(ZrValueObjectJsonTest, AbsentKeysAnswerTheDefaultAndStoredNullStaysNull)
{
    const ZrValueObjectMeta &meta = *ZrFactoryType::instance().getValueObject(TypeAB);
    const ZrValueObjectJson object(TypeAB, json(R"({"a":1,"x":true})"));
    EXPECT_EQ(meta.getMetaPropertyValue("a", object), QJsonValue(1));
    // The default is only answered, not stored: the text of the object below still has no "b".
    EXPECT_EQ(meta.getMetaPropertyValue("b", object), QJsonValue("d"));
    EXPECT_EQ(jsonText(object.toJson()), R"({"a":1,"x":true})");
    EXPECT_EQ(object.getMetaPropertyValue(QStringView(u"x")), QJsonValue(true)) << "any key can be read";
    EXPECT_TRUE(object.getMetaPropertyValue(QStringView(u"b")).isUndefined());

    const ZrValueObjectJson withNull(TypeAB, json(R"({"b":null})"));
    // A stored null counts as a value, so the default "d" does not step in.
    EXPECT_TRUE(meta.getMetaPropertyValue("b", withNull).isNull());
    EXPECT_EQ(jsonText(withNull.toJson()), R"({"b":null})");
}

TEST_F(ZrValueObjectJsonTest, SetReportsWhetherTheValueChanged)
{
    ZrValueObjectJson object(TypeAB, json(R"({"a":1})"));
    EXPECT_FALSE(object.setMetaPropertyValue(QStringView(u"a"), 1));
    EXPECT_TRUE(object.setMetaPropertyValue(QStringView(u"a"), 2));
    EXPECT_TRUE(object.setMetaPropertyValue(QStringView(u"free"), "v")) << "any key can be written";
    // An absent key compares like null, so writing null or undefined to it changes nothing and
    // adds no key.
    EXPECT_FALSE(object.setMetaPropertyValue(QStringView(u"b"), QJsonValue())) << "null under an absent key";
    EXPECT_FALSE(object.setMetaPropertyValue(QStringView(u"b"), QJsonValue(QJsonValue::Undefined)));
    EXPECT_EQ(jsonText(object.toJson()), R"({"a":2,"free":"v"})");
    // Over the stored 2 a null is a change, and it is kept as a null; the key is not removed.
    EXPECT_TRUE(object.setMetaPropertyValue(QStringView(u"a"), QJsonValue()));
    EXPECT_EQ(jsonText(object.toJson()), R"({"a":null,"free":"v"})");
}

TEST_F(ZrValueObjectJsonTest, ApplyFromJson)
{
    // Only keys that are properties of the type and present in the applied JSON count: "x" and "A"
    // are passed over. One changed property is enough for true, as in the first row, where "a"
    // stays 1 and "b" is new. Writing 0 to an absent "a" is a change although 0 is its default,
    // because an absent key compares as null.
    struct Case
    {
        const char *stored;
        const char *applied;
        bool changed;
        const char *result;
    } cases[] = {
        {R"({"a":1})", R"({"a":1,"b":"e"})", true, R"({"a":1,"b":"e"})"},
        {R"({"a":1})", R"({"x":5,"A":6})", false, R"({"a":1})"},
        {R"({"a":1})", R"({"a":null})", true, R"({"a":null})"},
        {R"({})", R"({"a":null})", false, R"({})"},
        {R"({})", R"({"a":0})", true, R"({"a":0})"},
        {R"({"a":1,"b":"e"})", R"({})", false, R"({"a":1,"b":"e"})"},
        {R"({"a":1,"x":2})", R"({"b":[1,{"c":2}]})", true, R"({"a":1,"b":[1,{"c":2}],"x":2})"},
    };
    for (const Case &c : cases) {
        ZrValueObjectJson object(TypeAB, json(c.stored));
        EXPECT_EQ(object.applyFromJson(json(c.applied)), c.changed) << c.stored << " <- " << c.applied;
        EXPECT_EQ(jsonText(object.toJson()), c.result) << c.stored << " <- " << c.applied;
    }
}

TEST_F(ZrValueObjectJsonTest, ApplyFromObject)
{
    // Every property of the source is read, defaults included. In the third row the source has no
    // "a", so its default 0 replaces the 5. In the second row "x" is no property and is not
    // copied. In the last row the types differ, so nothing is copied although their properties are
    // the same.
    struct Case
    {
        int targetType;
        const char *target;
        int sourceType;
        const char *source;
        bool changed;
        const char *result;
    } cases[] = {
        // The source's defaults for its absent keys are copied too.
        {TypeAB, R"({})", TypeAB, R"({"a":5})", true, R"({"a":5,"b":"d"})"},
        {TypeAB, R"({"a":5,"b":"d"})", TypeAB, R"({"a":5,"x":1})", false, R"({"a":5,"b":"d"})"},
        // A null for an absent key leaves the key absent.
        {TypeAB, R"({"a":5})", TypeAB, R"({"b":null})", true, R"({"a":0})"},
        {TypeAB, R"({"b":"e"})", TypeAB, R"({"b":null})", true, R"({"a":0,"b":null})"},
        {TypeAB, R"({"a":1})", TypeOther, R"({"a":2})", false, R"({"a":1})"},
    };
    for (const Case &c : cases) {
        ZrValueObjectJson target(c.targetType, json(c.target));
        const ZrValueObjectJson source(c.sourceType, json(c.source));
        EXPECT_EQ(target.applyFromObject(source), c.changed) << c.target << " <- " << c.source;
        EXPECT_EQ(jsonText(target.toJson()), c.result) << c.target << " <- " << c.source;
    }
}

TEST_F(ZrValueObjectJsonTest, CopiesKeepTypeAndObject)
{
    const ZrValueObjectJson original(TypeAB, json(R"({"a":1,"x":null})"));
    const ZrValueObjectJson copy(original);
    // Starts with another type and no values, so the assignment has to bring over both the meta
    // and the JSON.
    ZrValueObjectJson assigned(Unregistered);
    assigned = original;
    // The cast selects the constructor that takes any value object. The key "x" is no property of
    // TypeAB and holds null, so a copy made property by property would lose it.
    const ZrValueObjectJson fromBase(static_cast<const ZrValueObjectBase &>(original));
    for (const ZrValueObjectJson *object : {&copy, const_cast<const ZrValueObjectJson *>(&assigned), &fromBase}) {
        EXPECT_EQ(object->getTypeId(), int(TypeAB));
        EXPECT_EQ(jsonText(object->toJson()), R"({"a":1,"x":null})");
    }
}

TEST_F(ZrValueObjectJsonTest, MemberBackedObjectThroughTheBase)
{
    Point point;
    point.x = 3;
    // Here the text is built from the type's properties, and null ones are skipped;
    // ZrValueObjectJson, by contrast, writes the nulls it stores.
    EXPECT_EQ(jsonText(point.toJson()), R"({"weight":1,"x":3})") << "a null label is left out";

    // The true comes from the label alone: the weight is already 1, and "other" is no property.
    EXPECT_TRUE(point.applyFromJson(json(R"({"label":"p","weight":1,"other":true})")));
    EXPECT_EQ(point.label, std::optional<QString>("p"));
    EXPECT_EQ(jsonText(point.toJson()), R"({"label":"p","weight":1,"x":3})");
    EXPECT_TRUE(point.applyFromJson(json(R"({"label":null})")));
    EXPECT_FALSE(point.label.has_value());

    // To and from the JSON-backed form of the same type.
    const ZrValueObjectJson copy(point);
    EXPECT_EQ(copy.getTypeId(), int(TypePoint));
    EXPECT_EQ(jsonText(copy.toJson()), R"({"weight":1,"x":3})");

    Point other;
    // The source lacks "weight", so its default 1.0 is applied, which is what the member already
    // holds.
    EXPECT_TRUE(other.applyFromObject(ZrValueObjectJson(TypePoint, json(R"({"x":9,"label":"q"})"))));
    EXPECT_EQ(other.x, 9);
    EXPECT_EQ(other.label, std::optional<QString>("q"));
    EXPECT_EQ(other.weight, 1.0) << "the default of the absent key";
    // A source of another type is refused as a whole.
    EXPECT_FALSE(other.applyFromObject(ZrValueObjectJson(TypeAB, json(R"({"a":1})"))));
}

TEST(ZrValueObjectMetaByName, ReachesPropertiesByExactNameOrPosition)
{
    // The first "a" answers 1 when its key is absent, the second would answer 2.
    const ZrValueObjectMeta meta = makeMeta(1, {{u"a", 1}, {u"A", 3}, {u"a", 2}, {u"", "empty"}});
    // The meta only hands its properties to the object's accessors, so the object's own type does
    // not matter and an unregistered one will do.
    ZrValueObjectJson object(Unregistered);

    EXPECT_EQ(meta.getMetaPropertyValue("a", object), QJsonValue(1));
    EXPECT_EQ(meta.getMetaPropertyValue("A", object), QJsonValue(3));
    // The second "a" can be reached by position only, as a name leads to the first one.
    EXPECT_EQ(meta.getMetaPropertyValue(2, object), QJsonValue(2));
    EXPECT_EQ(meta.getMetaPropertyValue(QString(), object), QJsonValue("empty")) << "a null name is the empty name";
    EXPECT_TRUE(meta.getMetaPropertyValue("b", object).isNull());
    // 4 is the number of properties, the first index past the end.
    EXPECT_TRUE(meta.getMetaPropertyValue(4, object).isNull());
    EXPECT_TRUE(meta.getMetaPropertyValue(-1, object).isNull());

    // Only the first two writes arrive, under "A" and "a". The unknown name and the two bad
    // positions are ignored, so no 5 shows up in the text.
    meta.setMetaPropertyValue("A", object, 30);
    meta.setMetaPropertyValue(0, object, 10);
    meta.setMetaPropertyValue("b", object, 5);
    meta.setMetaPropertyValue(4, object, 5);
    meta.setMetaPropertyValue(-1, object, 5);
    EXPECT_EQ(jsonText(object.toJson()), R"({"A":30,"a":10})");
    // This position answered its own default 2 while the key was absent; now it finds the 10
    // written through position 0.
    EXPECT_EQ(meta.getMetaPropertyValue(2, object), QJsonValue(10)) << "equal names share their key";

    // The object holds 10 under "a", but a meta without properties does not reach it, and the
    // empty name finds nothing here either.
    EXPECT_TRUE(ZrValueObjectMeta::UNDEFINED.getMetaPropertyValue("a", object).isNull());
    EXPECT_TRUE(ZrValueObjectMeta::UNDEFINED.getMetaPropertyValue(QString(), object).isNull());
}
