#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits entered on Enter and left on Leave.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWidgetEnteredLeavedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWidgetEnteredLeavedExtension(QWidget *widget);
    ZrWidgetEnteredLeavedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void entered();
    void left();
};
