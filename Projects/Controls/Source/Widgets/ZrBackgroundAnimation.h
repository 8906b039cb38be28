#pragma once

#include "ZrControlsExport.h"

#include <QSize>
#include <QString>

class QPaintEvent;
class QWidget;
class ZrMovie;

// The four loading animations of the library.
enum ZrBackgroundAnimationStyle : int {
    ZrBackgroundAnimationLoad = 0,
    ZrBackgroundAnimationLoadNew = 1,
    ZrBackgroundAnimationOrangeSpinner = 2,
    ZrBackgroundAnimationBlackSpinner = 3,
};

// Paints an animated GIF centred over a display widget, which repaints at every frame. A mix-in
// for views and windows: the widget's paintEvent calls paint.
class ZRCONTROLS_EXPORT ZrBackgroundAnimation
{
public:
    explicit ZrBackgroundAnimation(QWidget *displayWidget);
    ZrBackgroundAnimation();
    virtual ~ZrBackgroundAnimation();
    ZrBackgroundAnimation(const ZrBackgroundAnimation &) = delete;
    ZrBackgroundAnimation &operator=(const ZrBackgroundAnimation &) = delete;

    // False for a style outside the four.
    bool setAnimation(ZrBackgroundAnimationStyle style, bool start);
    void startAnimation();
    void stopAnimation();
    void showAnimation();
    void hideAnimation();
    void paint(QPaintEvent *event);
    QSize getCurrentFrameSize() const;
    QSize getScaledSize() const;
    void setScaledSize(const QSize &size);
    void setAdjustToHighDpi(bool adjust);
    bool getAdjustToHighDpi() const;
    void setDisplayWidget(QWidget *widget);

protected:
    // True when something was drawn.
    bool paintAnimation(QPaintEvent *event);

private:
    bool setAnimation(const QString &fileName, bool start);
    void repaintNow();

    QWidget *m_displayWidget = nullptr;
    ZrMovie *m_movie = nullptr;
    bool m_visible = false;
    bool m_adjustToHighDpi = false;
};
