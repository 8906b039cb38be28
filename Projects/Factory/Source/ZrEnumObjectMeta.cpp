#include "ZrEnumObjectMeta.h"

ZrEnumObjectMeta::ZrEnumObjectMeta() = default;

ZrEnumObjectMeta::ZrEnumObjectMeta(int typeId, ValuesFunction &&values, ToStringFunction &&toString,
                                   FromStringFunction &&fromString)
    : m_typeId(typeId)
    , m_values(values)
    , m_toString(toString)
    , m_fromString(fromString)
{
}

ZrEnumObjectMeta::ZrEnumObjectMeta(const ZrEnumObjectMeta &other) = default;

ZrEnumObjectMeta::ZrEnumObjectMeta(ZrEnumObjectMeta &&other) noexcept = default;

ZrEnumObjectMeta &ZrEnumObjectMeta::operator=(ZrEnumObjectMeta &&other) noexcept = default;

ZrEnumObjectMeta::~ZrEnumObjectMeta() = default;

QSet<int> ZrEnumObjectMeta::getValues() const
{
    return m_values ? m_values() : QSet<int>();
}

QString ZrEnumObjectMeta::toString(int value) const
{
    return m_toString ? m_toString(value) : QString();
}

int ZrEnumObjectMeta::fromString(const QString &text)
{
    return m_fromString ? m_fromString(text) : 0;
}
