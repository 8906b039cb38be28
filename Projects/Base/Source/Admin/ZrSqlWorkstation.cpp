/*
 * Presents a row of sys_workstations as a workstation object. The getters read the row by
 * position, and SqlWorkstationStructure() assigns those positions, so a column moved there has to
 * be moved in its getter too.
 */
#include "ZrSqlWorkstation.h"

#include "ZrSqlEntityResult.h"
#include "ZrSqlEntityStructureBuilder.h"

// Defined here because the header only declares it; classes derived from the interface need it to
// link.
ZrWorkstation::~ZrWorkstation() = default;

ZrSqlWorkstation::ZrSqlWorkstation(const std::shared_ptr<const ZrSqlEntityResult> &row)
    : m_row(row)
{
}

ZrSqlWorkstation::~ZrSqlWorkstation() = default;

int ZrSqlWorkstation::id() const
{
    return m_row->value(0).toInt();
}

QString ZrSqlWorkstation::name() const
{
    return m_row->value(1).toString();
}

QString ZrSqlWorkstation::hostId() const
{
    return m_row->value(2).toString();
}

QDateTime ZrSqlWorkstation::creationDate() const
{
    return m_row->value(3).toDateTime();
}

QDateTime ZrSqlWorkstation::lastLogin() const
{
    return m_row->value(4).toDateTime();
}

std::shared_ptr<const ZrSqlEntityStructure> SqlWorkstationStructure()
{
    // Being local, it is built on the first call, which may come from the initialisation of a
    // global in another source file. A global here might not be ready by then.
    static const std::shared_ptr<const ZrSqlEntityStructure> structure
        = ZrSqlEntityStructureBuilder::ForTable(QStringLiteral("sys_workstations"))
              .withId(0, QStringLiteral("id"), QStringLiteral("sys_workstations_gen"))
              .withData(1, QStringLiteral("name"))
              .withData(2, QStringLiteral("hostid"))
              .withData(3, QStringLiteral("creationdate"))
              .withData(4, QStringLiteral("lastlogin"))
              .build();
    return structure;
}
