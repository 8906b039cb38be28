#pragma once

#include "ZrEnumObjectMeta.h"
#include "ZrFactoryExport.h"
#include "ZrValueObjectMeta.h"

#include <QString>

#include <unordered_map>

// The process-wide registry of value-object and enum types, keyed by Qt metatype id. Each
// entry lives in a node of its own and is never removed or replaced, so a pointer handed out
// stays valid for the life of the process. Creating the registry registers the library's
// metatypes and JSON converters (registerFactoryMetaTypes).
//
// Registration is not synchronised: register the types before using them (before value objects
// of a type are made, which bind their meta when constructed); lookups may then run on any
// number of threads at once.
class ZRFACTORY_EXPORT ZrFactoryType
{
public:
    static ZrFactoryType &instance();

    ZrFactoryType(const ZrFactoryType &) = delete;
    ZrFactoryType &operator=(const ZrFactoryType &) = delete;
    ~ZrFactoryType();

    // The first registration of an id stays in force; later ones are dropped. The key alone
    // decides, whatever the meta's own type id.
    void registerValueObject(int typeId, ZrValueObjectMeta &&meta);
    void registerEnumObject(int typeId, ZrEnumObjectMeta &&meta);

    // Null when the id is not registered.
    const ZrValueObjectMeta *getValueObject(int typeId) const;
    // &ZrValueObjectMeta::UNDEFINED when the id is not registered.
    const ZrValueObjectMeta *getValueObjectOrUndefined(int typeId) const;
    // The entry whose id has this metatype name (exact and case-sensitive); null for none and
    // for an empty name.
    const ZrValueObjectMeta *getValueObjectByName(const QString &name) const;

    const ZrEnumObjectMeta *getEnumObject(int typeId) const;
    const ZrEnumObjectMeta *getEnumObjectByName(const QString &name) const;

private:
    ZrFactoryType();

    std::unordered_map<int, ZrValueObjectMeta> m_valueObjects;
    std::unordered_map<int, ZrEnumObjectMeta> m_enumObjects;
};
