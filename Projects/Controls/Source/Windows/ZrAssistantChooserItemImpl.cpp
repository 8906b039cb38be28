/*
 * Stores four strings at construction and hands them back unchanged through the getters of the
 * item interface.
 */
#include "ZrAssistantChooserItemImpl.h"

ZrAssistantChooserItemImpl::ZrAssistantChooserItemImpl(const QString &text, const QString &toolTip,
                                                       const QString &whatsThis, const QString &iconName)
    : m_text(text)
    , m_toolTip(toolTip)
    , m_whatsThis(whatsThis)
    , m_iconName(iconName)
{
}

// The base part copies nothing, so the four strings are all that a copy receives. The copy is an
// object of its own, and a chooser that compares by pointer does not take it for the original.
ZrAssistantChooserItemImpl::ZrAssistantChooserItemImpl(const ZrAssistantChooserItemImpl &other) = default;

ZrAssistantChooserItemImpl &ZrAssistantChooserItemImpl::operator=(const ZrAssistantChooserItemImpl &other) = default;

std::shared_ptr<ZrAssistantChooserItem> ZrAssistantChooserItemImpl::Create(const QString &text, const QString &toolTip,
                                                                           const QString &whatsThis,
                                                                           const QString &iconName)
{
    // Handed out as the base type, ready for the chooser's item list.
    return std::make_shared<ZrAssistantChooserItemImpl>(text, toolTip, whatsThis, iconName);
}

QString ZrAssistantChooserItemImpl::getText() const
{
    return m_text;
}

QString ZrAssistantChooserItemImpl::getToolTip() const
{
    return m_toolTip;
}

QString ZrAssistantChooserItemImpl::getWhatsThis() const
{
    return m_whatsThis;
}

QString ZrAssistantChooserItemImpl::getIconName() const
{
    return m_iconName;
}
