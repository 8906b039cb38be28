/*
 * Keeps one notifications object for all subscriptions and creates it when it is first asked for.
 * The ZrEvents calls fetch it through a common helper, which logs the failure, and pass their
 * arguments on unchanged. A change of the data connection discards the singleton together with
 * that object, so the next subscription starts on a new one.
 */
#include "ZrGlobalSqlNotifications.h"

#include "ZrApplicationImpl.h"
#include "ZrISession.h"
#include "ZrLogger.h"

template class ZrSingleton<ZrGlobalSqlNotifications>;

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrGlobalSqlNotifications::ZrGlobalSqlNotifications()
{
    // Has to run in this constructor and not in the base's: the slot is looked up by name, and
    // while the base is being built the meta-object does not yet know destroy().
    initConnect();
}

ZrGlobalSqlNotifications::~ZrGlobalSqlNotifications()
{
    // Pointers handed out by getNotifications end here, so callers should fetch the object again
    // instead of keeping it.
    delete m_notifications;
}

void ZrGlobalSqlNotifications::destroy()
{
    // The qualified name reaches the base implementation; a plain destroy() would call this
    // override again.
    ZrDatabaseSingleton<ZrGlobalSqlNotifications>::destroy();
}

ZrSqlNotifications *ZrGlobalSqlNotifications::getNotifications()
{
    // The session is not looked at again, so an object made with session id 0 keeps it until the
    // singleton is replaced.
    if (m_notifications)
        return m_notifications;
    ZrApplicationImpl *application = ZrApplicationImpl::instance();
    ZrSqlDatabase *database = application ? application->database() : nullptr;
    // The null result is not stored, so a later call tries again.
    if (!database)
        return nullptr;
    ZrISession *session = application->session();
    m_notifications = new ZrSqlNotifications(database, session ? session->databaseSessionId() : 0);
    return m_notifications;
}

ZrSqlNotifications *ZrGlobalSqlNotifications::notifications()
{
    return instance()->getNotifications();
}

namespace {

ZrSqlNotifications *notificationsFor(const char *function)
{
    ZrSqlNotifications *notifications = ZrGlobalSqlNotifications::notifications();
    if (!notifications)
        ZR_LOG(s_logger, ZrLogger::Warning, function,
               QStringLiteral("No data connection, the subscription is not made"));
    return notifications;
}

} // namespace

QSharedPointer<ZrSqlNotifications::Scope> ZrEvents::add(const QString &table, QFlags<ZrSqlNotifications::Type> types,
                                                        const ZrSqlNotifications::Callback &callback,
                                                        const QString &condition, int extra)
{
    ZrSqlNotifications *notifications = notificationsFor("ZrEvents::add");
    return notifications ? notifications->add(table, types, callback, condition, extra)
                         : QSharedPointer<ZrSqlNotifications::Scope>();
}

QSharedPointer<ZrSqlNotifications::Scope> ZrEvents::addComplex(const QString &table,
                                                               QFlags<ZrSqlNotifications::Type> types,
                                                               const ZrSqlNotifications::Callback &callback,
                                                               const QString &condition,
                                                               const QString &replaceString, int extra)
{
    ZrSqlNotifications *notifications = notificationsFor("ZrEvents::addComplex");
    return notifications ? notifications->addComplex(table, types, callback, condition, replaceString, extra)
                         : QSharedPointer<ZrSqlNotifications::Scope>();
}

QSharedPointer<ZrSqlNotifications::Scope> ZrEvents::addSingle(const QString &table, int rowId,
                                                              QFlags<ZrSqlNotifications::Type> types,
                                                              const ZrSqlNotifications::Callback &callback, int extra)
{
    ZrSqlNotifications *notifications = notificationsFor("ZrEvents::addSingle");
    return notifications ? notifications->addSingle(table, rowId, types, callback, extra)
                         : QSharedPointer<ZrSqlNotifications::Scope>();
}
