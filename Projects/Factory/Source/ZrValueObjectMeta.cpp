#include "ZrValueObjectMeta.h"

#include "ZrValueObjectBase.h"

#include <QHash>

const ZrValueObjectMeta ZrValueObjectMeta::UNDEFINED(0, {});

ZrValueObjectMeta::ZrValueObjectMeta(int typeId, std::initializer_list<ZrValueObjectMetaProperty> &&properties)
    : m_typeId(typeId)
    , m_properties(properties)
{
    m_index.reserve(m_properties.size());
    for (size_t i = 0; i < m_properties.size(); ++i)
        m_index.emplace(m_properties[i].name, int(i)); // keeps the first of equal names
}

ZrValueObjectMeta::ZrValueObjectMeta(const ZrValueObjectMeta &other) = default;

ZrValueObjectMeta &ZrValueObjectMeta::operator=(const ZrValueObjectMeta &other) = default;

ZrValueObjectMeta::~ZrValueObjectMeta() = default;

size_t ZrValueObjectMeta::NameHash::operator()(QStringView name) const noexcept
{
    return qHash(name, 0);
}

int ZrValueObjectMeta::getTypeId() const
{
    return m_typeId;
}

int ZrValueObjectMeta::getPropertyCount() const
{
    return int(m_properties.size());
}

QStringView ZrValueObjectMeta::getMetaPropertyName(int index) const
{
    return isValid(index) ? m_properties[size_t(index)].name : QStringView();
}

const ZrPropertyTypeInfo &ZrValueObjectMeta::getPropertyType(int index) const
{
    static const ZrPropertyTypeInfo none{};
    return isValid(index) ? m_properties[size_t(index)].typeInfo : none;
}

bool ZrValueObjectMeta::forEachMetaProperty(
    const std::function<bool(const ZrValueObjectMetaProperty &)> &callback) const
{
    if (!callback)
        return true;
    for (const ZrValueObjectMetaProperty &property : m_properties) {
        if (!callback(property))
            return false;
    }
    return true;
}

int ZrValueObjectMeta::indexOf(QStringView name) const
{
    const auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

QJsonValue ZrValueObjectMeta::getMetaPropertyValue(const QString &name, const ZrValueObjectBase &object) const
{
    return getMetaPropertyValue(indexOf(name), object);
}

QJsonValue ZrValueObjectMeta::getMetaPropertyValue(int index, const ZrValueObjectBase &object) const
{
    if (!isValid(index))
        return QJsonValue(QJsonValue::Null);
    return object.getMetaPropertyValue(m_properties[size_t(index)]);
}

void ZrValueObjectMeta::setMetaPropertyValue(const QString &name, ZrValueObjectBase &object,
                                             const QJsonValue &value) const
{
    setMetaPropertyValue(indexOf(name), object, value);
}

void ZrValueObjectMeta::setMetaPropertyValue(int index, ZrValueObjectBase &object, const QJsonValue &value) const
{
    if (isValid(index))
        object.setMetaPropertyValue(m_properties[size_t(index)], value);
}
