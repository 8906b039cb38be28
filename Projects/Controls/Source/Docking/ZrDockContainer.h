#pragma once

#include "ZrControlsExport.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QDockWidget;
class QMainWindow;
class QScreen;
class QVBoxLayout;
class ZrDockContainerBuilder;
class ZrDockContainerLayout;
class ZrDockContainerPlaceholder;
class ZrDockContainerSplitter;
class ZrMainWindowDockWidgetGroup;
class ZrSettingsStore;
class ZrWindowClosedExtension;

// A separate window that takes over the docks of one main-window dock group and arranges them in
// one of its named layouts. Attaching moves the group's docks into the placeholders of a layout
// and shows the window; detaching gives them back to the main window and hides it. The state of
// every layout is kept as JSON in the settings store under the container's object name.
class ZRCONTROLS_EXPORT ZrDockContainer : public QWidget
{
    Q_OBJECT
public:
    // The builder is not used; the layouts become children of the container.
    ZrDockContainer(const QString &name, std::shared_ptr<ZrSettingsStore> store,
                    QMainWindow *mainWindow, ZrDockContainerBuilder *builder,
                    const QMap<QString, ZrDockContainerLayout *> &layouts);
    ~ZrDockContainer() override;

    QString activeLayout() const;
    QString lastActiveLayout() const;
    QStringList layouts() const;
    bool hasLayout(const QString &key) const;
    bool hasLayout() const;
    bool setActiveLayout(const QString &key);

    // Null gives false with nothing installed; the group registered already gives true with
    // nothing added. False when a dock of the group has no placeholder or the group has no main
    // window.
    bool registerDockGroup(ZrMainWindowDockWidgetGroup *group);
    bool unregisterDockGroup();
    ZrMainWindowDockWidgetGroup *dockGroup() const;
    bool hasDockGroup() const;

    bool attachDockGroup(const QString &key);
    bool attachDockGroup();
    bool detachDockGroup();
    bool isDockGroupAttched() const;

    QList<QKeySequence> closingShortcuts() const;
    void setClosingShortcut(const QKeySequence &sequence);
    void setClosingShortcuts(const QList<QKeySequence> &sequences);
    void setDefaultRawSettingString(const QString &text);

    bool loadSettings();
    bool loadDefaultSettings();
    void saveSettings();
    void saveDefaultSettings();

    // Copies of the layout actions and the back-to-main-window action that follow them.
    QList<QAction *> createSwitchLayoutActions(QObject *parent);
    QAction *createToggleDetachAction(QObject *parent);
    // Null without layouts.
    QAction *createSwitchLayoutAction(QWidget *parent);
    QAction *getMirrorLayoutAction();
    QAction *getAutoMirrorLayoutAction();

    // Docks of the active layout: all, and those with a visible recorded dock.
    int countDocks() const;
    int countVisibleChilds() const;

signals:
    void shown();
    void hidden();
    void closed();
    void layoutChanged(const QString &layout);
    void defaultLayoutChanged(const QString &layout);
    void dockGroupAttached();
    void dockGroupDetached();
    void widgetAttached(QWidget *widget);
    void widgetDetached(QWidget *widget);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool registerDock(QDockWidget *dock, QMainWindow *mainWindow) const;
    bool unregisterDock(QDockWidget *dock) const;
    bool isDockAttached(QDockWidget *dock) const;
    QString layoutForAttachedDock(QDockWidget *dock) const;
    ZrDockContainerPlaceholder *findPlaceholder(const QString &key, const QString &name) const;
    QList<ZrDockContainerPlaceholder *> findPlaceholders(const QString &name) const;
    Qt::DockWidgetArea namedMainWindowArea(const QString &name) const;
    void mirrorLayout(ZrDockContainerLayout *layout, bool moveMainWindowDocks);
    void mirrorAllLayout(bool moveMainWindowDocks);
    QRect calculateDockContainerGeometry() const;
    void setDockContainerGeometry();
    void mainWindowScreenChanged(QScreen *screen);
    void connectMainWindowScreen();
    void closeAttachedDocks();
    ZrDockContainerSplitter *splitterForPlaceholder(ZrDockContainerPlaceholder *placeholder) const;
    ZrDockContainerSplitter *splitterForWidget(QWidget *widget) const;
    bool setSettings(const QByteArray &bytes);
    QByteArray defaultRawSetting() const;
    void dropGroupClosingHooks();

    QMap<QString, ZrDockContainerLayout *> m_layoutsByKey;
    ZrDockContainerLayout *m_activeLayoutWidget = nullptr;
    QString m_lastActiveLayoutName;
    QMap<QPair<QString, QString>, ZrDockContainerPlaceholder *> m_placeholders;
    // The group may go first (its destructor detaches it).
    QPointer<ZrMainWindowDockWidgetGroup> m_group;
    bool m_groupAttached = false;
    QAction *m_toggleDetachAction = nullptr;
    QAction *m_mirrorLayoutAction = nullptr;
    QAction *m_autoMirrorLayoutAction = nullptr;
    bool m_autoMirror = true;
    QList<QAction *> m_switchLayoutActions;
    QByteArray m_mainWindowState;
    Qt::LayoutDirection m_mainWindowLayoutDirection = Qt::LeftToRight;
    QPointer<QScreen> m_mainWindowScreen;
    QRect m_dockContainerGeometry;
    std::shared_ptr<ZrSettingsStore> m_settingsStore;
    QPointer<QMainWindow> m_mainWindow;
    QList<QKeySequence> m_closingShortcutList;
    // What the last registration added to hide its group; replaced by the next one.
    QList<QAction *> m_groupClosingActions;
    QPointer<ZrWindowClosedExtension> m_groupClosedExtension;
    QString m_defaultRawSettingString;
    QVBoxLayout *m_layout = nullptr;
    QMetaObject::Connection m_screenConnection;
};
