#pragma once

#include "ZrControlsExport.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QMainWindow;
class ZrDockContainer;
class ZrDockWindowContextMenuAction;
class ZrMainWindowDockWidgetGroupPrivate;
class ZrSettingsStore;
class ZrSettingsXmlReader;
class ZrSettingsXmlWriter;

// A family of docks of one main window: a leading dock and child docks (some tabified), shown
// and hidden as a whole. Remembers each dock's visibility, floating state, area and floating
// geometry, the dock on top of each area's tab stack and the arrangement the docks were added
// in; closes docks on Escape; saves its state as XML in a settings store when the main window
// closes. A child of the main window.
class ZRCONTROLS_EXPORT ZrMainWindowDockWidgetGroup : public QObject
{
    Q_OBJECT
public:
    enum ZrDockGroupFilter { childDock = 0, leadingDock = 1, anyDock = 3, tabifiedChildDock = 4 };
    Q_ENUM(ZrDockGroupFilter)
    enum ZrDockFlag { defaultHidden = 1, defaultFloating = 2 };
    Q_DECLARE_FLAGS(ZrDockFlags, ZrDockFlag)
    Q_FLAG(ZrDockFlags)
    enum ZrDockClosingFlag { closeThisOnEscape = 1, closeAllOnEscape = 2 };
    Q_DECLARE_FLAGS(ZrDockClosingFlags, ZrDockClosingFlag)
    Q_FLAG(ZrDockClosingFlags)

    struct DockInfo
    {
        std::function<bool()> closingCondition;
        Qt::DockWidgetArea area = Qt::NoDockWidgetArea;
        QString name;
        ZrDockFlags flags;
        ZrDockClosingFlags closingFlags;
        QDockWidget *dock = nullptr;
        QRect undockedGeometry;
        bool visible = true;
        bool tabified = false;
        bool floating = false;
        bool restoreGeometryOnUndock = true;
        bool geometryValid = true;
        bool geometryChanged = false;
        bool tabbedChild = false;
        ZrDockGroupFilter filter = childDock;
    };

    ZrMainWindowDockWidgetGroup(const QIcon &icon, const QString &name,
                                std::shared_ptr<ZrSettingsStore> store, const QString &settingsKey,
                                QMainWindow *mainWindow);
    ZrMainWindowDockWidgetGroup(const QString &name, std::shared_ptr<ZrSettingsStore> store,
                                const QString &settingsKey, QMainWindow *mainWindow);
    ~ZrMainWindowDockWidgetGroup() override;

    void addLeadingWidget(Qt::DockWidgetArea area, QDockWidget *dock, ZrDockFlags flags,
                          ZrDockClosingFlags closingFlags, std::function<bool()> closingCondition);
    void addChildWidget(Qt::DockWidgetArea area, QDockWidget *dock, ZrDockGroupFilter filter,
                        ZrDockFlags flags, ZrDockClosingFlags closingFlags,
                        std::function<bool()> closingCondition);
    // Tabifies the docks in list order; current goes on top of the area's tab stack.
    void addTabifiedChildWidgets(Qt::DockWidgetArea area, const QList<QDockWidget *> &docks,
                                 QDockWidget *current, ZrDockFlags flags,
                                 ZrDockClosingFlags closingFlags,
                                 std::function<bool()> closingCondition);
    // Takes the window and the saved state; geometries count only when they were saved.
    void applyTo(QMainWindow *window);

    QList<QDockWidget *> all(ZrDockGroupFilter filter) const;
    // Two child docks or more.
    bool hasChilds() const;
    bool hasLeader() const;
    bool allChildsVisible() const;
    bool groupHidden() const;
    bool isVisible() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    QDockWidget *getDockByObjectName(const QString &name) const;
    // Created with the parent on the first call.
    ZrDockWindowContextMenuAction *getWindowMenuAction(QWidget *parent);
    QIcon icon() const;
    QString name() const;
    QMainWindow *mainWindow() const;
    // The current record of a dock of the group; an empty record for other docks.
    DockInfo dockInfo(QDockWidget *dock) const;
    // The container is not owned; binding registers the group with it.
    ZrDockContainer *dockContainer() const;
    void setDockContainer(ZrDockContainer *container);
    bool hasDockContainer() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void showGroup();
    void hideGroup();
    void toogleVisibility();
    void saveState();
    void restoreState();
    void restoreDefaultState();

signals:
    void visibilityChanged(bool visible);

private slots:
    void dockTabStackChanged(bool visibility);
    void slotDockTopLevelChanged(bool topLevel);
    void slotDockLocationChanged(Qt::DockWidgetArea area);

private:
    friend class ZrDockWindowContextMenuAction;

    void addDock(Qt::DockWidgetArea area, QDockWidget *dock, ZrDockGroupFilter filter,
                 bool tabified, ZrDockFlags flags, ZrDockClosingFlags closingFlags,
                 const std::function<bool()> &closingCondition);
    void registerEventFilterOn(QDockWidget *dock);
    QString writeStateXml() const;
    bool readStateXml(const QString &text);

    std::unique_ptr<ZrMainWindowDockWidgetGroupPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZrMainWindowDockWidgetGroup::ZrDockFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZrMainWindowDockWidgetGroup::ZrDockClosingFlags)

// One DockInfo element of the group's state XML.
ZRCONTROLS_EXPORT void writeDockInfo(ZrSettingsXmlWriter &writer,
                                     const ZrMainWindowDockWidgetGroup::DockInfo &info);
// Reads the next DockInfo element into the record.
ZRCONTROLS_EXPORT void readDockInfo(ZrSettingsXmlReader &reader,
                                    ZrMainWindowDockWidgetGroup::DockInfo &info);
