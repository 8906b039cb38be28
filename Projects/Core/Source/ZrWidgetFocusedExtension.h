#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits focused on every FocusIn, whatever its reason.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWidgetFocusedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWidgetFocusedExtension(QWidget *widget);
    ZrWidgetFocusedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void focused();
};
