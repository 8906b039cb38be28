/*
 * Fills an icon record from one result row: the constructor hands it to setData(), which asks the
 * statement for the column names, so a select may list them in any order or leave some out.
 */
#include "ZrDatabaseIcon.h"

#include "ZrSqlStatement.h"
#include "ZrSqlVariantList.h"

ZrDatabaseIcon::ZrDatabaseIcon(ZrSqlStatement &statement, const ZrSqlVariantList &row)
{
    setData(statement, row);
}

void ZrDatabaseIcon::setData(ZrSqlStatement &statement, const ZrSqlVariantList &row)
{
    for (int i = 0; i < row.count(); ++i) {
        // Lower-cased because Firebird reports unquoted column names in upper case.
        const QString name = statement.columnName(i).toLower();
        const ZrSqlVariant &value = row.at(i);
        if (name == QLatin1String("id")) {
            m_id = value.asInt32(0);
        } else if (name == QLatin1String("systemid")) {
            m_systemId = value.asInt32(0);
        } else if (name == QLatin1String("icon")) {
            m_smallIcon = ZrIcon::FromByteArray(value.asData(), true);
        } else if (name == QLatin1String("text")) {
            m_text = value.asString();
        } else if (name == QLatin1String("bigicon")) {
            const QByteArray bytes = value.asData();
            // Without stored bytes the big icon stays null, and nothing is decoded.
            m_bigIcon = bytes.isEmpty() ? ZrIcon() : ZrIcon::FromByteArray(bytes, true);
        }
    }
}
