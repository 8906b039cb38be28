/*
 * Holds the data behind a dock group: a record per dock and the dock on top of each area's tab
 * stack, both in a current and a default set. The helpers key the tab-stack maps by the four
 * single areas, and setOnTop relies on them to turn other areas away.
 */
#pragma once

#include "ZrMainWindowDockWidgetGroup.h"

#include <QHash>
#include <QMap>
#include <QMetaObject>
#include <QPointer>

class QAction;
class QDockWidget;
class QMainWindow;
class ZrDockContainer;

namespace ZrDockGroupAreas {

inline const Qt::DockWidgetArea singleAreas[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                                 Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};

// Compares whole values instead of testing bits, so left and right combined (1 | 2 = 3) fails, as
// does Qt::NoDockWidgetArea.
inline bool isSingleArea(int area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea
        || area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

inline QMap<Qt::DockWidgetArea, QDockWidget *> emptyOnTop()
{
    QMap<Qt::DockWidgetArea, QDockWidget *> onTop;
    for (Qt::DockWidgetArea area : singleAreas)
        onTop.insert(area, nullptr);
    return onTop;
}

} // namespace ZrDockGroupAreas

class ZrMainWindowDockWidgetGroupPrivate
{
public:
    QIcon icon;
    QString name;
    std::shared_ptr<ZrSettingsStore> settingsStore;
    QString settingsKey;
    QMainWindow *mainWindow = nullptr;
    // The plain pointer keys neither keep a dock alive nor vanish when it is deleted.
    QMap<QDockWidget *, ZrMainWindowDockWidgetGroup::DockInfo> docks;
    QMap<QDockWidget *, ZrMainWindowDockWidgetGroup::DockInfo> defaultDocks;
    QMap<Qt::DockWidgetArea, QDockWidget *> onTop = ZrDockGroupAreas::emptyOnTop();
    QMap<Qt::DockWidgetArea, QDockWidget *> defaultOnTop = ZrDockGroupAreas::emptyOnTop();
    bool hidden = true;
    bool stateRestored = false;
    ZrDockWindowContextMenuAction *windowMenuAction = nullptr;
    QAction *openAllAction = nullptr;
    QAction *closeAction = nullptr;
    QList<QAction *> windowActions;
    // The signal connections made by showGroup, per dock.
    QHash<QDockWidget *, QList<QMetaObject::Connection>> shownConnections;
    // The container may go first.
    QPointer<ZrDockContainer> dockContainer;

    // Other areas are ignored, so no fifth key gets in; a null dock empties the entry but keeps
    // its key.
    void setOnTop(Qt::DockWidgetArea area, QDockWidget *dock)
    {
        if (ZrDockGroupAreas::isSingleArea(area))
            onTop[area] = dock;
    }
};
