/*
 * Checks small status widgets: a scroll bar that signals when its value comes near the end, a
 * progress bar that keeps a drawn picture of itself, a stop watch label and a status bar. Signals
 * are counted with spies, and real drawing of the progress bar is counted by a style that notes
 * each groove it paints. That count shows whether a repaint drew the bar anew or reused the
 * picture.
 */
#include "ZrControlsTestSupport.h"
#include "ZrStaticProgressBar.h"
#include "ZrStatusBar.h"
#include "ZrStopWatchLabelWidget.h"
#include "ZrThresholdScrollBar.h"

#include <QLabel>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>

namespace {

// The groove is part of drawing a progress bar, so its count tells how often the bar was really
// drawn. The fixed base style keeps this independent of the desktop's own style.
class GrooveCountingStyle : public QProxyStyle
{
public:
    GrooveCountingStyle()
        : QProxyStyle(QStringLiteral("fusion"))
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_ProgressBarGroove)
            ++grooves;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Mutable because drawControl() is const.
    mutable int grooves = 0;
};

using StatusWidgetsTest = ZrWidgetTest;

} // namespace

TEST_F(StatusWidgetsTest, ThresholdOncePerRange)
{
    ZrThresholdScrollBar bar(10, nullptr);
    QSignalSpy reached(&bar, &ZrThresholdScrollBar::thresholdReached);
    bar.setRange(0, 0);
    // In the range 0..0 the value 0 is also the maximum, yet it does not count as reached.
    bar.setValue(0);
    EXPECT_EQ(reached.count(), 0);

    bar.setRange(0, 100);
    for (int value : {50, 90, 91, 95, 100})
        bar.setValue(value);
    EXPECT_EQ(reached.count(), 1);
    // Going back to the start does not arm the signal again, so 99 stays silent. Only a new range
    // does that.
    bar.resetValue();
    EXPECT_EQ(bar.value(), 0);
    bar.setValue(99);
    EXPECT_EQ(reached.count(), 1);

    // More rows: a new range, armed again; the value already past it fires at once.
    bar.setRange(0, 200);
    bar.setValue(195);
    EXPECT_EQ(reached.count(), 2);

    // Range 0..0 never fires, armed or not.
    bar.setRange(0, 0);
    bar.setValue(0);
    EXPECT_EQ(reached.count(), 2);

    ZrThresholdScrollBar defaults;
    defaults.setRange(0, 100);
    QSignalSpy defaultReached(&defaults, &ZrThresholdScrollBar::thresholdReached);
    // With the default threshold in 0..100, 85 is still outside and 86, 14 steps before the end,
    // is inside.
    defaults.setValue(85);
    EXPECT_EQ(defaultReached.count(), 0);
    defaults.setValue(86);
    EXPECT_EQ(defaultReached.count(), 1);
}

TEST_F(StatusWidgetsTest, StaticProgressBarDrawsItsPictureOncePerChangeBatch)
{
    // Declared before the bar so that it outlives it: setStyle() takes no ownership.
    GrooveCountingStyle style;
    ZrStaticProgressBar bar;
    bar.setStyle(&style);
    EXPECT_EQ(bar.size(), QSize(120, 22));
    // Steps too small for QProgressBar to repaint at once on each value.
    bar.setRange(0, 100000);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    ASSERT_TRUE(QTest::qWaitFor([&] { return style.grooves > 0; }, 5000));
    const int first = style.grooves;

    // Of 100000 steps on 120 pixels, the value 30 covers about 0.04 of a pixel and the percentage
    // stays at 0. No event loop runs here, so nothing is painted before the explicit repaint.
    for (int value : {10, 20, 30})
        bar.setValue(value);
    EXPECT_EQ(style.grooves, first);
    // Three changed values cost a single drawing.
    bar.repaint();
    EXPECT_EQ(style.grooves, first + 1);
    // A repaint without a change uses the picture.
    bar.repaint();
    EXPECT_EQ(style.grooves, first + 1);

    // Hovering changes the look of the bar but not its picture: the images differ while the groove
    // count stays the same.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&bar, &enter);
    const QImage hovered = grab(bar, "ZrStaticProgressBar-hovered");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    const QImage plain = grab(bar, "ZrStaticProgressBar");
    EXPECT_NE(hovered, plain);
    EXPECT_EQ(style.grooves, first + 1);

    // A changed font makes the kept picture stale, so the next repaint draws again.
    bar.setFont(QFont("DejaVu Sans", 7));
    bar.repaint();
    EXPECT_EQ(style.grooves, first + 2);
    bar.setStyle(nullptr);
}

TEST_F(StatusWidgetsTest, StopWatchAndStatusBar)
{
    ZrStopWatchLabelWidget watch;
    watch.setTitle("Running for");
    // The children come in order of creation: first the title, then the time.
    const QList<QLabel *> labels = watch.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), "Running for");
    EXPECT_TRUE(labels[1]->text().isEmpty());
    watch.resetTime();
    EXPECT_EQ(labels[1]->text(), "0 seconds");
    // The refresh follows after a second of its own.
    labels[1]->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return labels[1]->text().endsWith(" seconds"); }, 5000));

    ZrStatusBar status("Ready");
    EXPECT_EQ(status.text(), "Ready");
    // Equal minimum and maximum fix the height.
    EXPECT_EQ(status.maximumHeight(), 26);
    EXPECT_EQ(status.minimumHeight(), 26);
    EXPECT_TRUE(status.styleSheet().startsWith("background-color:#A0A0A0;"));
    status.show();
    grab(status, "ZrStatusBar");
    grab(watch, "ZrStopWatchLabelWidget");
}
