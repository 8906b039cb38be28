/*
 * Checks how spec objects behave as C++ values. Compile-time assertions fix which types can be
 * copied and assigned, and the tests then show that a spec still works after being moved from and
 * that the identity is one shared object. Specs are judged by their effect: the Source helper lets
 * a spec wrap a small model and reads a cell or header back.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsDateAndUserSpecs.h"
#include "ZrModernGridsHeaderSpecs.h"

#include <QStandardItemModel>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

using namespace ZrModernGrids;

namespace SpecSemanticsTest {

// True only for types that can be constructed from another object but not assigned in either way.
// A copy constructor alone also satisfies the move-constructible trait, so this does not show that
// a type has a move of its own.
template <typename Spec>
constexpr bool copiesButCannotBeAssigned()
{
    return std::is_copy_constructible_v<Spec> && std::is_move_constructible_v<Spec>
        && !std::is_copy_assignable_v<Spec> && !std::is_move_assignable_v<Spec>;
}

// The base class and the identity remain assignable, unlike the specs listed below. A change to
// either side stops the build here.
static_assert(std::is_copy_assignable_v<Model> && std::is_move_assignable_v<Model>);
static_assert(std::is_copy_assignable_v<IdentityModelPrivate> && std::is_move_assignable_v<IdentityModelPrivate>);
static_assert(std::is_copy_constructible_v<IdentityModelPrivate> && std::is_default_constructible_v<IdentityModelPrivate>);
static_assert(copiesButCannotBeAssigned<ForwardModel>());
static_assert(copiesButCannotBeAssigned<Decorator::Aligned>());
static_assert(copiesButCannotBeAssigned<Decorator::Centered>());
static_assert(copiesButCannotBeAssigned<Decorator::LeftAligned>());
static_assert(copiesButCannotBeAssigned<Decorator::RightAligned>());
static_assert(copiesButCannotBeAssigned<Decorator::Cached>());
static_assert(copiesButCannotBeAssigned<Decorator::Column>());
static_assert(copiesButCannotBeAssigned<Decorator::CreationDate>());
static_assert(copiesButCannotBeAssigned<Decorator::LastChangeDate>());
static_assert(copiesButCannotBeAssigned<Decorator::UserCreated>());
static_assert(copiesButCannotBeAssigned<Decorator::UserLastChanged>());
static_assert(copiesButCannotBeAssigned<Decorator::ConstantData>());
static_assert(copiesButCannotBeAssigned<Decorator::Data>());
static_assert(copiesButCannotBeAssigned<Decorator::Header>());
static_assert(copiesButCannotBeAssigned<Decorator::HeaderConstantData>());
static_assert(copiesButCannotBeAssigned<Decorator::DefaultSorted>());
static_assert(copiesButCannotBeAssigned<Decorator::Hidden>());
static_assert(copiesButCannotBeAssigned<Decorator::Resized>());
// The defaults make these constructible without arguments.
static_assert(std::is_default_constructible_v<Decorator::Centered> && std::is_default_constructible_v<Decorator::LeftAligned>
              && std::is_default_constructible_v<Decorator::RightAligned> && std::is_default_constructible_v<Decorator::Cached>
              && std::is_default_constructible_v<Decorator::DefaultSorted> && std::is_default_constructible_v<Decorator::Hidden>);

using ZrModernGridsSpecSemanticsTest = ZrModernGridsTest;

// One row "x" in two columns with a header.
struct Source
{
    // The labels create both columns before the row is added. The model takes ownership of the
    // items.
    Source()
    {
        model.setHorizontalHeaderLabels({"A", "B"});
        auto *item = new QStandardItem("x");
        item->setData("row", Qt::UserRole);
        model.appendRow({item, new QStandardItem("y")});
    }
    // Lets the spec wrap the plain model afresh on each call and reads row 0 of the result, so one
    // spec's layers never lie beneath those of another.
    QVariant data(const Model &spec, int role, int column = 0)
    {
        QAbstractItemModel *built = spec.model(column, &model);
        return built->index(0, column).data(role);
    }
    // Like data(), but reads the horizontal header, where hidden state, width and default sort
    // order are found.
    QVariant header(const Model &spec, int role, int column = 0)
    {
        return spec.model(column, &model)->headerData(column, Qt::Horizontal, role);
    }
    QStandardItemModel model;
};



TEST_F(ZrModernGridsSpecSemanticsTest, MovedFromSpecsKeepTheirBaseAndValues)
{
    Source source;
    // A base that leaves its mark, to see that the moved-from spec still reaches it.
    const std::shared_ptr<Model> marked = ConstantData(Qt::ToolTipRole, "base");
    // Takes a typed null pointer just to deduce the spec type; the pointer is never dereferenced.
    // The result is a function that moves a spec of this type.
    const auto moving = [](auto *typed) {
        using Spec = std::remove_pointer_t<decltype(typed)>;
        // The cast back from the base class is valid only if the object really is a Spec, so the
        // make and move entries of a case must name the same type.
        return [](std::unique_ptr<Model> &from) -> std::unique_ptr<Model> {
            return std::make_unique<Spec>(std::move(static_cast<Spec &>(*from)));
        };
    };
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<Model>()> make;
        std::function<std::unique_ptr<Model>(std::unique_ptr<Model> &)> move;
        int role;
        // Compared as a string, so it need not have the same variant type as the value read:
        // centered is expected as 132, the sum of Qt's 128 for vertical and 4 for horizontal
        // centering.
        QVariant expected;
        // True if the spec shows in the header, false if it shows in the cell.
        bool header;
    } cases[] = {
        {"centered", [&] { return std::make_unique<Decorator::Centered>(marked); },
         moving(static_cast<Decorator::Centered *>(nullptr)), Qt::TextAlignmentRole, int(Qt::AlignCenter), false},
        {"right aligned", [&] { return std::make_unique<Decorator::RightAligned>(marked); },
         moving(static_cast<Decorator::RightAligned *>(nullptr)), Qt::TextAlignmentRole,
         int(Qt::AlignRight | Qt::AlignVCenter), false},
        {"constant", [&] { return std::make_unique<Decorator::ConstantData>(Qt::DisplayRole, "c", marked); },
         moving(static_cast<Decorator::ConstantData *>(nullptr)), Qt::DisplayRole, "c", false},
        {"data", [&] {
             return std::make_unique<Decorator::Data>(Qt::DisplayRole, [](const QVariant &) { return QVariant("d"); },
                                                      marked);
         },
         moving(static_cast<Decorator::Data *>(nullptr)), Qt::DisplayRole, "d", false},
        {"header", [&] { return std::make_unique<Decorator::Header>("H", marked); },
         moving(static_cast<Decorator::Header *>(nullptr)), Qt::DisplayRole, "H", true},
        {"hidden", [&] { return std::make_unique<Decorator::Hidden>(marked); },
         moving(static_cast<Decorator::Hidden *>(nullptr)), ColumnHiddenRole, true, true},
        {"resized", [&] { return std::make_unique<Decorator::Resized>(40, marked); },
         moving(static_cast<Decorator::Resized *>(nullptr)), ColumnWidthRole, 40, true},
        {"sorted", [&] { return std::make_unique<Decorator::DefaultSorted>(Qt::DescendingOrder, marked); },
         moving(static_cast<Decorator::DefaultSorted *>(nullptr)), ColumnDefaultSortOrderRole,
         int(Qt::DescendingOrder), true},
        {"forward", [&] { return std::make_unique<ForwardModel>(marked); },
         moving(static_cast<ForwardModel *>(nullptr)), Qt::DisplayRole, "x", false},
        {"cached", [&] { return std::make_unique<Decorator::Cached>(marked); },
         moving(static_cast<Decorator::Cached *>(nullptr)), Qt::DisplayRole, "x", false},
        {"column", [&] { return std::make_unique<Decorator::Column>(std::initializer_list<std::shared_ptr<Model>> {Centered()}, marked); },
         moving(static_cast<Decorator::Column *>(nullptr)), Qt::TextAlignmentRole, int(Qt::AlignCenter), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Model> source1 = c.make();
        std::unique_ptr<Model> moved = c.move(source1);
        // The spec moved from and the new one must both deliver the value, so moving may not strip
        // the original of its state.
        for (Model *spec : {source1.get(), moved.get()}) {
            const QVariant value = c.header ? source.header(*spec, c.role) : source.data(*spec, c.role);
            EXPECT_EQ(value.toString(), c.expected.toString());
            // The tooltip comes from the marked base alone, so finding it proves that the spec
            // still holds its base. It is read from the cell for header specs too.
            EXPECT_EQ(source.data(*spec, Qt::ToolTipRole).toString(), "base");
        }
    }
}

TEST_F(ZrModernGridsSpecSemanticsTest, IdentityIsOneObjectAndAssigningItDoesNothing)
{
    // Both calls must return the same pointer, not merely equal objects.
    const std::shared_ptr<Model> first = IdentityModel();
    EXPECT_EQ(first, IdentityModel());
    EXPECT_NE(dynamic_cast<IdentityModelPrivate *>(first.get()), nullptr);
    IdentityModelPrivate a;
    IdentityModelPrivate b(a);
    // Copy and move assignment have to compile and leave the object usable.
    b = a;
    b = std::move(a);
    QStandardItemModel model;
    // The identity returns the very model it was given, with no layer around it.
    EXPECT_EQ(b.model(0, &model), &model);

    // Specs built with their defaults stand on the identity.
    Source source;
    EXPECT_EQ(source.data(Decorator::Centered(), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(source.data(Decorator::LeftAligned(), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(source.header(Decorator::DefaultSorted(), ColumnDefaultSortOrderRole).toInt(), int(Qt::AscendingOrder));
    EXPECT_EQ(source.header(Decorator::Hidden(), ColumnHiddenRole).toBool(), true);
    // Caching adds no value of its own, so the text of the source item comes through.
    EXPECT_EQ(source.data(Decorator::Cached(), Qt::DisplayRole).toString(), "x");
}

} // namespace SpecSemanticsTest
