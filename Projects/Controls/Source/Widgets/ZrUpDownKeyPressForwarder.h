#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QPointer>

class QWidget;

// While the source has the focus, Up, Down, Page Up and Page Down go to the target (its focus
// proxy when it has one) instead, so a search field can steer the list below it.
class ZRCONTROLS_EXPORT ZrUpDownKeyPressForwarder : public QObject
{
    Q_OBJECT

public:
    ZrUpDownKeyPressForwarder(QWidget *source, QWidget *target, QObject *parent);
    // Lives as long as the source.
    ZrUpDownKeyPressForwarder(QWidget *source, QWidget *target);
    ~ZrUpDownKeyPressForwarder() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Once the target is gone the keys stay with the source.
    QPointer<QWidget> m_target;
};
