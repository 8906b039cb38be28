#pragma once

#include "ZrCoreExport.h"
#include "ZrGlobalWindowHandle.h"

#include <QList>
#include <QMetaObject>

// The handle of a Qt widget that it does not watch: the owner reports the window's state by
// emitting the widgetEmit signals. isActive always answers false.
class ZRCORE_EXPORT ZrGlobalQtRawWindowHandle : public ZrGlobalWindowHandle
{
    Q_OBJECT
    friend class ZrGlobalWindowHandle;

public:
    ~ZrGlobalQtRawWindowHandle() override;

    bool isActive() const override;
    void activate() override;

signals:
    void widgetEmitWindowTitleChanged(const QString &title);
    void widgetEmitWindowIconChanged(const QIcon &icon);
    void widgetEmitActiveStateChanged(bool active);
    void widgetEmitActivated();
    void widgetEmitEnabledStateChanged(bool enabled);
    void widgetEmitDeactivated();
    void widgetEmitVisibilityChanged(bool visible);
    void widgetEmitShown();
    void widgetEmitHidden();
    void widgetEmitClosed();
    void widgetEmitDestroyed();

private:
    ZrGlobalQtRawWindowHandle(QWidget *window, const Pointer &parent,
                              std::function<void()> activateCallback, ZrWindowType type);

    QList<QMetaObject::Connection> m_connections;
    std::function<void()> m_activateCallback;
};
