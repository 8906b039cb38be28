#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QDialog>

// The suite's dialog base: a signal for close requests, the retranslation of its direct
// ZrWidget children before every show, the title bar's context-help switch and the DPI-aware
// size setters.
class ZRCONTROLS_EXPORT ZrDialog : public QDialog, public ZrDpiAwareWidget<ZrDialog>
{
    Q_OBJECT

public:
    explicit ZrDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrDialog() override;

    virtual void retranslateUi();
    // Switches the title bar's context-help button (not the close button).
    void showCloseButton(bool show);
    void hideCloseButton(bool hide);

signals:
    void closeRequested(QCloseEvent *aEvent);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
