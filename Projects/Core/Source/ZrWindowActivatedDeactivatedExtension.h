#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits activeStateChanged(true) and activated on WindowActivate,
// activeStateChanged(false) and deactivated on WindowDeactivate.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWindowActivatedDeactivatedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWindowActivatedDeactivatedExtension(QWidget *widget);
    ZrWindowActivatedDeactivatedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void activeStateChanged(bool);
    void activated();
    void deactivated();
};
