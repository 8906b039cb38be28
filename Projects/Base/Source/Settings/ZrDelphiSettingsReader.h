#pragma once

#include "ZrBaseExport.h"
#include "ZrDelphiDefaultSetting.h"
#include "ZrDelphiSettingGroup.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ZrSqlTransaction;
class ZrSqlVariant;
class ZrSqlVariantList;

// Reads the older program generation's settings once, when constructed: the setting
// definitions and groups, and the settings texts of the global row, every user, workstation and
// user group (with the flag also of every position, document, document type and project).
// getSettingValue answers the effective value of one setting. Read-only; one read transaction
// per reader, committed by the destructor. SQL errors are written as two debug lines and end
// only the step they happen in. Without a data connection nothing is read.
class ZRBASE_EXPORT ZrDelphiSettingsReader
{
public:
    explicit ZrDelphiSettingsReader(bool readProjectSettings = false);
    ~ZrDelphiSettingsReader();
    // The transaction belongs to one reader.
    ZrDelphiSettingsReader(const ZrDelphiSettingsReader &) = delete;
    ZrDelphiSettingsReader &operator=(const ZrDelphiSettingsReader &) = delete;

    // -1 as user: the logged-in user; -1 as workstation: this computer's workstation. The places
    // of the definition's location letters are searched from the last letter to the first
    // ("G" global, "S" workstation, "U" user); without a stored value, the default value.
    // Invalid for a setting id without definition.
    QVariant getSettingValue(int settingId, int userId, int workstationId);

private:
    using OwnerSettings = QList<QPair<int, QList<ZrDelphiSettingGroup>>>;

    void initReader(bool readProjectSettings);
    void loadGroups();
    void loadSettings();
    void readUserSettings();
    void readGlobalSettings();
    void readWorkstationSettings();
    void readUserGroupsSettings();
    void readPositionSettings();
    void readDocumentSettings();
    void readDocumentTypeSettings();
    void readProjectSettings();
    void readOwnerSettings(const char *step, const QString &sql, OwnerSettings &target);
    // Runs one statement in the reader's transaction; an SQL error is logged under the step.
    void runStep(const char *step, const QString &sql, const std::function<void(ZrSqlVariantList &)> &row,
                 const ZrSqlVariant *parameter = nullptr);

    QList<ZrDelphiSettingGroup> praseSettings(const QString &text);
    int getGroupId(const QString &name) const;
    QVariant searchGlobal(const QString &name, const QString &groupName) const;
    QVariant searchUser(const QString &name, const QString &groupName, int userId) const;
    QVariant searchWorkstation(const QString &name, const QString &groupName, int workstationId) const;
    QVariant searchPosition(const QString &name) const;

    QList<ZrDelphiSettingGroup> m_groups;
    QList<ZrDelphiDefaultSetting> m_definitions;
    QList<ZrDelphiSettingGroup> m_globalSettings;
    OwnerSettings m_userSettings;
    OwnerSettings m_workstationSettings;
    OwnerSettings m_userGroupSettings;
    OwnerSettings m_positionSettings;
    OwnerSettings m_documentSettings;
    OwnerSettings m_documentTypeSettings;
    OwnerSettings m_projectSettings;
    std::unique_ptr<ZrSqlTransaction> m_transaction;
};
