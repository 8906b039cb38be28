#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

class ZrNavigationOverlayLayout;

// Carries the navigation overlay's buttons and shows the side buttons while the pointer is over it.
class ZRCONTROLS_EXPORT ZrNavigationOverlayWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrNavigationOverlayWidget(QWidget *parent = nullptr);
    ~ZrNavigationOverlayWidget() override;

signals:
    void notifyShowFirstGroup();
    void notifyShowPrevGroup();
    void notifyShowNextGroup();
    void notifyShowLastGroup();
    void notifyPlay();

public slots:
    // setup is not used.
    void onPossibilitiesChanged(bool setup, bool showPlayButton, bool showFirstOrPrevGroup, bool showNextOrLastGroup);
    void showFirstPrevNextLast(bool showFirstOrPrevious, bool showNextOrLast);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ZrNavigationOverlayLayout *m_overlayLayout;
};
