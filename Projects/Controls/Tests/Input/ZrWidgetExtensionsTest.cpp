/*
 * Checks helper objects that are built on a widget and report through signals or change its style
 * sheet. Signal spies are attached before the widget is shown or touched, so no emission is
 * missed. Deferred signals need a running event loop, so a wait comes before the counts that
 * depend on one.
 */
#include "ZrControlsTestSupport.h"
#include "ZrWidgetFirstShownExtension.h"
#include "ZrWidgetInitializeDataExtension.h"
#include "ZrWidgetInputErrorVisual.h"
#include "ZrWidgetMouseExtension.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using ZrWidgetExtensionsTest = ZrWidgetTest;

} // namespace

TEST_F(ZrWidgetExtensionsTest, FirstShowAndDeferredInitialisationHappenOnce)
{
    QWidget widget;
    auto *first = new ZrWidgetFirstShownExtension(&widget);
    auto *init = new ZrWidgetInitializeDataExtension(&widget);
    QSignalSpy shown(first, &ZrWidgetFirstShownExtension::firstShown);
    QSignalSpy required(init, &ZrWidgetInitializeDataExtension::initializeRequired);
    // The event loop runs here while the widget is still hidden, so elapsed time alone must not
    // start the initialisation.
    QTest::qWait(20);
    EXPECT_FALSE(init->hadInitialization());
    widget.show();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(required.count(), 0) << "comes from the event loop";
    ASSERT_TRUE(required.wait(1000));
    EXPECT_TRUE(init->hadInitialization());
    widget.hide();
    widget.show();
    // Leaves time for a second deferred signal to arrive; without the wait the count of 1 below
    // would prove little.
    QTest::qWait(30);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(required.count(), 1);

    QWidget never;
    auto *idle = new ZrWidgetInitializeDataExtension(&never);
    QTest::qWait(30);
    EXPECT_FALSE(idle->hadInitialization());
}

TEST_F(ZrWidgetExtensionsTest, MouseIsReportedEvenWhenTheWidgetAcceptsIt)
{
    QPushButton button("press");
    button.resize(100, 30);
    auto *mouse = new ZrWidgetMouseExtension(&button);
    QSignalSpy pressed(mouse, &ZrWidgetMouseExtension::mousePressed);
    QSignalSpy released(mouse, &ZrWidgetMouseExtension::mouseReleased);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 12));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toPoint(), QPoint(10, 12));
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(clicked.count(), 1) << "the event is not consumed";
}

TEST_F(ZrWidgetExtensionsTest, InputErrorVisualSwitchesBorders)
{
    QWidget widget;
    auto *visual = new ZrWidgetInputErrorVisual(&widget);
    QSignalSpy changed(visual, &ZrWidgetInputErrorVisual::errorEnabledChanged);
    // Setting the state that already holds emits nothing and leaves the style sheet empty rather
    // than writing the grey border.
    visual->setEnableError(false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(widget.styleSheet().isEmpty());
    visual->setEnableError(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(widget.styleSheet(), "border: 1px solid red; padding-top: 1px; padding-bottom: 1px");
    // The inverse setter: true switches the error off. The border turns grey instead of vanishing,
    // with the padding unchanged.
    visual->setDisableError(true);
    EXPECT_FALSE(visual->isErrorEnabled());
    EXPECT_EQ(widget.styleSheet(), "border: 1px solid grey; padding-top: 1px; padding-bottom: 1px");
    visual->setProperty("errorEnabled", true);
    EXPECT_TRUE(visual->isErrorEnabled());
}
