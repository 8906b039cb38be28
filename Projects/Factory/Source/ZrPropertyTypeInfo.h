#pragma once

// What the code defining a value-object type records about a property's type. The library
// keeps and copies it with the property and reads none of it.
struct ZrPropertyTypeInfo
{
    // The Qt metatype id of the property's value type.
    int typeId = 0;
};
