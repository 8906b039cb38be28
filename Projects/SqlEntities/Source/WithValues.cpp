/*
 * Collects values by field id in two steps: where names the field and becomes stores its value,
 * then hands back the map owner so the chain can go on.
 */
#include "WithValues.h"

WithValues::~WithValues() = default;

WithValues::ExpectsValue WithValues::where(int aFieldId)
{
    return ExpectsValue(*this, aFieldId);
}

WithValues::operator QMap<int, QVariant>() const
{
    return values;
}

WithValues::ExpectsValue::ExpectsValue(WithValues &aTarget, int aFieldId)
    : target(aTarget), fieldId(aFieldId)
{
}

WithValues::ExpectsValue::~ExpectsValue() = default;

WithValues &WithValues::ExpectsValue::becomes(const QVariant &aValue)
{
    // insert replaces, so a repeated field keeps its last value:
    // where(3).becomes(1).where(3).becomes(2) leaves 3 -> 2.
    target.values.insert(fieldId, aValue);
    return target;
}
