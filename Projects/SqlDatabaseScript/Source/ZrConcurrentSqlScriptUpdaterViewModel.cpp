/*
 * Sits between an update dialog and two workers: the updater that runs the scripts and the
 * observer that counts other attachments. Their signals are passed on to the dialog, with versions
 * turned into text, while m_updating and the last session count decide what the dialog may do.
 * initialize() starts the counting; startUpdate() stops it and hands over the scripts. Nothing
 * here clears m_updating, so one object allows one update.
 */
#include "ZrConcurrentSqlScriptUpdaterViewModel.h"

#include "ZrObservedActiveDatabaseUsers.h"

#include <QStandardPaths>

ZrConcurrentSqlScriptUpdaterViewModel::ZrConcurrentSqlScriptUpdaterViewModel(
    const ZrVersion &applicationVersion, const QList<ZrSqlScriptFile> &scripts,
    const ZrDatabaseConnectionSettings &settings, QObject *parent)
    : QObject(parent),
      m_applicationVersion(applicationVersion),
      m_neededScripts(scripts),
      m_updater(settings, toolPath()),
      m_observedUsers(new ZrObservedActiveDatabaseUsers(settings, this))
{
    // A queued connection can carry a ZrVersion argument only if the type is registered.
    qRegisterMetaType<ZrVersion>("ZrVersion");
    connect(m_observedUsers, &ZrObservedActiveDatabaseUsers::amountUsersChanged, this,
            &ZrConcurrentSqlScriptUpdaterViewModel::updateActiveDatabaseSessions);
    // Slots run in the order connected, so a script's version is announced before the count that
    // includes it.
    connect(&m_updater, &ZrConcurrentSqlScriptUpdater::startedExecutingScript, this,
            &ZrConcurrentSqlScriptUpdaterViewModel::notifyAboutScriptExecution);
    connect(&m_updater, &ZrConcurrentSqlScriptUpdater::startedExecutingScript, this,
            &ZrConcurrentSqlScriptUpdaterViewModel::updateAmountOfExecutedScripts);
    connect(&m_updater, &ZrConcurrentSqlScriptUpdater::errored, this, &ZrConcurrentSqlScriptUpdaterViewModel::errored);
    connect(&m_updater, &ZrConcurrentSqlScriptUpdater::finishedUpdating, this,
            &ZrConcurrentSqlScriptUpdaterViewModel::finished);
    connect(&m_updater, &ZrConcurrentSqlScriptUpdater::finishedUpdatingSuccessfully, this,
            &ZrConcurrentSqlScriptUpdaterViewModel::finishedSuccessfully);
}

ZrConcurrentSqlScriptUpdaterViewModel::~ZrConcurrentSqlScriptUpdaterViewModel() = default;

QString ZrConcurrentSqlScriptUpdaterViewModel::toolPath()
{
    // The search covers PATH; the fallback path is returned without a check that it exists.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/isql-fb") : found;
}

void ZrConcurrentSqlScriptUpdaterViewModel::initialize()
{
    // The first poll runs inside this call, so its signal relies on the connections made in the
    // constructor.
    m_observedUsers->start();
}

bool ZrConcurrentSqlScriptUpdaterViewModel::isCloseAllowed() const
{
    return !m_updating || m_updater.isFinished();
}

bool ZrConcurrentSqlScriptUpdaterViewModel::isUpdateAllowed() const
{
    // The count is -1 until the first poll answers, so an update stays barred until then.
    return !m_updating && m_activeDatabaseSessions == 0;
}

bool ZrConcurrentSqlScriptUpdaterViewModel::shouldDisplayActiveUsers() const
{
    return m_activeDatabaseSessions > 0 && !m_updating;
}

QStringList ZrConcurrentSqlScriptUpdaterViewModel::neededVersionsAsStrings() const
{
    QStringList versions;
    for (const ZrSqlScriptFile &script : m_neededScripts)
        versions << script.version().readable();
    return versions;
}

int ZrConcurrentSqlScriptUpdaterViewModel::activeDatabaseSessions() const
{
    return m_activeDatabaseSessions;
}

ZrVersion ZrConcurrentSqlScriptUpdaterViewModel::applicationVersion() const
{
    return m_applicationVersion;
}

void ZrConcurrentSqlScriptUpdaterViewModel::startUpdate()
{
    // Set before started() goes out, so a slot that asks isUpdateAllowed() already gets false.
    m_updating = true;
    m_observedUsers->stop();
    emit started();
    m_updater.start(m_neededScripts);
}

void ZrConcurrentSqlScriptUpdaterViewModel::stopUpdate()
{
    m_updater.stop();
    m_observedUsers->start();
}

void ZrConcurrentSqlScriptUpdaterViewModel::updateActiveDatabaseSessions(int aAmount)
{
    if (aAmount == m_activeDatabaseSessions)
        return;
    m_activeDatabaseSessions = aAmount;
    emit activeDatabaseSessionsChanged(aAmount);
}

void ZrConcurrentSqlScriptUpdaterViewModel::updateAmountOfExecutedScripts()
{
    // Raised when a script starts, not when it ends: the value is 1 while the first one runs.
    ++m_amountOfExecutedScripts;
    emit amountScriptsExecutedChanged(m_amountOfExecutedScripts);
}

void ZrConcurrentSqlScriptUpdaterViewModel::notifyAboutScriptExecution(const ZrVersion &aVersion)
{
    emit startedExecutingScript(aVersion.readable());
}
