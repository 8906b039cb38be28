/*
 * Carries one relation between two tables, with the key fields on both sides, as a plain value
 * object; relationTypeFromInt() turns the stored relationship number into the enum before an
 * object is built.
 */
#pragma once

#include "ZrBaseExport.h"

#include <QString>

// A master/detail relation of the catalogue db_relations.
class ZRBASE_EXPORT ZrDbRelation
{
public:
    // These numbers are not the stored ones, so a cast will not do: a stored 3 means Type1 and a
    // stored 1 falls to Type0.
    enum RelationType { Type0 = 0, Type1 = 1, Type2 = 2 };

    ZrDbRelation() = default;
    // The type comes before the relation table in the parameters but after it in the initialisers,
    // which follow the order of the members.
    ZrDbRelation(int masterTable, int detailTable, const QString &masterKeyField, const QString &detailRefField,
                 RelationType relationType, const QString &relationTable)
        : m_masterTable(masterTable),
          m_detailTable(detailTable),
          m_masterKeyField(masterKeyField),
          m_detailRefField(detailRefField),
          m_relationTable(relationTable),
          m_relationType(relationType)
    {
    }

    int masterTable() const { return m_masterTable; }
    int detailTable() const { return m_detailTable; }
    const QString &masterKeyField() const { return m_masterKeyField; }
    const QString &detailRefField() const { return m_detailRefField; }
    const QString &relationTable() const { return m_relationTable; }
    RelationType relationType() const { return m_relationType; }

    // The stored column relationship: 2 gives type 2, 3 type 1, anything else type 0.
    static RelationType relationTypeFromInt(int value)
    {
        switch (value) {
        case 2:
            return Type2;
        case 3:
            return Type1;
        default:
            return Type0;
        }
    }

private:
    // Table ids as in the catalogue; 0 in a default-built relation.
    int m_masterTable = 0;
    int m_detailTable = 0;
    QString m_masterKeyField;
    QString m_detailRefField;
    QString m_relationTable;
    RelationType m_relationType = Type0;
};
