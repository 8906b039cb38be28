/*
 * Exercises layout trees made by the fluent builder, without a container window around them: how
 * they count docks and size their preview, how placeholders take a dock and give it up, and how
 * tabs follow the docks inside them. Each test holds the built tree in a unique_ptr and works with
 * its splitter, its tab widget or the placeholders found by object name. A dock moves in a fixed
 * order: the placeholder records it while it is still in the main window, the main window lets it
 * go, and only then can it be attached. Shows and closes may take effect later, so the tests wait
 * for them with a time limit.
 */
#include "ZrDockContainerLayout.h"
#include "ZrControlsTestSupport.h"
#include "ZrDockContainerLayoutBuilder.h"
#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrDockContainerTabWidget.h"
#include "ZrDockWindow.h"

#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Builder = ZrDockContainerLayoutBuilder;

// The main window owns the docks made by addDock, so a test that leaves a dock there need not
// delete it. A dock that was detached from a placeholder has no parent, and the test must delete
// it or hand it back.
class ZrDockContainerLayoutTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        m_main.setCentralWidget(new QLabel(QStringLiteral("Central")));
        m_main.resize(700, 500);
    }

    // A dock of the main window in the left area, named and titled by the name.
    ZrDockWindow *addDock(const QString &name)
    {
        auto *dock = new ZrDockWindow(name, &m_main);
        // Name and title are the same text, so a placeholder built from the dock itself is found
        // under the same string as one built from a name.
        dock->setObjectName(name);
        dock->setWidget(new QLabel(QStringLiteral("Contents of ") + name));
        m_main.addDockWidget(Qt::LeftDockWidgetArea, dock);
        return dock;
    }

    // Records the dock, takes it out of the main window and embeds it, shown.
    static void embed(ZrDockContainerPlaceholder *placeholder, QDockWidget *dock, QMainWindow &main)
    {
        // Recording comes first because the placeholder notes the dock's area in the main window,
        // which is gone after removeDockWidget. Attaching comes last because it is refused while
        // the dock is still docked there.
        placeholder->setDockWidget(dock, &main);
        main.removeDockWidget(dock);
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to end the test as well.
        ASSERT_TRUE(placeholder->attachDockWidget());
        // removeDockWidget also hides the dock, so it has to be shown explicitly once it is
        // embedded.
        dock->show();
    }

    // Searches the whole tree below root, nested levels included. The result is null when no
    // placeholder has that name, so callers check it before use.
    static ZrDockContainerPlaceholder *placeholder(QWidget *root, const char *name)
    {
        return root->findChild<ZrDockContainerPlaceholder *>(QString::fromLatin1(name));
    }

    // Outlives the layouts, which are locals of the test bodies and therefore go before the
    // fixture does.
    QMainWindow m_main;
};

} // namespace

TEST_F(ZrDockContainerLayoutTest, SplitterTreesCountDocksAndSizeTheirPreview)
{
    struct Case
    {
        const char *name;
        // A function rather than a finished layout, so the widgets of a row exist only while that
        // row runs.
        std::function<ZrDockContainerLayout *()> build;
        int docks;
        int visibleDocks;
        QSize previewNeed;
        int splitterWidgets;
        int previewCells;
    };
    const Case cases[] = {
        {"horizontal, two placeholders and a vertical of three",
         [] {
             // Five docks but three splitter widgets: A, B and the nested vertical splitter. The
             // expected preview need is 3 wide for those three and 3 high for C, D and E.
             return Builder::AHorizontalLayout()
                 .addPlaceholderForNamedWidget(QStringLiteral("A"), 1)
                 .addPlaceholderForNamedWidget(QStringLiteral("B"), 1)
                 .addVerticalLayout(Builder::AVerticalLayout()
                                        .addPlaceholderForNamedWidget(QStringLiteral("C"), 1)
                                        .addPlaceholderForNamedWidget(QStringLiteral("D"), 1)
                                        .addPlaceholderForNamedWidget(QStringLiteral("E"), 1),
                                    2)
                 .build();
         },
         5, 0, QSize(3, 3), 3, 3},
        {"horizontal, placeholders only",
         [] {
             // A row of plain placeholders asks for no height, hence 3 by 0. The differing second
             // arguments 1, 2 and 3 leave the expected width at one per placeholder.
             return Builder::AHorizontalLayout()
                 .addPlaceholderForNamedWidget(QStringLiteral("A"), 1)
                 .addPlaceholderForNamedWidget(QStringLiteral("B"), 2)
                 .addPlaceholderForNamedWidget(QStringLiteral("C"), 3)
                 .build();
         },
         3, 0, QSize(3, 0), 3, 3},
        {"vertical, a placeholder and a horizontal of two",
         [] {
             // The height of 2 stands for A and the nested row, the width of 2 for B and C inside
             // that row. Docks are counted through the nesting, which gives 3 although the outer
             // splitter holds two widgets.
             return Builder::AVerticalLayout()
                 .addPlaceholderForNamedWidget(QStringLiteral("A"), 1)
                 .addHorizontalLayout(Builder::AHorizontalLayout()
                                          .addPlaceholderForNamedWidget(QStringLiteral("B"), 1)
                                          .addPlaceholderForNamedWidget(QStringLiteral("C"), 1),
                                      1)
                 .build();
         },
         3, 0, QSize(2, 2), 2, 2},
        {"tabs count their tabs and add no preview size; a main-window area adds no cell",
         [] {
             // The three docks are A, B and C; Z only names an area and adds neither a dock nor a
             // splitter widget. The tab widget is one of the two splitter widgets and preview
             // cells, yet the needed size stays at the 1 by 0 of A alone. B and C are the two
             // visible docks.
             return Builder::AHorizontalLayout()
                 .addPlaceholderForNamedWidget(QStringLiteral("A"), 1)
                 .moveNamedWidgetToMainWindowArea(QStringLiteral("Z"), Qt::BottomDockWidgetArea)
                 .addTabbedWidgets(Builder::AHorizontalTabLayout()
                                       .addPlaceholderForNamedWidget(QStringLiteral("B"))
                                       .addPlaceholderForNamedWidget(QStringLiteral("C")),
                                   1)
                 .build();
         },
         3, 2, QSize(1, 0), 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No container takes this tree over, so the test has to free it, also when an ASSERT
        // leaves the loop early.
        std::unique_ptr<ZrDockContainerLayout> layout(c.build());
        ZrDockContainerSplitter *root = layout->splitter();
        ASSERT_NE(root, nullptr);
        // The root of a layout is either a splitter or a tab widget, and the getter for the other
        // kind returns null.
        EXPECT_EQ(layout->tabWidget(), nullptr);
        EXPECT_EQ(layout->countDocksRecursive(), c.docks);
        // Placeholders count once a visible dock is recorded; tabs count while they are visible.
        EXPECT_EQ(layout->countVisibleDocksRecursive(), c.visibleDocks);
        EXPECT_EQ(root->previewNeedSize(), c.previewNeed);
        EXPECT_EQ(root->count(), c.splitterWidgets);
        EXPECT_EQ(root->preview()->layout()->count(), c.previewCells);
        // The preview sits in an outer widget that has no parent of its own, so two steps up end
        // at null. That outer widget is what the layout hands out as its preview.
        EXPECT_EQ(root->preview()->parentWidget()->parentWidget(), nullptr);
        EXPECT_EQ(layout->preview(), root->preview()->parentWidget());
        // Mirroring a splitter must not mirror the docks inside its placeholders.
        for (ZrDockContainerPlaceholder *p : layout->findChildren<ZrDockContainerPlaceholder *>()) {
            // Placeholders inside a tab widget have no splitter and are passed over. The others
            // need a direction of their own, because a widget without WA_SetLayoutDirection
            // inherits that of its parent.
            if (p->placeholderSplitter()) {
                EXPECT_TRUE(p->testAttribute(Qt::WA_SetLayoutDirection)
                            && p->layoutDirection() == Qt::LeftToRight);
            }
        }
    }
}

TEST_F(ZrDockContainerLayoutTest, MainWindowAreasNamesAndTabLayouts)
{
    // Kept as a named object instead of one chain, since another layout is added to it after the
    // first calls.
    ZrHorizontalLayoutedDockContainerBuilder horizontal
        = Builder::AHorizontalLayout()
              .withObjectName(QStringLiteral("outer"))
              .addPlaceholderForNamedWidget(QStringLiteral("Customers"), 1)
              .moveNamedWidgetToMainWindowArea(QStringLiteral("Articles"), Qt::RightDockWidgetArea)
              .moveNamedWidgetToMainWindowArea(QStringLiteral("Articles"), Qt::TopDockWidgetArea);
    // Added to the outer builder while still empty, and kept so that its splitter can be reached
    // after the build.
    const ZrVerticalLayoutedDockContainerBuilder vertical
        = Builder::AVerticalLayout().withTitle(QStringLiteral("inner"));
    horizontal.addVerticalLayout(vertical, 1);
    std::unique_ptr<ZrDockContainerLayout> layout(horizontal.build());
    ZrDockContainerSplitter *root = layout->splitter();
    EXPECT_EQ(root->objectName(), QStringLiteral("outer"));
    // The title given to a nested builder ends up as the object name of its splitter.
    EXPECT_EQ(vertical.splitter()->objectName(), QStringLiteral("inner"));
    // Nesting puts the very splitter of the inner builder into the tree, not a copy, so the
    // pointer from the builder stays usable.
    EXPECT_EQ(vertical.splitter()->parentWidget(), root);
    // The first entry of a name wins; placed docks and unknown names have no area.
    EXPECT_EQ(root->getMainWindowArea(QStringLiteral("Articles")), Qt::RightDockWidgetArea);
    EXPECT_EQ(root->getMainWindowArea(QStringLiteral("Customers")), Qt::NoDockWidgetArea);
    EXPECT_EQ(root->getMainWindowArea(QStringLiteral("Unknown")), Qt::NoDockWidgetArea);
    // Entries keep the order of the calls: Customers at 0, Articles at 1 and 2, the vertical
    // layout at 3. The second area for Articles stays in the list although the lookup stops at the
    // first.
    ASSERT_EQ(root->childEntries().size(), 4);
    EXPECT_EQ(root->childEntries().at(1).kind, ZrDockContainerSplitter::ChildEntry::MainWindowArea);
    EXPECT_EQ(root->childEntries().at(3).kind, ZrDockContainerSplitter::ChildEntry::VerticalLayout);

    ZrDockWindow *orders = addDock(QStringLiteral("Orders"));
    const ZrHorizontalLayoutedTabWidgetBuilder tabs
        = Builder::AHorizontalTabLayout().addPlaceholderForWidget(orders);
    std::unique_ptr<ZrDockContainerLayout> tabLayout(tabs.build());
    EXPECT_EQ(tabLayout->splitter(), nullptr);
    EXPECT_EQ(tabLayout->tabWidget(), tabs.tabWidget());
    EXPECT_EQ(tabLayout->countDocksRecursive(), 1);
    EXPECT_EQ(tabs.tabWidget()->previewNeedSize(), QSize(1, 1));
    // Auto-hide keeps the tab bar away while there are fewer than two tabs, as with this single
    // dock.
    EXPECT_TRUE(tabs.tabWidget()->tabBarAutoHide());
    EXPECT_EQ(tabs.tabWidget()->tabPosition(), QTabWidget::South);
    ZrDockContainerPlaceholder *ordersPlaceholder = placeholder(tabLayout.get(), "Orders");
    ASSERT_NE(ordersPlaceholder, nullptr);
    // Building from the dock itself creates only the place for it; the placeholder stays empty
    // until setDockWidget is called.
    EXPECT_FALSE(ordersPlaceholder->hasDockWidget());
    EXPECT_EQ(ordersPlaceholder->placeholderTabWidget(), tabs.tabWidget());
    EXPECT_EQ(ordersPlaceholder->placeholderSplitter(), nullptr);
}

// Takes one dock through the whole cycle: recorded, refused, attached, closed, shown, detached and
// destroyed. Each step starts from the state left by the one before, so the order matters.
TEST_F(ZrDockContainerLayoutTest, PlaceholderEmbedsItsDockAndGivesItBack)
{
    ZrDockWindow *customers = addDock(QStringLiteral("Customers"));
    ZrDockWindow *articles = addDock(QStringLiteral("Articles"));
    // Leaving out DockWidgetFloatable makes the features differ from QDockWidget's default, so the
    // check after recording shows that they were read from this dock.
    customers->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    m_main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return customers->isVisible(); }, 5000));

    auto *layout = Builder::AHorizontalLayout()
                       .addPlaceholderForNamedWidget(QStringLiteral("Customers"), 1)
                       .addPlaceholderForWidget(articles, 2)
                       .build();
    // Owns the tree; the raw pointer is valid only until owner.reset() near the end.
    std::unique_ptr<ZrDockContainerLayout> owner(layout);
    ZrDockContainerPlaceholder *first = placeholder(layout, "Customers");
    ZrDockContainerPlaceholder *second = placeholder(layout, "Articles");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(second->hasDockWidget());

    // Recording copies the area, features, floating state and title but leaves the dock where it
    // is.
    first->setDockWidget(customers, &m_main);
    EXPECT_TRUE(first->hasDockWidget());
    EXPECT_TRUE(first->isDockInMainWindow());
    EXPECT_EQ(first->dockArea(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(first->dockFeatures(),
              QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    EXPECT_FALSE(first->dockFloating());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Customers"));
    // Still docked in the main window: refused, nothing moves.
    EXPECT_FALSE(first->attachDockWidget());
    EXPECT_EQ(customers->parentWidget(), &m_main);
    EXPECT_FALSE(first->detachDockWidget());

    // Releasing the dock is up to the caller. The same attach call that was refused above succeeds
    // after it.
    m_main.removeDockWidget(customers);
    ASSERT_TRUE(first->attachDockWidget());
    EXPECT_FALSE(first->attachDockWidget());
    EXPECT_TRUE(first->isAttached());
    EXPECT_EQ(customers->parentWidget(), first);
    // Attached, the placeholder may take any size. Once detached, its maximum of 0 by 0 leaves it
    // no room.
    EXPECT_EQ(first->minimumSize(), QSize(0, 0));
    EXPECT_EQ(first->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    ASSERT_NO_FATAL_FAILURE(embed(second, articles, m_main));

    // Still hidden from removeDockWidget; embed has already shown the other dock.
    customers->show();
    layout->resize(600, 300);
    layout->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first->isVisible() && customers->isVisible() && articles->isVisible(); },
        5000));
    EXPECT_EQ(layout->countVisibleDocksRecursive(), 2);
    // A dock's own position is relative to its placeholder, so both are mapped to the layout
    // before they are compared.
    EXPECT_LT(customers->mapTo(layout, QPoint()).x(), articles->mapTo(layout, QPoint()).x());
    customers->setWindowTitle(QStringLiteral("Customers (3)"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Customers (3)"));
    grab(*layout, "Docking/ContainerLayoutSplitter");

    // Closing the dock closes its placeholder; showing the dock shows the placeholder again.
    customers->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->isVisible(); }, 5000));
    EXPECT_EQ(layout->countVisibleDocksRecursive(), 1);
    customers->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return first->isVisible() && customers->isVisible(); }, 5000));

    // Detaching ends the embedding but not the record: isAttached turns false while hasDockWidget
    // stays true.
    ASSERT_TRUE(first->detachDockWidget());
    EXPECT_FALSE(first->detachDockWidget());
    EXPECT_EQ(customers->parentWidget(), nullptr);
    EXPECT_FALSE(customers->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->maximumSize(), QSize(0, 0));
    EXPECT_TRUE(first->hasDockWidget());
    EXPECT_FALSE(first->isAttached());
    // Signals of the detached dock no longer reach the placeholder.
    customers->setWindowTitle(QStringLiteral("Customers (4)"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Customers (3)"));

    // Destroying a recorded dock empties the placeholder where it stands.
    delete customers;
    // The placeholder notices the destruction and clears area and features, but keeps its name and
    // its index in the splitter.
    EXPECT_FALSE(first->hasDockWidget());
    EXPECT_EQ(first->dockArea(), Qt::NoDockWidgetArea);
    EXPECT_EQ(first->dockFeatures(), QDockWidget::DockWidgetFeatures());
    EXPECT_EQ(first->objectName(), QStringLiteral("Customers"));
    EXPECT_EQ(layout->splitter()->indexOf(first), 0);

    // A layout destroyed with a dock embedded gives the dock up instead of deleting it.
    QPointer<ZrDockWindow> survivor(articles);
    // An embedded dock is a child of its placeholder and would normally die with it. The QPointer
    // turns null in that case, so the check never reads a dangling pointer.
    owner.reset();
    ASSERT_FALSE(survivor.isNull());
    EXPECT_EQ(survivor->parentWidget(), nullptr);
    delete articles;
}

TEST_F(ZrDockContainerLayoutTest, TabsFollowTheirPlaceholders)
{
    ZrDockWindow *orders = addDock(QStringLiteral("Orders"));
    ZrDockWindow *invoices = addDock(QStringLiteral("Invoices"));
    const ZrHorizontalLayoutedTabWidgetBuilder builder
        = Builder::AHorizontalTabLayout()
              .addPlaceholderForNamedWidget(QStringLiteral("Orders"))
              .addPlaceholderForNamedWidget(QStringLiteral("Invoices"));
    std::unique_ptr<ZrDockContainerLayout> layout(builder.build());
    ZrDockContainerTabWidget *tabs = builder.tabWidget();
    ZrDockContainerPlaceholder *first = placeholder(layout.get(), "Orders");
    ZrDockContainerPlaceholder *second = placeholder(layout.get(), "Invoices");
    ASSERT_TRUE(first && second);
    // Tabs follow the order of the builder calls, and the index checks below rely on Orders at 0
    // and Invoices at 1.
    EXPECT_EQ(tabs->tabPlaceholders(), (QList<ZrDockContainerPlaceholder *>{first, second}));

    ASSERT_NO_FATAL_FAILURE(embed(first, orders, m_main));
    ASSERT_NO_FATAL_FAILURE(embed(second, invoices, m_main));
    layout->resize(500, 300);
    layout->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tabs->isVisible() && tabs->tabBar()->isVisible(); }, 5000));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Orders"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Invoices"));
    EXPECT_EQ(layout->countVisibleDocksRecursive(), 2);
    EXPECT_TRUE(second->dockVisible());
    // The tab shows the window title of the dock, not its object name, which stays Invoices.
    invoices->setWindowTitle(QStringLiteral("Open invoices"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Open invoices"));
    grab(*layout, "Docking/ContainerLayoutTabs");

    // Closing one dock hides its tab; closing the last visible one hides the tab widget.
    orders->close();
    // A hidden tab keeps its index, so Invoices is still tab 1 while Orders is closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tabs->isTabVisible(0); }, 5000));
    EXPECT_FALSE(first->dockVisible());
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(layout->countVisibleDocksRecursive(), 1);
    invoices->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tabs->isVisible(); }, 5000));
    EXPECT_EQ(layout->countVisibleDocksRecursive(), 0);

    // Showing a dock again brings the tab widget back with that tab current.
    invoices->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->isVisible() && invoices->isVisible(); }, 5000));
    EXPECT_TRUE(tabs->isTabVisible(1));
    // Visibility is kept per tab: reopening Invoices does not bring back Orders, which was closed
    // earlier.
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_EQ(tabs->currentIndex(), 1);

    // The docks belong to the main window again before the tree goes.
    ASSERT_TRUE(first->detachDockWidget());
    ASSERT_TRUE(second->detachDockWidget());
    m_main.addDockWidget(Qt::LeftDockWidgetArea, orders);
    m_main.addDockWidget(Qt::LeftDockWidgetArea, invoices);
    EXPECT_EQ(orders->parentWidget(), &m_main);
}
