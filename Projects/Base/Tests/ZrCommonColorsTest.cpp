/*
 * Tests the shared application colours layer by layer: the rows in the database, the defaults for
 * missing ones, and the cache on top. The layers share one interface, so a table of member
 * pointers with identifiers and fallback colours can be run against them. CountingColors stands in
 * as the source where the number of questions matters. The database tests build the same chain
 * over stored rows, directly and through the factory. The last test calls the exported object by
 * slot number, the way a host without Qt does.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCachedCommonColors.h"
#include "ZrColorHelpers.h"
#include "ZrDefaultCommonColors.h"
#include "ZrGlobalCommonColorsFactory.h"
#include "ZrPlainCommonColor.h"
#include "ZrSqlBaseColorRepository.h"
#include "ZrSqlCommonColor.h"
#include "ZrSqlCommonColors.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlEntities.h"
#include "ZrSqlEntitiesBuilder.h"
#include "ZrSqlEntitiesBuilderWithDatabase.h"
#include "ZrUserWithAliasAndName.h"

#include <QMap>
#include <QSet>

#include <dlfcn.h>

#include <functional>
#include <stdexcept>

namespace {

using Operation = QColor (ZrCommonColors::*)();

// One colour of the interface: the call that asks for it, its identifier in the database and the
// default expected when nothing is stored.
struct ColorCase
{
    const char *name;
    // A pointer to a virtual member, so calling it through any of the layers runs that layer's own
    // version.
    Operation operation;
    int id;
    QColor fallback;
};

const ColorCase colorCases[] = {
    {"highlightingInList", &ZrCommonColors::highlightingInList, 1, QColor(210, 232, 240)},
    {"trafficlightRed", &ZrCommonColors::trafficlightRed, 2, QColor(250, 193, 196)},
    {"trafficlightYellow", &ZrCommonColors::trafficlightYellow, 3, QColor(251, 235, 160)},
    {"trafficlightGreen", &ZrCommonColors::trafficlightGreen, 4, QColor(209, 234, 169)},
    {"postedItemsInDocument", &ZrCommonColors::postedItemsInDocument, 5, QColor(210, 232, 240)},
    {"deletedData", &ZrCommonColors::deletedData, 6, QColor(200, 200, 200)},
    {"alternativeRowColor1", &ZrCommonColors::alternativeRowColor1, 7, QColor(244, 250, 252)},
    {"alternativeRowColor2", &ZrCommonColors::alternativeRowColor2, 8, QColor(255, 255, 255)},
    {"selectionInList", &ZrCommonColors::selectionInList, 9, QColor(210, 232, 240)},
    {"highlightingInInput", &ZrCommonColors::highlightingInInput, 10, QColor(255, 255, 0)},
    {"highlightingInStatus", &ZrCommonColors::highlightingInStatus, 11, QColor(255, 255, 0)},
};

// Answers from a table by identifier (invalid where absent), counts the questions per
// identifier and throws for the identifiers in failing.
class CountingColors : public ZrCommonColors
{
public:
    QColor alternativeRowColor1() override { return ask(7); }
    QColor alternativeRowColor2() override { return ask(8); }
    QColor selectionInList() override { return ask(9); }
    QColor deletedData() override { return ask(6); }
    QColor highlightingInList() override { return ask(1); }
    QColor postedItemsInDocument() override { return ask(5); }
    QColor trafficlightRed() override { return ask(2); }
    QColor trafficlightYellow() override { return ask(3); }
    QColor trafficlightGreen() override { return ask(4); }
    QColor highlightingInInput() override { return ask(10); }
    QColor highlightingInStatus() override { return ask(11); }

    QMap<int, QColor> answers;
    QMap<int, int> asked;
    QSet<int> failing;

private:
    // The question is counted before the failure is thrown, so failed attempts show up in asked as
    // well.
    QColor ask(int aId)
    {
        ++asked[aId];
        if (failing.contains(aId))
            throw std::runtime_error("source failed");
        // An identifier missing from the table gives a default-made QColor, which is invalid.
        return answers.value(aId);
    }
};

} // namespace

TEST(ZrCommonColors, DefaultsFillInvalidAnswersAndPassValidOnesUnchanged)
{
    const auto source = std::make_shared<CountingColors>();
    ZrDefaultCommonColors defaults(source);
    for (const ColorCase &c : colorCases) {
        const QColor answer = (defaults.*c.operation)();
        EXPECT_EQ(answer, c.fallback) << c.name;
        EXPECT_EQ(answer.alpha(), 255) << c.name;
        // Exactly one question under its own identifier: this would also catch two operations that
        // were swapped.
        EXPECT_EQ(source->asked.value(c.id), 1) << c.name;
    }
    // Valid, even when fully transparent, goes through as it is.
    source->answers[2] = QColor(1, 2, 3, 0);
    EXPECT_EQ(defaults.trafficlightRed(), QColor(1, 2, 3, 0));
    // Copies share the source.
    ZrDefaultCommonColors copy(defaults);
    // Set after the copy was made, so the copy sees it only if it asks the same source object.
    source->answers[6] = QColor(Qt::red);
    EXPECT_EQ(copy.deletedData(), QColor(Qt::red));
}

TEST(ZrCommonColors, CacheAsksOncePerIdentifierAndKeepsInvalidAnswers)
{
    const auto source = std::make_shared<CountingColors>();
    source->answers[6] = QColor(Qt::green);
    ZrCachedCommonColors cache(source);
    // Only identifier 6 has an answer, so the other colours come back invalid. They too must be
    // asked for once only, which means that an invalid answer is stored like a valid one.
    for (const ColorCase &c : colorCases) {
        (cache.*c.operation)();
        (cache.*c.operation)();
        EXPECT_EQ(source->asked.value(c.id), 1) << c.name;
    }
    EXPECT_EQ(cache.deletedData(), QColor(Qt::green));
    // Stored answers are not refreshed; an invalid one stays invalid.
    source->answers[6] = QColor(Qt::blue);
    source->answers[2] = QColor(Qt::blue);
    EXPECT_EQ(cache.deletedData(), QColor(Qt::green));
    EXPECT_FALSE(cache.trafficlightRed().isValid());

    // A failing source stores nothing: the next call asks again.
    const auto failing = std::make_shared<CountingColors>();
    failing->failing.insert(4);
    ZrCachedCommonColors failingCache(failing);
    // The failed question counts as well, which makes two in the end: this one and the successful
    // retry.
    EXPECT_THROW(failingCache.trafficlightGreen(), std::runtime_error);
    failing->failing.clear();
    failing->answers[4] = QColor(Qt::yellow);
    EXPECT_EQ(failingCache.trafficlightGreen(), QColor(Qt::yellow));
    EXPECT_EQ(failing->asked.value(4), 2);
}

TEST(ZrCommonColors, CacheCopiesKeepTheirOwnEntriesAndAMoveLeavesNothing)
{
    const auto source = std::make_shared<CountingColors>();
    source->answers[6] = QColor(Qt::green);
    ZrCachedCommonColors cache(source);
    cache.deletedData();
    // The copy starts with the green already stored, so its first call does not reach the source.
    ZrCachedCommonColors copy(cache);
    copy.deletedData();
    EXPECT_EQ(source->asked.value(6), 1);
    // Red was not stored when the copy was made. Copy and original each have to ask for it, and
    // neither sees what the other keeps: two questions.
    copy.trafficlightRed();
    cache.trafficlightRed();
    EXPECT_EQ(source->asked.value(2), 2);

    ZrCachedCommonColors moved(std::move(cache));
    moved.deletedData();
    EXPECT_EQ(source->asked.value(6), 1);
    EXPECT_EQ(source.use_count(), 3);  // here, copy and moved: the moved-from object let go

    // Move assignment drops the target's own answers and takes the source's.
    const auto other = std::make_shared<CountingColors>();
    other->answers[6] = QColor(Qt::blue);
    ZrCachedCommonColors assigned(other);
    EXPECT_EQ(assigned.deletedData(), QColor(Qt::blue));
    // The cache had a blue of its own before. After the move it must answer green without asking
    // again, and it no longer holds on to its old source.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.deletedData(), QColor(Qt::green));
    // Not stored yet, so it is asked for now, and the count for 1 shows that the question went to
    // the new source.
    EXPECT_EQ(assigned.highlightingInList(), QColor());
    EXPECT_EQ(source->asked.value(6), 1);
    EXPECT_EQ(source->asked.value(1), 1);
    EXPECT_EQ(other.use_count(), 1);
    // Held here, by copy and by assigned; moved has given its share away.
    EXPECT_EQ(source.use_count(), 3);
}

TEST(ZrCommonColors, RecordsCompareBySystemIdOnly)
{
    const auto anna = std::make_shared<const ZrUserWithAliasAndName>(10, QStringLiteral("AB"), QStringLiteral("Anna"));
    const QDateTime when(QDate(2024, 3, 1), QTime(8, 30));
    // Shares the system id 2 with blue and differs from it in colour, dates and users, while other
    // repeats the colour under id 3. Only the id may decide.
    const ZrPlainCommonColor red(2, QColor(Qt::red), when, when.addDays(1), anna, std::nullopt);
    const ZrPlainCommonColor blue(2, QColor(Qt::blue), QDateTime(), QDateTime(), std::nullopt, std::nullopt);
    const ZrPlainCommonColor other(3, QColor(Qt::red), when, when, anna, anna);
    EXPECT_TRUE(red == blue);
    EXPECT_FALSE(red != blue);
    EXPECT_TRUE(red != other);
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation.
    EXPECT_EQ(red.colorValue(), 0x000000FF);
    EXPECT_EQ(blue.colorValue(), 0x00FF0000);
    ASSERT_TRUE(red.userCreated().has_value());
    // Comparing addresses shows that the record shares the user object and does not make its own.
    EXPECT_EQ(red.userCreated()->get(), anna.get());
    EXPECT_FALSE(red.userLastChanged().has_value());
    EXPECT_EQ(red.lastChangeDate(), when.addDays(1));
    const ZrPlainCommonColor copy(red);
    EXPECT_EQ(copy.color(), QColor(Qt::red));
    EXPECT_EQ(copy.userCreated()->get(), anna.get());
}

namespace {

// Two users, two stored colours and four palette entries. Colour 1 has a null value and colour 9
// is 16711680, or 0xFF0000, which is blue because red is the lowest byte. The other identifiers
// have no row and so lead to the defaults.
class ZrCommonColorsDatabaseTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Anna's palette rows go in with colorid 3, 1 and 2, so neither insertion order nor row id
        // gives the order that is expected later.
        other(QStringLiteral(
            "insert into sys_users (id, u_us, name) values (10, 'AB', 'Anna Berg');\n"
            "insert into sys_users (id, u_us, name) values (11, 'CD', 'Carl Dorn');\n"
            "insert into sys_colors (systemId, id_color, creationdate, lastchangedate, usercreated, userlastchanged)"
            " values (1, null, '2024-03-01 08:30:00', '2024-03-02 09:00:00', 10, null);\n"
            "insert into sys_colors (systemId, id_color, creationdate, lastchangedate, usercreated, userlastchanged)"
            " values (9, 16711680, null, null, 10, 11);\n"
            "insert into sys_basecolors (id, userid, colorid, colorval) values (1, 10, 3, 255);\n"
            "insert into sys_basecolors (id, userid, colorid, colorval) values (2, 10, 1, 65280);\n"
            "insert into sys_basecolors (id, userid, colorid, colorval) values (3, 11, 0, 1193046);\n"
            "insert into sys_basecolors (id, userid, colorid, colorval) values (4, 10, 2, 16711680);"));
        if (!HasFatalFailure())
            connectData();
    }

    std::shared_ptr<ZrSqlEntityDatabase> entities() const { return ZrSqlDatabaseForEntities::Create(GetDatabaseData()); }
};

} // namespace

TEST_F(ZrCommonColorsDatabaseTest, StoredRowsWinAndMissingOnesFallBackThroughTheStack)
{
    const auto stored = std::make_shared<ZrSqlCommonColors>(entities());
    // No row for 6: invalid here, the default through the stack.
    EXPECT_FALSE(stored->deletedData().isValid());
    // A null id_color is opaque black, not the default.
    EXPECT_EQ(stored->highlightingInList(), QColor(0, 0, 0, 255));
    EXPECT_EQ(stored->selectionInList(), QColor(0, 0, 255, 255));

    // The cache is outermost, so it keeps colours in which the defaults have already been filled
    // in. The defaults in turn have to sit directly on the stored rows to see which ones are
    // missing.
    ZrCachedCommonColors stack(std::make_shared<ZrDefaultCommonColors>(stored));
    EXPECT_EQ(stack.deletedData(), QColor(200, 200, 200));
    // The stored null counts as an answer, so the default (210, 232, 240) does not replace the
    // black.
    EXPECT_EQ(stack.highlightingInList(), QColor(Qt::black));
    EXPECT_EQ(stack.selectionInList(), QColor(Qt::blue));
    EXPECT_EQ(stack.trafficlightGreen(), QColor(209, 234, 169));
}

TEST_F(ZrCommonColorsDatabaseTest, RecordsReadTheirUsersThroughTheOneToOne)
{
    const auto repository = SqlCommonColorEntityBuilder().withDatabase(entities()).build();
    // The key pairs column 0 with the value looked for, here the system id.
    const auto first = repository->selectOne({{0, QVariant(1)}});
    ASSERT_TRUE(first.has_value());
    const ZrSqlCommonColor black(*first);
    EXPECT_EQ(black.systemId(), 1);
    // A null id_color reads as 0, which is black in this byte order.
    EXPECT_EQ(black.colorValue(), 0);
    EXPECT_EQ(black.color(), QColor(Qt::black));
    EXPECT_EQ(black.creationDate(), QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    EXPECT_EQ(black.lastChangeDate(), QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    ASSERT_TRUE(black.userCreated().has_value());
    EXPECT_EQ((*black.userCreated())->name(), QStringLiteral("Anna Berg"));
    EXPECT_EQ((*black.userCreated())->alias(), QStringLiteral("AB"));
    // The null reference yields no user at all, not a user with empty fields.
    EXPECT_FALSE(black.userLastChanged().has_value());

    const auto second = repository->selectOne({{0, QVariant(9)}});
    ASSERT_TRUE(second.has_value());
    const ZrSqlCommonColor blue(*second);
    EXPECT_EQ(blue.colorValue(), 0x00FF0000);
    EXPECT_EQ(blue.color(), QColor(0, 0, 255));
    // Null dates come through as invalid QDateTime values, so callers have to check before they
    // format them.
    EXPECT_FALSE(blue.creationDate().isValid());
    ASSERT_TRUE(blue.userLastChanged().has_value());
    EXPECT_EQ((*blue.userLastChanged())->id(), 11);
    EXPECT_EQ((*blue.userLastChanged())->name(), QStringLiteral("Carl Dorn"));
    // Two records built from the same row are equal, again by their system id.
    EXPECT_TRUE(blue == ZrSqlCommonColor(*second));
    EXPECT_TRUE(blue != black);
    // Two separate calls have to give equal descriptions of the table.
    EXPECT_EQ(SqlCommonColorStructure(), SqlCommonColorStructure());
}

TEST_F(ZrCommonColorsDatabaseTest, BaseColorsComeInPaletteOrderForTheirUserOnly)
{
    const ZrSqlBaseColorRepository anna(entities(), 10);
    // Sorted by colorid: 1 is 65280 and green, 2 is 16711680 and blue, 3 is 255 and red. Carl's
    // entry does not appear.
    EXPECT_EQ(anna.asList(), (QList<QColor> {QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0)}));
    const ZrSqlBaseColorRepository carl(entities(), 11);
    EXPECT_EQ(carl.asList(), QList<QColor> {ConvertToQColor(0x123456)});
    // A user without entries gets an empty list, not an error.
    EXPECT_TRUE(ZrSqlBaseColorRepository(entities(), 12).asList().isEmpty());
}

TEST_F(ZrCommonColorsDatabaseTest, FactoryChainsAreIndependentCachesOverTheDatabase)
{
    const ZrGlobalCommonColorsFactory factory;
    const auto first = factory.factory();
    ASSERT_TRUE(first);
    // This call fills the first chain's cache with the default, because no row for 2 exists yet.
    EXPECT_EQ(first->trafficlightRed(), QColor(250, 193, 196));
    EXPECT_EQ(first->selectionInList(), QColor(Qt::blue));
    // Changes both kinds of cached answer: 2 gets the row it lacked, and the stored 9 turns from
    // blue to green.
    other(QStringLiteral("insert into sys_colors (systemId, id_color) values (2, 255);\n"
                         "update sys_colors set id_color = 65280 where systemId = 9;"));
    // The first chain keeps what it read; a new chain reads again.
    EXPECT_EQ(first->trafficlightRed(), QColor(250, 193, 196));
    EXPECT_EQ(first->selectionInList(), QColor(Qt::blue));
    const auto second = factory.factory();
    // The factory builds a new chain on each call here, so a caller that wants fresh colours needs
    // a new object.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->trafficlightRed(), QColor(Qt::red));
    EXPECT_EQ(second->selectionInList(), QColor(Qt::green));
}

namespace {

// What a host that is not built on Qt sees: a table of plain functions on the object. Slots 0
// and 1 are the destructors, the colours follow in their declared order.
int callSlot(void *aObject, int aSlot)
{
    using Slot = int (*)(void *);
    // The object begins with the pointer to its function table, so reading the first word as a
    // pointer gives the table itself.
    void **table = *static_cast<void ***>(aObject);
    // The object is passed as the only argument, where the member function expects its this
    // pointer. The result must be a plain int, because a returned QColor would need a different
    // call.
    return reinterpret_cast<Slot>(table[aSlot])(aObject);
}

} // namespace

TEST_F(ZrCommonColorsDatabaseTest, ForeignHostsGetIntegersThroughTheExportedFunctions)
{
    // With RTLD_NOLOAD this succeeds only if the library is loaded already. The calls then reach
    // the copy that the fixture connected to the database, and not a second one without a
    // connection.
    void *library = dlopen("libZrBase.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto create = reinterpret_cast<void *(*)()>(dlsym(library, "CreateCommonColors"));
    const auto destroy = reinterpret_cast<void (*)(void *)>(dlsym(library, "DeleteCommonColors"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);

    // Created and destroyed through the library's own functions, so the host never needs to know
    // the type or its allocator.
    void *colors = create();
    ASSERT_NE(colors, nullptr);
    struct Expected
    {
        int slot;
        int value;
    };
    // Values have blue in the third byte, green in the second and red in the lowest. The default
    // (244, 250, 252) is F4, FA, FC in hex and so becomes 0x00FCFAF4. Slots 4 and 6 return stored
    // rows; the others here return defaults.
    const Expected expected[] = {
        {2, 0x00FCFAF4}, // alternativeRowColor1
        {3, 0x00FFFFFF}, // alternativeRowColor2
        {4, 0x00FF0000}, // selectionInList: the stored blue
        {5, 0x00C8C8C8}, // deletedData
        {6, 0},          // highlightingInList: the stored null
        {7, 0x00F0E8D2}, // postedItemsInDocument
        {8, 0x00C4C1FA}, // trafficlightRed
        {9, 0x00A0EBFB}, // trafficlightYellow
        {10, 0x00A9EAD1}, // trafficlightGreen
    };
    // A colour moved or inserted in the class would shift the slots after it, and hosts would read
    // the wrong colours without any error.
    for (const Expected &e : expected)
        EXPECT_EQ(callSlot(colors, e.slot), e.value) << "slot " << e.slot;
    destroy(colors);
    // Destroying null has to be harmless.
    destroy(nullptr);
    // Gives back only the reference taken by dlopen above; the test program still has its own.
    dlclose(library);
}
