#pragma once

#include "ZrFactoryExport.h"
#include "ZrValueObjectMetaProperty.h"

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

class ZrValueObjectBase;

// Specialised by the code that defines value-object types: the meta's constructor from a type id
// and a property list is open to it.
template <typename T>
struct ZrValueObjectMetaDefinition;

// A value-object type: its Qt metatype id and its properties in declaration order. Properties
// are found by exact, case-sensitive name (the first of equal names) or by position; reads and
// writes go through the value object's two accessors.
class ZRFACTORY_EXPORT ZrValueObjectMeta
{
public:
    // Type id 0 and no properties: what types that were never registered answer.
    static const ZrValueObjectMeta UNDEFINED;

    // Copies; there is no move (a move copies).
    ZrValueObjectMeta(const ZrValueObjectMeta &other);
    ZrValueObjectMeta &operator=(const ZrValueObjectMeta &other);
    ~ZrValueObjectMeta();

    int getTypeId() const;
    // Duplicates included.
    int getPropertyCount() const;
    // An index outside 0 … count - 1 acts like an unknown name: an empty name, a default type
    // information, a null read, an ignored write.
    QStringView getMetaPropertyName(int index) const;
    const ZrPropertyTypeInfo &getPropertyType(int index) const;

    // Calls back for each property in order, duplicates included, until a call answers false;
    // false when one did. An empty callback visits nothing and answers true.
    bool forEachMetaProperty(const std::function<bool(const ZrValueObjectMetaProperty &)> &callback) const;

    // A name no property has reads as JSON null and is ignored on writing; a null string is the
    // empty name.
    QJsonValue getMetaPropertyValue(const QString &name, const ZrValueObjectBase &object) const;
    QJsonValue getMetaPropertyValue(int index, const ZrValueObjectBase &object) const;
    void setMetaPropertyValue(const QString &name, ZrValueObjectBase &object, const QJsonValue &value) const;
    void setMetaPropertyValue(int index, ZrValueObjectBase &object, const QJsonValue &value) const;

private:
    template <typename T>
    friend struct ZrValueObjectMetaDefinition;

    ZrValueObjectMeta(int typeId, std::initializer_list<ZrValueObjectMetaProperty> &&properties);

    int indexOf(QStringView name) const;
    bool isValid(int index) const { return index >= 0 && index < int(m_properties.size()); }

    struct NameHash
    {
        size_t operator()(QStringView name) const noexcept;
    };

    int m_typeId = 0;
    std::vector<ZrValueObjectMetaProperty> m_properties;
    // Name → position of the first property of that name.
    std::unordered_map<QStringView, int, NameHash> m_index;
};
