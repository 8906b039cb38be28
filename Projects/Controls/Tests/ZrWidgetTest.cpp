/*
 * Checks ZrWidget from outside through signal spies, return values and geometry, one behaviour per
 * test. Two subclasses help: one counts its virtual calls and then passes them on to the base, the
 * other refuses to close. The tests share no widgets, but the DPI correction is set by a ZrHighDpi
 * call and not on a widget, so the DPI test sets it before creating the widgets it measures.
 */
#include "ZrControlsTestSupport.h"
#include "ZrWidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

class CountingWidget : public ZrWidget
{
public:
    using ZrWidget::ZrWidget;
    void retranslateUi() override
    {
        ++retranslations;
        ZrWidget::retranslateUi();
    }
    int retranslations = 0;
    int firstShows = 0;
    bool baseHadShown = false;

protected:
    void firstShowEvent(QShowEvent *event) override
    {
        ++firstShows;
        // Read before the base handler runs, so it tells that the widget is already visible when
        // the first-show hook is entered.
        baseHadShown = isVisible();
        ZrWidget::firstShowEvent(event);
    }
};

class RefusingWidget : public ZrWidget
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

using ZrWidgetBaseTest = ZrWidgetTest;

} // namespace

TEST_F(ZrWidgetBaseTest, FirstShowHappensOnceAcrossHideAndShow)
{
    CountingWidget widget;
    QSignalSpy shown(&widget, &ZrWidget::firstShown);
    widget.show();
    // Hiding makes the second show a real one with its own show event; without it, a count of 1
    // would prove nothing.
    widget.hide();
    widget.show();
    EXPECT_EQ(widget.firstShows, 1);
    EXPECT_TRUE(widget.baseHadShown);
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(ZrWidgetBaseTest, ClosedOnlyForAnAcceptedClose)
{
    ZrWidget widget;
    QSignalSpy closed(&widget, &ZrWidget::closed);
    widget.show();
    EXPECT_TRUE(widget.close());
    // Shown again so that the second close counts too: the signal comes per accepted close, not
    // once per widget.
    widget.show();
    EXPECT_TRUE(widget.close());
    EXPECT_EQ(closed.count(), 2);

    ZrWidget outer;
    auto *refusing = new RefusingWidget;
    // Qt::Window keeps it a top-level window although outer owns and deletes it.
    refusing->setParent(&outer, Qt::Window);
    QSignalSpy refused(refusing, &ZrWidget::closed);
    refusing->show();
    EXPECT_FALSE(refusing->close());
    EXPECT_TRUE(refusing->isVisible());
    EXPECT_EQ(refused.count(), 0);
}

TEST_F(ZrWidgetBaseTest, GainedFocusByTabMouseAndActivation)
{
    ZrWidget window;
    auto *edit = new QLineEdit(&window);
    auto *target = new ZrWidget(&window);
    // StrongFocus takes focus by Tab as well as by click, and both are used below.
    target->setFocusPolicy(Qt::StrongFocus);
    target->setGeometry(0, 40, 50, 30);
    QSignalSpy focus(target, &ZrWidget::gainedFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(target->hasFocus());
    EXPECT_EQ(focus.count(), 1);
    // Focus has to leave the target first, or the click would bring no new focus event.
    edit->setFocus();
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_EQ(focus.count(), 2);
    // The target already has focus here, so the third signal can only come from the event itself.
    QFocusEvent activation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(target, &activation);
    EXPECT_EQ(focus.count(), 3);
}

TEST_F(ZrWidgetBaseTest, RetranslateReachesEveryZrWidgetOnceThroughPlainPanels)
{
    CountingWidget root;
    auto *panel = new QWidget(&root);
    auto *inPanel = new CountingWidget(panel);
    // A plain widget inside a ZrWidget: grandchild would count 2 if root and inPanel each reached
    // it.
    auto *deeper = new QWidget(inPanel);
    auto *grandchild = new CountingWidget(deeper);
    auto *direct = new CountingWidget(&root);
    root.retranslateUi();
    for (CountingWidget *w : {&root, inPanel, grandchild, direct})
        EXPECT_EQ(w->retranslations, 1);
    CountingWidget lonely;
    lonely.retranslateUi();
    EXPECT_EQ(lonely.retranslations, 1);
}

TEST_F(ZrWidgetBaseTest, GeometryOperationsActOnTheWindow)
{
    ZrWidget window;
    auto *child = new ZrWidget(&window);
    window.setGeometry(20, 30, 300, 200);
    const QString saved = child->saveGeometry();
    EXPECT_TRUE(saved.contains("<geometry x=\"20\" y=\"30\" width=\"300\" height=\"200\"/>")) << saved.toStdString();
    child->loadGeometry("<widgetInfo><geometry x=\"1\" y=\"2\" width=\"120\" height=\"110\"/></widgetInfo>");
    EXPECT_EQ(window.geometry(), QRect(1, 2, 120, 110));
    // Without a geometry element the window keeps its last rectangle.
    child->loadGeometry("<widgetInfo></widgetInfo>");
    EXPECT_EQ(window.geometry(), QRect(1, 2, 120, 110));
    // Unlike the calls above, this resizes the child itself and not its window.
    child->resizeWithFrame(40, 20);
    EXPECT_EQ(child->size(), QSize(40, 20));
}

TEST_F(ZrWidgetBaseTest, DpiAwareSettersScaleSizesButNotIndexes)
{
    struct Case
    {
        bool doubled;
        int expected;
    } cases[] = {{false, 101}, {true, 202}};
    for (const Case &c : cases) {
        ZrHighDpi::setDpiCorrectionEnabled(c.doubled, 96, c.doubled ? 192 : 0);
        ZrWidget widget;
        widget.setDpiAwareFixedWidth(101);
        EXPECT_EQ(widget.width(), c.expected);
        widget.setDpiAwareMinimumSize(101, 50);
        // The integer division comes first and gives the factor: 202 / 101 = 2, so 50 becomes 100.
        EXPECT_EQ(widget.minimumSize(), QSize(c.expected, c.expected / 101 * 50));
        widget.setDpiAwareMaximumHeight(101);
        EXPECT_EQ(widget.maximumHeight(), c.expected);
        widget.setDpiAwareContentsMargins(3, 3, 3, 3);
        EXPECT_EQ(widget.contentsMargins().left(), 3 * c.expected / 101);
        widget.setDpiAwareBaseSize(QSize(101, 101));
        EXPECT_EQ(widget.baseSize(), QSize(c.expected, c.expected));
        widget.setDpiAwareSizeIncrement(101, 1);
        EXPECT_EQ(widget.sizeIncrement().width(), c.expected);
    }
    // 1.5 truncates toward zero.
    ZrHighDpi::setDpiCorrectionEnabled(true, 96, 144);
    ZrWidget widget;
    widget.setDpiAwareFixedWidth(101);
    EXPECT_EQ(widget.width(), 151);
    widget.setDpiAwareContentsMargins(QMargins(3, 3, 3, 3));
    EXPECT_EQ(widget.contentsMargins(), QMargins(4, 4, 4, 4));
    // Lifts the fixed width of 151, which would otherwise keep the resize from reaching 16.
    widget.setMinimumSize(0, 0);
    widget.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget.dpiAwareResize(11, 21);
    EXPECT_EQ(widget.size(), QSize(16, 31));
}
