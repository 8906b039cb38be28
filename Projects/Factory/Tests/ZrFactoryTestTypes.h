/*
 * Lets the tests build metas from a type id and a property list: the constructor of
 * ZrValueObjectMeta is private, and makeMeta() reaches it through a specialisation of its friend
 * template.
 */
#pragma once

#include "ZrValueObjectMeta.h"

#include <initializer_list>
#include <utility>

// The tests define their metas through this specialisation.
struct ZrFactoryTest;

template <>
struct ZrValueObjectMetaDefinition<ZrFactoryTest>
{
    static ZrValueObjectMeta make(int typeId, std::initializer_list<ZrValueObjectMetaProperty> properties)
    {
        // The move only makes the argument fit the constructor's rvalue reference; an
        // initializer_list hands out constant elements, which can be copied but not moved from.
        return ZrValueObjectMeta(typeId, std::move(properties));
    }
};

inline ZrValueObjectMeta makeMeta(int typeId, std::initializer_list<ZrValueObjectMetaProperty> properties)
{
    return ZrValueObjectMetaDefinition<ZrFactoryTest>::make(typeId, std::move(properties));
}
