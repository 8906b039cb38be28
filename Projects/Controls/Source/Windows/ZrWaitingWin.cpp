/*
 * Shows a loading animation in a top-level window as large as the animation's frame, either on its
 * own or for the length of a background job. The static helper holds its caller in a nested event
 * loop, so the animation keeps painting while a pool thread works. The destructor and stop() share
 * one flag, so the animation is shut down once.
 */
#include "ZrWaitingWin.h"

#include "ZrControlUtils.h"
#include "ZrHighDpi.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

#include <memory>

ZrWaitingWin::ZrWaitingWin(ZrBackgroundAnimationStyle style, Qt::WindowModality modality, QWidget *parent)
    : ZrWidget(parent)
    , ZrBackgroundAnimation(this)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setWindowModality(modality);
    setAnimation(style, true);
    startAnimation();
    showAnimation();
    const QSize size = ZrHighDpi::getDpiAdjustedSize(getCurrentFrameSize(), this);
    setScaledSize(size);
    setFixedSize(size);
    if (parent)
        ZrControlUtils::CenterWidgetToParentWindow(this, parent);
    show();
}

ZrWaitingWin::~ZrWaitingWin()
{
    stop();
}

void ZrWaitingWin::stop()
{
    if (!m_running)
        return;
    stopAnimation();
    hideAnimation();
    m_running = false;
}

bool ZrWaitingWin::StartConcurrentWaitingWin(const std::function<bool()> &function, ZrBackgroundAnimationStyle style,
                                             QWidget *parent)
{
    // With deleteLater the window is destroyed from an event loop, not here, even when result()
    // throws.
    std::shared_ptr<ZrWaitingWin> window(new ZrWaitingWin(style, Qt::ApplicationModal, parent),
                                         [](ZrWaitingWin *w) { w->deleteLater(); });
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QFutureWatcher<bool> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    const std::function<bool()> copy = function;
    // An empty function gives false here, as calling it would throw std::bad_function_call.
    QFuture<bool> future = QtConcurrent::run(QThreadPool::globalInstance(), [copy]() { return copy ? copy() : false; });
    watcher.setFuture(future);
    // The watcher reports an already finished future too, once the loop runs.
    loop.exec();
    const qint64 elapsed = clock.elapsed();
    // Short jobs are padded: after 200 ms of work the same loop runs for another 550 ms.
    if (elapsed < 750) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(750 - elapsed));
        loop.exec();
    }
    window->close();
    return future.result();
}

void ZrWaitingWin::paintEvent(QPaintEvent *event)
{
    ZrWidget::paintEvent(event);
    paintAnimation(event);
}
