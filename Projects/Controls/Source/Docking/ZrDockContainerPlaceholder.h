#pragma once

#include "ZrControlsExport.h"

#include <QDockWidget>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QMainWindow;
class ZrDockContainer;
class ZrDockContainerSplitter;
class ZrDockContainerTabWidget;
class ZrMainWindowDockWidgetGroup;

// A leaf of a dock container layout: stands for the main window's dock of the same object name
// and, while attached, embeds that dock as its only child. Empty, recorded (dock known) or
// attached (dock embedded).
class ZRCONTROLS_EXPORT ZrDockContainerPlaceholder : public QWidget
{
    Q_OBJECT
public:
    ZrDockContainerPlaceholder(QWidget *owner, const QString &name);
    // Named after the dock; the dock is not recorded.
    ZrDockContainerPlaceholder(QWidget *owner, QDockWidget *dock);
    ~ZrDockContainerPlaceholder() override;

    // Records the dock and where it sits in the main window; null for either only releases.
    void setDockWidget(QDockWidget *dock, QMainWindow *mainWindow);
    void releaseDockWidget();
    // Embeds the recorded dock; false when attached already, nothing recorded or the dock is
    // still in its main window.
    bool attachDockWidget();
    // Gives the dock up (it stays recorded); false when not attached, nothing recorded or the
    // dock is in its main window.
    bool detachDockWidget();
    void clearConnections();

    bool hasDockWidget() const;
    bool isAttached() const;
    bool isDockInMainWindow() const;

    bool hasDockContainer() const;
    ZrDockContainer *container() const;
    void setContainer(ZrDockContainer *container);
    ZrMainWindowDockWidgetGroup *dockGroup() const;
    void setDockGroup(ZrMainWindowDockWidgetGroup *group);

    QDockWidget *dockWidget() const;
    QMainWindow *dockMainWindow() const;
    void setDockMainWindow(QMainWindow *mainWindow);
    Qt::DockWidgetArea dockArea() const;
    void setDockArea(Qt::DockWidgetArea area);
    QDockWidget::DockWidgetFeatures dockFeatures() const;
    void setDockFeatures(QDockWidget::DockWidgetFeatures features);
    bool dockFloating() const;
    void setDockFloating(bool floating);
    void setDockParent(QWidget *parent);
    void setDockWindowState(Qt::WindowStates state);

    // Without a dock the stored flag; in a tab widget whether its tab is visible; else the dock's.
    bool dockVisible() const;
    bool dockVisibleToParent() const;
    void setDockVisible(bool visible);

    ZrDockContainerSplitter *placeholderSplitter() const;
    ZrDockContainerTabWidget *placeholderTabWidget() const;

private:
    void closeEmbeddedDock();
    void setTabVisible(bool visible);

    QString m_name;
    QDockWidget *m_dockWidget = nullptr;
    QMainWindow *m_dockMainWindow = nullptr;
    QWidget *m_dockParent = nullptr;
    QWidget *m_owner = nullptr;
    Qt::DockWidgetArea m_dockArea = Qt::NoDockWidgetArea;
    QDockWidget::DockWidgetFeatures m_dockFeatures;
    Qt::WindowStates m_dockWindowState;
    bool m_visible = true;
    bool m_dockFloating = false;
    QList<QMetaObject::Connection> m_connections;
    // Extensions put on the dock while it is attached; removed with the connections.
    QList<QPointer<QObject>> m_extensions;
    bool m_attached = false;
    ZrMainWindowDockWidgetGroup *m_dockGroup = nullptr;
    ZrDockContainer *m_container = nullptr;
    QMetaObject::Connection m_destroyedConnection;
};
