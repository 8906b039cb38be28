#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QProgressBar>


// A progress bar with a busy mode; in the reset state (range 0 to 0) it can show its format
// with dashes for the numbers.
class ZRCONTROLS_EXPORT ZrProgressBar : public QProgressBar, public ZrDpiAwareWidget<ZrProgressBar>
{
public:
    explicit ZrProgressBar(QWidget *parent = nullptr);
    ~ZrProgressBar() override;

    bool getIsInResetState() const;
    void nonMeasurableProgress();
    static ZrProgressBar *makeNonMeasurableProgress(QWidget *parent);
    void setTextVisibleInResetState(bool visible);
    QString text() const override;

private:
    bool m_textVisibleInResetState = false;
};
