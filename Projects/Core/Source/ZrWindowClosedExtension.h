#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits closed when a Close event reaches the widget, before the widget decides
// on it: also for a close the widget then refuses.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWindowClosedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWindowClosedExtension(QWidget *widget);
    ZrWindowClosedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void closed();
};
