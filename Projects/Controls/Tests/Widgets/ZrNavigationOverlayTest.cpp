/*
 * Drives an overlay widget with synthetic enter and leave events and checks which of its buttons
 * are visible, enabled, painted and clickable. The fixture finds each button by the image named at
 * the start of its style sheet. Visibility follows the announced possibilities, the four side
 * buttons are enabled only while hovered, and an opacity effect fades them in. Rendered images are
 * searched for exact colours, because a button can be visible to Qt and still be fully
 * transparent.
 */
#include "ZrControlsTestSupport.h"
#include "ZrNavigationOverlayWidget.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class NavigationOverlayTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        overlay.resize(400, 240);
        // isVisible() of a child is true only while its parents are shown too, so the overlay has
        // to be up before a test asks about its buttons.
        overlay.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    }

    // The button whose style sheet starts with its image.
    QPushButton *button(const char *image)
    {
        // For "Play" the sheet must begin with "QPushButton {image:
        // url(:Images/Overlay-Play.png)". The match is literal, so even a changed space in the
        // widget's style sheet makes this lookup return null.
        const QString start = QString("QPushButton {image: url(:Images/Overlay-%1.png)").arg(image);
        for (QPushButton *candidate : overlay.findChildren<QPushButton *>()) {
            if (candidate->styleSheet().startsWith(start))
                return candidate;
        }
        return nullptr;
    }

    // Runs from first to last. An entry is null when its button is not found, which the first test
    // rules out for all four.
    QList<QPushButton *> sideButtons()
    {
        return {button("FirstGroup"), button("PrevGroup"), button("NextGroup"), button("LastGroup")};
    }

    // Sent straight to the widget, so that hovering does not depend on where the real pointer is.
    void enter()
    {
        QEvent event(QEvent::Enter);
        QCoreApplication::sendEvent(&overlay, &event);
    }

    void leave()
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&overlay, &event);
    }

    // Compares exactly: one pixel of the pure colour is enough, but a colour blended by a half
    // finished fade does not match.
    static bool shows(const QImage &image, QColor colour)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour)
                    return true;
            }
        }
        return false;
    }

    ZrNavigationOverlayWidget overlay;
};

} // namespace

TEST_F(NavigationOverlayTest, NothingShownWithoutAnnouncement)
{
    ASSERT_NE(button("Play"), nullptr);
    for (QPushButton *side : sideButtons()) {
        ASSERT_NE(side, nullptr);
        EXPECT_FALSE(side->isEnabled());
    }
    // Hovering alone reveals nothing: until possibilities are announced, Play stays hidden as
    // well.
    enter();
    for (QPushButton *any : overlay.findChildren<QPushButton *>())
        EXPECT_FALSE(any->isVisible());
    EXPECT_FALSE(shows(grab(overlay, "ZrNavigationOverlay-empty"), QColor(200, 0, 0)));
}

TEST_F(NavigationOverlayTest, HoverEnablesAndFadesInTheAnnouncedButtons)
{
    // The second argument governs First and Prev, the fourth Next and Last.
    overlay.onPossibilitiesChanged(false, true, true, false);
    EXPECT_TRUE(button("FirstGroup")->isVisible());
    EXPECT_TRUE(button("PrevGroup")->isVisible());
    EXPECT_FALSE(button("NextGroup")->isVisible());
    EXPECT_FALSE(button("FirstGroup")->isEnabled());
    // The buttons are visible to Qt but still transparent, so their colour is missing from the
    // image.
    EXPECT_FALSE(shows(grab(overlay, "ZrNavigationOverlay-idle"), QColor(200, 0, 0)));

    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(button("FirstGroup")->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    enter();
    EXPECT_TRUE(button("FirstGroup")->isEnabled());
    // Enabling takes effect at once, while the opacity moves only when the event loop runs, as it
    // does in the wait below.
    EXPECT_EQ(fade->opacity(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade->opacity() > 0.0; }, 5000));
    // A second entry starts the fade again from nothing.
    enter();
    EXPECT_EQ(fade->opacity(), 0.0);
    // Full opacity has to be reached before the grab, since shows() accepts only the unblended
    // colour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade->opacity() == 1.0; }, 5000));
    EXPECT_TRUE(shows(grab(overlay, "ZrNavigationOverlay-hovered"), QColor(200, 0, 0)));

    // Leaving needs no wait: the buttons are disabled and transparent right away, yet they stay
    // visible to Qt.
    leave();
    for (QPushButton *side : sideButtons())
        EXPECT_FALSE(side->isEnabled());
    EXPECT_TRUE(button("FirstGroup")->isVisible());
    EXPECT_FALSE(shows(grab(overlay, "ZrNavigationOverlay-left"), QColor(200, 0, 0)));

    // The first argument plays no part.
    overlay.onPossibilitiesChanged(true, false, false, true);
    EXPECT_FALSE(button("FirstGroup")->isVisible());
    EXPECT_TRUE(button("LastGroup")->isVisible());
    EXPECT_FALSE(button("Play")->isVisible());
    overlay.showFirstPrevNextLast(true, false);
    EXPECT_TRUE(button("PrevGroup")->isVisible());
    EXPECT_FALSE(button("NextGroup")->isVisible());
}

TEST_F(NavigationOverlayTest, PlayStaysAndEveryButtonReports)
{
    overlay.onPossibilitiesChanged(false, true, true, true);
    QSignalSpy play(&overlay, &ZrNavigationOverlayWidget::notifyPlay);
    for (bool hovered : {false, true, false}) {
        hovered ? enter() : leave();
        EXPECT_TRUE(button("Play")->isVisible());
        EXPECT_TRUE(button("Play")->isEnabled());
        QTest::mouseClick(button("Play"), Qt::LeftButton);
    }
    EXPECT_EQ(play.count(), 3);
    EXPECT_TRUE(shows(grab(overlay, "ZrNavigationOverlay-play"), QColor(120, 0, 160)));

    // The loop ended with a leave, and a disabled button ignores clicks, so the overlay has to be
    // entered again before the side buttons can report.
    enter();
    QSignalSpy first(&overlay, &ZrNavigationOverlayWidget::notifyShowFirstGroup);
    QSignalSpy prev(&overlay, &ZrNavigationOverlayWidget::notifyShowPrevGroup);
    QSignalSpy next(&overlay, &ZrNavigationOverlayWidget::notifyShowNextGroup);
    QSignalSpy last(&overlay, &ZrNavigationOverlayWidget::notifyShowLastGroup);
    for (QPushButton *side : sideButtons())
        QTest::mouseClick(side, Qt::LeftButton);
    EXPECT_EQ(first.count() + prev.count() + next.count() + last.count(), 4);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(last.count(), 1);
    useDoubleDpi();
    grab(overlay, "ZrNavigationOverlay-dpi2");
}
