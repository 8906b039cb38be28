/*
 * Draws a push button as an icon, a title and a wrapped description, and reports sizes that match
 * what it paints. The constructors share init, and the small metric methods supply the margins and
 * offsets that both the size hints and paintEvent build on, so a changed margin moves layout and
 * drawing together. The text colour is carried from one paint to the next, which makes the hover
 * change gradual.
 */
#include "ZrCommandLinkButton.h"

#include "ZrHighDpi.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <cmath>

ZrCommandLinkButton::ZrCommandLinkButton(QWidget *parent)
    : QPushButton(parent)
{
    init();
}

ZrCommandLinkButton::ZrCommandLinkButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    init();
}

ZrCommandLinkButton::ZrCommandLinkButton(const QString &text, const QString &description, QWidget *parent)
    : QPushButton(text, parent)
    , m_description(description)
{
    init();
}

ZrCommandLinkButton::~ZrCommandLinkButton() = default;

void ZrCommandLinkButton::init()
{
    // Makes Qt repaint when the pointer enters or leaves, which paintEvent needs to change the
    // text colour.
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::PushButton);
    // Layouts ask heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setIconSize(ZrHighDpi::getDpiAdjustedSize(20, 20, this));
    QStyleOptionButton option;
    initStyleOption(&option);
    setIcon(style()->standardIcon(QStyle::SP_CommandLink, &option));
}

QString ZrCommandLinkButton::description() const
{
    return m_description;
}

void ZrCommandLinkButton::setDescription(const QString &description)
{
    m_description = description;
    // The size hints depend on the description, so the layout has to measure again.
    updateGeometry();
    update();
}

bool ZrCommandLinkButton::usingVistaStyle() const
{
    // A non-zero pressed-button shift under the Vista style means that it draws the classic look,
    // which gets the bold title and the palette colours instead.
    return style()->inherits("QWindowsVistaStyle") && style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal) == 0;
}

QFont ZrCommandLinkButton::titleFont() const
{
    QFont f = font();
    if (usingVistaStyle()) {
        f.setPointSizeF(12.0);
    } else {
        f.setBold(true);
        f.setPointSizeF(9.0);
    }
    return f;
}

QFont ZrCommandLinkButton::descriptionFont() const
{
    QFont f = font();
    f.setPointSizeF(9.0);
    return f;
}

int ZrCommandLinkButton::topMargin() const
{
    return ZrHighDpi::getDpiAdjustedHeight(10);
}

int ZrCommandLinkButton::bottomMargin() const
{
    return ZrHighDpi::getDpiAdjustedHeight(10);
}

int ZrCommandLinkButton::leftMargin() const
{
    return ZrHighDpi::getDpiAdjustedWidth(7);
}

int ZrCommandLinkButton::rightMargin() const
{
    return ZrHighDpi::getDpiAdjustedWidth(4);
}

int ZrCommandLinkButton::iconSpacing() const
{
    return ZrHighDpi::getDpiAdjustedWidth(6);
}

int ZrCommandLinkButton::textOffset() const
{
    return icon().actualSize(iconSize()).width() + leftMargin() + iconSpacing();
}

int ZrCommandLinkButton::descriptionOffset() const
{
    return topMargin() + QFontMetrics(titleFont()).height();
}

QRect ZrCommandLinkButton::titleRect() const
{
    QRect r = rect().adjusted(textOffset(), topMargin(), -rightMargin(), 0);
    if (m_description.isEmpty()) {
        // Without a description the title is centred against the icon: an icon 20 high and a title
        // 16 high give a shift of 2. A title taller than the icon stays at the top margin.
        const int shift = (icon().actualSize(iconSize()).height() - QFontMetrics(titleFont()).height()) / 2;
        if (shift > 0)
            r.adjust(0, shift, 0, 0);
    }
    return r;
}

QRect ZrCommandLinkButton::descriptionRect() const
{
    return rect().adjusted(textOffset(), descriptionOffset(), -rightMargin(), -bottomMargin());
}

// Wraps the text at the width of the description rectangle and adds up the line heights. With a
// text offset of 33 and a right margin of 4, a widget 200 wide leaves 163 for a line. The sum is
// rounded up so that the last line is not cut.
int ZrCommandLinkButton::descriptionHeight(int widgetWidth) const
{
    if (m_description.isEmpty())
        return 0;
    const int lineWidth = widgetWidth - textOffset() - rightMargin();
    QTextLayout layout(m_description);
    layout.setFont(descriptionFont());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

// The title sets the width, with a floor of 135 design pixels for the text, and the height is
// measured for that width. A long description therefore wraps in the hint rather than widening the
// button.
QSize ZrCommandLinkButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    const int textWidth = qMax(QFontMetrics(titleFont()).horizontalAdvance(text()), ZrHighDpi::getDpiAdjustedWidth(135));
    const int buttonWidth = textWidth + textOffset() + rightMargin();
    const int minimumHeight = ZrHighDpi::getDpiAdjustedHeight(m_description.isEmpty() ? 41 : 60);
    hint.setWidth(qMax(hint.width(), buttonWidth));
    hint.setHeight(qMax(minimumHeight, descriptionOffset() + bottomMargin() + descriptionHeight(buttonWidth)));
    return hint;
}

// Keeps the preferred width but leaves the description out of the height, so a tight layout cuts
// the description before the title or the icon.
QSize ZrCommandLinkButton::minimumSizeHint() const
{
    QSize hint = sizeHint();
    hint.setHeight(qMax(descriptionOffset() + bottomMargin(), icon().actualSize(iconSize()).height() + topMargin()));
    return hint;
}

int ZrCommandLinkButton::heightForWidth(int width) const
{
    return qMax(descriptionOffset() + bottomMargin() + descriptionHeight(width),
                topMargin() + icon().actualSize(iconSize()).height() + bottomMargin());
}

bool ZrCommandLinkButton::event(QEvent *event)
{
    return QPushButton::event(event);
}

// Mixes value/255 of a with the rest of b in integer arithmetic. With value 60, a blue of 85 in a
// and 0 in b gives 0 + 60 * 85 / 255 = 20.
QColor ZrCommandLinkButton::mergedColors(const QColor &a, const QColor &b, int value) const
{
    QColor merged = a;
    merged.setRed(b.red() * (255 - value) / 255 + value * a.red() / 255);
    merged.setGreen(b.green() * (255 - value) / 255 + value * a.green() / 255);
    merged.setBlue(b.blue() * (255 - value) / 255 + value * a.blue() / 255);
    return merged;
}

void ZrCommandLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::CommandLinkButton;
    // The style is to draw only the button background; text and icon are painted below at this
    // class's own positions.
    option.text = QString();
    option.icon = QIcon();
    const int hOffset = isDown() ? style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this) : 0;
    const int vOffset = isDown() ? style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this) : 0;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    if (!icon().isNull()) {
        painter.drawPixmap(leftMargin() + hOffset, topMargin() + vOffset,
                           icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                                         isChecked() ? QIcon::On : QIcon::Off));
    }
    if (isEnabled() && usingVistaStyle()) {
        const QColor target = underMouse() && !isDown() ? QColor(7, 64, 229) : QColor(21, 28, 85);
        // Each paint moves the stored colour 60/255 of the way to the target, so the change
        // advances with the repaints instead of jumping.
        m_currentColor = mergedColors(target, m_currentColor, 60);
        option.palette.setColor(QPalette::ButtonText, m_currentColor);
    }
    int flags = Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    painter.setFont(titleFont());
    style()->drawItemText(&painter, titleRect().translated(hOffset, vOffset), flags, option.palette, isEnabled(),
                          text(), QPalette::ButtonText);
    painter.setFont(descriptionFont());
    style()->drawItemText(&painter, descriptionRect().translated(hOffset, vOffset),
                          flags | Qt::TextWordWrap | Qt::AlignLeft, option.palette, isEnabled(), m_description,
                          QPalette::ButtonText);
    painter.restore();
}
