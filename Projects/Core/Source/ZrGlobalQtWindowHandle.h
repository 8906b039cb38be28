#pragma once

#include "ZrCoreExport.h"
#include "ZrGlobalWindowHandle.h"

#include <QList>
#include <QMetaObject>

class QDockWidget;
class ZrEmbeddedWindowFocusExtension;

// The handle of a Qt widget that follows the widget by itself: its signals, event-filter
// extensions attached to it, and its embedded-window focus extension for the active state.
// A close the widget refuses is reported as closed and, once the close event has been
// handled, as shown again.
class ZRCORE_EXPORT ZrGlobalQtWindowHandle : public ZrGlobalWindowHandle
{
    Q_OBJECT
    friend class ZrGlobalWindowHandle;

public:
    ~ZrGlobalQtWindowHandle() override;

    bool isActive() const override;
    void activate() override;

signals:
    void triggerActivateWindow();

private:
    ZrGlobalQtWindowHandle(QWidget *window, const Pointer &parent, ZrWindowType type,
                           std::function<void()> activateCallback);

    void setActive(bool active);
    void setupDefaultConnections(QWidget *window);
    void setupActiveStateChangedConnections(QWidget *window);
    void switchToEmbeddedWindow(QWidget *window);
    void setupReparentConnections(QWidget *window);
    void setupDockWidgetConnections(QDockWidget *dockWidget);
    void clearActiveStateConnections();
    void clearAllConnections();
    void updateTopLevelState(QWidget *window);
    void checkStillShownAfterClose(QWidget *window);

    QList<QMetaObject::Connection> m_defaultConnections;
    QList<QMetaObject::Connection> m_activeStateConnections;
    ZrEmbeddedWindowFocusExtension *m_focusExtension = nullptr;
    std::function<void()> m_activateCallback;
};
