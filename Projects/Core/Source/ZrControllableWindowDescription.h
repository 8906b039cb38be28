/*
 * Declares a window interface implementation that answers from its own fields instead of from a
 * live window. The setters are not part of the inherited interface, so code holding only a
 * ZrControllableWindow can read a description but not fill it.
 */
#pragma once

#include "ZrControllableWindow.h"
#include "ZrCoreExport.h"

#include <QIcon>
#include <QString>

// Only pointers to these types are used, so forward declarations are enough and users of this
// header do not pull in their definitions.
class QWidget;
class ZrDockWindow;

// A copyable snapshot of a controllable window, filled through its setters; the constructors
// read nothing from their argument. isHidden answers the negation of the visible flag;
// activate does nothing.
class ZRCORE_EXPORT ZrControllableWindowDescription : public ZrControllableWindow
{
public:
    // Explicit, so that a widget pointer cannot silently turn into a description that holds none
    // of the widget's data.
    explicit ZrControllableWindowDescription(QWidget *widget);
    explicit ZrControllableWindowDescription(ZrDockWindow *dockWindow);
    ZrControllableWindowDescription(const ZrControllableWindowDescription &other);
    ZrControllableWindowDescription &operator=(const ZrControllableWindowDescription &other);
    ~ZrControllableWindowDescription() override;

    QString name() override;
    unsigned int winId() const override;
    int type() const override;
    QIcon icon() override;
    bool isActive() const override;
    void activate() override;
    bool isEnabled() const override;
    bool isEmbeddedWindow() const override;
    bool isDockWindow() const override;
    bool isTopLevel() const override;
    bool isHidden() const override;
    bool isClosed() const override;
    bool isDestroyed() const override;
    Qt::WindowStates windowState() override;

    void setName(const QString &name);
    void setWinId(unsigned int winId);
    void setType(int type);
    void setIcon(const QIcon &icon);
    void setActive(bool active);
    void setEnabled(bool enabled);
    void setEmbeddedWindow(bool embeddedWindow);
    void setDockWindow(bool dockWindow);
    void setTopLevel(bool topLevel);
    void setVisible(bool visible);
    void setClosed(bool closed);
    void setDestroyed(bool destroyed);
    void setWindowState(Qt::WindowStates state);

private:
    QString m_name;
    // The pointer constructors initialise nothing, so the plain members from here on rely on these
    // defaults; a new one without a default would be read uninitialised.
    quint32 m_winId = 0;
    int m_type = 0;
    QIcon m_icon;
    bool m_active = false;
    bool m_enabled = false;
    bool m_embeddedWindow = false;
    bool m_dockWindow = false;
    bool m_topLevel = false;
    // Starts as false, so a description counts as hidden until setVisible(true) is called.
    bool m_visible = false;
    bool m_closed = false;
    bool m_destroyed = false;
    Qt::WindowStates m_windowState = Qt::WindowNoState;
};
