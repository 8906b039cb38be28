#pragma once

#include "ZrAbstractSqlFilter.h"
#include "ZrBaseExport.h"

// The contacts of add_contact, of one address or of all: five text columns searched word by
// word; deleted contacts and contacts without a name are left out. params() holds the values of
// the filter's own placeholders of the last statement, which follow the other conditions'.
class ZRBASE_EXPORT ZrSqlContactFilter : public ZrAbstractSqlFilter
{
public:
    explicit ZrSqlContactFilter(QObject *parent);
    ~ZrSqlContactFilter() override;

    int mainId() const { return m_mainId; }
    // -1: contacts of every address.
    void setMainId(int id);

    void setSignFilter(const ZrSqlVariant &value);
    void setNameFilter(const ZrSqlVariant &value);
    void setPositionFilter(const ZrSqlVariant &value);
    void setBranchFilter(const ZrSqlVariant &value);
    void setInfosFilter(const ZrSqlVariant &value);

    const ZrSqlVariant &signFilter() const { return m_sign; }
    const ZrSqlVariant &nameFilter() const { return m_name; }
    const ZrSqlVariant &positionFilter() const { return m_position; }
    const ZrSqlVariant &branchFilter() const { return m_branch; }
    const ZrSqlVariant &infosFilter() const { return m_infos; }

    void setFilterByName(const QString &field, const ZrSqlVariant &value) override;
    void setFilterAll(const ZrSqlVariant &value) override;
    // Keeps the main id.
    void clear() override;

protected:
    QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) override;
    QString buildBaseSql(const QString &fields) const override;

private:
    int m_mainId = -1;
    ZrSqlVariant m_sign;
    ZrSqlVariant m_name;
    ZrSqlVariant m_position;
    ZrSqlVariant m_branch;
    ZrSqlVariant m_infos;
};
