#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits parentAboutToChange while the widget still has its old parent and
// parentChanged once the new one is set.
// Installed as event filter on the widget; it never consumes an event. Its Qt parent is the
// widget unless another parent is given. GUI thread only.
class ZRCORE_EXPORT ZrWidgeParentChangedExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWidgeParentChangedExtension(QWidget *widget);
    ZrWidgeParentChangedExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void parentChanged();
    void parentAboutToChange();
};
