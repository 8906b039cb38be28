#pragma once

#include "ZrCoreExport.h"
#include "ZrGlobalWindowHandle.h"

#include <QList>
#include <QMetaObject>

// The handle of a foreign host's form, known only by an opaque form pointer. The host reports
// the form's state through the formEmit signals and is called back with the handle id when the
// handle is activated. Its logical parent is the main window handle of its creation.
class ZRCORE_EXPORT ZrGlobalDelpiWindowHandle : public ZrGlobalWindowHandle
{
    Q_OBJECT
    friend class ZrGlobalWindowHandle;

public:
    using ActivateHandler = void (*)(unsigned int handleId);

    ~ZrGlobalDelpiWindowHandle() override;

    bool isActive() const override;
    void activate() override;
    void setActivateDelphiFormHandler(ActivateHandler handler);

signals:
    void triggerActivateWindow();
    void formEmitWindowTitleChanged(const QString &title);
    void formEmitActiveStateChanged(bool active);
    void formEmitActivated();
    void formEmitDeactivated();
    void formEmitVisibilityChanged(bool visible);
    void formEmitShown();
    void formEmitHidden();
    void formEmitClosed();
    void formEmitDestroyed();

private:
    ZrGlobalDelpiWindowHandle(unsigned int *form, ZrWindowType type);

    QList<QMetaObject::Connection> m_connections;
    ActivateHandler m_activateHandler = nullptr;
};
