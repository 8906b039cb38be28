#include "ZrFactoryType.h"

#include "ZrFactoryMetaTypes.h"

#include <QMetaType>

namespace {

bool hasMetaTypeName(int typeId, const QString &name)
{
    // An id Qt does not know has no name and never matches.
    return QString::fromUtf8(QMetaType::typeName(typeId)) == name;
}

template <typename Meta>
const Meta *find(const std::unordered_map<int, Meta> &table, int typeId)
{
    const auto it = table.find(typeId);
    return it == table.end() ? nullptr : &it->second;
}

template <typename Meta>
const Meta *findByName(const std::unordered_map<int, Meta> &table, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (const auto &[typeId, meta] : table) {
        if (hasMetaTypeName(typeId, name))
            return &meta;
    }
    return nullptr;
}

} // namespace

ZrFactoryType &ZrFactoryType::instance()
{
    static ZrFactoryType registry;
    return registry;
}

ZrFactoryType::ZrFactoryType()
{
    registerFactoryMetaTypes();
}

ZrFactoryType::~ZrFactoryType() = default;

void ZrFactoryType::registerValueObject(int typeId, ZrValueObjectMeta &&meta)
{
    m_valueObjects.try_emplace(typeId, meta);
}

void ZrFactoryType::registerEnumObject(int typeId, ZrEnumObjectMeta &&meta)
{
    m_enumObjects.try_emplace(typeId, std::move(meta));
}

const ZrValueObjectMeta *ZrFactoryType::getValueObject(int typeId) const
{
    return find(m_valueObjects, typeId);
}

const ZrValueObjectMeta *ZrFactoryType::getValueObjectOrUndefined(int typeId) const
{
    const ZrValueObjectMeta *meta = getValueObject(typeId);
    return meta ? meta : &ZrValueObjectMeta::UNDEFINED;
}

const ZrValueObjectMeta *ZrFactoryType::getValueObjectByName(const QString &name) const
{
    return findByName(m_valueObjects, name);
}

const ZrEnumObjectMeta *ZrFactoryType::getEnumObject(int typeId) const
{
    return find(m_enumObjects, typeId);
}

const ZrEnumObjectMeta *ZrFactoryType::getEnumObjectByName(const QString &name) const
{
    return findByName(m_enumObjects, name);
}
