#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits shown on every Show event.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWidgetShownExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWidgetShownExtension(QWidget *widget);
    ZrWidgetShownExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void shown();
};
