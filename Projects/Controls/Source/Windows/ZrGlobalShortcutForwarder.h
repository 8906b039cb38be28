#pragma once

#include "ZrControlsExport.h"

#include <QObject>

class QWidget;

// Hands every key press with Ctrl and Shift held from the source widget to the target, which
// must outlive the forwarder.
class ZRCONTROLS_EXPORT ZrGlobalShortcutForwarder : public QObject
{
    Q_OBJECT

public:
    ZrGlobalShortcutForwarder(QWidget *source, QWidget *target);
    ZrGlobalShortcutForwarder(QWidget *source, QWidget *target, QObject *parent);
    ~ZrGlobalShortcutForwarder() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target = nullptr;
};
