/*
 * Gives frames a common base with DPI mix-ins, focus signals and a translation hook.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QFrame>

class ZRCONTROLS_EXPORT ZrFrame : public QFrame,
                                  public ZrDpiAwareWidget<ZrFrame>,
                                  public ZrDpiAwareFrame<ZrFrame>
{
    Q_OBJECT

public:
    explicit ZrFrame(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    ~ZrFrame() override;
    virtual void retranslateUi();

signals:
    /* Reports focus on the frame itself, not on its child widgets. */
    void gainedFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
