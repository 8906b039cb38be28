#pragma once

#include "ZrBaseExport.h"

#include "ZrAbstractSqlFilter.h"

// The search over users (sys_users with the employee's address): sign, name and employee name,
// each word by word through parameters.
class ZRBASE_EXPORT ZrSqlUserFilter : public ZrAbstractSqlFilter
{
    Q_OBJECT

public:
    ZrSqlUserFilter();

    void setFilterByName(const QString &name, const ZrSqlVariant &value) override;
    // Sets all three values in one change.
    void setFilterAll(const ZrSqlVariant &value) override;

    void setSign(const ZrSqlVariant &sign);
    ZrSqlVariant sign() const { return m_sign; }
    void setUserName(const ZrSqlVariant &name);
    ZrSqlVariant userName() const { return m_userName; }
    void setEmployee(const ZrSqlVariant &employee);
    ZrSqlVariant employee() const { return m_employee; }

public slots:
    void clear() override;

protected:
    QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) override;
    QString buildBaseSql(const QString &fields) const override;

private:
    ZrSqlVariant m_sign;
    ZrSqlVariant m_userName;
    ZrSqlVariant m_employee;
};
