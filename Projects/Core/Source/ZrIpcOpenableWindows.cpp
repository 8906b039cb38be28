/*
 * Maps the open methods to command names, which execute sends to the IPC object that the factory
 * yields. The object is fetched anew for each command and not kept. openCad sends no command: it
 * works on the widgets of this process or posts a key event, and uses the factory only to decide
 * whether to act.
 */
#include "ZrIpcOpenableWindows.h"

#include "ZrCoreApplication.h"
#include "ZrIIpcObject.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

ZrIpcOpenableWindows::ZrIpcOpenableWindows(ZrIpcObjectFactory factory)
    : m_factory(std::move(factory))
{ }

void ZrIpcOpenableWindows::execute(const char *command)
{
    if (ZrIIpcObject *object = m_factory())
        object->CallExecuteFunction(command, 0, "");
}

void ZrIpcOpenableWindows::openStartCenter()
{
    execute("ShowStartCenter");
}

void ZrIpcOpenableWindows::openProjects()
{
    execute("EditProject");
}

void ZrIpcOpenableWindows::openAddresses()
{
    execute("EditAddress");
}

void ZrIpcOpenableWindows::openGlobalHistory()
{
    execute("EditProtocol");
}

void ZrIpcOpenableWindows::openGlobalEvents()
{
    execute("EditEvents");
}

void ZrIpcOpenableWindows::openGlobalTodos()
{
    execute("EditTodos");
}

void ZrIpcOpenableWindows::openGlobalEMailInbox()
{
    execute("ShowEmailsInbound");
}

void ZrIpcOpenableWindows::openGlobalEMailOutbox()
{
    execute("ShowEmailsOutbound");
}

void ZrIpcOpenableWindows::openGlobalEmailsInTransit()
{
    execute("ShowEmailsInTransit");
}

void ZrIpcOpenableWindows::openCalendar()
{
    execute("EditScheduler");
}

void ZrIpcOpenableWindows::openDossier()
{
    execute("EditDossier");
}

void ZrIpcOpenableWindows::openNotifier()
{
    execute("ShowNotifier");
}

void ZrIpcOpenableWindows::openWindowList()
{
    execute("EditWindowList");
}

void ZrIpcOpenableWindows::openCad()
{
    // The object itself is not used here; without one openCad does nothing, like the other
    // operations.
    if (!m_factory())
        return;
    const ZrCoreApplication *application = ZrCoreApplication::instance();
    if (application && application->applicationType() == ZrAppType::Cad) {
        // The first top-level QMainWindow found is taken. It is shown before it is raised and
        // activated, since a hidden window can be neither.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow *>(widget)) {
                widget->show();
                widget->raise();
                widget->activateWindow();
                return;
            }
        }
        // Inside the CAD program the key event is not posted, even when no main window was found.
        return;
    }
    // The application's global shortcuts take it up.
    QCoreApplication::postEvent(QCoreApplication::instance(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_C,
                                              Qt::ControlModifier | Qt::ShiftModifier, QString(),
                                              false, 1));
}
