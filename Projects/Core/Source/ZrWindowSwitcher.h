#pragma once

#include "ZrCoreExport.h"

#include <QObject>

// A window switcher in the manner of a task switcher: opened, stepped and closed by the
// keyboard filter (ZrWindowSwitcherShortcutEventFilterExtension); the controls library draws it.
class ZRCORE_EXPORT ZrWindowSwitcher : public QObject
{
    Q_OBJECT
public:
    enum class Direction { forward = 0, backward = 1 };
    Q_ENUM(Direction)

    explicit ZrWindowSwitcher(QObject *parent);
    ~ZrWindowSwitcher() override;

public slots:
    virtual void startSwitcher(ZrWindowSwitcher::Direction direction) = 0;
    virtual void releaseSwitcher() = 0;
    virtual void cancelSwitcher() = 0;
    virtual void nextWindow() = 0;
    virtual void previousWindow() = 0;
    virtual void handleKeyLeftPressed() = 0;
    virtual void handleKeyRightPressed() = 0;

signals:
    void switcherStarted();
    void switcherStopped();
    void windowActivated();
};
