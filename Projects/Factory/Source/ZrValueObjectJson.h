#pragma once

#include "ZrFactoryExport.h"
#include "ZrValueObjectBase.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringView>

// A value object that keeps its values in a JSON object under the property names. A property
// without a key answers its default value; keys that name no property are kept as they are.
class ZRFACTORY_EXPORT ZrValueObjectJson : public ZrValueObjectBase
{
public:
    explicit ZrValueObjectJson(int typeId);
    ZrValueObjectJson(int typeId, const QJsonObject &object);
    // The other's type and its toJson.
    explicit ZrValueObjectJson(const ZrValueObjectBase &other);
    ZrValueObjectJson(const ZrValueObjectJson &other);
    ZrValueObjectJson &operator=(const ZrValueObjectJson &other);
    ~ZrValueObjectJson() override;

    // The stored value, undefined when the key is absent; any key can be read.
    QJsonValue getMetaPropertyValue(const QStringView &key) const;
    // The stored value (a stored null included), or the property's default when absent.
    QJsonValue getMetaPropertyValue(const ZrValueObjectMetaProperty &property) const override;

    // Stores the value under any key; true when the stored value changed. An absent key counts
    // as null: writing null or undefined there changes nothing and the key stays absent, so the
    // property still answers its default. Undefined removes a present key.
    bool setMetaPropertyValue(const QStringView &key, const QJsonValue &value);
    bool setMetaPropertyValue(const ZrValueObjectMetaProperty &property, const QJsonValue &value) override;

    // The stored object as it is: every key, null values and keys of no property included.
    QJsonObject toJson() const override;

protected:
    const QJsonObject &getObject() const;

private:
    QJsonObject m_object;
};
