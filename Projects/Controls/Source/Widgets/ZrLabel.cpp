/*
 * Extends QLabel with elided text, an edge line, margins that keep a picture's proportions, click
 * and hover signals and a hand cursor. The display settings are stored by setters and applied
 * later in minimumSizeHint, paintEvent and resizeEvent. The cursor goes on the application's
 * override stack, so a push in enterEvent must be matched by one popCursor, whether leaving,
 * hiding, switching off or destruction comes first.
 */
#include "ZrLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

ZrLabel::ZrLabel(const QString &text, QWidget *parent, Qt::WindowFlags f)
    : QLabel(text, parent, f)
{
    setWordWrap(true);
}

ZrLabel::ZrLabel(QWidget *parent, Qt::WindowFlags f)
    : QLabel(parent, f)
{
    setWordWrap(true);
}

ZrLabel::~ZrLabel()
{
    // A label destroyed under the pointer would otherwise leave the hand cursor on the whole
    // application.
    popCursor();
}

void ZrLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
}

Qt::TextElideMode ZrLabel::elideMode() const
{
    return m_elideMode;
}

bool ZrLabel::setMinimumContentsWidth(int width)
{
    if (width == m_minimumContentsWidth)
        return false;
    m_minimumContentsWidth = width;
    update();
    return true;
}

int ZrLabel::getMinimumContentsWidth() const
{
    return m_minimumContentsWidth;
}

bool ZrLabel::setPixmapKeepAspectRatio(bool keep)
{
    if (keep == m_keepPixmapAspectRatio)
        return false;
    m_keepPixmapAspectRatio = keep;
    update();
    return true;
}

bool ZrLabel::getPixmapKeepAspectRatio() const
{
    return m_keepPixmapAspectRatio;
}

void ZrLabel::setPointingHandCursor(bool on)
{
    m_pointingHandCursor = on;
    if (!on)
        popCursor();
}

bool ZrLabel::pointingHandCursor() const
{
    return m_pointingHandCursor;
}

// An invalid colour means no line. RightEdge draws in the last pixel column, any other edge in the
// first.
void ZrLabel::setEdgeLine(Qt::Edge edge, const QColor &color)
{
    if (edge == m_edge && color == m_edgeLineColor)
        return;
    m_edge = edge;
    m_edgeLineColor = color;
    update();
}

QColor ZrLabel::getEdgeLineColor() const
{
    return m_edgeLineColor;
}

void ZrLabel::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

bool ZrLabel::getBold() const
{
    return font().bold();
}

QSize ZrLabel::minimumSizeHint() const
{
    if (m_elideMode == Qt::ElideNone && m_minimumContentsWidth <= 0)
        return QLabel::minimumSizeHint();
    QSize hint = QLabel::minimumSizeHint();
    // Elided text can shrink to the dots alone, so their width replaces QLabel's.
    if (m_elideMode != Qt::ElideNone)
        hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("...")));
    const QMargins margins = contentsMargins();
    // Margins of 5 on each side and a minimum contents width of 100 raise the hint to at least
    // 110.
    hint.setWidth(qMax(hint.width(), margins.left() + margins.right() + m_minimumContentsWidth));
    return hint;
}

void ZrLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), event->pos(), event->modifiers());
    // Comes after mouseReleased, which is sent for every button.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void ZrLabel::enterEvent(QEvent *event)
{
    emit hoverStart();
    // The flag keeps a second enter event from pushing another cursor, which a single pop would
    // not remove.
    if (m_pointingHandCursor && !m_cursorPushed) {
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
        m_cursorPushed = true;
    }
    QWidget::enterEvent(event);
}

void ZrLabel::leaveEvent(QEvent *event)
{
    emit hoverEnd();
    popCursor();
    QWidget::leaveEvent(event);
}

void ZrLabel::hideEvent(QHideEvent *event)
{
    // A label can be hidden while the pointer is over it, so the pop is not left to leaveEvent
    // alone.
    popCursor();
    QLabel::hideEvent(event);
}

void ZrLabel::popCursor()
{
    if (!m_cursorPushed)
        return;
    m_cursorPushed = false;
    QApplication::restoreOverrideCursor();
}

void ZrLabel::paintEvent(QPaintEvent *event)
{
    if (m_elideMode == Qt::ElideNone) {
        QLabel::paintEvent(event);
    } else {
        // Draws just the frame; QLabel's own painting would add the full text underneath.
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect contents = contentsRect();
        const QString elided = QFontMetrics(font()).elidedText(text(), m_elideMode, contents.width());
        style()->drawItemText(&painter, contents, int(alignment()), palette(), isEnabled(), elided,
                              foregroundRole());
    }
    if (m_edgeLineColor.isValid()) {
        QPainter painter(this);
        const int x = m_edge == Qt::RightEdge ? width() - 1 : 0;
        painter.fillRect(QRect(x, 0, 1, height()), m_edgeLineColor);
    }
}

void ZrLabel::resizeEvent(QResizeEvent *event)
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    // An empty picture would cause a division by zero below.
    if (m_keepPixmapAspectRatio && !picture.isNull() && picture.width() > 0 && picture.height() > 0 && width() > 0
        && height() > 0) {
        const int pw = picture.width();
        const int ph = picture.height();
        const int lw = width();
        const int lh = height();
        // Compares the two ratios by cross-multiplying. A 100 x 50 picture in a 300 x 100 label
        // gives 10000 < 15000, so the left and right margins become (300 - 200) / 2 = 50. In a 100
        // x 100 label the top and bottom margins become (100 - 50) / 2 = 25.
        if (pw * lh < ph * lw) {
            const int margin = (lw - pw * lh / ph) / 2;
            setContentsMargins(margin, 0, margin, 0);
        } else {
            const int margin = (lh - ph * lw / pw) / 2;
            setContentsMargins(0, margin, 0, margin);
        }
    }
    QWidget::resizeEvent(event);
}
