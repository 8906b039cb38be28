#pragma once

// Small writers of Firebird SQL fragments and two collectors of conditions with the values of
// their "?" placeholders. Table, column and condition texts are inserted verbatim: they come
// from code, never from user input. User values reach SQL only as "?" values.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include "ZrCollectionPage.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace ZrSqlUtilities {

class ZRSQLDATABASE_EXPORT Sql
{
public:
    explicit Sql(const QString &text) : m_text(text) {}
    operator QString() const { return m_text; }

private:
    QString m_text;
};

// "alias.column"
class ZRSQLDATABASE_EXPORT SqlAliased : public Sql
{
public:
    SqlAliased(const QString &first, const QString &second);
    SqlAliased(const QString &first, const QStringView &second);
    SqlAliased(const QStringView &first, const QString &second);
    SqlAliased(const QStringView &first, const QStringView &second);
};

class ZRSQLDATABASE_EXPORT SqlEqualsParam : public Sql
{
public:
    explicit SqlEqualsParam(const QString &column);
    explicit SqlEqualsParam(const QStringView &column);
};

class ZRSQLDATABASE_EXPORT SqlUnequalParam : public Sql
{
public:
    explicit SqlUnequalParam(const QString &column);
    explicit SqlUnequalParam(const QStringView &column);
};

class ZRSQLDATABASE_EXPORT SqlContainsParam : public Sql
{
public:
    explicit SqlContainsParam(const QString &column);
    explicit SqlContainsParam(const QStringView &column);
};

class ZRSQLDATABASE_EXPORT SqlIsNull : public Sql
{
public:
    explicit SqlIsNull(const QString &column);
    explicit SqlIsNull(const QStringView &column);
};

// DESC for every order but Qt::AscendingOrder.
class ZRSQLDATABASE_EXPORT SqlOrderBy : public Sql
{
public:
    SqlOrderBy(const QString &column, Qt::SortOrder order);
    SqlOrderBy(const QStringView &column, Qt::SortOrder order);
};

// "ROWS first+1 TO last+1"; empty without a page.
class ZRSQLDATABASE_EXPORT SqlRows : public Sql
{
public:
    explicit SqlRows(const std::optional<ZrCollectionPage> &page);
};

// "WHERE condition", the condition untrimmed; empty for a blank condition.
class ZRSQLDATABASE_EXPORT SqlWhere : public Sql
{
public:
    explicit SqlWhere(const QString &condition);
};

// Joined by " AND ", without brackets.
class ZRSQLDATABASE_EXPORT SqlAnds : public QStringList
{
public:
    operator QString() const;
};

// Joined by " OR " in brackets; an empty list is false, "(1=0)".
class ZRSQLDATABASE_EXPORT SqlOrs : public QStringList
{
public:
    operator QString() const;
};

class ZRSQLDATABASE_EXPORT Conditions
{
public:
    virtual ~Conditions() = default;
    virtual void addCondition(const QString &condition, const ZrSqlVariantList &values) = 0;
    virtual void addCondition(const QString &condition, const ZrSqlVariant &value) = 0;
    virtual void addCondition(const QString &condition) = 0;
    // A null value tests "is null" and adds no value.
    virtual void addEqualCondition(const QStringView &column, const ZrSqlVariant &value) = 0;
    virtual void addEqualCondition(const QString &column, const ZrSqlVariant &value) = 0;
    virtual void addUnequalCondition(const QStringView &column, const ZrSqlVariant &value) = 0;
    virtual void addUnequalCondition(const QString &column, const ZrSqlVariant &value) = 0;
    virtual void addContainsCondition(const QStringView &column, const ZrSqlVariant &value) = 0;
    virtual void addContainsCondition(const QString &column, const ZrSqlVariant &value) = 0;
};

// The condition texts in call order, with the values of their placeholders in the same order.
// A group nests by addCondition(QString(other.conditions()), other.params()).
template <typename List>
class ConditionCollector : public Conditions
{
public:
    ConditionCollector() = default;
    ConditionCollector(const ConditionCollector &other) = default;
    ConditionCollector(ConditionCollector &&other) noexcept
        : m_conditions(std::move(other.m_conditions)), m_params(std::move(other.m_params))
    {
        other.m_conditions.clear();
    }
    ConditionCollector &operator=(const ConditionCollector &other) = default;
    ConditionCollector &operator=(ConditionCollector &&other) noexcept
    {
        if (this != &other) {
            m_conditions = std::move(other.m_conditions);
            other.m_conditions.clear();
            m_params = std::move(other.m_params);
            other.m_params.clear();
        }
        return *this;
    }

    void addCondition(const QString &condition, const ZrSqlVariantList &values) override
    {
        m_conditions.append(condition);
        m_params.append(values);
    }
    void addCondition(const QString &condition, const ZrSqlVariant &value) override
    {
        m_conditions.append(condition);
        m_params.append(value);
    }
    void addCondition(const QString &condition) override { m_conditions.append(condition); }
    void addEqualCondition(const QStringView &column, const ZrSqlVariant &value) override
    {
        if (value.isNull())
            addCondition(SqlIsNull(column));
        else
            addCondition(SqlEqualsParam(column), value);
    }
    void addEqualCondition(const QString &column, const ZrSqlVariant &value) override
    {
        addEqualCondition(QStringView(column), value);
    }
    void addUnequalCondition(const QStringView &column, const ZrSqlVariant &value) override
    {
        addCondition(SqlUnequalParam(column), value);
    }
    void addUnequalCondition(const QString &column, const ZrSqlVariant &value) override
    {
        addUnequalCondition(QStringView(column), value);
    }
    void addContainsCondition(const QStringView &column, const ZrSqlVariant &value) override
    {
        addCondition(SqlContainsParam(column), value);
    }
    void addContainsCondition(const QString &column, const ZrSqlVariant &value) override
    {
        addContainsCondition(QStringView(column), value);
    }

    const List &conditions() const { return m_conditions; }
    const ZrSqlVariantList &params() const { return m_params; }

private:
    List m_conditions;
    ZrSqlVariantList m_params;
};

class ZRSQLDATABASE_EXPORT AndConditions : public ConditionCollector<SqlAnds>
{
public:
    // "(column is null OR column='F')", no value.
    void addNotDeletedCondition(const QString &column);
};

class ZRSQLDATABASE_EXPORT OrConditions : public ConditionCollector<SqlOrs>
{
};

} // namespace ZrSqlUtilities
