/*
 * Places a rich-text label in the content widget of ZrWinBaseInterface and gives a host its HTML,
 * style sheet and clicks. A click goes from the label's signal to the forwarder, which calls the
 * host's callback.
 */
#include "ZrHtmlLabelInterface.h"

#include "ZrTextHelpers.h"
#include "ZrWinWidget_p.h"

ZrHtmlLabelInterface::ZrHtmlLabelInterface()
    : m_label(&m_content)
{
    // A child widget does not fill its own background unless told to; the role then selects the
    // palette's Base colour.
    m_content.setAutoFillBackground(true);
    m_content.setBackgroundRole(QPalette::Base);
    // The format is fixed, so it is not guessed from each text.
    m_label.setTextFormat(Qt::RichText);
    m_contentLayout.addWidget(&m_label);
    QObject::connect(&m_label, SIGNAL(clicked()), &m_forwarder, SLOT(onHtmlLabelClicked()));
}

ZrHtmlLabelInterface::~ZrHtmlLabelInterface() = default;

int ZrHtmlLabelInterface::html(char *buffer, int size)
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrHtmlLabelInterface::html",
                      [&] { return QStringToLocal8Bit(m_label.text(), buffer, size); });
}

void ZrHtmlLabelInterface::setHtml(const char *html)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrHtmlLabelInterface::setHtml", [&] { m_label.setText(ZrFromHostText(html)); });
}

int ZrHtmlLabelInterface::styleSheet(char *buffer, int size)
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrHtmlLabelInterface::styleSheet",
                      [&] { return QStringToLocal8Bit(m_label.styleSheet(), buffer, size); });
}

void ZrHtmlLabelInterface::setStyleSheet(const char *styleSheet)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrHtmlLabelInterface::setStyleSheet",
               [&] { m_label.setStyleSheet(ZrFromHostText(styleSheet)); });
}

void ZrHtmlLabelInterface::setDelphiClickedCallback(ZrInterfaceEventForwarder::ClickCallback callback)
{
    // Replaces any earlier callback; null turns clicks off, since the forwarder tests it before
    // the call.
    m_forwarder.setClickCallback(callback);
}
