/*
 * Subscribes to database events by user and group and releases them as refreshEvent signals, one
 * at a time. A raised event enters m_pendingEvents, pendingEventsChanged then leads to
 * handleNextEvent, and that emits for the first fitting name. Between setRefreshing and
 * setRefreshingFinished names only queue, and the finishing call hands out the next one.
 */
#include "ZrRecentDataManager.h"

#include "ZrApplicationImpl.h"
#include "ZrISession.h"
#include "ZrLogger.h"

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

const QString Prefix = QStringLiteral("recent_data_changed_");

// The number after the name's last "_".
int groupOf(const QString &name, bool *ok = nullptr)
{
    return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt(ok);
}

} // namespace

ZrRecentDataManager::ZrRecentDataManager(ZrSqlDatabase &database)
    : ZrSqlEvents(database, nullptr)
{
    setupConnects();
}

ZrRecentDataManager::~ZrRecentDataManager() = default;

void ZrRecentDataManager::setupConnects()
{
    connect(this, &ZrSqlEvents::eventRaised, this, &ZrRecentDataManager::addPendingEvent);
    connect(this, &ZrRecentDataManager::pendingEventsChanged, this, &ZrRecentDataManager::handleDatabaseEvents);
}

bool ZrRecentDataManager::registerEvent(ZrRecentDataGroup group)
{
    if (registeredEvents().contains(int(group)))
        return false;
    ZrApplicationImpl *application = ZrApplicationImpl::instance();
    ZrISession *session = application ? application->session() : nullptr;
    if (!session) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrRecentDataManager::registerEvent", QStringLiteral("No session, Group: %1"),
               int(group));
        return false;
    }
    add(Prefix + QString::number(session->userId()) + QLatin1Char('_') + QString::number(int(group)));
    return true;
}

QList<int> ZrRecentDataManager::registeredEvents()
{
    QStringList names;
    list(names);
    QList<int> groups;
    for (const QString &name : qAsConst(names)) {
        if (name.contains(Prefix))
            groups << groupOf(name);
    }
    return groups;
}

void ZrRecentDataManager::addPendingEvent(const QString &aEventname, int aCount)
{
    Q_UNUSED(aCount);
    if (!m_pendingEvents.contains(aEventname)) {
        m_pendingEvents << aEventname;
        const int at = aEventname.lastIndexOf(QLatin1Char('_')) + 1;
        const int group = groupOf(aEventname);
        // A change in group 1 also queues group 6, and one in group 2 queues 7:
        // "recent_data_changed_5_1" adds "recent_data_changed_5_6" by overwriting the digit after
        // the last underscore.
        if (group == 1 || group == 2) {
            QString companion = aEventname;
            companion[at] = group == 1 ? QLatin1Char('6') : QLatin1Char('7');
            m_pendingEvents << companion;
        }
    }
    emit pendingEventsChanged();
}

void ZrRecentDataManager::handleDatabaseEvents()
{
    if (!m_pendingEvents.isEmpty() && !m_refreshing)
        handleNextEvent();
}

void ZrRecentDataManager::handleNextEvent()
{
    while (!m_pendingEvents.isEmpty()) {
        // Taken out before the signal, since a slot that calls setRefreshingFinished re-enters
        // this method and must not meet the same name again. Names without the prefix are
        // discarded and the loop goes on.
        const QString name = m_pendingEvents.takeFirst();
        if (name.contains(Prefix)) {
            emit refreshEvent(groupOf(name));
            return;
        }
    }
}

void ZrRecentDataManager::setRefreshing()
{
    m_refreshing = true;
}

void ZrRecentDataManager::setRefreshingFinished()
{
    m_refreshing = false;
    handleDatabaseEvents();
}
