/*
 * Builds a title strip from a frame, a vertical layout and one label, and colours it through style
 * sheets made from three stored colours. Every constructor runs initialize() first, because it
 * creates the label that setText() and the style methods dereference, and ends with updateStyle().
 * Background and border go into the frame's sheet and the text colour into the label's, so each
 * colour setter rebuilds just the sheet it affects. The factories wrap the constructors and return
 * a bar owned by the parent, or by the caller when there is none.
 */
#include "ZrModernTitleBar.h"

#include "ZrColorHelpers.h"
#include "ZrHighDpi.h"
#include "ZrVBoxLayout.h"

ZrModernTitleBar::ZrModernTitleBar(QWidget *parent, Qt::WindowFlags flags)
    : ZrFrame(parent, flags)
{
    initialize();
    updateStyle();
}

ZrModernTitleBar::ZrModernTitleBar(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : ZrFrame(parent, flags)
{
    initialize();
    setText(text);
    updateStyle();
}

ZrModernTitleBar::ZrModernTitleBar(const QColor &background, const QColor &textColor, const QString &text,
                                   QWidget *parent, Qt::WindowFlags flags)
    : ZrFrame(parent, flags)
{
    // initialize() fills in the default colours, so the passed ones have to be stored after it;
    // the border keeps its default.
    initialize();
    m_textColor = textColor;
    m_backgroundColor = background;
    setText(text);
    updateStyle();
}

ZrModernTitleBar::~ZrModernTitleBar() = default;

ZrModernTitleBar *ZrModernTitleBar::factory(const QColor &background, const QColor &textColor,
                                            const QColor &borderColor, const QString &text, QWidget *parent,
                                            Qt::WindowFlags flags)
{
    // The constructor takes no border colour, so the frame's sheet is built first with the default
    // border and then again with the given one.
    auto *bar = new ZrModernTitleBar(background, textColor, text, parent, flags);
    bar->setBorderColor(borderColor);
    return bar;
}

ZrModernTitleBar *ZrModernTitleBar::factory(const QColor &background, const QColor &textColor, const QString &text,
                                            QWidget *parent, Qt::WindowFlags flags)
{
    return new ZrModernTitleBar(background, textColor, text, parent, flags);
}

ZrModernTitleBar *ZrModernTitleBar::factory(const QColor &background, const QString &text, QWidget *parent,
                                            Qt::WindowFlags flags)
{
    auto *bar = new ZrModernTitleBar(text, parent, flags);
    bar->setBackgroundColor(background);
    // The text colour is worked out from the background once, here; a later setBackgroundColor()
    // does not adapt it.
    bar->setTextColor(GetFontContrastForColor(background));
    return bar;
}

ZrModernTitleBar *ZrModernTitleBar::factory(const QString &text, QWidget *parent, Qt::WindowFlags flags)
{
    return new ZrModernTitleBar(text, parent, flags);
}

ZrModernTitleBar *ZrModernTitleBar::factory(QWidget *parent, Qt::WindowFlags flags)
{
    return new ZrModernTitleBar(parent, flags);
}

QColor ZrModernTitleBar::GetDefaultBackgroundColor()
{
    return QColor(QStringLiteral("#dddddd"));
}

QColor ZrModernTitleBar::GetDefaultBorderColor()
{
    return QColor(QStringLiteral("#828790"));
}

QColor ZrModernTitleBar::GetDefaultTextColode()
{
    return QColor(QStringLiteral("#000000"));
}

void ZrModernTitleBar::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    updateStyleFrame();
}

void ZrModernTitleBar::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    updateStyleFrame();
}

void ZrModernTitleBar::setTextColor(const QColor &color)
{
    m_textColor = color;
    updateStyleHeader();
}

void ZrModernTitleBar::setText(const QString &text)
{
    // The title is kept in the label alone, and text() reads it back from there.
    m_headerLabel->setText(text);
}

QString ZrModernTitleBar::text() const
{
    return m_headerLabel->text();
}

void ZrModernTitleBar::setElideMode(Qt::TextElideMode mode)
{
    m_headerLabel->setElideMode(mode);
}

void ZrModernTitleBar::initialize()
{
    m_backgroundColor = GetDefaultBackgroundColor();
    m_borderColor = GetDefaultBorderColor();
    m_textColor = GetDefaultTextColode();
    // The layout and the label start without a parent; setLayout() below makes the bar own both.
    m_titleLayout = new ZrVBoxLayout;
    m_titleLayout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, m_titleLayout));
    m_titleLayout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 0, m_titleLayout));
    m_headerLabel = new ZrLabel;
    m_headerLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(12);
    m_headerLabel->setFont(font);
    m_headerLabel->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(7, 4, 4, 5, m_headerLabel));
    m_headerLabel->setObjectName(QStringLiteral("HeaderLabel"));
    m_titleLayout->addWidget(m_headerLabel, 0);
    setLayout(m_titleLayout);
    setObjectName(QStringLiteral("MainWidget"));
}

void ZrModernTitleBar::updateStyle()
{
    updateStyleHeader();
    updateStyleFrame();
}

void ZrModernTitleBar::updateStyleFrame()
{
    // The sheet has no selector, so Qt applies it to the child label as well. With the default
    // colours it reads "background-color: #dddddd;border: 1px solid #828790;". QColor::name()
    // gives #rrggbb, so an alpha value is dropped.
    setStyleSheet(QStringLiteral("background-color: %1;border: 1px solid %2;")
                      .arg(m_backgroundColor.name(), m_borderColor.name()));
}

void ZrModernTitleBar::updateStyleHeader()
{
    // The label's own sheet wins over the one it inherits from the bar: "border: 0px" keeps the
    // frame line from being drawn round the text a second time, while the background still comes
    // from the bar.
    m_headerLabel->setStyleSheet(QStringLiteral("border: 0px;color: %1;").arg(m_textColor.name()));
}
