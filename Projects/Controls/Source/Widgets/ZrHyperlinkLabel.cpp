/*
 * Styles a label as a link and gives it link behaviour. init connects the ZrLabel signals to three
 * handlers: the hover handlers update the hovered flag, the style and the cursor, and a click
 * sends the stored URL through QLabel's linkActivated signal.
 */
#include "ZrHyperlinkLabel.h"

#include "ZrLabel.h"

#include <QCursor>

ZrHyperlinkLabel::ZrHyperlinkLabel(const QString &text, QWidget *parent, Qt::WindowFlags f)
    : ZrLabel(text, parent, f)
{
    init();
}

ZrHyperlinkLabel::ZrHyperlinkLabel(QWidget *parent, Qt::WindowFlags f)
    : ZrLabel(parent, f)
{
    init();
}

ZrHyperlinkLabel::~ZrHyperlinkLabel() = default;

void ZrHyperlinkLabel::init()
{
    connect(this, &ZrLabel::clicked, this, &ZrHyperlinkLabel::onClick);
    connect(this, &ZrLabel::hoverStart, this, &ZrHyperlinkLabel::onHoverStart);
    connect(this, &ZrLabel::hoverEnd, this, &ZrHyperlinkLabel::onHoverEnd);
    // Gives the label its resting link look from the start.
    onHoverEnd();
}

void ZrHyperlinkLabel::setUrl(const QString &url)
{
    m_url = url;
}

const QString &ZrHyperlinkLabel::url() const
{
    return m_url;
}

void ZrHyperlinkLabel::setHoveringEffectEnabled(bool enabled)
{
    // Takes effect at the next hover change; the present look stays until then.
    m_hoveringEffectEnabled = enabled;
}

bool ZrHyperlinkLabel::isHovered() const
{
    return m_hovered;
}

void ZrHyperlinkLabel::onClick()
{
    if (isEnabled())
        emit linkActivated(url());
}

void ZrHyperlinkLabel::onHoverStart()
{
    // Ignores a hover signal when the pointer is not actually inside the label.
    if (!isEnabled() || !rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_hovered = true;
    if (m_hoveringEffectEnabled) {
        // A label drawn in the highlighted-text role keeps its own colours.
        if (foregroundRole() != QPalette::HighlightedText)
            setStyleSheet(QStringLiteral("ZrHyperlinkLabel {  color: #3A3AFF;  text-decoration: underline;}"));
        setCursor(Qt::PointingHandCursor);
    }
    emit hoverStarted();
}

void ZrHyperlinkLabel::onHoverEnd()
{
    if (!isEnabled())
        return;
    m_hovered = false;
    if (m_hoveringEffectEnabled) {
        if (foregroundRole() != QPalette::HighlightedText)
            setStyleSheet(QStringLiteral("ZrHyperlinkLabel {  color: #3A3AFF;  text-decoration: none;}"));
        setCursor(Qt::ArrowCursor);
    }
    emit hoverFinished();
}
