/*
 * Passes the widgetEmit signals, raised by the window's owner, on to the report calls of the base
 * class, which keep the state and emit the window signals. The widget itself is neither connected
 * nor read, so the handle knows just what the owner tells it. The owner must also emit
 * widgetEmitDestroyed when the widget goes, because that is what clears the stored pointer and
 * takes the handle off the list.
 */
#include "ZrGlobalQtRawWindowHandle.h"

#include <QDebug>

ZrGlobalQtRawWindowHandle::ZrGlobalQtRawWindowHandle(QWidget *window, const Pointer &parent,
                                                     std::function<void()> activateCallback,
                                                     ZrWindowType type)
    : ZrGlobalWindowHandle(window, parent, type)
    , m_activateCallback(std::move(activateCallback))
{
    using Self = ZrGlobalQtRawWindowHandle;
    m_connections << connect(this, &Self::widgetEmitDestroyed, this, [this] { reportDestroyed(); });
    m_connections << connect(this, &Self::widgetEmitWindowTitleChanged, this,
                             [this](const QString &title) { reportTitle(title); });
    m_connections << connect(this, &Self::widgetEmitWindowIconChanged, this,
                             [this](const QIcon &icon) { reportIcon(icon); });
    m_connections << connect(this, &Self::widgetEmitEnabledStateChanged, this,
                             [this](bool enabled) { reportEnabled(enabled); });
    m_connections << connect(this, &Self::widgetEmitShown, this, [this] { reportShown(); });
    m_connections << connect(this, &Self::widgetEmitHidden, this, [this] { reportHidden(); });
    m_connections << connect(this, &Self::widgetEmitClosed, this, [this] { reportClosed(); });
    m_connections << connect(this, &Self::widgetEmitActiveStateChanged, this, [this](bool active) {
        qDebug().noquote() << Q_FUNC_INFO << "widgetEmitActiveStateChanged:" << handleId()
                           << QStringLiteral("\"%1\"").arg(windowTitle()) << active << activeFlag();
        reportActive(active);
    });
    // The widget's real title and visibility are not read: until the owner reports, it counts as
    // enabled, hidden and closed.
    setInitialState(QString(), QIcon(), true, false, true, Qt::WindowNoState);
}

ZrGlobalQtRawWindowHandle::~ZrGlobalQtRawWindowHandle() = default;

bool ZrGlobalQtRawWindowHandle::isActive() const
{
    return false;
}

void ZrGlobalQtRawWindowHandle::activate()
{
    if (m_activateCallback)
        m_activateCallback();
}
