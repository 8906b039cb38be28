/*
 * Checks two builders that turn chained steps into a stack of proxy models over a source, one for
 * a single column and one for the whole model. Steps are stacked in call order, so a later step
 * lies nearer the top and either hides what the earlier ones answer or works on it. stack() walks
 * such a pile down to the source so that tests can count and identify its layers, while cell() and
 * text() read values out of it. Layers the builders create belong to the owner passed in; the last
 * test passes none and expects the layers to go with the source.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrColumnModelBuilder.h"
#include "ZrDecoratedModelBuilder.h"
#include "ZrModernGridsAlternateRowShadingModelDecorator.h"
#include "ZrModernGridsCachedDataModelDecorator.h"
#include "ZrModernGridsCheckboxMultiMarkModelDecorator.h"
#include "ZrModernGridsDataModelDecorator.h"
#include "ZrModernGridsFetchmoreModelDecorator.h"
#include "ZrModernGridsHeaderDataModelDecorator.h"
#include "ZrModernGridsIdentityProxyModel.h"
#include "ZrModernGridsSetDataModelDecorator.h"
#include "ZrModernGridsSortModelDecorator.h"

#include <QIcon>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// The models of a stack from the top down to the source.
QList<QAbstractItemModel *> stack(QAbstractItemModel *top)
{
    // The walk ends at the first model that is not a proxy, which is the source, or at a proxy
    // that has no source. The result starts with the top, so index 0 is the last layer added.
    QList<QAbstractItemModel *> models;
    for (QAbstractItemModel *model = top; model;) {
        models.append(model);
        auto *proxy = qobject_cast<QAbstractProxyModel *>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return models;
}

QVariant cell(QAbstractItemModel *model, int row, int column, int role = Qt::DisplayRole)
{
    // The index is created without a parent, so only top-level cells can be read.
    return model->index(row, column).data(role);
}

QString text(const QModelIndex &index)
{
    // Reads the row's item and not the displayed text. Every column of a row gives the same item,
    // so a result such as "f(item 0)" does not depend on the column.
    return index.data(Qt::UserRole).toString();
}

} // namespace

TEST_F(ZrModernGridsTest, ColumnBuilderStacksItsStepsPerColumn)
{
    QStandardItemModel source;
    fill(source);
    // Declared after the source and therefore destroyed before it, taking the layers along while
    // their source still exists.
    QObject owner;
    // f computes its value from the index alone, while g wraps the value it receives from below.
    // The difference makes the order of steps visible.
    const auto f = [](const QModelIndex &index) { return "f(" + text(index) + ")"; };
    const auto g = [](const QModelIndex &, const QVariant &value) { return "g(" + value.toString() + ")"; };
    // In row 0 of column 1, f gives "f(item 0)" and a g above it makes "g(f(item 0))". With the
    // order reversed f lies on top, ignores what g made, and "f(item 0)" is left. Columns other
    // than the built one show the source's text, for example "0/0".
    struct Case
    {
        const char *name;
        ZrColumnModelBuilder builder;
        int column;
        QStringList column0;
        QStringList column1;
    } cases[] = {
        {"f then mapped g", ZrColumnModelBuilder::ACustom(&owner).withData(Qt::DisplayRole, f).withMappedData(Qt::DisplayRole, g),
         1, {"0/0", "1/0"}, {"g(f(item 0))", "g(f(item 1))"}},
        {"mapped g then f", ZrColumnModelBuilder::ACustom(&owner).withMappedData(Qt::DisplayRole, g).withData(Qt::DisplayRole, f),
         1, {"0/0", "1/0"}, {"f(item 0)", "f(item 1)"}},
        {"mapped over the source", ZrColumnModelBuilder::ACustom(&owner).withMappedData(Qt::DisplayRole, g), 0,
         {"g(0/0)", "g(1/0)"}, {"0/1", "1/1"}},
        {"later constant wins", ZrColumnModelBuilder::ACustom(&owner).withConstantData(Qt::DisplayRole, "a").withConstantData(Qt::DisplayRole, "b"),
         0, {"b", "b"}, {"0/1", "1/1"}},
        {"all roles with fallback",
         ZrColumnModelBuilder::ACustom(&owner).withData([](const QModelIndex &, int role, const ZrColumnModelBuilder::Fallback &below) {
             // below() asks the next lower layer for the same cell and role. Returning it
             // unchanged for the other roles keeps them working; only the display text gets the
             // "!".
             return role == Qt::DisplayRole ? QVariant(below().toString() + "!") : below();
         }),
         1, {"0/0", "1/0"}, {"0/1!", "1/1!"}},
    };
    for (Case &c : cases) {
        QAbstractItemModel *model = c.builder.build(c.column, &source);
        const auto contract = ZrTest::expectModelContract(model);
        // The first two rows are enough to show that the value follows the row.
        EXPECT_EQ(column(*model, Qt::DisplayRole, 0).mid(0, 2), c.column0) << c.name;
        EXPECT_EQ(column(*model, Qt::DisplayRole, 1).mid(0, 2), c.column1) << c.name;
        // Whatever the steps do to the display text, the row's item still comes through from the
        // source.
        EXPECT_EQ(cell(model, 1, c.column, Qt::UserRole), QVariant("item 1")) << c.name;
        // drive() changes the source, so it is filled again to give the next case the expected
        // texts.
        drive(source);
        fill(source);
    }
}

TEST_F(ZrModernGridsTest, ColumnBuilderEdgeCases)
{
    QStandardItemModel source;
    fill(source);
    // Gives column 1 a caption and a tool tip in the source, to tell later which header roles are
    // replaced and which come through.
    source.setHorizontalHeaderItem(1, new QStandardItem("B"));
    source.horizontalHeaderItem(1)->setToolTip("tip below");
    QObject owner;

    // No steps: the source itself, nothing created.
    EXPECT_EQ(ZrColumnModelBuilder::ACustom(&owner).build(0, &source), &source);
    // A builder without an owner is enough here, as there is no layer that would need a parent.
    EXPECT_EQ(ZrColumnModelBuilder().build(2, &source), &source);
    EXPECT_TRUE(owner.children().isEmpty());

    // One builder, two independent stacks; each answers only for its own column.
    int calls = 0;
    // The constant may also be a function, which is then called for each read. The counter shows
    // how often.
    ZrColumnModelBuilder constant = ZrColumnModelBuilder::ACustom(&owner).withConstantData(Qt::DisplayRole, [&calls] {
        ++calls;
        return QVariant("k");
    });
    QAbstractItemModel *zero = constant.build(0, &source);
    QAbstractItemModel *two = constant.build(2, &source);
    EXPECT_NE(zero, two);
    // One step makes one layer, so two builds leave exactly two children.
    EXPECT_EQ(owner.children().size(), 2);
    EXPECT_EQ(cell(zero, 0, 0), QVariant("k"));
    EXPECT_EQ(cell(zero, 0, 2), QVariant("0/2"));
    EXPECT_EQ(cell(two, 0, 2), QVariant("k"));
    EXPECT_EQ(cell(two, 0, 0), QVariant("0/0"));
    // A third read of a built column. The calls come from (0, 0) in the first stack and from (0,
    // 2) and (1, 2) in the second; the two reads of other columns go to the source and are not
    // counted.
    cell(two, 1, 2);
    EXPECT_EQ(calls, 3); // not cached

    // Qt::UserRole passes the data steps; a header step for it takes effect.
    QAbstractItemModel *user = ZrColumnModelBuilder::ACustom(&owner)
                                   .withConstantData(Qt::UserRole, "data")
                                   .withData(Qt::UserRole, [](const QModelIndex &) { return QVariant("data"); })
                                   .withMappedData(Qt::UserRole, [](const QModelIndex &, const QVariant &) { return QVariant("x"); })
                                   .withHeaderData(Qt::UserRole, "header", Qt::Horizontal)
                                   .build(1, &source);
    EXPECT_EQ(cell(user, 0, 1, Qt::UserRole), QVariant("item 0"));
    EXPECT_EQ(user->headerData(1, Qt::Horizontal, Qt::UserRole), QVariant("header"));

    // Header steps: the caption and the (null) icon, other roles below; orientations apart.
    ZrColumnModelBuilder headers = ZrColumnModelBuilder::ACustom(&owner)
                                       .withHeaderData(Qt::DisplayRole, "old", Qt::Horizontal)
                                       .withHeaderData(Qt::WhatsThisRole, "what", Qt::Horizontal)
                                       .withHeader("Caption", QIcon(), Qt::Horizontal);
    // Copied before anything is built. Steps added to the copy must leave the original's list
    // alone, which the layer counts below confirm.
    ZrColumnModelBuilder copied = headers;
    copied.withHeaderData(Qt::DisplayRole, "newer", Qt::Horizontal).withHeader("Row", QIcon(), Qt::Vertical);
    QAbstractItemModel *header = headers.build(1, &source);
    EXPECT_EQ(header->headerData(1, Qt::Horizontal), QVariant("Caption"));
    // A null icon is still an answer: the value has the type QIcon and is not an invalid variant,
    // so it hides whatever icon the source has.
    const QVariant icon = header->headerData(1, Qt::Horizontal, Qt::DecorationRole);
    EXPECT_EQ(icon.userType(), qMetaTypeId<QIcon>());
    EXPECT_TRUE(icon.value<QIcon>().isNull());
    EXPECT_EQ(header->headerData(1, Qt::Horizontal, Qt::ToolTipRole), QVariant("tip below"));
    EXPECT_EQ(header->headerData(1, Qt::Horizontal, Qt::WhatsThisRole), QVariant("what"));
    EXPECT_EQ(header->headerData(0, Qt::Horizontal), QVariant("A"));
    // Three steps and the source. withHeader() counts as one layer although it answers two roles.
    EXPECT_EQ(stack(header).size(), 4); // the copy's steps did not reach the original

    QAbstractItemModel *both = copied.build(1, &source);
    // The three copied steps, the two added ones and the source.
    EXPECT_EQ(stack(both).size(), 6);
    // "newer" lies above "Caption" and wins for the display role only. The icon set together with
    // "Caption" is still found, because the added step does not answer that role.
    EXPECT_EQ(both->headerData(1, Qt::Horizontal), QVariant("newer"));
    EXPECT_EQ(both->headerData(1, Qt::Vertical), QVariant("Row"));
    // The number given to build() is the header section for both orientations, so the vertical
    // "Row" belongs to section 1 and section 0 is left to the source.
    EXPECT_EQ(both->headerData(0, Qt::Vertical), source.headerData(0, Qt::Vertical));
    EXPECT_EQ(both->headerData(1, Qt::Horizontal, Qt::DecorationRole).userType(), qMetaTypeId<QIcon>());

    // A null source: the stack is built without one.
    QAbstractItemModel *unsourced = constant.build(0, nullptr);
    ASSERT_NE(unsourced, nullptr);
    // One step makes one layer, so the model returned is also the lowest one, and its source is
    // null.
    EXPECT_EQ(qobject_cast<QAbstractProxyModel *>(unsourced)->sourceModel(), nullptr);
}

TEST_F(ZrModernGridsTest, DecoratedBuilderStacksStepsInCallOrder)
{
    QStandardItemModel source;
    fill(source);
    QObject owner;
    // Two candidates for the top: the first goes to the constructor and the second to
    // withSortAndFilter(). The later call wins, and the first is left without a source.
    QSortFilterProxyModel first;
    QSortFilterProxyModel second;
    auto *handed = new QIdentityProxyModel(&owner);
    // These callbacks do nothing, because this test looks at the kind and order of the layers and
    // not at their answers.
    const auto noSetter = [](const QModelIndex &, Qt::CheckState) {};
    const auto noGetter = [](const QModelIndex &) { return false; };
    QAbstractProxyModel *top = ZrDecoratedModelBuilder(&source, &first, &owner)
                                   .withAlternateRowShading(Qt::white, Qt::gray)
                                   .withCache()
                                   .withCheckboxMultiMark(noSetter, noGetter)
                                   .withFetchMore([](const QModelIndex &) { return false; }, [](const QModelIndex &) {})
                                   .withSetData(Qt::EditRole, [](const QModelIndex &, const QVariant &) { return true; })
                                   .withSort([](int, Qt::SortOrder) {})
                                   .withHorizontalHeaderData([](int, int) { return QVariant(); })
                                   .withProxy(handed)
                                   .withSortAndFilter(&second)
                                   .build();
    EXPECT_EQ(top, &second);
    EXPECT_EQ(first.sourceModel(), nullptr);
    const QList<QAbstractItemModel *> models = stack(top);
    // Seven created layers, the handed-in proxy, the sort and filter proxy and the source make
    // ten. Stop here if the count is wrong, as the lines below index into the list.
    ASSERT_EQ(models.size(), 10);
    EXPECT_EQ(models[1], handed);
    EXPECT_EQ(handed->parent(), &owner);
    // The list runs from the top down, so the expected types appear in reverse call order: the
    // header step, called last of the seven, comes first, and the row shading, called first, lies
    // directly on the source.
    EXPECT_NE(dynamic_cast<HeaderDataModelDecorator *>(models[2]), nullptr);
    EXPECT_NE(dynamic_cast<SortModelDecorator *>(models[3]), nullptr);
    EXPECT_NE(dynamic_cast<RoleBasedSetDataModelDecorator *>(models[4]), nullptr);
    EXPECT_NE(dynamic_cast<FetchmoreModelDecorator *>(models[5]), nullptr);
    EXPECT_NE(dynamic_cast<CheckboxMultiMarkModelDecorator *>(models[6]), nullptr);
    EXPECT_NE(dynamic_cast<CachedDataModelDecorator *>(models[7]), nullptr);
    EXPECT_NE(dynamic_cast<AlternateRowShadingModelDecorator *>(models[8]), nullptr);
    EXPECT_EQ(models[9], &source);
    // Covers the seven layers the builder created, indexes 2 to 8. The handed-in proxy is left out
    // because the test gave it its parent itself.
    for (int i = 2; i < 9; ++i)
        EXPECT_EQ(models[i]->parent(), &owner) << i;

    const auto contract = ZrTest::expectModelContract(top);
    drive(source);
    EXPECT_EQ(top->rowCount(), 3);
}

TEST_F(ZrModernGridsTest, DecoratedBuilderEdgeCases)
{
    QStandardItemModel source;
    fill(source);
    QObject owner;

    // No steps: a new identity proxy over the source; built again, another one.
    ZrDecoratedModelBuilder plain(&source, nullptr, &owner);
    QAbstractProxyModel *identity = plain.build();
    EXPECT_NE(dynamic_cast<IdentityProxyModel *>(identity), nullptr);
    EXPECT_EQ(identity->sourceModel(), &source);
    EXPECT_NE(plain.build(), identity);
    {
        const auto contract = ZrTest::expectModelContract(identity);
        drive(source);
        fill(source);
    }

    // Later data step wins; the fallback forms see the steps before them.
    const auto named = [](const QString &name) {
        return [name](const QModelIndex &index, int) { return QVariant(name + ":" + text(index)); };
    };
    QAbstractProxyModel *later = ZrDecoratedModelBuilder(&source, nullptr, &owner)
                                     .withData(Qt::DisplayRole, named("f"))
                                     .withData(Qt::DisplayRole, named("g"))
                                     .build();
    // "g" lies above "f" and does not ask it. Steps of this builder apply to every column, so
    // column 2 answers from the row's item as well.
    EXPECT_EQ(cell(later, 0, 2), QVariant("g:item 0"));
    QAbstractProxyModel *mapped = ZrDecoratedModelBuilder(&source, nullptr, &owner)
                                      .withData(Qt::DisplayRole, named("f"))
                                      .withData([](const QModelIndex &, int role, const ZrDecoratedModelBuilder::Fallback &below) {
                                          return role == Qt::ToolTipRole ? QVariant("tip") : below();
                                      })
                                      .withData(Qt::DisplayRole, [](const QModelIndex &, int, const ZrDecoratedModelBuilder::Fallback &below) {
                                          return QVariant("<" + below().toString() + ">");
                                      })
                                      .build();
    // For row 1 the lowest step gives "f:item 1", the middle one passes the display role through,
    // and the top one adds the brackets.
    EXPECT_EQ(cell(mapped, 1, 0), QVariant("<f:item 1>"));
    // The top step is bound to the display role, so a tool tip request passes it and is answered
    // by the middle step.
    EXPECT_EQ(cell(mapped, 1, 0, Qt::ToolTipRole), QVariant("tip"));

    // Qt::UserRole passes data and set-data steps.
    bool setterCalled = false;
    QAbstractProxyModel *user = ZrDecoratedModelBuilder(&source, nullptr, &owner)
                                    .withData(Qt::UserRole, named("f"))
                                    .withData([](const QModelIndex &, int) { return QVariant("all"); })
                                    .withSetData(Qt::UserRole, [&](const QModelIndex &, const QVariant &) {
                                        // Would record the call and refuse the value, so the
                                        // successful setData() below shows in two ways that the
                                        // step was passed by.
                                        setterCalled = true;
                                        return false;
                                    })
                                    .build();
    EXPECT_EQ(cell(user, 2, 0, Qt::UserRole), QVariant("item 2"));
    EXPECT_TRUE(user->setData(user->index(2, 0), "changed", Qt::UserRole));
    EXPECT_FALSE(setterCalled);
    EXPECT_EQ(source.index(2, 0).data(Qt::UserRole), QVariant("changed"));
    // The source really holds "changed" now, so it is put back for the checks that follow.
    fill(source);

    // The cache serves the steps below it only.
    for (bool cacheAbove : {true, false}) {
        int calls = 0;
        ZrDecoratedModelBuilder builder(&source, nullptr, &owner);
        if (!cacheAbove)
            builder.withCache();
        builder.withData(Qt::DisplayRole, [&calls](const QModelIndex &, int) {
            ++calls;
            return QVariant("f");
        });
        if (cacheAbove)
            builder.withCache();
        QAbstractProxyModel *model = builder.build();
        for (int i = 0; i < 3; ++i)
            cell(model, 1, 1);
        EXPECT_EQ(calls, cacheAbove ? 1 : 3) << "cache above: " << cacheAbove;
    }

    // Header steps answer their own orientation.
    QAbstractProxyModel *headers = ZrDecoratedModelBuilder(&source, nullptr, &owner)
                                       .withVerticalHeaderData([](int section, int) { return QVariant(section * 10); })
                                       .withHorizontalHeaderData([](int section, int) { return QVariant(-section); })
                                       .build();
    EXPECT_EQ(headers->headerData(2, Qt::Vertical), QVariant(20));
    EXPECT_EQ(headers->headerData(2, Qt::Horizontal), QVariant(-2));
    // With a vertical step alone, the horizontal caption still comes from the source.
    QAbstractProxyModel *vertical = ZrDecoratedModelBuilder(&source, nullptr, &owner)
                                        .withVerticalHeaderData([](int section, int) { return QVariant(section * 10); })
                                        .build();
    EXPECT_EQ(vertical->headerData(2, Qt::Horizontal), QVariant("C"));

    // A sort step serves a stack that ends in the identity proxy.
    QList<int> sorted;
    QAbstractProxyModel *sorting = ZrDecoratedModelBuilder(&source, nullptr, &owner)
                                       .withSort([&](int column, Qt::SortOrder) { sorted.append(column); })
                                       .build();
    // The request enters at the identity proxy on top and travels down to the sort step, which
    // hands the column to its callback exactly once.
    sorting->sort(2, Qt::DescendingOrder);
    EXPECT_EQ(sorted, QList<int>({2}));
}

TEST_F(ZrModernGridsTest, DecoratedBuilderStackDiesWithItsSource)
{
    // Created on the heap so that the test decides when the source dies.
    auto *source = new QStandardItemModel();
    fill(*source);
    // A QPointer turns null when its object is destroyed, which makes the end of each layer
    // visible without touching freed memory.
    QList<QPointer<QAbstractItemModel>> layers;
    ZrDecoratedModelBuilder builder(source);
    builder.withCache().withData(Qt::DisplayRole, [](const QModelIndex &, int) { return QVariant("x"); });
    for (QAbstractItemModel *model : stack(builder.build()))
        layers.append(model);
    // From the top: the identity proxy, the data step, the cache and the source.
    EXPECT_EQ(layers.size(), 4);
    {
        const auto contract = ZrTest::expectModelContract(layers.first());
        drive(*source);
    }
    // No owner was given to the builder, so this one delete has to take the whole stack with it.
    delete source;
    for (const QPointer<QAbstractItemModel> &layer : layers)
        EXPECT_TRUE(layer.isNull());
}
