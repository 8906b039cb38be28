#pragma once

#include "ZrBaseExport.h"
#include "ZrSqlGeneratorField.h"

#include <QList>

// The columns of a data list model with their state bits (1 searchable, 2 shown, 4 sortable);
// the ref of column n names the column shown at view position n.
class ZRBASE_EXPORT ZrDataColumns
{
public:
    enum StateBit : int { Searchable = 1, Visible = 2, Sortable = 4 };

    ZrDataColumns() = default;

    void append(ZrSqlGeneratorField &field);
    void append(QList<ZrSqlGeneratorField> &fields);
    void insert(int position, ZrSqlGeneratorField &field);
    void clear();

    const QList<ZrSqlGeneratorField> &column() const { return m_columns; }
    bool isColumnIndexValid(int index) const { return index >= 0 && index < m_columns.size(); }
    const ZrSqlGeneratorField &at(int index) const { return m_columns.at(index); }
    // Null for an invalid index. A state changed through it is counted at the next change.
    ZrSqlGeneratorField *operator[](int index);
    int visibleCount() const;

    bool setColumnState(int index, QFlags<ZrSqlFieldState> state);
    // Each sets or clears its own bit and keeps the others.
    bool setColumnVisible(int index, bool on);
    bool setColumnSortable(int index, bool on);
    bool setColumnSearchable(int index, bool on);
    bool setColumnDisplayHeader(int index, const QString &header);

private:
    bool setStateBit(int index, int bit, bool on);
    void restructureRefs();
    void initColumns();
    void detectRefs();
    void setRefs();

    mutable bool m_recount = false;
    mutable int m_shownCount = 0;
    QList<ZrSqlGeneratorField> m_columns;
    QList<int> m_shownColumns;
};
