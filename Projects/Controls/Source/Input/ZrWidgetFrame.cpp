/*
 * Builds a framed row from nested layouts: a root column holds the row, and the row holds the
 * label layout, the framed widget and the action layout. The methods that add labels and buttons
 * create them, size them by the current fat style and insert them into one of the two side
 * layouts. To align a column of frames, the static width functions first measure the captions of
 * all frames and then hand the widest width back to each. The mouse handlers pair a press with a
 * release to emit clicked, but only while the cursor is the pointing hand.
 */
#include "ZrWidgetFrame.h"

#include "ZrAction.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrStandardActions.h"
#include "ZrToolButton.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <stdexcept>

namespace {

// Edge line of the labels and colour of the primary separators.
const QColor s_edgeLineColor(226, 226, 226, 255);

// Colours the label through the Window entry of its palette, which shows because the labels made
// here fill their background with that role. The edge line lies on the side facing the framed
// widget: right for primary labels, left for secondary ones. A null label is ignored, and an
// unchanged colour sets no new palette.
void applyLabelStyle(ZrLabel *label, bool primary, const QColor &color, const QColor &edgeColor)
{
    if (!label)
        return;
    if (label->palette().color(QPalette::Window) != color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, color);
        label->setPalette(palette);
    }
    label->setEdgeLine(primary ? Qt::RightEdge : Qt::LeftEdge, edgeColor);
}

void insertInto(ZrHBoxLayout *layout, QWidget *widget, bool insertFirst)
{
    if (insertFirst)
        layout->insertWidget(0, widget);
    else
        layout->addWidget(widget);
}

// Goes over the frames twice, because the widest caption is known only after all have been
// measured. Captions of 40, 65 and 52 pixels make the first pass end with 65, which the second
// pass sets as minimum contents width on all three. The result is the largest minimum size hint
// after that, not the bare text width; without frames it is 0.
int updateWidths(const std::function<bool(const std::function<bool(ZrWidgetFrame &)> &)> &visit)
{
    int widest = 0;
    visit([&widest](ZrWidgetFrame &frame) {
        widest = qMax(widest, QFontMetrics(frame.getLabelFont()).horizontalAdvance(frame.getLabelText()));
        return true;
    });
    int result = 0;
    visit([&](ZrWidgetFrame &frame) {
        frame.setLabelMinimumContentsWidth(widest);
        result = qMax(result, frame.getLabelMinimumSizeHint().width());
        return true;
    });
    return result;
}

} // namespace

ZrWidgetFrame::ZrWidgetFrame(QWidget *widget, QWidget *parent)
    : ZrFrame(parent)
    , m_widget(widget)
{
    // Checked before the first use of the pointer and before the label and the layouts are
    // created.
    if (!widget)
        throw std::runtime_error("widget may not be null");
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setFrameStyle(QFrame::StyledPanel);

    m_label = new ZrLabel;
    m_label->setBackgroundRole(QPalette::Window);
    m_label->setAutoFillBackground(true);
    // Stays hidden until setLabelText gets a text that is not empty, so a frame without a caption
    // keeps no room for it.
    m_label->hide();
    setLabelColor(Qt::lightGray);

    m_rootLayout = new ZrVBoxLayout;
    m_labelLayout = new ZrHBoxLayout;
    m_actionLayout = new ZrHBoxLayout;
    auto *row = new ZrHBoxLayout;
    for (QBoxLayout *layout : {static_cast<QBoxLayout *>(m_rootLayout), static_cast<QBoxLayout *>(m_labelLayout),
                               static_cast<QBoxLayout *>(m_actionLayout), static_cast<QBoxLayout *>(row)}) {
        // Without margins and spacing the parts touch each other, and the edge lines alone
        // separate them.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    m_labelLayout->addWidget(m_label);
    row->addLayout(m_labelLayout);
    row->addWidget(widget);
    row->addLayout(m_actionLayout);
    m_rootLayout->addLayout(row);
    // Installing the root layout makes the frame the parent, and so the owner, of the label and
    // the framed widget placed in it.
    setLayout(m_rootLayout);
    // Comes last because it needs the caption and walks the side layouts.
    applyWidgetFatStyle();
}

ZrWidgetFrame::~ZrWidgetFrame() = default;

QWidget *ZrWidgetFrame::getWidget() const
{
    return m_widget;
}

// Also resets the alignment and the contents margins to their defaults, so setLabelTextAlignment
// and setLabelContentsMargins take lasting effect only when called after it. An empty text hides
// the caption.
void ZrWidgetFrame::setLabelText(const QString &text)
{
    m_label->setText(text);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setVisible(!text.isEmpty());
    applyWidgetFatStyleContentsOrTextMargins(m_label);
}

QString ZrWidgetFrame::getLabelText() const
{
    return m_label->text();
}

// Puts the default edge colour back, replacing a border colour set earlier through the other
// overload.
void ZrWidgetFrame::setLabelColor(const QColor &color)
{
    setLabelColor(color, s_edgeLineColor);
}

void ZrWidgetFrame::setLabelColor(const QColor &color, const QColor &borderColor)
{
    m_labelColor = color;
    // Kept because addPrimarySeparator takes its colour from here.
    m_labelBorderColor = borderColor;
    applyLabelStyle(m_label, true, color, borderColor);
}

QColor ZrWidgetFrame::getLabelColor() const
{
    return m_labelColor;
}

QColor ZrWidgetFrame::getLabelBorderColor() const
{
    return m_labelBorderColor;
}

QFont ZrWidgetFrame::getLabelFont() const
{
    return m_label->font();
}

QMargins ZrWidgetFrame::getLabelContentsMargins() const
{
    return m_label->contentsMargins();
}

QSize ZrWidgetFrame::getLabelMinimumSizeHint() const
{
    return m_label->minimumSizeHint();
}

void ZrWidgetFrame::setLabelContentsMargins(const QMargins &margins)
{
    m_label->setContentsMargins(margins);
}

void ZrWidgetFrame::setDpiAwareLabelContentsMargins(const QMargins &margins)
{
    m_label->setDpiAwareContentsMargins(margins);
}

void ZrWidgetFrame::setLabelTextAlignment(Qt::Alignment alignment)
{
    m_label->setAlignment(alignment);
}

void ZrWidgetFrame::setLabelToolTip(const QString &toolTip)
{
    m_label->setToolTip(toolTip);
}

void ZrWidgetFrame::setLabelMinimumWidth(int width)
{
    if (m_label->minimumWidth() == width)
        return;
    m_label->setMinimumWidth(width);
    invalidateLabelLayout();
}

void ZrWidgetFrame::setLabelFixedWidth(int width)
{
    // Both bounds are compared, since a label with a minimum of 80 and a larger maximum is not yet
    // fixed at 80.
    if (m_label->minimumWidth() == width && m_label->maximumWidth() == width)
        return;
    m_label->setFixedWidth(width);
    invalidateLabelLayout();
}

void ZrWidgetFrame::setLabelMinimumContentsWidth(int width)
{
    if (m_label->setMinimumContentsWidth(width))
        invalidateLabelLayout();
}

void ZrWidgetFrame::setDpiAwareLabelMinimumWidth(int width)
{
    m_label->setDpiAwareMinimumWidth(width);
}

void ZrWidgetFrame::invalidateLabelLayout()
{
    // The layout caches its size hints; dropping them makes it ask the label again.
    m_labelLayout->invalidate();
}

// The label has no parent until the caller inserts it into a layout. Its font is one point smaller
// than the default, 8 for 9 for instance, and text that does not fit is elided at the right.
ZrLabel *ZrWidgetFrame::makeSmallLabel(const QString &text, const QString &toolTip, const QColor &color, bool primary)
{
    auto *label = new ZrLabel;
    label->setBackgroundRole(QPalette::Window);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setElideMode(Qt::ElideRight);
    label->setText(text);
    label->setToolTip(toolTip);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() - 1.0);
    label->setFont(font);
    applyLabelStyle(label, primary, color, s_edgeLineColor);
    return label;
}

ZrToolButton *ZrWidgetFrame::makeSmallToolButton(const QIcon &icon, const QString &toolTip)
{
    auto *button = new ZrToolButton;
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    // Clicking the button leaves the focus where it was, for instance in the framed widget, and
    // the Tab key skips it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

ZrLabel *ZrWidgetFrame::addPrimaryLabel(const QString &text, const QString &toolTip, const QColor &color,
                                        bool insertFirst)
{
    ZrLabel *label = makeSmallLabel(text, toolTip, color, true);
    applyWidgetFatStyleContentsOrTextMargins(label);
    // The caption is the first item of this layout at the start, so inserting first places the
    // label to the left of the caption.
    insertInto(m_labelLayout, label, insertFirst);
    return label;
}

ZrLabel *ZrWidgetFrame::addSecondaryLabel(const QString &text, const QString &toolTip, const QColor &color,
                                          const QString &sizingText, bool insertFirst)
{
    ZrLabel *label = makeSmallLabel(text, toolTip, color, false);
    applyWidgetFatStyleContentsOrTextMargins(label);
    // The sizing text is set only to be measured, and the real text is put back afterwards. Font
    // and margins must already be applied, as they count in the size hint. If the sizing text
    // needs 48 pixels, the label stays 48 wide whatever shorter text it shows later.
    if (!sizingText.isEmpty()) {
        label->setText(sizingText);
        label->setFixedWidth(label->sizeHint().width());
        label->setText(text);
    }
    insertInto(m_actionLayout, label, insertFirst);
    return label;
}

ZrToolButton *ZrWidgetFrame::addActionButton(const QIcon &icon, const QString &toolTip, bool insertFirst)
{
    ZrToolButton *button = makeSmallToolButton(icon, toolTip);
    applyWidgetFatStyleHeight(button);
    insertInto(m_actionLayout, button, insertFirst);
    return button;
}

ZrToolButton *ZrWidgetFrame::addActionButton(ZrAction *action, bool insertFirst)
{
    if (!action)
        return nullptr;
    ZrToolButton *button = addActionButton(action->icon(), action->text(), insertFirst);
    // The default action supplies icon, text and tool tip from now on, so the button follows later
    // changes of the action, and a click triggers it.
    button->setDefaultAction(action);
    return button;
}

ZrToolButton *ZrWidgetFrame::addPrimaryActionButton(const QIcon &icon, const QString &toolTip, bool insertFirst)
{
    ZrToolButton *button = makeSmallToolButton(icon, toolTip);
    applyWidgetFatStyleHeight(button);
    insertInto(m_labelLayout, button, insertFirst);
    return button;
}

QWidget *ZrWidgetFrame::addPrimarySeparator(bool insertFirst)
{
    auto *separator = new QWidget;
    separator->setObjectName(QStringLiteral("primarySeparator"));
    separator->setBackgroundRole(QPalette::Window);
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    // Takes the border colour valid now; a later setLabelColor does not recolour separators that
    // already exist.
    palette.setColor(QPalette::Window, m_labelBorderColor);
    separator->setPalette(palette);
    separator->setFixedWidth(1);
    separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    insertInto(m_labelLayout, separator, insertFirst);
    return separator;
}

void ZrWidgetFrame::addRootWidget(QWidget *widget)
{
    // Appends to the column, so the widget lies below the row and below whatever was added before.
    m_rootLayout->addWidget(widget);
}

void ZrWidgetFrame::insertWidget(int index, QWidget *widget, int stretch, Qt::Alignment alignment)
{
    m_rootLayout->insertWidget(index, widget, stretch, alignment);
}

ZrAction *ZrWidgetFrame::addStockAction(ZrStockAction kind)
{
    ZrAction *action = nullptr;
    switch (kind) {
    case ZrStockAction::Add: action = new ZrAddAction(this); break;
    case ZrStockAction::Edit: action = new ZrEditAction(this); break;
    case ZrStockAction::Duplicate: action = new ZrDuplicateAction(this); break;
    case ZrStockAction::Delete: action = new ZrDeleteAction(this); break;
    case ZrStockAction::SaveAs: action = new ZrSaveAsAction(this); break;
    case ZrStockAction::Reload: action = new ZrReloadAction(this); break;
    case ZrStockAction::MoveUp: action = new ZrMoveUpAction(this); break;
    case ZrStockAction::MoveDown: action = new ZrMoveDownAction(this); break;
    }
    // The action is still null for a value outside the enumeration, which a cast can produce; then
    // neither a button nor a map entry is made.
    if (!action)
        return nullptr;
    addActionButton(action, false);
    m_stockActions.insert(kind, action);
    return action;
}

ZrAction *ZrWidgetFrame::getStockAction(ZrStockAction kind) const
{
    return m_stockActions.value(kind, nullptr);
}

void ZrWidgetFrame::focusWidget()
{
    // The mouse reason matters to widgets that react to how they got the focus: a line edit
    // selects its whole text on a Tab focus but not on this one.
    m_widget->setFocus(Qt::MouseFocusReason);
}

// Hides the function of QWidget, which is not virtual: a call through a QWidget pointer disables
// the whole frame, with labels and buttons.
void ZrWidgetFrame::setEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
}

void ZrWidgetFrame::setReadOnly(bool readOnly)
{
    // The framed widget lies in the inner row, to which no pointer is kept, so it is handled on
    // its own. isReadOnly later asks this widget alone.
    ZrWidgetUtils::SetWidgetReadOnlyOrDisabled(m_widget, readOnly);
    const auto apply = [readOnly](QWidget &widget) {
        ZrWidgetUtils::SetWidgetReadOnlyOrDisabled(&widget, readOnly);
        return true;
    };
    ZrWidgetUtils::ForEachWidgetInLayout(m_rootLayout, apply);
    ZrWidgetUtils::ForEachWidgetInLayout(m_labelLayout, apply);
    ZrWidgetUtils::ForEachWidgetInLayout(m_actionLayout, apply);
}

bool ZrWidgetFrame::isReadOnly() const
{
    return ZrWidgetUtils::GetWidgetReadOnlyOrDisabled(m_widget);
}

void ZrWidgetFrame::setSecondaryLabelsVisible(bool visible)
{
    // Secondary labels are simply the labels in the action layout; the buttons beside them stay as
    // they are.
    ZrWidgetUtils::ForEachLabelInLayout(m_actionLayout, [visible](ZrLabel &label) {
        label.setVisible(visible);
        return true;
    });
}

bool ZrWidgetFrame::setFatStyle(bool fatStyle)
{
    // The result tells whether the style changed; an equal value causes no new sizing.
    if (fatStyle == m_fatStyle)
        return false;
    m_fatStyle = fatStyle;
    applyWidgetFatStyle();
    return true;
}

bool ZrWidgetFrame::getFatStyle() const
{
    return m_fatStyle;
}

// Setting the pointing hand is also what makes the frame clickable, as both mouse handlers test
// for this shape.
void ZrWidgetFrame::setCursor(Qt::CursorShape shape)
{
    QWidget::setCursor(QCursor(shape));
}

void ZrWidgetFrame::applyWidgetFatStyleHeight(QWidget *widget)
{
    // The framed widget is the reference for the height of whichever part is passed, so parts
    // sized under one style match each other.
    widget->setFixedHeight(ZrWidgetUtils::GetDpiAwareDefaultHeight(m_fatStyle, m_widget));
}

void ZrWidgetFrame::applyWidgetFatStyleContentsOrTextMargins(QWidget *widget)
{
    const QMargins margins = ZrWidgetUtils::GetDpiAwareDefaultContentsMargins(m_fatStyle, m_widget);
    // Text margins move the text inside an editor and leave its frame in place. An editable combo
    // box gets them on its inner line edit; one that is not editable has no line edit and falls
    // through to plain contents margins.
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setTextMargins(margins);
        return;
    }
    auto *combo = qobject_cast<QComboBox *>(widget);
    if (combo && combo->lineEdit()) {
        combo->lineEdit()->setTextMargins(margins);
        return;
    }
    widget->setContentsMargins(margins);
}

void ZrWidgetFrame::applyWidgetFatStyle()
{
    applyWidgetFatStyleHeight(m_widget);
    ZrWidgetUtils::ForEachToolButtonInLayout(m_labelLayout, [this](ZrToolButton &button) {
        applyWidgetFatStyleHeight(&button);
        return true;
    });
    applyWidgetFatStyleContentsOrTextMargins(m_widget);
    applyWidgetFatStyleContentsOrTextMargins(m_label);
    const auto margins = [this](ZrLabel &label) {
        applyWidgetFatStyleContentsOrTextMargins(&label);
        return true;
    };
    ZrWidgetUtils::ForEachLabelInLayout(m_labelLayout, margins);
    ZrWidgetUtils::ForEachLabelInLayout(m_actionLayout, margins);
}

QColor ZrWidgetFrame::GetDefaultLabelColor()
{
    return QColor(QStringLiteral("#f5f5f5"));
}

QColor ZrWidgetFrame::GetDefaultPrimaryLabelColor()
{
    return QColor(QStringLiteral("#fafafa"));
}

QColor ZrWidgetFrame::GetDefaultSecondaryLabelColor()
{
    return QColor(QStringLiteral("#f5f5f5"));
}

// Works through the palette and the edge line, not through a style sheet, and ignores a null
// label.
void ZrWidgetFrame::SetPrimaryLabelStyleSheet(ZrLabel *label, const QColor &color)
{
    applyLabelStyle(label, true, color, s_edgeLineColor);
}

void ZrWidgetFrame::SetSecondaryLabelStyleSheet(ZrLabel *label, const QColor &color)
{
    applyLabelStyle(label, false, color, s_edgeLineColor);
}

int ZrWidgetFrame::UpdateWidthInLayout(QLayout *layout)
{
    return updateWidths([layout](const std::function<bool(ZrWidgetFrame &)> &callback) {
        return ZrWidgetUtils::ForEachWidgetFrameInLayout(layout, callback);
    });
}

int ZrWidgetFrame::UpdateWidthInWidgetList(const QList<QWidget *> &widgets)
{
    return updateWidths([&widgets](const std::function<bool(ZrWidgetFrame &)> &callback) {
        return ZrWidgetUtils::ForEachWidgetFrameInWidgetList(widgets, callback);
    });
}

void ZrWidgetFrame::mousePressEvent(QMouseEvent *event)
{
    // A frame without a cursor of its own reports that of its parent, so an inherited pointing
    // hand makes it clickable too.
    if (cursor().shape() == Qt::PointingHandCursor) {
        m_pressed = true;
        // Accepting the press keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZrWidgetFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (cursor().shape() == Qt::PointingHandCursor) {
        // A release without a press noted before emits nothing, though it is still accepted.
        if (m_pressed) {
            emit clicked();
            m_pressed = false;
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
