/*
 * Arranges colour squares in a grid, filled row by row, and keeps one of them current for mouse,
 * Tab and arrow keys. A selected square emits a signal, on which updateSelectedColor makes it
 * m_current and passes its colour on as selectedColorChanged. m_count covers only squares given a
 * real colour; the grid may hold more, as placeholders.
 */
#include "ZrColorSelectionGroupWidget.h"

#include "ZrColorRect.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QVBoxLayout>

ZrColorSelectionGroupWidget::ZrColorSelectionGroupWidget(const QList<QColor> &colors, int columns, int placeholders,
                                                         QWidget *parent)
    : ZrWidget(parent), m_groupBox(new QGroupBox), m_grid(new QGridLayout), m_columns(qMax(1, columns))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_groupBox);
    m_groupBox->setLayout(m_grid);
    m_grid->setSpacing(0);
    if (colors.isEmpty()) {
        for (int i = 0; i < placeholders; ++i)
            addColor(Qt::white);
        // The white squares stay in the grid but count as free, so the next addColor calls
        // recolour them from the first on.
        m_count = 0;
    } else {
        for (const QColor &color : colors)
            addColor(color);
    }
}

ZrColorSelectionGroupWidget::~ZrColorSelectionGroupWidget() = default;

ZrColorRect *ZrColorSelectionGroupWidget::rectAt(int row, int column) const
{
    if (row < 0 || column < 0)
        return nullptr;
    QLayoutItem *item = m_grid->itemAtPosition(row, column);
    return item ? qobject_cast<ZrColorRect *>(item->widget()) : nullptr;
}

void ZrColorSelectionGroupWidget::addColor(const QColor &color)
{
    // With 16 columns, the 17th colour finds m_count at 16 and goes to row 1, column 0.
    const int row = m_count / m_columns;
    const int column = m_count % m_columns;
    ZrColorRect *rect = rectAt(row, column);
    if (rect) {
        rect->setColor(color);
    } else {
        rect = new ZrColorRect(color);
        m_grid->addWidget(rect, row, column);
        // Visible at once (the layout would show it only later), so that it can take the focus.
        rect->show();
        // Connected once, on creation; a recoloured square keeps its connections.
        connect(rect, &ZrColorRect::selected, this, &ZrColorSelectionGroupWidget::updateSelectedColor);
        connect(rect, &ZrColorRect::doubleClicked, this, &ZrColorSelectionGroupWidget::colorRectDoubleClicked);
    }
    rect->setFocus();
    ++m_count;
    if (isHidden())
        show();
}

bool ZrColorSelectionGroupWidget::selectColor(const QColor &color)
{
    // Stops at m_count so that a search for white does not hit a placeholder; of equal colours the
    // first is focused.
    for (int i = 0; i < m_count; ++i) {
        ZrColorRect *rect = rectAt(i / m_columns, i % m_columns);
        if (!rect)
            break;
        if (rect->color() == color) {
            rect->setFocus();
            return true;
        }
    }
    return false;
}

void ZrColorSelectionGroupWidget::selectFirst()
{
    // No focus, highlight or signal: the square only becomes the starting point for Tab and the
    // arrow keys.
    m_current = rectAt(0, 0);
}

void ZrColorSelectionGroupWidget::setTitle(const QString &title)
{
    m_groupBox->setTitle(title);
}

void ZrColorSelectionGroupWidget::updateSelectedColor()
{
    auto *rect = qobject_cast<ZrColorRect *>(sender());
    if (!rect)
        return;
    m_current = rect;
    emit selectedColorChanged(rect->color());
}

void ZrColorSelectionGroupWidget::focusInEvent(QFocusEvent *event)
{
    ZrWidget::focusInEvent(event);
    // After Tab the focus stays on the group itself; select highlights the current square and
    // reports its colour again.
    if (m_current && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        m_current->select();
}

void ZrColorSelectionGroupWidget::focusOutEvent(QFocusEvent *event)
{
    ZrWidget::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ActiveWindowFocusReason:
        if (m_current)
            m_current->unselect();
        break;
    // Other reasons, such as an opening popup, leave the highlight in place.
    default:
        break;
    }
}

// Expects m_current to be in the grid, which keyReleaseEvent checks first. Null means no move.
ZrColorRect *ZrColorSelectionGroupWidget::target(int key) const
{
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    m_grid->getItemPosition(m_grid->indexOf(m_current), &row, &column, &rowSpan, &columnSpan);
    const int rows = m_grid->rowCount();
    const int columns = m_grid->columnCount();
    switch (key) {
    case Qt::Key_Left:
        if (ZrColorRect *left = rectAt(row, column - 1))
            return left;
        // Wraps to the last square of a row that may be short: with 20 squares in 16 columns, Left
        // from row 1, column 0 skips columns 15 to 4 and finds 3.
        if (column == 0) {
            for (int c = columns - 1; c >= 0; --c) {
                if (ZrColorRect *last = rectAt(row, c))
                    return last;
            }
        }
        return nullptr;
    case Qt::Key_Right:
        if (column != columns - 1) {
            if (ZrColorRect *right = rectAt(row, column + 1))
                return right;
        }
        return rectAt(row, 0);
    case Qt::Key_Down:
        if (row != rows - 1) {
            if (ZrColorRect *below = rectAt(row + 1, column))
                return below;
        }
        return rectAt(0, column);
    case Qt::Key_Up:
        if (row != 0)
            return rectAt(row - 1, column);
        if (ZrColorRect *last = rectAt(rows - 1, column))
            return last;
        // Only the last row can be short, so the row above it has this column. With 20 squares in
        // 16 columns, Up from row 0, column 10 finds nothing in row 1 and ends on its own square.
        return rectAt(rows - 2, column);
    default:
        return nullptr;
    }
}

void ZrColorSelectionGroupWidget::keyReleaseEvent(QKeyEvent *event)
{
    ZrWidget::keyReleaseEvent(event);
    if (!m_current || m_grid->indexOf(m_current) < 0)
        return;
    ZrColorRect *next = target(event->key());
    // A square that is its own target keeps its selection.
    if (!next || next == m_current)
        return;
    // After Tab the old square is highlighted without having the focus, so no focus event of its
    // own would clear it.
    m_current->unselect();
    next->setFocus(Qt::OtherFocusReason);
}
