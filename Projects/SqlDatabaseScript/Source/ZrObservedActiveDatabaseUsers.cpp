#include "ZrObservedActiveDatabaseUsers.h"

#include "ZrLogger.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"

#include <QScopeGuard>
#include <QTimer>

#include <exception>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabaseScript", __FILE__);

ZrObservedActiveDatabaseUsers::ZrObservedActiveDatabaseUsers(const ZrDatabaseConnectionSettings &settings,
                                                             QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(2000);
    m_timer->setSingleShot(false);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(updateActiveUsers()));
}

ZrObservedActiveDatabaseUsers::~ZrObservedActiveDatabaseUsers()
{
    stop();
}

void ZrObservedActiveDatabaseUsers::start()
{
    if (m_timer->isActive())
        return;
    poll();
    m_timer->start();
}

void ZrObservedActiveDatabaseUsers::stop()
{
    if (m_timer->isActive())
        m_timer->stop();
}

void ZrObservedActiveDatabaseUsers::poll()
{
    int attachments = 0;
    {
        ZrSqlDatabase database(m_settings, false);
        database.openWaiting();
        attachments = database.connectedUsers().size();
        database.closeWaiting();
    }
    // The poll's own attachment is not another user.
    const int amount = attachments - 1;
    if (amount == m_lastAmount)
        return;
    m_lastAmount = amount;
    emit amountUsersChanged(amount);
}

// An exception must not leave a slot of the event loop; the next tick tries again.
void ZrObservedActiveDatabaseUsers::updateActiveUsers()
{
    // Opening and closing process events: a tick that falls due meanwhile must not poll again
    // (it would count the running poll's attachment as another user).
    if (m_polling)
        return;
    m_polling = true;
    const auto done = qScopeGuard([this] { m_polling = false; });
    try {
        poll();
    } catch (const ZrSqlException &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrObservedActiveDatabaseUsers::updateActiveUsers",
               "Failed to poll the database's users, Database: %1, Error: %2", m_settings.database(),
               e.detailedMessage());
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrObservedActiveDatabaseUsers::updateActiveUsers",
               "Failed to poll the database's users, Database: %1, Error: %2", m_settings.database(),
               QString::fromLocal8Bit(e.what()));
    }
}
