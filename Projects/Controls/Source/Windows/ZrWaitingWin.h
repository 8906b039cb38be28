#pragma once

#include "ZrBackgroundAnimation.h"
#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <functional>

// A small top-level wait window that shows nothing but a loading animation at its full size.
// It shows itself when built; callers stop, hide or delete it.
class ZRCONTROLS_EXPORT ZrWaitingWin : public ZrWidget, public ZrBackgroundAnimation
{
public:
    // A window with a parent is centred on the parent's top-level window frame.
    explicit ZrWaitingWin(ZrBackgroundAnimationStyle style = ZrBackgroundAnimationLoad,
                          Qt::WindowModality modality = Qt::NonModal, QWidget *parent = nullptr);
    ~ZrWaitingWin() override;

    // Stops and hides the animation, once; the window stays shown.
    void stop();

    // Runs the function on a worker thread of the global pool while an application-modal wait
    // window is shown for at least 750 ms, and returns its result. GUI thread only; the
    // function must not touch widgets. An exception of the function reaches the caller as Qt
    // delivers it (QUnhandledException unless it is a QException).
    static bool StartConcurrentWaitingWin(const std::function<bool()> &function,
                                          ZrBackgroundAnimationStyle style = ZrBackgroundAnimationLoad,
                                          QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_running = true;
};
