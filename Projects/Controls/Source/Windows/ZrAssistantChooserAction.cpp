/*
 * Copies the item's texts and icon into the action once, at construction; later changes to the
 * item do not reach it.
 */
#include "ZrAssistantChooserAction.h"

#include "ZrAssistantChooserItem.h"
#include "ZrIcon.h"

ZrAssistantChooserAction::ZrAssistantChooserAction(const std::shared_ptr<ZrAssistantChooserItem> &item,
                                                   QWidget *parent)
    : ZrAction(parent)
    , m_item(item)
{
    // A null item leaves the action blank but still checkable.
    if (m_item) {
        setText(m_item->getText());
        setToolTip(m_item->getToolTip());
        setWhatsThis(m_item->getWhatsThis());
        setIcon(ZrIcon::FromStock(m_item->getIconName(), 0));
    }
    setCheckable(true);
}

std::shared_ptr<ZrAssistantChooserItem> ZrAssistantChooserAction::getItem() const
{
    return m_item;
}
