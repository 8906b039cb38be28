/*
 * Loads the names for a membership column with one query and renders them as joined text or as an
 * HTML table. getDataFromDatabase fills the object it is given; separatedData and htmlFormatedData
 * then work on that list alone and need no database.
 */
#include "ZrUserAndGroupsExtendedData.h"

#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QCoreApplication>

namespace {

// Nothing reads the value; its initialization registers the type name at run time, which lookups
// by name and queued connections need.
[[maybe_unused]] const int s_metaType = qRegisterMetaType<ZrUserAndGroupsExtendedData>("ZrUserAndGroupsExtendedData");

} // namespace

void ZrUserAndGroupsExtendedData::getDataFromDatabase(ZrSqlDatabase &database, int id,
                                                      ZrUserAndGroupsExtendedData &data, ZrExtendedDataType type)
{
    // A user is tied to its groups through the sys_usergroups row that carries its id_user: the
    // first query climbs from that row to its parents and leaves out system groups. The second
    // takes id as the group's own row and lists its active children.
    const QString sql = type == UserGroups
        ? QStringLiteral("select p.name from sys_usergroups g join sys_usergroups_hierarchie h on (g.id = h.id_child) "
                         "join sys_usergroups p on (h.id_parent = p.id) where g.id_user = ? and p.ISACTIVE = 'T' and "
                         "p.issystem = 'f' order by p.name")
        : QStringLiteral("select g.name from sys_usergroups g join sys_usergroups_hierarchie h on (g.ID = h.ID_CHILD) "
                         "where g.isactive = 'T' and h.id_parent = ? order by g.name ");
    // Read only: the transaction ends with its destruction.
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(sql);
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(id));
    ZrSqlVariantList row;
    // Names are appended, so those already in data stay in front of the loaded ones.
    while (statement.fetchRow(row))
        data.appendExentedData(row.at(0).asString());
}

QString ZrUserAndGroupsExtendedData::separatedData(const QString &separator) const
{
    // With "," as separator, the names A and B give "A, B".
    return m_names.join(separator + QLatin1Char(' '));
}

QString ZrUserAndGroupsExtendedData::htmlFormatedData(ZrExtendedDataType type) const
{
    if (m_names.isEmpty())
        return QString();
    const QString heading = type == UserGroups ? QCoreApplication::translate("QObject", "Users")
                                               : QCoreApplication::translate("QObject", "Groups");
    QString html = QStringLiteral("<table border='0' cellpadding='2' style='white-space:pre;'>")
        + QStringLiteral("   <tr>") + QStringLiteral("      <th align='left'>%1</th>").arg(heading)
        + QStringLiteral("   </tr>");
    // Each arg call works on its own cell's literal, so a "%1" inside a name is not replaced.
    for (const QString &name : m_names)
        html += QStringLiteral("   <tr>") + QStringLiteral("      <td>%1</td>").arg(name) + QStringLiteral("   </tr>");
    return html + QStringLiteral("</table>");
}
