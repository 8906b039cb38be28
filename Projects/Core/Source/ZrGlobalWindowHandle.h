#pragma once

#include "ZrCoreExport.h"
#include "ZrWindowType.h"
#include "ZrWindowTypes.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QWidget;

// The process-wide stand-in for one window of the program: a Qt widget, a raw Qt window whose
// owner reports its state, or a foreign host's form known by an opaque pointer. Every handle
// has an id unique in the process (never 0, never reused), a logical parent handle, the
// window's title, icon and state flags, and signals through which the window list follows it.
// Handles are made by the static factories only, shared by std::shared_ptr whose deleter calls
// deleteLater, and kept in one handle list until they report their window destroyed. At most
// one handle is flagged active. GUI thread only; nothing here logs or throws.
class ZRCORE_EXPORT ZrGlobalWindowHandle : public QObject
{
    Q_OBJECT
public:
    using Pointer = std::shared_ptr<ZrGlobalWindowHandle>;
    using InternalWindowPointer = std::variant<HWND, unsigned int *, QWidget *>;
    enum InternalWindowType { NativeWindow = 0, DelphiForm = 1, QtWidget = 2 };

    ~ZrGlobalWindowHandle() override;

    virtual unsigned int handleId() const;
    virtual Pointer logicalParent();
    virtual QString windowTitle();
    virtual QIcon windowIcon();
    virtual bool isValid() const;
    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual bool isEnabled() const;
    virtual bool isVisible() const;
    virtual bool isClosed() const;
    virtual bool isDestroyed() const;
    virtual bool isWindow() const;
    virtual bool isDockWindow() const;
    virtual bool isTabbified() const;
    virtual Qt::WindowStates windowState();

    InternalWindowPointer internalWindowPointer();
    InternalWindowType internalWindowType();
    bool isMsHWND() const;
    bool isDelphiForm() const;
    bool isQtWidget() const;

    static Pointer GetOrCreateHandle(QWidget *window, const Pointer &parent, ZrWindowType type,
                                     std::function<void()> activateCallback);
    static Pointer GetOrCreateHandle(QWidget *window, ZrWindowType type,
                                     std::function<void()> activateCallback);
    static Pointer GetOrCreateHandle(unsigned int *form, ZrWindowType type);
    static Pointer GetOrCreateRawHandle(QWidget *window, const Pointer &parent,
                                        std::function<void()> activateCallback, ZrWindowType type);
    static Pointer GetOrCreateRawHandle(QWidget *window, std::function<void()> activateCallback,
                                        ZrWindowType type);
    static Pointer GetHandle(unsigned int id);
    static Pointer GetHandle(const QWidget *window);
    static Pointer GetHandle(unsigned int *form);
    static bool ExistHandle(unsigned int id);
    static bool ExistHandle(const QWidget *window);
    static bool ExistHandle(unsigned int *form);
    static const std::vector<Pointer> &GetAllHandles();
    static Pointer GetMainWindowHandle();
    static void AddToHandleList(const Pointer &handle);
    static void RemoveFromHandleList(unsigned int id);

signals:
    void windowActiveStateChanged(bool active);
    void windowActivated();
    void windowDeactivated();
    void windowVisibilityChanged(bool visible);
    void windowShown();
    void windowHidden();
    void windowClosed();
    void windowDestroyed();
    void windowTitleChanged(const QString &title);
    void windowIconChanged(const QIcon &icon);
    void windowEnabledStateChanged(bool enabled);
    void windowTopLevelStateChanged(bool topLevel);
    void windowStateChanged(Qt::WindowStates state);

protected:
    ZrGlobalWindowHandle(InternalWindowPointer window, const Pointer &parent, ZrWindowType type);

    unsigned int createNewHandleId();

    // The state reports of the variants; each changes the flags and emits as documented.
    // beforeSignal runs after the flags changed and before windowDestroyed is emitted.
    void reportDestroyed(const std::function<void()> &beforeSignal = {});
    void reportShown();
    void reportHidden();
    void reportClosed();
    void reportTitle(const QString &title);
    void reportIcon(const QIcon &icon);
    void reportEnabled(bool enabled);
    void reportWindowState(Qt::WindowStates state);
    void reportActive(bool active);
    bool activeFlag() const;

    // Set by a variant right after construction, and by the Qt variant's top-level update.
    void setInitialState(const QString &title, const QIcon &icon, bool enabled, bool visible,
                         bool closed, Qt::WindowStates state);
    void setWindowFlag(bool window);
    void setDockWindowFlag(bool dockWindow);
    void setTabbifiedFlag(bool tabbified);

    template<class Handle, class... Arguments>
    static Pointer makeHandle(Arguments &&...arguments)
    {
        Pointer handle(new Handle(std::forward<Arguments>(arguments)...),
                       [](ZrGlobalWindowHandle *object) { object->deleteLater(); });
        AddToHandleList(handle);
        return handle;
    }

private:
    void deactivateOthers();

    unsigned int m_handleId;
    Pointer m_logicalParent;
    ZrWindowType m_windowType;
    InternalWindowPointer m_window;
    QString m_windowTitle;
    QIcon m_windowIcon;
    bool m_active = false;
    bool m_enabled = false;
    bool m_visible = false;
    bool m_closed = true;
    bool m_destroyed = false;
    bool m_isWindow = true;
    bool m_dockWindow = false;
    bool m_tabbified = false;
    Qt::WindowStates m_windowState = Qt::WindowNoState;
};
