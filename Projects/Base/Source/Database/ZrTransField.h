/*
 * Carries one catalogue field as a plain copyable value, read through getters and sorted by its
 * id.
 */
#pragma once

#include "ZrBaseExport.h"

#include <QString>

// A field of the catalogue db_transfields: its name, display name and type text.
class ZRBASE_EXPORT ZrTransField
{
public:
    ZrTransField() = default;
    ZrTransField(int idField, const QString &fieldName, const QString &translation, const QString &fieldType)
        : m_idField(idField), m_fieldName(fieldName), m_translation(translation), m_fieldType(fieldType)
    {
    }

    int idField() const { return m_idField; }
    const QString &fieldName() const { return m_fieldName; }
    const QString &translation() const { return m_translation; }
    const QString &fieldType() const { return m_fieldType; }

    // Compares the id alone, so a sorted set or map treats two fields with the same id as one,
    // whatever their names.
    bool operator<(const ZrTransField &other) const { return m_idField < other.m_idField; }

private:
    int m_idField = 0;
    QString m_fieldName;
    QString m_translation;
    QString m_fieldType;
};
