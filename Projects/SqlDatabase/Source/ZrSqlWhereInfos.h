#pragma once

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"
#include "ZrSqlWhereInfo.h"

#include <QString>
#include <QVector>

// Where conditions in order, with the values of their '?' placeholders. Condition texts come
// from code, never from user input; user values go in as values.
class ZRSQLDATABASE_EXPORT ZrSqlWhereInfos
{
public:
    ZrSqlWhereInfos() = default;
    ZrSqlWhereInfos(const ZrSqlWhereInfos &other) = default;
    ZrSqlWhereInfos(ZrSqlWhereInfos &&other) noexcept;
    ZrSqlWhereInfos &operator=(const ZrSqlWhereInfos &other) = default;
    // Takes the entries and exchanges the parameter lists.
    ZrSqlWhereInfos &operator=(ZrSqlWhereInfos &&other) noexcept;

    void append(const ZrSqlWhereInfo &entry);
    void append(const QString &condition, const QString &logicalOperator);
    // The entries only, not the values.
    void append(const ZrSqlWhereInfos &other);
    // position lies in 0 .. number of entries.
    void insert(unsigned int position, const QString &condition, const QString &logicalOperator);

    void appendParam(const ZrSqlVariant &value);
    void appendParam(const ZrSqlVariantList &values);
    void clearParams();
    int paramCount() const;
    const ZrSqlVariantList &parameters() const;

    const ZrSqlWhereInfos &wheres() const { return *this; }
    const QVector<ZrSqlWhereInfo> &entries() const { return m_entries; }

    // "(first op2 second ...)"; a single condition keeps a blank before the bracket; empty for
    // no entries. The first entry's operator is not written.
    QString buildWheres() const;

private:
    QVector<ZrSqlWhereInfo> m_entries;
    ZrSqlVariantList m_parameters;
};
