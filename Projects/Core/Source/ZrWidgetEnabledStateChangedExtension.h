#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits enabledStateChanged with the widget's enabled state on every EnabledChange.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWidgetEnabledStateChangedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWidgetEnabledStateChangedExtension(QWidget *widget);
    ZrWidgetEnabledStateChangedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void enabledStateChanged(bool);
};
