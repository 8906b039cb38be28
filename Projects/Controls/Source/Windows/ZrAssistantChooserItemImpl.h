/*
 * Ready-made chooser item for callers that have plain strings and need no subclass of their own.
 */
#pragma once

#include "ZrAssistantChooserItem.h"
#include "ZrControlsExport.h"

#include <memory>

// An assistant chooser item from four fixed texts.
class ZRCONTROLS_EXPORT ZrAssistantChooserItemImpl : public ZrAssistantChooserItem
{
public:
    ZrAssistantChooserItemImpl(const QString &text, const QString &toolTip, const QString &whatsThis,
                               const QString &iconName);
    ZrAssistantChooserItemImpl(const ZrAssistantChooserItemImpl &other);
    ZrAssistantChooserItemImpl &operator=(const ZrAssistantChooserItemImpl &other);

    // Makes a new object at each call, so two items built from the same strings still differ for
    // the chooser; keep the pointer to select the item later.
    static std::shared_ptr<ZrAssistantChooserItem> Create(const QString &text, const QString &toolTip,
                                                          const QString &whatsThis, const QString &iconName);

    QString getText() const override;
    QString getToolTip() const override;
    QString getWhatsThis() const override;
    QString getIconName() const override;

private:
    // No setter exists: after construction these strings change only by assignment.
    QString m_text;
    QString m_toolTip;
    QString m_whatsThis;
    QString m_iconName;
};
