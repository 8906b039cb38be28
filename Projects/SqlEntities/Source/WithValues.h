/*
 * Builds a field-id-to-value map in one expression. where returns a small helper that refers back
 * to the WithValues, and becomes writes through that reference, so a where without becomes stores
 * nothing.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QMap>
#include <QVariant>

// Fluent value map: where(field).becomes(value).where(field).becomes(value), converted to the
// QMap that insert and update take.
class ZRSQLENTITIES_EXPORT WithValues
{
public:
    class ZRSQLENTITIES_EXPORT ExpectsValue
    {
    public:
        ExpectsValue(WithValues &aTarget, int aFieldId);
        // Copies refer to the same target and write into the same map.
        ExpectsValue(const ExpectsValue &) = default;
        ExpectsValue(ExpectsValue &&) = default;
        ~ExpectsValue();

        WithValues &becomes(const QVariant &aValue);

    private:
        // A reference, not a copy: the WithValues must outlive this helper.
        WithValues &target;
        int fieldId;
    };

    WithValues() = default;
    WithValues(const WithValues &) = default;
    WithValues(WithValues &&) = default;
    WithValues &operator=(const WithValues &) = default;
    WithValues &operator=(WithValues &&) = default;
    ~WithValues();

    ExpectsValue where(int aFieldId);
    // Not explicit, so a finished chain can be passed directly where a QMap<int, QVariant> is
    // expected; the caller gets a copy.
    operator QMap<int, QVariant>() const;

private:
    QMap<int, QVariant> values;
};
