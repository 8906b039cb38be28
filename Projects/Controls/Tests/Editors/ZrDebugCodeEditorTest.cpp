/*
 * Drives a debug editor with synthetic mouse events and setter calls, then reads the outcome from
 * signals, extra selections and grabbed pixels. Fixture shows the editor, takes its gutter and
 * sends presses and moves at the height of a chosen line, so the tests speak in 1-based line
 * numbers. A press counter on the editor tells whether the gutter consumed a press or let it
 * propagate. The colour constants must equal what the editor paints, because selections and pixels
 * are matched by exact colour.
 */
#include "ZrCodeEditorTestSupport.h"
#include "ZrDebugCodeEditor.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>

namespace DebugCodeEditorTest {

using namespace ZrCodeEditorTesting;
using Editor = Exposed<ZrDebugCodeEditor>;

const QColor kExecutionLine(255, 236, 145);
const QColor kHaltFill(197, 58, 58);
const QColor kArrowFill(245, 208, 66);
const QColor kHovered(244, 244, 244);
const QColor kHint(222, 234, 246);
const QColor kCurrent(235, 235, 235);

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

struct Fixture
{
    // The editor is shown before a test measures anything, as line positions and the gutter width
    // depend on the layout. The filter sits on the editor, not on the gutter, so a press the
    // gutter accepts is not counted.
    explicit Fixture(int lineCount)
    {
        editor.setPlainText(numberedLines(lineCount));
        editor.resize(400, 400);
        editor.show();
        gutter = editor.getLineNumberArea();
        editor.installEventFilter(&counter);
    }
    // Two pixels from the left edge lies inside the marker column. sendEvent delivers
    // synchronously, so signals can be counted as soon as this returns.
    void press(int line, Qt::MouseButton button)
    {
        const QPoint at(2, lineCentre(editor, line));
        QMouseEvent event(QEvent::MouseButtonPress, at, gutter->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(gutter, &event);
    }
    // Sends the event only; the real cursor stays where it is, and a test that depends on its
    // position has to set it as well.
    void move(QWidget *widget, const QPoint &at)
    {
        QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Recognises the button by its tool tip alone, so changed wording makes this return null.
    QWidget *overlay() const
    {
        for (QWidget *child : gutter->findChildren<QWidget *>()) {
            if (child->toolTip() == QStringLiteral("Execute to here"))
                return child;
        }
        return nullptr;
    }

    Editor editor;
    QWidget *gutter = nullptr;
    PressCounter counter;
};


using ZrDebugCodeEditorTest = ZrWidgetTest;

TEST_F(ZrDebugCodeEditorTest, GutterClicksToggleHaltPointsAndAskForTheirMenu)
{
    Fixture f(5);
    QSignalSpy toggled(&f.editor, &ZrDebugCodeEditor::haltPointToggled);
    QSignalSpy context(&f.editor, &ZrDebugCodeEditor::haltPointContextRequested);

    // The first press sets the halt point and the second removes it; the signal carries the line
    // and whether it now has one.
    f.press(2, Qt::LeftButton);
    f.press(2, Qt::LeftButton);
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled[0], (QList<QVariant> {2, true}));
    EXPECT_EQ(toggled[1], (QList<QVariant> {2, false}));
    EXPECT_EQ(f.counter.presses, 0);

    // Without a halt point the right click reaches the widget.
    f.press(3, Qt::RightButton);
    EXPECT_EQ(context.count(), 0);
    EXPECT_EQ(f.counter.presses, 1);

    // Any state is enough for the context request, even a grey outline. Setting by code is no
    // toggle, so the toggle count stays at the 2 from the left clicks.
    f.editor.setHaltPoint(3, ZrDebugCodeEditor::GreyOutline);
    f.press(3, Qt::RightButton);
    ASSERT_EQ(context.count(), 1);
    EXPECT_EQ(context[0][0].toInt(), 3);
    // The position is already global, as a popup menu needs it.
    EXPECT_EQ(context[0][1].toPoint(), f.gutter->mapToGlobal(QPoint(2, lineCentre(f.editor, 3))));
    // Still 1 from the earlier right click: this press was consumed by the gutter.
    EXPECT_EQ(f.counter.presses, 1);
    EXPECT_EQ(toggled.count(), 2);
}

TEST_F(ZrDebugCodeEditorTest, HaltPointSet)
{
    ZrDebugCodeEditor editor;
    QSignalSpy toggled(&editor, &ZrDebugCodeEditor::haltPointToggled);
    EXPECT_TRUE(editor.isReadOnly());
    // A line without a halt point also reports Filled, so the state alone does not tell whether
    // one exists; hasHaltPoint does.
    EXPECT_EQ(editor.getHaltPointState(4), ZrDebugCodeEditor::Filled);
    editor.setHaltPoint(9, ZrDebugCodeEditor::RedOutline);
    editor.setHaltPoint(2, ZrDebugCodeEditor::FilledWithDot);
    editor.setHaltPoint(5, ZrDebugCodeEditor::Filled);
    // Lines below 1 are dropped silently, as the list checked next shows. It is ascending although
    // the lines were set as 9, 2, 5.
    editor.setHaltPoint(0, ZrDebugCodeEditor::Filled);
    editor.setHaltPoint(-3, ZrDebugCodeEditor::Filled);
    EXPECT_EQ(editor.getHaltPointLines(), (QList<int> {2, 5, 9}));
    EXPECT_EQ(editor.getHaltPointState(2), ZrDebugCodeEditor::FilledWithDot);
    // Setting an occupied line again replaces its state and adds no second entry.
    editor.setHaltPoint(2, ZrDebugCodeEditor::GreyOutline);
    EXPECT_EQ(editor.getHaltPointState(2), ZrDebugCodeEditor::GreyOutline);
    editor.removeHaltPoint(5);
    editor.removeHaltPoint(6);
    EXPECT_EQ(editor.getHaltPointLines(), (QList<int> {2, 9}));
    editor.toggleHaltPoint(0);
    editor.toggleHaltPoint(7);
    EXPECT_TRUE(editor.hasHaltPoint(7));
    EXPECT_EQ(editor.getHaltPointState(7), ZrDebugCodeEditor::Filled);
    EXPECT_EQ(toggled.count(), 1);
    editor.clearHaltPoints();
    EXPECT_TRUE(editor.getHaltPointLines().isEmpty());
    EXPECT_EQ(toggled.count(), 1);
}

TEST_F(ZrDebugCodeEditorTest, ExecutionHintAndCurrentLines)
{
    Fixture f(3);
    f.editor.setExecutionLine(0, true);
    EXPECT_EQ(f.editor.getExecutionLine(), -1);
    EXPECT_EQ(f.editor.textCursor().position(), 0);

    f.editor.setExecutionLine(5, true);
    EXPECT_EQ(f.editor.getExecutionLine(), 5);
    EXPECT_EQ(f.editor.textCursor().position(), 0);
    EXPECT_TRUE(lines(f.editor, kExecutionLine).empty());

    f.editor.setExecutionLine(2, true);
    EXPECT_EQ(f.editor.textCursor().blockNumber(), 1);
    EXPECT_EQ(lines(f.editor, kExecutionLine), std::vector<int> {2});
    EXPECT_EQ(lines(f.editor, kCurrent), std::vector<int> {2});
    EXPECT_TRUE(lines(f.editor, QColor(255, 255, 204)).empty());

    f.editor.setHintLine(3);
    EXPECT_EQ(lines(f.editor, kHint), std::vector<int> {3});
    f.editor.setHintLine(0);
    EXPECT_TRUE(lines(f.editor, kHint).empty());

    // A new colour reaches the existing highlight at once, without setting the line again.
    f.editor.setExecutionLineColor(Qt::cyan);
    EXPECT_EQ(lines(f.editor, QColor(Qt::cyan)), std::vector<int> {2});
    f.editor.clearExecutionLine();
    EXPECT_EQ(f.editor.getExecutionLine(), -1);
    EXPECT_TRUE(lines(f.editor, QColor(Qt::cyan)).empty());
}

TEST_F(ZrDebugCodeEditorTest, HoverAndOverlayButton)
{
    Fixture f(12);
    QSignalSpy hovered(&f.editor, &ZrDebugCodeEditor::hoveredLineChanged);
    QSignalSpy execute(&f.editor, &ZrDebugCodeEditor::executeToLineRequested);
    QWidget *button = f.overlay();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);

    // Hovering without overlay actions only highlights.
    f.move(f.editor.viewport(), QPoint(30, lineCentre(f.editor, 4)));
    ASSERT_EQ(hovered.count(), 1);
    EXPECT_EQ(hovered[0][0].toInt(), 4);
    EXPECT_EQ(lines(f.editor, kHovered), std::vector<int> {4});
    EXPECT_TRUE(button->isHidden());

    f.editor.setOverlayActionsEnabled(true);
    f.move(f.gutter, QPoint(5, lineCentre(f.editor, 7)));
    EXPECT_EQ(hovered.last()[0].toInt(), 7);
    ASSERT_TRUE(button->isVisible());
    const int fontHeight = QFontMetrics(f.editor.font()).height();
    const int gutterWidth = f.gutter->width();
    // The side is the font height, at least 12, capped by the gutter width less 2, the cap itself
    // being at least 12. Height 17 in a gutter of 50 gives 17 and x = 50 - 17 - 1 = 32; in a
    // gutter of 10 it gives 12.
    const int size = qMin(qMax(fontHeight, 12), qMax(gutterWidth - 2, 12));
    EXPECT_EQ(button->size(), QSize(size, size));
    EXPECT_EQ(button->x(), gutterWidth - size - 1);
    // One pixel of tolerance covers rounding when the centres of odd and even heights are
    // compared.
    EXPECT_LE(qAbs(button->geometry().center().y() - lineCentre(f.editor, 7)), 1);
    grab(f.editor, "DebugCodeEditor");

    // Leaving the gutter onto the button keeps it.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.gutter, &leave);
    // The hover is over while the button stays, so the button must keep its own line: the click
    // below still reports 7.
    EXPECT_EQ(hovered.last()[0].toInt(), -1);
    EXPECT_TRUE(button->isVisible());

    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), button->mapToGlobal(QPoint(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &click);
    ASSERT_EQ(execute.count(), 1);
    EXPECT_EQ(execute[0][0].toInt(), 7);
    EXPECT_TRUE(button->isHidden());

    f.move(f.gutter, QPoint(5, lineCentre(f.editor, 2)));
    EXPECT_TRUE(button->isVisible());
    // The same leave event hides the button now, because the cursor is no longer on it.
    QCursor::setPos(f.editor.mapToGlobal(QPoint(-50, -50)));
    QApplication::sendEvent(f.gutter, &leave);
    EXPECT_TRUE(button->isHidden());

    f.move(f.gutter, QPoint(5, lineCentre(f.editor, 2)));
    EXPECT_TRUE(button->isVisible());
    f.editor.setOverlayActionsEnabled(false);
    EXPECT_TRUE(button->isHidden());
    f.move(f.gutter, QPoint(5, lineCentre(f.editor, 3)));
    EXPECT_TRUE(button->isHidden());
}

TEST_F(ZrDebugCodeEditorTest, GutterMarkersAndWidth)
{
    // The single factor has to run first, as nothing in the loop goes back from useDoubleDpi().
    // The widgets are built anew in each pass, after the factor is set.
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "factor 2" : "factor 1");
        if (doubled)
            useDoubleDpi();
        Fixture f(6);
        // A plain editor with the same text and size is the reference: the debug gutter must be
        // wider by just the marker column.
        Exposed<ZrCodeEditor> plain;
        plain.setPlainText(numberedLines(6));
        plain.resize(400, 400);
        plain.show();
        const int fontHeight = QFontMetrics(f.editor.font()).height();
        EXPECT_EQ(f.gutter->width(),
                  plain.getLineNumberArea()->width() + fontHeight + f.editor.getLineNumberAreaPadding());

        f.editor.setHaltPoint(2, ZrDebugCodeEditor::Filled);
        f.editor.setHaltPoint(4, ZrDebugCodeEditor::GreyOutline);
        f.editor.setExecutionLine(5, false);
        const QImage gutter = f.gutter->grab().toImage();
        const QImage view = f.editor.viewport()->grab().toImage();
        const int markerWidth = fontHeight + f.editor.getLineNumberAreaPadding();
        // The marker column starts at the gutter's left edge. With a font height of 17 and a
        // padding of 3 it is 20 wide, and the sampled x is 19 / 2 = 9.
        const auto markerCentre = [&](int line) { return QPoint((markerWidth - 1) / 2, lineCentre(f.editor, line)); };
        EXPECT_EQ(gutter.pixelColor(markerCentre(2)).rgb(), kHaltFill.rgb());
        // An outlined marker leaves its centre unfilled, which is how the pixel tells it from a
        // filled one.
        EXPECT_NE(gutter.pixelColor(markerCentre(4)).rgb(), kHaltFill.rgb());
        EXPECT_EQ(gutter.pixelColor(markerCentre(5)).rgb(), kArrowFill.rgb());
        EXPECT_EQ(gutter.pixelColor(markerCentre(3)).rgb(), QColor(240, 240, 240).rgb());
        // Sampled near the right edge, far beyond the short text, to prove that the highlight
        // spans the full width.
        EXPECT_EQ(view.pixelColor(view.width() - 4, lineCentre(f.editor, 5)).rgb(), kExecutionLine.rgb());
        if (!doubled)
            grab(f.editor, "DebugCodeEditorMarkers");
    }
}

} // namespace DebugCodeEditorTest
