/*
 * Pins down how many control classes are constructed, copied, moved and defaulted. Static
 * assertions cover which constructors and overloads exist, so a changed signature stops the build.
 * The single test then walks a table of named rows, and the lambda of a row builds its own objects
 * and checks what a signature can't show: shared or emptied state, parents, default values and
 * signals. The class lists for parent-only constructors are written out twice, as types and in the
 * run-time row, so a class added to one is not covered by the other.
 */
#include "ZrControlsTestSupport.h"

#include "ZrBarChartView.h"
#include "ZrBaseWindow.h"
#include "ZrBooleanSignalReceiver.h"
#include "ZrChartDelegate.h"
#include "ZrClassicalFormErrorLabel.h"
#include "ZrControlledActionsConditionBuilder.h"
#include "ZrControlledActionsViewModel.h"
#include "ZrDockContainer.h"
#include "ZrDockContainerBuilder.h"
#include "ZrDockContainerLayoutBuilder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrDockContainerTabWidget.h"
#include "ZrDockWindow.h"
#include "ZrDockWindowStyle.h"
#include "ZrForm.h"
#include "ZrHeaderSelectionComboBox.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrIntputDialog.h"
#include "ZrItemTableView.h"
#include "ZrItemTreeView.h"
#include "ZrItemViewConditionsStandardViewModel.h"
#include "ZrItemViewConditionsViewModel.h"
#include "ZrMinimumDateSortFilterProxyModel.h"
#include "ZrModernContentWidget.h"
#include "ZrModernDockWidgetHost.h"
#include "ZrModernGridProxyModel.h"
#include "ZrModernGridsCachedDataModelDecorator.h"
#include "ZrModernGridsIdentityProxyModel.h"
#include "ZrModernGridsLocaleAwareSortFilterProxyModel.h"
#include "ZrModernGridsSortFilterProxyModel.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrModernGridsStandardTreeItemModel.h"
#include "ZrModernSettingsLinkWidget.h"
#include "ZrModernTitleBar.h"
#include "ZrMultiMarkFilterProxyModel.h"
#include "ZrNewWebView.h"
#include "ZrOneWayBinding.h"
#include "ZrPlatformWebView.h"
#include "ZrPrependedAllItemModel.h"
#include "ZrPriceTime.h"
#include "ZrPriceTimeWidget.h"
#include "ZrPriceWidget.h"
#include "ZrPrimaryActionsToolBar.h"
#include "ZrRegularExpressionPicker.h"
#include "ZrSearchInput.h"
#include "ZrStandardActions.h"
#include "ZrSvgWidget.h"
#include "ZrTabBar.h"
#include "ZrTabWidget.h"
#include "ZrTextPlaceholderDrawingInterfaceBuilder.h"
#include "ZrTextPlaceholderPlainTextTranslator.h"
#include "ZrThresholdScrollBar.h"
#include "ZrWebContentView.h"
#include "ZrWidgetInputErrorVisual.h"
#include "ZrWin32Widget.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QSignalSpy>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ValueTypesAndBuildersTest {

// True only if all four operations are available. The traits look at declarations alone: a class
// that has just a copy constructor also counts as move constructible, so what a move does to its
// source is left to the run-time rows.
template <typename T>
constexpr bool copiesMovesAndAssigns()
{
    return std::is_copy_constructible_v<T> && std::is_move_constructible_v<T> && std::is_copy_assignable_v<T>
        && std::is_move_assignable_v<T>;
}

static_assert(copiesMovesAndAssigns<ZrControlledActionsConditionBuilder>());
static_assert(copiesMovesAndAssigns<ZrControlledActionsConditionBuilderForOneSelectedItem>());
static_assert(copiesMovesAndAssigns<ZrDockContainerBuilder>());
static_assert(copiesMovesAndAssigns<ZrLayoutedDockContainerBuilder>());
static_assert(copiesMovesAndAssigns<ZrLayoutedTabWidgetBuilder>());
static_assert(copiesMovesAndAssigns<ZrHorizontalLayoutedDockContainerBuilder>());
static_assert(copiesMovesAndAssigns<ZrVerticalLayoutedDockContainerBuilder>());
static_assert(copiesMovesAndAssigns<ZrHorizontalLayoutedTabWidgetBuilder>());
static_assert(copiesMovesAndAssigns<ZrDockContainerLayoutBuilder>());
static_assert(copiesMovesAndAssigns<ZrPrice>() && copiesMovesAndAssigns<ZrPriceTime>());
static_assert(copiesMovesAndAssigns<ZrTextPlaceholderDrawingInterfaceBuilder>());

// Built from all their parts only; the rest have a default state.
static_assert(!std::is_default_constructible_v<ZrControlledActionsConditionBuilder>
              && !std::is_default_constructible_v<ZrControlledActionsConditionBuilderForOneSelectedItem>);
static_assert(std::is_default_constructible_v<ZrDockContainerBuilder>
              && std::is_default_constructible_v<ZrTextPlaceholderDrawingInterfaceBuilder>
              && std::is_default_constructible_v<ZrPrice> && std::is_default_constructible_v<ZrPriceTime>);

// The chart delegates take their parent and nothing else; the receiver takes its action only.
static_assert(std::is_constructible_v<ZrBarChartDelegate, QObject *> && !std::is_default_constructible_v<ZrBarChartDelegate>);
static_assert(std::is_constructible_v<ZrBarChartLineDelegate, QObject *>
              && !std::is_default_constructible_v<ZrBarChartLineDelegate>);
static_assert(std::is_constructible_v<ZrBarChartPointDelegate, QObject *>
              && !std::is_default_constructible_v<ZrBarChartPointDelegate>);
// The second half fails the build if someone adds a parent parameter to the receiver.
static_assert(std::is_constructible_v<ZrBooleanSignalReceiver, QAction *>
              && !std::is_constructible_v<ZrBooleanSignalReceiver, QAction *, QObject *>);

// The chart view takes chart delegates only: the plain overload is private.
template <typename Delegate, typename = void>
struct ChartViewTakes : std::false_type
{
};
// Chosen when setItemDelegate can be called from outside with a Delegate pointer. Access checking
// is part of substitution, so a call that resolves to the private overload drops this
// specialisation without an error and leaves the primary template with its false.
template <typename Delegate>
struct ChartViewTakes<Delegate, std::void_t<decltype(std::declval<ZrBarChartView &>().setItemDelegate(
                                    std::declval<Delegate *>()))>> : std::true_type
{
};
static_assert(ChartViewTakes<ZrChartDelegate>::value && ChartViewTakes<ZrBarChartDelegate>::value);
static_assert(!ChartViewTakes<QAbstractItemDelegate>::value);

// Every default argument, the widgets with (parent, flags) included.
static_assert(std::is_default_constructible_v<ZrDockWindowStyle> && std::is_default_constructible_v<ZrThresholdScrollBar>
              && std::is_default_constructible_v<ZrModernGrids::StandardTableItemModel>
              && std::is_default_constructible_v<ZrMinimumDateSortFilterProxyModel>
              && std::is_default_constructible_v<ZrPlatformWebView>);
// Covers the three ways to call a (parent, flags) constructor whose arguments both have defaults:
// none given, parent only, and both.
template <typename T>
constexpr bool takesParentAndFlags()
{
    return std::is_default_constructible_v<T> && std::is_constructible_v<T, QWidget *>
        && std::is_constructible_v<T, QWidget *, Qt::WindowFlags>;
}
static_assert(takesParentAndFlags<ZrDockWindow>() && takesParentAndFlags<ZrIntputDialog>()
              && takesParentAndFlags<ZrModernContentWidget>() && takesParentAndFlags<ZrModernDockWidgetHost>()
              && takesParentAndFlags<ZrModernTitleBar>());

// The condition view models are abstract: stand-ins that inherit their constructors.
struct Conditions : ZrItemViewConditionsViewModel
{
    using ZrItemViewConditionsViewModel::ZrItemViewConditionsViewModel;
    // Present only to make the type concrete. The tests construct it and look at its parent, so
    // the returned values don't matter.
    QVariant sortData() override { return {}; }
    QVariant filterData() override { return {}; }
};
struct StandardConditions : ZrItemViewConditionsStandardViewModel
{
    using ZrItemViewConditionsStandardViewModel::ZrItemViewConditionsStandardViewModel;
    QVariant sortData() override { return {}; }
    QVariant filterData() override { return {}; }
    // The standard view model needs these two overrides as well before it can be instantiated.
    void setSortOrder(int, Qt::SortOrder, QAbstractItemModel *) override {}
    void setSearchTarget(QModelIndex) override {}
};

template <typename Parent, typename... Classes>
struct ParentOnly
{
    // The fold joins the classes with &&, so one class lacking either constructor turns the whole
    // value false. The failing assertion doesn't say which one; to find it, shorten the list.
    static constexpr bool value
        = ((std::is_default_constructible_v<Classes> && std::is_constructible_v<Classes, Parent *>) && ...);
};

using ObjectChildren = ParentOnly<QObject, ZrModernGrids::CachedDataModelDecorator, ZrModernGrids::IdentityProxyModel,
    ZrModernGrids::LocaleAwareSortFilterProxyModel, ZrModernGrids::SortFilterProxyModel,
    ZrModernGrids::StandardTreeItemModel, ZrAboutAction, ZrAddAction, ZrAddSubAction, ZrCheckAllAction,
    ZrCheckInvertAction, ZrCheckNoneAction, ZrCheckOccupiedOnlyAction, ZrClearSearchAction, ZrCloseWindowAction,
    ZrCloseWindowCancelAction, ZrCloseWindowOkAction, ZrCollapseAllAction, ZrColorAction,
    ZrControlledActionsViewModel, ZrCopyAction, ZrDeleteAction, ZrDuplicateAction, ZrEditAction, ZrExpandAllAction,
    ZrExportAction, ZrExportAsCSVAction, ZrExportAsPdfAction, ZrFactoryResetAction, ZrFilterAction, ZrHtmlAction,
    ZrImportAction, StandardConditions, Conditions, ZrMarkAllOfSameLevelAction, ZrMarkCurrentAndChildsAction, ZrModernGridProxyModel,
    ZrMoveDockWindowsToContainerAction, ZrMoveDownAction, ZrMoveLeftAction, ZrMoveRightAction, ZrMoveUpAction,
    ZrMultiMarkFilterProxyModel, ZrNewAction, ZrNewWebPage, ZrOpenAction, ZrOpenFileAction, ZrPasteAction,
    ZrPrependedAllItemModel, ZrPrintAction, ZrReloadAction, ZrResetFilterAction, ZrSaveAction, ZrSaveAsAction,
    ZrSaveFileAction, ZrSearchAction, ZrSelectDirAction, ZrSelectFileAction, ZrSeparatorAction, ZrSettingsAction,
    ZrShowAllDockkWindowsOfGroupAction, ZrShowFullscreenAction, ZrSortAction, ZrUnmarkAllOfTheSameLevelAction,
    ZrUnmarkCurrentAndChildsAction, ZrWebBowserAction, ZrZoomFitPageAction, ZrZoomFitWidthAction, ZrZoomInAction,
    ZrZoomOutAction, ZrZoomResetAction>;
using WidgetChildren = ParentOnly<QWidget, ZrClassicalFormErrorLabel, ZrHeaderSelectionComboBox, ZrItemTableView,
    ZrItemTreeView, ZrModernSettingsLinkWidget, ZrNewWebView, ZrPriceTimeWidget, ZrPriceWidget,
    ZrPrimaryActionsToolBar, ZrRegularExpressionPicker, ZrSearchInput, ZrSvgWidget, ZrWebContentView>;
// ZrNewWebPage, ZrNewWebView and ZrWebContentView are checked through these lists only; the other
// classes in them are also built in the parent-only row of the test.
static_assert(ObjectChildren::value && WidgetChildren::value);
// Stands apart because its parent is a QTabWidget, while WidgetChildren tests for a plain QWidget
// pointer.
static_assert(std::is_default_constructible_v<ZrWebViewContainer>
              && std::is_constructible_v<ZrWebViewContainer, QTabWidget *>);

// Built without and with a parent: null, then the given one.
template <typename Parent, typename... Classes>
void expectParentOnly(Parent *parent)
{
    // The null pointer serves only as a type tag and is never dereferenced:
    // static_cast<ZrAddAction *>(nullptr) makes T a ZrAddAction. The fold below calls the lambda
    // once per class, in list order.
    const auto one = [parent](auto *typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        // The same few checks serve the whole list, so without the type name a failure would not
        // tell which class it came from.
        SCOPED_TRACE(typeid(T).name());
        // Through QObject: an item model's parent() is that of an index.
        T orphan;
        EXPECT_EQ(static_cast<QObject &>(orphan).parent(), nullptr);
        // Not deleted here: the parent owns the child and deletes it later. Holding it as a
        // QObject pointer makes parent() the one of QObject for item models too.
        QObject *child = new T(parent);
        EXPECT_EQ(child->parent(), parent);
    };
    (one(static_cast<Classes *>(nullptr)), ...);
}

using ZrValueTypesAndBuildersTest = ZrWidgetTest;

// One entry of the table below; the name goes into the trace, so a failure can be assigned to its
// row.
struct Row
{
    const char *name;
    std::function<void()> check;
};

// Conditions handed to a sink, counted per build.
struct Sink
{
    // Holds one number per delivered build, in the order of delivery. A build that delivers
    // nothing leaves no entry, which is how the tests notice a builder without a sink.
    QList<int> sizes;
    // The returned function keeps a pointer to this Sink, so the Sink must stay in place and
    // outlive the builders that hold it. The conditions are counted and never run.
    ZrControlledActionsConditionBuilder::ConditionSink make()
    {
        return [this](QList<std::function<bool()>> conditions) { sizes << conditions.size(); };
    }
};

// The selection handed to the builders. Since the tests only count conditions, an empty one is
// enough.
QList<QModelIndex> noRows()
{
    return {};
}

TEST_F(ZrValueTypesAndBuildersTest, EveryClassCopiesMovesAndDefaultsAsDeclared)
{
    const Row rows[] = {
        {"condition builders: copies deliver to the same sink, a move leaves the source without one", [] {
             QAction action(nullptr);
             Sink sink;
             int built = 0;
             ZrControlledActionsConditionBuilder first(&action, nullptr, noRows, sink.make());
             ZrControlledActionsConditionBuilder copy(first);
             // Expected sizes are 1, 0, 2, 0, 0. Starting with one or at least one selected item
             // brings a condition along, starting with any selection brings none, and
             // withConstCondition adds one: so 1 here, 0 on the next line, and 1 + 1 = 2 for
             // moved.
             first.forOneSelectedItem().build();
             copy.forAnySelectedItems().build();
             ZrControlledActionsConditionBuilder moved(std::move(first));
             // Must run through without delivering. If the source had kept its sink, a 1 would
             // stand between the 0 and the 2.
             first.forAnySelectedItems().withConstCondition(true).build(); // NOLINT(bugprone-use-after-move)
             moved.forAtLeastOneSelectedItem().withConstCondition(true).build();
             // Starts with a sink of its own, so that built shows whether the assignment replaces
             // it. If the old sink stayed in use, built would rise above 0.
             ZrControlledActionsConditionBuilder assigned(nullptr, nullptr, nullptr, [&built](auto) { ++built; });
             assigned = copy;
             assigned.forAnySelectedItems().build();
             assigned = std::move(moved);
             assigned.forAnySelectedItems().build();
             // The source of a move assignment has lost its sink as well; a delivery here would be
             // a sixth entry.
             moved.forAnySelectedItems().build(); // NOLINT(bugprone-use-after-move)
             EXPECT_EQ(built, 0);
             EXPECT_EQ(sink.sizes, (QList<int>{1, 0, 2, 0, 0}));

             // The condition lists: shared by a copy until one side adds, emptied by a move.
             Sink counted;
             ZrControlledActionsConditionBuilderForOneSelectedItem one(
                 ZrControlledActionsConditionBuilderForOneSelectedItem::AnySelection, &action, nullptr, noRows,
                 counted.make());
             one.withConstCondition(false);
             one.withCustomCondition([] { return true; });
             // The copy starts with the two conditions of one and adds a third. The build of one
             // further down still has to give 2, so adding to the copy must not reach the
             // original.
             ZrControlledActionsConditionBuilderForOneSelectedItem more(one);
             more.withConstCondition(true);
             ZrControlledActionsConditionBuilderForOneSelectedItem taken(std::move(more));
             one.build();
             // Emptied by the move and without a sink, so it adds no entry: the list goes from 2
             // straight to the 3 of taken.
             more.build(); // NOLINT(bugprone-use-after-move)
             taken.build();
             // Begins with the two conditions of one. A result of 3 shows that assignment replaces
             // the list; appending would give 5.
             ZrControlledActionsConditionBuilderForOneSelectedItem target(one);
             target = taken;
             target.build();
             EXPECT_EQ(counted.sizes, (QList<int>{2, 3, 3}));
         }},
        {"dock container builder: empty by default, a move takes the store over and a copy shares it", [] {
             // The use count of this pointer is the probe in this row: it tells how many builders
             // hold the store at a given moment.
             auto store = std::make_shared<ZrInMemorySettingsStore>();
             QMainWindow main;
             // build() returns a raw pointer that the caller has to delete, hence the unique_ptr.
             std::unique_ptr<ZrDockContainer> empty(ZrDockContainerBuilder().build());
             EXPECT_TRUE(empty->objectName().isEmpty());
             EXPECT_FALSE(empty->hasLayout());

             ZrDockContainerBuilder source = ZrDockContainerBuilder::ADockContainer()
                                                 .withObjectName(QStringLiteral("Orders"))
                                                 .withSettingsStore(store)
                                                 .forMainWindow(&main);
             // One share for the local variable and one for the builder.
             EXPECT_EQ(store.use_count(), 2);
             ZrDockContainerBuilder copy(source);
             EXPECT_EQ(store.use_count(), 3);
             ZrDockContainerBuilder moved(std::move(source));
             // A move passes the share on and adds none: the holders are store, copy and moved.
             // Had the move copied instead, the count would be 4.
             EXPECT_EQ(store.use_count(), 3);
             // The moved-from builder can still build, but the container comes out as from a fresh
             // builder, without a name.
             std::unique_ptr<ZrDockContainer> fromSource(source.build()); // NOLINT(bugprone-use-after-move)
             EXPECT_TRUE(fromSource->objectName().isEmpty());
             source = moved;
             // The emptied builder is usable again after an assignment and becomes the fourth
             // holder, next to store, copy and moved.
             EXPECT_EQ(store.use_count(), 4);
             std::unique_ptr<ZrDockContainer> fromAssigned(source.build());
             EXPECT_EQ(fromAssigned->objectName(), QStringLiteral("Orders"));
             fromAssigned.reset(); // the container holds the store too
             copy = std::move(moved);
             // The target gives up its own share and takes the one of moved, leaving store, source
             // and copy: 4 - 1 = 3.
             EXPECT_EQ(store.use_count(), 3);
         }},
        {"layouted builders: copies, moves and assignments build into one splitter or tab widget", [] {
             auto horizontal = ZrDockContainerLayoutBuilder::AHorizontalLayout();
             auto copy = horizontal;
             // One placeholder goes in through the original and one through the copy. A count of 2
             // on a single splitter shows that a copy refers to the same splitter instead of
             // making another.
             horizontal.addPlaceholderForNamedWidget(QStringLiteral("A"), 1);
             copy.addPlaceholderForNamedWidget(QStringLiteral("B"), 1);
             EXPECT_EQ(copy.splitter(), horizontal.splitter());
             EXPECT_EQ(horizontal.splitter()->count(), 2);
             auto other = ZrDockContainerLayoutBuilder::AHorizontalLayout();
             // The splitter belongs to the caller. It has to be fetched before the assignment
             // below, since afterwards other points to the shared one and this one could no longer
             // be reached.
             std::unique_ptr<ZrDockContainerSplitter> otherSplitter(other.splitter());
             other = copy;
             EXPECT_EQ(other.splitter(), horizontal.splitter());
             // Three builders now refer to this splitter, but it gets exactly one owner; a second
             // unique_ptr would delete it twice.
             std::unique_ptr<ZrDockContainerSplitter> shared(horizontal.splitter());

             auto vertical = ZrDockContainerLayoutBuilder::AVerticalLayout();
             // Unlike the builders above, a layout builder is not emptied by a move: source and
             // target both keep the splitter, so placeholders added through either end up in it.
             auto movedVertical = std::move(vertical);
             vertical.addPlaceholderForNamedWidget(QStringLiteral("A"), 1); // NOLINT(bugprone-use-after-move)
             movedVertical.addPlaceholderForNamedWidget(QStringLiteral("B"), 1);
             EXPECT_EQ(vertical.splitter(), movedVertical.splitter());
             EXPECT_EQ(vertical.splitter()->count(), 2);
             std::unique_ptr<ZrDockContainerSplitter> verticalSplitter(vertical.splitter());

             auto tabs = ZrDockContainerLayoutBuilder::AHorizontalTabLayout();
             auto tabsCopy = tabs;
             auto otherTabs = ZrDockContainerLayoutBuilder::AHorizontalTabLayout();
             // Taken over before the assignment for the same reason as the splitter above.
             std::unique_ptr<ZrDockContainerTabWidget> otherTabWidget(otherTabs.tabWidget());
             otherTabs = std::move(tabsCopy);
             tabs.addPlaceholderForNamedWidget(QStringLiteral("A"));
             otherTabs.addPlaceholderForNamedWidget(QStringLiteral("B"));
             EXPECT_EQ(otherTabs.tabWidget(), tabs.tabWidget());
             // One tab came in through the original and one through the builder that was assigned
             // from its moved copy.
             EXPECT_EQ(tabs.tabWidget()->count(), 2);
             std::unique_ptr<ZrDockContainerTabWidget> tabWidget(tabs.tabWidget());

             // No result is checked here; the copy and both assignments only have to compile and
             // run.
             ZrDockContainerLayoutBuilder entry;
             ZrDockContainerLayoutBuilder entryCopy(entry);
             entry = entryCopy;
             entry = std::move(entryCopy);
         }},
        {"prices: member-wise, a move takes the currency text over", [] {
             ZrPriceTime fresh;
             EXPECT_EQ(fresh.getPriceValue(), 0.0);
             EXPECT_TRUE(fresh.getCurrency().isNull());
             EXPECT_EQ(fresh.getTimeUnit(), ZrTimeUnit::Second);
             ZrPriceTime price;
             price.setPriceValue(12.5);
             price.setCurrency(QStringLiteral("EUR"));
             price.setTimeUnit(ZrTimeUnit::Hour);
             // The number and the unit are fixed while the currency is a parameter, because the
             // currency is the one part that a move takes away from its source.
             const auto same = [](const ZrPriceTime &p, const QString &currency) {
                 EXPECT_EQ(p.getPriceValue(), 12.5);
                 EXPECT_EQ(p.getCurrency(), currency);
                 EXPECT_EQ(p.getTimeUnit(), ZrTimeUnit::Hour);
             };
             ZrPriceTime copy(price);
             same(copy, "EUR");
             ZrPriceTime moved(std::move(price));
             same(moved, "EUR");
             // The moved-from price still holds 12.5 and Hour; only its currency has become empty.
             same(price, QString()); // NOLINT(bugprone-use-after-move)
             // This object held the defaults checked above, so the assignment has to overwrite all
             // three values.
             fresh = copy;
             same(fresh, "EUR");
             ZrPriceTime target;
             target = std::move(fresh);
             same(target, "EUR");
             ZrPrice plain;
             plain.setCurrency(QStringLiteral("CHF"));
             ZrPrice plainMoved(std::move(plain));
             EXPECT_EQ(plainMoved.getCurrency(), QStringLiteral("CHF"));
             EXPECT_TRUE(plain.getCurrency().isEmpty()); // NOLINT(bugprone-use-after-move)
         }},
        {"placeholder drawing builder: chained setters, an invalid colour kept, the shape cloned or taken over", [] {
             std::unique_ptr<ZrTextPlaceholderDrawingInterface> bare(ZrTextPlaceholderDrawingInterfaceBuilder().build(nullptr));
             EXPECT_EQ(bare->parent(), nullptr);
             // Declared before the drawings are built, since they become its children and are
             // deleted with it.
             QObject parent;
             // Counts the calls of the custom shape function, which shows which drawing still uses
             // it.
             int shapeCalls = 0;
             auto builder = ZrTextPlaceholderDrawingInterfaceBuilder::ATextPlaceholder();
             // Bound to a reference so that the address can be compared: the setters must return
             // the builder itself, not a copy. The second colour is invalid on purpose and follows
             // the red one.
             ZrTextPlaceholderDrawingInterfaceBuilder &chained
                 = builder.withParent(&parent).withSignColor(QColor(Qt::red)).withSignColor(QColor()).withSignShape(
                     [&shapeCalls](QRectF rect, int) {
                         ++shapeCalls;
                         QPainterPath path;
                         path.addRect(rect);
                         return path;
                     });
             EXPECT_EQ(&chained, &builder);
             // Paints on a fresh white image of the same size, so two results can be compared
             // pixel by pixel. A null colour selects the overload without a colour argument, which
             // leaves the choice to the drawing.
             const auto draw = [](ZrTextPlaceholderDrawingInterface *drawing, const QColor *color) {
                 QImage image(60, 20, QImage::Format_ARGB32);
                 image.fill(Qt::white);
                 QPainter painter(&image);
                 if (color)
                     drawing->drawPreview(QStringLiteral("x"), &painter, QRectF(0, 0, 60, 20), *color);
                 else
                     drawing->drawPreview(QStringLiteral("x"), &painter, QRectF(0, 0, 60, 20));
                 return image;
             };
             ZrTextPlaceholderDrawingInterfaceBuilder copy(builder);
             ZrTextPlaceholderDrawingInterface *made = copy.build(nullptr);
             // A null argument to build() does not override the parent set through withParent.
             EXPECT_EQ(made->parent(), &parent);
             const QColor invalid;
             // The first picture uses the colour stored by the builder, the second is told to use
             // an invalid one. Equal pictures mean that the invalid colour replaced the red and
             // was not ignored.
             EXPECT_EQ(draw(made, nullptr), draw(made, &invalid));
             EXPECT_GT(shapeCalls, 0);

             ZrTextPlaceholderDrawingInterfaceBuilder taker(std::move(builder));
             // Taken after the move, so the next two drawings can be told apart: the moved-from
             // builder's must leave the count alone, the taker's must raise it.
             const int before = shapeCalls;
             draw(builder.build(nullptr), nullptr); // NOLINT(bugprone-use-after-move)
             EXPECT_EQ(shapeCalls, before) << "the moved-from builder still holds the shape";
             draw(taker.build(nullptr), nullptr);
             EXPECT_GT(shapeCalls, before);
             ZrTextPlaceholderDrawingInterfaceBuilder assigned;
             assigned = taker;
             // Assigned twice, by copy and by move; the parent must still be there after the
             // second.
             assigned = std::move(taker);
             EXPECT_EQ(assigned.build(nullptr)->parent(), &parent);
         }},
        {"inline members", [] {
             QLineEdit source;
             QLabel destination;
             ZrOneWayBinding *binding = ZrOneWayBinding::WithAdapter(
                 &source, "text", &destination, "text", [](const QVariant &v) { return v.toString().toUpper(); });
             // The binding has no parent although it links two widgets, so it has to be deleted by
             // hand below.
             EXPECT_EQ(binding->parent(), nullptr);
             source.setText(QStringLiteral("ab"));
             EXPECT_EQ(destination.text(), QStringLiteral("AB"));
             delete binding;

             ZrDockWindow dock;
             EXPECT_TRUE(dock.shouldBeVisibleInMainWindowFullScreen());

             QLineEdit input;
             ZrWidgetInputErrorVisual visual(&input);
             // The test flips whatever state it finds, so it does not depend on the default.
             const bool initially = visual.isErrorEnabled();
             visual.setEnableError(!initially);
             EXPECT_EQ(visual.isErrorEnabled(), !initially);

             QTextDocument document;
             ZrTextPlaceholderPlainTextTranslator translator(&document, nullptr);
             translator.setPlainText(QStringLiteral("plain"));
             QString copy = translator.plainText();
             // Changes only the caller's string; the translator must still return its own text
             // unchanged.
             copy.append('!');
             EXPECT_EQ(translator.plainText(), QStringLiteral("plain"));

             ZrBaseWindow plainWindow(nullptr, {}, false);
             // The false passed to the constructor leaves out the button, but the help action must
             // exist all the same.
             EXPECT_EQ(plainWindow.helpButton(), nullptr);
             EXPECT_NE(plainWindow.helpAction(), nullptr);
             ZrBaseWindow window;
             EXPECT_NE(window.helpAction(), nullptr);
             // Two calls must return the same action. Creating one per call would break
             // connections made on an earlier one.
             EXPECT_EQ(window.helpAction(), window.helpAction());

             ZrTabWidget tabs;
             // The class's own tabBar() hides the one of QTabWidget, so the base version is called
             // by its qualified name. Both must give the same object, or code that uses the base
             // class would see another bar.
             EXPECT_EQ(static_cast<QObject *>(tabs.tabBar()), tabs.QTabWidget::tabBar());

             auto *hosted = new QLineEdit;
             ZrWin32Widget host(hosted);
             EXPECT_EQ(host.widget(), hosted);
         }},
        {"default arguments", [] {
             ZrDockWindowStyle style;
             EXPECT_EQ(style.parent(), nullptr);
             EXPECT_EQ(style.activeTitleBarColor(), QColor(236, 113, 23, 255));
             EXPECT_EQ(style.inactiveTitleBarColor(), QColor(Qt::lightGray));
             EXPECT_EQ(style.leaderTitleTextColor(), QColor(Qt::white));

             // Threshold 15: reached once the value comes within 15 of the maximum.
             ZrThresholdScrollBar bar;
             EXPECT_EQ(bar.parent(), nullptr);
             QSignalSpy reached(&bar, &ZrThresholdScrollBar::thresholdReached);
             bar.setRange(0, 100);
             // The boundary itself does not count: 100 - 15 = 85 stays silent, and 86 is the first
             // whole value that signals.
             bar.setValue(85);
             EXPECT_EQ(reached.count(), 0);
             bar.setValue(86);
             EXPECT_EQ(reached.count(), 1);

             ZrModernGrids::StandardTableItemModel table;
             EXPECT_EQ(static_cast<QObject &>(table).parent(), nullptr);
             table.insertRows(0, QList<QVariant> {QStringLiteral("row")});
             EXPECT_EQ(table.index(0, 0).data(256).toString(), QStringLiteral("row"));

             ZrMinimumDateSortFilterProxyModel dates;
             EXPECT_EQ(dates.parent(), nullptr);
             EXPECT_FALSE(dates.minimumDate().isValid());

             // Works with a type tag like expectParentOnly, but for widgets that take a parent and
             // flags.
             const auto noFlags = [](auto *typed) {
                 using T = std::remove_pointer_t<decltype(typed)>;
                 SCOPED_TRACE(typeid(T).name());
                 T byDefault;
                 // Compared with a widget that got empty flags explicitly, not with a literal: Qt
                 // itself adds window flags to a widget without a parent, so windowFlags() need
                 // not be empty.
                 T given(nullptr, Qt::WindowFlags());
                 EXPECT_EQ(byDefault.parentWidget(), nullptr);
                 EXPECT_EQ(byDefault.windowFlags(), given.windowFlags());
             };
             noFlags(static_cast<ZrDockWindow *>(nullptr));
             noFlags(static_cast<ZrIntputDialog *>(nullptr));
             noFlags(static_cast<ZrModernContentWidget *>(nullptr));
             noFlags(static_cast<ZrModernDockWidgetHost *>(nullptr));
             noFlags(static_cast<ZrModernTitleBar *>(nullptr));
         }},
        {"parent-only constructors", [] {
             // Owns the children built in this row and deletes them when the lambda ends.
             QObject owner;
             expectParentOnly<QObject, ZrModernGrids::CachedDataModelDecorator, ZrModernGrids::IdentityProxyModel,
                 ZrModernGrids::LocaleAwareSortFilterProxyModel, ZrModernGrids::SortFilterProxyModel,
                 ZrModernGrids::StandardTreeItemModel, ZrAboutAction, ZrAddAction, ZrAddSubAction, ZrCheckAllAction,
                 ZrCheckInvertAction, ZrCheckNoneAction, ZrCheckOccupiedOnlyAction, ZrClearSearchAction,
                 ZrCloseWindowAction, ZrCloseWindowCancelAction, ZrCloseWindowOkAction, ZrCollapseAllAction,
                 ZrColorAction, ZrControlledActionsViewModel, ZrCopyAction, ZrDeleteAction, ZrDuplicateAction,
                 ZrEditAction, ZrExpandAllAction, ZrExportAction, ZrExportAsCSVAction, ZrExportAsPdfAction,
                 ZrFactoryResetAction, ZrFilterAction, ZrHtmlAction, ZrImportAction,
                 StandardConditions, Conditions, ZrMarkAllOfSameLevelAction,
                 ZrMarkCurrentAndChildsAction, ZrModernGridProxyModel, ZrMoveDockWindowsToContainerAction,
                 ZrMoveDownAction, ZrMoveLeftAction, ZrMoveRightAction, ZrMoveUpAction, ZrMultiMarkFilterProxyModel,
                 ZrNewAction, ZrOpenAction, ZrOpenFileAction, ZrPasteAction, ZrPrependedAllItemModel, ZrPrintAction,
                 ZrReloadAction, ZrResetFilterAction, ZrSaveAction, ZrSaveAsAction, ZrSaveFileAction, ZrSearchAction,
                 ZrSelectDirAction, ZrSelectFileAction, ZrSeparatorAction, ZrSettingsAction,
                 ZrShowAllDockkWindowsOfGroupAction, ZrShowFullscreenAction, ZrSortAction,
                 ZrUnmarkAllOfTheSameLevelAction, ZrUnmarkCurrentAndChildsAction, ZrWebBowserAction,
                 ZrZoomFitPageAction, ZrZoomFitWidthAction, ZrZoomInAction, ZrZoomOutAction, ZrZoomResetAction>(
                 &owner);
             // A separate owner, because a widget's parent must itself be a widget.
             QWidget window;
             expectParentOnly<QWidget, ZrClassicalFormErrorLabel, ZrHeaderSelectionComboBox, ZrItemTableView,
                 ZrItemTreeView, ZrModernSettingsLinkWidget, ZrPriceTimeWidget, ZrPriceWidget,
                 ZrPrimaryActionsToolBar, ZrRegularExpressionPicker, ZrSearchInput, ZrSvgWidget>(&window);

             // The chart delegates pass their parent on and set nothing else.
             auto *bar = new ZrBarChartDelegate(&owner);
             // The chart delegates are built by hand because expectParentOnly also creates an
             // object without a parent, and these classes have no default constructor.
             auto *line = new ZrBarChartLineDelegate(&owner);
             auto *point = new ZrBarChartPointDelegate(&owner);
             EXPECT_EQ(bar->parent(), &owner);
             EXPECT_EQ(line->parent(), &owner);
             EXPECT_EQ(point->parent(), &owner);
         }},
        {"boolean signal receiver: no parent, false at first, a signal only on a change", [] {
             QAction action(nullptr);
             ZrBooleanSignalReceiver receiver(&action);
             EXPECT_EQ(receiver.parent(), nullptr);
             EXPECT_FALSE(receiver.value());
             // Lets the spy store the signal's argument as a QAction pointer, which the last check
             // reads back from the recorded values.
             qRegisterMetaType<QAction *>();
             QSignalSpy updates(&receiver, &ZrBooleanSignalReceiver::updateRequired);
             // The receiver is false already, so setting false again must stay silent.
             receiver.setValue(false);
             EXPECT_EQ(updates.count(), 0);
             receiver.setValue(true);
             // Repeats the value just set. Of the three calls so far only the first true is a
             // change, hence one signal.
             receiver.setValue(true);
             // Fatal because the next line reads the first recorded signal, which must exist.
             ASSERT_EQ(updates.count(), 1);
             EXPECT_EQ(updates.at(0).at(0).value<QAction *>(), &action);
         }},
        {"first form heading: no gap above, otherwise a heading like any other", [] {
             ZrForm form;
             // Both headings have the same text, so a difference in margins can only come from
             // their position.
             form.addHeading(QStringLiteral("Same"));
             form.addHeading(QStringLiteral("Same"));
             QList<QLabel *> headings;
             // Collects the labels in layout order, which puts the first heading at index 0. Items
             // that hold no widget or another kind of widget give null in the cast and are
             // skipped.
             for (int i = 0; i < form.layout()->count(); ++i) {
                 if (auto *label = qobject_cast<QLabel *>(form.layout()->itemAt(i)->widget()))
                     headings << label;
             }
             // Fatal because the checks below read both entries by index.
             ASSERT_EQ(headings.size(), 2);
             const QMargins first = headings.at(0)->contentsMargins();
             const QMargins other = headings.at(1)->contentsMargins();
             // The gap sits in the top margin. Comparing top with bottom avoids fixed pixel
             // values: equal for the first heading, larger on top for the later one.
             EXPECT_EQ(first.top(), first.bottom());
             EXPECT_GT(other.top(), other.bottom());
             EXPECT_EQ(first.left(), other.left());
             EXPECT_EQ(first.right(), other.right());
             EXPECT_EQ(first.bottom(), other.bottom());
             EXPECT_EQ(headings.at(0)->font(), headings.at(1)->font());
         }},
    };
    // A fatal assertion inside a row leaves only that row's lambda, so the remaining rows still
    // run.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

} // namespace ValueTypesAndBuildersTest
