/*
 * Checks labels, hyperlinks, a key filter and title bars through what a user would notice: pixels,
 * signals, cursors and style sheets. Input is simulated with QTest or sent as bare events, and
 * signals are caught by spies or a lambda. Override cursors belong to the application and not to
 * the widget, so the cursor test also looks at what a label leaves behind. Pixel checks name exact
 * coordinates and therefore depend on the sizes set just before them.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHyperlinkLabel.h"
#include "ZrKeySequenceFilter.h"
#include "ZrLabel.h"
#include "ZrModernTitleBar.h"
#include "ZrTitleBar.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using ZrLabelTest = ZrWidgetTest;

// Counts by popping, as Qt offers no way to ask for the depth. The stack is empty afterwards, so a
// second call returns 0.
int overrideCursorDepth()
{
    int depth = 0;
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++depth;
    }
    return depth;
}

// Every pixel of the column must match exactly; the first other colour ends the search.
bool columnIs(const QImage &image, int x, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) != color)
            return false;
    return true;
}

} // namespace

TEST_F(ZrLabelTest, EdgeLineAtTheRightOrElseTheLeftColumn)
{
    ZrLabel label("Edge", nullptr);
    label.resize(60, 20);
    // A plain white background keeps the line colours from being confused with anything behind
    // them.
    label.setStyleSheet("background: white");
    label.setEdgeLine(Qt::RightEdge, Qt::red);
    QImage image = grab(label, "label-edge-right");
    // At a width of 60 the columns run from 0 to 59, so the line sits in the very last one.
    EXPECT_TRUE(columnIs(image, 59, Qt::red));
    EXPECT_FALSE(columnIs(image, 0, Qt::red));
    // An edge other than the right one ends up in the left column, even the top edge. The new
    // setting also replaces the old line, so column 59 is no longer fully coloured.
    label.setEdgeLine(Qt::TopEdge, Qt::blue);
    image = grab(label, "label-edge-top");
    EXPECT_TRUE(columnIs(image, 0, Qt::blue));
    EXPECT_FALSE(columnIs(image, 59, Qt::blue));
}

TEST_F(ZrLabelTest, SettersReportWhetherAnythingChanged)
{
    ZrLabel label;
    EXPECT_TRUE(label.wordWrap());
    EXPECT_TRUE(label.setMinimumContentsWidth(50));
    // Setting the same value again reports false, so a caller can tell that nothing needs
    // updating.
    EXPECT_FALSE(label.setMinimumContentsWidth(50));
    EXPECT_GE(label.minimumSizeHint().width(), 50);
    EXPECT_TRUE(label.setPixmapKeepAspectRatio(true));
    EXPECT_FALSE(label.setPixmapKeepAspectRatio(true));
    label.setBold(true);
    EXPECT_TRUE(label.getBold());
}

TEST_F(ZrLabelTest, ElidedTextEndsInAnEllipsis)
{
    ZrLabel label("A rather long text that cannot fit", nullptr);
    label.setElideMode(Qt::ElideRight);
    label.resize(60, 20);
    label.show();
    // An elided label may shrink below the width of its text, so its minimum hint must not hold
    // the layout at full length.
    EXPECT_LT(label.minimumSizeHint().width(), 60);
    const QImage elided = grab(label, "label-elided");
    label.setElideMode(Qt::ElideNone);
    const QImage wrapped = grab(label, "label-wrapped");
    // Elision changes the drawing, so the proof is that the two pictures of the same label differ.
    EXPECT_NE(elided, wrapped);
}

TEST_F(ZrLabelTest, ReleasesAndClicks)
{
    ZrLabel label("Click", nullptr);
    label.resize(50, 20);
    struct Release
    {
        Qt::MouseButton button;
        QPoint position;
        Qt::KeyboardModifiers modifiers;
    };
    QList<Release> released;
    // The lambda keeps the three arguments in their own types. For clicked a count is enough.
    QObject::connect(&label, &ZrLabel::mouseReleased,
                     [&released](Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m) { released.append({b, p, m}); });
    QSignalSpy clicked(&label, &ZrLabel::clicked);
    // The right button reports its release with position and modifiers but is no click; clicked is
    // left to the left button.
    QTest::mouseClick(&label, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 6));
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).button, Qt::RightButton);
    EXPECT_EQ(released.at(0).position, QPoint(5, 6));
    EXPECT_EQ(released.at(0).modifiers, Qt::ShiftModifier);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ZrLabelTest, PointingHandIsPushedOnceAndPoppedWhenHiddenOrDestroyed)
{
    auto *label = new ZrLabel("Hover", nullptr);
    label->setPointingHandCursor(true);
    label->show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    // A second enter without a leave in between must not push another cursor, or hiding the label
    // would pop one and leave the other in force.
    QApplication::sendEvent(label, &enter);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    label->hide();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    label->show();
    // The label is hovered again and then deleted without a leave or hide, so its destruction has
    // to pop the cursor.
    QApplication::sendEvent(label, &enter);
    delete label;
    EXPECT_EQ(overrideCursorDepth(), 0);
}

TEST_F(ZrLabelTest, HyperlinkEmitsItsUrlOnlyWhileEnabled)
{
    ZrHyperlinkLabel link("Home", nullptr);
    link.setUrl("https://example.org");
    link.resize(50, 20);
    QSignalSpy activated(&link, &QLabel::linkActivated);
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), "https://example.org");
    // Taken while the link is enabled. Neither disabling it nor entering it afterwards may alter
    // the style sheet, so a disabled link shows no hover effect.
    const QString style = link.styleSheet();
    link.setEnabled(false);
    QTest::mouseClick(&link, Qt::LeftButton);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&link, &enter);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(link.styleSheet(), style);
}

TEST_F(ZrLabelTest, KeySequenceFilterWantsTheExactModifiers)
{
    QWidget target;
    // Modifiers are compared as a whole: Ctrl+Shift+F5 contains Ctrl but is not equal to it and
    // passes unnoticed. A full click with Ctrl alone is a press and a release, yet counts once.
    ZrKeySequenceFilter filter(Qt::Key_F5, Qt::ControlModifier, nullptr);
    target.installEventFilter(&filter);
    QSignalSpy filtered(&filter, &ZrKeySequenceFilter::keySequenceFiltered);
    QTest::keyClick(&target, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(filtered.count(), 0);
    QTest::keyClick(&target, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(filtered.count(), 1);
}

TEST_F(ZrLabelTest, TitleBarColourFontAndHeight)
{
    struct Case
    {
        bool doubled;
        int height;
    } cases[] = {{false, 28}, {true, 56}};
    for (const Case &c : cases) {
        // At factor 1 correction is off and the height is 28; at 192 over 96 it is 56. The 14pt in
        // the style sheet is the same in both rounds.
        ZrHighDpi::setDpiCorrectionEnabled(c.doubled, 96, c.doubled ? 192 : 0);
        ZrTitleBar bar("Title");
        bar.resize(120, bar.height());
        EXPECT_EQ(bar.height(), c.height);
        EXPECT_TRUE(bar.styleSheet().contains("font-size:14pt;font-weight:bold;font-family:'MS Sans Serif';"));
        const QImage image = grab(bar, c.doubled ? "titlebar-2x" : "titlebar-1x");
        // Sampled one pixel in from the top right corner, away from the title text.
        EXPECT_EQ(image.pixelColor(image.width() - 2, 1), QColor("#a0a0a0"));
    }
    // The font follows the requested height: 25 gives 12pt, where the default bar of height 28 has
    // 14pt. The label comes without a parent, so the test owns it.
    std::unique_ptr<ZrLabel> odd(ZrTitleBar::factory("Odd", 25));
    EXPECT_TRUE(odd->styleSheet().contains("font-size:12pt"));
    // The text colour is picked to contrast with the background: white on #101010, black on
    // #f0f0f0.
    std::unique_ptr<ZrLabel> dark(ZrTitleBar::factory(QColor("#101010"), "Dark", 28));
    EXPECT_TRUE(dark->styleSheet().contains("color:#ffffff"));
    std::unique_ptr<ZrLabel> light(ZrTitleBar::factory(QColor("#f0f0f0"), "Light", 28));
    EXPECT_TRUE(light->styleSheet().contains("color:#000000"));
}

TEST_F(ZrLabelTest, ModernTitleBarDefaultsAndStyleSheets)
{
    std::unique_ptr<ZrModernTitleBar> bar(ZrModernTitleBar::factory(QColor("#202020"), "Dark"));
    EXPECT_EQ(bar->styleSheet(), "background-color: #202020;border: 1px solid #828790;");
    auto *header = bar->findChild<ZrLabel *>("HeaderLabel");
    ASSERT_NE(header, nullptr);
    // Style sheets pass down to child widgets, so the header has to cancel the bar's 1px border or
    // it would draw a second one around the text.
    EXPECT_EQ(header->styleSheet(), "border: 0px;color: #ffffff;");
    EXPECT_EQ(header->font().family(), "Segoe UI");
    EXPECT_EQ(header->font().pointSize(), 12);
    const QString before = bar->styleSheet();
    bar->setText("Changed");
    EXPECT_EQ(bar->text(), "Changed");
    // Changing the text must not rebuild or reset the bar's own style sheet.
    EXPECT_EQ(bar->styleSheet(), before);

    ZrModernTitleBar plain("Plain");
    plain.resize(160, 40);
    const QImage image = grab(plain, "modern-titlebar");
    // Four pixels from the right edge is inside the border and shows the default background, while
    // column 0 is the border itself.
    EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() / 2), QColor("#dddddd"));
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor("#828790"));
}
