/*
 * Catches key presses for the whole program through an event filter on the application object and
 * passes the chosen ones to the roradi program by IPC. Without an IPC server the key goes on to
 * its receiver as usual.
 */
#include "ZrApplicationGlobalShortcutDecorator.h"

#include "ZrCoreApplication.h"
#include "ZrLocalIpcServer.h"

#include <QKeyEvent>

namespace {

bool isShortcutKey(int key)
{
    switch (key) {
    case Qt::Key_A:
    case Qt::Key_B:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_E:
    case Qt::Key_H:
    case Qt::Key_L:
    case Qt::Key_O:
    case Qt::Key_P:
    case Qt::Key_S:
    case Qt::Key_T:
    case Qt::Key_F3:
        return true;
    default:
        return false;
    }
}

} // namespace

ZrApplicationGlobalShortcutDecorator::ZrApplicationGlobalShortcutDecorator(ZrCoreApplication *application)
    : QObject(application)
    , m_application(application)
{
    m_application->installEventFilter(this);
}

ZrApplicationGlobalShortcutDecorator::~ZrApplicationGlobalShortcutDecorator()
{
    m_application->removeEventFilter(this);
}

bool ZrApplicationGlobalShortcutDecorator::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    ZrLocalIpcServer *server = m_application->ipc();
    if (!server)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Other flags, such as the keypad's, are masked out, but Alt counts: Control+Alt+Shift+D is
    // left for ZrApplicationImpl::eventFilter.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!isShortcutKey(key->key()) || modifiers != (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    // Control+Shift+A gives a URL that ends in 65, the value of Qt::Key_A.
    const QString url = QStringLiteral("erp://acc/Global/%1").arg(key->key());
    server->call(ZrAppType::Roradi, QStringLiteral("core"), QStringLiteral("handleUrl(QString)"), {url}, false, false);
    // Consumed, so the focused widget does not act on the key too.
    return true;
}
