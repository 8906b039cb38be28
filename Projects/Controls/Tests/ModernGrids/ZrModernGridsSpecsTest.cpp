/*
 * Checks column specs by building each one into a model for one column and comparing what that
 * model answers with a stated value or with the answer of the model below. Header specs stand on a
 * plain header-only model, cell specs on a two-row store widened to four columns. Both tables also
 * look where the spec should have no effect, the vertical header or the neighbouring columns, so
 * an answer that spills over fails too.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsStandardTableItemModel.h"

#include <QPixmap>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// Two items shown in four columns.
struct Grid
{
    // Runs after both members are built. The store is declared first, so it also outlives the
    // decorator that reads from it.
    Grid() { columns.setSourceModel(&store); }

    StandardTableItemModel store {items({"a", "b"})};
    ColumnModelDecorator columns {4};
};

} // namespace

TEST_F(ZrModernGridsTest, HeaderSpecsAnswerTheirSectionAndRole)
{
    QStandardItemModel source(0, 4);
    source.setHorizontalHeaderLabels({"A", "B", "C", "D"});
    // A distinct tool tip per section makes an answer taken from the wrong section visible.
    for (int section = 0; section < 4; ++section)
        source.setHeaderData(section, Qt::Horizontal, QString("tip %1").arg(section), Qt::ToolTipRole);
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    const QIcon icon(pixmap);
    struct Case
    {
        const char *name;
        std::shared_ptr<Model> spec;
        int column;
        int section;
        int role;
        // A zero is still a valid QVariant, so the Resized(0) case expects 0 itself and does not
        // fall back to the source.
        QVariant expected; // invalid: the source's value
    } cases[] = {
        {"caption", Header("T"), 2, 2, Qt::DisplayRole, "T"},
        {"no icon: decoration from below", Header("T"), 2, 2, Qt::DecorationRole, {}},
        {"tool tip from below", Header("T"), 2, 2, Qt::ToolTipRole, {}},
        {"other section", Header("T"), 2, 1, Qt::DisplayRole, {}},
        {"hidden", Hidden(), 0, 0, ColumnHiddenRole, true},
        {"hidden leaves the caption", Hidden(), 0, 0, Qt::DisplayRole, {}},
        {"width", Resized(120), 1, 1, ColumnWidthRole, 120},
        {"width of a zero", Resized(0), 1, 1, ColumnWidthRole, 0},
        {"constant", HeaderConstantData(Qt::ToolTipRole, "mine"), 3, 3, Qt::ToolTipRole, "mine"},
        {"outer of two constants", HeaderConstantData(Qt::ToolTipRole, "outer", HeaderConstantData(Qt::ToolTipRole, "inner")),
         3, 3, Qt::ToolTipRole, "outer"},
        {"column list: hidden", Column({Hidden(), Header("T")}), 3, 3, ColumnHiddenRole, true},
        {"column list: caption", Column({Hidden(), Header("T")}), 3, 3, Qt::DisplayRole, "T"},
        {"column list: last wins", Column({Header("first"), Header("last")}), 3, 3, Qt::DisplayRole, "last"},
        {"default sorted", DefaultSorted(Qt::DescendingOrder), 1, 1, ColumnDefaultSortOrderRole, 1},
        {"default sorted ascending", DefaultSorted(), 1, 1, ColumnDefaultSortOrderRole, 0},
    };
    for (const Case &c : cases) {
        QAbstractItemModel *built = c.spec->model(c.column, &source);
        // With an invalid expectation the source is asked the same question: "hidden leaves the
        // caption" expects "A", the label of section 0.
        const QVariant expected = c.expected.isValid() ? c.expected : source.headerData(c.section, Qt::Horizontal, c.role);
        EXPECT_EQ(built->headerData(c.section, Qt::Horizontal, c.role), expected) << c.name;
        // The specs describe columns, so vertical headers must pass through even where section and
        // role match the case.
        EXPECT_EQ(built->headerData(c.section, Qt::Vertical, c.role), source.headerData(c.section, Qt::Vertical, c.role))
            << c.name;
    }
    QAbstractItemModel *withIcon = Header("T", icon)->model(0, &source);
    // QIcon has no equality operator; copies of one icon share the cache key.
    EXPECT_EQ(withIcon->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().cacheKey(), icon.cacheKey());
    // An empty column list adds no layer: the very same model pointer comes back.
    EXPECT_EQ(Column({})->model(2, &source), &source);
}

TEST_F(ZrModernGridsTest, ResizedDpiAwareScalesByThePrimaryScreenFactor)
{
    QStandardItemModel source(0, 1);
    EXPECT_EQ(ResizedDpiAware(100)->model(0, &source)->headerData(0, Qt::Horizontal, ColumnWidthRole), QVariant(100));
    ZrHighDpi::setDpiCorrectionEnabled(true, 96, 144);
    // 144 / 96 gives a factor of 1.5, so a width of 100 becomes 150.
    EXPECT_EQ(ResizedDpiAware(100)->model(0, &source)->headerData(0, Qt::Horizontal, ColumnWidthRole), QVariant(150));
}

TEST_F(ZrModernGridsTest, DataSpecsAnswerTheirColumnAndRole)
{
    Grid grid;
    int calls = 0;
    const auto upper = [&calls](const QVariant &item) {
        ++calls;
        return item.toString().toUpper();
    };
    // Reads go to row 1, whose item is "b", hence "B" from the upper-casing function. The
    // alignments are Qt flag sums with AlignVCenter (128): left 1 + 128 = 129, centre 4 + 128 =
    // 132, right 2 + 128 = 130. Here an invalid expected value is meant literally: no data.
    struct Case
    {
        const char *name;
        std::shared_ptr<Model> spec;
        int column;
        int role;
        QVariant expected; // in the described column; other columns stay as below
    } cases[] = {
        {"left", LeftAligned(), 1, Qt::TextAlignmentRole, 129},
        {"centred", Centered(), 1, Qt::TextAlignmentRole, 132},
        {"right", RightAligned(), 2, Qt::TextAlignmentRole, 130},
        {"constant display", ConstantData("const"), 0, Qt::DisplayRole, "const"},
        {"constant display only", ConstantData("const"), 0, Qt::ToolTipRole, {}},
        {"constant of a role", ConstantData(Qt::ToolTipRole, "tip"), 2, Qt::ToolTipRole, "tip"},
        {"data", Data(upper), 1, Qt::DisplayRole, "B"},
        {"data of a role", Data(Qt::ToolTipRole, upper), 1, Qt::ToolTipRole, "B"},
        {"outer of two", Data([](const QVariant &) { return QVariant("outer"); }, ConstantData("inner")), 3,
         Qt::DisplayRole, "outer"},
        {"cached", Cached(Data(upper)), 3, Qt::DisplayRole, "B"},
        {"item role passes", Data(Qt::UserRole, upper), 0, Qt::UserRole, "b"},
    };
    for (const Case &c : cases) {
        QAbstractItemModel *built = c.spec->model(c.column, &grid.columns);
        // Held in a local so that it lives through the reads below.
        const auto contract = ZrTest::expectModelContract(built);
        for (int column = 0; column < 4; ++column) {
            // Outside the described column the decorated grid itself supplies the expected value.
            const QVariant expected = column == c.column ? c.expected : grid.columns.index(1, column).data(c.role);
            EXPECT_EQ(built->index(1, column).data(c.role), expected) << c.name << " column " << column;
        }
    }

    // A row without an item: nothing, and the value function is not called.
    grid.store.setData(grid.store.index(0, 0), QVariant(), Qt::UserRole);
    QAbstractItemModel *built = Data(upper)->model(0, &grid.columns);
    // Reset after the model is built, so the count covers the single read that follows.
    calls = 0;
    EXPECT_FALSE(built->index(0, 0).data().isValid());
    EXPECT_EQ(calls, 0);
}
