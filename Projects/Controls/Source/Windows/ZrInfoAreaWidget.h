#pragma once

#include "ZrControlsExport.h"
#include "ZrLabel.h"
#include "ZrWidget.h"

class ZrToolButton;

// The hint text of an info area, over a white to light orange gradient.
class ZRCONTROLS_EXPORT ZrInfoAreaLabel : public ZrLabel
{
    Q_OBJECT

public:
    using ZrLabel::ZrLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The info area of a base window: a framed hint text or any widget, optionally with a close
// button floating over its top right corner.
class ZRCONTROLS_EXPORT ZrInfoAreaWidget : public ZrWidget
{
    Q_OBJECT

public:
    ZrInfoAreaWidget(ZrWidget &host, const QString &text, bool closable);
    ZrInfoAreaWidget(ZrWidget &host, QWidget *widget, bool closable);
    ~ZrInfoAreaWidget() override;

    ZrInfoAreaLabel *label() const;
    ZrToolButton *closeButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ini(ZrWidget &host, bool closable);
    void updateButtonPos();

    ZrInfoAreaLabel *m_label = nullptr;
    ZrToolButton *m_closeButton = nullptr;
};
