/*
 * Shows source text read-only with debugging marks: halt points and an arrow in the gutter, and
 * coloured bands on the hovered, hinted, current and execution lines. Setters change the stored
 * lines and then ask for a repaint, and the base class calls back into the overridden hooks to
 * draw from that state. Mouse events of both the text and the gutter pass through handleMouse,
 * which tracks the hovered line and places a small button beside it. Clicks in the gutter and on
 * the button leave as signals. Lines count from 1 here and blocks from 0, hence the recurring line
 * - 1.
 */
#include "ZrDebugCodeEditor.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>

namespace {

const QColor kHaltFill(197, 58, 58);
const QColor kHaltOutline(140, 30, 30);
const QColor kGreyOutline(130, 130, 130);
const QColor kCurrentLine(235, 235, 235);
const QColor kHoveredLine(244, 244, 244);
const QColor kHintLine(222, 234, 246);
const QColor kArrowFill(245, 208, 66);
const QColor kArrowOutline(160, 130, 20);
// An alpha of 235 out of 255 lets the gutter beneath show through faintly.
const QColor kButtonFace(250, 250, 250, 235);
const QColor kButtonBorder(160, 160, 160);
const QColor kPlayFill(76, 175, 80);
const QColor kPlayOutline(40, 110, 45);

// Builds a band across the whole width at the cursor's line. The copied cursor loses its
// selection, since a selection over several lines would otherwise colour them all.
QTextEdit::ExtraSelection lineSelection(const QTextCursor &cursor, const QColor &colour)
{
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(colour);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = cursor;
    selection.cursor.clearSelection();
    return selection;
}

} // namespace

ZrDebugCodeEditor::ZrDebugCodeEditor(QWidget *parent)
    : ZrCodeEditor(parent)
{
    setReadOnly(true);
    // Without mouse tracking, moves would arrive just while a button is held down.
    viewport()->setMouseTracking(true);
    getLineNumberArea()->setMouseTracking(true);
    getLineNumberArea()->installEventFilter(this);
    // A child of the gutter, so its geometry is in gutter coordinates; its painting and clicks are
    // handled in eventFilter.
    m_overlayButton = new ZrWidget(getLineNumberArea());
    m_overlayButton->hide();
    m_overlayButton->setCursor(Qt::PointingHandCursor);
    m_overlayButton->setToolTip(tr("Execute to here"));
    m_overlayButton->installEventFilter(this);
    // The gutter grows by the marker strip.
    updateGutter();
    // While the base class constructor ran, its virtual calls could not reach the overrides of
    // this class, so the gutter width and the bands are worked out here.
    updateLineHighlights();
}

ZrDebugCodeEditor::~ZrDebugCodeEditor() = default;

// A second call for a line replaces its state. Lines past the end of the text are stored too, and
// no signal is emitted.
void ZrDebugCodeEditor::setHaltPoint(int line, ZrHaltPointState state)
{
    if (line < 1)
        return;
    m_haltPoints.insert(line, state);
    updateGutter();
}

void ZrDebugCodeEditor::removeHaltPoint(int line)
{
    if (m_haltPoints.remove(line) > 0)
        updateGutter();
}

// A halt point in whatever state is removed; a new one starts as Filled. The signal follows the
// change and carries the new presence. As setHaltPoint and removeHaltPoint emit nothing, a
// receiver may call them without causing a loop.
void ZrDebugCodeEditor::toggleHaltPoint(int line)
{
    if (line < 1)
        return;
    if (m_haltPoints.contains(line))
        removeHaltPoint(line);
    else
        setHaltPoint(line, Filled);
    emit haltPointToggled(line, m_haltPoints.contains(line));
}

bool ZrDebugCodeEditor::hasHaltPoint(int line) const
{
    return m_haltPoints.contains(line);
}

// Also gives Filled for a line without a halt point; hasHaltPoint tells the two apart.
ZrDebugCodeEditor::ZrHaltPointState ZrDebugCodeEditor::getHaltPointState(int line) const
{
    return m_haltPoints.value(line, Filled);
}

QList<int> ZrDebugCodeEditor::getHaltPointLines() const
{
    return m_haltPoints.keys();
}

void ZrDebugCodeEditor::clearHaltPoints()
{
    if (m_haltPoints.isEmpty())
        return;
    m_haltPoints.clear();
    updateGutter();
}

// Zero and negative lines are stored as -1, meaning none. A line past the end is kept but draws no
// band and does not move the cursor.
void ZrDebugCodeEditor::setExecutionLine(int line, bool moveCursor)
{
    const int value = line > 0 ? line : -1;
    if (moveCursor && value >= 1 && value <= blockCount()) {
        setTextCursor(QTextCursor(document()->findBlockByNumber(value - 1)));
        ensureCursorVisible();
    }
    const int previous = m_executionLine;
    // Stored before the update, because appendExtraLineSelections reads it while the bands are
    // rebuilt.
    m_executionLine = value;
    updateLineHighlights();
    // The old line has to be repainted to lose its arrow, the new one to gain it; updateGutterLine
    // ignores -1.
    if (previous != value) {
        updateGutterLine(previous);
        updateGutterLine(value);
    }
}

void ZrDebugCodeEditor::clearExecutionLine()
{
    setExecutionLine(-1, false);
}

int ZrDebugCodeEditor::getExecutionLine() const
{
    return m_executionLine;
}

void ZrDebugCodeEditor::setExecutionLineColor(const QColor &color)
{
    m_executionLineColor = color;
    updateLineHighlights();
}

QColor ZrDebugCodeEditor::getExecutionLineColor() const
{
    return m_executionLineColor;
}

void ZrDebugCodeEditor::setHintLine(int line)
{
    if (line == m_hintLine)
        return;
    m_hintLine = line;
    updateLineHighlights();
}

// Switching on shows nothing by itself; the button appears with the next mouse move.
void ZrDebugCodeEditor::setOverlayActionsEnabled(bool on)
{
    if (on == m_overlayActionsEnabled)
        return;
    m_overlayActionsEnabled = on;
    if (!on)
        hideOverlay();
}

bool ZrDebugCodeEditor::getOverlayActionsEnabled() const
{
    return m_overlayActionsEnabled;
}

bool ZrDebugCodeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_overlayButton) {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Copied first, as hideOverlay resets m_overlayLine to -1.
            const int line = m_overlayLine;
            hideOverlay();
            if (line >= 1)
                emit executeToLineRequested(line);
            // The press ends here, so it does not reach the gutter beneath and toggle a halt
            // point.
            return true;
        }
        if (event->type() == QEvent::Paint) {
            paintOverlayButton();
            // Keeps the widget's own paint handling from running after the button is drawn.
            return true;
        }
    } else if (watched == getLineNumberArea()) {
        // The result is ignored so that the gutter still gets its event.
        handleMouse(event);
    }
    return ZrCodeEditor::eventFilter(watched, event);
}

bool ZrDebugCodeEditor::viewportEvent(QEvent *event)
{
    handleMouse(event);
    return ZrCodeEditor::viewportEvent(event);
}

bool ZrDebugCodeEditor::handleMouse(QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent *>(event)->pos();
        // Gutter positions are used as viewport positions, which relies on both widgets sharing
        // their top edge.
        setHoveredLine(getLineAtViewportPosition(position));
        if (m_overlayActionsEnabled)
            updateOverlayPosition(position);
        return true;
    }
    if (event->type() == QEvent::Leave) {
        setHoveredLine(-1);
        // When the pointer leaves for the button itself, the button has to stay, or it would
        // vanish before it could be clicked.
        if (!mouseIsOverButton())
            hideOverlay();
        return true;
    }
    return false;
}

// A Leave event carries no position, so the global cursor position is asked.
bool ZrDebugCodeEditor::mouseIsOverButton() const
{
    return m_overlayButton->isVisible()
        && m_overlayButton->rect().contains(m_overlayButton->mapFromGlobal(QCursor::pos()));
}

// Room for a marker about as wide as a text line is high, plus the padding.
int ZrDebugCodeEditor::getGutterMarkerAreaWidth() const
{
    return QFontMetrics(font()).height() + getLineNumberAreaPadding();
}

// Halt point and arrow are independent: a line with both gets the arrow on top, at the same
// centre. The painter is saved and restored round each so that its pen and brush do not leak to
// the caller.
void ZrDebugCodeEditor::paintGutterMarker(QPainter &painter, int line, const QRect &rect) const
{
    const QPoint centre = rect.center();
    const auto found = m_haltPoints.constFind(line);
    if (found != m_haltPoints.constEnd()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A row 18 pixels high gives a circle of 12, an inner dot of 4 and an arrow of 9; the
        // minimums keep them visible with small fonts.
        const int d = qMax(2 * rect.height() / 3, 6);
        QRect circle(0, 0, d, d);
        circle.moveCenter(centre);
        switch (*found) {
        case Filled:
        case FilledWithDot:
            painter.setPen(kHaltOutline);
            painter.setBrush(kHaltFill);
            break;
        case GreyOutline:
            painter.setPen(kGreyOutline);
            painter.setBrush(Qt::NoBrush);
            break;
        case RedOutline:
            painter.setPen(kHaltFill);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        painter.drawEllipse(circle);
        if (*found == FilledWithDot) {
            const int e = qMax(d / 3, 2);
            QRect dot(0, 0, e, e);
            dot.moveCenter(centre);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(dot);
        }
        painter.restore();
    }
    if (line == m_executionLine) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const int s = qMax(rect.height() / 2, 6);
        const int x0 = centre.x() - s / 2;
        const int y0 = centre.y() - s / 2;
        const QPolygon arrow({QPoint(x0, y0), QPoint(x0 + s, centre.y()), QPoint(x0, y0 + s)});
        painter.setPen(kArrowOutline);
        painter.setBrush(kArrowFill);
        painter.drawPolygon(arrow, Qt::OddEvenFill);
        painter.restore();
    }
}

// A right click on a line without a halt point is reported as not consumed.
bool ZrDebugCodeEditor::onGutterClicked(int line, Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::LeftButton) {
        toggleHaltPoint(line);
        return true;
    }
    if (button == Qt::RightButton && hasHaltPoint(line)) {
        emit haltPointContextRequested(line, globalPos);
        return true;
    }
    return false;
}

// Appended in rising precedence: where bands fall on the same line, the later one is painted over
// the earlier, so the execution line wins. The stored lines are checked here because the text may
// have become shorter since they were set.
void ZrDebugCodeEditor::appendExtraLineSelections(QList<QTextEdit::ExtraSelection> &selections) const
{
    const int lines = blockCount();
    const auto lineCursor = [this](int line) { return QTextCursor(document()->findBlockByNumber(line - 1)); };
    if (m_hoveredLine >= 1 && m_hoveredLine <= lines)
        selections.append(lineSelection(lineCursor(m_hoveredLine), kHoveredLine));
    if (m_hintLine >= 1 && m_hintLine <= lines)
        selections.append(lineSelection(lineCursor(m_hintLine), kHintLine));
    selections.append(lineSelection(textCursor(), kCurrentLine));
    if (m_executionLine >= 1 && m_executionLine <= lines)
        selections.append(lineSelection(lineCursor(m_executionLine), m_executionLineColor));
}

void ZrDebugCodeEditor::setHoveredLine(int line)
{
    // Mouse moves come many times per line; this keeps the rebuild and the signal to real changes.
    if (line == m_hoveredLine)
        return;
    m_hoveredLine = line;
    updateLineHighlights();
    emit hoveredLineChanged(line);
}

// Takes the text position nearest to the point, so a point below the last line gives the last
// line.
int ZrDebugCodeEditor::getLineAtViewportPosition(const QPoint &position) const
{
    const QTextCursor cursor = cursorForPosition(position);
    return cursor.isNull() ? -1 : cursor.blockNumber() + 1;
}

void ZrDebugCodeEditor::updateGutterLine(int line)
{
    if (line < 1 || line > blockCount())
        return;
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid() || !block.isVisible())
        return;
    // Block geometry is in content coordinates; contentOffset() brings it to the scrolled view,
    // whose vertical position the gutter shares.
    const QRect r = blockBoundingGeometry(block).translated(contentOffset()).toRect();
    getLineNumberArea()->update(0, r.top(), getLineNumberArea()->sizeHint().width(), r.height());
}

void ZrDebugCodeEditor::updateOverlayPosition(const QPoint &position)
{
    const int line = getLineAtViewportPosition(position);
    if (line < 1) {
        hideOverlay();
        return;
    }
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    const QRectF r = blockBoundingGeometry(block).translated(contentOffset());
    const int h = qRound(r.height());
    const int gutterWidth = getLineNumberArea()->sizeHint().width();
    const int fontHeight = QFontMetrics(font()).height();
    // At least 12 pixels, otherwise the font height limited by the gutter. With a font height of
    // 16 and a gutter of 50 the size is 16 and the left edge 33, one pixel short of the gutter's
    // right edge.
    const int size = qMin(qMax(fontHeight, 12), qMax(gutterWidth - 2, 12));
    m_overlayLine = line;
    m_overlayButton->setGeometry(gutterWidth - size - 1, qRound(r.top()) + (h - size) / 2, size, size);
    m_overlayButton->show();
    m_overlayButton->raise();
}

void ZrDebugCodeEditor::hideOverlay()
{
    m_overlayLine = -1;
    m_overlayButton->hide();
}

void ZrDebugCodeEditor::paintOverlayButton()
{
    QPainter painter(m_overlayButton);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = m_overlayButton->rect();
    painter.setPen(kButtonBorder);
    painter.setBrush(kButtonFace);
    // One pixel less on the right and bottom keeps the border inside the widget.
    painter.drawRoundedRect(r.adjusted(0, 0, -1, -1), 2.0, 2.0, Qt::AbsoluteSize);

    // Draws a triangle pointing at a bar. For a button of 16 by 16 the inner square runs from 2 to
    // 13, the bar from 12 to 13, and the triangle has its left side at x = 5 from y = 2 to 12 and
    // its tip at 11, 7.
    const QRect inner = r.adjusted(2, 2, -2, -2);
    const int w = qMax(inner.width() / 5, 2);
    const QRect bar(inner.right() - w + 1, inner.top(), w, inner.height());
    painter.fillRect(bar, kPlayOutline);

    const int tipX = bar.left() - 1;
    const int t = qMax(inner.height() - 2, 6);
    // The triangle is two thirds as wide as it is high, unless the inner square leaves less room.
    const int leftX = qMax(inner.left(), tipX - 2 * t / 3);
    const int cy = inner.center().y();
    const int topY = cy - t / 2;
    const QPolygon play({QPoint(leftX, topY), QPoint(tipX, cy), QPoint(leftX, topY + t)});
    painter.setPen(kPlayOutline);
    painter.setBrush(kPlayFill);
    painter.drawPolygon(play, Qt::OddEvenFill);
}
