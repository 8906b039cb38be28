#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// On ActivationChange emits activeStateChanged with the widget's isActiveWindow,
// then activated or deactivated.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWindowActiveStateChangedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWindowActiveStateChangedExtension(QWidget *widget);
    ZrWindowActiveStateChangedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void activeStateChanged(bool);
    void activated();
    void deactivated();
};
