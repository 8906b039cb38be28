#pragma once

#include "ZrControlsExport.h"
#include "ZrIWinLineEdit.h"
#include "ZrWin32WidgetHost.h"

class QLineEdit;

// The ready-made line edit for a host: a plain QLineEdit hosted by ZrWin32Widget.
class ZRCONTROLS_EXPORT ZrWinLineEditImpl : public ZrWin32WidgetHost<ZrIWinLineEdit>
{
public:
    ZrWinLineEditImpl();
    ~ZrWinLineEditImpl() override;

    void getText(ZrString &text) override;
    void setText(const ZrString &text) override;

private:
    QLineEdit *lineEdit() const;
};

extern "C" {
// A new line edit made through its class record; null without a Qt application object or off
// its thread. The host frees it with ZrWinLineEditDelete (null ignored).
ZRCONTROLS_EXPORT ZrIWinLineEdit *ZrWinLineEditCreate();
ZRCONTROLS_EXPORT void ZrWinLineEditDelete(ZrIWinLineEdit *edit);
}
