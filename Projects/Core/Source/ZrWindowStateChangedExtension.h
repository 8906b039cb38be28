#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits windowStateChanged with the widget's window state on every WindowStateChange.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWindowStateChangedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWindowStateChangedExtension(QWidget *widget);
    ZrWindowStateChangedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void windowStateChanged(Qt::WindowStates);
};
