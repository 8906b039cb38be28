/*
 * Checks a content window and a dock host by showing real widgets and comparing their geometry,
 * text and signals. One part follows the content window's title from its setters or its title
 * object to the title bar, and also covers margins at both display scales and the removal of
 * content. The other part registers docks with row numbers, has the host lay them out in one go
 * and then compares positions. Positions are valid only once the widgets are shown and their
 * layout has run, so the tests wait or process events before reading them.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDockWidget.h"
#include "ZrModernContentWidget.h"
#include "ZrModernTitleBar.h"
#include "ZrQtTestWaits.h"
#include "ZrWindowTitle.h"

#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

using ZrModernContentWidgetTest = ZrWidgetTest;

// Overrides the text hook so that the text shown in the title bar can be told apart from the title
// that the window itself reports and signals.
class CustomerPage : public ZrModernContentWidget
{
    Q_OBJECT
public:
    using ZrModernContentWidget::ZrModernContentWidget;

protected:
    // Uses title() alone, so a data name such as "A-100" is missing from the bar text although
    // getTitleBarTitle() still includes it.
    QString getTitleBarText() override { return QStringLiteral("Page: ") + title(); }
};

} // namespace

TEST_F(ZrModernContentWidgetTest, TitleBarSitsAtTheTopInsideTheScaledMargins)
{
    // The scale is switched before the window is built, so the doubled pass gets margins of 14
    // instead of 7.
    for (const bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        const int margin = doubleDpi ? 14 : 7;
        ZrModernContentWidget window;
        EXPECT_EQ(window.contentWidget(), nullptr);
        auto *first = new QLabel(QStringLiteral("First content"));
        auto *second = new QLabel(QStringLiteral("Second content"));
        window.addContentWidget(first, 1);
        window.addContentWidget(second);
        EXPECT_EQ(window.contentWidget(), first);
        window.setTitleBarTitle(QStringLiteral("Customers"), QStringLiteral("Miller"));
        window.resize(500, 300);
        window.show();
        auto *titleBar = window.centralWidget()->findChild<ZrModernTitleBar *>();
        ASSERT_NE(titleBar, nullptr);
        // The bar gets its place when the layout runs after show(), so the position is polled for
        // up to 5 seconds rather than read once.
        QTRY_COMPARE_WITH_TIMEOUT(titleBar->geometry().topLeft(), QPoint(margin, margin), 5000);
        // QRect::bottom() is the last pixel row inside the rectangle, so a strict "less than"
        // already means that bar and content do not overlap.
        EXPECT_LT(titleBar->geometry().bottom(), first->geometry().top());
        EXPECT_EQ(titleBar->text(), QStringLiteral("Customers [Miller]"));
        if (!doubleDpi)
            grab(window, "Docking/ModernContentWidget");

        window.removeContentWidget(first);
        QTRY_VERIFY_WITH_TIMEOUT(window.contentWidget() == second, 5000);
    }
}

TEST_F(ZrModernContentWidgetTest, TitleObjectDrivesTheTitleBar)
{
    // Created without a parent on purpose: the page becomes its parent and deletes it, so the test
    // must not.
    auto *titleObject = new ZrWindowTitle(QStringLiteral("Articles"));
    CustomerPage page(titleObject, nullptr);
    EXPECT_EQ(titleObject->parent(), &page);
    EXPECT_EQ(page.windowTitleManager(), titleObject);
    auto *titleBar = page.centralWidget()->findChild<ZrModernTitleBar *>();
    ASSERT_NE(titleBar, nullptr);
    // While the base is built the subclass's text is not reachable yet; the first change is.
    EXPECT_EQ(titleBar->text(), QStringLiteral("Articles"));

    // Attached after construction, so the count of 1 below belongs to setDataName() alone.
    QSignalSpy changed(&page, &ZrModernContentWidget::titleBarTitleChanged);
    titleObject->setDataName(QStringLiteral("A-100"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Articles [A-100]"));
    EXPECT_EQ(page.getTitleBarTitle(), QStringLiteral("Articles [A-100]"));
    EXPECT_EQ(titleBar->text(), QStringLiteral("Page: Articles"));
    titleObject->setWindowName(QStringLiteral("Stock"));
    EXPECT_EQ(titleBar->text(), QStringLiteral("Page: Stock"));
    page.setTitleBarTitle(QStringLiteral("Prices"), QString());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Prices"));
    EXPECT_EQ(page.title(), QStringLiteral("Prices"));
    EXPECT_EQ(titleBar->text(), QStringLiteral("Page: Prices"));
}

TEST_F(ZrModernContentWidgetTest, DocksAreLaidOutInRows)
{
    // Rows from 0, and rows whose first number is not 0: the first dock's row is the first row.
    for (const int base : {0, 1}) {
        ZrModernDockWidgetHost host;
        host.setCentralWidget(new QLabel(QStringLiteral("Centre")));
        // The dock of the second row is registered first, which shows that the row number and not
        // the order of the calls puts it below the others.
        ZrDockWidget *below = host.setupDockWidget(QStringLiteral("Below"), new QLabel(QStringLiteral("c")), base + 1);
        ZrDockWidget *left = host.setupDockWidget(QStringLiteral("Left"), new QLabel(QStringLiteral("a")), base);
        ZrDockWidget *right = host.setupDockWidget(QStringLiteral("Right"), new QLabel(QStringLiteral("b")), base);
        EXPECT_EQ(left->features(), QDockWidget::DockWidgetMovable);
        EXPECT_EQ(left->widget()->parentWidget(), left);
        // Registering a dock does not place it; it has no area until
        // layoutDeclarativeDockWidgets() runs.
        EXPECT_EQ(host.dockWidgetArea(left), Qt::NoDockWidgetArea);
        host.layoutDeclarativeDockWidgets();
        host.resize(700, 500);
        host.show();
        for (ZrDockWidget *dock : {left, right, below})
            EXPECT_EQ(host.dockWidgetArea(dock), Qt::LeftDockWidgetArea) << base;
        QTRY_VERIFY_WITH_TIMEOUT(left->isVisible() && right->isVisible() && below->isVisible(), 5000);
        QCoreApplication::processEvents();
        EXPECT_EQ(left->y(), right->y()) << base;
        EXPECT_LT(left->x(), right->x()) << base;
        // y + height - 1 is the last pixel row of the left dock, so the lower dock has to start
        // beneath it.
        EXPECT_GT(below->y(), left->y() + left->height() - 1) << base;
        if (base == 0)
            grab(host, "Docking/ModernDockWidgetHostRows");
    }
}

#include "ZrModernContentWidgetTest.moc"
