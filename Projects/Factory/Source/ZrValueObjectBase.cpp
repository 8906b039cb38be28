#include "ZrValueObjectBase.h"

#include "ZrFactoryType.h"
#include "ZrValueObjectMeta.h"

ZrValueObjectBase::ZrValueObjectBase(int typeId)
    : m_meta(ZrFactoryType::instance().getValueObjectOrUndefined(typeId))
{
}

ZrValueObjectBase::~ZrValueObjectBase() = default;

int ZrValueObjectBase::getTypeId() const
{
    return m_meta->getTypeId();
}

QJsonObject ZrValueObjectBase::toJson() const
{
    QJsonObject object;
    m_meta->forEachMetaProperty([&](const ZrValueObjectMetaProperty &property) {
        const QJsonValue value = getMetaPropertyValue(property);
        if (!value.isUndefined() && !value.isNull())
            object.insert(property.name, value);
        return true;
    });
    return object;
}

bool ZrValueObjectBase::applyFromJson(const QJsonObject &object)
{
    bool changed = false;
    m_meta->forEachMetaProperty([&](const ZrValueObjectMetaProperty &property) {
        const auto it = object.constFind(property.name);
        if (it != object.constEnd())
            changed |= setMetaPropertyValue(property, it.value());
        return true;
    });
    return changed;
}

bool ZrValueObjectBase::applyFromObject(const ZrValueObjectBase &other)
{
    if (getTypeId() != other.getTypeId())
        return false;
    bool changed = false;
    m_meta->forEachMetaProperty([&](const ZrValueObjectMetaProperty &property) {
        changed |= setMetaPropertyValue(property, other.getMetaPropertyValue(property));
        return true;
    });
    return changed;
}
