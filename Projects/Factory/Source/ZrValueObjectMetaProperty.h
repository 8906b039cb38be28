#pragma once

#include "ZrPropertyTypeInfo.h"

#include <QJsonValue>
#include <QStringView>

// One property of a value-object type: a plain value, copied member-wise, written as
// {name, default value, type information, tag} with the trailing members optional.
struct ZrValueObjectMetaProperty
{
    // Not owned: the characters (in practice a string literal) must outlive every property and
    // meta that refers to them.
    QStringView name = {};
    // What a value object that stores nothing for the property answers.
    QJsonValue defaultValue = {};
    ZrPropertyTypeInfo typeInfo = {};
    // Given its meaning by the code that defines the type (for example which member holds the
    // value); the library only copies it.
    int tag = 0;
};
