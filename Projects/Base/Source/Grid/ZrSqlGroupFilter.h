#pragma once

#include "ZrBaseExport.h"

#include "ZrAbstractSqlFilter.h"

// The search over user groups (sys_usergroups): system groups and, unless asked for, inactive
// groups are left out; the group name is searched word by word through parameters. The setters
// do not notify: the owner reloads itself.
class ZRBASE_EXPORT ZrSqlGroupFilter : public ZrAbstractSqlFilter
{
    Q_OBJECT

public:
    ZrSqlGroupFilter(bool withUserGroups = false, bool showDisabledGroups = false);

    void setFilterByName(const QString &name, const ZrSqlVariant &value) override;
    void setFilterAll(const ZrSqlVariant &value) override;

    void setGroupName(const ZrSqlVariant &name) { m_groupName = name; }
    ZrSqlVariant groupName() const { return m_groupName; }
    // A group id above 0 is left out of the result.
    void setExcludeId(int id) { m_excludeId = id; }
    void setShowDisabledGroups(bool show) { m_showDisabledGroups = show; }
    bool showDisabledGroups() const { return m_showDisabledGroups; }

public slots:
    void clear() override;

protected:
    QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) override;
    QString buildBaseSql(const QString &fields) const override;

private:
    bool m_withUserGroups;
    int m_excludeId = 0;
    ZrSqlVariant m_groupName;
    bool m_showDisabledGroups;
};
