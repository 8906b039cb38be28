#pragma once

#include "ZrControlsExport.h"
#include "ZrToolButton.h"

// A square button of the assistant chooser: the icon only, framed and lightly filled while
// checked.
class ZRCONTROLS_EXPORT ZrAssistantChooserButton : public ZrToolButton
{
    Q_OBJECT

public:
    ZrAssistantChooserButton(QAction *action, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
