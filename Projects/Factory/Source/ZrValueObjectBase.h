#pragma once

#include "ZrFactoryExport.h"

#include <QJsonObject>
#include <QJsonValue>

class ZrValueObjectMeta;
struct ZrValueObjectMetaProperty;

// The base of every value object: it binds the meta of its type when constructed and converts
// to and from JSON through its meta's properties. A concrete class supplies the two accessors.
class ZRFACTORY_EXPORT ZrValueObjectBase
{
public:
    ZrValueObjectBase(const ZrValueObjectBase &other) = default;
    ZrValueObjectBase &operator=(const ZrValueObjectBase &other) = default;
    virtual ~ZrValueObjectBase();

    // The meta's type id: 0 for a type that was not registered when the object was made.
    int getTypeId() const;

    // The property values that are neither null nor undefined, under the property names.
    virtual QJsonObject toJson() const;
    // Writes each property whose name is a key of the object (a null value included); true
    // when any property changed. Other keys are ignored.
    virtual bool applyFromJson(const QJsonObject &object);
    // Copies every property of another object of the same type; false for another type.
    bool applyFromObject(const ZrValueObjectBase &other);

    virtual QJsonValue getMetaPropertyValue(const ZrValueObjectMetaProperty &property) const = 0;
    // True when the stored value changed.
    virtual bool setMetaPropertyValue(const ZrValueObjectMetaProperty &property, const QJsonValue &value) = 0;

protected:
    // Binds the registered meta of the type, or the undefined meta; later registrations do not
    // change an existing object.
    explicit ZrValueObjectBase(int typeId);

private:
    const ZrValueObjectMeta *m_meta;
};
