/*
 * Keeps a window's id, type and name as given at construction and asks the factory for the IPC
 * object only on activation.
 */
#include "ZrIpcOpenWindow.h"

#include "ZrIIpcObject.h"

ZrIpcOpenWindow::ZrIpcOpenWindow(quint32 winId, qint32 type, const QString &name,
                                 ZrIpcObjectFactory factory)
    : m_winId(winId)
    , m_type(type)
    , m_name(name)
    , m_factory(std::move(factory))
{ }

QString ZrIpcOpenWindow::name()
{
    return m_name;
}

unsigned int ZrIpcOpenWindow::winId() const
{
    return m_winId;
}

int ZrIpcOpenWindow::type() const
{
    return m_type;
}

bool ZrIpcOpenWindow::isActive() const
{
    return false;
}

void ZrIpcOpenWindow::activate()
{
    // The cast undoes the one in ZrIpcOpenWindows::asList, so the program gets back the id it
    // listed.
    if (ZrIIpcObject *object = m_factory())
        object->CallActivateWindow(static_cast<int>(m_winId));
}
