/*
 * Base of the chooser items: it holds no data, so copying or assigning one transfers nothing.
 */
#include "ZrAssistantChooserItem.h"

ZrAssistantChooserItem::ZrAssistantChooserItem() = default;

ZrAssistantChooserItem::ZrAssistantChooserItem(const ZrAssistantChooserItem &) {}

ZrAssistantChooserItem &ZrAssistantChooserItem::operator=(const ZrAssistantChooserItem &)
{
    return *this;
}

ZrAssistantChooserItem::~ZrAssistantChooserItem() = default;
