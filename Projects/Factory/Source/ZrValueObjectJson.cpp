#include "ZrValueObjectJson.h"

#include "ZrValueObjectMetaProperty.h"

ZrValueObjectJson::ZrValueObjectJson(int typeId)
    : ZrValueObjectBase(typeId)
{
}

ZrValueObjectJson::ZrValueObjectJson(int typeId, const QJsonObject &object)
    : ZrValueObjectBase(typeId)
    , m_object(object)
{
}

ZrValueObjectJson::ZrValueObjectJson(const ZrValueObjectBase &other)
    : ZrValueObjectBase(other.getTypeId())
    , m_object(other.toJson())
{
}

ZrValueObjectJson::ZrValueObjectJson(const ZrValueObjectJson &other) = default;

ZrValueObjectJson &ZrValueObjectJson::operator=(const ZrValueObjectJson &other) = default;

ZrValueObjectJson::~ZrValueObjectJson() = default;

QJsonValue ZrValueObjectJson::getMetaPropertyValue(const QStringView &key) const
{
    return m_object.value(key);
}

QJsonValue ZrValueObjectJson::getMetaPropertyValue(const ZrValueObjectMetaProperty &property) const
{
    const auto it = m_object.constFind(property.name);
    return it == m_object.constEnd() ? property.defaultValue : it.value();
}

bool ZrValueObjectJson::setMetaPropertyValue(const QStringView &key, const QJsonValue &value)
{
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd()) {
        if (value.isNull() || value.isUndefined())
            return false;
    } else if (it.value() == value) {
        return false;
    }
    // Undefined removes the key.
    m_object.insert(key, value);
    return true;
}

bool ZrValueObjectJson::setMetaPropertyValue(const ZrValueObjectMetaProperty &property, const QJsonValue &value)
{
    return setMetaPropertyValue(property.name, value);
}

QJsonObject ZrValueObjectJson::toJson() const
{
    return m_object;
}

const QJsonObject &ZrValueObjectJson::getObject() const
{
    return m_object;
}
