/*
 * Pairs an action with the chooser item it stands for, so code that holds the action can get back
 * to the item.
 */
#pragma once

#include "ZrAction.h"
#include "ZrControlsExport.h"

#include <memory>

class ZrAssistantChooserItem;

// A checkable action showing one chooser item.
class ZRCONTROLS_EXPORT ZrAssistantChooserAction : public ZrAction
{
    Q_OBJECT

public:
    ZrAssistantChooserAction(const std::shared_ptr<ZrAssistantChooserItem> &item, QWidget *parent);

    std::shared_ptr<ZrAssistantChooserItem> getItem() const;

private:
    std::shared_ptr<ZrAssistantChooserItem> m_item;
};
