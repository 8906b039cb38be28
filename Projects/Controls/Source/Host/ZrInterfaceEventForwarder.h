#pragma once

#include "ZrControlsExport.h"

#include <QObject>

class QKeyEvent;
class ZrWinBaseInterface;

// Relays the Qt signals of a host's control to the host's callbacks.
class ZRCONTROLS_EXPORT ZrInterfaceEventForwarder : public QObject
{
    Q_OBJECT

public:
    using ClickCallback = void (*)(void *self);

    explicit ZrInterfaceEventForwarder(ZrWinBaseInterface *owner);
    ~ZrInterfaceEventForwarder() override;

    void setClickCallback(ClickCallback callback);

public slots:
    void forwardKeyPressed(QKeyEvent *event);
    // Calls the click callback, when set, with the owner's self pointer.
    void onHtmlLabelClicked();

private:
    ZrWinBaseInterface *m_owner;
    ClickCallback m_clickCallback = nullptr;
};
