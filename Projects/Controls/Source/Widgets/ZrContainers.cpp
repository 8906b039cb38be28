/*
 * Implements thin subclasses of Qt containers: frames that report focus changes, a group box that
 * can collapse, a list with a height limit and separator lines. In the group box, toggling,
 * showing and switching the mode all end in checkStateChanged, which shows or hides the content.
 */
#include "ZrContainers.h"

ZrFrame::ZrFrame(QWidget *parent, Qt::WindowFlags f)
    : QFrame(parent, f)
{
}

ZrFrame::~ZrFrame() = default;

void ZrFrame::retranslateUi()
{
}

void ZrFrame::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit gainedFocus();
}

void ZrFrame::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    emit lostFocus();
}

ZrGroupBox::ZrGroupBox(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    connect(this, &QGroupBox::toggled, this, &ZrGroupBox::checkStateChanged);
}

ZrGroupBox::ZrGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    connect(this, &QGroupBox::toggled, this, &ZrGroupBox::checkStateChanged);
}

ZrGroupBox::~ZrGroupBox() = default;

void ZrGroupBox::retranslateUi()
{
}

void ZrGroupBox::setExpandOnChecking(bool on)
{
    // Set before the check state changes, because the toggled signal runs checkStateChanged, which
    // returns at once while the flag is off.
    m_expandOnChecking = on;
    if (on) {
        setCheckable(true);
        setChecked(false);
    } else {
        setCheckable(false);
    }
    checkStateChanged(isChecked());
}

bool ZrGroupBox::isExpandOnChecking() const
{
    return m_expandOnChecking;
}

void ZrGroupBox::showEvent(QShowEvent *)
{
    // Applies the state again to catch children added since the last change.
    checkStateChanged(isChecked());
}

void ZrGroupBox::checkStateChanged(bool aState)
{
    if (!m_expandOnChecking)
        return;
    setStyleSheet(aState ? QString() : QStringLiteral("border:0px;"));
    // Only direct child widgets are touched; layouts fail the cast. Expanding shows all of these
    // widgets, whatever their visibility was before.
    for (QObject *child : children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            widget->setVisible(aState);
    }
}

ZrHSeparatorLine::ZrHSeparatorLine()
    : ZrFrame(nullptr)
{
    setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(1, this));
    setFrameShadow(QFrame::Sunken);
    setFrameShape(QFrame::HLine);
    setMidLineWidth(2);
    setLineWidth(0);
}

ZrHSeparatorLine::~ZrHSeparatorLine() = default;

ZrAbstractScrollArea::ZrAbstractScrollArea(QWidget *parent)
    : QAbstractScrollArea(parent)
{
}

ZrAbstractScrollArea::~ZrAbstractScrollArea() = default;

ZrListWidget::ZrListWidget(QWidget *parent)
    : QListWidget(parent)
{
}

ZrListWidget::~ZrListWidget() = default;

// The first row stands for all rows, and the font height is the floor and the value for an empty
// list. Five rows of 20 with a frame of 1 give 5 * 20 + 2 = 102.
void ZrListWidget::setVisibleRowCount(int rows)
{
    if (rows <= 0)
        return;
    int rowHeight = QFontMetrics(font()).height();
    if (count() > 0)
        rowHeight = qMax(rowHeight, sizeHintForRow(0));
    setMaximumHeight(rows * rowHeight + 2 * frameWidth());
}

ZrMenu::ZrMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{
}

ZrMenu::ZrMenu(QWidget *parent)
    : QMenu(parent)
{
}

ZrMenu::~ZrMenu() = default;

ZrVSeparatorLine::ZrVSeparatorLine()
    : ZrFrame(nullptr, {})
{
    setFixedSize(ZrHighDpi::getDpiAdjustedSize(1, 18, this));
    setFrameShadow(QFrame::Sunken);
    setFrameShape(QFrame::VLine);
    setMidLineWidth(2);
    setLineWidth(0);
}

ZrVSeparatorLine::~ZrVSeparatorLine() = default;
