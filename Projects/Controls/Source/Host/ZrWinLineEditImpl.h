#pragma once

#include "ZrControlsExport.h"
#include "ZrIWinLineEdit.h"
#include "ZrWin32Widget.h"

class QLineEdit;

// The ready-made line edit for a host: a plain QLineEdit hosted by ZrWin32Widget.
class ZRCONTROLS_EXPORT ZrWinLineEditImpl : public ZrWin32Widget, public ZrIWinLineEdit
{
public:
    ZrWinLineEditImpl();
    ~ZrWinLineEditImpl() override;

    void deleteObject() override;
    void setParentWindow(HWND window) override;
    void resize(int width, int height) override;
    void show() override;
    void setFocus(int set, int reason) override;
    int hasFocus() override;
    void move(int x, int y) override;
    void paintWinWidget() override;
    int isVisible() override;
    void setVisible(int visible) override;
    void setParentIsTab(int isTab) override;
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
