#pragma once

#include "ZrBaseExport.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

class ZrSqlDatabase;

// The names the user and group grids show in their membership column: a user's groups or a
// group's active members. Travels in a QVariant under its own type name.
class ZRBASE_EXPORT ZrUserAndGroupsExtendedData
{
public:
    // What getDataFromDatabase loads; htmlFormatedData heads 0 with "Users", 1 with "Groups".
    enum ZrExtendedDataType { UserGroups = 0, GroupMembers = 1 };

    ZrUserAndGroupsExtendedData() = default;
    ZrUserAndGroupsExtendedData(const ZrUserAndGroupsExtendedData &other) = default;
    ZrUserAndGroupsExtendedData(ZrUserAndGroupsExtendedData &&other) noexcept = default;
    ZrUserAndGroupsExtendedData &operator=(const ZrUserAndGroupsExtendedData &other) = default;
    ZrUserAndGroupsExtendedData &operator=(ZrUserAndGroupsExtendedData &&other) noexcept = default;
    ~ZrUserAndGroupsExtendedData() = default;

    QStringList aExentedData() const { return m_names; }
    void appendExentedData(const QString &name) { m_names.append(name); }

    static void getDataFromDatabase(ZrSqlDatabase &database, int id, ZrUserAndGroupsExtendedData &data,
                                    ZrExtendedDataType type);

    // The names joined by the separator and one blank.
    QString separatedData(const QString &separator) const;
    // A table for a tool tip; empty for no names. Names are inserted as they are.
    QString htmlFormatedData(ZrExtendedDataType type) const;

private:
    QStringList m_names;
};

Q_DECLARE_METATYPE(ZrUserAndGroupsExtendedData)
