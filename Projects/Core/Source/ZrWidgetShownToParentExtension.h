#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits shownToParent on every ShowToParent event.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWidgetShownToParentExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWidgetShownToParentExtension(QWidget *widget);
    ZrWidgetShownToParentExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void shownToParent();
};
