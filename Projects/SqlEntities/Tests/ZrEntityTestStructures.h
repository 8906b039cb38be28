/*
 * Describes tables in memory through the structure builder, so using these structures needs no
 * database. Each call builds a new structure, and its fields are addressed by the numeric ids
 * given here. RecordingQuery takes the place of a real query where only the bound values matter.
 */
#pragma once

// The structures of the tests: the workstations, users and colours tables as the application
// base declares them, and a recording query that keeps what conditions bind.

#include "ZrSqlEntityBindableQuery.h"
#include "ZrSqlEntityStructure.h"
#include "ZrSqlEntityStructureBuilder.h"

#include <QList>
#include <QVariant>

#include <memory>

namespace ZrEntityTest {

inline std::shared_ptr<const ZrSqlEntityStructure> workstations()
{
    return ZrSqlEntityStructureBuilder::ForTable(QStringLiteral("sys_workstations"))
        .withId(0, QStringLiteral("id"), QStringLiteral("sys_workstations_gen"))
        .withData(1, QStringLiteral("name"))
        .withData(2, QStringLiteral("hostid"))
        .withData(3, QStringLiteral("creationdate"))
        .withData(4, QStringLiteral("lastlogin"))
        .build();
}

// The table name is a parameter, so the same fields can be placed on another table.
inline std::shared_ptr<const ZrSqlEntityStructure> users(const QString &table = QStringLiteral("sys_users"))
{
    return ZrSqlEntityStructureBuilder::ForTable(table)
        .withId(0, QStringLiteral("id"), QString())
        .withData(1, QStringLiteral("u_us"))
        .withData(2, QStringLiteral("name"))
        .build();
}

// Both references share one user structure and point at its field 0, so a select joins the user
// table twice. The default structure is built anew for each call that leaves it out.
inline std::shared_ptr<const ZrSqlEntityStructure>
colors(const QString &table = QStringLiteral("sys_colors"),
       const std::shared_ptr<const ZrSqlEntityStructure> &userStructure = users())
{
    return ZrSqlEntityStructureBuilder::ForTable(table)
        .withId(0, QStringLiteral("systemId"), QStringLiteral("sys_colors_gen"))
        .withData(1, QStringLiteral("id_color"))
        .withData(2, QStringLiteral("creationdate"))
        .withData(3, QStringLiteral("lastchangedate"))
        .withOneToOne(4, QStringLiteral("usercreated"), userStructure, 0)
        .withOneToOne(5, QStringLiteral("userlastchanged"), userStructure, 0)
        .build();
}

// Keeps every value bound to it, in order.
class RecordingQuery : public ZrSqlEntityBindableQuery
{
public:
    // Appending makes the list index the position of the parameter: values.at(0) belongs to the
    // first placeholder.
    void bindValueToNextParameter(const QVariant &aValue) override { values.append(aValue); }

    QList<QVariant> values;
};

} // namespace ZrEntityTest
