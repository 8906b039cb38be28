#pragma once

#include "ZrCoreExport.h"

#include <QString>

#include <cstdint>

// A user as other records refer to it: id, short alias and full name. Immutable.
class ZRCORE_EXPORT ZrUserWithAliasAndName
{
public:
    ZrUserWithAliasAndName(int32_t id, const QString &alias, const QString &name);

    int32_t id() const { return m_id; }
    const QString alias() const { return m_alias; }
    const QString name() const { return m_name; }
    // "Name (alias)", or the name alone when the alias is empty.
    const QString nameAndAlias() const;

private:
    int32_t m_id;
    QString m_alias;
    QString m_name;
};
