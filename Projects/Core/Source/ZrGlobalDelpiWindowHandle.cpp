/*
 * Turns the formEmit signals raised on a form's handle into report calls of the base class, which
 * store the new state, drop repeats and emit the window signals. In the other direction activate
 * calls the host's function with the handle id; the active flag changes when the host then reports
 * it.
 */
#include "ZrGlobalDelpiWindowHandle.h"

#include <QDebug>

ZrGlobalDelpiWindowHandle::ZrGlobalDelpiWindowHandle(unsigned int *form, ZrWindowType type)
    : ZrGlobalWindowHandle(form, GetMainWindowHandle(), type)
{
    using Self = ZrGlobalDelpiWindowHandle;
    m_connections << connect(this, &Self::formEmitDestroyed, this, [this] { reportDestroyed(); });
    m_connections << connect(this, &Self::formEmitWindowTitleChanged, this,
                             [this](const QString &title) { reportTitle(title); });
    m_connections << connect(this, &Self::formEmitShown, this, [this] { reportShown(); });
    m_connections << connect(this, &Self::formEmitHidden, this, [this] { reportHidden(); });
    m_connections << connect(this, &Self::formEmitClosed, this, [this] { reportClosed(); });
    m_connections << connect(this, &Self::formEmitActiveStateChanged, this, [this](bool active) {
        qDebug().noquote() << Q_FUNC_INFO << "formEmitActiveStateChanged:" << handleId()
                           << QStringLiteral("\"%1\"").arg(windowTitle()) << active << activeFlag();
        reportActive(active);
    });
    // Starts hidden and closed, so a hide or close reported before the first show is dropped and
    // the first show is announced.
    setInitialState(QString(), QIcon(), true, false, true, Qt::WindowNoState);
}

ZrGlobalDelpiWindowHandle::~ZrGlobalDelpiWindowHandle() = default;

bool ZrGlobalDelpiWindowHandle::isActive() const
{
    return activeFlag();
}

void ZrGlobalDelpiWindowHandle::activate()
{
    if (m_activateHandler)
        m_activateHandler(handleId());
}

void ZrGlobalDelpiWindowHandle::setActivateDelphiFormHandler(ActivateHandler handler)
{
    m_activateHandler = handler;
}
