#pragma once

#include "ZrControlsExport.h"

#include <QAction>
#include <QPointer>

class ZrDockContainer;

// "Move dock window": one command with a drop-down menu of the container's layouts, the way back
// to the main window and the mirror command. While the group is detached its default is the
// current layout, while attached the way back; the tool tip names the default.
class ZRCONTROLS_EXPORT ZrSwitchLayoutAction : public QAction
{
    Q_OBJECT
public:
    ZrSwitchLayoutAction(ZrDockContainer *container, QWidget *parent);
    ~ZrSwitchLayoutAction() override;

signals:
    void mirrorActiveLayout(bool mirror);
    void autoMirrorActivated(bool active);

private slots:
    void triggerDefaultAction(bool active = false);
    void updateDefaultAction(const QString &layout);
    void setActiveLayout(const QString &layout);
    void filterlayouts(bool leftside);
    void attachDockGroup();
    void detachDockGroup();

private:
    QAction *entryForLayout(const QString &layout) const;
    void updateToolTip();

    QPointer<ZrDockContainer> m_container;
    QAction *m_backAction = nullptr;
    QAction *m_currentAction = nullptr;
    QAction *m_leftAction = nullptr;
    QAction *m_rightAction = nullptr;
    QString m_currentLayoutText;
    QString m_toolTipTemplate;
    QString m_commandsLine;
    QString m_usedWithLine;
    bool m_filtered = false;
};
