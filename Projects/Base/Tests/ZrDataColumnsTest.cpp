/*
 * Checks that ZrDataColumns keeps its visible count and the refs of its columns in step with the
 * column states, with no database involved. A state is a set of bits: 1 searchable, 2 visible, 4
 * sortable. The tests change states through setters, insertion and direct access, then read the
 * count and refs back.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDataColumns.h"

namespace {

// Names the columns c.f0, c.f1 and so on, in the order of the given states.
ZrDataColumns columnsWithStates(std::initializer_list<int> states)
{
    QList<ZrSqlGeneratorField> fields;
    int n = 0;
    for (int state : states) {
        ZrSqlGeneratorField field;
        field.field = QStringLiteral("c.f%1").arg(n++);
        field.state = QFlags<ZrSqlFieldState>(QFlag(state));
        fields << field;
    }
    ZrDataColumns columns;
    columns.append(fields);
    return columns;
}

QList<int> refs(const ZrDataColumns &columns)
{
    QList<int> list;
    for (const ZrSqlGeneratorField &field : columns.column())
        list << field.ref;
    return list;
}

} // namespace

TEST(ZrDataColumns, ShownColumnsAndTheirRefs)
{
    EXPECT_EQ(ZrSqlGeneratorField().state, QFlags<ZrSqlFieldState>());
    ZrDataColumns columns = columnsWithStates({7, 0, 2});
    EXPECT_EQ(columns.visibleCount(), 2);
    // The refs form a list of their own: position n holds the index of the nth visible column, and
    // the rest is -1. States 7, 0, 2 show columns 0 and 2, giving 0, 2, -1.
    EXPECT_EQ(refs(columns), (QList<int> {0, 2, -1}));

    // State 1 lacks the visible bit, so column 0 drops out and column 2 moves up to the first ref.
    ASSERT_TRUE(columns.setColumnState(0, QFlags<ZrSqlFieldState>(QFlag(1))));
    EXPECT_EQ(columns.visibleCount(), 1);
    EXPECT_EQ(refs(columns), (QList<int> {2, -1, -1}));

    ZrSqlGeneratorField added;
    added.state = QFlags<ZrSqlFieldState>(QFlag(2));
    columns.insert(0, added);
    EXPECT_EQ(columns.visibleCount(), 2);
    // The insertion shifts the old columns by one; the states are now 2, 1, 0, 2, so columns 0 and
    // 3 are visible.
    EXPECT_EQ(refs(columns), (QList<int> {0, 3, -1, -1}));

    // A copy keeps its own state.
    ZrDataColumns copy = columns;
    columns.clear();
    EXPECT_EQ(columns.visibleCount(), 0);
    EXPECT_EQ(copy.visibleCount(), 2);
}

TEST(ZrDataColumns, InvalidIndexesChangeNothing)
{
    ZrDataColumns columns = columnsWithStates({3, 2});
    // The nearest invalid indexes on either side of a list of two.
    for (int index : {-1, 2}) {
        EXPECT_EQ(columns[index], nullptr) << index;
        EXPECT_FALSE(columns.isColumnIndexValid(index)) << index;
        EXPECT_FALSE(columns.setColumnState(index, QFlags<ZrSqlFieldState>(QFlag(0)))) << index;
        EXPECT_FALSE(columns.setColumnVisible(index, false)) << index;
        EXPECT_FALSE(columns.setColumnSortable(index, true)) << index;
        EXPECT_FALSE(columns.setColumnSearchable(index, true)) << index;
        EXPECT_FALSE(columns.setColumnDisplayHeader(index, QStringLiteral("x"))) << index;
    }
    EXPECT_EQ(columns.visibleCount(), 2);
    EXPECT_EQ(int(columns.at(0).state), 3);
    ASSERT_NE(columns[1], nullptr);
    // operator[] gives a pointer into the list, so a state written past the setters must still be
    // reflected by visibleCount().
    columns[1]->state = QFlags<ZrSqlFieldState>(QFlag(0));
    EXPECT_EQ(columns.visibleCount(), 1);
    EXPECT_TRUE(columns.setColumnDisplayHeader(1, QStringLiteral("Caption")));
    EXPECT_EQ(columns.at(1).displayHeader, QStringLiteral("Caption"));
}

TEST(ZrDataColumns, SettersChangeOnlyTheirOwnBit)
{
    struct Case
    {
        const char *what;
        bool (ZrDataColumns::*set)(int, bool);
        bool on;
        int before;
        int after;
        int shown;
    };
    // Each row starts from a state whose other bits must survive, such as 5 (searchable and
    // sortable) becoming 7 when made visible. The last row clears a bit that is already clear: 4
    // must stay 4, which a toggle would turn into 5.
    const Case cases[] = {
        {"visible on", &ZrDataColumns::setColumnVisible, true, 5, 7, 1},
        {"visible off", &ZrDataColumns::setColumnVisible, false, 7, 5, 0},
        {"sortable on", &ZrDataColumns::setColumnSortable, true, 3, 7, 1},
        {"sortable off", &ZrDataColumns::setColumnSortable, false, 7, 3, 1},
        {"searchable on", &ZrDataColumns::setColumnSearchable, true, 6, 7, 1},
        {"searchable off", &ZrDataColumns::setColumnSearchable, false, 7, 6, 1},
        {"searchable off kept", &ZrDataColumns::setColumnSearchable, false, 4, 4, 0},
    };
    for (const Case &c : cases) {
        ZrDataColumns columns = columnsWithStates({c.before});
        EXPECT_EQ(columns.visibleCount(), (c.before & 2) ? 1 : 0) << c.what;
        ASSERT_TRUE((columns.*c.set)(0, c.on)) << c.what;
        EXPECT_EQ(int(columns.at(0).state), c.after) << c.what;
        EXPECT_EQ(columns.visibleCount(), c.shown) << c.what;
        // With a single column the ref is 0 while it is visible and -1 otherwise.
        EXPECT_EQ(columns.at(0).ref, c.shown ? 0 : -1) << c.what;
    }
}
