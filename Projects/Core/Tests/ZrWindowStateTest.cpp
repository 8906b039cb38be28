/*
 * Checks the two functions that write a widget's geometry as a small XML text and apply such a
 * text to a widget. The writing test compares the whole output, the applying tests feed
 * hand-written text, and one test joins both into a round trip. The last argument of
 * ApplyWindowStateFromXml picks the element that counts: false takes geometry, true takes
 * frameGeometry with its maximized flag. Text that is foreign or breaks off may change the widget
 * only by what was read before that point.
 */
#include "ZrStoredGeometryCases.h"
#include "ZrWindowState.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

// Widgets need a living QApplication, so each test gets its own. QApplication keeps using argc and
// argv as long as it lives, so they are declared before it and destroyed after it.
class ZrWindowStateTest : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application {m_argc, m_argv};
};

} // namespace

TEST_F(ZrWindowStateTest, WritesTheWidgetInfoTextWithoutDeclaration)
{
    QWidget window;
    window.setGeometry(30, 40, 300, 200);
    // Frame margins depend on the platform, so the expected frame numbers are read from the widget
    // instead of being written out.
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(ConvertWindowStateToXml(&window),
              QString("<widgetInfo><geometry x=\"30\" y=\"40\" width=\"300\" height=\"200\"/>"
                      "<frameGeometry x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" maximized=\"false\"/>"
                      "</widgetInfo>")
                  .arg(frame.x())
                  .arg(frame.y())
                  .arg(frame.width())
                  .arg(frame.height()));
    window.showMaximized();
    EXPECT_TRUE(ConvertWindowStateToXml(&window).contains("maximized=\"true\""));
}

TEST_F(ZrWindowStateTest, PlainGeometrySetsOnlyTheGeometry)
{
    QWidget window;
    window.setGeometry(0, 0, 100, 100);
    // The two elements clash on purpose: had the frame element been used, the window would sit at
    // 500, 500 or be maximized.
    ApplyWindowStateFromXml(&window,
                            "<widgetInfo><geometry x=\"11\" y=\"12\" width=\"210\" height=\"120\"/>"
                            "<frameGeometry x=\"500\" y=\"500\" width=\"50\" height=\"50\" maximized=\"true\"/>"
                            "</widgetInfo>",
                            false);
    EXPECT_EQ(window.geometry(), QRect(11, 12, 210, 120));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ZrWindowStateTest, FrameGeometryMovesAndSizesTheFrameOrMaximises)
{
    QWidget window;
    // Qt knows the frame margins only once a window is shown; before that, frame and client
    // rectangle are the same and the test could not tell them apart.
    window.show();
    ApplyWindowStateFromXml(&window,
                            "<widgetInfo><geometry x=\"1\" y=\"1\" width=\"1\" height=\"1\"/>"
                            "<frameGeometry x=\"20\" y=\"25\" width=\"400\" height=\"300\" maximized=\"false\"/>"
                            "</widgetInfo>",
                            true);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(20, 25));
    EXPECT_EQ(window.frameGeometry().size(), QSize(400, 300));
    ApplyWindowStateFromXml(&window,
                            "<widgetInfo><frameGeometry x=\"20\" y=\"25\" width=\"400\" height=\"300\" "
                            "maximized=\"true\"/></widgetInfo>",
                            true);
    EXPECT_TRUE(window.isMaximized());
}

TEST_F(ZrWindowStateTest, ForeignOrBrokenTextAppliesOnlyWhatWasReached)
{
    // An expected QRect(5, 5, 50, 50) means nothing was applied, as that is the start geometry. A
    // number that does not parse and a missing attribute both count as 0: x="abc" without a height
    // gives QRect(0, 8, 90, 0).
    struct Case
    {
        const char *xml;
        QRect expected;
    } cases[] = {
        {"", QRect(5, 5, 50, 50)},
        {"not xml at all", QRect(5, 5, 50, 50)},
        {"<other><geometry x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></other>", QRect(5, 5, 50, 50)},
        {"<widgetInfo><frameGeometry x=\"1\"/></widgetInfo>", QRect(5, 5, 50, 50)},
        {"<widgetInfo><geometry x=\"7\" y=\"8\" width=\"90\" height=\"80\"/><geometry x=", QRect(7, 8, 90, 80)},
        {"<widgetInfo><geometry x=\"7\" y=\"8\" width=\"90\" height=\"80\"", QRect(5, 5, 50, 50)},
        {"<widgetInfo><geometry x=\"abc\" y=\"8\" width=\"90\"/></widgetInfo>", QRect(0, 8, 90, 0)},
        {"<widgetInfo><unknown/><geometry x=\"9\" y=\"9\" width=\"99\" height=\"99\"/></widgetInfo>",
         QRect(9, 9, 99, 99)},
        // A skipped element ends at the first end element, so the rest is read as outer level.
        {"<widgetInfo><unknown><geometry x=\"1\" y=\"1\" width=\"1\" height=\"1\"/></unknown>"
         "<geometry x=\"9\" y=\"9\" width=\"99\" height=\"99\"/></widgetInfo>",
         QRect(5, 5, 50, 50)},
    };
    for (const Case &c : cases) {
        // A new widget for each case keeps the geometry of one case out of the next.
        QWidget window;
        window.setGeometry(5, 5, 50, 50);
        ApplyWindowStateFromXml(&window, c.xml, false);
        EXPECT_EQ(window.geometry(), c.expected) << c.xml;
    }
}

TEST_F(ZrWindowStateTest, SavedTextRestoresTheSameGeometry)
{
    QWidget first;
    first.setGeometry(40, 50, 321, 123);
    QWidget second;
    ApplyWindowStateFromXml(&second, ConvertWindowStateToXml(&first), false);
    EXPECT_EQ(second.geometry(), first.geometry());
}

// Stored numbers are outside input: they are kept within a widget's limits, so that no edge of
// the rectangle overflows, and ordinary values come back as they were.
TEST_F(ZrWindowStateTest, StoredExtremesAreBoundedAndOrdinaryValuesKept)
{
    for (const ZrTest::StoredGeometryCase &c : ZrTest::s_storedGeometryCases) {
        SCOPED_TRACE(c.text());
        QWidget window;
        // This arg overload takes strings and fills all four markers in one pass, so the stored
        // values go into the XML as text.
        ApplyWindowStateFromXml(&window,
                                QStringLiteral("<widgetInfo><geometry x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>"
                                               "</widgetInfo>")
                                    .arg(c.x, c.y, c.width, c.height),
                                false);
        EXPECT_EQ(window.geometry(), c.expected);
    }
}
