/*
 * Holds the columns of one definition as a plain value object: everything is set once in the
 * constructor and there are getters but no setters, so an entry kept in a list stays as it was
 * read.
 */
#pragma once

#include "ZrBaseExport.h"

#include <QString>

// One older-generation setting definition (a row of sys_vardef).
class ZRBASE_EXPORT ZrDelphiDefaultSetting
{
public:
    // The group id is the fourth argument although m_groupId is declared second; the initialisers
    // follow the declaration order.
    ZrDelphiDefaultSetting(int id, const QString &name, const QString &location, int groupId,
                           const QString &defaultValue, const QString &defaultGlobalValue)
        : m_id(id)
        , m_groupId(groupId)
        , m_name(name)
        , m_location(location)
        , m_defaultValue(defaultValue)
        , m_defaultGlobalValue(defaultGlobalValue)
    {
    }

    int getId() const { return m_id; }
    int getGroupId() const { return m_groupId; }
    QString getName() const { return m_name; }
    QString getLocation() const { return m_location; }
    QString getDefaultValue() const { return m_defaultValue; }
    QString getDefaultGlobalValue() const { return m_defaultGlobalValue; }

private:
    int m_id;
    int m_groupId;
    QString m_name;
    QString m_location;
    QString m_defaultValue;
    QString m_defaultGlobalValue;
};
