#pragma once

#include "ZrAbstractSqlFilter.h"

#include <QSet>

// The search over the icon table: the text word by word and an optional set of icon ids, both
// through parameters. The id set survives clear.
class ZrSqlIconFilter : public ZrAbstractSqlFilter
{
    Q_OBJECT

public:
    ZrSqlIconFilter();

    void setFilterByName(const QString &name, const ZrSqlVariant &value) override;
    void setFilterAll(const ZrSqlVariant &value) override;

    void setText(const ZrSqlVariant &text);
    void setIds(const QSet<int> &ids);

public slots:
    void clear() override;

protected:
    QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) override;
    QString buildBaseSql(const QString &fields) const override;

private:
    ZrSqlVariant m_text;
    QSet<int> m_ids;
};
