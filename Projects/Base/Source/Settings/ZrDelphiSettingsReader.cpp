/*
 * Takes the settings tables into memory during construction and answers later queries from those
 * lists. initReader runs the loading steps, each a single statement through runStep, which hands
 * the fetched rows to a callback that appends to one of the lists. Settings texts are split into
 * sections by praseSettings, which needs the groups loaded beforehand for the section ids.
 * getSettingValue then finds the definition by id and searches the stored sections by group and
 * variable name; the one statement it runs itself looks up a workstation id. Later changes in the
 * tables are therefore not seen by the same reader.
 */
#include "ZrDelphiSettingsReader.h"

#include "ZrApplicationImpl.h"
#include "ZrDelphiSettingsText.h"
#include "ZrISession.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QMessageLogger>

namespace {

// The value of the first entry with the key in the first section with the group name.
QVariant findIn(const QList<ZrDelphiSettingGroup> &groups, const QString &name, const QString &groupName)
{
    // An invalid QVariant means not found. An entry stored as "key=" gives a valid QVariant with
    // an empty text and so counts as found.
    for (const ZrDelphiSettingGroup &group : groups) {
        if (group.getName() != groupName)
            continue;
        for (const auto &setting : group.getSettings()) {
            if (setting.first == name)
                return setting.second;
        }
        // The search ends at the first section of that name even when the key is not in it; a
        // second section with the same name is not looked at.
        return {};
    }
    return {};
}

} // namespace

ZrDelphiSettingsReader::ZrDelphiSettingsReader(bool readProjectSettings)
{
    // m_transaction marks this case for later: while it is null, runStep returns at once and the
    // destructor has nothing to commit.
    if (ZrSqlDatabase *database = GetDatabaseData())
        m_transaction = std::make_unique<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION,
                                                           ZrSqlReadTransaction);
    else
        QMessageLogger().debug("ZrDelphiSettingsReader: no data connection, nothing read.");
    initReader(readProjectSettings);
}

ZrDelphiSettingsReader::~ZrDelphiSettingsReader()
{
    if (!m_transaction)
        return;
    // An exception leaving a destructor would end the program, so a failed commit is only logged.
    try {
        if (m_transaction->isStarted())
            m_transaction->commitWaiting();
    } catch (const ZrSqlException &exception) {
        QMessageLogger().debug("ZrDelphiSettingsReader::~ZrDelphiSettingsReader() : %s", exception.what());
    }
}

void ZrDelphiSettingsReader::initReader(bool readProjectSettings)
{
    // The groups must come first: parsing the settings texts below asks getGroupId for the section
    // ids, and with m_groups still empty each section would get 0.
    loadGroups();
    loadSettings();
    readUserSettings();
    readGlobalSettings();
    readWorkstationSettings();
    readUserGroupsSettings();
    if (readProjectSettings) {
        this->readPositionSettings();
        readDocumentSettings();
        readDocumentTypeSettings();
        // Here this-> is needed because the bool parameter of the same name hides the method.
        this->readProjectSettings();
    }
}

void ZrDelphiSettingsReader::runStep(const char *step, const QString &sql,
                                     const std::function<void(ZrSqlVariantList &)> &row,
                                     const ZrSqlVariant *parameter)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!m_transaction || !database)
        return;
    try {
        ZrSqlStatement statement(*database, *m_transaction);
        statement.prepareWaiting(sql);
        // At most one placeholder is supported, at index 0; steps without one leave the pointer
        // null.
        if (parameter)
            statement.setParam(0, *parameter);
        statement.executeWaiting();
        ZrSqlVariantList values;
        // Rows are handed over one at a time, so those fetched before an SQL error stay in the
        // target list.
        while (statement.fetchRow(values))
            row(values);
    } catch (const ZrSqlException &exception) {
        QMessageLogger().debug("ZrDelphiSettingsReader::%s() : An error occur during the previous statement.", step);
        QMessageLogger().debug("%s", exception.what());
    }
}

void ZrDelphiSettingsReader::loadGroups()
{
    runStep("loadGroups", QStringLiteral("select id, groupname from sys_vargroup"), [this](ZrSqlVariantList &row) {
        m_groups.append(ZrDelphiSettingGroup(row.at(1).asString(), row.at(0).asInt32(0)));
    });
}

void ZrDelphiSettingsReader::loadSettings()
{
    runStep("loadSettings",
            QStringLiteral("select id, id_group, variablename, location, defaultvalue, globalvalue from sys_vardef"),
            [this](ZrSqlVariantList &row) {
                // The constructor takes its arguments in another order than the select: id_group
                // is column 1 but goes in fourth.
                m_definitions.append(ZrDelphiDefaultSetting(row.at(0).asInt32(0), row.at(2).asString(),
                                                            row.at(3).asString(), row.at(1).asInt32(0),
                                                            row.at(4).asString(), row.at(5).asString()));
            });
}

// Expects the settings text in column 0 and the owner's id in column 1, so the select of each
// caller must keep this order. A row whose text holds no sections still adds a pair, with an empty
// list.
void ZrDelphiSettingsReader::readOwnerSettings(const char *step, const QString &sql, OwnerSettings &target)
{
    runStep(step, sql, [this, &target](ZrSqlVariantList &row) {
        target.append(qMakePair(row.at(1).asInt32(0), praseSettings(row.at(0).asString())));
    });
}

void ZrDelphiSettingsReader::readUserSettings()
{
    readOwnerSettings("readUserSettings", QStringLiteral("select settings, id from sys_users"), m_userSettings);
}

void ZrDelphiSettingsReader::readGlobalSettings()
{
    // The rows share one list without an owner id, so with several rows findIn meets their
    // sections in the order they were fetched.
    runStep("readGlobalSettings", QStringLiteral("select settings from sys_settings"), [this](ZrSqlVariantList &row) {
        m_globalSettings.append(praseSettings(row.at(0).asString()));
    });
}

void ZrDelphiSettingsReader::readWorkstationSettings()
{
    readOwnerSettings("readWorkstationSettings", QStringLiteral("select settings, id from sys_workstations"),
                      m_workstationSettings);
}

void ZrDelphiSettingsReader::readUserGroupsSettings()
{
    readOwnerSettings("readUserGroupsSettings", QStringLiteral("select settings, id from sys_usergroups"),
                      m_userGroupSettings);
}

void ZrDelphiSettingsReader::readPositionSettings()
{
    readOwnerSettings("readPositionSettings", QStringLiteral("select settings, id from pj_position"),
                      m_positionSettings);
}

void ZrDelphiSettingsReader::readDocumentSettings()
{
    readOwnerSettings("readDocumentSettings", QStringLiteral("select settings, id from pj_document"),
                      m_documentSettings);
}

void ZrDelphiSettingsReader::readDocumentTypeSettings()
{
    readOwnerSettings("readDocumentTypeSettings", QStringLiteral("select settings, id from pj_doctypes"),
                      m_documentTypeSettings);
}

void ZrDelphiSettingsReader::readProjectSettings()
{
    readOwnerSettings("readProjectSettings", QStringLiteral("select settings, id from pj_project"),
                      m_projectSettings);
}

QList<ZrDelphiSettingGroup> ZrDelphiSettingsReader::praseSettings(const QString &text)
{
    return ZrDelphiSettingsText::parse(text, [this](const QString &name) { return getGroupId(name); });
}

// Names are compared exactly, including case; of two groups with the same name the one loaded
// first wins.
int ZrDelphiSettingsReader::getGroupId(const QString &name) const
{
    for (const ZrDelphiSettingGroup &group : m_groups) {
        if (group.getName() == name)
            return group.getId();
    }
    return 0;
}

QVariant ZrDelphiSettingsReader::searchGlobal(const QString &name, const QString &groupName) const
{
    return findIn(m_globalSettings, name, groupName);
}

QVariant ZrDelphiSettingsReader::searchUser(const QString &name, const QString &groupName, int userId) const
{
    for (const auto &owner : m_userSettings) {
        if (owner.first == userId)
            return findIn(owner.second, name, groupName);
    }
    return {};
}

QVariant ZrDelphiSettingsReader::searchWorkstation(const QString &name, const QString &groupName,
                                                   int workstationId) const
{
    for (const auto &owner : m_workstationSettings) {
        if (owner.first == workstationId)
            return findIn(owner.second, name, groupName);
    }
    return {};
}

QVariant ZrDelphiSettingsReader::searchPosition(const QString &) const
{
    return {};
}

QVariant ZrDelphiSettingsReader::getSettingValue(int settingId, int userId, int workstationId)
{
    // Without an application or a session the id stays -1, and searchUser then finds nothing
    // unless a row has that id.
    if (userId == -1) {
        ZrApplicationImpl *application = ZrApplicationImpl::instance();
        if (ZrISession *session = application ? application->session() : nullptr)
            userId = session->userId();
    }
    if (workstationId == -1) {
        // The host id a session reports (terminal-server aware), also without a session.
        const ZrSqlVariant hostId(GetHostId(true));
        // Just the first fetched row sets the id; further rows with the same host id are ignored.
        // With no row workstationId stays -1.
        bool first = true;
        runStep(
            "getSettingValue", QStringLiteral("select id from sys_workstations where hostid = ?"),
            [&workstationId, &first](ZrSqlVariantList &row) {
                if (first)
                    workstationId = row.at(0).asInt32(0);
                first = false;
            },
            &hostId);
    }

    // Points into m_definitions, which is filled only during construction, so the pointer stays
    // valid for the whole call.
    const ZrDelphiDefaultSetting *definition = nullptr;
    for (const ZrDelphiDefaultSetting &candidate : qAsConst(m_definitions)) {
        if (candidate.getId() == settingId) {
            definition = &candidate;
            break;
        }
    }
    if (!definition)
        return {};
    const QString name = definition->getName();
    const QString location = definition->getLocation().trimmed();
    const QVariant defaultValue(definition->getDefaultValue());
    QString groupName;
    for (const ZrDelphiSettingGroup &group : qAsConst(m_groups)) {
        if (group.getId() == definition->getGroupId()) {
            groupName = group.getName();
            break;
        }
    }
    // With location "GU", i starts at 1 and the user's text is searched first; without an entry
    // there, i becomes 0 and the global texts follow. With "UG" a global value would win.
    // Lower-case and other letters are passed over.
    for (int i = location.size() - 1; i >= 0; --i) {
        QVariant found;
        switch (location.at(i).unicode()) {
        case 'G': found = searchGlobal(name, groupName); break;
        case 'S': found = searchWorkstation(name, groupName, workstationId); break;
        case 'U': found = searchUser(name, groupName, userId); break;
        default: break;
        }
        // Validity decides, not content: an entry with an empty text also ends the search and
        // hides the places further left.
        if (found.isValid())
            return found;
    }
    return defaultValue;
}
