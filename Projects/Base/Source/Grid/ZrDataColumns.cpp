/*
 * Keeps the columns of a list model and derives from their state bits which ones are shown. Adding
 * a column or changing its state rebuilds the refs through restructureRefs and marks the cached
 * count as stale; visibleCount counts again only when it is next asked.
 */
#include "ZrDataColumns.h"

void ZrDataColumns::append(ZrSqlGeneratorField &field)
{
    m_columns.append(field);
    m_recount = true;
    restructureRefs();
}

void ZrDataColumns::append(QList<ZrSqlGeneratorField> &fields)
{
    m_columns.append(fields);
    m_recount = true;
    restructureRefs();
}

void ZrDataColumns::insert(int position, ZrSqlGeneratorField &field)
{
    // A position out of range goes to the nearer end: with 3 columns, -1 inserts at 0 and 9 at 3.
    m_columns.insert(qBound(0, position, m_columns.size()), field);
    m_recount = true;
    restructureRefs();
}

void ZrDataColumns::clear()
{
    m_columns.clear();
    m_shownColumns.clear();
    m_recount = true;
}

ZrSqlGeneratorField *ZrDataColumns::operator[](int index)
{
    if (!isColumnIndexValid(index))
        return nullptr;
    // The caller may alter the state through the pointer, so the cached count is dropped in
    // advance.
    m_recount = true;
    return &m_columns[index];
}

int ZrDataColumns::visibleCount() const
{
    if (m_recount) {
        m_shownCount = 0;
        for (const ZrSqlGeneratorField &column : m_columns) {
            if (int(column.state) & Visible)
                ++m_shownCount;
        }
        m_recount = false;
    }
    return m_shownCount;
}

bool ZrDataColumns::setColumnState(int index, QFlags<ZrSqlFieldState> state)
{
    if (!isColumnIndexValid(index))
        return false;
    m_columns[index].state = state;
    m_recount = true;
    restructureRefs();
    return true;
}

bool ZrDataColumns::setStateBit(int index, int bit, bool on)
{
    if (!isColumnIndexValid(index))
        return false;
    // Setting bit 2 in state 5 gives 7; clearing it in 7 gives 5 again.
    const int state = on ? int(m_columns.at(index).state) | bit : int(m_columns.at(index).state) & ~bit;
    return setColumnState(index, QFlags<ZrSqlFieldState>(QFlag(state)));
}

bool ZrDataColumns::setColumnVisible(int index, bool on)
{
    return setStateBit(index, Visible, on);
}

bool ZrDataColumns::setColumnSortable(int index, bool on)
{
    return setStateBit(index, Sortable, on);
}

bool ZrDataColumns::setColumnSearchable(int index, bool on)
{
    return setStateBit(index, Searchable, on);
}

bool ZrDataColumns::setColumnDisplayHeader(int index, const QString &header)
{
    if (!isColumnIndexValid(index))
        return false;
    m_columns[index].displayHeader = header;
    return true;
}

// The order matters: old refs are reset first, then the shown positions are gathered, and setRefs
// writes from that list.
void ZrDataColumns::restructureRefs()
{
    initColumns();
    detectRefs();
    setRefs();
}

void ZrDataColumns::initColumns()
{
    m_shownColumns.clear();
    for (ZrSqlGeneratorField &column : m_columns)
        column.ref = -1;
}

void ZrDataColumns::detectRefs()
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (int(m_columns.at(i).state) & Visible)
            m_shownColumns << i;
    }
}

void ZrDataColumns::setRefs()
{
    // With columns 0 and 2 shown out of three, m_shownColumns is [0, 2]: column 0 gets ref 0,
    // column 1 gets ref 2 and column 2 keeps -1. The index stays in range because no more columns
    // can be shown than exist.
    for (int i = 0; i < m_shownColumns.size(); ++i)
        m_columns[i].ref = m_shownColumns.at(i);
}
