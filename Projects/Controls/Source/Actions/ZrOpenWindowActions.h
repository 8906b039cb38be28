/*
 * Offers the windows of the suite as ready-made QActions for menus and tool bars. Every class here
 * has the same shape: a constructor taking the shared ZrOpenableWindows and a parent, one public
 * slot open(), and one shared pointer as its sole data member. A trigger leads to open(), which
 * turns to the object held in m_windows. The classes have no common base below QAction, so a
 * change to the pattern has to be made in each of them. Many actions can share one
 * ZrOpenableWindows object, which then lives at least as long as the last of them.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QAction>

#include <memory>

// The forward declaration is enough here, because std::shared_ptr may point to an incomplete type.
// Code that calls into the object needs the full class definition.
class ZrOpenableWindows;

// One action per standard window of the suite: a fixed caption, icon, shortcut and status tip;
// triggering it asks the openable windows to open that window. Each keeps its share of the
// openable windows for as long as it lives.

class ZRCONTROLS_EXPORT ZrOpenStartCenterAction : public QAction
{
    Q_OBJECT

public:
    // The parent has no default, so the caller must decide: a QObject parent deletes the action
    // along with itself, while nullptr leaves the deletion to the caller.
    ZrOpenStartCenterAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenStartCenterAction() override;

public slots:
    // Being public, it can also be called directly or connected to another signal. Such a call
    // bypasses the enabled check that QAction makes before it emits triggered.
    void open();

private:
    // Members go before the QAction base, so a handler of the destroyed signal must not call
    // open() any more. Were the ZrOpenableWindows object to own this action, the two would keep
    // each other alive.
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenProjectsAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenProjectsAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenProjectsAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenAdressesAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenAdressesAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenAdressesAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenGlobalHistoryAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenGlobalHistoryAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenGlobalHistoryAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenGlobalEventsAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenGlobalEventsAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenGlobalEventsAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenGlobalTodosAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenGlobalTodosAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenGlobalTodosAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenGlobalEmailInboxAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenGlobalEmailInboxAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenGlobalEmailInboxAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenGlobalEmailOutboxAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenGlobalEmailOutboxAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenGlobalEmailOutboxAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenGlobalEmailsInTransitAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenGlobalEmailsInTransitAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenGlobalEmailsInTransitAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenCalendarAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenCalendarAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenCalendarAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenDossierAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenDossierAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenDossierAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenNotifierAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenNotifierAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenNotifierAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

class ZRCONTROLS_EXPORT ZrOpenCadAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenCadAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenCadAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};

// A class for a further window needs Q_OBJECT as these do: it makes open() known as a slot and
// gives the class its own translation context.
class ZRCONTROLS_EXPORT ZrOpenWindowListAction : public QAction
{
    Q_OBJECT

public:
    ZrOpenWindowListAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent);
    ~ZrOpenWindowListAction() override;

public slots:
    void open();

private:
    std::shared_ptr<ZrOpenableWindows> m_windows;
};
