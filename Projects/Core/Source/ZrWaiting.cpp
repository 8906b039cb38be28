/*
 * Pairs one push of the wait cursor with at most one restore, with m_active recording whether this
 * guard still owes it.
 */
#include "ZrWaiting.h"

#include "ZrLogger.h"

#include <QCursor>
#include <QGuiApplication>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

// Also false when there is no application object at all.
bool hasGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

ZrWaiting::ZrWaiting()
    : m_active(hasGuiApplication())
{
    if (!m_active) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrWaiting::ZrWaiting",
               "No GUI application object: no wait cursor shown");
        return;
    }
    // Override cursors form a stack, so nested guards each need their own restore.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

ZrWaiting::ZrWaiting(const ZrWaiting &)
    : m_active(false)
{
}

ZrWaiting &ZrWaiting::operator=(const ZrWaiting &)
{
    return *this;
}

ZrWaiting::~ZrWaiting()
{
    stop();
}

void ZrWaiting::stop()
{
    // Makes a second stop(), or destruction after stop(), harmless.
    if (!m_active)
        return;
    m_active = false;
    // The application may have gone first; its cursors went with it.
    if (hasGuiApplication())
        QGuiApplication::restoreOverrideCursor();
}
