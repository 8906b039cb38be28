#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QPoint>

class QWidget;

// Reports the watched widget's mouse moves, presses and releases (widget coordinates) before
// the widget sees them.
class ZRCONTROLS_EXPORT ZrWidgetMouseExtension : public QObject
{
    Q_OBJECT

public:
    explicit ZrWidgetMouseExtension(QWidget *widget);
    ZrWidgetMouseExtension(QWidget *widget, QObject *parent);
    ~ZrWidgetMouseExtension() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void mouseMoved(QPoint position);
    void mousePressed(QPoint position);
    void mouseReleased(QPoint position);
};
