/*
 * Derives what a column's name and table imply: the qualified name and, for a column without a
 * table, the variable flag, variable type and title.
 */
#include "ZrGridColumnInfo.h"

void ZrGridColumnInfo::clear()
{
    *this = ZrGridColumnInfo();
}

QString ZrGridColumnInfo::fullName() const
{
    return m_table.isEmpty() ? m_name : QStringLiteral("%1.%2").arg(m_table, m_name);
}

void ZrGridColumnInfo::initVariable()
{
    const bool editor = m_name.compare(QLatin1String("o_editor"), Qt::CaseInsensitive) == 0;
    // With a table, "o_editor" gets its title but stays an ordinary column.
    if (!m_table.isEmpty()) {
        if (editor)
            m_title = tr("Editor");
        return;
    }
    m_variable = true;
    if (m_name.compare(QLatin1String("V_USER"), Qt::CaseInsensitive) == 0) {
        m_varType = ZrSqlVarTypeUser;
        m_title = tr("User");
    } else if (editor) {
        m_varType = ZrSqlVarTypeUser;
        m_title = tr("Editor");
    }
}
