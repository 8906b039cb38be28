#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QDockWidget>
#include <QList>
#include <QMetaObject>

#include <functional>
#include <memory>

class ZrEmbeddedWindowFocusExtension;
class ZrGlobalWindowHandle;
class ZrWindowManager;

// A dock widget that is a window of its own: active while focus is inside it (embedded native
// windows included), activatable from the window manager's list and switcher when built with
// one, optionally the leader (its title text gets a colour of its own while active), and with a
// title bar painted by ZrDockWindowStyle. The window's parent is always the top-level window of
// the parent given.
class ZRCONTROLS_EXPORT ZrDockWindow : public QDockWidget, public ZrDpiAwareWidget<ZrDockWindow>
{
    Q_OBJECT
public:
    using ClosedCallback = std::function<void(ZrDockWindow &)>;

    explicit ZrDockWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit ZrDockWindow(const QString &title, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ZrDockWindow(std::shared_ptr<ZrWindowManager> manager, QWidget *parent, std::function<void()> onActivate,
                 Qt::WindowFlags flags = {});
    ZrDockWindow(const QString &title, std::shared_ptr<ZrWindowManager> manager, QWidget *parent,
                 std::function<void()> onActivate, Qt::WindowFlags flags = {});
    ~ZrDockWindow() override;

    // Whether the dock stays visible while its main window shows full screen.
    virtual bool shouldBeVisibleInMainWindowFullScreen() const;

    bool isActive() const;
    bool isLeader() const;

    // Sets the content. A dock without a title of its own takes the widget's title and icon and
    // follows their changes; emits widgetChanged.
    void setWidget(QWidget *widget);

    ClosedCallback getClosedCallbackFunction() const;
    // Called with the dock after every accepted close.
    void setClosedCallbackFunction(const ClosedCallback &callback);

public slots:
    void activate();
    void setLeader(bool leader);

signals:
    void activated();
    void deactivated();
    void activeStateChanged(bool active);
    void closed();
    void widgetChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setup();
    void createHandle(QWidget *parent, std::function<void()> onActivate);
    void registerOnWindowManager(QWidget *parent);
    void unregisterFromWindowManager();

    std::shared_ptr<ZrWindowManager> m_windowManager;
    std::shared_ptr<ZrGlobalWindowHandle> m_windowHandle;
    QList<QMetaObject::Connection> m_widgetConnections;
    ClosedCallback m_closedCallback;
    ZrEmbeddedWindowFocusExtension *m_focusExtension = nullptr;
    QList<QMetaObject::Connection> m_extensionConnections;
    bool m_leader = false;
};
