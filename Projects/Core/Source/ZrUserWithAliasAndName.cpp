#include "ZrUserWithAliasAndName.h"

ZrUserWithAliasAndName::ZrUserWithAliasAndName(int32_t id, const QString &alias,
                                               const QString &name)
    : m_id(id)
    , m_alias(alias)
    , m_name(name)
{
}

const QString ZrUserWithAliasAndName::nameAndAlias() const
{
    if (m_alias.isEmpty())
        return m_name;
    // One substitution step: a "%2" inside the name stays as it is.
    return QStringLiteral("%1 (%2)").arg(m_name, m_alias);
}
